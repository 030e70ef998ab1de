#pragma once
// A combo box bound to a text field. Editable, its items are suggestions and the text is the
// value; as a drop-down list, the value is one of the items (typing a letter picks the next item
// that starts with it) and a stored value that is none of them shows as no choice.
#include "platform/ui/db_control.h"

#include <QComboBox>

namespace ui {

class DBComboBox : public QComboBox, public DBControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
    void setDropDownList(bool on);
    // Any change of the value, typed or chosen (after it reached the control).
    Notify onChange;

protected:
    void showValue() override;
    void storeValue() override;
    void reapply() override;

private:
    QString m_typed;
};

} // namespace ui
