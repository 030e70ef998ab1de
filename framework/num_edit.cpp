/*
 * Implements the number edit. Keystrokes go through keyPressEvent, which maps copy, paste, cut and
 * backspace chords to control characters and passes them to typed. typed runs num_edit::typeKey on
 * the current text and selection, then applies the outcome with the line edit's own operations. A
 * textChanged guard puts m_lastGood back whenever text arriving by any other route does not read
 * as a number. Focus-in rewrites the text in fixed form, unfocused painting draws displayText, and
 * doExit checks the range before letting the focus go.
 */
#include "framework/num_edit.h"

#include "framework/num_edit_rules.h"
#include "platform/data/formats.h"
#include "platform/ui/guard.h"
#include "platform/ui/key_down.h"
#include "platform/ui/services.h"
#include "platform/ui/silent_abort.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
// Read anew from data::formats() on every call rather than cached.
QChar separator() { return data::formats().decimalSeparator(); }
} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    // The vertical centring is always added, so m_alignment keeps only what the caller asked for.
    QLineEdit::setAlignment(m_alignment | Qt::AlignVCenter);
    setDragEnabled(false);
    setAcceptDrops(false);
    setText(fixedText(0));
    // Seeded here so the first rejected change already has a text to go back to.
    m_lastGood = text();
    // Whatever way text arrives (drop, input method, undo), it must still read as a number.
    ui::connectGuarded(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        // A text equal to objectName is accepted too; parse reads it as 0.
        if (num_edit::isWellFormed(now, m_decimals, separator()) || now == objectName()) {
            m_lastGood = now;
            return;
        }
        // Blocks signals so the restoring setText neither re-enters this handler nor reaches other
        // listeners.
        const QSignalBlocker block(this);
        setText(m_lastGood);
    });
    // textEdited is not emitted for programmatic setText, so onChange here covers edits that
    // QLineEdit applied itself, such as Delete.
    ui::connectGuarded(this, &QLineEdit::textEdited, this,
            [this] { ui::guard([&] { ui::fire(onChange, this); }); });
}

QString TNumEdit::fixedText(double value) const
{
    // No thousands separators: the focused text stays plain so the rules can parse it.
    return data::formats().formatNumber(value, m_decimals, false);
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    QLineEdit::setAlignment(alignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read before the count changes, and then rewritten with the new count.
    const double v = value();
    m_decimals = qBound(0, decimals, 255);
    setText(fixedText(v));
}

void TNumEdit::setShowSeparator(bool on)
{
    if (on == m_showSeparator)
        return;
    m_showSeparator = on;
    update();
}

double TNumEdit::value() const { return num_edit::parse(text(), objectName(), separator()); }

void TNumEdit::setValue(double v)
{
    setText(fixedText(v));
    if (hasFocus())
        selectAll();
    update();
}

QString TNumEdit::displayText() const
{
    return data::formats().formatNumber(value(), m_decimals, m_showSeparator);
}

bool TNumEdit::inRange() const
{
    // Both bounds 0 disable the check, so a range of exactly 0..0 cannot be expressed.
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = value();
    return m_minValue <= v && v <= m_maxValue;
}

void TNumEdit::doEnter(QWidget* self)
{
    FocusControl::doEnter(self);
    selectAll();
}

void TNumEdit::doExit(QWidget* self)
{
    // On failure the whole text is selected before ui::silentAbort, so the wrong number is
    // highlighted where the focus stays.
    if (!inRange()) {
        if (onOutOfRange)
            onOutOfRange(this);
        else
            QApplication::beep();
        selectAll();
        ui::silentAbort();
    }
    update();
    FocusControl::doExit(self);
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Window reactivation and a closing popup neither rewrite the text nor touch m_selectOnClick,
    // so half-typed input survives them.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        setText(fixedText(value()));
        // Mouse focus is remembered so that the first press, which would place the caret, selects
        // everything again afterwards.
        m_selectOnClick = reason == Qt::MouseFocusReason;
    }
    QLineEdit::focusInEvent(event);
    // Called after the base handler, which may itself move the caret.
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Acts only on the first press after mouse focus; later clicks place the caret normally.
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

// The edit's own menu would paste around the filter.
void TNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            // Drops the standard paste connection; only this action is rewired, and the others
            // keep their default behaviour.
            disconnect(a, nullptr, this, nullptr);
            ui::connectGuarded(a, &QAction::triggered, this, [this] { ui::guard([&] { pasteChecked(); }); });
        }
    }
    // The popup does not block, so the menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    ui::guard([&] {
        // When ui::keyDown returns false, the key goes no further, not even to QLineEdit.
        if (!ui::keyDown(onKeyDown, this, event))
            return;
        QChar key;
        if (event->matches(QKeySequence::Copy))
            key = QChar(num_edit::Copy);
        else if (event->matches(QKeySequence::Paste))
            key = QChar(num_edit::Paste);
        else if (event->matches(QKeySequence::Cut))
            key = QChar(num_edit::Cut);
        else if (event->key() == Qt::Key_Backspace)
            key = QChar(num_edit::Backspace);
        else if (event->text().size() == 1 && !(event->modifiers() & Qt::ControlModifier))
            key = event->text().at(0);
        // Keys with no single character (arrows, Delete) leave key null; these and Enter, Escape
        // and Tab skip the rules.
        if (key.isNull() || key == QChar(13) || key == QChar(27) || key == QChar(9)) {
            // Navigation, Delete and the keys the form handles pass as they are.
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (onKeyPress)
            onKeyPress(this, key);
        typed(key);
    });
}

void TNumEdit::typed(QChar key)
{
    if (key.isNull())
        return;
    // With a selection, the caret is taken as its start, matching EditState.
    num_edit::EditState state{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                              int(selectedText().size())};
    const num_edit::KeyOutcome out = num_edit::typeKey(state, key, m_decimals, separator());
    if (out.beep)
        QApplication::beep();
    // The rules may change the text before the key lands. With 2 decimals, text "1,23" and the
    // caret at 2, typing '5' chops the text to "1,2", and the insert below then gives "1,52".
    if (out.state.text != text())
        setText(out.state.text);
    // The selection is set first so that the insert below replaces it.
    if (out.state.selLength > 0)
        setSelection(out.state.selStart, out.state.selLength);
    else
        setCursorPosition(out.state.selStart);
    // A read-only edit lets only Copy reach the actions below.
    if (isReadOnly() && out.key.unicode() != num_edit::Copy)
        return;
    switch (out.key.unicode()) {
    // A null key means the rules consumed or rejected it, so onChange is not fired.
    case 0: return;
    case num_edit::Copy: ui::services().clipboard->setText(selectedText()); return;
    case num_edit::Cut:
        ui::services().clipboard->setText(selectedText());
        del();
        break;
    case num_edit::Paste: pasteChecked(); return;
    case num_edit::Backspace: backspace(); break;
    default: insert(QString(out.key)); break;
    }
    ui::fire(onChange, this);
}

// Pasted text that would not read as a number is refused whole.
void TNumEdit::pasteChecked()
{
    if (isReadOnly())
        return;
    const QString pasted = ui::services().clipboard->text();
    num_edit::EditState s{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                          int(selectedText().size())};
    QString after = s.text;
    after.replace(s.selStart, s.selLength, pasted);
    // The whole text is checked as it would read after the paste. A text equal to objectName,
    // which the textChanged guard lets through, is refused here.
    if (!num_edit::isWellFormed(after, m_decimals, separator())) {
        QApplication::beep();
        return;
    }
    setText(after);
    // The caret lands after the pasted text.
    setCursorPosition(s.selStart + int(pasted.size()));
    ui::fire(onChange, this);
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // A focused edit paints normally, showing the plain text being edited.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
    // A 2-pixel inset on each side inside the style's content rectangle.
    area = area.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    painter.setFont(font());
    // A disabled edit takes its text colour from the Disabled palette group.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, int(m_alignment | Qt::AlignVCenter), displayText());
}
