/*
 * Builds the dialogs' test base: a suite base on a fixed date and time, plus an extra people table
 * created in each store's own dialect. It also gives helpers to insert people, to act on a modal
 * dialog while the code under test waits in it, and to read a whole grid column. whenModal does
 * its work on the event loop that the modal dialog itself runs.
 */
#include "tests/dialogs/support_dialogs.h"

#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testdlg {

Base::Base() : BaseSuite(QStringLiteral("MORVA"), QDateTime(QDate(2024, 3, 20), QTime(10, 0, 0)))
{
    // nativo is given the same table twice: the first statement uses the "__" file name with
    // Oracle types, the second the dotted server name with PostgreSQL types.
    nativo("CREATE TABLE morva_rh__pessoa_teste (codigo NUMBER NOT NULL PRIMARY KEY, "
           "nome VARCHAR2(200), apelido VARCHAR2(200))",
           "CREATE TABLE morva_rh.pessoa_teste (codigo numeric NOT NULL PRIMARY KEY, "
           "nome varchar(200), apelido varchar(200))");
}

void Base::pessoa(int codigo, const QVariant& nome, const QVariant& apelido)
{
    // codigo is the primary key, so inserting the same codigo twice raises a unique-key error.
    exec("insert into morva_rh.pessoa_teste (codigo, nome, apelido) values (:c, :n, :a)",
         {{"c", codigo}, {"n", nome}, {"a", apelido}});
}

QTimer* whenModal(std::function<void(QWidget*)> step)
{
    // The timer has no parent. It deletes itself with deleteLater once it finishes, or the caller
    // deletes it.
    auto* timer = new QTimer();
    timer->setInterval(20);
    QElapsedTimer started;
    started.start();
    // started is captured by value, and the copy keeps timing from the call to whenModal.
    QObject::connect(timer, &QTimer::timeout, [timer, step, started] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // alive turns null if the dialog is destroyed during the wait or in step, and the
            // later steps then skip it.
            QPointer<QWidget> alive(modal);
            // The focus a dialog sets on show arrives with the activation.
            if (!QTest::qWaitForWindowActive(modal, 3000))
                qWarning("the modal window did not become active");
            if (alive)
                step(modal);
            if (alive && alive->isVisible())
                alive->close();
        } else if (started.elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal())
                    w->close();
        }
    });
    timer->start();
    return timer;
}

QStringList gridColumn(ui::DBGrid* grid, int column)
{
    QStringList values;
    data::DataSetModel* m = grid->dataModel();
    // rowCount covers only the rows fetched so far, so every row is fetched first.
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, column).data().toString();
    return values;
}

} // namespace testdlg
