#pragma once
// The commands of morva-host, one file each. Each takes the arguments after the command name
// and returns the process exit status; errors go to stderr.
#include <QStringList>

int cmdInitDemo(const QStringList& args); // cmd_init_demo.cpp
int cmdSql(const QStringList& args);      // cmd_sql.cpp
int cmdRun(const QStringList& args);      // cmd_run.cpp
int cmdList(const QStringList& args);     // cmd_list.cpp
int cmdRegistry(const QStringList& args); // cmd_registry.cpp
