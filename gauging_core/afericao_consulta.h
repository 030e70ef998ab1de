#pragma once
// The gauging query as the screens and the list command use it: one browse query (MainTable)
// whose current text the certificate and the detail screen copy and narrow to one gauging.
#include "platform/db/fwd.h"
#include <QString>
#include <QVariant>
#include <optional>

namespace morva::gauging {

// Gives updMainTable the write statements and mainTable the gauging text, the field types of
// the computed columns and cached updates through updMainTable.
void configuraUpdate(db::UpdateSQL& updMainTable);
void configuraMainTable(db::Query& mainTable, db::UpdateSQL& updMainTable);
// The types of the query's computed columns, which the store cannot report.
void declaraCamposCalculados(db::DataSet& consulta);

// The urgency of a gauging's next gauging, as STATUS_ICONE_ACAO holds it and the register's
// "Próxima Ação" picture shows it.
enum class Urgencia { EmDia = 1, AVencer = 2, Vencida = 3 };

// The browse list (Locate): closes the query, keeps the plate clause only when a plate is
// given (compared as typed, blanks included), keeps only the vehicles whose latest gauging has
// the urgency when one is given, and sets the parameters. Does not open.
void preparaLista(db::Query& mainTable, double codigoEmpresa, int ultimaPlaca,
                  const QString& placa, std::optional<Urgencia> urgencia = std::nullopt);

// A company's vehicles counted by the urgency of their next gauging, each with its latest
// gauging (as "the latest of each vehicle" lists them).
struct Contagem {
    int vencidas = 0, aVencer = 0, emDia = 0;
    int de(Urgencia u) const;
    bool operator==(const Contagem&) const = default;
};
// Runs the count on consulta (its database name set; kept prepared for the next call).
Contagem contaUrgencias(db::Query& consulta, double codigoEmpresa);

// The vehicles of a company that are overdue or fall due soon (vencimentosSql): amber, or with
// dias a due day no more than that many days ahead. Declares the computed columns' types and
// sets the parameters. Does not open.
void preparaVencimentos(db::Query& consulta, double codigoEmpresa, std::optional<int> dias);

// One gauging (certificate, re-reading the detail texts): copia takes mainTable's current text
// and keeps only the gauging idAfericao. Does not open.
void preparaAfericao(db::Query& copia, const db::Query& mainTable, double codigoEmpresa,
                     int ultimaPlaca, const QVariant& idAfericao);

} // namespace morva::gauging
