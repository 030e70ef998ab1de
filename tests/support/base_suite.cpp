/*
 * Gives each test a database holding only the schema, either a temporary SQLite file or a
 * PostgreSQL database copied from a template built once per process. It then opens an engine
 * connection as the given user and attaches a db::Database to it. The statement helpers build a
 * db::Query on that database name, bind values by parameter name or by position, and then execute
 * the query or read its first field. nativo goes around the engine to run SQL written for the
 * store itself. The destructor closes the database before the connection and drops any server
 * database last.
 */
#include "tests/support/base_suite.h"

#include "database/demo/demo.h"
#include "platform/db/postgres/postgres_store.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "suite/sql_vocabulary.h"
#include "tests/support/support_lanes.h"
#include "tests/support/support_server.h"

#include <QFile>
#include <sqlite3.h>

namespace teste {

namespace {

// Every map key that matches a parameter's name without regard to case sets that parameter. With
// keys that differ only in case, the last one iterated wins. Parameters with no key keep their
// value.
void porNome(db::Query& q, const QVariantMap& params)
{
    for (int i = 0; i < q.params().count(); ++i) {
        db::Param& p = q.params()[i];
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(p.name(), Qt::CaseInsensitive) == 0)
                p.setValue(it.value());
    }
}

// Binds by position up to the shorter count: three parameters and two values leave the third
// untouched.
void emOrdem(db::Query& q, const QVariantList& valores)
{
    for (int i = 0; i < q.params().count() && i < valores.size(); ++i)
        q.params()[i].setValue(valores[i]);
}

template <typename Valores, typename Define>
void executa(const QString& sql, const Valores& valores, Define define)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    define(q, valores);
    q.execSQL();
}

// Same setup as executa, but opens the query and gives a null QVariant when no row comes back.
template <typename Valores, typename Define>
QVariant primeiro(const QString& sql, const Valores& valores, Define define)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    define(q, valores);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

// The schema is made once per process in a database of its own; each fixture takes a copy,
// which is much quicker than making the schema again.
QString baseNoServidor(const QString& nome)
{
    // The static initializer runs once per process, so the "modelo" template gets its schema a
    // single time.
    static const bool modelo = [] {
        const QString endereco = testserver::createDatabase(QStringLiteral("modelo"));
        morva::demo::createSchema(endereco + QStringLiteral(" user=tester"));
        return true;
    }();
    Q_UNUSED(modelo);
    return testserver::createDatabase(nome, QStringLiteral("modelo"));
}

} // namespace

bool noServidor()
{
    return qEnvironmentVariable("MORVA_TEST_STORE") == QLatin1String("server");
}

BaseSuite::BaseSuite(const QString& usuario, const QDateTime& relogio) : m_usuario(usuario)
{
    if (noServidor()) {
        testserver::requireCluster();
        // Numbers the databases base1, base2 and so on, so names are unique within the process.
        static int bases = 0;
        m_base = QStringLiteral("base%1").arg(++bases);
        m_caminho = baseNoServidor(m_base);
        lanes::ensureLogin(usuario);
    } else {
        // The file lives in m_dir and is removed along with the temporary directory.
        m_caminho = m_dir.filePath(QStringLiteral("suite.db"));
        morva::demo::createSchema(m_caminho);
    }
    auto& session = db::Session::defaultSession();
    m_handle = session.openConnection({"SERVER NAME=" + m_caminho, "USER NAME=" + usuario});
    if (relogio.isValid())
        session.pinClock(m_handle, relogio);
    m_database = std::make_unique<db::Database>();
    m_database->setDatabaseName(morva::sql::kDataBase);
    m_database->setDriverName(QStringLiteral("ORACLE"));
    m_database->attach(m_handle);
}

BaseSuite::~BaseSuite()
{
    // The attached database goes first, while its handle is still open; the connection closes
    // after it.
    m_database->close();
    m_database.reset();
    db::Session::defaultSession().closeConnection(m_handle);
    // m_base is only set on the server lane.
    if (!m_base.isEmpty())
        testserver::dropDatabase(m_base);
}

void BaseSuite::exec(const QString& sql, const QVariantMap& params)
{
    executa(sql, params, porNome);
}

void BaseSuite::execEmOrdem(const QString& sql, const QVariantList& valores)
{
    executa(sql, valores, emOrdem);
}

QVariant BaseSuite::valor(const QString& sql, const QVariantMap& params)
{
    return primeiro(sql, params, porNome);
}

QVariant BaseSuite::valorEmOrdem(const QString& sql, const QVariantList& valores)
{
    return primeiro(sql, valores, emOrdem);
}

void BaseSuite::nativo(const QString& sqlite, const QString& postgres)
{
    if (noServidor()) {
        // The test's own tables are made by the database's owner, as the suite's are; the
        // session's user may only use them.
        const auto dono = db::postgres::open(m_caminho, QStringLiteral("tester"), QString(),
                                             QStringLiteral("TESTER"));
        // The owner creates the tables and then grants access, so the session's user can work with
        // them.
        db::postgres::execNative(*dono, postgres + QStringLiteral(
            "; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
            "morva, morva_fis, morva_ven, morva_rh, morva_fro TO PUBLIC"));
        return;
    }
    sqlite3* db = nullptr;
    const int aberto = sqlite3_open(QFile::encodeName(m_caminho).constData(), &db);
    char* erro = nullptr;
    const int rc = aberto == SQLITE_OK
                       ? sqlite3_exec(db, sqlite.toUtf8().constData(), nullptr, nullptr, &erro)
                       : aberto;
    // The message is read before sqlite3_close, because sqlite3_errmsg reads the handle.
    const QString mensagem = erro ? QString::fromUtf8(erro) : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_free(erro);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw db::Error("test set-up: " + mensagem);
}

} // namespace teste
