/*
 * Maps Enter to navigation: a data grid advances its selected column, a memo may keep the key, and
 * any other control loses it while focus moves on.
 */
#include "framework/enter_key.h"

#include "platform/ui/db_grid.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace morva::framework {

void enterKey(ui::Form& form, QChar& key, bool memoKeepsEnter)
{
    if (key != QChar(13))
        return;
    QWidget* focused = form.controlOf(QApplication::focusWidget());
    if (auto* grid = qobject_cast<ui::DBGrid*>(focused)) {
        const int last = grid->columnCount() - 1;
        // With four columns last is 3, so index 3 wraps to 0; the key stays set, so the grid still
        // receives it.
        grid->setSelectedIndex(grid->selectedIndex() >= last ? 0 : grid->selectedIndex() + 1);
        return;
    }
    if (memoKeepsEnter && (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused)))
        return;
    key = QChar();
    form.selectNext(true);
}

} // namespace morva::framework
