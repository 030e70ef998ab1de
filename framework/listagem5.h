#pragma once
// TF_Listagem5: the default listing of a browse screen. CriaRelatorio builds one column per
// column of a grid: a bold caption in the column-header band and a data text in the detail
// band, as wide as the column in the grid, placed side by side. When the columns pass the
// portrait width the page turns to landscape (once, moving the emission and page items); a
// column that still does not fit is left out, and later narrower ones are still tried. A grid
// without a data set gives an empty listing. The caller then sets QRLabel1's caption and shows
// or prints the report.
#include "framework/relatorio_default5.h"
#include "platform/ui/fwd.h"

#include <QList>

class QTableView;

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;

    // A data grid: all its columns; numbers right-justified.
    void CriaRelatorio(ui::DBGrid* Grid);
    // A table view over the kit's item model: all its columns (hidden ones too); numbers,
    // texts and dates right-justified.
    void CriaRelatorio(QTableView* cxGridTV);
    // A banded table view: its visible columns; alignment as a table view.
    void CriaRelatorio(ui::BandedGrid* cxGridBDTV);

    // Distance the emission and page items move when the page turns to landscape (units).
    static constexpr double kLandscapeShift = 328;

private:
    struct Coluna {
        QString caption;
        QString fieldName;
        int width; // design pixels, read as report units
    };
    void AdicionaColunas(db::DataSet* dataSet, const QList<Coluna>& colunas, bool gridView);
};
