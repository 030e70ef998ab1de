#pragma once
// An exported spreadsheet read back by an independent reader (openpyxl, through xlsx_dump.py):
// what a spreadsheet program would show of it.
#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace teste {

struct Celula {
    QVariant valor;     // number (double), text, or QDateTime for a date; null when empty
    QString tipo;       // "n", "s", "d"; empty when empty
    QString formato;    // the number format
    QString cor;        // the fill colour "RRGGBB", empty for none
};

struct Folha {
    QString nome;
    QString congelada; // the first unfrozen cell ("A2" for a frozen header row)
    QString filtro;    // the autofilter range
    QString impressao; // "orientation fitted pages-down title-rows", as openpyxl reads them
    QList<int> larguras; // pixels, per column from A
    QList<QList<Celula>> linhas; // header first
};

// The sheets of the workbook; empty with a warning when it cannot be read.
QList<Folha> lePlanilha(const QString& arquivo);

} // namespace teste
