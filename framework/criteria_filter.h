#pragma once
// The criteria filter without its dialog: criteria rows turned into the filter section of a
// statement, the literal rules, and the run that checks the new statement with a trial that
// returns no rows before it re-opens the browse query.
//
// Every value reaches the SQL only as a literal the rules allow: text in single quotes with
// inner quotes doubled, a date as TO_DATE of digits, a plain number, or an IN list of those.
// Field names are quoted identifiers. A value that carries a clause marker is refused, since
// the next filter or sort run would take its line for a section boundary.
#include "platform/db/fwd.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace morva::framework {

struct Criterio {
    QString conector; // "E" or "OU"; ignored on the first row
    QString campo;    // a field of the browse query
    QString operador; // one of the twelve operator words
    QString valor1;
    QString valor2;   // "ENTRE" only
};

// How a field's values are written: quoted text, TO_DATE, or a plain number.
enum class ClasseCampo { Texto, Data, Numero };

// The operator words, sorted as the dialog lists them.
QStringList palavrasOperador();
// The SQL operator of a word; empty for an unknown word.
QString operadorSql(const QString& palavra);

// Literal rules; nullopt when the value breaks them.
QString literalTexto(const QString& valor);
std::optional<QString> literalData(const QString& valor); // the user's short date format
std::optional<QString> literalNumero(const QString& valor);
std::optional<QString> listaDentro(const QString& valor);

struct FiltroMontado {
    enum Situacao { Ok, DataInvalida, Invalido } situacao = Invalido;
    QStringList comando; // base section, filter section, old sort section
    QStringList teste;   // base and filter sections with "AND 1 = 0" / "WHERE 1 = 0"
};

// Builds the new statement from the old one and the criteria; classeDe gives the class of a
// field named in CAMPO (nullopt for a name the query does not have).
FiltroMontado montaFiltro(const QStringList& comando, const QList<Criterio>& criterios,
                          const std::function<std::optional<ClasseCampo>(const QString&)>& classeDe);

// The class of a field of the data set.
ClasseCampo classeDoCampo(db::DataSet& tabela, int campo);

enum class ResultadoFiltro { Aplicado, DataInvalida, Invalido };

// Builds the statement for tabela, tries it on teste (parameters kept by position) and, when
// it is valid, re-opens tabela with it. An error while re-opening propagates.
ResultadoFiltro aplicaFiltro(db::Query& tabela, const QList<Criterio>& criterios, db::Query& teste);

} // namespace morva::framework
