/*
 * Binds a plain text edit to a field, storing an empty text as null. Each textChanged records the
 * text and cursor for reapply, and keyPressEvent puts the data set into edit state before a
 * changing key reaches the edit.
 */
#include "platform/ui/db_memo.h"

#include "platform/db/field.h"
#include "platform/ui/guard.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), DBControl(this)
{
    bindShow();
    connectGuarded(this, &QPlainTextEdit::textChanged, this, [this] {
        m_typed = toPlainText();
        m_cursor = textCursor().position();
        userChanged();
    });
}

void DBMemo::showValue()
{
    db::Field* f = link().field();
    setPlainText(f ? f->asString() : QString());
}

void DBMemo::storeValue()
{
    const QString text = toPlainText();
    link().field()->setValue(text.isEmpty() ? QVariant() : QVariant(text));
}

void DBMemo::reapply()
{
    setPlainText(m_typed);
    QTextCursor c = textCursor();
    c.setPosition(qMin(m_cursor, int(m_typed.size())));
    setTextCursor(c);
}

} // namespace ui

namespace ui {

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    // Keys with text, Delete, paste and cut change the text; when edit state cannot start they are
    // dropped, so nothing typed is lost to the field being shown again.
    const bool changes = !event->text().isEmpty() || event->key() == Qt::Key_Delete
                         || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (changes && !isReadOnly() && !prepareUserChange())
        return;
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace ui
