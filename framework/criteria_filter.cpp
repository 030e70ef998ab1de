/*
 * Turns rows of user criteria, each a connector, field, operator word and one or two values, into
 * a filtered statement and runs it. montaFiltro cuts the statement at its WHERE and ORDER BY
 * markers and writes one WHERE marker plus one condition line per criterion. It returns both the
 * full statement and a trial copy ending in an always-false condition. aplicaFiltro classes each
 * field by its data type, opens the trial with the query's parameter values to check that it runs,
 * and only then opens the real query. Any criterion that cannot become SQL stops the build and
 * leaves the query unchanged.
 */
#include "framework/criteria_filter.h"

#include "framework/clause_markers.h"
#include "platform/db/query.h"
#include "platform/data/formats.h"
#include "suite/sql_vocabulary.h"

#include <QRegularExpression>
#include <array>

namespace morva::framework {

namespace {

struct Operador {
    const char* palavra;
    const char* sql;
};

// INICIADO, FINALIZADO and CONTENDO all map to LIKE and differ only in where comCuringas puts the
// % signs.
constexpr std::array<Operador, 12> kOperadores{{
    {"IGUAL", "="},
    {"DIFERENTE", "<>"},
    {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},
    {"MENOR IGUAL", "<="},
    {"INICIADO", "LIKE"},
    {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"},
    {"ENTRE", "BETWEEN"},
    {"DENTRO", "IN"},
    {"NULO", "IS NULL"},
}};

bool numeroSimples(const QString& texto)
{
    // Optional sign, digits, then optionally a dot and digits: 12 and -3.5 match, while 1e3, .5,
    // 1,5 and empty text do not.
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return numero.match(texto).hasMatch();
}

bool levaMarcador(const QString& valor)
{
    // A value holding a marker text is refused, because the markers are what later rewrites search
    // for to find where to cut.
    return valor.contains(sql::kWhereMarker) || valor.contains(sql::kOrderByMarker);
}

// The date separator of the short date format ("dd/mm/yyyy" gives '/').
QChar separadorData()
{
    // Takes the first character that is neither a letter nor a quote; a format with none falls
    // back to '/'.
    for (QChar c : data::formats().shortDateFormat())
        if (!c.isLetter() && c != QLatin1Char('\''))
            return c;
    return QLatin1Char('/');
}

enum class Falha { Nenhuma, Data, Regra };

// The literal of one value for the field's class, after the LIKE wildcards were applied.
Falha literal(const QString& valor, ClasseCampo classe, QString& saida)
{
    // Falha::Data means a date the short format cannot read, reported to the caller on its own;
    // Falha::Regra covers every other refusal.
    if (levaMarcador(valor))
        return Falha::Regra;
    switch (classe) {
    case ClasseCampo::Texto:
        saida = literalTexto(valor);
        return Falha::Nenhuma;
    case ClasseCampo::Data:
        if (auto d = literalData(valor)) {
            saida = *d;
            return Falha::Nenhuma;
        }
        return Falha::Data;
    case ClasseCampo::Numero:
        if (auto n = literalNumero(valor)) {
            saida = *n;
            return Falha::Nenhuma;
        }
        return Falha::Regra;
    }
    return Falha::Regra;
}

QString comCuringas(const QString& palavra, const QString& valor)
{
    if (palavra == QLatin1String("INICIADO"))
        return valor + QLatin1Char('%');
    if (palavra == QLatin1String("FINALIZADO"))
        return QLatin1Char('%') + valor;
    if (palavra == QLatin1String("CONTENDO"))
        return QLatin1Char('%') + valor + QLatin1Char('%');
    return valor;
}

} // namespace

QStringList palavrasOperador()
{
    QStringList palavras;
    for (const Operador& o : kOperadores)
        palavras << QString::fromLatin1(o.palavra);
    // Sorted alphabetically for the operator list, whatever the table order.
    palavras.sort();
    return palavras;
}

QString operadorSql(const QString& palavra)
{
    // Exact, case-sensitive match; an unknown word gives empty text, which montaFiltro treats as
    // failure.
    for (const Operador& o : kOperadores)
        if (palavra == QLatin1String(o.palavra))
            return QString::fromLatin1(o.sql);
    return {};
}

QString literalTexto(const QString& valor)
{
    QString interno = valor;
    // Each quote is doubled, so d'agua gives 'd''agua'.
    interno.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + interno + QLatin1Char('\'');
}

std::optional<QString> literalData(const QString& valor)
{
    const QDate data = data::formats().parseDate(valor);
    if (!data.isValid())
        return std::nullopt;
    const QChar sep = separadorData();
    // Day and month are padded to two digits and the year to four, joined by the format's
    // separator; day 7 and month 3 give 07 and 03.
    const QString texto = QStringLiteral("%1%2%3%4%5")
                              .arg(data.day(), 2, 10, QLatin1Char('0'))
                              .arg(sep)
                              .arg(data.month(), 2, 10, QLatin1Char('0'))
                              .arg(sep)
                              .arg(data.year(), 4, 10, QLatin1Char('0'));
    return QStringLiteral("TO_DATE('") + texto + QStringLiteral("', 'DD-MM-YYYY')");
}

std::optional<QString> literalNumero(const QString& valor)
{
    if (!numeroSimples(valor))
        return std::nullopt;
    return valor;
}

std::optional<QString> listaDentro(const QString& valor)
{
    // Accepts a comma-separated list of quoted texts or simple numbers, with blanks around items,
    // and returns it unchanged in parentheses; 1, 2 gives (1, 2).
    const QString lista = valor.trimmed();
    if (levaMarcador(lista))
        return std::nullopt;
    const qsizetype n = lista.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && lista[i].isSpace())
            ++i;
        if (i < n && lista[i] == QLatin1Char('\'')) {
            // A quoted literal: inner quotes come doubled.
            ++i;
            bool fechado = false;
            while (i < n) {
                if (lista[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && lista[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    fechado = true;
                    break;
                }
                ++i;
            }
            // An unterminated quote fails the whole list.
            if (!fechado)
                return std::nullopt;
        } else {
            const qsizetype inicio = i;
            while (i < n && lista[i] != QLatin1Char(',') && !lista[i].isSpace())
                ++i;
            // An unquoted item runs to the next comma or blank and must be a simple number, so an
            // empty item as in 1,,2 or an empty list fails here.
            if (!numeroSimples(lista.mid(inicio, i - inicio)))
                return std::nullopt;
        }
        while (i < n && lista[i].isSpace())
            ++i;
        if (i == n)
            break;
        // Anything but a comma between items fails, so 1 2 is refused.
        if (lista[i] != QLatin1Char(','))
            return std::nullopt;
        ++i;
    }
    return QLatin1Char('(') + lista + QLatin1Char(')');
}

FiltroMontado montaFiltro(const QStringList& comando, const QList<Criterio>& criterios,
                          const std::function<std::optional<ClasseCampo>(const QString&)>& classeDe)
{
    FiltroMontado r;
    QStringList trabalho = comando;
    QStringList ordem;
    const int w = sql::markerLine(trabalho, sql::kWhereMarker);
    const int o = sql::markerLine(trabalho, sql::kOrderByMarker);
    // The order block is set aside and appended again at the end, and everything from the WHERE
    // marker on is dropped, so a new filter replaces the old one instead of stacking on it.
    if (o >= 0) {
        ordem = trabalho.mid(o);
        trabalho.erase(trabalho.begin() + o, trabalho.end());
    }
    if (w >= 0 && w < trabalho.size())
        trabalho.erase(trabalho.begin() + w, trabalho.end());

    for (int linha = 0; linha < criterios.size(); ++linha) {
        const Criterio& c = criterios[linha];
        QString conector;
        // The connector is read only from the second row on: E gives AND, OU gives OR and anything
        // else aborts; the first row's connector is ignored.
        if (linha > 0) {
            const QString e = c.conector.trimmed();
            if (e == QLatin1String("E"))
                conector = QStringLiteral("AND");
            else if (e == QLatin1String("OU"))
                conector = QStringLiteral("OR");
            else
                return r;
        }
        const QString palavra = c.operador.trimmed();
        const QString sql = operadorSql(palavra);
        const QString campo = c.campo.trimmed();
        const std::optional<ClasseCampo> classe = classeDe(campo);
        // An unknown operator word or a field the caller cannot class ends the build without
        // setting Ok.
        if (sql.isEmpty() || !classe)
            return r;

        QString valor;
        // DENTRO takes its list from valor1 as written, without classing it by field; NULO takes
        // no value at all.
        if (palavra == QLatin1String("DENTRO")) {
            const auto lista = listaDentro(c.valor1);
            if (!lista)
                return r;
            valor = *lista;
        } else if (palavra != QLatin1String("NULO")) {
            QString um;
            Falha f = literal(comCuringas(palavra, c.valor1.trimmed()), *classe, um);
            // ENTRE needs a second value of the same class and joins the two as the first AND the
            // second; only valor1 goes through comCuringas.
            if (f == Falha::Nenhuma && palavra == QLatin1String("ENTRE")) {
                QString dois;
                f = literal(c.valor2.trimmed(), *classe, dois);
                um += QStringLiteral(" AND ") + dois;
            }
            // A date failure in either value is reported as DataInvalida; any other failure leaves
            // the result not Ok.
            if (f == Falha::Data) {
                r.situacao = FiltroMontado::DataInvalida;
                return r;
            }
            if (f == Falha::Regra)
                return r;
            valor = um;
        }
        if (linha == 0)
            trabalho << sql::kWhereMarker << QStringLiteral("WHERE ");
        trabalho << conector + QStringLiteral("  ") + sql::quotedIdentifier(campo) + QLatin1Char(' ') + sql
                        + QLatin1Char(' ') + valor;
    }
    r.teste = trabalho;
    // The always-false tail lets the trial check that the text runs without fetching rows; with no
    // criteria there is no WHERE line yet, so the trial brings its own.
    r.teste << (criterios.isEmpty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
    // The set-aside order block goes back at the end of the real statement.
    r.comando = trabalho + ordem;
    r.situacao = FiltroMontado::Ok;
    return r;
}

ClasseCampo classeDoCampo(db::DataSet& tabela, int campo)
{
    // String and Memo class as text, DateTime as a date, and every other type falls to Numero and
    // so needs a simple number.
    switch (tabela.field(campo).dataType()) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return ClasseCampo::Texto;
    case db::FieldType::DateTime:
        return ClasseCampo::Data;
    default:
        return ClasseCampo::Numero;
    }
}

ResultadoFiltro aplicaFiltro(db::Query& tabela, const QList<Criterio>& criterios, db::Query& teste)
{
    QVariantList valores;
    // Parameter values are saved by position so that both the trial and the real query receive the
    // same values after their text changes.
    for (int i = 0; i < tabela.params().count(); ++i)
        valores << tabela.params()[i].value();
    const auto poeParametros = [&valores](db::Query& q) {
        // Copies up to the shorter of the two counts; any further parameters keep their values.
        for (int i = 0; i < q.params().count() && i < valores.size(); ++i)
            q.params()[i].setValue(valores[i]);
    };

    // A name the table does not have gives nullopt, which montaFiltro treats as an invalid
    // criterion.
    const FiltroMontado m = montaFiltro(tabela.sql(), criterios, [&tabela](const QString& nome) {
        const db::Field* f = tabela.findField(nome);
        return f ? std::optional(classeDoCampo(tabela, f->index())) : std::nullopt;
    });
    if (m.situacao == FiltroMontado::DataInvalida)
        return ResultadoFiltro::DataInvalida;
    if (m.situacao != FiltroMontado::Ok)
        return ResultadoFiltro::Invalido;

    teste.close();
    teste.setSql(m.teste);
    poeParametros(teste);
    try {
        // Any error leaves the trial inactive, which counts as invalid, and the real query is then
        // left untouched.
        teste.open();
    } catch (...) {
        // The trial only asks whether the statement runs.
    }
    const bool valido = teste.active();
    teste.close();
    if (!valido)
        return ResultadoFiltro::Invalido;

    // Only a statement whose trial ran is applied; an exception from this open reaches the caller.
    tabela.setSql(m.comando);
    poeParametros(tabela);
    tabela.open();
    return ResultadoFiltro::Aplicado;
}

} // namespace morva::framework
