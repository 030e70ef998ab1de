// MORVA.PKG_ERRO.MENSAGEM_ERRO: the user's text for a raw error message.
#include "database/routines/routine.h"
#include "database/routines/routines.h"

namespace morva::server::detail {

namespace {

// The first pattern of morva__erro_mensagem (in ordem) that the message contains gives the
// text; any other message comes back as it came.
void mensagemErro(sqlite3_context* call, int, sqlite3_value** argv)
{
    const QString message = text(argv[0]);
    if (message.isNull()) {
        sqlite3_result_null(call);
        return;
    }
    Statement s(call, "SELECT mensagem FROM morva__erro_mensagem WHERE instr(?1, padrao) > 0 ORDER BY ordem LIMIT 1");
    s.bind(1, message);
    resultText(call, s.step() ? s.text(0) : message);
}

} // namespace

void installPkgErro(sqlite3* db, db::ServerContext* ctx)
{
    define(db, "morva__pkg_erro__mensagem_erro", 1, ctx, guarded<mensagemErro>);
}

} // namespace morva::server::detail
