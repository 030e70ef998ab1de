/*
 * Lists the company's deleted gaugings in a read-only table built from the audit trail, one row
 * per entry, with each row's values taken from the JSON state the gauging had before it was
 * deleted. The constructor builds the table and the popup menu, points Enter and double click at
 * the history item, and then fills the table through carrega. carrega turns vehicle codes into
 * plates through veiculo, which caches them in m_placas for the life of the form. Historico1Click
 * opens a modal history form for the code in the selected row.
 */
#include "gauging/afericoes_excluidas.h"

#include "database/audit/trail.h"
#include "gauging/historico_afericao.h"
#include "gauging/historico_tela.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/popup_menu.h"
#include "suite/sql_vocabulary.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>

TF_AfericoesExcluidas::TF_AfericoesExcluidas(QWidget* owner, double empresa) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_AfericoesExcluidas"));
    setCaption(QStringLiteral("Aferições Excluídas"));
    setClientSize(760, 320);

    grdExcluidas = morva::gauging::tabelaSomenteLeitura(
        this, QStringLiteral("grdExcluidas"),
        {QStringLiteral("Código"), QStringLiteral("Data"), QStringLiteral("Placa"), QStringLiteral("Temp. Veículo"),
         QStringLiteral("Temp. Termômetro"), QStringLiteral("Excluída em"), QStringLiteral("Por")});

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    Historico1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Historico1"), QStringLiteral("&Histórico"),
                                                       QKeySequence(Qt::Key_Return)));
    Fechar1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Fechar1"), QStringLiteral("&Fechar"),
                                                    QKeySequence(Qt::Key_Escape)));
    Historico1->onClick = ui::on(this, &TF_AfericoesExcluidas::Historico1Click);
    Fechar1->onClick = [this](QObject*) { setModalResult(ui::mrCancel); };
    setPopupMenu(PopupMenu1);
    // A double click goes through the menu item, so the mouse and Enter both end in
    // Historico1Click.
    connect(grdExcluidas, &QTableWidget::cellDoubleClicked, this, [this] { Historico1->click(); });

    carrega(empresa);
}

// The vehicle as the register shows it: its plate, else its code.
QString TF_AfericoesExcluidas::veiculo(const QJsonValue& codigo)
{
    // A missing, null or non-numeric code gives an empty cell and runs no query.
    if (!codigo.isDouble())
        return QString();
    const qint64 valor = qint64(codigo.toDouble());
    // Each code is queried once per form, and later rows with the same vehicle read the cache. A
    // code with no equipment row is cached as its own number (42 shows "42"), so it is not queried
    // again either.
    if (!m_placas.contains(valor)) {
        db::Query placa;
        placa.setDatabaseName(morva::sql::kDataBase);
        placa.setSqlText(QStringLiteral("select numero_placa from morva_fro.equipamento where codigo_equipamento = :codigo"));
        placa.paramByName(QStringLiteral("codigo")).setAsInteger(valor);
        placa.open();
        m_placas.insert(valor, placa.isEmpty() ? QString::number(valor) : placa.field(0).asString());
    }
    return m_placas.value(valor);
}

void TF_AfericoesExcluidas::carrega(double empresa)
{
    const QList<morva::audit::Entry> excluidas = morva::audit::deletedGaugings(morva::sql::kDataBase, empresa);
    grdExcluidas->setRowCount(int(excluidas.size()));
    for (int linha = 0; linha < excluidas.size(); ++linha) {
        const morva::audit::Entry& e = excluidas[linha];
        // If the snapshot is not a JSON object, the result is an empty object, and the data, plate
        // and temperature cells are read from absent values.
        const QJsonObject antes = QJsonDocument::fromJson(e.antes.toUtf8()).object();
        const auto valor = [&antes](const char* campo) {
            return morva::gauging::valorMostrado(morva::audit::shownValue(antes.value(QLatin1String(campo))));
        };
        const QStringList celulas {QString::number(e.id),
                                   valor("data_conferencia"),
                                   veiculo(antes.value(QStringLiteral("codigo_equipamento"))),
                                   valor("temperatura_veiculo"),
                                   valor("temperatura_termometro"),
                                   morva::gauging::quando(e),
                                   morva::gauging::quem(e)};
        for (int col = 0; col < celulas.size(); ++col) {
            auto* item = new QTableWidgetItem(celulas[col]);
            // Codes and temperatures line up on their last digit, as in the register.
            if (col == 0 || col == 3 || col == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdExcluidas->setItem(linha, col, item);
        }
    }
    // Selecting the first row gives currentRow a valid row, so Enter works at once. With no rows,
    // the history item stays disabled.
    grdExcluidas->resizeColumnsToContents();
    if (!excluidas.isEmpty())
        grdExcluidas->selectRow(0);
    Historico1->setEnabled(!excluidas.isEmpty());
}

void TF_AfericoesExcluidas::Historico1Click(QObject*)
{
    const int linha = grdExcluidas->currentRow();
    // currentRow is -1 when nothing is selected.
    if (linha < 0)
        return;
    const ui::FormPtr<TF_HistoricoAfericao> historico =
        ui::createForm<TF_HistoricoAfericao>(this, grdExcluidas->item(linha, 0)->text().toLongLong());
    historico->showModal();
}
