/*
 * Runs pdftotext with -layout, sending the text to stdout, and returns its UTF-8 output; a
 * timeout, crash or non-zero exit gives an empty string.
 */
#include "tests/support/pdf_text.h"

#include <QProcess>

namespace teste {

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace teste
