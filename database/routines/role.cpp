// MORVA.SET_ROLE: checks a role's password and enables the role on the connection.
#include "database/routines/role.h"

#include "database/routines/routine.h"
#include "database/routines/routines.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace morva::server {

QString passwordHash(const QString& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

void storeRole(sqlite3* db, const QString& role, const QString& password)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString salt = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    detail::Statement s(db, "INSERT OR REPLACE INTO morva__ora_role (role, salt, password_hash) VALUES (?1, ?2, ?3)");
    s.bind(1, role.trimmed().toUpper()).bind(2, salt).bind(3, passwordHash(salt, password));
    s.step();
}

namespace detail {

namespace {

// Compares every character, so the time taken does not tell how much of a hash matched.
bool sameText(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    ushort diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= a[i].unicode() ^ b[i].unicode();
    return diff == 0;
}

void setRole(sqlite3_context* call, int, sqlite3_value** argv)
{
    const QString role = text(argv[0]).trimmed().toUpper();
    const QString password = text(argv[1]);
    Statement s(call, "SELECT salt, password_hash FROM morva__ora_role WHERE role = ?1");
    s.bind(1, role);
    if (!s.step())
        throw std::runtime_error(QString("ORA-01919: role '%1' does not exist").arg(role).toStdString());
    if (password.isEmpty() || !sameText(passwordHash(s.text(0), password), s.text(1)))
        throw std::runtime_error(
            QString("ORA-01979: missing or invalid password for role '%1'").arg(role).toStdString());
    // SET ROLE replaces the roles enabled before.
    context(call).enabledRoles = QStringList{role};
    sqlite3_result_null(call);
}

} // namespace

void installRole(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva__set_role", 2, ctx, guarded<setRole>);
}

} // namespace detail
} // namespace morva::server
