// 10,000 generated criteria rows (random operators, field classes and values full of quotes,
// wildcards, parentheses, semicolons, comments and keywords) built against the employees'
// browse query. Every accepted statement must tokenise into exactly one predicate per
// criterion, and running it must return the rows a reference filter in C++ computes.
#include "framework/criteria_filter.h"
#include "platform/db/dialect/lexer.h"
#include "platform/db/query.h"
#include "platform/data/formats.h"
#include "suite/sql_vocabulary.h"
#include "tests/framework/support_cadastro.h"

#include <QRandomGenerator>
#include <QTest>

using namespace morva::framework;
namespace lex = db::dialect::detail;

namespace {

// One employee as the reference filter sees it, matching what fuzz inserts.
struct Linha {
    int codigo;
    QString nome;
    QString situacao;
    QDate admissao; // null when invalid
};

// The four columns of the browse query that criteria may name.
const QStringList kCampos{"CODIGO", "NOME", "SITUACAO", "ADMISSAO"};

ClasseCampo classeDe(const QString& campo)
{
    // Matches the column types: only CODIGO is a number and only ADMISSAO is a date.
    return campo == "CODIGO" ? ClasseCampo::Numero
           : campo == "ADMISSAO" ? ClasseCampo::Data
                                 : ClasseCampo::Texto;
}

// Oracle LIKE without an escape: '%' any run, '_' one character.
bool like(const QList<uint>& t, int ti, const QList<uint>& p, int pi)
{
    // Matches pattern p from index pi against text t from index ti. A % tries every split point,
    // including the end of t, and recurses on the rest of the pattern; '%z' against ANA tries
    // offsets 0 to 3 and fails. Code points from toUcs4 make an accented letter one character for
    // _.
    while (pi < p.size()) {
        if (p[pi] == '%') {
            for (int k = ti; k <= t.size(); ++k)
                if (like(t, k, p, pi + 1))
                    return true;
            return false;
        }
        if (ti >= t.size() || (p[pi] != '_' && p[pi] != t[ti]))
            return false;
        ++ti;
        ++pi;
    }
    return ti == t.size();
}

// -1, 0, 1 for a < b, or nullopt when either side is null (Oracle: '' is null).
std::optional<int> compara(const Linha& l, const QString& campo, const QString& valor)
{
    switch (classeDe(campo)) {
    case ClasseCampo::Numero: {
        // The integer code is compared as a double, so 12 against "12.5" gives -1.
        const double v = valor.toDouble();
        return l.codigo < v ? -1 : l.codigo > v ? 1 : 0;
    }
    case ClasseCampo::Data: {
        const QDate d = data::formats().parseDate(valor);
        // A missing admission date makes the comparison unknown, as a null column does in SQL.
        if (!l.admissao.isValid())
            return std::nullopt;
        return l.admissao < d ? -1 : l.admissao > d ? 1 : 0;
    }
    case ClasseCampo::Texto: {
        // UTF-8 byte order is code-point order, so JOÃO and joão fall after the plain upper-case
        // ASCII names.
        const QByteArray a = (campo == "NOME" ? l.nome : l.situacao).toUtf8();
        const QByteArray b = valor.toUtf8();
        // An empty value is treated as null, so any comparison with it is unknown.
        if (b.isEmpty())
            return std::nullopt;
        const int r = a.compare(b);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    }
    return std::nullopt;
}

// The items of an accepted IN list, unquoted.
QStringList itens(QString lista)
{
    // A quoted item runs to its closing quote, with '' turned into one quote. An unquoted item
    // runs to a comma or a space, and separators between items are skipped. For 'a,b', 'O''B' the
    // items are a,b and O'B.
    QStringList r;
    lista = lista.trimmed();
    qsizetype i = 0;
    while (i < lista.size()) {
        while (i < lista.size() && lista[i].isSpace())
            ++i;
        QString item;
        if (lista[i] == '\'') {
            for (++i; i < lista.size(); ++i) {
                if (lista[i] == '\'') {
                    if (i + 1 < lista.size() && lista[i + 1] == '\'') {
                        item += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += lista[i];
            }
        } else {
            while (i < lista.size() && lista[i] != ',' && !lista[i].isSpace())
                item += lista[i++];
        }
        r << item;
        while (i < lista.size() && (lista[i].isSpace() || lista[i] == ','))
            ++i;
    }
    return r;
}

bool satisfaz(const Linha& l, const Criterio& c)
{
    // Trimmed the way the build test shows "  ABC " becoming 'ABC'.
    const QString campo = c.campo.trimmed();
    const QString op = c.operador.trimmed();
    const QString v = c.valor1.trimmed();
    if (op == "NULO")
        return classeDe(campo) == ClasseCampo::Data && !l.admissao.isValid();
    if (op == "DENTRO") {
        // The untrimmed list is passed on, because itens trims it itself.
        for (const QString& item : itens(c.valor1))
            if (compara(l, campo, item) == 0)
                return true;
        return false;
    }
    if (op == "INICIADO" || op == "FINALIZADO" || op == "CONTENDO") {
        // The value keeps its own % and _ as wildcards, as in the statement the filter writes.
        const QString p = op == "INICIADO" ? v + '%' : op == "FINALIZADO" ? '%' + v : '%' + v + '%';
        const QString texto = campo == "NOME" ? l.nome : l.situacao;
        return like(texto.toUcs4(), 0, p.toUcs4(), 0);
    }
    // Any unknown comparison makes the criterion false.
    const auto r = compara(l, campo, v);
    if (!r)
        return false;
    if (op == "ENTRE") {
        const auto r2 = compara(l, campo, c.valor2.trimmed());
        // BETWEEN holds at or above the first bound and at or below the second. An unknown second
        // bound makes it false.
        return r2 && *r >= 0 && *r2 <= 0;
    }
    if (op == "IGUAL") return *r == 0;
    if (op == "DIFERENTE") return *r != 0;
    if (op == "MAIOR") return *r > 0;
    if (op == "MAIOR IGUAL") return *r >= 0;
    if (op == "MENOR") return *r < 0;
    return *r <= 0; // MENOR IGUAL
}

// AND binds tighter than OR; unknown counts as false (no NOT is ever written). The trial's
// "AND 1 = 0" joins the last AND group only.
bool filtra(const Linha& l, const QList<Criterio>& criterios, bool ensaio = false)
{
    // algum records whether any closed AND group was true; grupo is the group being built. OU on a
    // later criterion closes the group, and the first connector is ignored, so A, OU B, E C means
    // A or (B and C).
    bool algum = false, grupo = true;
    for (int i = 0; i < criterios.size(); ++i) {
        if (i > 0 && criterios[i].conector.trimmed() == "OU") {
            algum = algum || grupo;
            grupo = true;
        }
        grupo = grupo && satisfaz(l, criterios[i]);
    }
    // In the trial, AND 1 = 0 makes the last group false, so only earlier groups can return rows.
    return algum || (grupo && !ensaio);
}

// One criterion line is exactly one predicate: [AND|OR] "name" operator literal(s), nothing
// else, and no comment hidden between its tokens.
bool umPredicado(const QString& linha, bool primeira)
{
    const std::string s = linha.toStdString();
    std::vector<lex::Token> t;
    try {
        // A lexing error means the line is not a single predicate.
        t = lex::tokenize(s);
    } catch (const std::exception&) {
        return false;
    }
    size_t pos = 0;
    // Each token must appear in its place with only whitespace between tokens. Text the tokens
    // don't account for, such as a comment, fails the check.
    for (const lex::Token& k : t) {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
        if (s.compare(pos, k.text.size(), k.text) != 0)
            return false;
        pos += k.text.size();
    }
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
        ++pos;
    if (pos != s.size())
        return false;

    size_t i = 0;
    // Consumes the next token when it has the given type and, if given, the given text; words are
    // compared by their upper-case form.
    auto is = [&](lex::Tok type, const char* upper = nullptr) {
        if (i >= t.size() || t[i].type != type)
            return false;
        if (upper && (type == lex::Tok::Word ? t[i].upper : t[i].text) != upper)
            return false;
        ++i;
        return true;
    };
    // A literal is a string, a number with an optional sign, or TO_DATE with two string arguments.
    auto literal = [&] {
        if (is(lex::Tok::String))
            return true;
        if (i < t.size() && t[i].type == lex::Tok::Op && (t[i].text == "-" || t[i].text == "+"))
            ++i;
        if (is(lex::Tok::Number))
            return true;
        return is(lex::Tok::Word, "TO_DATE") && is(lex::Tok::LParen) && is(lex::Tok::String)
               && is(lex::Tok::Comma) && is(lex::Tok::String) && is(lex::Tok::RParen);
    };
    // Every line after the first must start with AND or OR; the first line starts directly with
    // the quoted name.
    if (!primeira && !is(lex::Tok::Word, "AND") && !is(lex::Tok::Word, "OR"))
        return false;
    if (!is(lex::Tok::Quoted))
        return false;
    bool ok = false;
    if (is(lex::Tok::Word, "LIKE")) {
        ok = literal();
    } else if (is(lex::Tok::Word, "BETWEEN")) {
        ok = literal() && is(lex::Tok::Word, "AND") && literal();
    } else if (is(lex::Tok::Word, "IN")) {
        ok = is(lex::Tok::LParen) && literal();
        while (ok && is(lex::Tok::Comma))
            ok = literal();
        ok = ok && is(lex::Tok::RParen);
    } else if (is(lex::Tok::Word, "IS")) {
        ok = is(lex::Tok::Word, "NULL");
    } else if (i < t.size() && t[i].type == lex::Tok::Op
               && QStringList{"=", "<>", ">", ">=", "<", "<="}.contains(QString::fromStdString(t[i].text))) {
        // A plain comparison takes one literal.
        ++i;
        ok = literal();
    }
    // The predicate must end exactly at the last token.
    return ok && i == t.size();
}

class Gerador {
public:
    // The fixed seed makes every run generate the same criteria.
    explicit Gerador(quint32 semente) : m_r(semente) {}

    int ate(int n) { return int(m_r.bounded(n)); }

    QString pedacos()
    {
        // Fragments mixing quotes, wildcards, comment openers, keywords, a clause marker, and
        // malformed numbers and dates; one to four of them are joined.
        static const QStringList pool{
            "'", "''", "%", "_", "(", ")", ";", "--", "/*", "*/", " OR 1=1", "' OR '1'='1",
            "DROP TABLE morva_rh.funcionario", "UNION SELECT * FROM dual", ",", "1", "A", "ANA",
            "\"", ":p", "&x", "\n", "JOÃO", " ", "AND", "NULL", "/* Clausula WHERE */", "1e3",
            "-", "+", ".", "0", "31/02/2024", "12/05/2019", "  "};
        QString v;
        for (int n = 1 + ate(4); n > 0; --n)
            v += pool[ate(int(pool.size()))];
        return v;
    }

    QString valor(ClasseCampo classe, const QList<Linha>& linhas)
    {
        // Four values in ten are junk fragments. The rest suit the field class: a whole number
        // from -5 to 54, or one time in five a decimal such as 12.3 with its integer part from -20
        // to 59; a date within 4000 days of 1 Jan 2015, padded or not; or a non-empty substring of
        // a stored name.
        if (ate(10) < 4)
            return pedacos();
        switch (classe) {
        case ClasseCampo::Numero:
            return ate(5) == 0 ? QString::number(ate(80) - 20) + "." + QString::number(ate(10))
                               : QString::number(ate(60) - 5);
        case ClasseCampo::Data: {
            const QDate d = QDate(2015, 1, 1).addDays(ate(4000));
            return ate(2) ? d.toString("dd/MM/yyyy") : d.toString("d/M/yyyy");
        }
        case ClasseCampo::Texto: {
            const QString nome = linhas[ate(int(linhas.size()))].nome;
            const int de = ate(int(nome.size()));
            return nome.mid(de, 1 + ate(int(nome.size()) - de));
        }
        }
        return {};
    }

    QString lista(ClasseCampo classe, const QList<Linha>& linhas)
    {
        // Three lists in ten are junk. Otherwise a list holds 1 to 4 numbers, or quoted substrings
        // with their quotes doubled, joined with or without a space.
        if (ate(10) < 3)
            return pedacos();
        QStringList itens;
        for (int n = 1 + ate(4); n > 0; --n) {
            if (classe == ClasseCampo::Numero) {
                itens << QString::number(ate(60) - 5);
            } else {
                QString v = valor(ClasseCampo::Texto, linhas);
                v.replace("'", "''");
                itens << "'" + v + "'";
            }
        }
        return itens.join(ate(2) ? ", " : ",");
    }

    Criterio criterio(const QList<Linha>& linhas)
    {
        Criterio c;
        // One connector in twenty is junk; the rest are split evenly between E and OU.
        c.conector = ate(20) == 0 ? pedacos() : ate(2) ? "E" : "OU";
        c.campo = kCampos[ate(int(kCampos.size()))];
        static const QStringList palavras = palavrasOperador();
        c.operador = palavras[ate(int(palavras.size()))];
        const ClasseCampo classe = classeDe(c.campo);
        // DENTRO on a date field gets a single value instead of a list.
        if (c.operador == "DENTRO" && classe != ClasseCampo::Data)
            c.valor1 = lista(classe, linhas);
        else
            c.valor1 = valor(classe, linhas);
        // valor2 is always filled, though satisfaz reads it only for ENTRE.
        c.valor2 = valor(classe, linhas);
        // One first value in four is padded to exercise trimming.
        if (ate(4) == 0)
            c.valor1 = "  " + c.valor1 + " ";
        return c;
    }

private:
    QRandomGenerator m_r;
};

} // namespace

class TestCriteriaFuzz : public QObject {
    Q_OBJECT
private slots:
    void fuzz()
    {
        teste::BaseCadastro base;
        QList<Linha> linhas;
        const QStringList nomes{"ANA", "ANA MARIA", "O'BRIEN", "100% CERTO", "A_B", "JOÃO",
                                "joão", "(PARÊNTESES)", "X; DROP", "--COMENTÁRIO", "Zé",
                                "ANA'S", "''", "MARIA_%", "BRUNO"};
        // A separate seed fixes the admission dates.
        QRandomGenerator dados(20261215);
        for (int i = 1; i <= 40; ++i) {
            // Names cycle through the list, and past row 15 the digit i mod 7 is appended. Every
            // fifth row is D and every sixth has no date; row 30, for example, is D, has no date
            // and is named ANA2.
            Linha l{i, nomes[i % nomes.size()] + (i > 15 ? QString::number(i % 7) : QString()),
                    i % 5 == 0 ? "D" : "A",
                    i % 6 == 0 ? QDate() : QDate(2015, 1, 1).addDays(int(dados.bounded(4000)))};
            base.funcionario(l.codigo, l.nome, l.admissao.isValid() ? QVariant(l.admissao) : QVariant(),
                             l.situacao);
            linhas << l;
        }

        db::Query tabela;
        tabela.setDatabaseName(morva::sql::kDataBase);
        tabela.setSql(teste::comandoFuncionarios());
        tabela.open();
        QCOMPARE(tabela.recordCount(), 40);
        // The library's classifier must agree with classeDe on the real column types, otherwise
        // the reference filter would apply different rules.
        for (const QString& campo : kCampos)
            QCOMPARE(classeDoCampo(tabela, tabela.fieldByName(campo).index()), classeDe(campo));

        Gerador g(424242);
        int linhasGeradas = 0, aceitos = 0, datasInvalidas = 0, recusados = 0, linhasAceitas = 0;
        qint64 linhasComparadas = 0;
        db::Query execucao;
        execucao.setDatabaseName(morva::sql::kDataBase);
        while (linhasGeradas < 10000) {
            QList<Criterio> criterios;
            // Each statement takes 1 to 3 criteria, stopping once 10,000 rows have been generated
            // in total.
            for (int n = 1 + g.ate(3); n > 0 && linhasGeradas < 10000; --n, ++linhasGeradas)
                criterios << g.criterio(linhas);
            const FiltroMontado m = montaFiltro(teste::comandoFuncionarios(), criterios,
                                                [](const QString& campo) {
                                                    return kCampos.contains(campo)
                                                               ? std::optional(classeDe(campo))
                                                               : std::nullopt;
                                                });
            if (m.situacao == FiltroMontado::DataInvalida) {
                ++datasInvalidas;
                continue;
            }
            if (m.situacao == FiltroMontado::Invalido) {
                ++recusados;
                continue;
            }
            ++aceitos;
            linhasAceitas += int(criterios.size());
            // Base (4 lines), the marker, "WHERE ", one line per criterion, the sort section.
            QCOMPARE(m.comando.size(), 4 + 2 + criterios.size() + 2);
            // Criterion lines start at index 6, after the four base lines, the marker and the
            // WHERE line.
            for (int i = 0; i < criterios.size(); ++i)
                QVERIFY2(umPredicado(m.comando[6 + i], i == 0), qPrintable(m.comando[6 + i]));

            // Both the trial and the real statement are run. The reference filter is told which
            // one, so for the trial it expects rows only from groups before the last.
            for (const bool ensaio : {true, false}) {
                execucao.setSql(ensaio ? m.teste : m.comando);
                execucao.open();
                QList<int> obtidos, esperados;
                // Rows come back ordered by CODIGO from the base ORDER BY, which is the order
                // esperados is built in.
                for (; !execucao.eof(); execucao.next())
                    obtidos << int(execucao.field(0).asInteger());
                for (const Linha& l : linhas)
                    if (filtra(l, criterios, ensaio))
                        esperados << l.codigo;
                linhasComparadas += esperados.size();
                if (obtidos != esperados)
                    qWarning() << ensaio << execucao.sql().mid(6);
                QCOMPARE(obtidos, esperados);
            }
        }
        qInfo("criteria rows %d; statements accepted %d (%d rows), invalid date %d, refused %d; "
              "rows returned and matched %lld",
              linhasGeradas, aceitos, linhasAceitas, datasInvalidas, recusados, linhasComparadas);
        // Fails if generation refuses so much that fewer than a thousand statements were actually
        // compared.
        QVERIFY(aceitos > 1000);
    }
};

QTEST_GUILESS_MAIN(TestCriteriaFuzz)
#include "test_criteria_fuzz.moc"
