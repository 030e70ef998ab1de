#include "platform/report/output.h"

#include "platform/report/pages.h"
#include "platform/report/report.h"
#include "platform/report/units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileInfo>
#include <QSaveFile>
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

// Paints every page in order, each written out before the next is laid out; the device's
// resolution is scaled to dots.
template <class Device>
void paintAll(Pages& pages, Device& device, QPainter& painter, Pages::Painted painted)
{
    const double scale = device.resolution() / kDotsPerInch;
    painter.scale(scale, scale);
    pages.paintInOrder(painter, [&] { device.newPage(); }, painted);
}

PrintDialog& printDialog()
{
    static PrintDialog dialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog d(&printer, parent);
        return d.exec() == QDialog::Accepted;
    };
    return dialog;
}

// Written under a temporary name and renamed when complete: a full disk or a folder that
// refuses the file leaves no partial PDF behind and is reported, never taken for success. A
// device or a pipe is written in place: renaming over it would replace it.
void writePdf(Pages& pages, const QString& path, Pages::Painted painted)
{
    const auto failed = [&](const QString& reason) {
        return std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason).toStdString());
    };
    const QFileInfo target(path);
    const bool inPlace = target.exists() && !target.isFile() && !target.isDir();
    QSaveFile saved(path);
    QFile direct(path);
    QFileDevice& file = inPlace ? static_cast<QFileDevice&>(direct) : saved;
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Morva"));
        writer.setTitle(pages.report().title);
        writer.setResolution(int(kDotsPerInch));
        writer.setPageLayout(layoutOf(pages));
        QPainter painter;
        if (!painter.begin(&writer))
            throw failed(file.errorString());
        paintAll(pages, writer, painter, painted);
        if (!painter.end())
            throw failed(file.errorString());
    }
    const bool written = inPlace ? direct.flush() && direct.error() == QFileDevice::NoError : saved.commit();
    if (!written)
        throw failed(file.errorString());
}

} // namespace

void writePdf(Pages& pages, const QString& path) { writePdf(pages, path, Pages::Painted::Kept); }

// Nothing else sees this run's pages: each goes once written.
int writePdf(Report& report, const QString& path)
{
    Pages pages(report);
    writePdf(pages, path, Pages::Painted::LetGo);
    return pages.rowsLaidOut();
}

void print(Pages& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(pages));
    printer.setDocName(pages.report().title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão");
    paintAll(pages, printer, painter, Pages::Painted::Kept);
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
