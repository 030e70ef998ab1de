#pragma once
// The company's deleted gaugings, for a user who may see them: each one's last state and who
// deleted it when, latest first. Enter or a double click shows the gauging's whole history;
// Esc closes.
#include "platform/ui/form.h"
#include "platform/ui/fwd.h"

#include <QHash>
#include <QJsonValue>

class QTableWidget;
class TF_AfericoesExcluidas : public ui::Form {
    Q_OBJECT
public:
    TF_AfericoesExcluidas(QWidget* owner, double empresa);

    QTableWidget* grdExcluidas;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem *Historico1, *Fechar1;

    void Historico1Click(QObject* Sender);

private:
    void carrega(double empresa);
    QString veiculo(const QJsonValue& codigo);

    QHash<qint64, QString> m_placas;
};
