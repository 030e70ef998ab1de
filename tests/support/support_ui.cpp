/*
 * Test fixtures for widgets. MemorySet hands preset rows to db::DataSet through its cursor hooks
 * and counts each row it hands over. itemSet fills one with numbered items, and typeText sends a
 * string as key events.
 */
#include "tests/support/support_ui.h"

#include <QtTest>

namespace testui {

MemorySet::MemorySet(std::vector<Column> columns, std::vector<std::vector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
    setCachedUpdates(true);
}

MemorySet::~MemorySet() { close(); }

std::vector<db::DataSet::Column> MemorySet::openCursor()
{
    // Reopening starts again at the first row, while fetched keeps counting across opens.
    m_next = 0;
    std::vector<DataSet::Column> out;
    for (const Column& c : m_columns)
        out.push_back({c.name, c.type, 0});
    return out;
}

bool MemorySet::fetchRow(std::vector<QVariant>& row)
{
    if (m_next >= m_rows.size())
        return false;
    row = m_rows[m_next++];
    ++fetched;
    return true;
}

MemorySet* itemSet(int count)
{
    std::vector<std::vector<QVariant>> rows;
    // With count 2 the rows are (1, "name1", 1.5) and (2, "name2", 3.0).
    for (int i = 1; i <= count; ++i)
        rows.push_back({qint64(i), QString("name%1").arg(i), i * 1.5});
    return new MemorySet({{"ID", db::FieldType::Integer},
                          {"NAME", db::FieldType::String},
                          {"PRICE", db::FieldType::Float}},
                         std::move(rows));
}

void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Control characters below 128 fail isPrint and also take the text-only path.
        if (c.unicode() < 128 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace testui
