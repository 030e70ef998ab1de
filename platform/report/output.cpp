#include "platform/report/output.h"

#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/report/units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace report {

namespace {

QPageLayout layoutOf(const Pages& pages)
{
    const Report& r = pages.report();
    return QPageLayout(QPageSize(QSizeF(r.page.widthMm, r.page.heightMm), QPageSize::Millimeter),
                       r.orientation() == Orientation::Portrait ? QPageLayout::Portrait
                                                                : QPageLayout::Landscape,
                       QMarginsF(), QPageLayout::Millimeter);
}

// Paints every page; the device's resolution is scaled to dots.
template <class Device>
void paintAll(Pages& pages, Device& device, QPainter& painter)
{
    pages.layoutAll();
    const double scale = device.resolution() / kDotsPerInch;
    painter.scale(scale, scale);
    for (int page = 1; page <= pages.count(); ++page) {
        if (page > 1)
            device.newPage();
        pages.paint(painter, page);
    }
}

PrintDialog& printDialog()
{
    static PrintDialog dialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return dialog;
}

} // namespace

void writePdf(Pages& pages, const QString& path)
{
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Morva"));
    writer.setTitle(pages.report().title);
    writer.setResolution(int(kDotsPerInch));
    writer.setPageLayout(layoutOf(pages));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1").arg(path).toStdString());
    paintAll(pages, writer, painter);
    if (!painter.end())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1").arg(path).toStdString());
}

void writePdf(Report& report, const QString& path)
{
    Pages pages(report);
    writePdf(pages, path);
}

void print(Pages& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(pages));
    printer.setDocName(pages.report().title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão");
    paintAll(pages, printer, painter);
    painter.end();
}

void setPrintDialog(PrintDialog dialog) { printDialog() = std::move(dialog); }

bool printWithDialog(Pages& pages, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layoutOf(pages));
    if (!printDialog()(printer, parent))
        return false;
    print(pages, printer);
    return true;
}

} // namespace report
