#pragma once
// The history of one gauging, read only: when, who, what and with which program each change was
// made, oldest first; the saves of one opening of the detail screen as one change (its first
// before, its last after). Esc closes it.
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

class QTableWidget;
class TF_HistoricoAfericao : public ui::Form {
    Q_OBJECT
public:
    TF_HistoricoAfericao(QWidget* owner, qint64 id);

    QTableWidget* grdHistorico;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Fechar1;

private:
    void carrega(qint64 id);
};
