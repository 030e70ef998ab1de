/*
 * Binds a line edit to a field: each textEdited records the text and cursor and calls userChanged,
 * storeValue writes the text on commit, and reapply restores both after edit state shows the field
 * again.
 */
#include "platform/ui/db_edit.h"

#include "platform/db/field.h"
#include "platform/data/field_text.h"
#include "platform/ui/guard.h"
#include "platform/ui/key_down.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), DBControl(this)
{
    bindShow();
    connectGuarded(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_typed = text;
        m_cursor = cursorPosition();
        userChanged();
    });
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    guard([&] {
        if (keyDown(onKeyDown, this, event))
            QLineEdit::keyPressEvent(event);
    });
}

void DBEdit::showValue()
{
    db::Field* f = link().field();
    setText(f ? data::fieldText(*f) : QString());
}

void DBEdit::storeValue()
{
    try {
        data::setFieldText(*link().field(), text());
    } catch (...) {
        // A refused value leaves the whole text selected for correction, and the exception goes on
        // to the caller.
        selectAll();
        throw;
    }
}

void DBEdit::reapply()
{
    setText(m_typed);
    setCursorPosition(m_cursor);
}

} // namespace ui
