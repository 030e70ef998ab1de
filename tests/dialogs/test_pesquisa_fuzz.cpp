// 10,000 search values made of quotes, LIKE signs, comment markers, semicolons, keywords,
// accents and long runs, each through one operator and case mode of the lookup's search (every
// combination in turn) on a fixture table. Every search must return exactly the rows a
// reference filter written here finds, and leave one WHERE block in the statement.
#include "dialogs/pesquisa_sql.h"
#include "platform/db/query.h"
#include "platform/db/text_case.h"
#include "suite/sql_vocabulary.h"
#include "tests/dialogs/support_dialogs.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace morva::dialogs;

namespace {

// Each name is stored as a row whose code is its index plus one. The list mixes case variants
// ("abc", "ABC", "aBc"), accented pairs, LIKE signs, quotes and SQL-looking text, so every case
// mode and operator meets rows it should and should not match.
const QStringList kNomes = {
    "O'Brien", "o'brien", "50% off", "100%_certo", "a_b", "aXb", "x--y", "/* nota */", "fim;",
    "SELECT", "select * from dual", "DROP TABLE x", "Ação", "AÇÃO", "maçã", "ÉLIO", "élio",
    "José D'Ávila", "  espaço  ", "\"aspas\"", "Clausula WHERE", "/* Clausula ORDER BY */",
    "or 1=1", "':1'", "abc", "ABC", "aBc", "zz", "10", "9", "ß", "línea", QString(150, u'x'),
    "x'y'z", "%", "_", "'", "''", "--", ";"};

// Search values are built from one to four of these pieces, so one value can join quotes,
// wildcards, comment markers and keywords.
const QStringList kPecas = {
    "'", "''", "%", "_", "--", "/*", "*/", ";", " ", "  ", "SELECT", "DROP TABLE x", "or 1=1",
    "/* Clausula WHERE */", "/* Clausula ORDER BY */", "\"", ":1", ":nome", "?", "\\", "á", "Ç",
    "ã", "É", "ß", "o", "O", "a", "b", "x", "abc", "ABC", "Ação", "élio", "d'á", "50", "10",
    "9", "off", "nota", "fim", "\t"};

// The loop picks operator i % 9 and case mode (i / 9) % 3. Searches 0 to 26 therefore cover all 27
// pairs, and each later block of 27 repeats them.
const QStringList kOperadores = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

// Oracle's LIKE without an escape: '%' any run, '_' one character, case-sensitive.
bool likeRef(const QList<uint>& p, int pi, const QList<uint>& t, int ti)
{
    while (pi < p.size()) {
        // A '%' tries every split point, including ti == t.size(), so it can match an empty run.
        // For example, "%b" against "ab" fails at k = 0 and succeeds at k = 1.
        if (p[pi] == '%') {
            for (int k = ti; k <= t.size(); ++k)
                if (likeRef(p, pi + 1, t, k))
                    return true;
            return false;
        }
        // '_' needs one character left in the text. Any other code point must equal the text's
        // exactly, so no case folding happens here.
        if (ti >= t.size() || (p[pi] != '_' && p[pi] != t[ti]))
            return false;
        ++pi;
        ++ti;
    }
    // Pattern and text must end together: "ab" against "abc" stops with one character left and
    // fails.
    return ti == t.size();
}

QString trimRef(QString s)
{
    // Only code units up to U+0020 are stripped, so space and tab pieces vanish at the ends while
    // other Unicode spaces stay. This matches how predicado trims "  a b \t" to "a b".
    while (!s.isEmpty() && s.front().unicode() <= ' ')
        s.remove(0, 1);
    while (!s.isEmpty() && s.back().unicode() <= ' ')
        s.chop(1);
    return s;
}

// The rows (codes) the search must find, computed without SQL.
QSet<int> reference(const QList<QPair<int, QVariant>>& rows, const QString& op, Caixa caixa, const QString& typed)
{
    // The case mode applies to both the column and the value, as Upper or Lower wraps the column
    // in the statement. Any other mode compares the text as stored.
    auto cased = [caixa](const QString& s) {
        return caixa == Caixa::Maiusculas ? db::oracleUpper(s) : caixa == Caixa::Minusculas ? db::oracleLower(s) : s;
    };
    // Case comes first and trimming second: "  abc\t" under Maiusculas becomes "ABC".
    const QString v = trimRef(cased(typed));
    QSet<int> found;
    for (const auto& [code, value] : rows) {
        // The null-name row (code 1000) matches no operator.
        if (value.isNull())
            continue;
        const QString col = cased(value.toString());
        bool hit = false;
        if (op == "Contendo" || op == "Iniciado" || op == "Finalizado") {
            // The value's own '%' and '_' stay wildcards. For example, Contendo with "_" gives
            // "%_%", which finds every non-empty name.
            const QString pattern = op == "Contendo" ? "%" + v + "%" : op == "Iniciado" ? v + "%" : "%" + v;
            // The comparison works on code points rather than UTF-16 units, so '_' consumes one
            // whole character even outside the basic plane.
            hit = likeRef(pattern.toUcs4(), 0, col.toUcs4(), 0);
        } else if (!v.isEmpty()) { // '' is null: no comparison holds
            // UTF-8 bytes compare in code point order, not by locale. So "10" < "9", and "ß" and
            // the accented letters sort after "z".
            const int c = col.toUtf8().compare(v.toUtf8());
            hit = op == "=" ? c == 0 : op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0
                : op == ">=" ? c >= 0 : c != 0;
        }
        if (hit)
            found.insert(code);
    }
    return found;
}

QString randomValue(QRandomGenerator& rng)
{
    QString v;
    // bounded(4) yields 0 to 3, so a value has one to four pieces.
    const int pieces = 1 + int(rng.bounded(4));
    for (int i = 0; i < pieces; ++i)
        v += kPecas.at(int(rng.bounded(kPecas.size())));
    if (rng.bounded(20) == 0)
        v = v.repeated(1 + int(rng.bounded(400 / qMax<qsizetype>(1, v.size()))));
    if (rng.bounded(10) == 0) // a piece of a stored name, so that equalities hit too
        v = kNomes.at(int(rng.bounded(kNomes.size())));
    return v;
}

} // namespace

class TestPesquisaFuzz : public QObject {
    Q_OBJECT
private slots:
    void searchesMatchTheReference();
};

// Fills the fixture table, then runs 10,000 searches through one statement list. Each search is
// checked against the reference filter and against the line layout.
void TestPesquisaFuzz::searchesMatchTheReference()
{
    testdlg::Base base;
    QList<QPair<int, QVariant>> rows;
    for (int i = 0; i < kNomes.size(); ++i) {
        base.pessoa(i + 1, kNomes.at(i));
        rows.append({i + 1, kNomes.at(i)});
    }
    // One row with a null name, which no search may return.
    base.pessoa(1000, QVariant());
    rows.append({1000, QVariant()});

    // The list is built once and rewritten in place by each applySearch. The layout checks below
    // therefore show that repeated searches replace the condition instead of adding to it.
    QStringList sql = lookupStatement(testdlg::kPessoas);
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    // A fixed seed gives the same values, and so the same failing search numbers, on every run.
    QRandomGenerator rng(20261215);
    int searches = 0, withRows = 0, totalRows = 0, failures = 0;
    QSet<QString> combos;
    for (int i = 0; i < 10000; ++i) {
        const QString value = randomValue(rng);
        const QString op = kOperadores.at(i % kOperadores.size());
        const Caixa caixa = Caixa((i / kOperadores.size()) % 3);
        combos.insert(op + QString::number(int(caixa)));
        applySearch(sql, "Nome", op, caixa, value);
        q.setSql(sql);
        QSet<int> got;
        // An exception from opening or fetching counts as a failure and skips the comparison.
        try {
            q.open();
            for (; !q.eof(); q.next())
                got.insert(int(q.fieldByName("Código").asInteger()));
            q.close();
        } catch (const std::exception& e) {
            // Every failure is counted, but only the first five are logged.
            if (++failures <= 5)
                qWarning("search %d (%s, %d, [%s]) failed: %s", i, qPrintable(op), int(caixa),
                         qPrintable(value), e.what());
            continue;
        }
        const QSet<int> expected = reference(rows, op, caixa, value);
        if (got != expected) {
            if (++failures <= 5)
                qWarning("search %d (%s, %d, [%s]): %lld rows, expected %lld", i, qPrintable(op),
                         int(caixa), qPrintable(value), qint64(got.size()), qint64(expected.size()));
            continue;
        }
        int conditions = 0, whereMarkers = 0, orderMarkers = 0;
        for (const QString& l : sql) {
            conditions += l.startsWith("WHERE ");
            whereMarkers += l == morva::sql::kWhereMarker;
            orderMarkers += l == morva::sql::kOrderByMarker;
        }
        // The six lines are the wrapper's opening, the fixture statement, the closing parenthesis,
        // the WHERE marker, the one condition and the ORDER BY marker.
        if (conditions != 1 || whereMarkers != 1 || orderMarkers != 1 || sql.size() != 6) {
            if (++failures <= 5)
                qWarning("search %d left %lld lines", i, qint64(sql.size()));
            continue;
        }
        ++searches;
        // withRows and totalRows only feed the summary, which shows how many searches found rows
        // at all.
        withRows += !got.isEmpty();
        totalRows += int(got.size());
    }
    qInfo("fuzz: %d searches over %lld rows, %d combinations, %d with rows (%d rows in all), %d failures",
          searches, qint64(rows.size()), int(combos.size()), withRows, totalRows, failures);
    QCOMPARE(failures, 0);
    // 9 operators times 3 case modes.
    QCOMPARE(int(combos.size()), 27);
    // The table itself is untouched.
    QCOMPARE(base.valor("select count(*) from morva_rh.pessoa_teste").toInt(), int(rows.size()));
}

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestPesquisaFuzz)
#include "test_pesquisa_fuzz.moc"
