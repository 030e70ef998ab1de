#include "tests/support/pdf_text.h"

#include <QProcess>
#include <QStringList>

namespace teste {

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}); }

int pdfImageCount(const QString& pdf)
{
    // Two heading lines, then one line a picture.
    return int(run("pdfimages", {"-list", pdf}).split(u'\n', Qt::SkipEmptyParts).size()) - 2;
}

} // namespace teste
