#include "bench/demo_file.h"

#include "database/demo/demo.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

QString benchDatabase(const QDir& dir, qint64 gaugings)
{
    QDir().mkpath(dir.path());
    const QString file = dir.filePath(QStringLiteral("register-%1.db").arg(gaugings));
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "creating %s ...\n", qPrintable(file));
        morva::demo::Options o;
        o.gaugings = gaugings;
        morva::demo::createDemo(file, o);
    }
    return file;
}
