/*
 * Turns the inconsistency rows into a report in three forms. relatorioInconsistencia copies each
 * row of a data set into a RelatorioInconsistencia, and textoRelatorio renders that copy as
 * tab-separated text. relatorioBandas builds a banded report whose detail band reads the data set
 * itself through dados. imprimeRelatorioInconsistencia calls the function installed with
 * setImpressora when one is set, and otherwise paginates the banded report to a high-resolution
 * printer. Positions and widths are in millimetres, font sizes in points.
 */
#include "dialogs/relatorio_inconsistencia.h"

#include "platform/db/dataset.h"
#include "platform/report/output.h"
#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/data/formats.h"

#include <QPrinter>
#include <tuple>
#include <utility>

namespace morva::dialogs {

namespace {

Impressora& impressora()
{
    // Function-local static: one installed printer function for the process, empty until
    // setImpressora sets it.
    static Impressora installed;
    return installed;
}

QString numero(const QVariant& v)
{
    if (v.isNull())
        return {};
    const double d = v.toDouble();
    // Whole values print with no decimal part, so 12.0 gives "12" and 12.5 gives "12.5"; a null
    // value gives empty text.
    return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
}

// An invalid date gives empty text rather than a formatted invalid date.
QString dataCurta(const QDateTime& d) { return d.isValid() ? data::formats().formatDate(d.date()) : QString(); }

report::Item* texto(report::Band* band, report::ItemKind kind, const QString& name, double left, double top,
                    double points)
{
    report::Item* item = band->add(kind, name);
    item->left = left;
    item->top = top;
    item->points = points;
    // The height comes from the font size in millimetres (25.4 mm per inch, 72 points per inch)
    // plus 0.4, so 9 points gives 3.175 + 0.4 = 3.575.
    item->height = points * 25.4 / 72.0 + 0.4;
    return item;
}

report::Item* rotulo(report::Band* band, const QString& caption, double left, double top, double points)
{
    report::Item* item = texto(band, report::ItemKind::Label, QString(), left, top, points);
    item->caption = caption;
    return item;
}

// A fixed-width text: right-aligned numbers, clipped fields, the title ending at a given edge.
void largura(report::Item* item, double width, Qt::Alignment alignment = Qt::AlignLeft)
{
    // autoSize is turned off so the given width holds and the alignment applies within it.
    item->autoSize = false;
    item->width = width;
    item->alignment = alignment;
}

report::Item* regua(report::Band* band, double top)
{
    report::Item* line = band->add(report::ItemKind::Line, QString());
    line->top = top;
    return line;
}

} // namespace

RelatorioInconsistencia relatorioInconsistencia(db::DataSet& rows, const QString& empresa,
                                                const QString& periodo, const QDateTime& emissao)
{
    // dados points at rows, so that data set must outlive any banded report built from this value.
    RelatorioInconsistencia r{empresa, periodo, emissao, {}, &rows};
    // Walks from the first row to eof, so an empty data set gives no linhas; the description is
    // taken from DESCRICAO_ERRO in full, not from the cut DESCRICAO column.
    for (rows.first(); !rows.eof(); rows.next()) {
        r.linhas.append({rows.fieldByName("CODIGO_EMPRESA").value(), rows.fieldByName("DATA").asDateTime(),
                         rows.fieldByName("CHAVE").value(), rows.fieldByName("ESPECIE").asString(),
                         rows.fieldByName("DOCUMENTO").asString(),
                         rows.fieldByName("DESCRICAO_ERRO").asString()});
    }
    // Back on the first row, so the banded report reading the same data set starts at the top.
    rows.first();
    return r;
}

QString textoRelatorio(const RelatorioInconsistencia& r)
{
    const data::Formats& f = data::formats();
    QString s = kTituloInconsistencia + u'\n';
    s += QStringLiteral("Empresa: ") + r.empresa + u'\n';
    s += QStringLiteral("Período: ") + r.periodo + u'\n';
    s += QStringLiteral("Empresa\tData\tChave\tEspécie\tDocumento\tDescrição\n");
    for (const auto& l : r.linhas) {
        // One line per row, columns tab-separated in heading order; an invalid date leaves its
        // column empty.
        s += numero(l.codigoEmpresa) + u'\t' + (l.data.isValid() ? f.formatDate(l.data.date()) : QString())
           + u'\t' + numero(l.chave) + u'\t' + l.especie + u'\t' + l.documento + u'\t' + l.descricaoErro
           + u'\n';
    }
    // The text copy is not paginated, so its footer always says page 1.
    s += kRodapeInconsistencia + QStringLiteral("\tEmissão: ") + dataCurta(r.emissao) + QStringLiteral("\tPag.: 1\n");
    return s;
}

std::unique_ptr<report::Report> relatorioBandas(const RelatorioInconsistencia& r)
{
    using report::BandKind;
    using report::ItemKind;
    auto rep = std::make_unique<report::Report>();
    rep->title = kTituloInconsistencia;
    rep->page = {210.079, 296.863, report::Orientation::Portrait, 6.35, 6.35, 6.35, 19.05};
    rep->dataSet = r.dados;

    report::Band* header = rep->addBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 38.1);
    report::Item* titulo = rotulo(header, kTituloInconsistencia, 0, 2.0, 14);
    titulo->bold = true;
    largura(titulo, 197.0, Qt::AlignRight);
    regua(header, 10.0);
    // Each heading pair is an italic label at 0.8 and an italic named value at 15.61 on the same
    // top; the values stay empty until beforePrint fills them.
    for (const auto& [caption, name, top] : {std::tuple{"Empresa:", "pplbEmpresa", 12.0},
                                             std::tuple{"Período:", "pplbPeriodo", 17.0}}) {
        rotulo(header, QString::fromUtf8(caption), 0.8, top, 9)->italic = true;
        report::Item* valor = texto(header, ItemKind::Label, QString::fromUtf8(name), 15.61, top, 9);
        valor->italic = true;
    }
    // Filled in as the report starts, from what the form computed.
    const QString empresa = r.empresa, periodo = r.periodo;
    // Captures copies of the two strings, so the callback holds no reference into r, which may be
    // gone by the time the report prints.
    rep->beforePrint = [empresa, periodo](report::Report& self) {
        // The items are found by the names given above, so these names must match pplbEmpresa and
        // pplbPeriodo as created.
        report::Band* h = self.band(BandKind::PageHeader);
        h->item(QStringLiteral("pplbEmpresa"))->caption = empresa;
        h->item(QStringLiteral("pplbPeriodo"))->caption = periodo;
    };
    regua(header, 28.0);
    // Heading lefts line up with the detail fields below, most of them at the same left.
    for (const auto& [caption, left] : {std::pair{"Empresa", 0.8}, std::pair{"Data", 13.2}, std::pair{"Chave", 40.2},
                                        std::pair{"Espécie", 49.5}, std::pair{"Documento", 86.5},
                                        std::pair{"Descrição", 107.95}})
        rotulo(header, QString::fromUtf8(caption), left, 31.5, 8);
    regua(header, 36.5);

    report::Band* detail = rep->addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 3.7);
    // Every detail item is 8 point, 0.2 below the band top, bound to a field by name and fixed in
    // width.
    const auto campo = [detail](ItemKind kind, const char* field, double left, double width,
                                Qt::Alignment alignment = Qt::AlignLeft) {
        report::Item* item = texto(detail, kind, QString(), left, 0.2, 8);
        item->fieldName = QString::fromLatin1(field);
        largura(item, width, alignment);
        return item;
    };
    campo(ItemKind::DBText, "CODIGO_EMPRESA", 0.5, 11.1, Qt::AlignRight);
    campo(ItemKind::DBText, "DATA", 13.2, 17.0)->displayFormat = QStringLiteral("dd/mm/yyyy");
    campo(ItemKind::DBText, "CHAVE", 31.0, 17.5, Qt::AlignRight);
    campo(ItemKind::DBText, "ESPECIE", 49.2, 36.5);
    campo(ItemKind::DBText, "DOCUMENTO", 86.5, 20.5);
    campo(ItemKind::Memo, "DESCRICAO_ERRO", 107.95, 85.5);

    report::Band* footer = rep->addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 5.0);
    regua(footer, 0.3);
    rotulo(footer, kRodapeInconsistencia, 0.8, 1.0, 9);
    rotulo(footer, QStringLiteral("Emissão:"), 120.0, 1.0, 9);
    // Uses the current time when no valid issue date was given; the date is fixed when the report
    // is built, not when it prints.
    rotulo(footer, dataCurta(r.emissao.isValid() ? r.emissao : QDateTime::currentDateTime()), 135.0, 1.0, 9);
    rotulo(footer, QStringLiteral("Pag.:"), 170.0, 1.0, 9);
    // Placed at left 0 but aligned to the band's right edge, right-aligned in a 15-wide box.
    report::Item* pagina = texto(footer, ItemKind::SysData, QString(), 0, 1.0, 9);
    pagina->sysData = report::SysData::PageNumber;
    largura(pagina, 15.0, Qt::AlignRight);
    pagina->alignToBandRight = true;
    return rep;
}

void relatorioPdf(const RelatorioInconsistencia& relatorio, const QString& arquivo)
{
    // A fresh report is built on each call and lives until writePdf returns.
    report::writePdf(*relatorioBandas(relatorio), arquivo);
}

void setImpressora(Impressora nova) { impressora() = std::move(nova); }

void imprimeRelatorioInconsistencia(const RelatorioInconsistencia& relatorio)
{
    // An installed function takes over completely, and the banded report is not built at all.
    if (impressora()) {
        impressora()(relatorio);
        return;
    }
    const auto rep = relatorioBandas(relatorio);
    // pages is declared after rep, so it is destroyed first and never outlives the report it
    // reads.
    report::Pages pages(*rep);
    QPrinter printer(QPrinter::HighResolution);
    report::print(pages, printer);
}

} // namespace morva::dialogs
