#pragma once
// A radio group bound to a field: item i stands for values()[i] (for the item's caption when
// no values are given). A choice is stored at once.
#include "platform/ui/db_control.h"
#include "platform/ui/radio_group.h"

namespace ui {

class DBRadioGroup : public RadioGroup {
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    FieldLink& link() const { return *m_link; }
    void setDataSource(db::DataSource* source) { m_link->setDataSource(source); }
    void setDataField(const QString& name) { m_link->setFieldName(name); }
    void setValues(const QStringList& values);
    QStringList values() const { return m_values; }

protected:
    void chosen(int index) override;

private:
    QString valueOf(int index) const;
    void showField();

    FieldLink* m_link;
    QStringList m_values;
};

} // namespace ui
