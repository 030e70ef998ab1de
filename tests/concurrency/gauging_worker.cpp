// A workstation saving gaugings as the register does: the gauging query with its cached
// updates narrowed to one gauging, keys from the sequence, each save applied in a transaction
// of its own. Started several times at once by the concurrency tests (and killed by some).
//
//   concurrency_worker --database FILE|ADDRESS [--user NAME] --worker N [--seed S] [--first-save K]
//       [--inserts N] [--changes N] [--deletes N] [--shared ID,ID,...] --log FILE
//   concurrency_worker --database FILE|ADDRESS --setup WRITERS
//
// Every column a save sets carries the writer and the save (gauging_marks.h). Changes and
// deletes go to the writer's own gaugings (those in the database with its mark when it starts,
// and those it inserts); a change goes now and then to one of the shared gaugings instead.
// The log gets a T line before each save and a C line once its commit has returned. Exit
// status 0 when every save was made; 1 with the database's message on stderr otherwise.
#include "tests/concurrency/gauging_marks.h"

#include "database/routines/server.h"
#include "framework/record_transaction.h"
#include "gauging_core/afericao_consulta.h"
#include "suite/db_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/types.h"
#include "platform/db/update_sql.h"
#include "suite/sql_vocabulary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using concurrency::LoggedSave;

// The rows every writer's gaugings refer to: one company with its bands, and a vehicle and a
// carrier per writer (0 to writers).
void setUp(int writers)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    const auto exec = [&q](const QString& sql) {
        q.setSqlText(sql);
        q.execSQL();
    };
    exec(QStringLiteral("insert into morva_fis.empresa (codigo_empresa, razao_social) values (%1, 'Frota')")
             .arg(concurrency::kCompany));
    exec(QStringLiteral("insert into morva_ven.parametros (codigo_empresa, quantidade_dias_inspecao, "
                        "valida_cnd_transportadora, temperatura_resfriado_ini, temperatura_resfriado_fim, "
                        "temperatura_congelado_mi_ini, temperatura_congelado_mi_fim, "
                        "temperatura_congelado_me_ini, temperatura_congelado_me_fim) "
                        "values (%1, 10, 'N', 0, 7, -25, -12, -20, -15)")
             .arg(concurrency::kCompany));
    for (int w = 0; w <= writers; ++w) {
        const int v = concurrency::vehicleOf(w);
        exec(QStringLiteral("insert into morva_fro.proprietario (codigo_proprietario, nome) values (%1, 'Dono')").arg(v));
        exec(QStringLiteral("insert into morva_fro.equipamento (codigo_equipamento, numero_placa, "
                            "codigo_proprietario, situacao_bloqueio, ativo_inativo) "
                            "values (%1, 'TST%1', %1, 'D', 'A')")
                 .arg(v));
        exec(QStringLiteral("insert into morva_ven.transportadora (sequencial_transportadora, razao_social) "
                            "values (%1, 'Transportes %1')")
                 .arg(concurrency::carrierOf(w)));
    }
}

class Worker {
public:
    // doing: what the writer is about, for its error message.
    Worker(int worker, qint64 firstSave, int logFd, QString& doing)
        : m_worker(worker), m_save(firstSave), m_logFd(logFd), m_doing(doing)
    {
        morva::gauging::configuraMainTable(m_mainTable, m_upd);
        m_mainTable.setDatabaseName(morva::sql::kDataBase);
    }

    // The writer's gaugings already in the database (a restarted writer carries on with them).
    void findOwn()
    {
        db::Query q;
        q.setDatabaseName(morva::sql::kDataBase);
        // Only an insert writes data_hora_finalizacao, so it tells whose gauging it is.
        q.setSqlText(QStringLiteral("select id_equipamento_ctl_temperatura from %1 "
                                    "where data_hora_finalizacao >= :de and data_hora_finalizacao < :ate "
                                    "order by 1")
                         .arg(concurrency::kTable));
        q.paramByName("de").setValue(concurrency::insertedAt(m_worker, 0));
        q.paramByName("ate").setValue(concurrency::insertedAt(m_worker + 1, 0));
        for (q.open(); !q.eof(); q.next())
            m_own << q.field(0).asInteger();
    }

    void insert()
    {
        m_doing = QStringLiteral("taking a key");
        const qint64 id = qint64(ProximaSequencia(concurrency::kSequence));
        LoggedSave s = begin('I', id);
        // As the register's New: an empty data set of the one gauging, then its fields.
        narrowTo(id);
        m_mainTable.insert();
        m_mainTable.fieldByName("ID_EQUIPAMENTO_CTL_TEMPERATURA").setValue(id);
        m_mainTable.fieldByName("DATA_HORA_FINALIZACAO").setValue(concurrency::insertedAt(m_worker, s.save));
        mark(s.save);
        morva::framework::gravaRegistro(m_mainTable, nullptr);
        committed(s);
        m_own << id;
    }

    void change(qint64 id)
    {
        LoggedSave s = begin('U', id);
        narrowTo(id);
        if (m_mainTable.isEmpty())
            throw db::Error(QStringLiteral("gauging %1 has gone").arg(id));
        m_mainTable.edit();
        mark(s.save);
        morva::framework::gravaRegistro(m_mainTable, nullptr);
        committed(s);
    }

    void remove(qsizetype ownIndex)
    {
        const qint64 id = m_own.at(ownIndex);
        LoggedSave s = begin('D', id);
        narrowTo(id);
        if (m_mainTable.isEmpty())
            throw db::Error(QStringLiteral("gauging %1 has gone").arg(id));
        morva::framework::excluiRegistro(m_mainTable, nullptr);
        committed(s);
        m_own.removeAt(ownIndex);
    }

    QList<qint64> m_own;

private:
    void narrowTo(qint64 id)
    {
        morva::gauging::preparaAfericao(m_mainTable, m_mainTable, concurrency::kCompany, 0, id);
        m_mainTable.open();
    }

    void mark(qint64 save)
    {
        const QVariantMap values = concurrency::markedValues(m_worker, save);
        for (auto it = values.begin(); it != values.end(); ++it)
            m_mainTable.fieldByName(it.key()).setValue(it.value());
    }

    LoggedSave begin(char op, qint64 id)
    {
        LoggedSave s{op, id, m_worker, m_save++, false};
        m_doing = QStringLiteral("save %1 (%2 of gauging %3)").arg(s.save).arg(QChar(s.op)).arg(id);
        writeLog('T', s);
        return s;
    }

    void committed(LoggedSave& s)
    {
        s.committed = true;
        writeLog('C', s);
    }

    // One write per line to a file opened for appending: a killed writer leaves whole lines.
    void writeLog(char phase, const LoggedSave& s)
    {
        const QByteArray line = concurrency::logLine(phase, s).toUtf8();
        if (::write(m_logFd, line.constData(), size_t(line.size())) != line.size())
            throw std::runtime_error("cannot write the log");
    }

    int m_worker;
    qint64 m_save;
    int m_logFd;
    QString& m_doing;
    db::UpdateSQL m_upd;
    db::Query m_mainTable;
};

QList<qint64> idList(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts))
        ids << part.toLongLong();
    return ids;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    const QStringList valued{"database", "worker", "seed", "first-save", "inserts", "changes",
                             "deletes", "shared", "log", "setup", "user"};
    for (const QString& name : valued)
        p.addOption(QCommandLineOption(name, name, "value"));
    p.process(app);
    if (!p.isSet("database")) {
        std::fprintf(stderr, "--database is required\n");
        return 2;
    }
    const int worker = p.value("worker").toInt();
    QString doing = QStringLiteral("opening");
    try {
        morva::server::registerWithEngine();
        db::Database database;
        database.setDatabaseName(morva::sql::kDataBase);
        database.setDriverName(QStringLiteral("ORACLE"));
        database.setParams({"SERVER NAME=" + p.value("database"),
                            "USER NAME=" + (p.isSet("user") ? p.value("user") : QStringLiteral("MORVA")),
                            "PASSWORD="});
        database.open();

        if (p.isSet("setup")) {
            database.startTransaction();
            setUp(p.value("setup").toInt());
            database.commit();
            return 0;
        }

        const int logFd = ::open(p.value("log").toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (logFd < 0) {
            std::fprintf(stderr, "cannot open the log %s\n", qPrintable(p.value("log")));
            return 1;
        }
        Worker w(worker, p.isSet("first-save") ? p.value("first-save").toLongLong() : 1, logFd, doing);
        w.findOwn();
        const QList<qint64> shared = idList(p.value("shared"));
        QRandomGenerator random(p.value("seed").toUInt() * 1000 + quint32(worker));
        int inserts = p.value("inserts").toInt();
        int changes = p.value("changes").toInt();
        int deletes = p.value("deletes").toInt();
        while (inserts + changes + deletes > 0) {
            // Changes and deletes need a gauging of the writer's own, which inserts give.
            const int pick = int(random.bounded(inserts + changes + deletes));
            const bool haveOwn = !w.m_own.isEmpty();
            if (pick < inserts || (!haveOwn && inserts > 0)) {
                --inserts;
                w.insert();
            } else if (pick < inserts + changes) {
                --changes;
                if (!shared.isEmpty() && random.bounded(10) == 0)
                    w.change(shared.at(random.bounded(shared.size())));
                else if (haveOwn)
                    w.change(w.m_own.at(random.bounded(w.m_own.size())));
            } else {
                --deletes;
                if (haveOwn)
                    w.remove(random.bounded(w.m_own.size()));
            }
        }
        ::close(logFd);
        return 0;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "worker %d, %s: %s\n", worker, qPrintable(doing), qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "worker %d, %s: %s\n", worker, qPrintable(doing), e.what());
    }
    return 1;
}
