#pragma once
// What the commands that read the gauging register do before their query: the session prepared
// as the module prepares its own, and the company checked against the screen's company list.
#include <QString>

namespace morva::host {

// The suite's national settings (numbers inside texts the database builds read as on the
// screen) and the session's current company (whose logo the reports print).
void prepareRegisterSession(const QString& databaseName, qint64 company);

// The screen only offers the companies of its company list; a company outside it is an error
// ("morva-host COMMAND: ...") rather than an empty register, which would read as "no gaugings".
void checkCompany(const QString& command, const QString& databaseName, const QString& userName,
                  qint64 company);

} // namespace morva::host
