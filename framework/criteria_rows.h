#pragma once
// The criteria row set: a query over dual that returns no row, with cached updates and an
// update object whose statements are comments, so rows can be appended, changed and deleted
// in memory and are never written. The browse form keeps its criteria in one between two
// filter runs; the filter dialog edits another.
#include "framework/criteria_filter.h"
#include "platform/db/fwd.h"

namespace morva::framework {

// Statement, database "Data_base", cached updates and the comment update object.
void configuraCriterios(db::Query& criterios, db::UpdateSQL& atualizacao);

// Empties destino (close and re-open) and appends every row of origem, column by position.
void copiaCriterios(db::DataSet& origem, db::DataSet& destino);

// The rows, first to last (the cursor ends on the last row).
QList<Criterio> leCriterios(db::DataSet& criterios);

} // namespace morva::framework
