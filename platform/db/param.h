#pragma once
// Named query parameters, parsed from the SQL text: one entry per distinct name, in order of
// first occurrence; every occurrence of a name takes the same value.
#include "platform/db/types.h"

#include <QDateTime>
#include <vector>

namespace db {

class Param {
public:
    explicit Param(const QString& name) : m_name(name) {}
    const QString& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }
    // Given a value (null included) since the parameter was named; a statement with a
    // parameter never given one fails (ORA-01008) rather than reading null.
    bool isBound() const { return m_bound; }
    void clear() { m_value = QVariant(); m_bound = true; }
    void setValue(const QVariant& v);
    void setAsFloat(double v) { m_type = FieldType::Float; m_value = v; m_bound = true; }
    void setAsInteger(qint64 v) { m_type = FieldType::Integer; m_value = v; m_bound = true; }
    void setAsString(const QString& v) { m_type = FieldType::String; m_value = v; m_bound = true; }
    void setAsDateTime(const QDateTime& v) { m_type = FieldType::DateTime; m_value = v; m_bound = true; }
    QString asString() const { return m_value.toString(); }

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
    bool m_bound = false;
};

class Params {
public:
    int count() const { return int(m_items.size()); }
    Param& operator[](int i) { return m_items.at(size_t(i)); }
    const Param& operator[](int i) const { return m_items.at(size_t(i)); }
    // Name without regard to case. byName throws db::Error when absent; find returns nullptr.
    Param& byName(const QString& name);
    Param* find(const QString& name);
    // Rebuilds the list for new names, keeping the values of names that stay.
    void assignNames(const QStringList& names);
    QStringList names() const;

private:
    std::vector<Param> m_items;
};

// Result of scanning an SQL text for :name parameters.
struct ParsedSql {
    QString sql;          // the text with each parameter replaced by ?N and each :: by :
    QStringList names;    // distinct names in order of first occurrence; ?N refers to names[N-1]
};

// Parameters are :name (letters, digits, _, $, #, or a number such as :1). A doubled colon is a
// literal colon. Nothing inside '...' strings, "..." identifiers or comments counts.
ParsedSql parseParams(const QString& sql);

} // namespace db
