#pragma once
// The suite's database on the embedded store: schema, and deterministic demo data.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace morva::demo {

struct Options {
    qint64 gaugings = 2000; // gauging rows; scales to 1,000,000 for benchmarks
    quint32 seed = 1;
    // Gauging dates (and so the urgency colours) are set relative to this day; pin SYSDATE to it
    // to see every colour.
    QDate referenceDate = QDate(2024, 6, 14);
};

// Creates a new database file holding the schema only. Throws std::runtime_error.
void createSchema(const QString& path);
// Creates a new database file with the schema and the demo data. Throws std::runtime_error.
// The handcrafted cases (keys 1 to scenarioGaugings()) are always written, the rest are
// generated from the seed, so the file holds max(gaugings, scenarioGaugings()) gaugings. The
// demo user (config::userName()) may see every company; the role of config::roleName() gets
// config::rolePassword().
void createDemo(const QString& path, const Options& options);

// Number of handcrafted gaugings.
qint64 scenarioGaugings();

} // namespace morva::demo
