/*
 * A data object holds one value slot per property of its class and base classes, base properties
 * first, each slot starting at its kind's empty value. Typed getters and setters find a slot by
 * name, check its kind and throw std::invalid_argument on a mismatch; setters also check integer
 * ranges and object classes and mark optional properties as specified. The object owns the objects
 * in its object slots and object arrays: replacing or destroying them deletes the old ones, each
 * pointer once even when it appears in several places.
 */
#include "platform/soap/data_object.h"

#include <QtGlobal>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace soap {
namespace {

bool isObjectArray(const TypeInfo& type)
{
    // Only an array whose element type is a class holds data objects; other arrays hold their
    // values as a QVariantList.
    return type.kind == Kind::Array && type.element && type.element->kind == Kind::Class;
}

// The property's kind as the accessors see it: an array of data objects is told apart from
// the other arrays, which hold plain values.
Kind accessKind(const TypeInfo& type)
{
    // A text alias is accessed as plain text; every other kind as itself.
    return type.kind == Kind::TextAlias ? Kind::Text : type.kind;
}

void checkRange(const PropertyInfo& p, qint64 value)
{
    // Kinds without a listed range, such as Int64, take the full qint64 range.
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    switch (p.type->kind) {
    case Kind::Int16: low = -32768; high = 32767; break;
    case Kind::Int32: low = std::numeric_limits<qint32>::min(); high = std::numeric_limits<qint32>::max(); break;
    case Kind::UInt8: low = 0; high = 255; break;
    // An enumeration of three values takes ordinals 0 to 2.
    case Kind::Enumeration:
        low = 0;
        // An enumeration whose values are not known yet takes any ordinal.
        if (!p.type->values.empty())
            high = qint64(p.type->values.size()) - 1;
        break;
    default: break;
    }
    // For example, 256 on a UInt8 property throws std::out_of_range naming the property.
    if (value < low || value > high)
        throw std::out_of_range(std::to_string(value) + " is out of range for " + std::string(p.name));
}

} // namespace

DataObject::DataObject(const TypeInfo& cls)
    : m_class(&cls)
{
    Q_ASSERT(cls.kind == Kind::Class);
    std::vector<const TypeInfo*> chain;
    // The chain runs from this class up to the root and is walked back, so with a base of two
    // properties and a class of three, indices 0 and 1 are the base's and 2 to 4 the class's.
    for (const TypeInfo* c = &cls; c; c = c->base)
        chain.push_back(c);
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (const PropertyInfo& p : (*c)->properties)
            m_properties.push_back(&p);
    // Slot indices match m_properties, which point into the type descriptions.
    m_slots.resize(m_properties.size());
    for (std::size_t i = 0; i < m_properties.size(); ++i) {
        const TypeInfo& t = *m_properties[i]->type;
        Value& v = m_slots[i].value;
        switch (t.kind) {
        case Kind::Text:
        case Kind::TextAlias: v = QString(); break;
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::UInt8:
        case Kind::Enumeration: v = qint64(0); break;
        case Kind::Bool: v = false; break;
        case Kind::Double: v = 0.0; break;
        case Kind::Variant: v = QVariant(); break;
        case Kind::DateTime:
        case Kind::Decimal:
        // Date-time, decimal and class properties start as null objects.
        case Kind::Class: v = static_cast<Remotable*>(nullptr); break;
        case Kind::XmlDocument: v = std::shared_ptr<XmlDocument>(); break;
        case Kind::Array:
            if (isObjectArray(t))
                v = std::vector<DataObject*>();
            else
                v = QVariantList();
            break;
        }
    }
}

DataObject::~DataObject()
{
    std::vector<const Remotable*> freed;
    // The freed list deletes a pointer once even when it sits in several slots or array entries.
    const auto release = [&freed](Remotable* object) {
        if (!object || std::find(freed.begin(), freed.end(), object) != freed.end())
            return;
        freed.push_back(object);
        delete object;
    };
    // Walks the classes from the most derived down, each covering the properties.size() slots
    // before the previous boundary, the reverse of the constructor's order. Within a class, arrays
    // are released before single objects.
    std::size_t end = m_properties.size();
    for (const TypeInfo* c = m_class; c; c = c->base) {
        const std::size_t begin = end - c->properties.size();
        for (std::size_t i = begin; i < end; ++i)
            if (auto* items = std::get_if<std::vector<DataObject*>>(&m_slots[i].value)) {
                for (DataObject* item : *items)
                    release(item);
                items->clear();
            }
        for (std::size_t i = begin; i < end; ++i)
            if (auto* field = std::get_if<Remotable*>(&m_slots[i].value)) {
                Remotable* object = *field;
                *field = nullptr;
                release(object);
            } else if (auto* document = std::get_if<std::shared_ptr<XmlDocument>>(&m_slots[i].value)) {
                // Moving the document out drops this object's share of it while the loop runs.
                std::shared_ptr<XmlDocument> held = std::move(*document);
                document->reset();
            }
        end = begin;
    }
    // The class ranges must account for every slot, down to index 0.
    Q_ASSERT(end == 0);
}

int DataObject::indexOf(std::string_view name) const
{
    // A linear search returning the first match, so a base property is found before a same-named
    // property of a derived class.
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (m_properties[i]->name == name)
            return int(i);
    return -1;
}

int DataObject::checkedIndex(std::string_view name, std::initializer_list<Kind> kinds) const
{
    const int index = indexOf(name);
    if (index < 0)
        throw std::invalid_argument(std::string(m_class->name) + " has no property " + std::string(name));
    // Compared after accessKind, so a text alias passes where Text is asked for.
    const Kind kind = accessKind(*m_properties[index]->type);
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        throw std::invalid_argument(std::string(m_class->name) + "." + std::string(name) +
                                    " is not of that type");
    return index;
}

DataObject::Slot& DataObject::slot(std::string_view name, std::initializer_list<Kind> kinds)
{
    return m_slots[checkedIndex(name, kinds)];
}

const DataObject::Slot& DataObject::slot(std::string_view name, std::initializer_list<Kind> kinds) const
{
    return m_slots[checkedIndex(name, kinds)];
}

void DataObject::written(int index)
{
    // Only optional properties track being written; required ones always count as stored.
    if (m_properties[index]->flags & Optional)
        m_slots[index].specified = true;
}

namespace {
// Every integer kind is stored as qint64 and shares one getter and setter.
constexpr std::initializer_list<Kind> kIntegers = {Kind::Int16, Kind::Int32, Kind::Int64,
                                                   Kind::UInt8, Kind::Enumeration};
// These kinds share the Remotable* slot.
constexpr std::initializer_list<Kind> kObjects = {Kind::DateTime, Kind::Decimal, Kind::Class};
} // namespace

QString DataObject::text(std::string_view name) const
{
    return std::get<QString>(slot(name, {Kind::Text}).value);
}

void DataObject::setText(std::string_view name, const QString& value)
{
    const int i = checkedIndex(name, {Kind::Text});
    m_slots[i].value = value;
    written(i);
}

qint64 DataObject::integer(std::string_view name) const
{
    return std::get<qint64>(slot(name, kIntegers).value);
}

void DataObject::setInteger(std::string_view name, qint64 value)
{
    const int i = checkedIndex(name, kIntegers);
    // The range is checked before storing, so an out-of-range value leaves the slot unchanged.
    checkRange(*m_properties[i], value);
    m_slots[i].value = value;
    written(i);
}

bool DataObject::boolean(std::string_view name) const
{
    return std::get<bool>(slot(name, {Kind::Bool}).value);
}

void DataObject::setBoolean(std::string_view name, bool value)
{
    const int i = checkedIndex(name, {Kind::Bool});
    m_slots[i].value = value;
    written(i);
}

double DataObject::real(std::string_view name) const
{
    return std::get<double>(slot(name, {Kind::Double}).value);
}

void DataObject::setReal(std::string_view name, double value)
{
    const int i = checkedIndex(name, {Kind::Double});
    m_slots[i].value = value;
    written(i);
}

QVariant DataObject::variant(std::string_view name) const
{
    return std::get<QVariant>(slot(name, {Kind::Variant}).value);
}

void DataObject::setVariant(std::string_view name, const QVariant& value)
{
    const int i = checkedIndex(name, {Kind::Variant});
    m_slots[i].value = value;
    written(i);
}

Remotable* DataObject::object(std::string_view name) const
{
    return std::get<Remotable*>(slot(name, kObjects).value);
}

void DataObject::setObject(std::string_view name, Remotable* value)
{
    const int i = checkedIndex(name, kObjects);
    const TypeInfo& type = *m_properties[i]->type;
    // A null value always fits; otherwise a date-time slot takes an XSDateTime, a decimal slot an
    // XSDecimal, and a class slot a data object whose class inheritsFrom accepts for the
    // property's type.
    if (value) {
        bool fits = false;
        switch (type.kind) {
        case Kind::DateTime: fits = dynamic_cast<XSDateTime*>(value); break;
        case Kind::Decimal: fits = dynamic_cast<XSDecimal*>(value); break;
        default:
            if (auto* data = dynamic_cast<DataObject*>(value))
                fits = inheritsFrom(data->classInfo(), type);
            break;
        }
        if (!fits)
            throw std::invalid_argument(std::string(m_class->name) + "." + std::string(name) +
                                        " takes no object of that class");
    }
    Remotable*& field = std::get<Remotable*>(m_slots[i].value);
    // The old object would otherwise be lost: nothing else refers to it.
    Remotable* old = field;
    field = value;
    // Setting the object already held keeps it; any other old object is deleted.
    if (old != value)
        delete old;
    written(i);
}

std::shared_ptr<XmlDocument> DataObject::xml(std::string_view name) const
{
    return std::get<std::shared_ptr<XmlDocument>>(slot(name, {Kind::XmlDocument}).value);
}

void DataObject::setXml(std::string_view name, std::shared_ptr<XmlDocument> value)
{
    const int i = checkedIndex(name, {Kind::XmlDocument});
    m_slots[i].value = std::move(value);
    written(i);
}

std::vector<DataObject*> DataObject::objects(std::string_view name) const
{
    const int i = checkedIndex(name, {Kind::Array});
    if (!isObjectArray(*m_properties[i]->type))
        throw std::invalid_argument(std::string(name) + " is not an array of data objects");
    // Returns a copy of the pointer list; the items stay owned by this object.
    return std::get<std::vector<DataObject*>>(m_slots[i].value);
}

void DataObject::setObjects(std::string_view name, std::vector<DataObject*> items)
{
    const int i = checkedIndex(name, {Kind::Array});
    const TypeInfo& type = *m_properties[i]->type;
    if (!isObjectArray(type))
        throw std::invalid_argument(std::string(name) + " is not an array of data objects");
    // Every item is checked before anything changes, so a throw leaves the old array in place;
    // null items are accepted.
    for (DataObject* item : items)
        if (item && !inheritsFrom(item->classInfo(), *type.element))
            throw std::invalid_argument(std::string(name) + " takes no item of that class");
    auto& field = std::get<std::vector<DataObject*>>(m_slots[i].value);
    std::vector<DataObject*> old = std::move(field);
    field = std::move(items);
    std::vector<const DataObject*> freed;
    // Old items absent from the new list are deleted, each once even if listed twice: replacing
    // [a, b, b] with [a] deletes b once and keeps a.
    for (DataObject* item : old)
        if (std::find(field.begin(), field.end(), item) == field.end() &&
            std::find(freed.begin(), freed.end(), item) == freed.end()) {
            freed.push_back(item);
            delete item;
        }
    written(i);
}

QVariantList DataObject::values(std::string_view name) const
{
    const int i = checkedIndex(name, {Kind::Array});
    if (isObjectArray(*m_properties[i]->type))
        throw std::invalid_argument(std::string(name) + " is an array of data objects");
    return std::get<QVariantList>(m_slots[i].value);
}

void DataObject::setValues(std::string_view name, QVariantList items)
{
    const int i = checkedIndex(name, {Kind::Array});
    if (isObjectArray(*m_properties[i]->type))
        throw std::invalid_argument(std::string(name) + " is an array of data objects");
    m_slots[i].value = std::move(items);
    written(i);
}

bool DataObject::isStored(std::string_view name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::invalid_argument(std::string(m_class->name) + " has no property " + std::string(name));
    // A required property always counts as stored, an optional one only after a setter wrote it;
    // an unknown name throws.
    return !(m_properties[i]->flags & Optional) || m_slots[i].specified;
}

} // namespace soap
