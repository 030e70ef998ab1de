/*
 * Page geometry, band and item lookup by kind or name in creation order, and field values read at
 * the row being printed.
 */
#include "platform/report/report.h"

#include "platform/db/dataset.h"

namespace report {

Report::Report() = default;
Report::~Report() = default;

double Report::pageWidth() const
{
    // Landscape swaps the sheet's sides: an A4 sheet of 210 by 297 is 297 mm wide.
    return page.orientation == Orientation::Portrait ? page.widthMm : page.heightMm;
}

double Report::pageHeight() const
{
    return page.orientation == Orientation::Portrait ? page.heightMm : page.widthMm;
}

Band* Report::addBand(BandKind kind, const QString& name, double heightMm)
{
    m_bands.push_back(std::make_unique<Band>(this, kind, name, heightMm));
    return m_bands.back().get();
}

Band* Report::band(BandKind kind) const
{
    for (const auto& b : m_bands)
        if (b->kind() == kind)
            return b.get();
    return nullptr;
}

Band* Report::band(const QString& name) const
{
    for (const auto& b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

Item* Report::item(const QString& name) const
{
    for (const auto& b : m_bands)
        if (Item* i = b->item(name))
            return i;
    return nullptr;
}

QVariant Report::value(const QString& fieldName) const
{
    // Reads at m_row by position without moving the data set; an empty variant when no row is
    // being printed, the row is not fetched, or the field is unknown.
    if (!dataSet || !dataSet->active() || m_row < 0 || m_row >= dataSet->fetchedCount())
        return {};
    db::Field* f = dataSet->findField(fieldName);
    return f ? dataSet->valueAt(m_row, f->index()) : QVariant();
}

} // namespace report
