#pragma once
// The tie of one data-aware control to a field of a data set through a data source. It tells
// the control when to show the field again (record moved, field changed, data set opened or
// closed) and puts the data set into edit state when the user starts typing.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/db/data_source.h"
#include "platform/db/fwd.h"

namespace ui {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* control);

    db::DataSource* dataSource() const { return m_source; }
    void setDataSource(db::DataSource* source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    db::DataSet* dataSet() const;
    // The bound field of an open data set; nullptr otherwise.
    db::Field* field() const;
    // In edit or insert state.
    bool editing() const;
    // Puts the data set into edit state when the data source allows; false when it cannot be
    // edited now (no field, closed, automatic editing off and not editing).
    bool edit();
    // The user changed the control: edit() under the guard, beeping when refused.
    bool startUserEdit();

    // The control shows the field again.
    std::function<void()> onDataChange;

private:
    void changed();

    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    QMetaObject::Connection m_connections[4];
};

} // namespace ui
