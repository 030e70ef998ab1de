#pragma once
// What the two history windows (one gauging's history, the deleted gaugings) share: the
// read-only table they list in, and how an entry's values, time and user are shown.
#include "platform/ui/fwd.h"

#include <QString>
#include <QStringList>

class QTableWidget;
namespace morva::audit {
struct Entry;
}

namespace morva::gauging {

// A read-only table of whole rows filling the form, with these column titles.
QTableWidget* tabelaSomenteLeitura(ui::Form* form, const QString& nome, const QStringList& titulos);

// A value of the history (audit::changes' texts) as the screens show it: numbers with the
// module's decimal separator, dates in its date format; null is "(vazio)".
QString valorMostrado(const QString& texto);

// When the entry was written, in local time, and who wrote it (the suite's user, else the login).
QString quando(const morva::audit::Entry& entrada);
QString quem(const morva::audit::Entry& entrada);

} // namespace morva::gauging
