/*
 * Runs a save or a delete of a cached-update query inside a database transaction. The shared
 * template opens a transaction only when none is open, runs the work and commits. On any exception
 * it rolls back, runs the undo step and rethrows. The cache is cleared only after the commit has
 * succeeded.
 */
#include "framework/record_transaction.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace morva::framework {

namespace {

template <class Work, class Undo>
void emTransacao(db::Query& tabela, Work&& work, Undo&& undo)
{
    db::Database& banco = tabela.database();
    try {
        // A transaction the caller already opened is reused, and it is committed here as well.
        if (!banco.inTransaction())
            banco.startTransaction();
        work();
        banco.commit();
    } catch (...) {
        // The rollback must not hide the error that caused it.
        try {
            // An exception from the rollback is swallowed, so the rethrow below reports the
            // original error.
            banco.rollback();
        } catch (...) {
        }
        undo();
        throw;
    }
    // Runs only after a successful commit, so a failed save keeps its cached change available for
    // the undo step and a retry.
    tabela.commitUpdates();
}

} // namespace

void gravaRegistro(db::Query& tabela, const OnCommit& onCommit)
{
    // The undo puts the row back into edit state, so the user's typed values stay on screen after
    // a failure.
    emTransacao(
        tabela,
        [&] {
            tabela.post();
            tabela.applyUpdates();
            if (onCommit)
                onCommit(false);
        },
        [&] { tabela.edit(); });
}

void excluiRegistro(db::Query& tabela, const OnCommit& onCommit)
{
    // The undo discards every cached change, which brings the deleted row back.
    emTransacao(
        tabela,
        [&] {
            tabela.deleteRecord();
            tabela.applyUpdates();
            if (onCommit)
                onCommit(true);
        },
        [&] { tabela.cancelUpdates(); });
}

} // namespace morva::framework
