#pragma once
// The commands of morva-host, one file each (certificate, listing and chart: tools/tool_commands.h). Each takes the arguments after the command name
// and returns the process exit status (0 success, 1 failure, 2 a wrong command line); errors
// go to stderr.
#include <QStringList>

int cmdInitDemo(const QStringList& args); // cmd_init_demo.cpp
int cmdSql(const QStringList& args);      // cmd_sql.cpp
int cmdRun(const QStringList& args);      // cmd_run.cpp
int cmdList(const QStringList& args);     // cmd_list.cpp
int cmdCheck(const QStringList& args);    // cmd_check.cpp
int cmdAudit(const QStringList& args);    // cmd_audit.cpp
int cmdRegistry(const QStringList& args); // cmd_registry.cpp
int cmdDue(const QStringList& args);      // cmd_due.cpp: 3 when a vehicle is overdue
