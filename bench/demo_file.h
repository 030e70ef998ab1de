#pragma once
// The demo database the register benchmarks share: DIR/register-N.db with N gaugings, made by
// the demo generator the first time and reused afterwards.
#include <QString>

class QDir;

QString benchDatabase(const QDir& dir, qint64 gaugings);

// The same on a PostgreSQL server: a database without the suite's schemas gets the demo data;
// one that has them is used as it is. Returns the address.
QString benchServerDatabase(const QString& address, qint64 gaugings);
