#pragma once
// The numeric edit's rules on its text, apart from any widget: reading the number, and what a
// typed character does to the text, caret and selection before (and instead of) reaching the
// edit.
#include <QChar>
#include <QString>

namespace num_edit {

// Text, caret and selection of the edit. With a selection the caret is at its start.
struct EditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    bool wholeSelected() const { return !text.isEmpty() && selStart == 0 && selLength == text.size(); }
};

// The number a text reads as: 0 for a text equal to name; else the digits and the first
// separator, other characters skipped, negative when the text begins with "-".
double parse(const QString& text, const QString& name, QChar separator);

// A text the edit may hold: an optional leading "-", digits, and (with decimals) at most one
// separator followed by at most decimals digits.
bool isWellFormed(const QString& text, int decimals, QChar separator);

// Control characters the edit lets through.
inline constexpr char16_t Copy = 3, Backspace = 8, Paste = 22, Cut = 24;

struct KeyOutcome {
    QChar key;        // what reaches the edit; null when the rules consumed or rejected it
    EditState state;  // the text, caret and selection after the rules' own changes
    bool beep = false;
};

// A typed character through the filter, the minus toggle, the separator jump and the room for
// decimals, in that order.
KeyOutcome typeKey(const EditState& state, QChar key, int decimals, QChar separator);

// The state after the edit applies a character that passed typeKey (a printable character
// replaces the selection, backspace deletes it or the character before the caret).
EditState applyKey(const EditState& state, QChar key);

} // namespace num_edit
