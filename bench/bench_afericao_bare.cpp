// morva-bench afericao, the bare side: the statements the register and its detail screen run,
// in the text the engine translates them to, prepared and stepped with the sqlite3 C API on a
// connection set up as the engine sets up its own (the dialect's functions and the suite's
// routines installed), a plain QTableView over a model of texts painting the page the
// screen's grid paints, at the same size and column widths, and for New a hand-written entry
// form of plain Qt widgets (bare_detail.h).
#include "bench/afericao_bench.h"
#include "bench/bare_detail.h"
#include "bench/bare_view.h"

#include "database/routines/server.h"
#include "framework/criteria_rows.h"
#include "gauging_core/afericao_consulta.h"
#include "gauging_core/afericao_regras.h"
#include "gauging_core/afericao_sql.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/db/server_context.h"
#include "platform/db/sqlite/sqlite_dialect.h"
#include "platform/db/store.h"
#include "platform/db/update_sql.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMap>
#include <QTableView>
#include <QUuid>
#include <sqlite3.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <stdexcept>

namespace morva::bench {
namespace {

// One Oracle statement in the text the engine translates it to (translated when made, which
// the bare side does not time), prepared on a bare connection at its first run and kept
// prepared afterwards, as the engine's statement cache keeps it. Its optional filters are
// planned for the null-ness of the values bound before that first run.
class BareSql {
public:
    BareSql(sqlite3* db, const QString& oracle) : m_db(db)
    {
        const db::ParsedSql parsed = db::parseParams(oracle);
        m_names = parsed.names;
        m_sql = parsed.sql;
        // Every plan translated now, so that the first run times no translation.
        const auto& backend = db::dialect::sqliteBackend();
        const std::size_t optional = db::dialect::translate(m_sql, backend)->optionalMarkers.size();
        for (db::dialect::NullMask mask = 0; optional < 8 && mask < (1u << optional); ++mask)
            db::dialect::translatePlanned(m_sql, backend, mask);
    }
    BareSql(sqlite3* db, const QStringList& oracle) : BareSql(db, oracle.join('\n')) {}
    ~BareSql()
    {
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
    }
    BareSql(const BareSql&) = delete;
    BareSql& operator=(const BareSql&) = delete;

    // Binds a value to every ?N that stands for :name, as the engine binds it; kept for the
    // next runs.
    BareSql& bind(const QString& name, const QVariant& v)
    {
        m_values[name.toUpper()] = v;
        if (m_statements.empty())
            return *this;
        for (sqlite3_stmt* s : m_statements)
            for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
                const char* p = sqlite3_bind_parameter_name(s, i);
                const int n = p ? std::atoi(p + 1) : i;
                if (m_names.value(n - 1).compare(name, Qt::CaseInsensitive) == 0)
                    bindOne(s, i, v);
            }
        return *this;
    }

    // Steps every statement; rows of a query (up to maxRows) go to row.
    int run(int maxRows = -1, const std::function<void(sqlite3_stmt*)>& row = {})
    {
        if (m_statements.empty())
            prepare();
        int rows = 0;
        for (sqlite3_stmt* s : m_statements) {
            sqlite3_reset(s);
            int rc = SQLITE_DONE;
            while ((maxRows < 0 || rows < maxRows) && (rc = sqlite3_step(s)) == SQLITE_ROW) {
                ++rows;
                if (row)
                    row(s);
            }
            if (maxRows >= 0 && rows >= maxRows)
                continue;
            if (rc != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(m_db));
        }
        return rows;
    }

private:
    void prepare()
    {
        const auto& backend = db::dialect::sqliteBackend();
        const auto mask = db::dialect::nullMask(*db::dialect::translate(m_sql, backend), [&](int n) {
            const QVariant v = m_values.value(m_names.value(n - 1).toUpper());
            return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
        });
        const auto planned = db::dialect::translatePlanned(m_sql, backend, mask);
        for (const std::string& text : planned->statements) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(m_db, text.c_str(), -1, &s, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(m_db));
            m_statements.push_back(s);
        }
        for (auto it = m_values.begin(); it != m_values.end(); ++it)
            bind(it.key(), it.value());
    }

    static void bindOne(sqlite3_stmt* s, int i, const QVariant& v)
    {
        if (v.isNull()) {
            sqlite3_bind_null(s, i);
        } else if (v.metaType().id() == QMetaType::QDateTime) {
            const QByteArray t = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
            sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else if (v.metaType().id() == QMetaType::QString) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else if (v.toDouble() == double(v.toLongLong())) {
            sqlite3_bind_int64(s, i, v.toLongLong());
        } else {
            sqlite3_bind_double(s, i, v.toDouble());
        }
    }

    sqlite3* m_db;
    QStringList m_names;
    QString m_sql;
    QMap<QString, QVariant> m_values;
    std::vector<sqlite3_stmt*> m_statements;
};

QString text(sqlite3_stmt* s, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                             sqlite3_column_bytes(s, column));
}

// A connection as the engine opens one.
class Connection {
public:
    explicit Connection(const Request& r)
    {
        if (sqlite3_open_v2(r.file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + r.file.toStdString());
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_exec(m_db, "PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        m_ctx.userName = QStringLiteral("MORVA");
        m_ctx.pinnedClock = r.now;
        db::dialect::registerFunctions(m_db, &m_ctx);
        morva::server::install(m_db, &m_ctx);
        traceStatements(m_db);
        BareSql(m_db, QStringLiteral("BEGIN MORVA.SET_NLS_PARAMETERS; END;")).run();
        BareSql(m_db, QStringLiteral("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(:e); END;")).bind("e", r.company).run();
    }
    ~Connection() { sqlite3_close(m_db); }
    sqlite3* db() const { return m_db; }
    void exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
    db::ServerContext m_ctx;
};

// The gauging query with the screen's clause tags, the grid's columns read as text.
class GaugingPage {
public:
    GaugingPage(sqlite3* db, const Request& r, const QString& plate)
    {
        m_sql = std::make_unique<BareSql>(db, gaugingPageSql(r, plate));
        m_sql->bind("codigo_empresa", double(r.company)).bind("ultima_placa", 1.0);
        if (!plate.isEmpty())
            m_sql->bind("PLACA", plate);
        for (const QString& c : r.columns)
            m_fields << c.section(':', 0, 0);
    }

    QList<QStringList> read(int pageRows)
    {
        QList<QStringList> rows;
        m_sql->run(pageRows, [&](sqlite3_stmt* s) {
            if (m_index.isEmpty())
                for (const QString& f : m_fields)
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        if (f.compare(QLatin1String(sqlite3_column_name(s, c)), Qt::CaseInsensitive) == 0)
                            m_index << c;
            QStringList row;
            for (int c : m_index)
                row << text(s, c);
            rows << row;
        });
        return rows;
    }

private:
    std::unique_ptr<BareSql> m_sql;
    QStringList m_fields;
    QList<int> m_index;
};

// What the register runs to its first page: the criteria rows, the user's rights, the
// companies, the session's company, the company's bands, the gauging query and the counts of
// vehicles by urgency beside it.
class Opening {
public:
    Opening(sqlite3* db, const Request& r)
        : m_criteria(db, criteriaSql()),
          m_rights(db, rightsSql()),
          m_companies(db, morva::gauging::empresaSql()),
          m_company(db, companySql()),
          m_bands(db, morva::gauging::parametrosSql()),
          m_counts(db, morva::gauging::urgenciasSql()),
          m_page(db, r, QString())
    {
        m_bands.bind("codigo_empresa", double(r.company));
        m_counts.bind("codigo_empresa", double(r.company));
    }
    QList<QStringList> run(int pageRows)
    {
        m_criteria.run();
        m_rights.run();
        m_companies.run();
        m_company.run();
        m_bands.run();
        QList<QStringList> rows = m_page.read(pageRows);
        m_counts.run();
        return rows;
    }
    BareSql& rights() { return m_rights; }
    BareSql& bands() { return m_bands; }
    BareSql& counts() { return m_counts; }
    GaugingPage& page() { return m_page; }

private:
    BareSql m_criteria, m_rights, m_companies, m_company, m_bands, m_counts;
    GaugingPage m_page;
};

// The register opened and painted, before a Locate or a New is timed.
struct Opened {
    explicit Opened(const Request& r) : connection(r), opening(connection.db(), r), view(r)
    {
        view.paint(opening.run(r.pageRows));
    }
    sqlite3* db() const { return connection.db(); }
    Connection connection;
    Opening opening;
    BareView view;
};

} // namespace

QStringList connectionParams(const Request& r)
{
    return {"SERVER NAME=" + r.file, "USER NAME=MORVA"};
}

QStringList criteriaSql()
{
    db::Query q;
    db::UpdateSQL upd;
    morva::framework::configuraCriterios(q, upd);
    return q.sql();
}

QString rightsSql()
{
    return QStringLiteral("SELECT NVL(morva.pkg_morva.get_NO_INSERT,0) NO_INSERT, "
                          "NVL(morva.pkg_morva.get_NO_UPDATE,0) NO_UPDATE, "
                          "NVL(morva.pkg_morva.get_NO_DELETE,0) NO_DELETE from DUAL");
}

QString companySql()
{
    return QStringLiteral("select MORVA.PKG_MORVA.Get_Empresa EMPRESA from dual");
}

QStringList gaugingPageSql(const Request& r, const QString& plate)
{
    db::Query q;
    db::UpdateSQL upd;
    morva::gauging::configuraMainTable(q, upd);
    morva::gauging::preparaLista(q, r.company, 1, plate);
    return q.sql();
}

int measureBare(const Request& r)
{
    if (db::isServerAddress(r.file))
        return measureBareServer(r);
    Phases phases;
    if (r.scene == QLatin1String("open")) {
        // The connection is opened before the clock starts on the screen side too.
        Connection c(r);
        Opening opening(c.db(), r);
        measureOpening(r, opening, phases);
    } else if (r.scene == QLatin1String("locate")) {
        Opened o(r);
        BareSql check(o.db(), QStringLiteral("SELECT SUBSTR(MORVA_FRO.DESCRICAO_EQUIPAMENTO(CODIGO_EQUIPAMENTO),1,30) "
                                             "FROM MORVA_FRO.EQUIPAMENTO WHERE NUMERO_PLACA = :1"));
        GaugingPage page(o.db(), r, r.plate);
        phases.start();
        if (check.bind("1", r.plate).run() != 1)
            throw std::runtime_error("the plate check found no vehicle");
        o.opening.bands().run();
        const QList<QStringList> rows = page.read(r.pageRows);
        o.opening.counts().run();
        o.view.paint(rows);
        phases.mark("locate");
    } else if (r.scene == QLatin1String("save")) {
        Opened o(r);
        BareSql sequence(o.db(), QStringLiteral("SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL SEQUENCIAL FROM DUAL"));
        BareSql clock(o.db(), QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
        BareSql vehicle(o.db(), morva::gauging::veiculoVerificaSql());
        BareSql carrier(o.db(), QStringLiteral("SELECT RAZAO_SOCIAL FROM MORVA_VEN.TRANSPORTADORA "
                                               "WHERE SEQUENCIAL_TRANSPORTADORA = :1"));
        BareSql insert(o.db(), morva::gauging::insertSql());
        BareSql update(o.db(), morva::gauging::modifySql());
        BareSql opening(o.db(), QStringLiteral("SELECT MORVA.PKG_AUDITORIA.SET_ABERTURA(:valor) RESULTADO FROM DUAL"));
        db::Query narrowedText;
        {
            db::Query list;
            db::UpdateSQL upd;
            morva::gauging::configuraMainTable(list, upd);
            morva::gauging::preparaLista(list, r.company, 1, QString());
            morva::gauging::preparaAfericao(narrowedText, list, r.company, 1, QVariant());
        }
        BareSql narrowed(o.db(), narrowedText.sql());

        // The detail screen, made with the register and rendered once off the clock, so that its
        // fonts, pictures and style are as warm as the register leaves the screen side's; its
        // window is first shown in the phase, as the screen's is. The company's bands as the
        // opening read them.
        BareDetail detail;
        EmptyGauging empty{r.company, 0, {}};
        o.opening.bands().run(1, [&](sqlite3_stmt* s) {
            const auto limit = [s](int c) {
                return sqlite3_column_type(s, c) == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_double(s, c));
            };
            for (int i = 0; i < 6; i += 2)
                empty.bandTexts << morva::gauging::textoFaixa(limit(i), limit(i + 1));
        });
        detail.grab();
        const PaintCount detailPaints(&detail);

        phases.start();
        // New: the user's rights, the key from the sequence, the creation time and the opening
        // the history groups the saves by; the empty form with its defaults shown and painted.
        o.opening.rights().run();
        double id = 0;
        sequence.run(1, [&](sqlite3_stmt* s) { id = sqlite3_column_double(s, 0); });
        QString created;
        clock.run(1, [&](sqlite3_stmt* s) { created = text(s, 0); });
        opening.bind("valor", QUuid::createUuid().toString(QUuid::WithoutBraces)).run();
        empty.id = id;
        detail.showEmpty(empty);
        activatePainted(&detail, detailPaints);
        phases.mark("new");

        if (vehicle.bind("veiculo", QString::number(r.vehicle)).run() != 1)
            throw std::runtime_error("the vehicle check found no vehicle");
        if (carrier.bind("1", QString::number(r.carrier)).run() != 1)
            throw std::runtime_error("the carrier check found no carrier");
        phases.mark("vehicle and carrier checked");

        const auto bindRow = [&](BareSql& s) {
            s.bind("id_equipamento_ctl_temperatura", id)
                .bind("old_id_equipamento_ctl_temperatura", id)
                .bind("codigo_empresa", double(r.company))
                .bind("codigo_equipamento", double(r.vehicle))
                .bind("tipo_equipamento", 1.0)
                .bind("sequencial_transportadora", double(r.carrier))
                .bind("data_hora_finalizacao", QDateTime::fromString(created, "yyyy-MM-dd HH:mm:ss"))
                .bind("temperatura_veiculo", -13.0);
        };
        bindRow(insert);
        o.connection.exec("BEGIN");
        insert.run();
        o.connection.exec("COMMIT");
        narrowed.bind("codigo_empresa", double(r.company)).bind("ultima_placa", 1.0).bind("id_equipamento_ctl_temperatura", id);
        if (narrowed.run() != 1)
            throw std::runtime_error("the narrowed query did not find the new gauging");
        phases.mark("first autosave");

        bindRow(update);
        o.connection.exec("BEGIN");
        update.run();
        o.connection.exec("COMMIT");
        detail.hide();
        opening.bind("valor", QString()).run();
        o.view.paint(o.opening.page().read(r.pageRows));
        phases.mark("save and list again");

        BareSql(o.db(), morva::gauging::deleteSql()).bind("old_id_equipamento_ctl_temperatura", id).run();
    } else {
        throw std::runtime_error("unknown scene " + r.scene.toStdString());
    }
    phases.print();
    return 0;
}

} // namespace morva::bench
