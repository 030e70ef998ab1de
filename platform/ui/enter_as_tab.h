#pragma once
// Enter moves to the next field of a form, as Tab does, before the focused control sees it.
// Two controls keep their own use of Enter: in a multi-line text box it starts a new line, and
// in a table view it moves the current cell one column right (wrapping to the first column)
// and still reaches the view; in the view's cell editor it accepts the value.
#include <QObject>

class QWidget;

namespace ui {

class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // Becomes a child of form and watches the keys typed anywhere in it.
    explicit EnterAsTab(QWidget* form);
    ~EnterAsTab() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
};

} // namespace ui
