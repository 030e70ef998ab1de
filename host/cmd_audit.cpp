// morva-host audit: the gaugings' history. --verify walks the whole chain (and checks an anchor
// a former check printed); --id prints one gauging's entries, each with the fields it changed.
#include "cli/cli.h"
#include "host/commands.h"

#include "database/audit/trail.h"
#include "platform/db/database.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Maps the stored one-letter operation codes to words. Any other code is printed as stored, so an
// unexpected value still shows instead of disappearing.
QString operationName(const QString& op)
{
    if (op == QLatin1String("I"))
        return QStringLiteral("insert");
    if (op == QLatin1String("U"))
        return QStringLiteral("update");
    if (op == QLatin1String("D"))
        return QStringLiteral("delete");
    return op;
}

// The stored UTC time in the machine's local time, as the register shows dates.
QString localTime(const QString& utc)
{
    // A value that does not parse as ISO 8601 with milliseconds is returned unchanged rather than
    // as an empty string, so a malformed stored time still appears in the listing.
    QDateTime t = QDateTime::fromString(utc, Qt::ISODateWithMs);
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : utc;
}

QString who(const morva::audit::Entry& e)
{
    // Shows only the database login when no application user was recorded or when it equals the
    // login ignoring case. For example, usuario "clerk" with usuarioBanco "CLERK" prints "CLERK",
    // while usuario "clerk" with usuarioBanco "morva" prints "clerk (login morva)".
    if (e.usuario.isEmpty() || e.usuario.compare(e.usuarioBanco, Qt::CaseInsensitive) == 0)
        return e.usuarioBanco;
    return e.usuario + " (login " + e.usuarioBanco + ")";
}

void printText(const QList<morva::audit::Entry>& entries)
{
    for (const morva::audit::Entry& e : entries) {
        // The sequence number gets its own arg call because the multi-argument overload takes
        // strings only. It fills %5, the lowest placeholder still left after the four strings.
        morva::cli::print(stdout, QString("%1  %2  %3  %4  #%5\n")
                                      .arg(localTime(e.momento), who(e), operationName(e.operacao), e.programa)
                                      .arg(e.sequencia));
        // Each changed field goes on its own indented line under its entry. A null before or after
        // value prints "(null)", which keeps it apart from an empty string, which prints nothing
        // after the arrow.
        for (const morva::audit::Change& c : morva::audit::changes(e))
            morva::cli::print(stdout, QString("    %1: %2 -> %3\n")
                                          .arg(c.field, c.before.isNull() ? "(null)" : c.before,
                                               c.after.isNull() ? "(null)" : c.after));
    }
}

void printCsv(const QList<morva::audit::Entry>& entries)
{
    // The header's column order matches the order of the values written into each row below.
    morva::cli::print(stdout, "sequencia,momento,usuario_banco,usuario,programa,abertura,operacao,campo,antes,depois\n");
    for (const morva::audit::Entry& e : entries) {
        QList<morva::audit::Change> changed = morva::audit::changes(e);
        if (changed.isEmpty())
            changed << morva::audit::Change {}; // a save that changed nothing is still a line
        // Every row repeats the entry's seven columns and then adds one change. An entry that
        // changed three fields gives three rows with the same sequencia.
        for (const morva::audit::Change& c : changed) {
            QStringList row;
            for (const QVariant& v : {QVariant(e.sequencia), QVariant(e.momento), QVariant(e.usuarioBanco),
                                      QVariant(e.usuario), QVariant(e.programa), QVariant(e.abertura),
                                      QVariant(e.operacao), QVariant(c.field), QVariant(c.before), QVariant(c.after)})
                row << morva::cli::csvField(v);
            morva::cli::print(stdout, row.join(',') + "\n");
        }
    }
}

void printJson(const QList<morva::audit::Entry>& entries)
{
    QJsonArray array;
    for (const morva::audit::Entry& e : entries) {
        QJsonArray changed;
        for (const morva::audit::Change& c : morva::audit::changes(e))
            changed.append(QJsonObject {{"field", c.field},
                                        {"before", c.before.isNull() ? QJsonValue() : QJsonValue(c.before)},
                                        {"after", c.after.isNull() ? QJsonValue() : QJsonValue(c.after)}});
        // Null strings become JSON null, while empty non-null strings stay "". This is the same
        // rule used for before and after just above.
        auto text = [](const QString& s) { return s.isNull() ? QJsonValue() : QJsonValue(s); };
        // Unlike the text output, the JSON keeps momento in stored UTC, keeps the operation code
        // letter, and adds the gauging id.
        array.append(QJsonObject {{"sequencia", e.sequencia}, {"momento", e.momento},
                                  {"usuario_banco", text(e.usuarioBanco)}, {"usuario", text(e.usuario)},
                                  {"programa", text(e.programa)}, {"abertura", text(e.abertura)},
                                  {"operacao", e.operacao}, {"id", e.id}, {"changes", changed}});
    }
    morva::cli::print(stdout, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
}

} // namespace

int cmdAudit(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "id", "anchor"}, {"verify", "csv", "json", "fold"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("audit takes no positional arguments");
        // Exactly one of --verify and --id must be given. Giving both, or neither, is a usage
        // error.
        if (options.has("verify") == options.has("id"))
            throw morva::cli::UsageError("give --verify or --id KEY");
        if (options.has("csv") && options.has("json"))
            throw morva::cli::UsageError("give --csv or --json, not both");
        std::optional<morva::audit::Anchor> anchor;
        // The anchor is parsed before the database opens, so a malformed anchor fails without
        // touching the database.
        if (options.has("anchor")) {
            if (!options.has("verify"))
                throw morva::cli::UsageError("--anchor goes with --verify");
            anchor = morva::audit::parseAnchor(options.value("anchor"));
            if (!anchor)
                throw morva::cli::UsageError("--anchor takes SEQUENCIA:HASH, as a check prints it");
        }
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        auto database = morva::cli::openDatabase(connection);

        if (options.has("verify")) {
            const morva::audit::Verdict verdict = morva::audit::verify(database->databaseName(), anchor);
            // broken holds the entry where the chain first fails. The reason is printed to stderr
            // and the exit status is 1.
            if (verdict.broken) {
                morva::cli::print(stderr, QString("morva-host audit: the history is broken at entry %1: %2\n")
                                              .arg(*verdict.broken)
                                              .arg(verdict.reason));
                return 1;
            }
            // A first entry above 1 means the database's history starts partway along the chain,
            // so the message says which entry the check began from.
            if (verdict.first > 1)
                morva::cli::print(stdout, QString("all %1 entries hold, from entry %2 (the entries before it are "
                                                  "not on the database)\n")
                                              .arg(verdict.entries)
                                              .arg(verdict.first));
            else
                morva::cli::print(stdout, QString("all %1 entries hold\n").arg(verdict.entries));
            // An anchored entry that is no longer on the database cannot be checked here, so the
            // message points to the export instead.
            if (anchor && verdict.anchorArchived)
                morva::cli::print(stdout, QString("the anchored entry %1 is archived: check it in the export\n")
                                              .arg(anchor->sequencia));
            else if (anchor)
                morva::cli::print(stdout, QString("entry %1 is the one anchored\n").arg(anchor->sequencia));
            // Kept away from the database, it tells a chain written again apart (--anchor).
            if (verdict.entries > 0)
                morva::cli::print(stdout, QString("anchor: %1:%2\n").arg(verdict.last.sequencia).arg(verdict.last.hash));
            return 0;
        }
        // This branch is reached only when --id was given, because of the check above; the 0
        // default is never used.
        const qint64 id = options.integer("id", 0);
        QList<morva::audit::Entry> entries = morva::audit::history(database->databaseName(), id);
        // Folding is applied before formatting, so all three output forms show the folded list.
        if (options.has("fold"))
            entries = morva::audit::foldOpenings(entries);
        if (options.has("csv"))
            printCsv(entries);
        else if (options.has("json"))
            printJson(entries);
        else
            printText(entries);
        return 0;
    });
}
