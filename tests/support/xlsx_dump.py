"""Prints an XLSX workbook as JSON, as a spreadsheet program would read it: per sheet its name,
frozen cell, autofilter range, column widths (pixels) and every cell's value, type, number
format and fill colour. Read with openpyxl, independent of the library that wrote it."""
import datetime
import json
import sys

import openpyxl


def cell(c):
    if c.value is None:
        return None
    if isinstance(c.value, datetime.datetime):
        kind, value = "d", c.value.isoformat(sep=" ")
    elif isinstance(c.value, (int, float)):
        kind, value = "n", c.value
    else:
        kind, value = "s", str(c.value)
    fill = None
    if c.fill is not None and c.fill.fill_type == "solid":
        fill = c.fill.fgColor.rgb[-6:]
    return {"v": value, "t": kind, "f": c.number_format, "fill": fill}


def main(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        widths = {}
        for letter, dim in ws.column_dimensions.items():
            if dim.width:
                # The width in characters of 7-pixel digits, padding included, back to pixels.
                widths[letter] = round(dim.width * 7)
        sheets.append({
            "name": ws.title,
            "freeze": ws.freeze_panes,
            "autofilter": ws.auto_filter.ref,
            # Orientation, fitted to pages, pages down (0: as many as needed), repeated rows.
            "print": "%s %s %s %s" % (ws.page_setup.orientation, ws.sheet_properties.pageSetUpPr.fitToPage,
                                      ws.page_setup.fitToHeight, ws.print_title_rows),
            "widths": widths,
            "rows": [[cell(c) for c in row] for row in ws.iter_rows()],
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
