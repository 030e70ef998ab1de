// A whole working session through the module library as the host loads it: open the register,
// enter a gauging with the keyboard and the lookups, see it listed and classified, print it and
// delete it. The test knows the screens only by their components' names, as a person knows
// them by sight, and checks the database through the engine after each step.
#include "support_module.h"

#include "platform/db/query.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using testhost::HostConnection;
using testhost::ModuleLibrary;

namespace {

QWidget* janela(const char* nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nome) && w->isVisible())
            return w;
    return nullptr;
}

template <class T = QWidget>
T* parte(QWidget* tela, const char* nome)
{
    T* w = tela ? tela->findChild<T*>(QLatin1String(nome)) : nullptr;
    if (!w)
        qWarning("component %s not found", nome);
    return w;
}

// Runs acao on the first modal window that quando accepts, once it is active. Gives up after
// ten seconds by rejecting every modal window, so that a failed step cannot hang the test.
void quandoModal(std::function<bool(QWidget*)> quando, std::function<void(QWidget*)> acao)
{
    auto inicio = std::make_shared<QElapsedTimer>();
    inicio->start();
    auto passo = std::make_shared<std::function<void()>>();
    *passo = [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && quando(modal) && modal->isActiveWindow()) {
            acao(modal);
            return;
        }
        if (inicio->elapsed() > 10000) {
            while (QWidget* m = QApplication::activeModalWidget())
                m->close();
            return;
        }
        QTimer::singleShot(20, *passo);
    };
    QTimer::singleShot(0, *passo);
}

bool chamada(QWidget* w, const char* nome) { return w->objectName() == QLatin1String(nome); }

// Types into a box of a window and leaves it with Tab, as a person does.
void digita(QWidget* caixa, const QString& texto)
{
    QWidget* w = caixa->window();
    if (!w->isActiveWindow()) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    caixa->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(caixa))
        e->selectAll();
    QTest::keyClicks(caixa, texto); // ASCII only
    QTest::keyClick(caixa, Qt::Key_Tab);
}

} // namespace

class TestJornada : public QObject {
    Q_OBJECT

private slots:
    void novoListaImprimeExclui();

private:
    QVariant valor(const QString& sql, qint64 id = 0);
    std::unique_ptr<HostConnection> m_host;
};

QVariant TestJornada::valor(const QString& sql, qint64 id)
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Test_Host"));
    q.setSqlText(sql);
    if (q.params().find(QStringLiteral("id")))
        q.paramByName(QStringLiteral("id")).setAsInteger(id);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

void TestJornada::novoListaImprimeExclui()
{
    m_host = std::make_unique<HostConnection>();
    m_host->exec(QStringLiteral("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(1); END;"));
    const QString veiculo = valor(QStringLiteral(
        "select min(e.codigo_equipamento) from morva_fro.equipamento e, morva_fro.proprietario p "
        "where e.codigo_proprietario = p.codigo_proprietario and e.data_baixa is null")).toString();
    QVERIFY(!veiculo.isEmpty());
    const int antes = valor(QStringLiteral("select count(*) from morva_fro.equipamento_ctl_temperatura")).toInt();

    ModuleLibrary module;
    module.DBSync(m_host->handle());
    module.Ex_F_AfericaoTemperaturaVeicular(false);
    QPointer<QWidget> registro = janela("F_AfericaoTemperaturaVeicular");
    QVERIFY(registro);
    registro->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(registro));

    // New: the detail screen, a vehicle, a driver picked with F3, a carrier, the temperatures.
    qint64 id = 0;
    QVariant salvoAoSair, motoristaEscolhido;
    QString textoMe;
    bool gravou = false;
    quandoModal([](QWidget* w) { return chamada(w, "F_AfericaoTemperaturaVeicularDetalhe"); },
                [&](QWidget* detalhe) {
        id = parte<QLabel>(detalhe, "txtCodigo")->text().toLongLong();
        digita(parte(detalhe, "edtEquipamento"), veiculo);
        quandoModal([](QWidget* w) { return chamada(w, "F_PesquisaGlobal5"); }, [](QWidget* pesquisa) {
            // The first driver of the list.
            parte<QAbstractButton>(pesquisa, "B_OK")->click();
        });
        QTest::keyClick(parte(detalhe, "edtMotorista"), Qt::Key_F3);
        motoristaEscolhido = parte<QLineEdit>(detalhe, "edtMotorista")->text();
        digita(parte(detalhe, "edtTransp"), QStringLiteral("1"));
        digita(parte(detalhe, "edtTempVeiculo"), QStringLiteral("-13"));
        salvoAoSair = valor(QStringLiteral("select temperatura_veiculo from morva_fro.equipamento_ctl_temperatura "
                                           "where id_equipamento_ctl_temperatura = :id"), id);
        textoMe = parte<QLabel>(detalhe, "DBText3")->text();
        digita(parte(detalhe, "edtTempTermometro"), QStringLiteral("-14"));
        parte<QAbstractButton>(detalhe, "B_Grava")->click();
        gravou = true;
    });
    parte<QAbstractButton>(registro, "B_Novo")->click();
    QVERIFY(gravou);
    QVERIFY(id > 0);
    QCOMPARE(salvoAoSair.toDouble(), -13.0);
    QVERIFY2(textoMe.contains(QStringLiteral("Variação:")), qPrintable(textoMe));
    QVERIFY(!motoristaEscolhido.toString().isEmpty());
    const QString onde = QStringLiteral(" from morva_fro.equipamento_ctl_temperatura where id_equipamento_ctl_temperatura = :id");
    QCOMPARE(valor("select codigo_equipamento" + onde, id).toString(), veiculo);
    QCOMPARE(valor("select codigo_motorista" + onde, id).toString(), motoristaEscolhido.toString());
    QCOMPARE(valor("select sequencial_transportadora" + onde, id).toInt(), 1);
    QCOMPARE(valor("select desvio" + onde, id).toDouble(), 1.0);

    // The register lists it first, classified, with both pictures.
    auto* grade = parte(registro, "grdPrincipal")->findChild<QAbstractItemView*>();
    QVERIFY(grade);
    const QAbstractItemModel* m = grade->model();
    QCOMPARE(m->index(0, 0).data().toLongLong(), id);
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("Aprovado Congelado - MI"));
    QCOMPARE(m->index(0, 6).data().toInt(), 2); // green result
    QCOMPARE(m->index(0, 8).data().toInt(), 3); // no gauging date: red

    // Print: the certificate in the viewer, closed again.
    bool visto = false;
    quandoModal([](QWidget* w) { return QLatin1String(w->metaObject()->className()) == "TF_Preview"; },
                [&](QWidget* preview) {
        visto = true;
        parte<QAbstractButton>(preview, "B_Sair")->click();
    });
    parte<QAbstractButton>(registro, "B_Print")->click();
    QVERIFY(visto);

    // Delete, confirmed in the question box.
    QString pergunta;
    quandoModal([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }, [&](QWidget* w) {
        auto* caixa = static_cast<QMessageBox*>(w);
        pergunta = caixa->text();
        caixa->button(QMessageBox::Yes)->click();
    });
    parte<QAbstractButton>(registro, "B_Exclui")->click();
    QCOMPARE(pergunta, QStringLiteral("Deseja excluir registro?"));
    QVERIFY(valor("select id_equipamento_ctl_temperatura" + onde, id).isNull());
    QCOMPARE(valor(QStringLiteral("select count(*) from morva_fro.equipamento_ctl_temperatura")).toInt(), antes);
    QVERIFY(m->rowCount() == 0 || m->index(0, 0).data().toLongLong() != id);

    module.unload();
    QVERIFY(registro.isNull());
}

QTEST_MAIN(TestJornada)
#include "test_jornada.moc"
