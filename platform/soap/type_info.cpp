#include "platform/soap/type_info.h"

namespace soap {

bool isObjectKind(Kind kind)
{
    return kind == Kind::DateTime || kind == Kind::Decimal || kind == Kind::Class;
}

bool isScalarKind(Kind kind)
{
    return kind <= Kind::Variant;
}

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

const TypeInfo* builtIn(std::string_view name)
{
    for (const TypeInfo* t : {&text, &int16, &int32, &int64, &uint8, &boolean, &real, &variant,
                              &dateTime, &decimal, &xmlDocument})
        if (t->name == name)
            return t;
    return nullptr;
}

} // namespace types
} // namespace soap
