/*
 * Defines the ancestry test and the built-in scalar descriptors, which have an empty unit and no
 * base, element, properties or values.
 */
#include "platform/soap/type_info.h"

namespace soap {

// Walks the base chain starting from `type` itself, so a class counts as deriving from itself; the
// walk stops at the first null base.
bool inheritsFrom(const TypeInfo& type, const TypeInfo& ancestor)
{
    for (const TypeInfo* t = &type; t; t = t->base)
        if (t == &ancestor)
            return true;
    return false;
}

namespace types {

const TypeInfo text {Kind::Text, "text", {}};
const TypeInfo int16 {Kind::Int16, "int16", {}};
const TypeInfo int32 {Kind::Int32, "int32", {}};
const TypeInfo int64 {Kind::Int64, "int64", {}};
const TypeInfo uint8 {Kind::UInt8, "uint8", {}};
const TypeInfo boolean {Kind::Bool, "bool", {}};
const TypeInfo real {Kind::Double, "double", {}};
const TypeInfo variant {Kind::Variant, "variant", {}};
const TypeInfo dateTime {Kind::DateTime, "dateTime", {}};
const TypeInfo decimal {Kind::Decimal, "decimal", {}};
const TypeInfo xmlDocument {Kind::XmlDocument, "xml", {}};

} // namespace types
} // namespace soap
