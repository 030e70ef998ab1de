#pragma once
// Small pieces the three lookup dialogs share.
class QMenu;
class QWidget;

namespace db {
class DataSet;
}
namespace ui {
class DBGrid;
}

namespace morva::dialogs {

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
