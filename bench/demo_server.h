#pragma once
// The server half of morva-bench demo (bench_demo_server.cpp).
#include <QString>

// init-demo on the PostgreSQL database at the address against a bare COPY of the same rows.
int benchDemoServer(const QString& address, qint64 gaugings, int runs);
