/*
 * Builds the default report template in code: an A4 page with a header band holding the logo,
 * title and a rule, and a footer band holding a rule, product line, emission date and time, and
 * page number. Both the report's and the header band's beforePrint call CarregaLogotipo. That
 * method uses QRImage1's tag as a once-flag, so the logo is fetched at most once per instance.
 * Preview and SaveToPdf hand m_report to the viewer and to the PDF writer.
 */
#include "framework/relatorio_default5.h"

#include "framework/preview.h"
#include "suite/db_helpers.h"
#include "platform/report/output.h"
#include "platform/report/units.h"

using report::units;

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    m_report.title = QStringLiteral("Visualização");
    m_report.page = report::PageSetup{}; // A4 portrait, 10 mm margins
    m_report.firstPageHeader = true;
    m_report.lastPageFooter = true;
    m_report.printIfEmpty = true;
    // The logo is loaded when printing starts, not when the report is built, so building a report
    // that never prints does no lookup.
    m_report.beforePrint = ui::on(this, &TF_Relatorio_Default5::QuickRepBeforePrint);

    // Heights and positions go through units(), the report's unit conversion, so the numbers here
    // are in design units.
    QRBand2 = m_report.addBand(report::BandKind::PageHeader, QStringLiteral("QRBand2"), units(56));
    QRBand2->beforePrint = ui::on(this, &TF_Relatorio_Default5::QRBand2BeforePrint);
    QRImage1 = QRBand2->add(report::ItemKind::Picture, QStringLiteral("QRImage1"), units(145), units(47));
    QRImage1->left = units(4);
    QRImage1->top = units(2);
    QRImage1->stretch = true;
    QRLabel1 = QRBand2->add(report::ItemKind::Label, QStringLiteral("QRLabel1"));
    QRLabel1->caption = QStringLiteral("Título do Relatório");
    QRLabel1->points = 14;
    QRLabel1->alignToBandRight = true;
    QRLabel1->top = units(14);
    QRShape2 = QRBand2->add(report::ItemKind::Line, QStringLiteral("QRShape2"));
    QRShape2->left = 0;
    QRShape2->top = units(49);

    QRBand4 = m_report.addBand(report::BandKind::PageFooter, QStringLiteral("QRBand4"), units(33));
    ShapeRodape = QRBand4->add(report::ItemKind::Line, QStringLiteral("ShapeRodape"));
    ShapeRodape->top = units(4);
    // Each footer text sits on the same baseline (top 10) in 10-point type; only its left offset
    // differs.
    auto footerText = [this](report::ItemKind kind, const char* name, double left) {
        report::Item* item = QRBand4->add(kind, QString::fromLatin1(name));
        item->left = units(left);
        item->top = units(10);
        item->points = 10;
        return item;
    };
    QRLabel4 = footerText(report::ItemKind::Label, "QRLabel4", 0);
    QRLabel4->caption = QStringLiteral(" MORVA - Sistemas Corporativos");
    QRLabel5 = footerText(report::ItemKind::Label, "QRLabel5", 388);
    QRLabel5->caption = QStringLiteral("Emissão:");
    QRSysData1 = footerText(report::ItemKind::SysData, "QRSysData1", 446);
    QRSysData1->sysData = report::SysData::DateTime;
    QRLabel6 = footerText(report::ItemKind::Label, "QRLabel6", 624);
    QRLabel6->caption = QStringLiteral("Página:");
    // Left is 0, but alignToBandRight places the page number at the band's right edge.
    QRSysData2 = footerText(report::ItemKind::SysData, "QRSysData2", 0);
    QRSysData2->sysData = report::SysData::PageNumber;
    QRSysData2->alignToBandRight = true;
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::QuickRepBeforePrint() { CarregaLogotipo(); }

void TF_Relatorio_Default5::QRBand2BeforePrint() { CarregaLogotipo(); }

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // Tag 0 means the logo has not been tried yet. It is set to 1 before the load, so a failing
    // load is not retried by the second beforePrint or the next print. A hidden image is never
    // loaded.
    if (!QRImage1->visible || QRImage1->tag != 0)
        return;
    QRImage1->tag = 1;
    try {
        QRImage1->picture = LogotipoEmpresa();
    } catch (...) {
        // A report prints without its logo rather than not at all.
        QRImage1->picture = QImage();
    }
}

void TF_Relatorio_Default5::Preview(QWidget* owner)
{
    // The FormPtr releases the viewer when Preview returns, after the modal Execute.
    const ui::FormPtr<TF_Preview> preview = ui::createForm<TF_Preview>(owner);
    preview->setInitialZoomItem(1); // "Página Inteira": zoomed to fit
    preview->Execute(&m_report);
}

// Passes through the writer's count of printed rows and its exceptions.
int TF_Relatorio_Default5::SaveToPdf(const QString& path) { return report::writePdf(m_report, path); }
