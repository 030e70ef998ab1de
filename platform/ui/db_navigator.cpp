/*
 * Two flat tool buttons that act on the data source's data set: + inserts a record, - deletes the
 * current one. The source is set separately and may be null, so each click checks it, and each
 * action runs inside guard.
 */
#include "platform/ui/db_navigator.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/ui/design.h"
#include "platform/ui/guard.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

DBNavigator::DBNavigator(QWidget* parent)
    : QWidget(parent), m_insert(new QToolButton(this)), m_delete(new QToolButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (auto [button, text, tip] : {std::tuple{m_insert, "+", "Inserir registro"},
                                     std::tuple{m_delete, "-", "Excluir registro"}}) {
        button->setText(QString::fromLatin1(text));
        button->setToolTip(QString::fromUtf8(tip));
        button->setAutoRaise(true);
        // NoFocus leaves the focus on the control being edited when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(scaled(24), scaled(24));
        row->addWidget(button);
    }
    // Deleting asks nothing, as the layouts set it.
    connectGuarded(m_insert, &QToolButton::clicked, this, [this] {
        guard([&] {
            if (m_source && m_source->dataSet())
                m_source->dataSet()->insert();
        });
    });
    connectGuarded(m_delete, &QToolButton::clicked, this, [this] {
        guard([&] {
            // An empty data set has no current record to delete, so the click does nothing.
            if (db::DataSet* ds = m_source ? m_source->dataSet() : nullptr; ds && !ds->isEmpty())
                ds->deleteRecord();
        });
    });
}

} // namespace ui
