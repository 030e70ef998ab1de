/*
 * Owns a band's items and places each new one to the right of those already there; the width comes
 * from the owning report.
 */
#include "platform/report/band.h"

#include "platform/report/report.h"

#include <algorithm>

namespace report {

Band::Band(Report* report, BandKind kind, const QString& name, double heightMm)
    : height(heightMm), m_report(report), m_kind(kind), m_name(name)
{
}

double Band::width() const { return m_report->bandWidth(); }

Item* Band::add(ItemKind kind, const QString& name, double widthMm, double heightMm)
{
    // Placement follows the rightmost edge, not the last item: items at 0 wide 20 and at 30 wide
    // 10 put the next at 41.
    double left = 0;
    for (const auto& i : m_items)
        left = std::max(left, i->left + i->width + kGapMm);
    auto item = std::make_unique<Item>(kind, name);
    item->left = left;
    item->width = widthMm;
    item->height = heightMm;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void Band::remove(Item* item)
{
    // The item is destroyed, so pointers to it dangle; an item not in this band is ignored.
    std::erase_if(m_items, [item](const auto& i) { return i.get() == item; });
}

Item* Band::item(const QString& name) const
{
    for (const auto& i : m_items)
        if (i->name() == name)
            return i.get();
    return nullptr;
}

} // namespace report
