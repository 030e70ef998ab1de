/*
 * Reads and checks the gaugings' history through db::Query, one row shape for every reader:
 * kColumns fixes the column order and readEntry maps it onto Entry. verify walks the chain in
 * pages keyed on sequencia, recomputes each entry's hash with entryHash and follows the
 * hashAnterior links to the last-link table and an optional anchor. history and deletedGaugings
 * return raw entries. changes and shownValue turn an entry's antes and depois JSON into per-field
 * texts, and foldOpenings merges the consecutive entries of one opening.
 */
#include "database/audit/trail.h"

#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace morva::audit {

namespace {

// The order here is the order readEntry reads by index (sequencia 0 through hash 11), so the two
// change together.
const QString kColumns = QStringLiteral(
    "sequencia, momento, usuario_banco, usuario, programa, abertura, operacao,"
    " id_equipamento_ctl_temperatura, antes, depois, hash_anterior, hash");

QString optionalText(const db::Field& field)
{
    // A SQL null stays a null QString, which entryHash writes as "-" rather than as the empty text
    // "0:".
    return field.isNull() ? QString() : field.asString();
}

Entry readEntry(db::Query& q)
{
    Entry e;
    e.sequencia = q.field(0).asInteger();
    e.momento = optionalText(q.field(1));
    e.usuarioBanco = optionalText(q.field(2));
    e.usuario = optionalText(q.field(3));
    e.programa = optionalText(q.field(4));
    e.abertura = optionalText(q.field(5));
    e.operacao = optionalText(q.field(6));
    e.id = q.field(7).asInteger();
    e.antes = optionalText(q.field(8));
    e.depois = optionalText(q.field(9));
    e.hashAnterior = optionalText(q.field(10));
    e.hash = optionalText(q.field(11));
    return e;
}

QJsonObject object(const QString& json)
{
    // A null text, and equally JSON that fails to parse, gives an empty object, so lookups on it
    // return undefined values.
    return json.isNull() ? QJsonObject() : QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

// Whichever store wrote the value: the server writes 1.50 and 2024-06-14T10:00:00.
QString shownValue(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined())
        return QString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Integral values print without a fraction, so 2.0 gives "2", while 1.50 read from the
        // server's JSON gives "1.5" through the 15-digit form.
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    QString text = v.toString();
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    // Only a bare "YYYY-MM-DDTHH:MM:SS" has its T replaced by a space; a value with fractions or a
    // zone does not match and is returned as it is.
    if (isoDate.match(text).hasMatch())
        text[10] = QLatin1Char(' ');
    return text;
}

QString entryHash(const std::optional<QString> (&fields)[11])
{
    QString text;
    // Each field is prefixed with its length in code points, so a '|' inside a value cannot move a
    // boundary: sequencia 12 followed by a null momento starts "2:12|-|".
    for (int i = 0; i < 11; ++i) {
        if (i)
            text += QLatin1Char('|');
        if (!fields[i])
            text += QLatin1Char('-');
        else
            text += QString::number(fields[i]->toUcs4().size()) + QLatin1Char(':') + *fields[i];
    }
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString entryHash(const Entry& e)
{
    // Only a null QString becomes "-"; a non-null empty string is hashed as "0:".
    auto field = [](const QString& s) { return s.isNull() ? std::nullopt : std::optional<QString>(s); };
    const std::optional<QString> fields[11] = {
        QString::number(e.sequencia), field(e.momento), field(e.usuarioBanco), field(e.usuario),
        field(e.programa), field(e.abertura), field(e.operacao), QString::number(e.id),
        field(e.antes), field(e.depois), field(e.hashAnterior)};
    return entryHash(fields);
}

std::optional<Anchor> parseAnchor(const QString& text)
{
    // Accepts 1 to 18 digits with no leading zero, which fits qint64, and 64 hex digits; trimming
    // and lower-casing let "12:AB…" parse too.
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,17}):([0-9a-f]{64})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed().toLower());
    if (!m.hasMatch())
        return std::nullopt;
    return Anchor {m.captured(1).toLongLong(), m.captured(2)};
}

Verdict verify(const QString& databaseName, const std::optional<Anchor>& anchor)
{
    Verdict verdict;
    // In pages by the key, so that a long history is never held whole.
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText("select * from (select " + kColumns +
                 " from morva_fro.historico_afericao where sequencia > :depois order by sequencia)"
                 " where rownum <= 2000");
    // A chain read from its true start must link its first entry to the all-zero hash.
    QString previous = kFirstHash;
    qint64 last = 0;
    // Each check returns through this with the misfit's number, so verification stops at the first
    // one.
    auto broken = [&](qint64 at, const QString& reason) {
        verdict.broken = at;
        verdict.reason = reason;
        return verdict;
    };
    for (;;) {
        // Each pass asks for the entries after the last one checked, so after a page ending at
        // 2000 the next starts at 2001; an empty page ends the loop.
        q.close();
        q.paramByName("depois").setAsInteger(last);
        q.open();
        if (q.eof())
            break;
        for (; !q.eof(); q.next()) {
            const Entry e = readEntry(q);
            ++verdict.entries;
            // The first entry on the database taken as the start: its own hashAnterior becomes the
            // expected link, and last is set so the sequence check passes.
            if (verdict.entries == 1 && e.sequencia > 1) {
                // Entries before it were archived: the chain is checked from here on.
                verdict.first = e.sequencia;
                last = e.sequencia - 1;
                previous = e.hashAnterior;
            }
            // A jump forward means a gap; a number at or below the last one means reordering or
            // loss.
            if (e.sequencia != last + 1)
                return broken(e.sequencia, QString("entry %1 follows entry %2: %3 missing")
                                               .arg(e.sequencia)
                                               .arg(last)
                                               .arg(e.sequencia > last + 1 ? "entries are" : "the order is broken, or entries are"));
            if (e.hashAnterior != previous)
                return broken(e.sequencia, QString("entry %1 does not chain to entry %2").arg(e.sequencia).arg(last));
            // Recomputing catches a change to any field; a chain rewritten consistently from the
            // changed entry on is only caught by the anchor check below.
            if (entryHash(e) != e.hash)
                return broken(e.sequencia, QString("entry %1 was changed after it was written").arg(e.sequencia));
            if (anchor && anchor->sequencia == e.sequencia && anchor->hash != e.hash)
                return broken(e.sequencia, QString("entry %1 is not the one anchored: the chain was written "
                                                   "again from it or from an entry before it")
                                               .arg(e.sequencia));
            previous = e.hash;
            last = e.sequencia;
        }
    }
    db::Query elo;
    elo.setDatabaseName(databaseName);
    elo.setSqlText("select sequencia, hash from morva_fro.historico_afericao_elo");
    elo.open();
    if (elo.eof())
        return broken(last + 1, QStringLiteral("the chain's last link is missing"));
    // The last-link row must name exactly the last entry read; this catches entries removed from
    // the end of the chain.
    if (elo.field(0).asInteger() != last || elo.field(1).asString() != previous)
        return broken(last + 1, QString("the chain ends at entry %1, but its last link names entry %2")
                                    .arg(last)
                                    .arg(elo.field(0).asInteger()));
    if (anchor && anchor->sequencia > last)
        return broken(last + 1, QString("the chain ends at entry %1, before the anchored entry %2")
                                    .arg(last)
                                    .arg(anchor->sequencia));
    // Set only when entries were read and the anchor lies before the first one on the database;
    // such an anchor could not be checked.
    verdict.anchorArchived = anchor && verdict.entries > 0 && anchor->sequencia < verdict.first;
    verdict.last = {last, previous};
    return verdict;
}

QList<Entry> history(const QString& databaseName, qint64 id)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText("select " + kColumns +
                 " from morva_fro.historico_afericao where id_equipamento_ctl_temperatura = :id order by sequencia");
    q.paramByName("id").setAsInteger(id);
    q.open();
    QList<Entry> out;
    for (; !q.eof(); q.next())
        out << readEntry(q);
    return out;
}

QList<Entry> deletedGaugings(const QString& databaseName, double company)
{
    db::Query q;
    q.setDatabaseName(databaseName);
    q.setSqlText("select " + kColumns +
                 " from morva_fro.historico_afericao h where operacao = 'D' and not exists (select 1 from"
                 " morva_fro.historico_afericao d where d.id_equipamento_ctl_temperatura = h.id_equipamento_ctl_temperatura"
                 " and d.sequencia > h.sequencia) order by sequencia desc");
    q.open();
    QList<Entry> out;
    for (; !q.eof(); q.next()) {
        Entry e = readEntry(q);
        // The company is read from the deleting entry's before-row, since it is held only in that
        // JSON.
        if (object(e.antes).value(QStringLiteral("codigo_empresa")).toDouble() == company)
            out << std::move(e);
    }
    return out;
}

QList<Change> changes(const Entry& entry)
{
    const QJsonObject before = object(entry.antes), after = object(entry.depois);
    // Names from before come first, in its order; after's names that before lacks are added at the
    // end.
    QStringList names = before.keys();
    for (const QString& name : after.keys())
        if (!names.contains(name))
            names << name;
    QList<Change> out;
    for (const QString& name : names) {
        const QString a = shownValue(before.value(name)), b = shownValue(after.value(name));
        // QString treats null and empty as equal, so the second test records a field that goes
        // from null to an empty text, or back.
        if (a != b || (a.isNull() != b.isNull()))
            out << Change {name, a, b};
    }
    return out;
}

QList<Entry> foldOpenings(const QList<Entry>& entries)
{
    QList<Entry> out;
    for (const Entry& e : entries) {
        // An empty abertura never folds, and a deletion neither absorbs a later entry nor is
        // absorbed.
        const bool sameOpening = !out.isEmpty() && !e.abertura.isEmpty() && out.last().abertura == e.abertura
            && e.operacao != QLatin1String("D") && out.last().operacao != QLatin1String("D");
        if (!sameOpening) {
            out << e;
            continue;
        }
        // The opening's first entry keeps its before (and an insert stays an insert).
        Entry& folded = out.last();
        // The folded entry keeps its first entry's antes, operacao and hashAnterior, and takes the
        // later entry's depois, time, number and hash.
        folded.depois = e.depois;
        folded.momento = e.momento;
        folded.sequencia = e.sequencia;
        folded.hash = e.hash;
    }
    return out;
}

} // namespace morva::audit
