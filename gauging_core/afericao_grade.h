#pragma once
// The register's grid as data: its bands and columns (captions, fields, design widths, the
// picture columns), which the screen builds its grid from and the spreadsheet export writes,
// so that the screen and `morva-host list --xlsx` give the same columns in the same order.
#include "platform/db/fwd.h"

#include <QHash>
#include <QList>
#include <QString>

namespace data {
struct XlsxColumn;
struct XlsxResult;
} // namespace data

namespace morva::gauging {

struct BandaGrade {
    QString legenda;
    int largura = 0; // design pixels
};

struct ColunaGrade {
    ColunaGrade(const QString& legenda, const QString& campo, int largura, int banda,
                bool comoData = false, const QHash<qint64, int>& figuras = {})
        : legenda(legenda), campo(campo), largura(largura), banda(banda), comoData(comoData),
          figuras(figuras) {}

    QString legenda;
    QString campo;
    int largura = 0; // design pixels
    int banda = 0;
    bool comoData = false;
    QHash<qint64, int> figuras; // value -> picture (kFiguraVermelha ...); a text column when empty
};

// The pictures of the status columns, in the order of the screen's image list.
enum Figura { kFiguraVermelha = 0, kFiguraAmarela = 1, kFiguraVerde = 2 };

QList<BandaGrade> bandasGrade();
QList<ColunaGrade> colunasGrade();

// What a picture stands for in the spreadsheet, where a picture cannot be filtered on: the
// column's word on the picture's colour (the colours of the screen's status pictures).
QList<data::XlsxColumn> colunasPlanilha();

// The sheets' name.
inline const QString kNomePlanilha = QStringLiteral("Aferições");

// Writes mainTable's rows from its first, as the grid lists them, to an XLSX file; a list
// longer than a sheet goes on on further sheets. Throws std::runtime_error when the file cannot
// be written. A unidirectional mainTable (a command's, with no grid) is read by its cursor and
// keeps no row. linhasPorFolha other than the default is for tests.
data::XlsxResult gravaPlanilha(db::DataSet& mainTable, const QString& arquivo, qint64 linhasPorFolha = 0);

} // namespace morva::gauging
