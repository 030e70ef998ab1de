#pragma once
// The suite's database on the embedded store: schema, and deterministic demo data.
#include <QString>
#include <QtGlobal>

namespace morva::demo {

struct Options {
    qint64 gaugings = 2000; // gauging rows; scales to 1,000,000 for benchmarks
    quint32 seed = 1;
};

// Creates a new database file holding the schema only. Throws std::runtime_error.
void createSchema(const QString& path);
// Creates a new database file with the schema and the demo data. Throws std::runtime_error.
void createDemo(const QString& path, const Options& options);

} // namespace morva::demo
