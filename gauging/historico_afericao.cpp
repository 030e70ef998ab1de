/*
 * Shows the audit trail of one gauging in a read-only table, one row per entry. The constructor
 * builds the table through tabelaSomenteLeitura and a popup menu whose Fechar item (Esc) closes
 * the form, then fills the table once with carrega. carrega reads the trail for the id, merges
 * entries with foldOpenings, and writes when, who, operation, program and one line per changed
 * field, each field under its screen caption.
 */
#include "gauging/historico_afericao.h"

#include "gauging/historico_tela.h"

#include "database/audit/trail.h"
#include "platform/ui/popup_menu.h"
#include "suite/sql_vocabulary.h"

#include <QTableWidget>

namespace {

// The captions the detail screen gives the gauging's fields.
QString legenda(const QString& campo)
{
    // The keys are lower-case column names and the lookup is case-sensitive; a field not in the
    // table shows under its own name, since value(campo, campo) returns the key when it is absent.
    static const QHash<QString, QString> legendas {
        {"id_equipamento_ctl_temperatura", "Código"},
        {"codigo_empresa", "Empresa"},
        {"codigo_equipamento", "Equipamento"},
        {"tipo_equipamento", "Tipo"},
        {"data_conferencia", "Data"},
        {"sequencial_transportadora", "Transportadora"},
        {"codigo_motorista", "Motorista"},
        {"nome_motorista", "Nome do Motorista"},
        {"odometro_horimetro", "Odômetro/Horímetro"},
        {"marca_equipamento_frio", "Marca do Equip. de Frio"},
        {"data_hora_finalizacao", "Finalização"},
        {"temperatura_veiculo", "Temp. Veículo"},
        {"temperatura_termometro", "Temp. Termômetro"},
        {"observacao", "Observação"},
        {"desvio", "Desvio"},
    };
    return legendas.value(campo, campo);
}

QString operacao(const QString& op)
{
    if (op == QLatin1String("I"))
        return QStringLiteral("Inclusão");
    if (op == QLatin1String("D"))
        return QStringLiteral("Exclusão");
    return QStringLiteral("Alteração");
}

} // namespace

TF_HistoricoAfericao::TF_HistoricoAfericao(QWidget* owner, qint64 id) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_HistoricoAfericao"));
    setCaption(QStringLiteral("Histórico da Aferição %1").arg(id));
    setClientSize(760, 320);

    grdHistorico = morva::gauging::tabelaSomenteLeitura(
        this, QStringLiteral("grdHistorico"),
        {QStringLiteral("Quando"), QStringLiteral("Usuário"), QStringLiteral("Operação"), QStringLiteral("Programa"),
         QStringLiteral("Alterações")});
    grdHistorico->setWordWrap(true);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    Fechar1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Fechar1"), QStringLiteral("&Fechar"),
                                                    QKeySequence(Qt::Key_Escape)));
    Fechar1->onClick = [this](QObject*) { setModalResult(ui::mrCancel); };
    setPopupMenu(PopupMenu1);

    carrega(id);
}

void TF_HistoricoAfericao::carrega(qint64 id)
{
    const QList<morva::audit::Entry> entradas =
        morva::audit::foldOpenings(morva::audit::history(morva::sql::kDataBase, id));
    grdHistorico->setRowCount(int(entradas.size()));
    for (int linha = 0; linha < entradas.size(); ++linha) {
        const morva::audit::Entry& e = entradas[linha];
        QStringList alteracoes;
        for (const morva::audit::Change& c : morva::audit::changes(e))
            alteracoes << (e.operacao == QLatin1String("U")
                               ? QStringLiteral("%1: %2 → %3").arg(legenda(c.field), morva::gauging::valorMostrado(c.before), morva::gauging::valorMostrado(c.after))
                               : QStringLiteral("%1: %2").arg(legenda(c.field),
                                                              morva::gauging::valorMostrado(c.after.isNull() ? c.before : c.after)));
        // An entry whose change list is empty still gets a line, so the cell is never blank.
        if (alteracoes.isEmpty())
            alteracoes << QStringLiteral("Nenhum campo alterado");
        const QStringList celulas {morva::gauging::quando(e), morva::gauging::quem(e), operacao(e.operacao),
                                   e.programa, alteracoes.join(QLatin1Char('\n'))};
        for (int col = 0; col < celulas.size(); ++col) {
            // Items are aligned top-left so a multi-line changes cell reads from the top beside
            // the single-line cells; the table takes each item through setItem.
            auto* item = new QTableWidgetItem(celulas[col]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            grdHistorico->setItem(linha, col, item);
        }
    }
    // Sizing runs once all rows are filled; with word wrap on, each row grows to hold its joined
    // change lines.
    grdHistorico->resizeColumnsToContents();
    grdHistorico->resizeRowsToContents();
    // Selects the last row; an empty history selects nothing.
    if (!entradas.isEmpty())
        grdHistorico->selectRow(int(entradas.size()) - 1);
}
