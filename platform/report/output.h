#pragma once
// The report's output devices besides the screen: a PDF file (text kept as text, fonts
// embedded) and a printer. Both take the pages in order (Pages::paintInOrder). Given a run's
// pages, they keep them for the caller (a viewer that shows them); given the report, the run
// is theirs, and each page goes once written.
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace report {

class Pages;
class Report;

// Writes the pages to a PDF file; throws std::runtime_error when the file cannot be written.
void writePdf(Pages& pages, const QString& path);
// A run of its own; returns the rows printed.
int writePdf(Report& report, const QString& path);

// Prints the pages on a set-up printer (page size and orientation are set here).
void print(Pages& pages, QPrinter& printer);

// What asks a person for the printer; false when they cancel. The default is QPrintDialog;
// tests install one that prints to a file.
using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
void setPrintDialog(PrintDialog dialog);
// Asks for the printer and prints; false when cancelled.
bool printWithDialog(Pages& pages, QWidget* parent);

} // namespace report
