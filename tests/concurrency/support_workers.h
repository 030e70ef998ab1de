#pragma once
// Several gauging workers (concurrency_worker) on one database of either store: the embedded
// store's file in a temporary folder, or, built with MORVA_SERVER_LANE, a database of its own on
// the throwaway PostgreSQL cluster.
#include "tests/concurrency/gauging_marks.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace concurrency {

class Workbench {
public:
    // Creates the suite's schema, the company, vehicles and carriers of writers 0 to writers,
    // and `shared` gaugings of writer 0 that every writer may change; on the server address
    // given (logged in as postgres) or the file given, else on the lane's store.
    Workbench(int writers, int shared, const QString& target = {});
    ~Workbench();

    QString target() const { return m_target; }
    QString folder() const { return m_dir.path(); }
    QList<qint64> sharedIds() const { return m_shared; }
    QString logOf(int worker) const;
    // Saves committed in the worker's log so far (while it may be writing a line).
    int committedSoFar(int worker) const;

    // The worker's command line for a run of saves (log, user, seed and shared ids filled in).
    QStringList arguments(int worker, int inserts, int changes, int deletes, qint64 firstSave = 1) const;
    // Starts the worker program; waitForStarted has returned.
    std::unique_ptr<QProcess> start(const QStringList& arguments) const;
    // Runs the worker program to its end; its exit code, stderr in `errors`.
    int run(const QStringList& arguments, QString* errors = nullptr) const;

    // Every gauging, read through the engine on a connection of its own (keys to columns).
    QMap<qint64, QVariantMap> gaugings() const;
    // verify() of the table against the logs of writers 0 to writers.
    QStringList problems() const;

private:
    QTemporaryDir m_dir;
    QString m_target;
    QString m_user;
    int m_writers;
    QList<qint64> m_shared;
};

// The worker program built beside the tests.
QString workerProgram();
// Runs morva-host with the arguments; its exit code, stdout and stderr in `output`.
int runHost(const QStringList& arguments, QString* output);

} // namespace concurrency
