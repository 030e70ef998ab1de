#pragma once
// One binding unit's registrations as static data, generated at build time from the unit's
// table in contracts/ (tools/soapgen.cpp). Registering a unit walks these arrays in order.
#include "platform/soap/type_info.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace morva::services {

// Namespaces are kept by role; their values are resolved when the unit registers, so the
// vendor namespaces can come from the installation's settings.
enum class NamespaceRole : std::uint8_t {
    Literal,         // the text itself (URN namespaces)
    DataContract,    // the WCF data-contract prefix followed by the CLR namespace in the text
    DefaultContract, // the namespace of a .NET service that declares none
    WcfArrays,
    WcfMessage,
    Ravex,           // the Ravex service address
    SafeTrace,       // the SafeTrace package namespace
    PamCard,         // the PamCard package namespace
};

struct NamespaceRef {
    NamespaceRole role;
    std::string_view text;
};

inline constexpr std::uint8_t kNoNamespace = 0xff;

struct InterfaceStep {
    const soap::InterfaceInfo* iface;
    std::uint8_t ns;
    std::string_view encoding;
    bool hasAction;               // an empty default SOAP action is registered empty
    std::string_view actionSuffix; // the action is the namespace followed by this
    bool document;
};

struct ParamStep {
    std::string_view name;
    std::uint8_t ns;           // option Namespace, or kNoNamespace
    std::string_view itemName; // option ArrayItemName, or empty
    std::uint8_t flags;
};

struct MethodStep {
    const soap::InterfaceInfo* iface;
    std::string_view operation;
    std::string_view options; // [ReturnName="..."]
    std::uint8_t flags;
    std::span<const ParamStep> params;
};

enum class TypeStepKind : std::uint8_t { Class, Type, PropName };

struct TypeStep {
    TypeStepKind kind;
    const soap::TypeInfo* type;
    std::uint8_t ns;               // Class and Type
    std::string_view externalName; // Class and Type: XML name when it differs; PropName: option text
    std::string_view property;     // PropName
};

struct UnitTable {
    std::string_view name;
    std::span<const NamespaceRef> namespaces;
    std::span<const soap::TypeInfo> types;
    std::span<const soap::InterfaceInfo> interfaces;
    std::span<const InterfaceStep> interfaceSteps;
    std::span<const MethodStep> methodSteps;
    std::span<const TypeStep> typeSteps;
    // Classes whose members and enumerations whose values await their contract.
    std::span<const soap::TypeInfo* const> pending;
};

} // namespace morva::services
