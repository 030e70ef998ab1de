/*
 * Writes a data set's rows into an XLSX workbook through libxlsxwriter in constant-memory mode.
 * writeXlsx resolves the fields and probes the path, then builds the shared formats and each
 * column's coded words. writeRow starts a new sheet with its header whenever one is full, and
 * writeCell picks a coded word, number, date or text cell. Any failing call throws, and
 * RemoveUnlessDone then deletes the partial file.
 */
#include "platform/data/xlsx_writer.h"

#include "platform/db/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <xlsxwriter.h>

#include <optional>
#include <vector>

namespace data {

namespace {

// Excel refuses longer text in a cell.
constexpr int kMaxCellText = 32767;
constexpr int kMaxSheetName = 31;

// Excel's day number: day 1 is 1900-01-01 and it counts a 29 February 1900 that never was, so
// from March 1900 on the count runs from 1899-12-30. Empty before 1900, which it cannot show.
std::optional<double> excelSerial(const QDateTime& value, bool dateOnly)
{
    const QDate date = value.date();
    if (!date.isValid() || date < QDate(1900, 1, 1))
        return std::nullopt;
    // Counted from 30 December 1899, 1 March 1900 is day 61, Excel's number for it; before March,
    // the 31 December origin makes 1 January 1900 day 1.
    const QDate origin = date < QDate(1900, 3, 1) ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    double serial = double(origin.daysTo(date));
    if (!dateOnly)
        serial += double(value.time().msecsSinceStartOfDay()) / 86400000.0;
    return serial;
}

QString sheetName(const QString& base, int sheet)
{
    QString name = base;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char(' '));
    const QString suffix = sheet > 1 ? QStringLiteral(" (%1)").arg(sheet) : QString();
    // The base is cut so that name and suffix fit 31 characters: with " (2)", 27 are left for the
    // base.
    name = name.left(kMaxSheetName - int(suffix.size())).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    return name + suffix;
}

struct Writer {
    // Owned until workbook_close; the destructor frees it only when a throw came first.
    lxw_workbook* book = nullptr;
    lxw_format* header = nullptr;
    lxw_format* integer = nullptr;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;
    QHash<quint32, lxw_format*> fills;

    ~Writer()
    {
        if (book)
            lxw_workbook_free(book);
    }

    lxw_format* fill(quint32 colour)
    {
        // Makes one format per colour the first time that colour is asked for, then reuses it; the
        // top byte of the colour is dropped.
        lxw_format*& f = fills[colour];
        if (!f) {
            f = workbook_add_format(book);
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(colour & 0xFFFFFF));
            format_set_font_color(f, LXW_COLOR_WHITE);
            format_set_align(f, LXW_ALIGN_CENTER);
        }
        return f;
    }
};

void check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(QStringLiteral("Cannot write the spreadsheet '%1': %2")
                                     .arg(path, QString::fromUtf8(lxw_strerror(error)))
                                     .toStdString());
}

struct Column {
    const XlsxColumn* layout; // as the caller gave it
    int field;
    db::FieldType type;
    // The coded words in UTF-8 with their formats, made once rather than at every cell.
    QHash<qint64, std::pair<QByteArray, lxw_format*>> codes;
};

void writeCell(const Writer& w, lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Column& c,
               const QVariant& value, const QString& path)
{
    if (value.isNull())
        return;
    // Codes come before the field type: the value is looked up as a 64-bit integer, whatever the
    // field's type.
    if (!c.layout->codes.isEmpty()) {
        const auto code = c.codes.constFind(value.toLongLong());
        if (code != c.codes.cend())
            check(worksheet_write_string(sheet, row, col, code->first.constData(), code->second), path);
        else
            check(worksheet_write_string(sheet, row, col, QByteArray::number(value.toLongLong()).constData(),
                                         nullptr),
                  path);
        return;
    }
    switch (c.type) {
    case db::FieldType::Integer:
        check(worksheet_write_number(sheet, row, col, double(value.toLongLong()), w.integer), path);
        return;
    case db::FieldType::Float:
        check(worksheet_write_number(sheet, row, col, value.toDouble(), nullptr), path);
        return;
    case db::FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // A cell is date-only when the column asks for dates or the time is midnight; the serial
        // then has no fraction either way.
        const bool dateOnly = c.layout->asDate || dt.time() == QTime(0, 0);
        if (const auto serial = excelSerial(dt, c.layout->asDate)) {
            check(worksheet_write_number(sheet, row, col, *serial, dateOnly ? w.date : w.dateTime), path);
            return;
        }
        break; // before 1900: as text below
    }
    default:
        break;
    }
    const QString text = value.toString();
    // Text is cut to Excel's limit in UTF-16 units before it becomes UTF-8.
    const QByteArray bytes = (text.size() > kMaxCellText ? text.left(kMaxCellText) : text).toUtf8();
    check(worksheet_write_string(sheet, row, col, bytes.constData(), nullptr), path);
}

} // namespace

XlsxResult writeXlsx(db::DataSet& dataSet, const QList<XlsxColumn>& columns, const QString& path,
                     const XlsxOptions& options)
{
    std::vector<Column> cols;
    for (const XlsxColumn& layout : columns) {
        // Fields are looked up before the file is touched, so a failing lookup leaves nothing at
        // path.
        const db::Field& f = dataSet.fieldByName(layout.fieldName);
        cols.push_back({&layout, f.index(), f.dataType(), {}});
    }
    // A count of 0 gives one row per sheet, and anything above Excel's limit gives the limit.
    const qint64 perSheet = qBound<qint64>(1, options.rowsPerSheet, kXlsxMaxDataRows);

    // Refused at once rather than after the last row: the library opens the file only when the
    // workbook closes.
    {
        // Opening for writing creates or empties the file, which RemoveUnlessDone deletes on any
        // throw until done is set.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw std::runtime_error(
                QStringLiteral("Cannot write the spreadsheet '%1': %2").arg(path, probe.errorString()).toStdString());
    }
    struct RemoveUnlessDone {
        const QString& path;
        bool done = false;
        ~RemoveUnlessDone()
        {
            if (!done)
                QFile::remove(path);
        }
    } cleanup{path};

    Writer w;
    lxw_workbook_options bookOptions{};
    // Each row is flushed once it is passed, so cells must go out in row order, as writeRow writes
    // them.
    bookOptions.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    w.book = workbook_new_opt(file.constData(), &bookOptions);
    if (!w.book)
        check(LXW_ERROR_MEMORY_MALLOC_FAILED, path);
    w.header = workbook_add_format(w.book);
    format_set_bold(w.header);
    format_set_align(w.header, LXW_ALIGN_CENTER);
    format_set_bottom(w.header, LXW_BORDER_THIN);
    w.integer = workbook_add_format(w.book);
    format_set_num_format(w.integer, "0");
    w.date = workbook_add_format(w.book);
    format_set_num_format(w.date, options.dateFormat.toUtf8().constData());
    w.dateTime = workbook_add_format(w.book);
    format_set_num_format(w.dateTime, options.dateTimeFormat.toUtf8().constData());
    for (Column& c : cols)
        for (auto code = c.layout->codes.cbegin(); code != c.layout->codes.cend(); ++code)
            c.codes.insert(code.key(), {code->text.toUtf8(), w.fill(code->fill)});

    XlsxResult result;
    const lxw_col_t lastCol = lxw_col_t(cols.empty() ? 0 : cols.size() - 1);
    lxw_worksheet* sheet = nullptr;
    lxw_row_t row = 0;
    const auto closeSheet = [&] {
        // The filter spans the header and every row written on the sheet; with no columns, none is
        // set.
        if (sheet && !cols.empty())
            check(worksheet_autofilter(sheet, 0, 0, row, lastCol), path);
    };
    const auto newSheet = [&] {
        closeSheet();
        ++result.sheets;
        sheet = workbook_add_worksheet(w.book, sheetName(options.sheetName, result.sheets).toUtf8().constData());
        if (!sheet)
            check(LXW_ERROR_SHEETNAME_ALREADY_USED, path);
        for (size_t i = 0; i < cols.size(); ++i) {
            check(worksheet_set_column_pixels(sheet, lxw_col_t(i), lxw_col_t(i), uint32_t(cols[i].layout->width),
                                              nullptr),
                  path);
            check(worksheet_write_string(sheet, 0, lxw_col_t(i), cols[i].layout->caption.toUtf8().constData(),
                                         w.header),
                  path);
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // Printed as the register's listing is: across the page, every column on it, the header
        // on each page.
        worksheet_set_landscape(sheet);
        // One page wide, and as many pages tall as the rows need.
        worksheet_fit_to_pages(sheet, 1, 0);
        check(worksheet_repeat_rows(sheet, 0, 0), path);
        // row names the last row written, with the header as row 0.
        row = 0;
    };

    const auto writeRow = [&](const auto& value) {
        // row counts the sheet's data rows, so a full sheet starts a new one: with perSheet 2, the
        // third record goes to row 1 of the second sheet.
        if (qint64(row) == perSheet)
            newSheet();
        ++row;
        for (size_t i = 0; i < cols.size(); ++i)
            writeCell(w, sheet, row, lxw_col_t(i), cols[i], value(cols[i].field), path);
        ++result.rows;
    };
    // The first sheet is made even for an empty data set, so the file always has a header.
    newSheet();
    if (dataSet.isUniDirectional()) {
        // A unidirectional data set is walked by its own cursor, reading the current record's
        // fields.
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            writeRow([&](int field) { return dataSet.field(field).value(); });
    } else {
        // When the fetched rows run out, one more row is asked for; the loop ends when fetchMore
        // brings none.
        for (int r = 0; r < dataSet.fetchedCount() || dataSet.fetchMore(1) > 0; ++r)
            writeRow([&](int field) { return dataSet.valueAt(r, field); });
    }
    closeSheet();
    const lxw_error closed = workbook_close(w.book);
    w.book = nullptr; // closing frees it, also when it fails
    check(closed, path);
    cleanup.done = true;
    return result;
}

} // namespace data
