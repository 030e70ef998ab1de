/*
 * Builds the column values each save writes from its writer and save numbers, recovers that pair
 * from a row read back, and checks a table's rows against the workers' logs. markedValues and
 * insertedAt give what a save writes. markOf decodes CODIGO_MOTORISTA, and foreignColumns
 * recomputes markedValues from the decoded pair to find columns that another save wrote. readLog
 * folds T and C lines into one LoggedSave per save, and verify weighs those logs against the rows.
 * canonical gives each value one string form, so a value compares equal whether it was written or
 * read back from either store.
 */
#include "tests/concurrency/gauging_marks.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <stdexcept>

namespace concurrency {

namespace {

// The number of saves each writer has in CODIGO_MOTORISTA, which holds worker * kSavesPerWorker +
// save; a save number at or above this value would fall into the next writer's range.
constexpr qint64 kSavesPerWorker = 1'000'000;

// The fixed origin from which every date a save writes is counted.
QDateTime base() { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)); }

// One spelling for a value written and the same value read back from either store.
QString canonical(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    // Seconds precision, so milliseconds lost by a store do not count as a difference.
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    // All numbers are compared as doubles with two decimals, so an Int 3 written and a Double 3.0
    // read back both become "3.00".
    case QMetaType::LongLong: return QString::number(v.toDouble(), 'f', 2);
    default: return v.toString();
    }
}

} // namespace

QVariantMap markedValues(int worker, qint64 save)
{
    const int w = worker;
    const qint64 s = save;
    // Each column depends only on w and s. For worker 3 and save 17, CODIGO_MOTORISTA is 3000017,
    // DATA_CONFERENCIA is 300017 minutes after base, and TEMPERATURA_VEICULO is 30.17.
    return {
        {"CODIGO_EMPRESA", kCompany},
        {"CODIGO_EQUIPAMENTO", vehicleOf(w)},
        {"TIPO_EQUIPAMENTO", 1 + int(s % 2)},
        {"DATA_CONFERENCIA", base().addSecs(60 * (w * 100000 + s % 100000))},
        {"SEQUENCIAL_TRANSPORTADORA", carrierOf(w)},
        {"CODIGO_MOTORISTA", double(w * kSavesPerWorker + s)},
        {"NOME_MOTORISTA", QStringLiteral("W%1 S%2").arg(w).arg(s)},
        {"ODOMETRO_HORIMETRO", QStringLiteral("%1-%2").arg(w).arg(s)},
        {"MARCA_EQUIPAMENTO_FRIO", QStringLiteral("W%1").arg(w)},
        {"TEMPERATURA_VEICULO", w * 10 + double(s % 1000) / 100},
        {"TEMPERATURA_TERMOMETRO", -(w * 10 + double(s % 997) / 100)},
        {"OBSERVACAO", QStringLiteral("worker %1 save %2").arg(w).arg(s)},
        {"DESVIO", w + double(s % 100) / 100},
    };
}

QDateTime insertedAt(int worker, qint64 save)
{
    // Each writer gets a band of 100000 seconds starting 400 days after base. The worker's findOwn
    // selects the range [insertedAt(w, 0), insertedAt(w + 1, 0)) to find the gaugings of writer w.
    return base().addDays(400).addSecs(worker * 100000 + save % 100000);
}

bool markOf(const QVariantMap& row, int& worker, qint64& save)
{
    bool ok = false;
    // Read as a double, because the value is written as one and a store may return it as either a
    // double or an integer. A non-numeric or non-positive value is not a mark.
    const qint64 mark = qint64(row.value("CODIGO_MOTORISTA").toDouble(&ok));
    if (!ok || mark <= 0)
        return false;
    // For 3000017, the division gives worker 3 and the remainder gives save 17.
    worker = int(mark / kSavesPerWorker);
    save = mark % kSavesPerWorker;
    return true;
}

QStringList foreignColumns(const QVariantMap& row)
{
    int w = 0;
    qint64 s = 0;
    // Without a readable mark there is nothing to compare the other columns against, so only the
    // mark column is reported.
    if (!markOf(row, w, s))
        return {QStringLiteral("CODIGO_MOTORISTA")};
    QStringList wrong;
    const QVariantMap expected = markedValues(w, s);
    // Only the columns markedValues sets are checked; the id and DATA_HORA_FINALIZACAO are left to
    // verify.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (canonical(row.value(it.key())) != canonical(it.value()))
            wrong << it.key();
    return wrong;
}

QString logLine(char phase, const LoggedSave& s)
{
    return QStringLiteral("%1 %2 %3 %4 %5\n")
        .arg(QChar(phase)).arg(QChar(s.op)).arg(s.id).arg(s.worker).arg(s.save);
}

QList<LoggedSave> readLog(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<LoggedSave> log;
    // A C line finds its T line by save number alone; a later T with the same save number replaces
    // the earlier position.
    QHash<qint64, qsizetype> bySave; // save number -> position in log
    int lineNo = 0;
    while (!f.atEnd()) {
        // trimmed drops the line's newline, and empty lines are skipped.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        ++lineNo;
        if (line.isEmpty())
            continue;
        const QStringList p = line.split(' ');
        // The phase must be T or C and the op must be one character; the op letter itself and the
        // numeric fields are not validated.
        if (p.size() != 5 || (p[0] != "T" && p[0] != "C") || p[1].size() != 1)
            throw std::runtime_error(QStringLiteral("%1:%2: not a log line: %3")
                                         .arg(path).arg(lineNo).arg(line).toStdString());
        LoggedSave s;
        s.op = p[1][0].toLatin1();
        s.id = p[2].toLongLong();
        s.worker = p[3].toInt();
        s.save = p[4].toLongLong();
        // A T line appends an uncommitted entry. A C line only sets committed on the matching
        // entry, and its op, id and writer are not compared with the T line's.
        if (p[0] == "T") {
            bySave.insert(s.save, log.size());
            log << s;
        } else if (bySave.contains(s.save)) {
            log[bySave.value(s.save)].committed = true;
        } else {
            throw std::runtime_error(QStringLiteral("%1:%2: committed save %3 never begun")
                                         .arg(path).arg(lineNo).arg(s.save).toStdString());
        }
    }
    return log;
}

int committedCount(const QList<LoggedSave>& log)
{
    int n = 0;
    for (const LoggedSave& s : log)
        n += s.committed ? 1 : 0;
    return n;
}

QStringList verify(const QMap<qint64, QVariantMap>& rows, const QList<QList<LoggedSave>>& logs)
{
    QStringList problems;
    // Per gauging, per writer: that writer's saves of it in the order it made them.
    QMap<qint64, QMap<int, QList<LoggedSave>>> byId;
    QHash<qint64, LoggedSave> inserts;
    // Each log is one writer's saves in order, so every byId[id][worker] list keeps that writer's
    // order for the gauging.
    for (const QList<LoggedSave>& log : logs)
        for (const LoggedSave& s : log) {
            byId[s.id][s.worker] << s;
            if (s.op != 'I')
                continue;
            // Two inserts with the same key are reported, and the later one replaces the earlier
            // in inserts.
            if (inserts.contains(s.id))
                problems << QStringLiteral("key %1 given to two inserts (writers %2 and %3)")
                                .arg(s.id).arg(inserts.value(s.id).worker).arg(s.worker);
            inserts.insert(s.id, s);
        }

    for (auto row = rows.begin(); row != rows.end(); ++row) {
        const QStringList wrong = foreignColumns(row.value());
        if (!wrong.isEmpty())
            problems << QStringLiteral("gauging %1 mixes saves: %2 differ from its mark")
                            .arg(row.key()).arg(wrong.join(", "));
        if (!byId.contains(row.key()))
            problems << QStringLiteral("gauging %1 is in no writer's log").arg(row.key());
        if (inserts.contains(row.key())) {
            const LoggedSave& i = inserts.value(row.key());
            // An update keeps DATA_HORA_FINALIZACAO, so whatever saves followed the insert, the
            // row must still hold insertedAt of that insert.
            if (canonical(row.value().value("DATA_HORA_FINALIZACAO")) != canonical(insertedAt(i.worker, i.save)))
                problems << QStringLiteral("gauging %1 lost the moment of its insert").arg(row.key());
        }
    }

    for (auto id = byId.begin(); id != byId.end(); ++id) {
        const bool present = rows.contains(id.key());
        int markWorker = -1;
        qint64 markSave = 0;
        // When the row has no readable mark, markOf leaves markWorker at -1, no writer matches,
        // and the row is reported as holding the wrong save.
        if (present)
            markOf(rows.value(id.key()), markWorker, markSave);
        bool absenceFits = true;
        bool markFits = false;
        for (auto w = id.value().begin(); w != id.value().end(); ++w) {
            const QList<LoggedSave>& saves = w.value();
            qsizetype lastCommitted = -1;
            for (qsizetype i = 0; i < saves.size(); ++i)
                if (saves[i].committed)
                    lastCommitted = i;
            // What this writer may have left: its last committed save or a later one in doubt.
            bool mayBeGone = lastCommitted < 0 || saves[lastCommitted].op == 'D';
            // The candidates are the last committed save and every later save in doubt. With a
            // committed U of save 5 followed by an in-doubt U of save 8, the row may hold save 5
            // or save 8. With nothing committed, every save of the writer is a candidate.
            for (qsizetype i = std::max<qsizetype>(lastCommitted, 0); i < saves.size(); ++i) {
                // An in-doubt delete after the last commit may have taken effect.
                if (i > lastCommitted && saves[i].op == 'D')
                    mayBeGone = true;
                if (i >= lastCommitted && saves[i].op != 'D' && w.key() == markWorker
                    && saves[i].save == markSave)
                    markFits = true;
            }
            // A missing row fits only if every writer of the gauging may have left it gone, while
            // a present row fits if any writer's candidate matches its mark.
            absenceFits = absenceFits && mayBeGone;
        }
        if (present && !markFits)
            problems << QStringLiteral("gauging %1 holds save %2 of writer %3, not the last one committed")
                            .arg(id.key()).arg(markSave).arg(markWorker);
        if (!present && !absenceFits)
            problems << QStringLiteral("gauging %1 is missing, though its last save was committed")
                            .arg(id.key());
    }
    return problems;
}

} // namespace concurrency
