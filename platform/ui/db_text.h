#pragma once
// A label showing a field of the current record.
#include "platform/ui/field_link.h"

#include <QLabel>

namespace ui {

class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    FieldLink& link() const { return *m_link; }
    void setDataSource(db::DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }

private:
    FieldLink* m_link;
};

} // namespace ui
