/*
 * Builds the pieces the lookup dialogs share: the white top strip with its OK and Cancela buttons,
 * a right-click menu hookup, hiding of ROWID columns, column fitting, and a scope guard that
 * closes a data set. The functions keep no state between calls. fitColumns measures only columns
 * that are shown when it runs, so a ROWID column hidden by hideRowId beforehand is left
 * unmeasured.
 */
#include "dialogs/pesquisa_kit.h"

#include "platform/db/dataset.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/design.h"
#include "platform/ui/form.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QHeaderView>
#include <QMenu>
#include <QPointer>

namespace morva::dialogs {

LookupToolBar addLookupToolBar(ui::Form* form, int toolBarHeight, bool framed)
{
    // Value-initialised, so topStrip and bevel stay null when framed is false.
    LookupToolBar bar {};
    bar.panel = form->add<ui::Panel>(QStringLiteral("Panel_ToolBar"), form);
    bar.panel->setBevel(ui::BevelKind::None);
    bar.panel->setColor(Qt::white);
    ui::align(bar.panel, ui::Align::Top, 37);
    if (framed) {
        // Only when framed: a 5-high white strip inside Panel_ToolBar, added before ToolBar2.
        bar.topStrip = form->add<ui::Panel>(QStringLiteral("Panel_TopToolBar"), bar.panel);
        bar.topStrip->setBevel(ui::BevelKind::None);
        bar.topStrip->setColor(Qt::white);
        ui::align(bar.topStrip, ui::Align::Top, 5);
    }
    bar.toolBar = form->add<ui::ToolBar>(QStringLiteral("ToolBar2"), bar.panel);
    bar.toolBar->setColor(Qt::white);
    ui::align(bar.toolBar, ui::Align::Top, toolBarHeight);
    if (framed) {
        bar.bevel = form->add<ui::Bevel>(QStringLiteral("Bevel_Panel"), bar.panel);
        ui::align(bar.bevel, ui::Align::Bottom, 3);
    }
    bar.ok = form->add<ui::SpeedButton>(QStringLiteral("B_OK"));
    bar.ok->setup(QStringLiteral("&OK"), {}, ui::Glyph::Next);
    bar.toolBar->addControl(bar.ok);
    bar.cancel = form->add<ui::SpeedButton>(QStringLiteral("B_Cancela"));
    bar.cancel->setup(QStringLiteral("&Cancela"), {}, ui::Glyph::Exit);
    bar.toolBar->addControl(bar.cancel);
    return bar;
}

void showsMenu(QWidget* control, QMenu* menu)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is held through a QPointer, so once it is destroyed a right click does nothing
    // instead of touching a dead object.
    ui::connectGuarded(control, &QWidget::customContextMenuRequested, control,
                       [control, m = QPointer<QMenu>(menu)](const QPoint& at) {
                           if (m)
                               m->popup(control->mapToGlobal(at));
                       });
}

void hideRowId(ui::DBGrid* grid)
{
    data::DataSetModel* model = grid->dataModel();
    db::DataSet* data = model->dataSet();
    for (int c = 0; c < model->columnCount(); ++c) {
        const int f = model->fieldIndex(c);
        // A column is hidden only when it maps to a valid field index whose upper-cased name is
        // ROWID; with no data set or an unmapped column it stays shown, and every other column is
        // shown again explicitly.
        const bool rowid = data && f >= 0 && f < data->fieldCount()
                           && data->field(f).fieldName().toUpper() == QLatin1String("ROWID");
        grid->setColumnHidden(c, rowid);
    }
}

void fitColumns(ui::DBGrid* grid)
{
    // Rows are fetched as the grid shows them: fetch those that fill it before measuring.
    data::DataSetModel* model = grid->dataModel();
    // Visible rows are the viewport height over the row height plus one for a partly shown row,
    // and qMax stops a zero row height from dividing by zero; for example 400 / 20 + 1 gives 21.
    const int rows = grid->viewport()->height() / qMax(1, grid->verticalHeader()->defaultSectionSize()) + 1;
    // Fetches until that many rows are loaded or the data set has no more, so a short result stops
    // early.
    while (model->rowCount() < rows && model->canFetchMore({}))
        model->fetchMore({});
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        grid->resizeColumnToContents(c);
        // Caps the fitted width at kMaxFitWidth scaled to the screen; narrower contents keep their
        // fitted width.
        grid->setColumnWidth(c, qMin(grid->columnWidth(c), ui::scaled(kMaxFitWidth)));
    }
}

// Any exception from close is swallowed, because an exception leaving a destructor during stack
// unwinding ends the program.
ClosesOnReturn::~ClosesOnReturn()
{
    try {
        m_dataSet.close();
    } catch (...) {
        // Closing a cursor that is already gone; nothing is left open either way.
    }
}

} // namespace morva::dialogs
