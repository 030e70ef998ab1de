#pragma once
// A one-line edit bound to a field: shows the field, and writes what was typed into it when
// the focus leaves (or the form clears its active control).
#include "platform/ui/db_control.h"

#include <QLineEdit>

namespace ui {

class DBEdit : public QLineEdit, public DBControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Sees every key before the edit does (F3 opening a lookup, say).
    KeyEvent onKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showValue() override;
    void storeValue() override;
    void reapply() override;

private:
    QString m_typed;
    int m_cursor = 0;
};

} // namespace ui
