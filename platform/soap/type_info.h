#pragma once
// The run time's type information: what a registration or a data object refers to. Descriptors
// are plain constant data, so a table of them costs nothing to set up when a library loads.
#include <cstdint>
#include <span>
#include <string_view>

namespace soap {

enum class Kind : std::uint8_t {
    Text,
    Int16,
    Int32,
    Int64,
    UInt8,
    Bool,
    Double,
    Variant,
    DateTime,    // xs:dateTime value object (XSDateTime), owned by the holder
    Decimal,     // xs:decimal value object (XSDecimal), owned by the holder
    XmlDocument, // shared document, released by the holder
    Class,       // data class (DataObject)
    Array,       // dynamic array of `element`
    Enumeration,
    TextAlias,
};

// Element and property flags; the registries take them as a bit set.
enum Flag : std::uint8_t {
    Optional = 1,
    Unbounded = 2,
    Nillable = 4,
    Unqualified = 8,
    Reference = 128,
};

struct PropertyInfo;

struct TypeInfo {
    Kind kind;
    std::string_view name;
    std::string_view unit;                       // empty for the built-in scalars
    const TypeInfo* base = nullptr;              // Class: base data class; nullptr means the root
    const TypeInfo* element = nullptr;           // Array: item type
    std::span<const PropertyInfo> properties {}; // Class: own properties in declaration order
    std::span<const std::string_view> values {}; // Enumeration: value names from ordinal 0
};

struct PropertyInfo {
    std::string_view name;
    const TypeInfo* type;
    std::uint8_t flags = 0;
};

// Whether `type` is `ancestor` or derives from it.
bool inheritsFrom(const TypeInfo& type, const TypeInfo& ancestor);

// The built-in types.
namespace types {
extern const TypeInfo text, int16, int32, int64, uint8, boolean, real, variant, dateTime, decimal,
    xmlDocument;
} // namespace types

enum class Direction : std::uint8_t { In, Var, Out };

struct ParamInfo {
    std::string_view name;
    const TypeInfo* type;
    Direction direction = Direction::In;
};

struct OperationInfo {
    std::string_view name;
    std::span<const ParamInfo> params;
    const TypeInfo* result = nullptr; // nullptr: returns nothing
};

struct InterfaceInfo {
    std::string_view name;
    std::string_view unit;
    std::span<const OperationInfo> operations;
};

} // namespace soap
