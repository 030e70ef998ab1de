/*
 * Loads one vehicle's gaugings over a date range for a chart, with the company's three band
 * limits. temperaturasSql reuses the register's query, puts plate and date conditions in its
 * filter section, and wraps it so only the charted columns are selected. preparaTemperaturas gives
 * a query that text and its parameters. leTemperaturas reads the bands first, then the points in
 * date order.
 */
#include "gauging_core/temperaturas_veiculo.h"

#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_sql.h"
#include "suite/db_helpers.h"
#include "suite/sql_vocabulary.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace morva::gauging {

QStringList temperaturasSql()
{
    // The id, plate and urgency tags are switched with false, since the plate is filtered on the
    // outer rows instead.
    QStringList l = AlternaClausulasTexto(afericaoSql().join(QLatin1Char('\n')), {kTagId, kTagPlaca, kTagUrgencia}, false)
                        .split(QLatin1Char('\n'));
    // Everything after the where marker is dropped, including the newest-first order, and mid
    // relies on the marker's position, hence the assertion.
    const int onde = sql::markerLine(l, sql::kWhereMarker);
    Q_ASSERT(onde > 0 && sql::markerLine(l, sql::kOrderByMarker) > onde);
    l = l.mid(0, onde + 1);
    // The upper date is exclusive: preparaTemperaturas passes the day after ate, so every time on
    // ate's own day counts.
    l << " where x.placa = :PLACA"
      << "   and x.data_conferencia >= :data_inicial"
      << "   and x.data_conferencia <  :data_final"
      << sql::kOrderByMarker;
    // Only the columns the chart draws: the stores then leave the texts, descriptions and
    // variations of thousands of rows uncomputed, most of the query's cost.
    QStringList grafico{"select g.id_equipamento_ctl_temperatura, g.data_conferencia, g.temperatura_veiculo,",
                        "       g.temperatura_termometro, g.desvio, g.icone_resultado",
                        "  from ("};
    // Date first and id second keeps gaugings with the same timestamp in a fixed order.
    grafico << l << "       ) g"
            << " order by g.data_conferencia, g.id_equipamento_ctl_temperatura";
    return grafico;
}

void preparaTemperaturas(db::Query& query, double codigoEmpresa, const QString& placa,
                         const QDate& de, const QDate& ate)
{
    query.close();
    const QStringList texto = temperaturasSql();
    // The text is set and the calculated fields declared only when it differs, so a reused query
    // is not set up again for new parameters.
    if (query.sql() != texto) {
        query.setSql(texto);
        declaraCamposCalculados(query);
    }
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    // 0 keeps the union's branch of all gaugings; the latest-per-vehicle branch yields no rows.
    query.paramByName(QStringLiteral("ultima_placa")).setAsFloat(0);
    query.paramByName(QStringLiteral("PLACA")).setAsString(placa);
    query.paramByName(QStringLiteral("data_inicial")).setAsDateTime(de.startOfDay());
    query.paramByName(QStringLiteral("data_final")).setAsDateTime(ate.addDays(1).startOfDay());
}

// By default the chart starts twelve months before today.
QDate inicioPadrao(const QDate& hoje) { return hoje.addMonths(-12); }

std::optional<QString> descricaoPlaca(const QString& placa)
{
    // The register's plate check, so the chart names the vehicle as the register's label does.
    const QVariant d = BuscaValor(QStringLiteral("MORVA_FRO.EQUIPAMENTO"),
                                  QStringLiteral("SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO),1,30)"),
                                  QStringLiteral("NUMERO_PLACA"), QString(), placa);
    if (d.isNull())
        return std::nullopt;
    return d.toString();
}

TemperaturasVeiculo leTemperaturas(double codigoEmpresa, const QString& placa, const QDate& de,
                                   const QDate& ate)
{
    TemperaturasVeiculo t;
    t.placa = placa;
    // Without a description the plate itself names the vehicle.
    t.descricao = descricaoPlaca(placa).value_or(placa);
    t.de = de;
    t.ate = ate;

    db::Query parametros;
    parametros.setDatabaseName(sql::kDataBase);
    parametros.setSql(parametrosSql());
    parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    parametros.open();
    // Field 2*i and 2*i+1 follow parametrosSql's column order: i = 1 reads fields 2 and 3, the
    // domestic frozen limits.
    const char* const nomes[][2] = {{"Resfriado Mercado Interno", "Resfriado MI"},
                                    {"Congelado Mercado Interno", "Congelado MI"},
                                    {"Congelado Mercado Externo", "Congelado ME"}};
    for (int i = 0; i < 3; ++i) {
        t.faixas[size_t(i)].nome = QString::fromUtf8(nomes[i][0]);
        t.faixas[size_t(i)].sigla = QString::fromUtf8(nomes[i][1]);
        // Without a parameters row the band keeps its names but no limits.
        if (!parametros.isEmpty()) {
            t.faixas[size_t(i)].ini = parametros.field(2 * i).value();
            t.faixas[size_t(i)].fim = parametros.field(2 * i + 1).value();
        }
    }

    // An empty plate or a reversed range returns the bands with no points and runs no query.
    if (placa.isEmpty() || de > ate)
        return t;
    db::Query q;
    q.setDatabaseName(sql::kDataBase);
    preparaTemperaturas(q, codigoEmpresa, placa, de, ate);
    q.open();
    db::Field& id = q.fieldByName(QStringLiteral("ID_EQUIPAMENTO_CTL_TEMPERATURA"));
    db::Field& data = q.fieldByName(QStringLiteral("DATA_CONFERENCIA"));
    db::Field& veiculo = q.fieldByName(QStringLiteral("TEMPERATURA_VEICULO"));
    db::Field& termometro = q.fieldByName(QStringLiteral("TEMPERATURA_TERMOMETRO"));
    db::Field& desvio = q.fieldByName(QStringLiteral("DESVIO"));
    db::Field& icone = q.fieldByName(QStringLiteral("ICONE_RESULTADO"));
    for (q.first(); !q.eof(); q.next()) {
        PontoTemperatura p;
        p.id = id.asInteger();
        p.data = data.asDateTime();
        p.veiculo = veiculo.value();
        p.termometro = termometro.value();
        p.desvio = desvio.value();
        // icone_resultado is 2 when the temperature lies in any of the three bands, otherwise 0.
        p.aprovado = icone.asInteger() == 2;
        t.pontos << p;
    }
    return t;
}

} // namespace morva::gauging
