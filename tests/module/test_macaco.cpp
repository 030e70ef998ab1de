// Seeded random input against the register and every window it opens: keys, typed text, clicks
// on visible controls, Esc and Enter storms, each delivered as a person's (tests/support/entrada).
// Throughout and at the end: no crash, no statement the program itself got wrong, no window
// that no key closes, the file passes "morva-host check", and under withheld rights nothing is
// written at all. A failure prints the seed and the events that led to it.
//
// MORVA_MACACO_SEMENTE (default 1), MORVA_MACACO_SEGUNDOS (default 60) and
// MORVA_MACACO_SEM_DIREITOS=1 (every right withheld) choose the run.
#include "support_module.h"
#include "tests/support/base_suite.h"
#include "tests/support/entrada.h"

#include "platform/db/query.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <cstdio>

using namespace teste;
using testhost::HostConnection;
using testhost::ModuleLibrary;

namespace {

const QString kTabela = QStringLiteral("morva_fro.equipamento_ctl_temperatura");

using testhost::hostExec;
using testhost::hostValue;

// Everything stored of the register, as one text: what must not change without the rights.
QString retrato()
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Test_Host"));
    q.setSqlText("select * from " + kTabela + " order by id_equipamento_ctl_temperatura");
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next()) {
        QStringList l;
        for (int i = 0; i < q.fieldCount(); ++i)
            l << q.field(i).value().toString();
        linhas << l.join('|');
    }
    return linhas.join('\n');
}

// Errors that say the program built a statement wrong, not that the person typed something
// the database refused.
bool erroDoPrograma(const QString& texto)
{
    for (const char* codigo : {"ORA-00900", "ORA-00904", "ORA-00907", "ORA-00911", "ORA-00933", "ORA-00936",
                               "ORA-00942", "ORA-01008", "ORA-06550", "internal", "Internal"})
        if (texto.contains(QLatin1String(codigo)))
            return true;
    return false;
}

struct Tecla {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

const Tecla kTeclas[] = {
    {Qt::Key_Tab}, {Qt::Key_Tab, Qt::ShiftModifier}, {Qt::Key_Return}, {Qt::Key_Escape}, {Qt::Key_Insert},
    {Qt::Key_F3}, {Qt::Key_F4}, {Qt::Key_Up}, {Qt::Key_Down}, {Qt::Key_PageDown}, {Qt::Key_Home},
    {Qt::Key_End}, {Qt::Key_Space}, {Qt::Key_Backspace}, {Qt::Key_Delete}, {Qt::Key_Return, Qt::AltModifier},
    {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_F, Qt::ControlModifier},
    {Qt::Key_P, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Down, Qt::AltModifier},
    {Qt::Key_G, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_L, Qt::AltModifier},
};

const char* const kTextos[] = {"1", "2", "-13", "5", "3,5", "-0,5", "15/12/2026", "15122026", "31022026",
                               "abc", "ção", "ABC-1234", "'", "%", "999999999999", " ", "0", "-1"};

class Macaco {
public:
    Macaco(quint32 semente, int segundos) : m_acaso(semente), m_segundos(segundos) {}

    // Runs the input as one journey, made as it goes, so that each modal window an event opens is
    // worked on by the events after it; then closes every window with the keys a person has.
    // Empty when no invariant broke, else the finding with the events that led to it.
    QString roda(const std::function<void()>& reabre)
    {
        QElapsedTimer relogio;
        relogio.start();
        int fechando = 0;
        bool conferir = false;
        const QString r = percorre([&]() -> std::optional<Passo> {
            if (relogio.elapsed() < m_segundos * 1000) {
                // Every other step checks the screen; a session the monkey ended is opened again.
                conferir = !conferir;
                if (conferir)
                    return confere(QStringLiteral("invariantes"), [&] { return confereTela(reabre); });
                return ignoraFalhaDeEntrada(proximo());
            }
            if (fechando < 40)
                return fecha(++fechando);
            if (fechando++ == 40)
                return confere(QStringLiteral("nenhuma janela ficou presa"), [] {
                    QWidget* m = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                    : QApplication::activeModalWidget();
                    QWidget* f = QApplication::focusWidget();
                    return m ? QStringLiteral("nenhuma tecla fecha %1 (ativa: %2, foco: %3)")
                                   .arg(m->objectName().isEmpty() ? m->metaObject()->className() : m->objectName(),
                                        janelaAtiva() ? janelaAtiva()->objectName() : QStringLiteral("nenhuma"),
                                        f ? f->objectName() + "/" + f->metaObject()->className() : QStringLiteral("nenhum"))
                             : QString();
                });
            return std::nullopt;
        }, 5000);
        return r;
    }
    qint64 eventos() const { return m_eventos; }

private:
    // A key to a control that went away, a click on one that was disabled meanwhile: input that
    // missed, not a finding.
    static Passo ignoraFalhaDeEntrada(Passo p)
    {
        auto faz = p.faz;
        p.faz = [faz] {
            faz();
            return QString();
        };
        return p;
    }

    Passo proximo()
    {
        ++m_eventos;
        const int tipo = int(m_acaso.bounded(100));
        if (tipo < 45) {
            const Tecla& t = kTeclas[m_acaso.bounded(int(std::size(kTeclas)))];
            return tecla(t.key, t.mods);
        }
        if (tipo < 70)
            return digita(QString::fromUtf8(kTextos[m_acaso.bounded(int(std::size(kTextos)))]));
        if (tipo < 95)
            return clicaAlgo();
        return tecla(m_acaso.bounded(2) ? Qt::Key_Escape : Qt::Key_Return);
    }

    // A click on a visible, enabled control of the active window, chosen at random; never the
    // register's own Exit, which ends the session (the checks open it again if it closes anyway).
    Passo clicaAlgo()
    {
        const quint32 escolha = m_acaso.generate();
        return confere(QStringLiteral("clique ao acaso #%1").arg(escolha), [escolha] {
            QWidget* janela = janelaAtiva();
            if (!janela)
                return QString();
            QList<QWidget*> alvos;
            for (QWidget* w : janela->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && !w->objectName().isEmpty()
                    && !(janela->objectName() == QLatin1String("F_AfericaoTemperaturaVeicular")
                         && w->objectName() == QLatin1String("B_Sair")))
                    alvos << w;
            if (alvos.isEmpty())
                return QString();
            QWidget* w = alvos[int(escolha % quint32(alvos.size()))];
            return clica(w->objectName(), escolha % 7 == 0).faz();
        });
    }

    QString confereTela(const std::function<void()>& reabre)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            QString texto;
            if (auto* c = qobject_cast<QMessageBox*>(w))
                texto = c->text();
            else if (w->objectName() == QLatin1String("F_Erro"))
                if (auto* m = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                    texto = m->toPlainText();
            if (erroDoPrograma(texto))
                return QStringLiteral("o programa errou: %1").arg(texto.left(400));
        }
        // A window open and none taking the keyboard: the person's keys go nowhere.
        if (QWidget* m = QApplication::activeModalWidget(); m && !janelaAtiva()) {
            if (!m_semTeclado.isValid())
                m_semTeclado.start();
            else if (m_semTeclado.elapsed() > 1500)
                return QStringLiteral("%1 (%2, \"%3\") está aberta e nenhuma janela recebe o teclado")
                    .arg(m->objectName(), QString::fromLatin1(m->metaObject()->className()), m->windowTitle());
        } else {
            m_semTeclado.invalidate();
        }
        if (!janelaAtiva()) {
            bool aberto = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                aberto = aberto || (w->objectName() == QLatin1String("F_AfericaoTemperaturaVeicular") && w->isVisible());
            if (!aberto)
                reabre();
        }
        return {};
    }

    // One key of the way out, as a person finds it: the question's No; Enter for the error
    // dialog (Esc does nothing there); Esc for any other window, and when that window is still
    // there at the next try (its box holds text the field refuses), the box emptied first.
    Passo fecha(int vez)
    {
        return confere(QStringLiteral("fecha %1").arg(vez), [this] {
            QWidget* w = janelaAtiva();
            if (auto* caixa = qobject_cast<QMessageBox*>(w))
                if (QAbstractButton* nao = caixa->button(QMessageBox::No))
                    return clicaBotao(nao->text().remove(QLatin1Char('&'))).faz();
            if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
                return QString();
            if (w && w->objectName() == QLatin1String("F_Erro"))
                return tecla(Qt::Key_Return).faz();
            // A warning's own way out; the window under it is the one that may be stuck, and it
            // must stay the one remembered, or a box that refuses its text warns forever.
            if (qobject_cast<QMessageBox*>(w))
                return tecla(Qt::Key_Escape).faz();
            if (w && w == m_fechando) {
                tecla(Qt::Key_A, Qt::ControlModifier).faz();
                tecla(Qt::Key_Delete).faz();
            }
            m_fechando = w;
            return tecla(Qt::Key_Escape).faz();
        });
    }

    QRandomGenerator m_acaso;
    int m_segundos;
    qint64 m_eventos = 0;
    QPointer<QWidget> m_fechando;
    QElapsedTimer m_semTeclado;
};

} // namespace

class TestMacaco : public QObject {
    Q_OBJECT

private slots:
    void entradaAoAcaso();
};

void TestMacaco::entradaAoAcaso()
{
    const quint32 semente = qEnvironmentVariableIsSet("MORVA_MACACO_SEMENTE")
                                ? quint32(qEnvironmentVariableIntValue("MORVA_MACACO_SEMENTE"))
                                : 1u;
    const int segundos = qEnvironmentVariableIsSet("MORVA_MACACO_SEGUNDOS")
                             ? qEnvironmentVariableIntValue("MORVA_MACACO_SEGUNDOS")
                             : 60;
    const bool semDireitos = qEnvironmentVariableIntValue("MORVA_MACACO_SEM_DIREITOS") == 1;

    HostConnection host;
    host.exec(QStringLiteral("BEGIN MORVA.PKG_MORVA.SET_EMPRESA(1); END;"));
    hostExec(QStringLiteral("delete from morva.usuario_direito where upper(usuario) = 'MORVA'"));
    if (semDireitos)
        hostExec(QStringLiteral("insert into morva.usuario_direito (usuario, no_insert, no_update, no_delete) "
                               "values ('MORVA', 1, 1, 1)"));
    const QString antes = retrato();

    ModuleLibrary modulo;
    modulo.DBSync(host.handle());
    const auto reabre = [&] {
        modulo.Ex_F_AfericaoTemperaturaVeicular(false);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_AfericaoTemperaturaVeicular") && w->isVisible()) {
                w->activateWindow();
                if (!QTest::qWaitForWindowActive(w))
                    qWarning("the register did not become active");
            }
    };
    reabre();

    Macaco macaco(semente, segundos);
    QElapsedTimer relogio;
    relogio.start();
    const QString achado = macaco.roda(reabre);
    const double porSegundo = macaco.eventos() * 1000.0 / qMax<qint64>(1, relogio.elapsed());
    qInfo("semente %u, %lld eventos em %lld ms (%.1f por segundo)%s", semente, macaco.eventos(),
          relogio.elapsed(), porSegundo, semDireitos ? ", sem direitos" : "");
    // QTest cuts long messages; the steps that led to a finding are what a person needs.
    if (!achado.isEmpty())
        fprintf(stderr, "%s\n", qPrintable(achado));
    QVERIFY2(achado.isEmpty(), qPrintable(QStringLiteral("semente %1: %2").arg(semente).arg(achado)));

    if (semDireitos)
        QVERIFY2(retrato() == antes, "gravou sem o direito");
    else
        QCOMPARE(hostValue("select count(*) from " + kTabela + " where codigo_empresa is null or codigo_equipamento is null").toInt(), 0);
    modulo.unload();

    if (!teste::noServidor()) {
        QProcess check;
        check.start(QDir(qEnvironmentVariable("MORVA_BIN_DIR")).filePath("morva-host"),
                    {"check", "--database", testhost::demoDatabase()});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput() + check.readAllStandardError());
    }
}

QTEST_MAIN(TestMacaco)
#include "test_macaco.moc"
