#pragma once
// A band of a report: page header, column header, detail (once per row) or page footer, with
// its items in creation order and a before-print event run each time the band prints.
#include "platform/report/item.h"

#include <functional>
#include <memory>
#include <vector>

namespace report {

class Report;

enum class BandKind { PageHeader, ColumnHeader, Detail, PageFooter };

class Band {
public:
    Band(Report* report, BandKind kind, const QString& name, double heightMm);

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    Report* report() const { return m_report; }

    double height = 0; // mm; a detail band grows with its stretching memos
    bool visible = true;
    QColor background; // none when invalid
    bool frameTop = false; // a rule along the band's top edge
    // Runs each time the band prints, before its items are painted; Report::value() reads the
    // row being printed.
    std::function<void(Band&)> beforePrint;

    // The page's width between its margins.
    double width() const;

    // A new item to the right of the items already in the band, kGapMm apart (the first at the
    // left edge), as wide as given.
    Item* add(ItemKind kind, const QString& name, double widthMm = 0, double heightMm = 0);
    // Frees an item.
    void remove(Item* item);
    const std::vector<std::unique_ptr<Item>>& items() const { return m_items; }
    Item* item(const QString& name) const;

    static constexpr double kGapMm = 1.0;

private:
    Report* m_report;
    BandKind m_kind;
    QString m_name;
    std::vector<std::unique_ptr<Item>> m_items;
};

} // namespace report
