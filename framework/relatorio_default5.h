#pragma once
// TF_Relatorio_Default5: the template of the default reports. A4 portrait, margins of 10 mm,
// a page header with the company logo and the title, a page footer with the product line, the
// emission date and time and the page number. The logo is loaded once per report instance
// when the report first prints; a missing or unreadable logo leaves the picture empty.
#include "platform/report/report.h"

class QWidget;

class TF_Relatorio_Default5 {
public:
    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5&) = delete;
    TF_Relatorio_Default5& operator=(const TF_Relatorio_Default5&) = delete;

    report::Report& Report() { return m_report; }

    report::Band* QRBand2;
    report::Item* QRImage1;
    report::Item* QRLabel1;
    report::Item* QRShape2;
    report::Band* QRBand4;
    report::Item* QRLabel4;
    report::Item* QRLabel5;
    report::Item* QRSysData1;
    report::Item* QRLabel6;
    report::Item* QRSysData2;
    report::Item* ShapeRodape;

    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();

    // The engine's preview: a modal viewer, maximised, zoomed to the whole page.
    void Preview(QWidget* owner);
    // Writes the report to a PDF file (throws std::runtime_error when it cannot); returns the
    // rows printed.
    int SaveToPdf(const QString& path);

protected:
    // Replaces QRImage1's picture with the company logo, once per instance.
    void CarregaLogotipo();

private:
    report::Report m_report;
};
