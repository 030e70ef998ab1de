// MORVA_FRO.DESCRICAO_EQUIPAMENTO: "plate - brand model" of a vehicle; screens keep its first
// 30 characters.
#include "database/routines/routine.h"
#include "database/routines/routines.h"
#include "platform/db/postgres/postgres_store.h"

#include <string>
#include <string_view>

namespace morva::server::detail {

namespace {

void descricaoEquipamento(sqlite3_context* call, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(call);
        return;
    }
    Statement s(call, "SELECT numero_placa, marca, modelo FROM morva_fro__equipamento WHERE codigo_equipamento = ?1");
    s.bind(1, argv[0]);
    if (!s.step()) {
        sqlite3_result_null(call);
        return;
    }
    // Put together from SQLite's own bytes: the register calls this for every row it lists.
    const auto column = [&](int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(s.get(), i))) : std::string_view();
    };
    std::string description(column(0));
    const std::string_view marca = column(1), modelo = column(2);
    if (!marca.empty() || !modelo.empty()) {
        if (!description.empty())
            description += " - ";
        description += marca;
        if (!marca.empty() && !modelo.empty())
            description += ' ';
        description += modelo;
    }
    if (description.empty())
        sqlite3_result_null(call);
    else
        sqlite3_result_text(call, description.data(), int(description.size()), SQLITE_TRANSIENT);
}

} // namespace

// On the server the statement reads the vehicle itself, as a join would: the function in
// routines/postgres.sql (the same expression, for callers outside the engine's statements) cost
// a call of its own for every row the register lists.
void inlineEquipamentoOnServer()
{
    // The argument stands in a VALUES list of its own: there no name of the vehicle's table can
    // take the place of the caller's (an alias e, a column codigo_equipamento).
    db::postgres::addInlineRoutine(
        QStringLiteral("morva_fro.descricao_equipamento"), 1,
        QStringLiteral("(SELECT nullif(concat_ws(' - ', nullif(morva_eq.numero_placa, ''),"
                       " nullif(concat_ws(' ', nullif(morva_eq.marca, ''), nullif(morva_eq.modelo, '')), '')), '')"
                       " FROM (VALUES (CAST($1 AS numeric))) morva_arg (codigo)"
                       " JOIN morva_fro.equipamento morva_eq ON morva_eq.codigo_equipamento = morva_arg.codigo)"));
}

void installEquipamento(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva_fro__descricao_equipamento", 1, ctx, guarded<descricaoEquipamento>);
}

} // namespace morva::server::detail
