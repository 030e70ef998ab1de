/*
 * Builds the window that charts one plate's temperatures. The constructor lays out a top strip
 * with two date editors and three buttons over a chart view that fills the rest, wires the popup
 * menu items to those buttons, and loads once. carrega reads the gaugings for the plate between
 * the two dates into m_temperaturas and swaps in a fresh chart built from that reading; each date
 * change calls it again. Both exports go through exporta, which asks for a name through the
 * replaceable escolheArquivo, adds the extension and writes from m_temperaturas, so a saved file
 * shows the same reading as the screen.
 */
#include "gauging/grafico_temperatura_tela.h"

#include "gauging/grafico_temperatura.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/screen_cursor.h"
#include "platform/ui/speed_button.h"

#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFileDialog>

using namespace morva::gauging;

namespace {

// Above this many points the chart is drawn without antialiasing; at exactly 2000 points it is
// still smoothed.
constexpr qsizetype kPontosSuavizados = 2000;

// Sets a widget's geometry from design units, each one passed through ui::scaled so the layout
// follows the screen's scaling.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::scaled(left), ui::scaled(top), ui::scaled(width), ui::scaled(height));
}

} // namespace

TF_GraficoTemperatura::TF_GraficoTemperatura(QWidget* owner, double codigoEmpresa, const QString& placa,
                                             const QDate& hoje)
    : ui::Form(owner), m_empresa(codigoEmpresa)
{
    setObjectName(QStringLiteral("F_GraficoTemperatura"));
    setCaption(QStringLiteral("Gráfico de Temperatura - %1").arg(placa));
    setFont(ui::designFont(11));
    setClientSize(1000, 620);
    // The plate is stored in the reading before any load, because carrega reads it back from
    // m_temperaturas.placa and has no other copy of it.
    m_temperaturas.placa = placa;

    pnlPeriodo = add<ui::Panel>(QStringLiteral("pnlPeriodo"), this);
    pnlPeriodo->setBevel(ui::BevelKind::None);
    ui::align(pnlPeriodo, ui::Align::Top, 44);
    // Builds one date editor with a calendar popup on the period strip, at design row 12 and a
    // fixed 110 by 22 size; only the left edge varies.
    const auto data = [this](const char* nome, const QDate& valor, int left) {
        auto* e = add<QDateEdit>(QLatin1String(nome), valor, pnlPeriodo);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        place(e, left, 12, 110, 22);
        return e;
    };
    lblDe = add<ui::Label>(QStringLiteral("lblDe"), QStringLiteral("De"), pnlPeriodo);
    place(lblDe, 12, 16, 24, 14);
    // The range starts at inicioPadrao(hoje) and ends at hoje; the dateChanged connections are
    // made later, so setting these first values loads nothing.
    edtDe = data("edtDe", inicioPadrao(hoje), 38);
    lblAte = add<ui::Label>(QStringLiteral("lblAte"), QStringLiteral("Até"), pnlPeriodo);
    place(lblAte, 162, 16, 24, 14);
    edtAte = data("edtAte", hoje, 190);
    // Builds one button with caption, tooltip and glyph beside the text, 90 by 28 at design row 9;
    // only the left edge varies.
    const auto botao = [this](const char* nome, const char* legenda, const char* dica, ui::Glyph glifo, int left) {
        auto* b = add<ui::SpeedButton>(QLatin1String(nome), pnlPeriodo);
        b->setup(QString::fromUtf8(legenda), QString::fromUtf8(dica), glifo);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        place(b, left, 9, 90, 28);
        return b;
    };
    // The buttons sit 94 design units apart (330, 424, 518), leaving 4 between their 90-wide
    // faces.
    btnPng = botao("btnPng", "PN&G", "Grava o gráfico como imagem PNG", ui::Glyph::Save, 330);
    btnPdf = botao("btnPdf", "P&DF", "Grava o gráfico como PDF", ui::Glyph::Print, 424);
    btnSair = botao("btnSair", "&Sair", "Fechar a janela", ui::Glyph::Exit, 518);

    grafico = add<QChartView>(QStringLiteral("grafico"), this);
    grafico->setFocusPolicy(Qt::NoFocus);
    ui::align(grafico, ui::Align::Client);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    ExportaPng1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("ExportaPng1"),
                                                        QStringLiteral("Grava PN&G..."), QKeySequence()));
    ExportaPdf1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("ExportaPdf1"),
                                                        QStringLiteral("Grava P&DF..."), QKeySequence()));
    // An item with no caption, handler or shortcut, placed between the two exports and Fechar.
    PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N1"), PopupMenu1));
    Fechar1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Fechar1"), QStringLiteral("&Fechar"),
                                                    QKeySequence(Qt::Key_Escape)));
    setPopupMenu(PopupMenu1);
    btnPng->onClick = ui::on(this, &TF_GraficoTemperatura::ExportaPngClick);
    btnPdf->onClick = ui::on(this, &TF_GraficoTemperatura::ExportaPdfClick);
    // Sair closes by setting the modal result to cancel; Esc reaches the same path through
    // Fechar1, which clicks this button.
    btnSair->onClick = [this](QObject*) { setModalResult(ui::mrCancel); };
    // The menu items click the buttons instead of calling the handlers, so each action has a
    // single path.
    ExportaPng1->onClick = ui::clicks(btnPng);
    ExportaPdf1->onClick = ui::clicks(btnPdf);
    Fechar1->onClick = ui::clicks(btnSair);

    // The default chooser is a save dialog parented to this window; because the member is public,
    // it can be replaced, for instance to supply a name without showing a dialog.
    escolheArquivo = [this](const QString& legenda, const QString& sugestao, const QString& filtro) {
        return QFileDialog::getSaveFileName(this, legenda, sugestao, filtro);
    };
    // Each day changed redraws at once: the reading is one indexed query.
    connect(edtDe, &QDateEdit::dateChanged, this, [this] { carrega(); });
    connect(edtAte, &QDateEdit::dateChanged, this, [this] { carrega(); });
    // First load, with the range just set; after this only a date change reloads.
    carrega();
}

void TF_GraficoTemperatura::carrega()
{
    // The wait cursor stays up for the whole read and chart build, and is restored when the guard
    // leaves scope.
    const ui::CursorGuard ampulheta(ui::Cursor::SqlWait);
    // The dates are passed as edited; nothing here checks that De comes before Até.
    m_temperaturas = leTemperaturas(m_empresa, m_temperaturas.placa, edtDe->date(), edtAte->date());
    // Smooth edges while the lines can be told apart; thousands of them at once cost more than
    // the rest of the painting and look the same without.
    grafico->setRenderHint(QPainter::Antialiasing, m_temperaturas.pontos.size() <= kPontosSuavizados);
    // QChartView::setChart does not delete the chart it replaces, so the old one is kept here and
    // deleted only after the view holds the new one.
    QChart* anterior = grafico->chart();
    grafico->setChart(criaGrafico(m_temperaturas).release());
    delete anterior;
}

// Shared by both exports: suggests temperaturas-<plate>.<ext>, returns without a word on an empty
// name, runs grava under an hourglass, and warns with the path when grava returns false.
void TF_GraficoTemperatura::exporta(const QString& extensao, const QString& filtro,
                                    const std::function<bool(const QString&)>& grava)
{
    QString arquivo = escolheArquivo(QStringLiteral("Gravar gráfico"),
                                     QStringLiteral("temperaturas-%1.%2").arg(m_temperaturas.placa, extensao), filtro);
    if (arquivo.isEmpty())
        return;
    // Example: relatorio becomes relatorio.png, while relatorio.PNG is kept as typed because case
    // is ignored.
    if (!arquivo.endsWith('.' + extensao, Qt::CaseInsensitive))
        arquivo += '.' + extensao;
    bool gravou = false;
    {
        const ui::CursorGuard ampulheta(ui::Cursor::Hourglass);
        gravou = grava(arquivo);
    }
    if (!gravou)
        ui::message(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo), ui::Icon::Warning);
}

void TF_GraficoTemperatura::ExportaPngClick(QObject*)
{
    // The picture at the size the person sees it.
    const QSize tamanho = grafico->viewport()->size().expandedTo(QSize(400, 300));
    exporta(QStringLiteral("png"), QStringLiteral("Imagem PNG (*.png)"),
            [&](const QString& arquivo) { return gravaPng(m_temperaturas, arquivo, tamanho); });
}

void TF_GraficoTemperatura::ExportaPdfClick(QObject*)
{
    // No size is passed; gravaPdf lays out its own page.
    exporta(QStringLiteral("pdf"), QStringLiteral("Documento PDF (*.pdf)"),
            [&](const QString& arquivo) { return gravaPdf(m_temperaturas, arquivo); });
}
