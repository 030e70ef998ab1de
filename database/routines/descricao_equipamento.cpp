// MORVA_FRO.DESCRICAO_EQUIPAMENTO: "plate - brand model" of a vehicle; screens keep its first
// 30 characters.
#include "database/routines/routine.h"
#include "database/routines/routines.h"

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
    QStringList model;
    for (int i : {1, 2})
        if (!s.text(i).isEmpty())
            model << s.text(i);
    QString description = s.text(0);
    if (!model.isEmpty())
        description += (description.isEmpty() ? "" : " - ") + model.join(' ');
    resultText(call, description.isEmpty() ? QString() : description);
}

} // namespace

void installEquipamento(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva_fro__descricao_equipamento", 1, ctx, guarded<descricaoEquipamento>);
}

} // namespace morva::server::detail
