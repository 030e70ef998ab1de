#pragma once
// The demo database the register benchmarks share: DIR/register-N.db with N gaugings, made by
// the demo generator the first time and reused afterwards.
#include <QString>

class QDir;

QString benchDatabase(const QDir& dir, qint64 gaugings);
