#pragma once
// ASCII-only case conversion. SQL keywords, Oracle names and format models are ASCII; anything
// else (accented letters, the c with cedilla) must pass through unchanged.
#include <QString>
#include <string>
#include <string_view>

namespace db {

constexpr char asciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

constexpr char asciiLower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

inline std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        ch = asciiUpper(ch);
    return out;
}

inline std::string asciiLower(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        ch = asciiLower(ch);
    return out;
}

inline bool asciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

inline QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

} // namespace db
