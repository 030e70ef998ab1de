/*
 * Builds and edits the lookup statement as a list of lines. lookupStatement wraps the caller's SQL
 * in an inline view followed by the WHERE and ORDER BY marker lines. applySearch replaces the
 * block between the markers with one line from conditionLine and predicado, and applyTitleOrder
 * rewrites the tail from the ORDER BY marker. fullText joins the lines with CR LF, and
 * ordenaPorColunaTexto works on that whole text, cutting it at the first "where" and "order by" it
 * finds.
 */
#include "dialogs/pesquisa_sql.h"

#include "platform/db/text_case.h"
#include "suite/sql_vocabulary.h"

namespace morva::dialogs {

namespace {

// Lower case of A to Z only, so that positions in the text stay where they were.
QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
    return out;
}

// Characters from..to of s, 1-based and inclusive; empty when to < from.
QString copy1(const QString& s, qsizetype from, qsizetype to)
{
    if (to < from || from < 1)
        return {};
    return s.mid(from - 1, to - from + 1);
}

} // namespace

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    // Every code unit at or below 0x20 counts as blank: space, tab, CR, LF and the other control
    // characters; an all-blank text gives empty.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QStringList lookupStatement(const QString& sql, const QString& orderField)
{
    // The markers come after the closing parenthesis, so searches and orders act on the inline
    // view and leave the caller's own clauses inside it alone.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), sql::kWhereMarker,
                      sql::kOrderByMarker};
    if (!orderField.isEmpty())
        lines << QStringLiteral("ORDER BY ") + sql::quotedIdentifier(trimBlanks(orderField));
    return lines;
}

QString predicado(const QString& operador, const QString& valor)
{
    const QString v = trimBlanks(valor);
    // Operator names match exactly; Contendo with ab gives LIKE, the literal of %ab% and a
    // trailing space, while any other entry such as = is written as given before the quoted value.
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + sql::sqlLiteral(u'%' + v + u'%') + u' ';
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + sql::sqlLiteral(v + u'%') + u' ';
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + sql::sqlLiteral(u'%' + v) + u' ';
    return operador + u' ' + sql::sqlLiteral(v) + u' ';
}

QString conditionLine(const QString& column, const QString& operador, Caixa caixa,
                      const QString& texto)
{
    const QString quoted = sql::quotedIdentifier(column);
    QString valor, expressao;
    // Both sides are folded the same way: the value through oracleUpper or oracleLower, the column
    // inside Upper( ) or Lower( ); Identico compares both unchanged.
    switch (caixa) {
    case Caixa::Maiusculas:
        valor = db::oracleUpper(texto);
        expressao = QStringLiteral("Upper(") + quoted + u')';
        break;
    case Caixa::Minusculas:
        valor = db::oracleLower(texto);
        expressao = QStringLiteral("Lower(") + quoted + u')';
        break;
    case Caixa::Identico:
        valor = texto;
        expressao = quoted;
        break;
    }
    return QStringLiteral("WHERE ") + expressao + u' ' + predicado(operador, valor);
}

void applySearch(QStringList& lines, const QString& column, const QString& operador, Caixa caixa,
                 const QString& texto)
{
    const int W = qMax(0, sql::markerLine(lines, sql::kWhereMarker));
    const int O = qMax(0, sql::markerLine(lines, sql::kOrderByMarker));
    if (O > W)
        lines.remove(W, O - W);
    lines.insert(W, sql::kWhereMarker);
    lines.insert(W + 1, conditionLine(column, operador, caixa, texto));
}

void applyTitleOrder(QStringList& lines, const QString& fieldName)
{
    const int M = qMax(0, sql::markerLine(lines, sql::kOrderByMarker));
    // Drops the marker and everything after it, so each click replaces the previous order instead
    // of adding one.
    lines.remove(M, lines.size() - M);
    lines << sql::kOrderByMarker << QStringLiteral("ORDER BY ") + sql::quotedIdentifier(fieldName);
}

QString fullText(const QStringList& lines)
{
    QString s;
    for (const QString& line : lines)
        s += line + QStringLiteral("\r\n");
    return s;
}

QString ordenaPorColunaTexto(const QString& S, const QString& fieldName)
{
    const QString lower = asciiLower(S);
    // Positions are 1-based, 0 when absent, since indexOf gives -1; the first occurrence anywhere
    // in the text is taken, including inside the wrapped statement.
    const qsizetype W = lower.indexOf(QLatin1String("where")) + 1;
    const qsizetype O = lower.indexOf(QLatin1String("order by")) + 1;
    // The end stops two characters short, leaving out the final CR LF.
    const qsizetype end = S.size() - 2;
    QString head = S, where, order;
    if (W > 0 && O == 0) {
        where = copy1(S, W + 6, end);
        head = copy1(S, 1, W - 1);
    } else if (W == 0 && O > 0) {
        order = copy1(S, O + 9, end);
        head = copy1(S, 1, O - 1);
    } else if (W > 0 && O > 0) {
        where = copy1(S, W + 6, O - 1);
        order = copy1(S, O + 9, end);
        head = copy1(S, 1, W - 1);
    }
    QString N = head;
    if (!where.isEmpty())
        N += QStringLiteral(" where ") + trimBlanks(where);
    const QString Q = sql::quotedIdentifier(fieldName);
    // Descending is chosen only when the text already holds this field's exact ascending clause; a
    // first click, another field or a descending order all give ascending.
    const QString D = S.contains(QStringLiteral(" order by ") + Q + QStringLiteral(" ASC /* ORDER ASC */"))
                          ? QStringLiteral(" DESC /* ORDER DESC */")
                          : QStringLiteral(" ASC /* ORDER ASC */");
    // When the old order text is exactly the quoted field, with no direction after it, no order is
    // written at all.
    if (order != Q)
        N += QStringLiteral(" order by ") + Q + D;
    return N;
}

} // namespace morva::dialogs
