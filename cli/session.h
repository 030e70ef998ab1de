#pragma once
// The session work the commands share: what the suite's host runs on a connection before the
// module works on it, and the check of the company a command is asked to list.
#include <QString>

namespace morva::cli {

// The role, the national settings and the session's current company, on the database
// component of that name. Throws db::Error.
void prepareSession(const QString& databaseName, double company);

// What the commands that read the register do instead, on a connection of their own: the
// national settings (numbers inside texts the database builds read as on the screen) and the
// session's current company (whose logo the reports print).
void prepareRegisterSession(const QString& databaseName, qint64 company);

// The register only offers the companies of its company list; a company outside it is an error
// rather than an empty register, which would read as "no gaugings". Throws std::runtime_error
// whose message starts "morva-host COMMAND: ".
void checkCompany(const QString& databaseName, const QString& userName, qint64 company,
                  const QString& command);

} // namespace morva::cli
