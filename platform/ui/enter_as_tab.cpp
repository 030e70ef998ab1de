#include "platform/ui/enter_as_tab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace ui {

EnterAsTab::EnterAsTab(QWidget* form) : QObject(form), m_form(form)
{
    // Keys go to the focused control first; only an application filter sees them earlier.
    qApp->installEventFilter(this);
}

EnterAsTab::~EnterAsTab()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // A key event travels up the parents of the focused control; act once, at its start.
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || control != QApplication::focusWidget() || control->window() != m_form)
        return false;

    if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control))
        return false;
    // A cell editor of a table view: Enter is how its value is accepted.
    for (QWidget* p = control->parentWidget(); p && p != m_form; p = p->parentWidget())
        if (qobject_cast<QTableView*>(p))
            return false;
    if (auto* grid = qobject_cast<QTableView*>(control)) {
        const QModelIndex current = grid->currentIndex();
        if (current.isValid() && grid->model()) {
            const int columns = grid->model()->columnCount(current.parent());
            const int next = current.column() + 1 < columns ? current.column() + 1 : 0;
            grid->setCurrentIndex(current.siblingAtColumn(next));
        }
        return false;
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &tab);
    return true;
}

} // namespace ui
