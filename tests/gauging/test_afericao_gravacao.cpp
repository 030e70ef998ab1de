// A gauging written, changed and deleted through the browse query's cached updates.
#include "tests/gauging/support_afericao.h"

#include "gauging_core/afericao_consulta.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "suite/sql_vocabulary.h"

#include <QtTest>
#include <memory>

// Exercises the browse query's write path for a single gauging with id 100: init builds the base
// data and opens the query set up by configuraMainTable and preparaLista, and incluiAlteraExclui
// inserts, changes and deletes that record. Every step goes through grava, which posts a pending
// edit, applies the cached updates inside a database transaction and then commits the cache.
// gravado reads the stored column straight from the table, so each check sees what reached the
// database rather than what the query holds. Between steps the query is closed and reopened so
// that STATUS is computed again from the stored row.
class TestAfericaoGravacao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void incluiAlteraExclui();

private:
    void grava();
    QVariant gravado(const QString& coluna);
    std::unique_ptr<teste::Base> m_base;
    std::unique_ptr<db::Query> m_mainTable;
    db::UpdateSQL m_upd;
};

void TestAfericaoGravacao::init()
{
    m_base = std::make_unique<teste::Base>();
    m_base->cadastroBasico();
    m_mainTable = std::make_unique<db::Query>();
    m_mainTable->setDatabaseName(morva::sql::kDataBase);
    morva::gauging::configuraMainTable(*m_mainTable, m_upd);
    morva::gauging::preparaLista(*m_mainTable, 1, 0, QString());
    // The query is opened only after both configuration calls, so it opens with the update object
    // and the list SQL already set.
    m_mainTable->open();
}

void TestAfericaoGravacao::cleanup()
{
    // The query is released before the base, the reverse of the order in which init created them.
    m_mainTable.reset();
    m_base.reset();
}

// Post, apply the cached update and commit, as the detail screen saves.
void TestAfericaoGravacao::grava()
{
    db::Database& d = m_base->database();
    // After deleteRecord the query is already in Browse with nothing pending, so post is only
    // called after insert or edit.
    if (m_mainTable->state() != db::DataSetState::Browse)
        m_mainTable->post();
    // applyUpdates runs inside the transaction and commitUpdates only after the database commit,
    // so the cached changes are dropped only once the data is committed.
    d.startTransaction();
    m_mainTable->applyUpdates();
    d.commit();
    m_mainTable->commitUpdates();
}

QVariant TestAfericaoGravacao::gravado(const QString& coluna)
{
    // The column text is pasted into the SQL, so expressions such as count(*) work as well; the
    // row is always the one with id 100.
    return m_base->valor("select " + coluna + " from morva_fro.equipamento_ctl_temperatura "
                         "where id_equipamento_ctl_temperatura = 100");
}

void TestAfericaoGravacao::incluiAlteraExclui()
{
    const QDateTime conferencia(QDate(2024, 3, 18), QTime(9, 30));
    const QDateTime finalizacao(QDate(2024, 3, 18), QTime(9, 45, 12));
    db::Query& t = *m_mainTable;
    // The record inserted below must be the only one, so the list has to start empty.
    QVERIFY(t.isEmpty());

    t.insert();
    const QVariantMap valores{
        {"ID_EQUIPAMENTO_CTL_TEMPERATURA", 100}, {"CODIGO_EMPRESA", 1},
        {"CODIGO_EQUIPAMENTO", 1}, {"TIPO_EQUIPAMENTO", 2}, {"DATA_CONFERENCIA", conferencia},
        {"SEQUENCIAL_TRANSPORTADORA", 1}, {"CODIGO_MOTORISTA", 1},
        {"NOME_MOTORISTA", "João da Silva"}, {"ODOMETRO_HORIMETRO", "12345"},
        {"MARCA_EQUIPAMENTO_FRIO", "Thermo"}, {"DATA_HORA_FINALIZACAO", finalizacao},
        {"TEMPERATURA_VEICULO", -13.0}, {"TEMPERATURA_TERMOMETRO", -12.5},
        {"OBSERVACAO", "linha 1\nlinha 2"}, {"DESVIO", -0.5},
        // Derived columns are never written.
        {"STATUS", "Aprovado"}, {"DESCRICAO_TEMP_RESFRIADO", "texto"}};
    // Every key in the map, derived ones included, is set on its field by name; the checks below
    // then read the stored columns.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        t.fieldByName(it.key()).setValue(it.value());
    grava();

    QCOMPARE(gravado("count(*)").toInt(), 1);
    QCOMPARE(gravado("tipo_equipamento").toInt(), 2);
    QCOMPARE(gravado("nome_motorista").toString(), QString("João da Silva"));
    // The embedded newline has to survive the round trip unchanged.
    QCOMPARE(gravado("observacao").toString(), QString("linha 1\nlinha 2"));
    QCOMPARE(gravado("desvio").toDouble(), -0.5);
    // Both moments are compared in full, seconds included.
    QCOMPARE(gravado("data_hora_finalizacao").toDateTime(), finalizacao);
    QCOMPARE(gravado("data_conferencia").toDateTime(), conferencia);

    // Reopening reads the row again, so STATUS reflects the stored vehicle temperature of -13.
    t.close();
    t.open();
    QVERIFY(t.locate("ID_EQUIPAMENTO_CTL_TEMPERATURA", {100}));
    QCOMPARE(t.fieldByName("STATUS").asString(), QString("Aprovado Congelado - MI"));

    // The update leaves the moment of finishing alone, whatever the record holds.
    t.edit();
    t.fieldByName("TEMPERATURA_VEICULO").setValue(5.0);
    t.fieldByName("DATA_HORA_FINALIZACAO").setValue(QDateTime(QDate(2030, 1, 1), QTime(1, 2, 3)));
    t.fieldByName("OBSERVACAO").clear();
    grava();
    QCOMPARE(gravado("temperatura_veiculo").toDouble(), 5.0);
    QVERIFY(gravado("observacao").isNull());
    // The stored finishing moment is still the inserted one, even though the field was given a far
    // later value.
    QCOMPARE(gravado("data_hora_finalizacao").toDateTime(), finalizacao);

    t.close();
    t.open();
    QVERIFY(t.locate("ID_EQUIPAMENTO_CTL_TEMPERATURA", {100}));
    // With the vehicle at 5 the status moves from the frozen band to the chilled one.
    QCOMPARE(t.fieldByName("STATUS").asString(), QString("Aprovado Resfriado - MI"));

    // The deletion leaves the query in Browse, so grava goes straight to applying the cached
    // delete.
    t.deleteRecord();
    grava();
    QCOMPARE(gravado("count(*)").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestAfericaoGravacao)
#include "test_afericao_gravacao.moc"
