#pragma once
// Saving and deleting the edited row of a cached-update query in a database transaction: the
// cached change is applied, onCommit does any further work of the form in the same
// transaction, then the transaction commits. A failure rolls back, so the table holds the old
// row or the new one, never a mix, and the error propagates.
#include "platform/db/fwd.h"
#include <functional>

namespace morva::framework {

// onCommit's argument: true for a delete, false for a save.
using OnCommit = std::function<void(bool excluindo)>;

// Starts a transaction when none is open, posts, applies, calls onCommit(false) and commits
// (also a transaction the caller opened). On failure: rolls back, puts the row back into edit
// state and rethrows. After success the applied changes are cleared from the cache.
void gravaRegistro(db::Query& tabela, const OnCommit& onCommit);

// The same for deleting the current row; on failure every cached change is discarded.
void excluiRegistro(db::Query& tabela, const OnCommit& onCommit);

} // namespace morva::framework
