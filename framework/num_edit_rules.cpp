#include "framework/num_edit_rules.h"

namespace num_edit {

double parse(const QString& text, const QString& name, QChar separator)
{
    if (!name.isEmpty() && text == name)
        return 0;
    QString number = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar ch : text) {
        if (ch.isDigit()) {
            number.append(ch);
        } else if (ch == separator && !separatorSeen) {
            number.append(QLatin1Char('.'));
            separatorSeen = true;
        }
    }
    const double value = number.toDouble();
    return number != QLatin1String("0") && text.startsWith(QLatin1Char('-')) ? -value : value;
}

bool isWellFormed(const QString& text, int decimals, QChar separator)
{
    int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (i < text.size() && text[i].isDigit())
        ++i;
    if (i == text.size())
        return true;
    if (text[i] != separator || decimals == 0)
        return false;
    int fraction = 0;
    for (++i; i < text.size(); ++i, ++fraction)
        if (!text[i].isDigit())
            return false;
    return fraction <= decimals;
}

namespace {

bool allowed(QChar key)
{
    const char16_t c = key.unicode();
    return c == Copy || c == Backspace || c == Paste || c == Cut || c == u',' || c == u'-'
           || c == u'.' || (c >= u'0' && c <= u'9');
}

bool isControl(QChar key) { return key.unicode() < 32; }

KeyOutcome rejected(const EditState& s) { return {QChar(), s, true}; }

} // namespace

KeyOutcome typeKey(const EditState& state, QChar key, int decimals, QChar separator)
{
    EditState s = state;
    if (key.isNull())
        return {key, s, false};

    // 1. Filter.
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = separator;
    if (!allowed(key) && key != separator)
        return rejected(s);
    // Nothing may be typed in front of a minus. The sign is read from the text, not from the
    // value: "-" and "-0,00" have no negative value but still lead with a minus.
    if (s.text.startsWith(QLatin1Char('-')) && s.selStart == 0 && s.selLength == 0
        && key != QLatin1Char('-'))
        return rejected(s);
    if (key == separator && decimals == 0)
        return rejected(s);

    // 2. Minus: replaces a whole selection, else toggles the sign.
    if (key == QLatin1Char('-')) {
        if (s.wholeSelected())
            return {key, s, false};
        const double value = parse(s.text, QString(), separator);
        int caret = s.selStart;
        if (value > 0) {
            s.text.prepend(QLatin1Char('-'));
            ++caret;
        } else if (value < 0) {
            s.text.remove(0, 1);
            caret = qMax(0, caret - 1);
        }
        s.selStart = caret;
        s.selLength = 0;
        return {QChar(), s, false};
    }

    // 3. Separator: jump after an existing one, or make room for at most decimals digits.
    if (key == separator && !s.wholeSelected()) {
        const int at = s.text.indexOf(separator);
        if (at >= 0) {
            s.selStart = at + 1;
            s.selLength = 0;
            return {QChar(), s, false};
        }
        if (s.text.size() - s.selStart > decimals) {
            s.text.truncate(s.selStart + decimals);
            s.selLength = 0;
        }
        if (!isWellFormed(applyKey(s, key).text, decimals, separator))
            return rejected(state);
        return {key, s, false};
    }

    // 4. Room for decimals. Only printable keys take part: a copy, cut, paste or backspace
    // inside full decimals must not drop the last digit.
    const int at = s.text.indexOf(separator);
    if (!isControl(key) && at >= 0 && s.selStart > at && s.selLength == 0
        && s.text.size() - at - 1 >= decimals) {
        if (s.selStart < s.text.size())
            s.text.chop(1);
        else
            return rejected(s);
    }
    // The steps above leave one hole: a separator replacing a selection that starts with the
    // minus would land in front of it. The text must always read as a number.
    if (!isWellFormed(applyKey(s, key).text, decimals, separator))
        return rejected(state);
    return {key, s, false};
}

EditState applyKey(const EditState& state, QChar key)
{
    EditState s = state;
    if (key.isNull() || key.unicode() == Copy || key.unicode() == Paste)
        return s;
    if (key.unicode() == Backspace || key.unicode() == Cut) {
        if (s.selLength > 0) {
            s.text.remove(s.selStart, s.selLength);
        } else if (key.unicode() == Backspace && s.selStart > 0) {
            s.text.remove(s.selStart - 1, 1);
            --s.selStart;
        }
        s.selLength = 0;
        return s;
    }
    s.text.replace(s.selStart, s.selLength, QString(key));
    s.selStart += 1;
    s.selLength = 0;
    return s;
}

} // namespace num_edit
