#pragma once
// A drop-down list of the rows of a list data set, showing one field (listField) and standing
// for another (keyField). Bound to a field, choosing an entry stores its key there; unbound,
// choosing an entry moves the list data set to that row, and the box follows that row.
#include "platform/ui/db_control.h"

#include <QComboBox>
#include <QPointer>

namespace ui {

class DBLookupComboBox : public QComboBox, public DBControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(db::DataSource* source);
    void setKeyField(const QString& name);
    void setListField(const QString& name);
    // The key of the chosen entry; null when none.
    QVariant keyValue() const;

    Notify onChange;

protected:
    void showValue() override;
    void storeValue() override;
    void reapply() override;

private:
    void fill();
    void chosen(int index);
    bool bound() const { return !link().fieldName().isEmpty(); }

    FieldLink* m_list;
    QString m_keyField, m_listField;
    int m_chosen = -1;
    bool m_filling = false;
};

} // namespace ui
