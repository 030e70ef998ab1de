/*
 * Implements the shared database questions and text tools. Each database routine builds a local
 * db::Query through prepareQuery, runs one statement and reads one row or one value. Null values
 * become empty text for comparison and for binding, and toBoolean gives SeEntao a strict
 * conversion that throws rather than guessing. AlternaClausulasTexto rewrites comment markers so
 * that tagged clauses are either commented out or live, and AlternaClausulas resets a query's text
 * only when that rewrite changed it.
 */
#include "suite/db_helpers.h"

#include "platform/db/ascii.h"
#include "platform/db/query.h"
#include "platform/db/types.h"
#include "suite/sql_vocabulary.h"

namespace {

// Every helper runs on the shared connection; the query is freed when the helper leaves.
void prepareQuery(db::Query& q, const QStringList& lines)
{
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSql(lines);
}

// Null becomes an empty text, so RegistroAlterado treats a null and an empty value as equal.
QString variantText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}


// The key as it is bound to BuscaValor's :1 parameter: null binds an empty text, and any other
// value goes through db::numberText.
QString keyText(const QVariant& v)
{
    return v.isNull() ? QString() : db::numberText(v);
}

bool toBoolean(const QVariant& v)
{
    // Throws with the source type's name in the message. It is declared to return bool only so
    // that each failing branch can be written as a return.
    const auto fail = [&](const char* typeName) -> bool {
        throw VariantConversionError(
            QStringLiteral("Could not convert variant of type (%1) into type (Boolean)")
                .arg(QLatin1String(typeName))
                .toStdString());
    };
    if (v.isNull())
        return fail("Null");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // For the integer types, any non-zero value is true.
        return v.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble() != 0.0;
    case QMetaType::QString: {
        // Strings accept true or false in any case, with surrounding spaces ignored, then numbers:
        // "0" is false and " 2.5 " is true. Any other text throws with the type name String.
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok)
            return d != 0.0;
        return fail("String");
    }
    default:
        return fail(v.typeName() ? v.typeName() : "Unknown");
    }
}

} // namespace

QString NomeEmpresa(double codigoEmpresa)
{
    // A code of zero or less means all companies and never reaches the database.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q;
    prepareQuery(q, {"select RAZAO_SOCIAL NOME from MORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    q.paramByName("empresa").setAsFloat(codigoEmpresa);
    q.open();
    // An unknown company code yields an empty name.
    if (q.isEmpty())
        return QString();
    return db::asciiUpper(q.fieldByName("NOME").asString());
}

QImage LogotipoEmpresa()
{
    // Every error, whether from the query or from decoding the image, ends as a null image.
    try {
        db::Query q;
        prepareQuery(q, {"SELECT LOGOTIPO FROM MORVA_FIS.EMPRESA",
                         " WHERE CODIGO_EMPRESA = MORVA.PKG_MORVA.GET_EMPRESA"});
        q.open();
        if (q.isEmpty())
            return QImage();
        db::Field& logo = q.fieldByName("LOGOTIPO");
        if (logo.isNull())
            return QImage();
        QImage image;
        if (!image.loadFromData(logo.asBytes()))
            return QImage();
        return image;
    } catch (...) {
        // A missing logo is never worth a message: the caller simply prints without one.
        return QImage();
    }
}

QString UsuarioAtual()
{
    db::Query q;
    prepareQuery(q, {"select user \"USER\" from dual"});
    q.open();
    return q.fieldByName("USER").asString();
}

QVariant BuscaValor(const QString& tabela, const QString& campo, const QString& chave,
                    const QString& condicao, const QVariant& valor)
{
    db::Query q;
    // The table, column, key column and extra condition go into the text as given; only the key
    // value is bound as a parameter.
    QStringList lines{"SELECT " + campo + " FROM " + tabela + " WHERE " + chave + " = :1"};
    if (!condicao.isEmpty())
        lines << "AND (" + condicao + ")";
    prepareQuery(q, lines);
    q.paramByName("1").setAsString(keyText(valor));
    q.open();
    if (q.isEmpty())
        return QVariant();
    // Only the first column of the first matching row is returned.
    return q.field(0).value();
}

QVariant EmpresaAtual()
{
    db::Query q;
    prepareQuery(q, {"select MORVA.PKG_MORVA.Get_Empresa EMPRESA from dual"});
    q.open();
    return QVariant(int(q.fieldByName("EMPRESA").asInteger()));
}

double ProximaSequencia(const QString& nomeSequencia)
{
    // Trimmed, so that surrounding spaces neither reach the statement nor show in the error
    // message.
    const QString nome = nomeSequencia.trimmed();
    try {
        db::Query q;
        prepareQuery(q, {"SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL"});
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
    } catch (...) {
        // Any failure, whatever its cause, is reported as a missing sequence.
        throw db::Error("Sequence " + nome + " não existe!");
    }
}

QDateTime DataServidor()
{
    db::Query q;
    prepareQuery(q, {"SELECT SYSDATE \"Data\" FROM DUAL"});
    q.open();
    if (q.isEmpty())
        return QDateTime();
    return q.fieldByName("Data").asDateTime();
}

bool RegistroAlterado(db::DataSet* query)
{
    if (!query || !query->active())
        return false;
    const db::DataSetState state = query->state();
    // An empty data set in browse state has no current record to compare.
    if (state == db::DataSetState::Browse && query->isEmpty())
        return false;
    for (int i = 0; i < query->fieldCount(); ++i) {
        db::Field& f = query->field(i);
        // Blobs count only through their modified flag, in every state; other fields are compared
        // only in the Edit and Insert states.
        if (f.isBlob()) {
            if (f.blobModified())
                return true;
        } else if (state == db::DataSetState::Edit) {
            // In Edit state, a change is a difference between the current and the original value,
            // compared as text.
            if (variantText(f.value()) != variantText(f.oldValue()))
                return true;
        } else if (state == db::DataSetState::Insert) {
            // In Insert state, any field that holds a value counts as a change.
            if (!f.isNull())
                return true;
        }
    }
    return false;
}

QString SubstituiTexto(const QString& texto, const QString& procura, const QString& troca)
{
    // An empty search text would match at every position, so the text is returned unchanged.
    if (procura.isEmpty())
        return texto;
    QString result;
    qsizetype from = 0;
    // Example: texto "aaa", procura "aa", troca "b". The match at 0 appends "b" and the search
    // resumes at 2, where it finds nothing; the tail "a" is then added, giving "ba".
    for (;;) {
        const qsizetype at = texto.indexOf(procura, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(texto).mid(from, at - from);
        result += troca;
        from = at + procura.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

QString AlternaClausulasTexto(const QString& sql, const QStringList& tags, bool Enable)
{
    QString s = sql;
    for (const QString& n : tags) {
        const QString a = Enable ? "/*" + n + "(R)" : "/*" + n + "(I)*/";
        const QString b = Enable ? n + "(R)*/" : "/*" + n + "(F)*/";
        const QString a2 = Enable ? "/*" + n + "(I)*/" : "/*" + n + "(R)";
        const QString b2 = Enable ? "/*" + n + "(F)*/" : n + "(R)*/";
        // Each pass rewrites one pair and moves past it, so the loop ends on any text. An end
        // marker standing before its start marker is not a pair: the start marker pairs with
        // the next end marker after it, and without one the tag is left as it is.
        qsizetype from = 0;
        for (;;) {
            const qsizetype p = s.indexOf(a, from);
            if (p < 0)
                break;
            const qsizetype q = s.indexOf(b, p + a.size());
            if (q < 0)
                break;
            const qsizetype spanEnd = q + b.size();
            QString span = s.mid(p, spanEnd - p);
            span.replace(a, a2);
            span.replace(b, b2);
            if (Enable)
                span.replace(QStringLiteral("::"), QStringLiteral(":"));
            else
                span.replace(QStringLiteral(":"), QStringLiteral("::"));
            // The rewritten span can differ in length from the original, so the next search starts
            // after the new span.
            s = s.left(p) + span + s.mid(spanEnd);
            from = p + span.size();
        }
    }
    return s;
}

void AlternaClausulas(db::Query& query, const QStringList& tags, bool Enable)
{
    const QString sql = query.sqlText();
    QString switched = AlternaClausulasTexto(sql, tags, Enable);
    // Nothing switched (a Locate with the same clauses as the last): the query keeps its
    // prepared statement and its parameters' list instead of parsing the text again.
    if (switched == sql)
        return query.close();
    // On this path the clause set changed, so the query gets the new text; on the unchanged path
    // it is only closed.
    query.setSqlText(switched);
}

QVariant SeEntao(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso)
{
    // Only the chosen value is returned; the caller has already evaluated both values before the
    // call.
    return toBoolean(condicao) ? seVerdadeiro : seFalso;
}
