#pragma once
// Fixtures for the widget kit's tests: an in-memory data set and keyboard helpers.
#include "platform/db/dataset.h"

#include <QStringList>
#include <QVariant>
#include <vector>

class QWidget;

namespace testui {

// Rows held in memory, editable through cached updates; counts the rows fetched.
class MemorySet : public db::DataSet {
public:
    struct Column {
        QString name;
        db::FieldType type;
    };
    MemorySet(std::vector<Column> columns, std::vector<std::vector<QVariant>> rows);
    ~MemorySet() override;
    int fetched = 0;

protected:
    std::vector<DataSet::Column> openCursor() override;
    bool fetchRow(std::vector<QVariant>& row) override;
    void closeCursor() override {}

private:
    std::vector<Column> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    size_t m_next = 0;
};

// ID (integer), NAME (text) and PRICE (float) for rows 1..count: "name<i>", i * 1.5.
MemorySet* itemSet(int count);

// Types text into the focused widget one key at a time; non-ASCII characters go as key events
// with text only (QTest::keyClicks cannot send them).
void typeText(QWidget* widget, const QString& text);

} // namespace testui
