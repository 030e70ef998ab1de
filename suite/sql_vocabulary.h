#pragma once
// The suite's SQL vocabulary, in one place: the connection every screen names, the clause
// markers that divide a browse or lookup statement into its base, filter and sort sections,
// the quoting that keeps typed values and names from changing what a statement does, and the
// statements that open the suite's session on a connection.
#include <QString>
#include <QStringList>

namespace morva::sql {

// The database component the host hands over and every screen's statements name; constant
// initialised, since forms built during static initialisation already name it.
inline constexpr QLatin1String kDataBase{"Data_Base"};

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Index of the last line that holds the marker outside quoted text; -1 when none does. Line 0
// is the statement's head and never counts. Quoted literals and names are skipped so that a
// typed value can never pass for a marker.
int markerLine(const QStringList& lines, const QString& marker);

// A value as an SQL string literal: in single quotes, inner single quotes doubled.
QString sqlLiteral(const QString& value);
// A name as a quoted identifier: in double quotes, inner double quotes doubled.
QString quotedIdentifier(const QString& name);

// Opens the suite's session on the database component of that name: the installation's role
// (unless withRole is false: a login that holds it already), the national settings, and the
// session's current company. Throws db::Error.
void openSession(const QString& databaseName, double company, bool withRole = true);

// What the gaugings' history records of the session: the program writing (a short name such as
// "morva-host sql") and the opening of the detail screen that the saves belong to (an empty
// text ends it). Throws db::Error.
void setProgram(const QString& databaseName, const QString& program);
void setOpening(const QString& databaseName, const QString& opening);
// The session's current company.
void setCompany(const QString& databaseName, double company);

} // namespace morva::sql
