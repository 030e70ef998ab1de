#pragma once
// Small pieces the three lookup dialogs share.
#include "platform/db/fwd.h"
#include "platform/ui/fwd.h"
class QMenu;
class QWidget;

namespace morva::dialogs {

// The white strip at the top of every lookup: Panel_ToolBar holding ToolBar2 (of the given
// height) with B_OK and B_Cancela, framed by Panel_TopToolBar above and Bevel_Panel below when
// asked; each component is added to the form under its name, in that order.
struct LookupToolBar {
    ui::Panel* panel;
    ui::Panel* topStrip; // null unless framed
    ui::ToolBar* toolBar;
    ui::Bevel* bevel;    // null unless framed
    ui::SpeedButton* ok;
    ui::SpeedButton* cancel;
};
LookupToolBar addLookupToolBar(ui::Form* form, int toolBarHeight, bool framed);

// A right click on the control pops up the menu.
void showsMenu(QWidget* control, QMenu* menu);

// Hides the grid's columns whose field is ROWID (in any case) and shows the others.
void hideRowId(ui::DBGrid* grid);
// Widens each shown column to the texts of the rows on screen (at most kMaxFitWidth design
// pixels), so that a description is read whole rather than cut at the default width.
void fitColumns(ui::DBGrid* grid);
constexpr int kMaxFitWidth = 320;

// Closes the data set when the scope ends, however it ends: no result set stays open between
// lookups.
class ClosesOnReturn {
public:
    explicit ClosesOnReturn(db::DataSet& dataSet) : m_dataSet(dataSet) {}
    ~ClosesOnReturn();
    ClosesOnReturn(const ClosesOnReturn&) = delete;
    ClosesOnReturn& operator=(const ClosesOnReturn&) = delete;

private:
    db::DataSet& m_dataSet;
};

} // namespace morva::dialogs
