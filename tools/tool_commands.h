#pragma once
// The morva-host commands that open the register's screens offscreen. They live in a library of
// their own so that the host, which loads the module for `run`, never carries a second copy of
// the widget kit: a process has either the module's kit or this library's.
#include <QStringList>

int cmdCertificate(const QStringList& args); // cmd_certificate.cpp
int cmdListing(const QStringList& args);     // cmd_listing.cpp
int cmdChart(const QStringList& args);       // cmd_chart.cpp

// The library's one export, found by the host with dlsym: runs COMMAND ("certificate",
// "listing" or "chart") with the arguments after its name and returns the exit status (2 for a
// command it does not have).
extern "C" int MorvaTool(const char* command, const QStringList& args);
