#pragma once
// An editable combo box bound to a text field: the items are suggestions, the text is the value.
#include "platform/ui/db_control.h"

#include <QComboBox>

namespace ui {

class DBComboBox : public QComboBox, public DBControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);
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
