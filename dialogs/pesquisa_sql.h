#pragma once
// The statement work of the lookup dialogs, apart from their windows: the wrapped lookup
// statement with its clause markers, the search condition and the title-click orders, quoted
// as suite/sql_vocabulary.h quotes.
#include <QString>
#include <QStringList>

namespace morva::dialogs {

// How the search value and the column are compared: the three case-mode radio buttons.
enum class Caixa { Maiusculas, Minusculas, Identico };

// Leading and trailing blanks and control characters removed.
QString trimBlanks(const QString& text);

// "SELECT * FROM (", the caller's statement, ")", the two markers, and the first order when
// orderField is not blank.
QStringList lookupStatement(const QString& sql, const QString& orderField = {});

// The predicate for one operator-list entry and one search value (value trimmed first).
QString predicado(const QString& operador, const QString& valor);

// The condition line for the column (as listed), operator, case mode and typed text.
QString conditionLine(const QString& column, const QString& operador, Caixa caixa,
                      const QString& texto);

// Replaces the WHERE block (marker and condition line) by the new condition; an ORDER BY
// block after it stays.
void applySearch(QStringList& lines, const QString& column, const QString& operador, Caixa caixa,
                 const QString& texto);

// Replaces everything from the last ORDER BY marker on by an ascending order of the field.
void applyTitleOrder(QStringList& lines, const QString& fieldName);

// The title click of TF_PesquisaGlobal on a whole statement text S (every line ending in CR LF):
// the single line that re-sorts it by the field, flipping ASC and DESC on further clicks and
// keeping its WHERE part.
QString ordenaPorColunaTexto(const QString& S, const QString& fieldName);
// The statement's full text as TF_PesquisaGlobal splits it: every line followed by CR LF.
QString fullText(const QStringList& lines);

} // namespace morva::dialogs
