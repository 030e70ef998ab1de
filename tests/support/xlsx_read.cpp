#include "tests/support/xlsx_read.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace teste {

// Runs the Python dump script on a workbook and turns its JSON into Folha values: sheet settings,
// column widths and rows of cells. If the script cannot be run to a clean finish, its stderr is
// logged and the list is empty.
QList<Folha> lePlanilha(const QString& arquivo)
{
    QProcess p;
    // The interpreter and script paths are compile-time macros supplied by the build.
    p.start(QStringLiteral(MORVA_TEST_PYTHON3), {QStringLiteral(MORVA_TEST_XLSX_DUMP), arquivo});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "xlsx_dump.py:" << QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // Output that is not a JSON object reads as an empty object, which gives an empty list with no
    // warning.
    const QJsonObject raiz = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QList<Folha> folhas;
    for (const QJsonValue& s : raiz.value("sheets").toArray()) {
        const QJsonObject o = s.toObject();
        Folha f;
        f.nome = o.value("name").toString();
        f.congelada = o.value("freeze").toString();
        f.filtro = o.value("autofilter").toString();
        f.impressao = o.value("print").toString();
        const QJsonObject larguras = o.value("widths").toObject();
        // Widths stop at the first missing column letter and never go past Z, so widths for A, B
        // and D give two entries.
        for (char c = 'A'; c <= 'Z' && larguras.contains(QString(QChar(c))); ++c)
            f.larguras << larguras.value(QString(QChar(c))).toInt();
        for (const QJsonValue& l : o.value("rows").toArray()) {
            QList<Celula> linha;
            for (const QJsonValue& c : l.toArray()) {
                Celula celula;
                // A cell that is not a JSON object stays a default Celula, with a null value and
                // an empty type.
                if (c.isObject()) {
                    const QJsonObject co = c.toObject();
                    celula.tipo = co.value("t").toString();
                    celula.formato = co.value("f").toString();
                    celula.cor = co.value("fill").toString();
                    const QJsonValue v = co.value("v");
                    // Dates are parsed from ISO text; text that does not parse gives an invalid
                    // QDateTime.
                    if (celula.tipo == "d")
                        celula.valor = QDateTime::fromString(v.toString(), Qt::ISODate);
                    else if (celula.tipo == "n")
                        celula.valor = v.toDouble();
                    else
                        celula.valor = v.toString();
                }
                linha << celula;
            }
            f.linhas << linha;
        }
        folhas << f;
    }
    return folhas;
}

} // namespace teste
