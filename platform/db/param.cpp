/*
 * Turns SQL text with :name markers into numbered ?N markers and keeps the named parameters'
 * values. Params looks names up without regard to case, and assignNames rebuilds its list for new
 * names while keeping the values of names that stay. parseParams reads the text once and skips
 * quoted text and comments. It copies the plain text between markers into its output in runs.
 */
#include "platform/db/param.h"

namespace db {

void Param::setValue(const QVariant& v)
{
    m_value = v;
    m_bound = true;
    // The field type follows the variant's type. Any type not listed here (a bool, for one) leaves
    // m_type as it was, so a type set by an earlier setAs call stays.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: m_type = FieldType::Float; break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: m_type = FieldType::Integer; break;
    case QMetaType::QString: m_type = FieldType::String; break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: m_type = FieldType::DateTime; break;
    case QMetaType::QByteArray: m_type = FieldType::Blob; break;
    default: break;
    }
}

Param* Params::find(const QString& name)
{
    // Linear scan; if two entries share a name ignoring case, the first one wins.
    for (Param& p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Params::byName(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    throw Error(QString("Parameter '%1' not found").arg(name));
}

void Params::assignNames(const QStringList& names)
{
    std::vector<Param> items;
    items.reserve(size_t(names.size()));
    for (const QString& n : names) {
        Param p(n);
        // find still searches the old list, because m_items is replaced only after the loop. If
        // two new names differ only in case, both take the old value.
        if (const Param* old = find(n); old && old->isBound())
            p.setValue(old->value());
        items.push_back(std::move(p));
    }
    m_items = std::move(items);
}

QStringList Params::names() const
{
    QStringList out;
    for (const Param& p : m_items)
        out << p.name();
    return out;
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$' || c == '#';
}

// Index just past the quoted text, comment or end of line that starts at i, or i when none does.
qsizetype skipInert(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    // Precondition: i < s.size().
    const QChar c = s[i];
    if (c == '\'' || c == '"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (c == '\'' && j + 1 < n && s[j + 1] == '\'') { // '' inside a string
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n; // unterminated: the server reports it
    }
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
        const qsizetype eol = s.indexOf('\n', i);
        // Stops at the newline itself, so the newline stays in the copied text.
        return eol < 0 ? n : eol;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
        const qsizetype end = s.indexOf("*/", i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

ParsedSql parseParams(const QString& sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size() + 8);
    const QStringView text(sql);
    const qsizetype n = sql.size();
    qsizetype copied = 0; // text before this index is already in out.sql
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Only these characters can start a string, a comment or a marker; everything else is
        // skipped at once.
        if (c != '\'' && c != '"' && c != '-' && c != '/' && c != ':') {
            ++i;
            continue;
        }
        const qsizetype inert = skipInert(sql, i);
        // Nothing is appended here: copied stays behind, so this span goes out with the next
        // text.mid(copied, ...).
        if (inert > i) { // copied with the plain text around it
            i = inert;
            continue;
        }
        if (c != ':') {
            ++i;
            continue;
        }
        out.sql += text.mid(copied, i - copied);
        if (i + 1 < n && sql[i + 1] == ':') { // a doubled colon is one literal colon
            out.sql += ':';
            i += 2;
            copied = i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && isNameChar(sql[j]))
            ++j;
        // copied = i keeps the colon in the output, so "x := 1" passes through unchanged.
        if (j == i + 1) { // ":=" and the like
            copied = i;
            ++i;
            continue;
        }
        const QStringView name = text.mid(i + 1, j - i - 1);
        qsizetype index = -1;
        // Example: "a = :id or b = :ID" gives the names ["id"] and the text "a = ?1 or b = ?1".
        for (qsizetype k = 0; k < out.names.size(); ++k)
            if (name.compare(out.names[k], Qt::CaseInsensitive) == 0) {
                index = k;
                break;
            }
        if (index < 0) {
            out.names << name.toString();
            index = out.names.size() - 1;
        }
        out.sql += '?';
        out.sql += QString::number(index + 1);
        i = j;
        copied = i;
    }
    // Appends whatever follows the last marker, or the whole text when there were none.
    out.sql += text.mid(copied);
    return out;
}

} // namespace db
