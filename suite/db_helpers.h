#pragma once
// Single questions to the database and small text tools the screens share. Each routine that
// talks to the database runs one statement on its own short-lived query on "Data_Base" and
// keeps no state between calls. Database errors propagate unless a routine says otherwise.
#include "platform/db/fwd.h"
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

// Name of a company in capitals (a to z only); "<Todas>" for a code of 0 or less.
QString NomeEmpresa(double codigoEmpresa);
// Logo of the session's current company; a null image when there is none or it cannot be read.
QImage LogotipoEmpresa();
// Database user of the connection.
QString UsuarioAtual();
// First column of "SELECT expression FROM table WHERE keyColumn = :1 [AND (extra)]", or a null
// QVariant when no row matches.
QVariant BuscaValor(const QString& tabela, const QString& campo, const QString& chave,
                    const QString& condicao, const QVariant& valor);
// Current company of the database session, as an integer variant.
QVariant EmpresaAtual();
// Next value of a sequence. Every failure becomes "Sequence NAME não existe!".
double ProximaSequencia(const QString& nomeSequencia);
// The server clock (SYSDATE).
QDateTime DataServidor();
// Whether the current record of an open data set holds changes not yet posted.
bool RegistroAlterado(db::DataSet* query);
// Replaces every occurrence, left to right, without rescanning replacements.
QString SubstituiTexto(const QString& texto, const QString& procura, const QString& troca);

// Switches the tagged optional clauses of a query's SQL text on or off, then sets the text
// again (which closes the query and re-parses its parameters).
void AlternaClausulas(db::Query& query, const QStringList& tags, bool Enable);
// The same switch on a bare text.
QString AlternaClausulasTexto(const QString& sql, const QStringList& tags, bool Enable);

// A variant that does not convert to the asked type.
class VariantConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// ifTrue when the condition converts to true, else ifFalse; throws VariantConversionError
// when the condition does not convert to a Boolean (null included).
QVariant SeEntao(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);
