#pragma once
// morva-bench afericao, the bare sides' grid: a plain QTableView over a model of texts with the
// screen grid's viewport size, row height and column widths.
#include "bench/afericao_bench.h"

#include <QAbstractTableModel>
#include <QTableView>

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

} // namespace morva::bench
