// Every table the module works with takes a row made of only the columns the module names:
// whatever else the suite keeps there is nullable or has a default.
#include "support_store.h"

#include "database/demo/demo.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase()
    {
        m_path = m_dir.filePath("schema.db");
        morva::demo::createSchema(m_path);
    }

    // Rows go in in order, parents before the rows that refer to them.
    void rowOfNamedColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::newRow("company") << "morva_fis__empresa" << "codigo_empresa, razao_social" << "1, 'Frio Sul'";
        QTest::newRow("employee") << "morva_rh__funcionario" << "codigo_funcionario, nome" << "100, 'JOAO'";
        QTest::newRow("owner") << "morva_fro__proprietario" << "codigo_proprietario, cnpj_cpf" << "10, '11.111'";
        QTest::newRow("vehicle")
            << "morva_fro__equipamento"
            << "codigo_equipamento, numero_placa, situacao_bloqueio, data_baixa, ativo_inativo, codigo_proprietario"
            << "1, 'ABC-1234', 'D', NULL, 'A', 10";
        QTest::newRow("carrier") << "morva_ven__transportadora" << "sequencial_transportadora, razao_social, cgc"
                                 << "5, 'Frio Sul', '11.111'";
        QTest::newRow("usual driver") << "morva_ven__parametro_equipamento" << "codigo_equipamento, codigo_motorista"
                                      << "1, 100";
        QTest::newRow("company parameters")
            << "morva_ven__parametros"
            << "codigo_empresa, temperatura_resfriado_ini, temperatura_resfriado_fim, "
               "temperatura_congelado_mi_ini, temperatura_congelado_mi_fim, temperatura_congelado_me_ini, "
               "temperatura_congelado_me_fim, quantidade_dias_inspecao, valida_cnd_transportadora"
            << "1, 0, 7, -25, -12, -20, -15, 30, 'N'";
        QTest::newRow("gauging")
            << "morva_fro__equipamento_ctl_temperatura"
            << "id_equipamento_ctl_temperatura, codigo_empresa, codigo_equipamento, tipo_equipamento, "
               "data_conferencia, sequencial_transportadora, codigo_motorista, nome_motorista, "
               "odometro_horimetro, marca_equipamento_frio, data_hora_finalizacao, temperatura_veiculo, "
               "temperatura_termometro, observacao, desvio"
            << "1, 1, 1, 1, '2024-06-14 00:00:00', 5, 100, 'JOAO', '1234', 'Thermo', "
               "'2024-06-14 10:00:00', -18, -18.5, 'ok', 0.5";
        QTest::newRow("hand-off") << "morva__morva_session" << "name, c_value, n_value" << "'*BDE*LANGUAGE', '1', 1";
    }

    void rowOfNamedColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        RawConnection c(m_path);
        QCOMPARE(c.error(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, values)), QString());
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
