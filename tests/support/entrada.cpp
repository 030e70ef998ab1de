#include "tests/support/entrada.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace teste {

namespace {

bool eh(QWidget* w, const QString& nome)
{
    return w && (w->objectName() == nome || w->inherits(nome.toLatin1().constData()));
}

QString nomeDe(QWidget* w)
{
    if (!w) {
        QStringList abertas;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                abertas << (t->objectName().isEmpty() ? QString::fromLatin1(t->metaObject()->className()) : t->objectName());
        return QStringLiteral("(nenhuma; abertas: %1)").arg(abertas.join(", "));
    }
    const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName();
    if (auto* caixa = qobject_cast<QMessageBox*>(w))
        return nome + QStringLiteral(" \"") + caixa->text().left(300) + QLatin1Char('"');
    if (auto* memo = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
        return nome + QStringLiteral(" \"") + memo->toPlainText().left(300) + QLatin1Char('"');
    return nome;
}

QWindow* janelaDoFoco()
{
    QWidget* w = janelaAtiva();
    return w ? w->windowHandle() : QGuiApplication::focusWindow();
}

// Text a key types, as a keyboard gives it (what a masked box or a combo's search reads).
QString textoDaTecla(int key, Qt::KeyboardModifiers mods)
{
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
    }
    if (key >= 0x21 && key <= 0x7e) {
        const QChar c(key);
        return QString((mods & Qt::ShiftModifier) ? c.toUpper() : c.toLower());
    }
    return {};
}

QString envia(int key, Qt::KeyboardModifiers mods, const QString& texto)
{
    QWindow* w = janelaDoFoco();
    if (!w)
        return QStringLiteral("nenhuma janela tem o foco %1").arg(nomeDe(nullptr));
    QPointer<QWindow> alvo(w);
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key(key), texto, mods);
    // The press may have closed the window (Esc, a save that closes).
    if (alvo)
        QTest::sendKeyEvent(QTest::Release, alvo, Qt::Key(key), texto, mods);
    return {};
}

// Clicks at a point of a control, through its window, after making sure that what a person
// sees at that point is that control.
// The moment of the last click; a hand needs a moment between two clicks, and two clicks
// closer than the double-click interval are one double click to Qt.
QElapsedTimer& ultimoClique()
{
    static QElapsedTimer t;
    return t;
}

bool maoLivre()
{
    return !ultimoClique().isValid() || ultimoClique().elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
}

QString clicaEm(QWidget* w, QPoint local, bool duplo, Qt::MouseButton botao = Qt::LeftButton)
{
    ultimoClique().start();
    QWidget* topo = w->window();
    const QPoint p = w->mapTo(topo, local);
    QWidget* ali = topo->childAt(p);
    if (ali != w && !w->isAncestorOf(ali) && topo != w)
        return QStringLiteral("%1 não está visível no ponto clicado (ali está %2)")
            .arg(w->objectName(), ali ? QString::fromLatin1(ali->metaObject()->className()) : QString());
    if (duplo)
        QTest::mouseDClick(topo->windowHandle(), botao, Qt::NoModifier, p);
    else
        QTest::mouseClick(topo->windowHandle(), botao, Qt::NoModifier, p);
    return {};
}

QAbstractItemView* vistaDe(const QString& grade)
{
    QWidget* w = controle(grade);
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        return v;
    return w ? w->findChild<QAbstractItemView*>() : nullptr;
}

// Closes what a failed journey left open, the way out a person has: the question's No (or
// its escape answer), a dialog's Cancel, a form's close.
bool fechaUma()
{
    QWidget* w = QApplication::activePopupWidget();
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w)
        return false;
    // A window that did not go at the last try (the error dialog has no close box and ignores
    // Esc) gets the Enter that closes it.
    static QPointer<QWidget> tentada;
    if (w == tentada) {
        tentada = nullptr;
        w->activateWindow();
        if (w->windowHandle())
            QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        return true;
    }
    tentada = w;
    if (auto* caixa = qobject_cast<QMessageBox*>(w)) {
        QAbstractButton* b = caixa->button(QMessageBox::No);
        if (!b)
            b = caixa->escapeButton();
        if (!b && !caixa->buttons().isEmpty())
            b = caixa->buttons().first();
        if (b)
            b->click();
    } else if (auto* d = qobject_cast<QDialog*>(w)) {
        d->reject();
    } else {
        // A box whose text its field refuses would stop the close every time: empty it first.
        if (auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget()); caixa && caixa->window() == w) {
            QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(caixa, Qt::Key_Delete);
        }
        w->close();
    }
    return true;
}

} // namespace

QWidget* janelaAtiva()
{
    if (QWidget* p = QApplication::activePopupWidget())
        return p;
    return QApplication::activeWindow();
}

QWidget* controle(const QString& nome)
{
    QWidget* janela = janelaAtiva();
    if (!janela)
        return nullptr;
    if (janela->objectName() == nome)
        return janela;
    for (QWidget* w : janela->findChildren<QWidget*>(nome))
        if (w->isVisible())
            return w;
    return nullptr;
}

QString textoDe(QWidget* w)
{
    if (!w)
        return {};
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    const QVariant t = w->property("text");
    if (t.isValid())
        return t.toString();
    // A radio group: the caption of its checked choice.
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isChecked())
            return b->text();
    return {};
}

Passo na(const QString& janela)
{
    // When a modal window closes, the window manager gives the window below it the focus
    // again; with no window manager (offscreen, a bare X server) that is done here.
    const auto ativa = [janela] {
        if (janelaAtiva())
            return true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && eh(w, janela)) {
                w->activateWindow();
                break;
            }
        return true;
    };
    return {QStringLiteral("na janela %1").arg(janela), ativa, nullptr, janela};
}

Passo tecla(int key, Qt::KeyboardModifiers mods)
{
    const QString nome = QKeySequence(key | mods).toString();
    return {QStringLiteral("tecla %1").arg(nome), nullptr,
            [key, mods] { return envia(key, mods, textoDaTecla(key, mods)); }, {}};
}

Passo digita(const QString& texto)
{
    return {QStringLiteral("digita \"%1\"").arg(texto), nullptr, [texto] {
                for (QChar c : texto) {
                    // A key of its own for ASCII (the code a keyboard gives), text alone otherwise.
                    const int key = c.unicode() < 0x80 && c.isPrint() ? c.toUpper().unicode()
                                                                     : int(Qt::Key_unknown);
                    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
                    const QString falha = envia(key, mods, QString(c));
                    if (!falha.isEmpty())
                        return falha;
                }
                return QString();
            }, {}};
}

Passo clica(const QString& nome, bool duplo)
{
    return {QStringLiteral("%1 em %2").arg(duplo ? "duplo clique" : "clique", nome), maoLivre, [nome, duplo] {
                QWidget* w = controle(nome);
                if (!w)
                    return QStringLiteral("%1 não está na janela ativa %2").arg(nome, nomeDe(janelaAtiva()));
                if (!w->isEnabled())
                    return QStringLiteral("%1 está desabilitado").arg(nome);
                return clicaEm(w, w->rect().center(), duplo);
            }, {}};
}

Passo clicaDireito(const QString& nome)
{
    return {QStringLiteral("clique direito em %1").arg(nome), maoLivre, [nome] {
                QWidget* w = controle(nome);
                if (!w)
                    return QStringLiteral("%1 não está na janela ativa %2").arg(nome, nomeDe(janelaAtiva()));
                // The widget that shows the text (a memo's viewport) takes the click.
                QWidget* alvo = w->childAt(w->rect().center());
                return clicaEm(alvo ? alvo : w, (alvo ? alvo : w)->rect().center(), false, Qt::RightButton);
            }, {}};
}

Passo escolheNoMenu(const QString& legenda)
{
    return {QStringLiteral("escolhe \"%1\" no menu").arg(legenda), maoLivre, [legenda] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return QStringLiteral("nenhum menu aberto (ativa: %1)").arg(nomeDe(janelaAtiva()));
                for (QAction* a : menu->actions())
                    if (a->text().remove(QLatin1Char('&')) == legenda) {
                        if (!a->isEnabled())
                            return QStringLiteral("\"%1\" está desabilitado").arg(legenda);
                        return clicaEm(menu, menu->actionGeometry(a).center(), false);
                    }
                return QStringLiteral("o menu não tem \"%1\"").arg(legenda);
            }, {}};
}

Passo clicaBotao(const QString& legenda)
{
    return {QStringLiteral("clique no botão %1").arg(legenda), maoLivre, [legenda] {
                QWidget* janela = janelaAtiva();
                if (janela)
                    for (auto* b : janela->findChildren<QAbstractButton*>())
                        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == legenda)
                            return clicaEm(b, b->rect().center(), false);
                return QStringLiteral("nenhum botão \"%1\" em %2").arg(legenda, nomeDe(janela));
            }, {}};
}

Passo clicaTitulo(const QString& grade, int coluna)
{
    return {QStringLiteral("clique no título %1 de %2").arg(coluna).arg(grade), maoLivre, [grade, coluna] {
                auto* tabela = qobject_cast<QTableView*>(vistaDe(grade));
                if (!tabela)
                    return QStringLiteral("grade %1 não está na janela ativa").arg(grade);
                QHeaderView* h = tabela->horizontalHeader();
                const int x = h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2;
                if (h->isSectionHidden(coluna) || x < 0 || x >= h->viewport()->width())
                    return QStringLiteral("o título %1 não está visível").arg(coluna);
                // The lower part of the header: a banded grid draws its bands above the titles.
                return clicaEm(h->viewport(), QPoint(x, h->viewport()->height() - 4), false);
            }, {}};
}

Passo clicaLinha(const QString& grade, int linha, bool duplo)
{
    // A person waits for the row to be drawn (a grid fetches its rows as it paints them).
    const auto desenhada = [grade, linha] {
        QAbstractItemView* v = vistaDe(grade);
        return maoLivre() && (!v || v->model()->rowCount() > linha);
    };
    return {QStringLiteral("%1 na linha %2 de %3").arg(duplo ? "duplo clique" : "clique").arg(linha).arg(grade),
            desenhada, [grade, linha, duplo] {
                QAbstractItemView* v = vistaDe(grade);
                if (!v)
                    return QStringLiteral("grade %1 não está na janela ativa").arg(grade);
                if (linha >= v->model()->rowCount())
                    return QStringLiteral("a grade tem %1 linhas").arg(v->model()->rowCount());
                const QRect r = v->visualRect(v->model()->index(linha, 0));
                if (!v->viewport()->rect().contains(r.center()))
                    return QStringLiteral("a linha %1 não está visível").arg(linha);
                return clicaEm(v->viewport(), r.center(), duplo);
            }, {}};
}

Passo focoEm(const QString& nome)
{
    return confere(QStringLiteral("foco em %1").arg(nome), [nome] {
        QWidget* f = QApplication::focusWidget();
        for (QWidget* w = f; w; w = w->parentWidget())
            if (w->objectName() == nome)
                return QString();
        return QStringLiteral("o foco está em %1").arg(f ? f->objectName() + "/" + f->metaObject()->className()
                                                         : QStringLiteral("nenhum controle"));
    });
}

Passo mostra(const QString& nome, const QString& texto)
{
    return confere(QStringLiteral("%1 mostra \"%2\"").arg(nome, texto), [nome, texto] {
        QWidget* w = controle(nome);
        if (!w)
            return QStringLiteral("%1 não está visível em %2").arg(nome, nomeDe(janelaAtiva()));
        const QString visto = textoDe(w);
        return visto == texto ? QString() : QStringLiteral("mostra \"%1\"").arg(visto);
    });
}

Passo dizendo(const QString& trecho)
{
    return confere(QStringLiteral("a janela diz \"%1\"").arg(trecho), [trecho] {
        const QString vista = nomeDe(janelaAtiva());
        return vista.contains(trecho) ? QString() : QStringLiteral("a janela é %1").arg(vista);
    });
}

Passo confere(const QString& descricao, std::function<QString()> teste)
{
    return {descricao, nullptr, std::move(teste), {}};
}

QString percorre(const Jornada& jornada, int limiteMs)
{
    int i = 0;
    return percorre([&]() -> std::optional<Passo> {
        if (i >= jornada.size())
            return std::nullopt;
        return jornada[i++];
    }, limiteMs);
}

QString percorre(const std::function<std::optional<Passo>()>& proximo, int limiteMs)
{
    struct Estado {
        int proximo = 0;
        std::optional<Passo> passo;
        QString janela;
        QString falha;
        QStringList log;
        QElapsedTimer espera;
        QElapsedTimer limpeza;
        bool fim = false;
        int agindo = 0;                   // steps whose action is running, nested
        QPointer<QWidget> janelaDoPasso;  // the window the innermost of them began in
    };
    auto e = std::make_shared<Estado>();
    e->espera.start();
    QEventLoop loop;

    const auto falha = [e](const QString& porque) {
        e->falha = porque;
        e->fim = true;
        e->limpeza.start();
    };
    // A tick schedules the next one before it acts: a step that opens a modal window returns
    // only when the window closes, and the journey goes on inside that window's loop. (A
    // repeating timer would not fire while its own tick is still running.)
    auto tique = std::make_shared<std::function<void()>>();
    *tique = [&, e, tique] {
        if (e->fim) {
            // What is left closes inside the windows' own loops, one a tick.
            if (e->limpeza.elapsed() > 15000)
                qFatal("windows left open after the journey would not close: %s\nafter: %s",
                       qPrintable(nomeDe(janelaAtiva())), qPrintable(e->falha + "\n" + e->log.join("\n")));
            QTimer::singleShot(10, &loop, *tique);
            if (!fechaUma())
                loop.quit();
            return;
        }
        QTimer::singleShot(10, &loop, *tique);
        // The program may let events through while a step acts (a key that ends in a
        // processEvents): the next step waits for it unless the step opened a window and waits
        // in that window's loop, where the journey goes on.
        if (e->agindo > 0 && janelaAtiva() == e->janelaDoPasso)
            return;
        if (!e->passo)
            e->passo = proximo();
        if (!e->passo) {
            if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
                falha(QStringLiteral("ficou aberta ao fim: %1").arg(nomeDe(janelaAtiva())));
            else
                e->fim = true;
            e->limpeza.start();
            return;
        }
        const Passo p = *e->passo;
        const QString janela = p.janela.isEmpty() ? e->janela : p.janela;
        const bool pronto = (!p.pronto || p.pronto()) && (janela.isEmpty() || eh(janelaAtiva(), janela));
        if (!pronto) {
            if (e->espera.elapsed() > limiteMs)
                falha(QStringLiteral("passo %1 (%2) não pôde começar: a janela ativa é %3")
                          .arg(e->proximo).arg(p.descricao, nomeDe(janelaAtiva())));
            return;
        }
        e->janela = janela;
        QWidget* ativa = janelaAtiva();
        const QString onde = !janela.isEmpty() ? janela
                             : !ativa       ? QStringLiteral("-")
                             : ativa->objectName().isEmpty() ? QString::fromLatin1(ativa->metaObject()->className())
                                                             : ativa->objectName();
        e->log << QStringLiteral("%1. [%2] %3").arg(e->proximo).arg(onde, p.descricao);
        static const bool eco = qEnvironmentVariableIsSet("MORVA_ENTRADA_ECO"); // every step, as taken
        if (eco)
            std::fprintf(stderr, "%s\n", qPrintable(e->log.last()));
        if (e->log.size() > 80) // a long journey reports the steps that led to its failure
            e->log.removeFirst();
        const int este = e->proximo++;
        e->passo.reset();
        const QPointer<QWidget> fora = std::exchange(e->janelaDoPasso, janelaAtiva());
        ++e->agindo;
        const QString r = p.faz ? p.faz() : QString();
        --e->agindo;
        e->janelaDoPasso = fora;
        e->espera.restart();
        if (!r.isEmpty() && !e->fim)
            falha(QStringLiteral("passo %1 (%2): %3").arg(este).arg(p.descricao, r));
    };
    QTimer::singleShot(0, &loop, *tique);
    loop.exec();
    *tique = nullptr; // it holds itself
    if (e->falha.isEmpty())
        return {};
    return e->falha + QStringLiteral("\n  passos dados:\n  ") + e->log.join(QStringLiteral("\n  "));
}

} // namespace teste
