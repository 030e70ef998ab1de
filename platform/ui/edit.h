#pragma once
// A one-line text box bound to no field (a filter box, say) that takes part in the form's
// focus protocol: its exit runs when the focus leaves it, and its KeyDown sees keys first.
#include "platform/ui/focus_control.h"

#include <QLineEdit>

namespace ui {

class Edit : public QLineEdit, public FocusControl {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    KeyEvent onKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
