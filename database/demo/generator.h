#pragma once
// The two halves of the demo data: the registers (companies, people, vehicles) and the gaugings.
#include "database/demo/demo.h"
#include "database/demo/inserter.h"
#include "database/demo/random.h"

#include <QStringList>
#include <vector>



namespace morva::demo {

// Codes the gaugings refer to.
constexpr int kCompanies = 4;          // companies 1..4
constexpr int kScenarioVehicles = 30;  // vehicles 1..30 carry the handcrafted gaugings
constexpr int kFirstEmployee = 101;    // employees 101..
constexpr int kCarriers = 12;          // carriers 1..12
constexpr int kOutsideDriver = 9001;   // a driver code that is no employee
constexpr int kHistoryDays = 5000;     // no date lies further back before the reference date

struct Registers {
    int vehicles = 0;                // vehicles 1..vehicles
    std::vector<int> usualDriver;    // by vehicle code; 0 when the vehicle has none
    std::vector<int> homeCompany;    // by vehicle code
    QStringList employeeNames;       // by code - kFirstEmployee
};

Registers writeRegisters(RowSink& db, Random& random, qint64 gaugings, const Options& options);
void writeGaugings(RowSink& db, Random& random, const Registers& registers, const Options& options);

} // namespace morva::demo
