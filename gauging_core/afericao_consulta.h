#pragma once
// The gauging query as the screens and the list command use it: one browse query (MainTable)
// whose current text the certificate and the detail screen copy and narrow to one gauging.
#include "platform/db/fwd.h"
#include <QString>
#include <QVariant>

namespace morva::gauging {

// Gives updMainTable the write statements and mainTable the gauging text, the field types of
// the computed columns and cached updates through updMainTable.
void configuraUpdate(db::UpdateSQL& updMainTable);
void configuraMainTable(db::Query& mainTable, db::UpdateSQL& updMainTable);
// The types of the query's computed columns, which the store cannot report.
void declaraCamposCalculados(db::DataSet& consulta);

// The browse list (Locate): closes the query, keeps the plate clause only when a plate is
// given (compared as typed, blanks included) and sets the parameters. Does not open.
void preparaLista(db::Query& mainTable, double codigoEmpresa, int ultimaPlaca,
                  const QString& placa);

// One gauging (certificate, re-reading the detail texts): copia takes mainTable's current text
// and keeps only the gauging idAfericao. Does not open.
void preparaAfericao(db::Query& copia, const db::Query& mainTable, double codigoEmpresa,
                     int ultimaPlaca, const QVariant& idAfericao);

} // namespace morva::gauging
