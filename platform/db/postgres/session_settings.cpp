// The session's settings on the server: what the context sends, what routines change, and what
// a rollback must not undo.
#include "platform/db/postgres/store_core.h"

#include <QDateTime>
#include <algorithm>

namespace db::postgres {

namespace detail {

namespace {

// The names given to addSessionSetting, in the order added and shared by every connection; kept
// holds their values by the same index k.
std::vector<QByteArray>& sessionSettings()
{
    static std::vector<QByteArray> names;
    return names;
}

} // namespace

QString Core::pinnedClock() const
{
    return ctx.pinnedClock ? ctx.pinnedClock->toString("yyyy-MM-dd HH:mm:ss") : QString();
}

// One string, so a single comparison tells whether user, pinned clock or decimal character
// changed; user "ana", no clock and '.' give "ana\n\n.".
QString Core::settingsKey() const
{
    return ctx.userName + '\n' + pinnedClock() + '\n' + ctx.decimalChar;
}

void Core::sendSettings()
{
    const QString now = pinnedClock();
    const QString wanted = settingsKey();
    // Rollback and reconnect clear sentSettings, which forces the next call to send again.
    if (wanted == sentSettings)
        return;
    const QByteArray user = ctx.userName.toUtf8(), at = now.toUtf8(),
                     decimal = QString(ctx.decimalChar).toUtf8();
    const char* values[] = {user.constData(), at.constData(), decimal.constData()};
    // The values go as parameters, never spliced into the text; false makes each setting last for
    // the session, not the transaction.
    ResultPtr r = wrap(PQexecParams(
        conn,
        "SELECT set_config('morva.user', $1, false), set_config('morva.now', $2, false),"
        " set_config('morva.decimal', $3, false)",
        3, nullptr, values, nullptr, nullptr, 0));
    if (!ok(r.get()))
        throw failure(conn, r.get(), StatementKind::Other);
    // Recorded only once the server accepted all three, so a failed send is retried next time.
    sentSettings = wanted;
}

void Core::readSettings()
{
    std::string sql = "SELECT current_setting('morva.decimal', true), current_setting('morva.group', true),"
                      " current_setting('morva.roles', true)";
    const std::vector<QByteArray>& names = sessionSettings();
    for (const QByteArray& name : names)
        sql += ", current_setting('" + name.toStdString() + "', true)";
    // The three fixed settings fill columns 0 to 2, so the kept settings start at column 3.
    ResultPtr r = run(sql.c_str());
    // A setting never set reads as null (missing_ok is true) and stays nullopt, so restoreKept
    // skips it.
    kept.assign(names.size(), std::nullopt);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!PQgetisnull(r.get(), 0, int(k) + 3))
            kept[k] = QByteArray(PQgetvalue(r.get(), 0, int(k) + 3));
    auto setting = [&](int i) {
        return PQgetisnull(r.get(), 0, i) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), 0, i));
    };
    const QString decimal = setting(0), group = setting(1), roles = setting(2);
    // Checked before ctx takes the server's values: a context already current is marked current
    // again, so those values are not sent straight back.
    const bool sentInStep = sentSettings == settingsKey();
    if (!decimal.isEmpty())
        ctx.decimalChar = decimal.at(0);
    if (!group.isEmpty())
        ctx.groupChar = group.at(0);
    // Null leaves the roles as they were; an empty string clears them.
    if (!PQgetisnull(r.get(), 0, 2))
        ctx.enabledRoles = roles.split(',', Qt::SkipEmptyParts);
    if (sentInStep)
        sentSettings = settingsKey();
}

void Core::restoreKept()
{
    const std::vector<QByteArray>& names = sessionSettings();
    // Each set_config appends after a comma, so the statement needs a first column.
    std::string sql = "SELECT 1";
    std::vector<const char*> values;
    // Bounded by both sizes, since names can outgrow kept when a setting is added after the last
    // read.
    for (std::size_t k = 0; k < kept.size() && k < names.size(); ++k) {
        if (!kept[k])
            continue;
        values.push_back(kept[k]->constData());
        sql += ", set_config('" + names[k].toStdString() + "', $" + std::to_string(values.size()) + ", false)";
    }
    if (values.empty())
        return;
    ResultPtr r = wrap(PQexecParams(conn, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                    nullptr, 0));
    if (!ok(r.get()))
        throw failure(conn, r.get(), StatementKind::Other);
}

} // namespace detail

using namespace detail;

void addSessionSetting(const QString& name)
{
    // A setting's name is a dotted word; it is written into the store's own statements.
    const bool word = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == '_' || c == '.';
    });
    // A name that is not a dotted word stops a debug build; otherwise it is dropped.
    Q_ASSERT(word);
    if (word)
        sessionSettings().push_back(name.toLatin1());
}

} // namespace db::postgres
