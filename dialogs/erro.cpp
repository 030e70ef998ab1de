#include "dialogs/erro.h"

#include "dialogs/erro_texto.h"
#include "dialogs/menu_keys.h"
#include "dialogs/pesquisa_kit.h"
#include "dialogs/processar_contabilizacao_inconsistencia.h"
#include "platform/db/query.h"
#include "platform/ui/design.h"
#include "platform/ui/messages.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/services.h"
#include "platform/ui/silent_abort.h"
#include "platform/ui/speed_button.h"
#include "suite/sql_vocabulary.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <cmath>
#include <QPlainTextEdit>
#include <QStyle>

using namespace morva::dialogs;

QPointer<TF_Erro> F_Erro;

namespace {

// Runs a statement on its own query, freed after use.
void executa(const QString& sql)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(sql);
    q.execSQL();
}

QString traduz(const QString& message)
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(kTraducao);
    q.paramByName(QStringLiteral("1")).setAsString(message);
    q.open();
    return q.fieldByName(QStringLiteral("mensagem")).asString();
}

QString textOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

} // namespace

TF_Erro::TF_Erro(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_Erro"));
    setCaption(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setClientSize(479, 208);
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    Image1 = add<QLabel>(QStringLiteral("Image1"), this);
    Image1->setGeometry(rect());
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image2 = add<QLabel>(QStringLiteral("Image2"), this);
    Image2->setGeometry(ui::scaled(164), ui::scaled(14), ui::scaled(53), ui::scaled(57));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(ui::scaled(48)));

    Memo1 = add<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    Memo1->setGeometry(ui::scaled(159), ui::scaled(71), ui::scaled(305), ui::scaled(90));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, ui::colors::navy());
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);

    SpeedButton1 = add<ui::SpeedButton>(QStringLiteral("SpeedButton1"), this);
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton1->setFixedSize(ui::scaled(100), ui::scaled(25));
    SpeedButton1->move(ui::scaled(270), ui::scaled(169));
    SpeedButton1->setCursor(Qt::PointingHandCursor);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), Memo1);
    Copiarinformaestcnicas1 = PopupMenu1->addItem(add<ui::MenuItem>(
        QStringLiteral("Copiarinformaestcnicas1"), QStringLiteral("Copiar informações técnicas"), QKeySequence()));
    Fechar1 = PopupMenu1->addItem(
        add<ui::MenuItem>(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return)));
    showsMenu(Memo1, PopupMenu1);
    m_keys = new MenuKeys(this);
    m_keys->carry(Memo1, PopupMenu1);

    SpeedButton1->onClick = ui::on(this, &TF_Erro::SpeedButton1Click);
    Fechar1->onClick = ui::on(this, &TF_Erro::SpeedButton1Click);
    Copiarinformaestcnicas1->onClick = ui::on(this, &TF_Erro::Copiarinformaestcnicas1Click);
    events.onShow = [this](QObject*) { setActiveControl(Memo1); };
}

void TF_Erro::Translate(QObject*, const std::exception& E)
{
    if (dynamic_cast<const ui::SilentAbort*>(&E))
        return;
    const QString message = QString::fromUtf8(E.what());
    if (ehErroContabil(message)) {
        contabil();
        return;
    }
    QString shown;
    try {
        shown = traduz(message);
    } catch (...) {
        // The database could not translate it (a lost connection is often the very error):
        // the raw message is all there is.
        shown = message;
    }
    mostra(shown, message);
}

void TF_Erro::contabil()
{
    try {
        executa(kGravaInconsistencia);
    } catch (...) {
        // Nothing more of the accounting path runs: no report, no clearing.
        const QString failure = textOf(std::current_exception());
        mostra(failure, failure);
        return;
    }
    std::exception_ptr failure;
    ui::FormPtr<TF_ProcessarContabilizacaoInconsistencia> form;
    try {
        form = ui::createForm<TF_ProcessarContabilizacaoInconsistencia>();
        F_ProcessarContabilizacaoInconsistencia = form.get();
        auto& q = *F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
        q.close();
        q.open();
        if (!q.isEmpty())
            form->showModal();
    } catch (...) {
        failure = std::current_exception();
    }
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    // Later, not now: the list's own events may still be queued.
    if (form)
        form.release()->deleteLater();
    try {
        executa(kZeraInconsistencia);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure) {
        const QString text = textOf(failure);
        mostra(text, text);
    }
}

void TF_Erro::mostra(const QString& texto, const QString& tecnica)
{
    sMensagemTecnica = tecnica;
    QString lines = texto;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(lines);
    ajustaAltura(lines);
    if (isModalShowing()) {
        // An error while this dialog is up: the text above replaced the old one.
        return;
    }
    showModal();
}

void TF_Erro::ajustaAltura(const QString& texto)
{
    // A long message (an ORA error that carries its statement) makes the box taller, up to
    // most of the screen, so it is read whole; only past that does the memo scroll.
    const int memoDesenhado = ui::scaled(90);
    // Laid out as the memo lays it out: its font, its margin, its width less a scroll bar.
    QTextDocument medida;
    medida.setDefaultFont(Memo1->font());
    medida.setDocumentMargin(Memo1->document()->documentMargin());
    medida.setPlainText(texto);
    medida.setTextWidth(Memo1->width() - 2 * Memo1->frameWidth()
                        - Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The memo scrolls by whole lines: one line more, so that the last is never cut.
    const int precisa = int(std::ceil(medida.size().height())) + 2 * Memo1->frameWidth()
                        + Memo1->fontMetrics().lineSpacing();
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int teto = tela ? tela->availableGeometry().height() * 3 / 4 - ui::scaled(208 - 90)
                          : memoDesenhado;
    const int memo = qBound(memoDesenhado, precisa, qMax(memoDesenhado, teto));
    const int extra = memo - memoDesenhado;
    Memo1->resize(Memo1->width(), memo);
    SpeedButton1->move(SpeedButton1->x(), ui::scaled(169) + extra);
    setFixedSize(width(), ui::scaled(208) + extra);
    Image1->setGeometry(rect());
}

void TF_Erro::SpeedButton1Click(QObject*) { setModalResult(ui::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*)
{
    ui::services().clipboard->setText(informacoesTecnicas(memoText(Memo1->toPlainText()), sMensagemTecnica));
}
