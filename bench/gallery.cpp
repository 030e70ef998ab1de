// morva-gallery: renders the README's pictures to PNG files, one per run (under Xvfb:
// xvfb-run -a morva-gallery ...; scripts/gallery.sh draws them all).
//
//   morva-gallery [sample] OUT.png
//   morva-gallery register|due|detail|lookup|error|history|deleted|chart --database FILE [--now "YYYY-MM-DD HH:MM:SS"] OUT.png
#include "bench/gallery.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>

bool savePicture(QWidget* window, const QString& out)
{
    // The fixed 200 ms wait lets queued paint events run before the grab; without it a window just
    // shown or just clicked can be captured half painted.
    QTest::qWait(200);
    const bool saved = window->grab().save(out, "PNG");
    if (!saved)
        std::fprintf(stderr, "morva-gallery: cannot write %s\n", qPrintable(out));
    return saved;
}

namespace {

int usage()
{
    std::fprintf(stderr, "usage: morva-gallery [sample] OUT.png\n"
                         "       morva-gallery register|due|detail|lookup|error|history|deleted|chart --database FILE "
                         "[--now \"YYYY-MM-DD HH:MM:SS\"] OUT.png\n");
    // Status 2 marks a usage error, apart from the 1 that a failed drawing returns.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // A lone argument is taken as the output path of the sample, so "morva-gallery out.png" and
    // "morva-gallery sample out.png" draw the same picture.
    if (args.size() == 1)
        return gallerySample(args[0]);
    if (args.size() == 2 && args[0] == QLatin1String("sample"))
        return gallerySample(args[1]);
    if (args.isEmpty() || !isGalleryScreen(args[0]))
        return usage();
    const QString screen = args.takeFirst();
    QString database, out;
    QDateTime now = QDateTime::currentDateTime();
    // Options may come in any order; the first argument not starting with "--" is the output, and
    // a second such argument or an option with no value after it ends in usage, as in "chart
    // --database demo.db a.png b.png".
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--database") && i + 1 < args.size()) {
            database = args[++i];
        } else if (args[i] == QLatin1String("--now") && i + 1 < args.size()) {
            // A value that does not match the whole pattern, such as a date without its time, is
            // invalid and ends in usage; without --now the real clock is passed on.
            now = QDateTime::fromString(args[++i], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!now.isValid())
                return usage();
        } else if (out.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            out = args[i];
        } else {
            return usage();
        }
    }
    if (database.isEmpty() || out.isEmpty())
        return usage();
    return galleryScreen(screen, database, now, out);
}
