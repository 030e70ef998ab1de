#pragma once
// What a gauging worker writes and how its work is checked afterwards. Every column a save sets
// is derived from the writer's number and the save's number, so a row whose columns come from
// two saves (a mix of two writers, or half of one save) is told apart. Each save is logged twice:
// "T" before the transaction starts and "C" once the commit has returned; a save with a T line
// and no C line was in doubt when its writer died, and the database may hold it whole or not at
// all.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace concurrency {

// The gauging table and the columns a save writes (the update keeps data_hora_finalizacao).
inline const QString kTable = QStringLiteral("morva_fro.equipamento_ctl_temperatura");
inline const QString kSequence = QStringLiteral("MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA");

// The company, and the vehicle and carrier of writer w (0 is the set-up's writer).
constexpr int kCompany = 1;
inline int vehicleOf(int worker) { return 100 + worker; }
inline int carrierOf(int worker) { return 100 + worker; }

// The values save s of writer w gives the columns it sets (names in capitals).
QVariantMap markedValues(int worker, qint64 save);
// data_hora_finalizacao of a gauging that writer w inserted in save s.
QDateTime insertedAt(int worker, qint64 save);
// Writer and save of a row read back (codigo_motorista carries both); false when it is no mark.
bool markOf(const QVariantMap& row, int& worker, qint64& save);
// The columns of a row that do not hold what its mark says; empty when the row is whole.
QStringList foreignColumns(const QVariantMap& row);

struct LoggedSave {
    char op = 'I'; // I insert, U change, D delete
    qint64 id = 0;
    int worker = 0;
    qint64 save = 0;
    bool committed = false;
};

// The log line of a save: "T I 42 3 17" (phase, op, key, writer, save).
QString logLine(char phase, const LoggedSave& s);
// A worker's log in order, each save once (committed when its C line was written). Throws
// std::runtime_error on a line that is not a log line.
QList<LoggedSave> readLog(const QString& path);
int committedCount(const QList<LoggedSave>& log);

// Checks the table's rows (keyed by id, columns in capitals) against the logs of every writer,
// each log in the order its writer worked. Every committed save must be there unless a later
// save of the same gauging replaced it; a gauging whose last save was in doubt may hold that
// save or what was there before; a gauging that several writers change holds the last save of
// one of them. Returns the problems found.
QStringList verify(const QMap<qint64, QVariantMap>& rows, const QList<QList<LoggedSave>>& logs);

} // namespace concurrency
