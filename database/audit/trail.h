#pragma once
// The gaugings' history (MORVA_FRO.HISTORICO_AFERICAO): what an entry holds, the hash that
// chains it to the one before, and the readers the command line and the screens use. The
// entries are written by the database itself, on both stores: audit_sqlite.cpp installs the
// embedded store's triggers, postgres_audit.sql the server's.
#include <QString>
#include <QJsonValue>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace morva::audit {

// One entry as stored. Null QStrings are SQL nulls.
struct Entry {
    qint64 sequencia = 0;
    QString momento;       // UTC, "YYYY-MM-DDTHH:MM:SS.sssZ"
    QString usuarioBanco;  // the login (the connection's user on the embedded store)
    QString usuario;       // the suite's user of the session
    QString programa;      // MORVA.PKG_AUDITORIA.SET_PROGRAMA, else the client's name
    QString abertura;      // MORVA.PKG_AUDITORIA.SET_ABERTURA: one opening of the detail screen
    QString operacao;      // "I", "U" or "D"
    qint64 id = 0;         // ID_EQUIPAMENTO_CTL_TEMPERATURA
    QString antes, depois; // the whole row as a JSON object
    QString hashAnterior, hash;
};

// The hash the first entry chains to.
inline const QString kFirstHash = QString(64, QLatin1Char('0'));

// The entry's hash: SHA-256, in lower-case hexadecimal, of its fields from sequencia to depois
// and then hashAnterior, each written "<length in characters>:<text>" (a null "-") and joined
// by "|". Both stores' triggers compute exactly this.
QString entryHash(const Entry& entry);
// The same from the fields as text (sequencia and id in decimal), as the embedded store's
// trigger hands them over.
QString entryHash(const std::optional<QString> (&fields)[11]);

// The embedded store's triggers on the gauging table and the guards that keep the history from
// being changed or deleted through the engine. Run it after the gaugings of a bulk load, which
// are the history's starting point; running it again changes nothing. Throws std::runtime_error.
void installSqliteTriggers(sqlite3* db);

// The server store's triggers and their function (as the schema's owner).
const char* postgresAuditSql();

// An entry's number and hash kept away from the database (a check's output filed or mailed,
// an archive's). The hash is not keyed: whoever can rewrite the history can also compute a
// new chain from a changed entry on, and only an anchor taken before tells that chain apart.
struct Anchor {
    qint64 sequencia = 0;
    QString hash;
};
// "SEQUENCIA:HASH", as a check prints it; empty when malformed.
std::optional<Anchor> parseAnchor(const QString& text);

// Reads the chain on the database component of that name, in order, and checks each entry's
// hash, its link to the one before and the last link, and that the anchored entry, if any, is
// still the one anchored. Throws db::Error.
// A chain whose first entries were archived is checked from its first entry on the database.
struct Verdict {
    qint64 entries = 0;           // entries read
    qint64 first = 1;             // the first entry on the database
    Anchor last;                  // the chain's last entry, to anchor a later check
    bool anchorArchived = false;  // the anchored entry is before the first on the database
    std::optional<qint64> broken; // the first entry that does not fit (its sequencia), if any
    QString reason;               // what did not fit
};
Verdict verify(const QString& databaseName, const std::optional<Anchor>& anchor = std::nullopt);

// One gauging's entries, oldest first. Throws db::Error.
QList<Entry> history(const QString& databaseName, qint64 id);

// The company's gaugings that were deleted and not written again since, each as its deleting
// entry (whose antes is the last state), the latest deletion first. Throws db::Error.
QList<Entry> deletedGaugings(const QString& databaseName, double company);

// The fields an update changed, by name, with their texts before and after (numbers and dates
// in one form on both stores); for an insert every field with a value, for a delete every
// field that had one.
struct Change {
    QString field, before, after;
};
QList<Change> changes(const Entry& entry);
// One value of a row's JSON in that form: numbers in their shortest form, dates
// "YYYY-MM-DD HH:MM:SS", null a null QString.
QString shownValue(const QJsonValue& value);

// Folds the entries of one opening of the detail screen (same abertura, one after another for
// the gauging) into one change: the first entry's before and the last one's after.
QList<Entry> foldOpenings(const QList<Entry>& entries);

} // namespace morva::audit
