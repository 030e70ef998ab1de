#pragma once
// A data set's rows as an XLSX workbook, as a grid shows them: chosen columns with their captions
// and widths, dates as dates, numbers as numbers, coded values as a word on a coloured cell, the
// header row frozen and filtered. Rows are written as they come (constant memory). A data set a
// grid shows is read from its first row without moving its cursor (it keeps what it fetched); a
// unidirectional one is read by its cursor from its first row, so it holds one row at a time.
#include "platform/db/fwd.h"

#include <QHash>
#include <QList>
#include <QString>
#include <stdexcept>

namespace data {

// Excel's sheet holds 1,048,576 rows; one is the header.
inline constexpr qint64 kXlsxMaxDataRows = 1048575;

struct XlsxCode {
    QString text;
    quint32 fill = 0; // 0xRRGGBB
};

struct XlsxColumn {
    QString caption;
    QString fieldName;
    int width = 64;      // pixels, as the grid's design gives them
    bool asDate = false; // a date and time written as its date
    // When not empty, the column's integer values are written as these words on these colours;
    // a value without an entry is written as its digits on no colour.
    QHash<qint64, XlsxCode> codes;
};

struct XlsxOptions {
    QString sheetName = QStringLiteral("Sheet");
    // A longer list goes on on further sheets ("Name (2)", ...), each with its header.
    qint64 rowsPerSheet = kXlsxMaxDataRows;
    QString dateFormat = QStringLiteral("dd/mm/yyyy");             // the module's short date
    QString dateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
};

struct XlsxResult {
    qint64 rows = 0;
    int sheets = 0;
};

// Throws std::runtime_error when the file cannot be written (nothing is left at path then) and
// db::Error when a column names no field or the data set fails while it is read.
XlsxResult writeXlsx(db::DataSet& dataSet, const QList<XlsxColumn>& columns, const QString& path,
                     const XlsxOptions& options = {});

} // namespace data
