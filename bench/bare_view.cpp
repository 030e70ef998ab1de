/*
 * Backs the bare sides' grid: TextModel swaps in a whole page of texts with one model reset, and
 * BareView sizes a QTableView from the Request so that, once shown, its viewport matches the
 * screen's before paintPage paints it.
 */
#include "bench/bare_view.h"

#include <QHeaderView>

namespace morva::bench {

void TextModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

BareView::BareView(const Request& r) : m_model(int(r.columns.size())), m_viewport(r.viewSize)
{
    m_view.setModel(&m_model);
    m_view.setWordWrap(false);
    m_view.verticalHeader()->hide();
    m_view.verticalHeader()->setDefaultSectionSize(r.rowHeight);
    m_view.resize(r.viewSize);
    for (int c = 0; c < r.columns.size(); ++c)
        m_view.setColumnWidth(c, r.columns[c].section(':', 1).toInt());
}

void BareView::paint(QList<QStringList> rows)
{
    m_model.setRows(std::move(rows));
    if (!m_view.isVisible()) {
        m_view.show();
        // Growing the window by the gap between the wanted and the actual viewport leaves the
        // viewport at r.viewSize, whatever the frame and header take; this runs only on the first
        // paint.
        m_view.resize(m_view.size() + m_viewport - m_view.viewport()->size());
    }
    paintPage(&m_view, &m_model);
}

} // namespace morva::bench
