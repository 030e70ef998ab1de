#pragma once
// A data object of any data class, driven by the class's type information: its properties in
// order (inherited first), the specified mark of each optional property and the ownership of
// the objects it holds.
#include "platform/soap/remotable.h"
#include "platform/soap/type_info.h"

#include <QVariant>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace soap {

class DataObject : public Remotable {
public:
    // `cls` must be a Kind::Class descriptor that outlives the object.
    explicit DataObject(const TypeInfo& cls);
    // Frees what the object owns, most derived class first: per class, the items of its arrays
    // of objects (declaration order), then its object-typed properties (declaration order), each
    // field emptied before its object goes. An object held twice is freed once.
    ~DataObject() override;

    const TypeInfo& classInfo() const { return *m_class; }
    // Every property, inherited first.
    const std::vector<const PropertyInfo*>& properties() const { return m_properties; }
    // Index of the property, or -1.
    int indexOf(std::string_view name) const;

    // Accessors by property name; they throw std::invalid_argument for an unknown name or a type
    // the property does not have. Writing an optional property sets its specified mark, also
    // when the value is empty.
    QString text(std::string_view name) const;
    void setText(std::string_view name, const QString& value);
    // int16, int32, int64, uint8 and enumerations (by ordinal); out-of-range values throw
    // std::out_of_range.
    qint64 integer(std::string_view name) const;
    void setInteger(std::string_view name, qint64 value);
    bool boolean(std::string_view name) const;
    void setBoolean(std::string_view name, bool value);
    double real(std::string_view name) const;
    void setReal(std::string_view name, double value);
    QVariant variant(std::string_view name) const;
    void setVariant(std::string_view name, const QVariant& value);

    // dateTime, decimal and data-class properties. The object takes ownership of `value`; the
    // object it held before is freed unless it is the same one. A data object must be of the
    // property's class or a class derived from it; on a throw the caller keeps ownership.
    Remotable* object(std::string_view name) const;
    void setObject(std::string_view name, Remotable* value);

    std::shared_ptr<XmlDocument> xml(std::string_view name) const;
    void setXml(std::string_view name, std::shared_ptr<XmlDocument> value);

    // Arrays of data objects: the object owns the items; items of the old array that are not in
    // the new one are freed.
    std::vector<DataObject*> objects(std::string_view name) const;
    void setObjects(std::string_view name, std::vector<DataObject*> items);
    // Arrays of scalars and enumerations (ordinals).
    QVariantList values(std::string_view name) const;
    void setValues(std::string_view name, QVariantList items);

    // The stored-test: the specified mark of an optional property, true for any other.
    bool isStored(std::string_view name) const;

private:
    using Value = std::variant<std::monostate, QString, qint64, bool, double, QVariant, Remotable*,
                               std::shared_ptr<XmlDocument>, std::vector<DataObject*>, QVariantList>;
    struct Slot {
        Value value;
        bool specified = false;
    };

    Slot& slot(std::string_view name, std::initializer_list<Kind> kinds);
    const Slot& slot(std::string_view name, std::initializer_list<Kind> kinds) const;
    int checkedIndex(std::string_view name, std::initializer_list<Kind> kinds) const;
    void written(int index);

    const TypeInfo* m_class;
    std::vector<const PropertyInfo*> m_properties;
    std::vector<Slot> m_slots;
};

} // namespace soap
