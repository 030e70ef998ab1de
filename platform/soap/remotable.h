#pragma once
// The remotable base class and the run time's value objects.
#include <QDateTime>
#include <QString>

namespace soap {

// Base of every object a data object may own.
class Remotable {
public:
    Remotable() = default;
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;
    virtual ~Remotable() = default;
};

// xs:dateTime.
class XSDateTime : public Remotable {
public:
    explicit XSDateTime(QDateTime value = {}) : m_value(std::move(value)) {}
    const QDateTime& value() const { return m_value; }
    void setValue(QDateTime value) { m_value = std::move(value); }

private:
    QDateTime m_value;
};

// xs:decimal, kept as its lexical form so no digit is lost.
class XSDecimal : public Remotable {
public:
    explicit XSDecimal(QString value = {}) : m_value(std::move(value)) {}
    const QString& value() const { return m_value; }
    void setValue(QString value) { m_value = std::move(value); }

private:
    QString m_value;
};

// An XML document held by a property; shared, released by each holder.
struct XmlDocument {
    QString xml;
};

} // namespace soap
