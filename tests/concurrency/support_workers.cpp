/*
 * Runs the worker program as child processes against one database and collects what they leave
 * behind. The Workbench constructor picks the target and login, creates the schema, and runs the
 * worker's set-up mode. When shared gaugings are asked for, it also runs writer 0 to insert them,
 * and reads their ids from that run's log. Each writer has its own log in the temporary folder.
 * problems reads every log and the table, and passes both to verify.
 */
#include "tests/concurrency/support_workers.h"

#include "database/demo/demo.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/store.h"
#ifdef MORVA_SERVER_LANE
#include "tests/support/support_server.h"
#endif

#include <QDir>
#include <stdexcept>

namespace concurrency {

namespace {

#ifdef MORVA_SERVER_LANE
const QString kUser = QStringLiteral("tester");
#else
const QString kUser = QStringLiteral("MORVA");
#endif

// Comma-separated form for --shared, which the worker's idList splits again.
QString joined(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(',');
}

} // namespace

QString workerProgram()
{
    return QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath(QStringLiteral("concurrency_worker"));
}

int runHost(const QStringList& arguments, QString* output)
{
    QProcess p;
    p.start(QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath(QStringLiteral("morva-host")), arguments);
    // Waits at most two minutes for morva-host to finish.
    p.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // A crashed process gives -1 instead of its exit code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

Workbench::Workbench(int writers, int shared, const QString& target) : m_user(kUser), m_writers(writers)
{
#ifdef MORVA_SERVER_LANE
    m_target = testserver::address() + " user=" + kUser;
#else
    m_target = m_dir.filePath(QStringLiteral("gaugings.db"));
#endif
    // A server address that is passed in replaces the lane's target and logs in as postgres; any
    // other non-empty target replaces only the target and keeps the lane's user.
    if (db::isServerAddress(target)) {
        m_target = target;
        m_user = QStringLiteral("postgres");
    } else if (!target.isEmpty()) {
        m_target = target;
    }
    morva::demo::createSchema(m_target);
    QString errors;
    if (run({"--database", m_target, "--user", m_user, "--setup", QString::number(writers)}, &errors) != 0)
        throw std::runtime_error("set-up failed: " + errors.toStdString());
    if (shared > 0) {
        // Writer 0 makes only inserts here, so every entry in its log is a shared gauging.
        if (run(arguments(0, shared, 0, 0), &errors) != 0)
            throw std::runtime_error("shared gaugings failed: " + errors.toStdString());
        for (const LoggedSave& s : readLog(logOf(0)))
            m_shared << s.id;
    }
}

// The QTemporaryDir member removes the folder, with its logs and any embedded store file.
Workbench::~Workbench() = default;

QString Workbench::logOf(int worker) const
{
    return m_dir.filePath(QStringLiteral("worker%1.log").arg(worker));
}

int Workbench::committedSoFar(int worker) const
{
    try {
        return committedCount(readLog(logOf(worker)));
    } catch (const std::exception&) {
        // readLog throws on a line still being written, and the count then drops to 0 instead of
        // staying at the last whole count.
        return 0; // a line half written
    }
}

QStringList Workbench::arguments(int worker, int inserts, int changes, int deletes, qint64 firstSave) const
{
    // The seed is always 15; the worker adds its own number to the generator's seed, so writers
    // still draw different sequences.
    QStringList a{"--database", m_target, "--user", m_user, "--worker", QString::number(worker),
                  "--seed", "15", "--first-save", QString::number(firstSave),
                  "--inserts", QString::number(inserts), "--changes", QString::number(changes),
                  "--deletes", QString::number(deletes), "--log", logOf(worker)};
    if (!m_shared.isEmpty())
        a << "--shared" << joined(m_shared);
    return a;
}

std::unique_ptr<QProcess> Workbench::start(const QStringList& arguments) const
{
    auto p = std::make_unique<QProcess>();
    // Separate channels, so that run reads stderr alone.
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(workerProgram(), arguments);
    if (!p->waitForStarted())
        throw std::runtime_error("cannot start " + workerProgram().toStdString());
    return p;
}

int Workbench::run(const QStringList& arguments, QString* errors) const
{
    auto p = start(arguments);
    p->waitForFinished(-1);
    if (errors)
        *errors = QString::fromUtf8(p->readAllStandardError());
    return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
}

QMap<qint64, QVariantMap> Workbench::gaugings() const
{
    db::Database database;
    // A connection under its own name, opened and closed within this call.
    database.setDatabaseName(QStringLiteral("Leitura"));
    database.setParams({"SERVER NAME=" + m_target, "USER NAME=" + m_user, "PASSWORD="});
    database.open();
    db::Query q;
    q.setDatabaseName(QStringLiteral("Leitura"));
    q.setSqlText("select * from " + kTable);
    QMap<qint64, QVariantMap> rows;
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row.insert(q.field(i).fieldName().toUpper(), q.field(i).value());
        rows.insert(q.fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").asInteger(), row);
    }
    q.close();
    database.close();
    return rows;
}

QStringList Workbench::problems() const
{
    QList<QList<LoggedSave>> logs;
    // Covers writers 0 to m_writers; a log that cannot be opened is read as empty, because readLog
    // returns an empty list.
    for (int w = 0; w <= m_writers; ++w)
        logs << readLog(logOf(w));
    return verify(gaugings(), logs);
}

} // namespace concurrency
