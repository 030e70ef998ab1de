/*
 * Helpers shared by the history windows: building a read-only list table, and turning an audit
 * entry's raw texts, time and user into what the screens display.
 */
#include "gauging/historico_tela.h"

#include "database/audit/trail.h"
#include "platform/data/formats.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/form.h"

#include <QHeaderView>
#include <QTableWidget>

namespace morva::gauging {

QTableWidget* tabelaSomenteLeitura(ui::Form* form, const QString& nome, const QStringList& titulos)
{
    auto* tabela = form->add<QTableWidget>(nome, form);
    ui::align(tabela, ui::Align::Client);
    tabela->setColumnCount(int(titulos.size()));
    tabela->setHorizontalHeaderLabels(titulos);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setStretchLastSection(true);
    return tabela;
}

QString valorMostrado(const QString& texto)
{
    // Only a null text becomes (vazio); an empty but non-null text fails both parses below and
    // comes back unchanged.
    if (texto.isNull())
        return QStringLiteral("(vazio)");
    bool numero = false;
    const double v = texto.toDouble(&numero);
    if (numero)
        return data::formats().formatNumber(v, texto.contains('.') ? int(texto.size() - texto.indexOf('.') - 1) : 0);
    const QDateTime data = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (data.isValid())
        return data.time() == QTime(0, 0) ? data::formats().formatDate(data.date())
                                          : data::formats().formatDateTime(data);
    return texto;
}

QString quando(const morva::audit::Entry& entrada)
{
    // The stored moment is parsed as ISO with milliseconds and converted to local time; a text
    // that does not parse gives an invalid QDateTime to format.
    return data::formats().formatDateTime(QDateTime::fromString(entrada.momento, Qt::ISODateWithMs).toLocalTime());
}

QString quem(const morva::audit::Entry& entrada)
{
    // Falls back to the database login only when the suite user is empty.
    return entrada.usuario.isEmpty() ? entrada.usuarioBanco : entrada.usuario;
}

} // namespace morva::gauging
