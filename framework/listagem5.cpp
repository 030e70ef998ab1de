/*
 * Builds a printed listing from whichever grid a browse screen uses. The constructor adjusts sizes
 * and positions in the report layout, hides two shapes and adds a grey column-header band and a
 * white detail band. Each CriaRelatorio overload reads its grid's data set and its columns'
 * caption, field name and width into Coluna entries. AdicionaColunas then puts one header label
 * and one detail text per entry, switching the page to landscape when a column runs past the band.
 */
#include "framework/listagem5.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/report/units.h"
#include "platform/ui/banded_grid.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_grid.h"

#include <QHeaderView>
#include <QTableView>

using report::units;

namespace {

db::DataSet* dataSetOf(db::DataSource* source) { return source ? source->dataSet() : nullptr; }

Qt::Alignment alignmentFor(db::FieldType type, bool gridView)
{
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
        return Qt::AlignRight;
    case db::FieldType::String:
    case db::FieldType::DateTime:
        // Numbers align right everywhere; strings and dates align right only for the two view
        // overloads and left for a data grid; other types, or no field, align left.
        return gridView ? Qt::AlignRight : Qt::AlignLeft;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    QRBand2->height = units(66);
    QRLabel1->top = units(40);
    QRImage1->height = units(61);
    QRShape2->visible = false;
    for (report::Item* item : {QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->top = units(4);
    QRLabel5->left = units(393);
    QRSysData1->left = units(451);
    ShapeRodape->visible = false;
    QRBand4->frameTop = true;

    ColumnHeaderBand1 = Report().addBand(report::BandKind::ColumnHeader,
                                         QStringLiteral("ColumnHeaderBand1"), units(20));
    ColumnHeaderBand1->background = QColor(192, 192, 192);
    DetailBand1 = Report().addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), units(17));
    DetailBand1->background = Qt::white;
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid* Grid)
{
    db::DataSet* ds = dataSetOf(Grid ? Grid->dataSource() : nullptr);
    QList<Coluna> colunas;
    if (ds)
        for (const ui::GridColumn& c : Grid->columns())
            colunas.append({c.title.isEmpty() ? c.fieldName : c.title, c.fieldName, c.width});
    AdicionaColunas(ds, colunas, false);
}

void TF_Listagem5::CriaRelatorio(QTableView* cxGridTV)
{
    auto* model = cxGridTV ? qobject_cast<data::DataSetModel*>(cxGridTV->model()) : nullptr;
    db::DataSet* ds = model ? model->dataSet() : nullptr;
    QList<Coluna> colunas;
    if (ds) {
        // Widths in design pixels; a hidden column has no width in the view, so it takes the
        // header's default.
        const double dpi = cxGridTV->logicalDpiX();
        QHeaderView* header = cxGridTV->horizontalHeader();
        for (int c = 0; c < model->columnCount(); ++c) {
            const int field = model->fieldIndex(c);
            const int pixels = cxGridTV->isColumnHidden(c) ? header->defaultSectionSize()
                                                           : cxGridTV->columnWidth(c);
            colunas.append({model->headerData(c, Qt::Horizontal).toString(),
                            field >= 0 ? ds->field(field).fieldName() : QString(),
                            qRound(pixels * 96.0 / dpi)});
        }
    }
    AdicionaColunas(ds, colunas, true);
}

void TF_Listagem5::CriaRelatorio(ui::BandedGrid* cxGridBDTV)
{
    db::DataSet* ds = cxGridBDTV && cxGridBDTV->dataModel() ? cxGridBDTV->dataModel()->dataSet()
                                                             : nullptr;
    QList<Coluna> colunas;
    if (ds)
        for (const ui::BandedColumn& c : cxGridBDTV->columns())
            if (c.visible)
                colunas.append({c.caption, c.fieldName, c.width});
    AdicionaColunas(ds, colunas, true);
}

void TF_Listagem5::AdicionaColunas(db::DataSet* dataSet, const QList<Coluna>& colunas, bool gridView)
{
    // The report's data set is set first, also when null; with no data set no columns are added.
    Report().dataSet = dataSet;
    if (!dataSet)
        return;
    for (const Coluna& c : colunas) {
        // A closed data set or an unknown field name gives no field, so the column aligns left.
        db::Field* field = dataSet->active() ? dataSet->findField(c.fieldName) : nullptr;
        const Qt::Alignment alignment =
            alignmentFor(field ? field->dataType() : db::FieldType::Unknown, gridView);

        report::Item* label = ColumnHeaderBand1->add(report::ItemKind::Label, QString(), units(c.width),
                                                     ColumnHeaderBand1->height);
        label->autoSize = false;
        label->caption = c.caption;
        label->points = 9.75; // the report's "Arial" -13
        label->bold = true;
        label->alignment = alignment;
        label->top = units(3);

        report::Item* text = DetailBand1->add(report::ItemKind::DBText, QString(), label->width,
                                              DetailBand1->height);
        text->autoSize = false;
        text->fieldName = c.fieldName;
        text->points = 9.75;
        // The detail text sits under its label with the same left edge and width.
        text->left = label->left;
        text->top = units(2);
        text->alignment = alignment;

        // The first column to pass the band's right edge turns a portrait report to landscape once
        // and shifts QRLabel5, QRSysData1, QRLabel6 and QRSysData2 right by kLandscapeShift; the
        // 1e-6 keeps a column ending exactly on the edge inside.
        const double bandWidth = DetailBand1->width() + 1e-6;
        if (text->left + text->width > bandWidth
            && Report().orientation() == report::Orientation::Portrait) {
            Report().setOrientation(report::Orientation::Landscape);
            for (report::Item* item : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
                item->left += units(kLandscapeShift);
        }
        // Checked again against the band width after any switch: a column that still does not fit
        // is removed from both bands and so is left out of the listing.
        if (text->left + text->width > DetailBand1->width() + 1e-6) {
            ColumnHeaderBand1->remove(label);
            DetailBand1->remove(text);
        }
    }
}
