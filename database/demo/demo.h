#pragma once
// The suite's database, schema and deterministic demo data, in a SQLite file or in a PostgreSQL
// database (a target that db::isServerAddress reads as an address).
#include "database/demo/database_file.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace morva::demo {

// The generator is meant for benchmarks of up to a few million gaugings (1,000,000 is about
// 190 MB); far more would only fill the disk.
constexpr qint64 kMaxGaugings = 10'000'000;

struct Options {
    qint64 gaugings = 2000; // gauging rows; scales to 1,000,000 for benchmarks
    quint32 seed = 1;
    // Gauging dates (and so the urgency colours) are set relative to this day; pin SYSDATE to it
    // to see every colour.
    QDate referenceDate = QDate(2024, 6, 14);
    // Called now and then while the gaugings are written, and once more when all are.
    std::function<void(qint64 written, qint64 total)> progress;
};

// What is wrong with the options (gaugings out of 0..kMaxGaugings, a reference date that would
// put the demo's dates outside years 1 to 9999); empty when nothing is.
QString optionsError(const Options& options);

// Creates a new database file, or the suite's schemas in the server's database, holding the
// schema only (and the routines, on a server). On a server, Refuse fails when the schemas
// exist and Replace drops them first; the login is the address's own (sinks.h). Throws
// std::runtime_error.
void createSchema(const QString& target, Existing existing = Existing::Refuse);
// The same with the demo data; the same seed gives the same rows on either store.
// The handcrafted cases (keys 1 to scenarioGaugings()) are always written, the rest are
// generated from the seed, so the file holds max(gaugings, scenarioGaugings()) gaugings. The
// demo user (config::userName()) may see every company; the role of config::roleName() gets
// config::rolePassword().
void createDemo(const QString& target, const Options& options, Existing existing = Existing::Refuse);

// Number of handcrafted gaugings.
qint64 scenarioGaugings();

} // namespace morva::demo
