#pragma once
int benchAfericao(int argc, char** argv); // bench_afericao.cpp
int benchEngine(int argc, char** argv);   // bench_engine.cpp
int benchRegister(int argc, char** argv); // bench_register.cpp
int benchGrid(int argc, char** argv);     // bench_grid.cpp
int benchListing(int argc, char** argv);  // bench_listing.cpp
int benchListingRegister(int argc, char** argv); // bench_listing_register.cpp (listing --gaugings N)
int benchRegistry(int argc, char** argv); // bench_registry.cpp
int benchLookup(int argc, char** argv);   // bench_lookup.cpp
int benchAgreement(int argc, char** argv); // bench_agreement.cpp
int benchFailover(int argc, char** argv);  // bench_failover.cpp
int benchAudit(int argc, char** argv);     // bench_audit.cpp
int benchDemo(int argc, char** argv);      // bench_demo.cpp
int benchChart(int argc, char** argv);     // bench_chart.cpp
int benchXlsx(int argc, char** argv);      // bench_xlsx.cpp
int benchRows(int argc, char** argv);     // bench_rows.cpp
