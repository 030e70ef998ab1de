// MORVA.SET_ROLE: checks a role's password and enables the role on the connection.
#include "database/routines/role.h"

#include "database/routines/routine.h"
#include "database/routines/routines.h"

#include <sodium.h>

namespace morva::server {

namespace {

// OWASP's minimum for Argon2id (19 MiB, two passes): every guess costs an attacker that much
// memory and about 45 ms of one core, and so does each SET ROLE, which runs once per connection.
constexpr unsigned long long kPasses = 2;
constexpr size_t kMemoryBytes = 19 * 1024 * 1024;

void initSodium()
{
    // Thread-safe and idempotent; fails only when the system has no randomness source.
    if (sodium_init() < 0)
        throw std::runtime_error("cannot initialise libsodium");
}

} // namespace

QString passwordHash(const QString& password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(encoded, utf8.constData(), quint64(utf8.size()), kPasses, kMemoryBytes) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(encoded);
}

bool passwordMatches(const QString& encodedHash, const QString& password)
{
    initSodium();
    const QByteArray encoded = encodedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(encoded.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

void storeRole(sqlite3* db, const QString& role, const QString& password)
{
    db::sqlite::PreparedStatement s(db, "INSERT OR REPLACE INTO morva__ora_role (role, password_hash) VALUES (?1, ?2)");
    s.bind(1, role.trimmed().toUpper()).bind(2, passwordHash(password));
    s.step();
}

namespace detail {

namespace {

void setRole(sqlite3_context* call, int, sqlite3_value** argv)
{
    const QString role = text(argv[0]).trimmed().toUpper();
    const QString password = text(argv[1]);
    Statement s(call, "SELECT password_hash FROM morva__ora_role WHERE role = ?1");
    s.bind(1, role);
    if (!s.step())
        throw std::runtime_error(QString("ORA-01919: role '%1' does not exist").arg(role).toStdString());
    const QString stored = s.text(0);
    if (!stored.startsWith("$argon2"))
        throw std::runtime_error(QString("ORA-01979: missing or invalid password for role '%1' (the database "
                                         "keeps it in an outdated form: create the database again)")
                                     .arg(role)
                                     .toStdString());
    if (password.isEmpty() || !passwordMatches(stored, password))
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
