#pragma once
// The invocation registry: how each service interface and its operations and parameters are
// written on the wire. Entries keep their registration order.
#include "platform/soap/type_info.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace soap {

class Sequence;

enum InvokeOption : std::uint8_t { ioDocument = 1 };

struct InterfaceEntry {
    const InterfaceInfo* iface;
    std::string ns;
    std::string encoding;          // may be empty
    std::string defaultSoapAction; // "%operationName%" stands for the operation; may be empty
    std::uint8_t invokeOptions = 0;
    unsigned sequence = 0;         // order among every registration of both registries
};

struct MethodEntry {
    const InterfaceInfo* iface;
    std::string operation;
    std::string externalName;
    std::string options;
    std::uint8_t flags;
    unsigned sequence;
};

struct ParamEntry {
    const InterfaceInfo* iface;
    std::string operation;
    std::string param;
    std::string externalName;
    std::string options;
    std::uint8_t flags;
    unsigned sequence;
};

class InvokableRegistry {
public:
    explicit InvokableRegistry(Sequence& sequence);

    // Registering an interface again updates its entry.
    void registerInterface(const InterfaceInfo& iface, std::string ns, std::string encoding);
    // The two below need the interface registered first; they throw std::logic_error otherwise.
    void registerDefaultSoapAction(const InterfaceInfo& iface, std::string action);
    void registerInvokeOptions(const InterfaceInfo& iface, std::uint8_t options);
    void registerMethodInfo(const InterfaceInfo& iface, std::string_view operation,
                            std::string_view externalName, std::string_view options,
                            std::uint8_t flags);
    void registerParamInfo(const InterfaceInfo& iface, std::string_view operation,
                           std::string_view param, std::string_view externalName,
                           std::string_view options, std::uint8_t flags);

    const std::vector<InterfaceEntry>& interfaces() const { return m_interfaces; }
    const std::vector<MethodEntry>& methods() const { return m_methods; }
    const std::vector<ParamEntry>& params() const { return m_params; }

    const InterfaceEntry* interfaceEntry(const InterfaceInfo& iface) const;
    const InterfaceEntry* interfaceEntry(std::string_view name) const; // the first of that name
    std::vector<const InterfaceEntry*> interfacesIn(std::string_view ns) const;
    std::vector<const MethodEntry*> methodsOf(const InterfaceInfo& iface) const;
    std::vector<const ParamEntry*> paramsOf(const InterfaceInfo& iface,
                                            std::string_view operation) const;

private:
    InterfaceEntry& entryFor(const InterfaceInfo& iface);

    Sequence& m_sequence;
    std::vector<InterfaceEntry> m_interfaces;
    std::unordered_map<const InterfaceInfo*, std::size_t> m_interfaceIndex;
    std::vector<MethodEntry> m_methods;
    std::vector<ParamEntry> m_params;
};

} // namespace soap
