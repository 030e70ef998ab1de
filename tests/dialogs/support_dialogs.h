#pragma once
// The dialogs' tests: a schema-only database on "Data_Base" with a small table of people, and a
// way to act on a modal dialog while the code under test waits in it.
#include "platform/db/database.h"
#include "platform/db/types.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

class QTimer;
namespace ui {
class DBGrid;
}
class QWidget;

namespace testdlg {

// MORVA_RH.PESSOA_TESTE (CODIGO NUMBER, NOME VARCHAR2(200), APELIDO VARCHAR2(200)) beside the
// suite's schema.
class Base {
public:
    Base();
    ~Base();
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    QString caminho() const { return m_caminho; }
    db::Handle handle() const { return m_handle; }
    void exec(const QString& sql, const QVariantMap& params = {});
    QVariant valor(const QString& sql, const QVariantMap& params = {});
    void pessoa(int codigo, const QVariant& nome, const QVariant& apelido = {});

private:
    QTemporaryDir m_dir;
    QString m_caminho;
    db::Handle m_handle = 0;
    std::unique_ptr<db::Database> m_database;
};

// The lookup statement of the tests: "Código" and "Nome" of every person.
inline const char* const kPessoas =
    "select codigo \"Código\", nome \"Nome\", apelido \"Apelido\" from morva_rh.pessoa_teste";

// Runs step on the modal window as soon as one is up (polled every 20 ms). Whatever step leaves
// open is closed when it returns, and after a give-up time every modal window is closed, so a
// broken test fails instead of hanging.
// Returns the polling timer; deleting it cancels the wait.
QTimer* whenModal(std::function<void(QWidget* modal)> step);

// Every value of a grid column, fetching all rows.
QStringList gridColumn(ui::DBGrid* grid, int column);

} // namespace testdlg
