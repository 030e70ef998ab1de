#pragma once
// The dialogs' tests: a schema-only database on "Data_Base" with a small table of people, and a
// way to act on a modal dialog while the code under test waits in it.
#include "platform/ui/fwd.h"
#include "tests/support/base_suite.h"

#include <QStringList>
#include <QVariant>
#include <functional>

class QTimer;
class QWidget;

namespace testdlg {

// MORVA_RH.PESSOA_TESTE (CODIGO NUMBER, NOME VARCHAR2(200), APELIDO VARCHAR2(200)) beside the
// suite's schema.
class Base : public teste::BaseSuite {
public:
    Base();

    void pessoa(int codigo, const QVariant& nome, const QVariant& apelido = {});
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
