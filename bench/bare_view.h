#pragma once
// morva-bench afericao, the bare sides' grid: a plain QTableView over a model of texts with the
// screen grid's viewport size, row height and column widths.
#include "bench/afericao_bench.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QTableView>

#include <cstdio>
#include <memory>

namespace morva::bench {

// The page as texts.
class TextModel : public QAbstractTableModel {
public:
    explicit TextModel(int columns) : m_columns(columns) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? m_rows[index.row()].value(index.column()) : QVariant();
    }
    void setRows(QList<QStringList> rows);

private:
    int m_columns;
    QList<QStringList> m_rows;
};

// Texts elided on one line, as the grid draws them.
class BareView {
public:
    explicit BareView(const Request& r);
    void paint(QList<QStringList> rows);

private:
    TextModel m_model;
    QTableView m_view;
    QSize m_viewport;
};

// The opening as each bare side times it, for either store's Opening: run(rows) gives the
// first page's texts after every statement of the opening, page().read(rows) the gauging
// query's alone.
template <class Opening>
void measureOpening(const Request& r, Opening& opening, Phases& phases)
{
    phases.start();
    auto view = std::make_unique<BareView>(r);
    phases.mark("  create the form");
    QList<QStringList> page = opening.run(r.pageRows);
    phases.mark("  show (its SQL)");
    view->paint(std::move(page));
    phases.mark("  first paint");
    phases.sum("open", 0);
    view.reset();
    QCoreApplication::processEvents();
    phases.start();
    view = std::make_unique<BareView>(r);
    view->paint(opening.run(r.pageRows));
    phases.mark("open again");
    phases.start();
    const int read = int(opening.page().read(kReopenRows).size());
    phases.mark("reopen the query, read 50 rows");
    std::printf("info reopenRows %d\n", read);
}

} // namespace morva::bench
