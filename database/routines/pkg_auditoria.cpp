// MORVA.PKG_AUDITORIA: what the gaugings' history records about the session besides its user:
// the program that writes (SET_PROGRAMA) and the opening of the detail screen its saves belong
// to (SET_ABERTURA); and, for the history's triggers, those values and the entries' hash.
#include "database/audit/trail.h"
#include "database/routines/routine.h"
#include "database/routines/routines.h"
#include "database/routines/server.h"

namespace morva::server::detail {

namespace {

void setPrograma(sqlite3_context* call, int, sqlite3_value** argv)
{
    context(call).state<SessionState>().programa = text(argv[0]);
    sqlite3_result_null(call);
}

void setAbertura(sqlite3_context* call, int, sqlite3_value** argv)
{
    context(call).state<SessionState>().abertura = text(argv[0]);
    sqlite3_result_null(call);
}

void programa(sqlite3_context* call, int, sqlite3_value**)
{
    // As the server names the engine's connections when no program named itself.
    const QString& named = context(call).state<SessionState>().programa;
    resultText(call, named.isEmpty() ? QStringLiteral("morva") : named);
}

void abertura(sqlite3_context* call, int, sqlite3_value**)
{
    const QString& aberta = context(call).state<SessionState>().abertura;
    resultText(call, aberta.isEmpty() ? QString() : aberta);
}

void usuario(sqlite3_context* call, int, sqlite3_value**)
{
    resultText(call, context(call).userName);
}

void veExcluidas(sqlite3_context* call, int, sqlite3_value**)
{
    Statement s(call, "SELECT 1 FROM morva__usuario_ve_excluidas WHERE upper(usuario) = upper(?1)");
    s.bind(1, context(call).userName);
    sqlite3_result_int(call, s.step() ? 1 : 0);
}

// A number as the history hashes it: whole numbers without a decimal part.
std::optional<QString> hashField(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        if (d == qint64(d))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return text(v);
    }
}

void hash(sqlite3_context* call, int, sqlite3_value** argv)
{
    std::optional<QString> fields[11];
    for (int i = 0; i < 11; ++i)
        fields[i] = hashField(argv[i]);
    resultText(call, audit::entryHash(fields));
}

} // namespace

void installPkgAuditoria(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva__pkg_auditoria__set_programa", 1, ctx, guarded<setPrograma>);
    define(db, "morva__pkg_auditoria__set_abertura", 1, ctx, guarded<setAbertura>);
    define(db, "morva__pkg_auditoria__programa", 0, ctx, guarded<programa>);
    define(db, "morva__pkg_auditoria__abertura", 0, ctx, guarded<abertura>);
    define(db, "morva__pkg_auditoria__usuario", 0, ctx, guarded<usuario>);
    define(db, "morva__pkg_auditoria__hash", 11, ctx, guarded<hash>);
    define(db, "morva__pkg_auditoria__ve_excluidas", 0, ctx, guarded<veExcluidas>);
}

} // namespace morva::server::detail
