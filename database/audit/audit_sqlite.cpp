// The history's triggers on the embedded store. Each writes its entry with the chain's last link
// in the writing transaction, so a rolled-back save leaves none; SQLite's one writer at a time
// keeps the chain in order. They call the suite's routines (MORVA.PKG_AUDITORIA, routines/
// pkg_auditoria.cpp), so a program without them cannot write a gauging unrecorded: its statement
// fails to prepare.
#include "database/audit/trail.h"

#include "database/schema/schema.h"

#include <QStringList>
#include <sqlite3.h>
#include <stdexcept>

namespace morva::audit {

namespace {

QStringList gaugingColumns(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('morva_fro__equipamento_ctl_temperatura') ORDER BY cid",
                           -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    QStringList names;
    while (sqlite3_step(s) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    if (names.isEmpty())
        throw std::runtime_error("the gauging table is missing");
    return names;
}

// json_object('col', ROW.col, ...) of every column.
QString rowJson(const QStringList& columns, const char* row)
{
    QStringList pairs;
    for (const QString& c : columns)
        pairs << QString("'%1', %2.%1").arg(c, QLatin1String(row));
    return "json_object(" + pairs.join(", ") + ")";
}

QString entryTrigger(const char* name, const char* event, const char* operation, const QString& antes,
                     const QString& depois, const char* idRow)
{
    return QString(R"sql(
CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON morva_fro__equipamento_ctl_temperatura
BEGIN
  INSERT INTO morva_fro__historico_afericao (sequencia, momento, usuario_banco, usuario, programa,
      abertura, operacao, id_equipamento_ctl_temperatura, antes, depois, hash_anterior, hash)
  SELECT e.sequencia + 1, m.momento, m.usuario, m.usuario, m.programa, m.abertura, '%3', m.id,
         m.antes, m.depois, e.hash,
         morva__pkg_auditoria__hash(e.sequencia + 1, m.momento, m.usuario, m.usuario, m.programa,
                                    m.abertura, '%3', m.id, m.antes, m.depois, e.hash)
    FROM morva_fro__historico_afericao_elo e,
         (SELECT strftime('%Y-%m-%dT%H:%M:%fZ', 'now') momento, morva__pkg_auditoria__usuario() usuario,
                 morva__pkg_auditoria__programa() programa, morva__pkg_auditoria__abertura() abertura,
                 %6.id_equipamento_ctl_temperatura id, %4 antes, %5 depois) m;
  UPDATE morva_fro__historico_afericao_elo
     SET hash = (SELECT h.hash FROM morva_fro__historico_afericao h
                  WHERE h.sequencia = morva_fro__historico_afericao_elo.sequencia + 1),
         sequencia = sequencia + 1;
END;
)sql")
        .arg(QLatin1String(name), QLatin1String(event), QLatin1String(operation), antes, depois,
             QLatin1String(idRow));
}

// Through the engine the history is read only; the file's owner can still change it with other
// tools, which the chain then shows.
const char* const kGuards = R"sql(
CREATE TRIGGER IF NOT EXISTS morva_fro__historico_afericao_sem_alteracao
BEFORE UPDATE ON morva_fro__historico_afericao
BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;
CREATE TRIGGER IF NOT EXISTS morva_fro__historico_afericao_sem_exclusao
BEFORE DELETE ON morva_fro__historico_afericao
BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;
CREATE TRIGGER IF NOT EXISTS morva_fro__historico_afericao_elo_sem_exclusao
BEFORE DELETE ON morva_fro__historico_afericao_elo
BEGIN SELECT RAISE(ABORT, 'ORA-01031: insufficient privileges'); END;
)sql";

} // namespace

void installSqliteTriggers(sqlite3* db)
{
    const QStringList columns = gaugingColumns(db);
    const QString sql =
        entryTrigger("morva_fro__historico_afericao_insercao", "INSERT", "I", "NULL", rowJson(columns, "NEW"), "NEW")
        + entryTrigger("morva_fro__historico_afericao_alteracao", "UPDATE", "U", rowJson(columns, "OLD"),
                       rowJson(columns, "NEW"), "NEW")
        + entryTrigger("morva_fro__historico_afericao_exclusao", "DELETE", "D", rowJson(columns, "OLD"), "NULL", "OLD")
        + QLatin1String(kGuards);
    schema::exec(db, sql.toUtf8().constData());
}

} // namespace morva::audit
