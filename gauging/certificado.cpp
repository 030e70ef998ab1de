/*
 * Builds the gauging certificate as a report: a page header band with the logo, the title and
 * every single-value line, a detail band with the observation memo, and a page footer with the
 * user, the issue time and the page count. Small helpers place labels, field values, rules and
 * grey section bars at millimetre positions on the A4 page. Each helper returns the next free top,
 * so the header is laid out from top to bottom and its height is set from the final y.
 * cabecalhoCertificado is the per-print hook that loads the logo once and writes the user's name.
 */
#include "gauging/certificado.h"

#include "platform/db/dataset.h"

#include <tuple>
#include <utility>

namespace morva::gauging {

namespace {

using report::Band;
using report::Item;
using report::ItemKind;

// Default text size in points for labels and values.
constexpr double kPontos = 10;
// Labels end at kRotulos and their values start kValores from the band's left edge.
constexpr double kRotulos = 62;
constexpr double kValores = 64;
// Vertical step between lines in millimetres, a little more than the 4.13 mm height of a 10-point
// line.
constexpr double kLinha = 5.5;
// The result's column, then its band text.
constexpr double kLarguraResultado = 22;
constexpr double kBarra = 6;

const QColor kCinza(195, 195, 195);

// Converts points to millimetres (1 pt = 25.4/72 mm) and adds 0.6 mm of room. For example, 10 pt
// gives about 4.13 mm and 11 pt about 4.48 mm.
double altura(double pontos) { return pontos * 25.4 / 72.0 + 0.6; }

Item* texto(Band* band, ItemKind kind, const QString& name, double left, double top, double width,
            double pontos = kPontos)
{
    Item* item = band->add(kind, name);
    item->left = left;
    item->top = top;
    item->width = width;
    item->height = altura(pontos);
    item->points = pontos;
    item->autoSize = false; // clipped to the width, so a long value never runs into the next
    return item;
}

Item* rotulo(Band* band, const QString& caption, double top)
{
    // Labels start at the left edge, are right-aligned and are kRotulos wide, so every label ends
    // at 62 mm and its value starts 2 mm later.
    Item* item = texto(band, ItemKind::Label, QString(), 0, top, kRotulos);
    item->caption = caption;
    item->bold = true;
    item->alignment = Qt::AlignRight;
    return item;
}

Item* valor(Band* band, const char* campo, double top, double left = kValores, double width = 0)
{
    // A width of 0 means the value runs to the band's right edge. On a band w wide, a value at 64
    // gets w - 64.
    Item* item = texto(band, ItemKind::DBText, QString(), left, top,
                       width > 0 ? width : band->width() - left);
    item->fieldName = QString::fromLatin1(campo);
    return item;
}

void regua(Band* band, double top)
{
    band->add(ItemKind::Line, QString())->top = top;
}

// A grey bar across the band with its title; returns the top of the first line under it.
double barra(Band* band, const QString& titulo, double top)
{
    Item* fundo = band->add(ItemKind::Rect, QString(), band->width(), kBarra);
    fundo->left = 0;
    fundo->top = top;
    fundo->fill = kCinza;
    fundo->outline = false;
    // The 11-point title is centred in the bar: (6 - 4.48) / 2 puts it about 0.76 mm below the
    // bar's top. The returned top leaves a 2 mm gap under the bar.
    Item* t = texto(band, ItemKind::Label, QString(), 2, top + (kBarra - altura(11)) / 2, 100, 11);
    t->caption = titulo;
    t->bold = true;
    return top + kBarra + 2;
}

struct Linha {
    const char* rotulo;
    const char* campo;
    const char* formato = nullptr;
};

// Each entry gets a bold label and a field value at the same top, and the top then moves down by
// kLinha. If formato is given, it becomes the value's display format. Six lines from 25 end at 58.
double linhas(Band* band, std::initializer_list<Linha> lista, double top)
{
    for (const Linha& l : lista) {
        rotulo(band, QString::fromUtf8(l.rotulo), top);
        Item* v = valor(band, l.campo, top);
        if (l.formato)
            v->displayFormat = QString::fromUtf8(l.formato);
        top += kLinha;
    }
    return top;
}

} // namespace

std::unique_ptr<report::Report> criaCertificado(db::DataSet& dados)
{
    auto rep = std::make_unique<report::Report>();
    rep->title = kTituloCertificado;
    rep->page = {210, 297, report::Orientation::Portrait, 6.35, 6.35, 6.35, 6.35};
    rep->dataSet = &dados;

    Band* header = rep->addBand(report::BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 0);
    Item* logo = header->add(ItemKind::Picture, QStringLiteral("ppLogoEmpresa"), 50, 20);
    logo->left = 0;
    logo->top = 0;
    logo->stretch = true;
    logo->keepAspect = true;
    logo->centre = true;
    Item* titulo = header->add(ItemKind::Label, QStringLiteral("ppLblTitulo"));
    titulo->caption = kTituloCertificado;
    titulo->bold = true;
    titulo->points = 16;
    titulo->height = altura(16);
    titulo->alignToBandRight = true;
    titulo->top = 7;
    regua(header, 22);

    double y = linhas(header,
                      {{"Data:", "DATA_CONFERENCIA", "dd/mm/yyyy"},
                       {"Veículo:", "DESCRICAO_EQUIPAMENTO"},
                       {"Transportadora:", "P_RAZAO_TRANSPORTADORA"},
                       {"Motorista:", "P_NOME_MOTORISTA"},
                       {"Horímetro:", "ODOMETRO_HORIMETRO"},
                       {"Marca Equipamento:", "MARCA_EQUIPAMENTO_FRIO"}},
                      25);
    // The +1 leaves 1 mm above each bar. Tracing the header: the bar at 59 gives 67, four lines
    // end at 89, the next bar at 90 gives 98, the markets end at 114.5, Validade ends at 120, and
    // the last bar at 121 gives a header height of 129.
    y = barra(header, QStringLiteral("Aferição"), y + 1);
    y = linhas(header,
               {{"Horário de Finalização:", "HORA_FINALIZACAO"},
                {"Temperatura Final do Veículo:", "TEMPERATURA_VEICULO", "0.0 Cº"},
                {"Temperatura Final do Termômetro:", "TEMPERATURA_TERMOMETRO", "0.0 Cº"},
                {"Desvio:", "DESVIO", "0.0 Cº"}},
               y);
    y = barra(header, QStringLiteral("Laudo Final"), y + 1);
    // Each market's result, then its band text (with the distance from the band when it failed).
    for (const auto& [caption, resultado, faixa] :
         {std::tuple{"Resfriado Mercado Interno:", "STATUS_RESFRIADO", "DESCRICAO_TEMP_RESFRIADO"},
          std::tuple{"Congelado Mercado Interno", "STATUS_CONGELADO_MI", "DESCRICAO_TEMP_CONGELADO_MI"},
          std::tuple{"Congelado Mercado Externo:", "STATUS_CONGELADO_ME", "DESCRICAO_TEMP_CONGELADO_ME"}}) {
        rotulo(header, QString::fromUtf8(caption), y);
        // The status sits in a column 22 mm wide from 64 mm. The band text then runs in italics
        // from 86 mm to the right edge.
        valor(header, resultado, y, kValores, kLarguraResultado);
        valor(header, faixa, y, kValores + kLarguraResultado)->italic = true;
        y += kLinha;
    }
    y = linhas(header, {{"Validade:", "DATA_PROXIMA_ACAO", "dd/mm/yyyy"}}, y);
    y = barra(header, QStringLiteral("Observação"), y + 1);
    // The header ends right under the Observação bar, so the memo in the detail band starts
    // directly beneath its title.
    header->height = y;

    // The detail band is one 10-point line plus 1 mm high. The memo is inset 2 mm on each side.
    Band* detail = rep->addBand(report::BandKind::Detail, QStringLiteral("ppDetailBand1"), altura(kPontos) + 1);
    Item* observacao = texto(detail, ItemKind::Memo, QStringLiteral("ppDBMemoObservacao"), 2, 0,
                             detail->width() - 4);
    observacao->fieldName = QStringLiteral("OBSERVACAO");

    // The footer is 9 mm high, with a rule 1 mm from its top and 8-point texts at 3 mm.
    Band* footer = rep->addBand(report::BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 9);
    regua(footer, 1);
    constexpr double kRodape = 8, kTopoRodape = 3;
    texto(footer, ItemKind::Label, QString(), 0, kTopoRodape, 50, kRodape)->caption =
        QStringLiteral("BRENTICA - Software");
    // The captions are 14 mm wide at 55 and 120, so their values begin at 69 and 134, where the
    // user name label and the issue date-time are placed.
    for (const auto& [caption, left] : {std::pair{"Usuário:", 55.0}, std::pair{"Emissão:", 120.0}}) {
        Item* r = texto(footer, ItemKind::Label, QString(), left, kTopoRodape, 14, kRodape);
        r->caption = QString::fromUtf8(caption);
        r->bold = true;
    }
    texto(footer, ItemKind::Label, QStringLiteral("pplblNomeUsuario"), 69, kTopoRodape, 49, kRodape);
    texto(footer, ItemKind::SysData, QStringLiteral("ppSysDataEmissao"), 134, kTopoRodape, 35, kRodape)->sysData =
        report::SysData::DateTime;
    Item* pagina = texto(footer, ItemKind::SysData, QStringLiteral("ppSysDataPagina"), 0, kTopoRodape, 25, kRodape);
    pagina->sysData = report::SysData::PageNumberOfCount;
    pagina->alignment = Qt::AlignRight;
    // Like the header title, the page count is set to align to the band's right edge.
    pagina->alignToBandRight = true;
    return rep;
}

void cabecalhoCertificado(report::Band& header, const std::function<QImage()>& logotipo,
                          const QString& usuario)
{
    report::Report& rep = *header.report();
    Item* logo = rep.item(QStringLiteral("ppLogoEmpresa"));
    // The tag is set to 1 before logotipo runs, so a load that throws or returns nothing is not
    // tried again on later pages.
    if (logo && logo->visible && logo->tag == 0) {
        logo->tag = 1;
        try {
            logo->picture = logotipo ? logotipo() : QImage();
        } catch (...) {
            // The certificate prints without its logo rather than not at all.
            logo->picture = QImage();
        }
    }
    // If the report has no item with this name, the user is not written anywhere.
    if (Item* nome = rep.item(QStringLiteral("pplblNomeUsuario")))
        nome->caption = usuario;
}

} // namespace morva::gauging
