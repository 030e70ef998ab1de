// Generated statements through the engine, as a hostile user would write them: deep nesting,
// outer-join markers, functions with odd arguments, huge and tiny numbers, dates and texts. The
// seed is fixed, so a failure names a statement that fails again. Each one must end in rows or
// in an Oracle error: no crash, no other exception, no infinity, no impossible date stored.
#include "tests/support/support_db.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/column_rules.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QtTest>
#include <cmath>
#include <sqlite3.h>

namespace {

// Two small tables the statements read and write, a one-row dual for scalar subqueries, and the
// sequence row behind the sq.nextval and sq.currval leaves. The rows include a NULL-only row, a
// leap day and a text with a comma. u.n holds 1, 3 and 7, so the outer join t.n = u.n(+) matches
// t.n 1 and 3 and leaves -2.5 unmatched.
const char* const kSchema =
    "CREATE TABLE dual (dummy VARCHAR2(1)); INSERT INTO dual VALUES ('X');"
    "CREATE TABLE ora_sequence(name TEXT PRIMARY KEY, next_value INTEGER NOT NULL,"
    " increment INTEGER NOT NULL DEFAULT 1);"
    "INSERT INTO ora_sequence VALUES ('morva_fro__sq', 1, 1);"
    "CREATE TABLE morva_fro__t (n NUMBER(10,2), s VARCHAR2(20), d DATE);"
    "CREATE TABLE morva_fro__u (n NUMBER, s VARCHAR2(20));"
    "INSERT INTO morva_fro__t VALUES (1, 'um', '2024-01-31 10:00:00'), (-2.5, NULL, NULL),"
    " (3, '12,5', '2024-02-29 00:00:00');"
    "INSERT INTO morva_fro__u VALUES (1, 'x'), (3, NULL), (7, 'abc');";

// A fixed sequence on every platform (std:: distributions are not).
class Random {
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    int below(int n)
    {
        // One 64-bit linear congruential step. The multiply and add wrap modulo 2^64, as unsigned
        // arithmetic does, so a seed gives the same sequence on every platform.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high 31 bits are used because the low bits of such a generator repeat with short
        // periods. n must be positive: below(10) returns 0 to 9, and below(0) would divide by
        // zero.
        return int((m_state >> 33) % quint64(n));
    }
    bool chance(int percent) { return below(100) < percent; }
    // The array length is deduced from the list itself, so adding an entry needs no count kept
    // anywhere else.
    template <std::size_t N> const char* pick(const char* const (&items)[N]) { return items[below(int(N))]; }

private:
    quint64 m_state;
};

class Generator {
public:
    explicit Generator(quint64 seed) : m_r(seed) {}

    QString statement()
    {
        // Cases 0 to 4 each come one time in ten, and the default takes 5 to 9, so half of all
        // statements are plain selects.
        switch (m_r.below(10)) {
        case 0: return QString("insert into morva_fro.t (n, s, d) values (%1, %2, %3)").arg(expr(2), expr(2), expr(2));
        case 1: return QString("update morva_fro.t set %1 = %2 where %3").arg(m_r.pick({"n", "s", "d"}), expr(3), cond(2));
        case 2: return QString("delete morva_fro.t where %1").arg(cond(2));
        case 3: return soup();
        case 4:
            // (+) marks u as the outer side of the join, and order by 1 sorts by the first
            // selected expression.
            return QString("select %1, %2 from morva_fro.t t, morva_fro.u u where t.n = u.n(+) and %3 order by 1")
                .arg(expr(3), expr(3), cond(2));
        default: return QString("select %1 a, %2 b from morva_fro.t t where %3").arg(expr(4), expr(3), cond(3));
        }
    }

private:
    QString leaf()
    {
        // Edge values: magnitudes near and beyond the double range, tiny and long integers, a
        // comma decimal, an impossible 30 February, a 32767-character text and sequence
        // references.
        static const char* const leaves[] = {
            "1", "0", "-1", "2.5", "1e308", "-1e308", "1e-130", "9999999999999999999", "0.1",
            "9007199254740993", "'abc'", "''", "'12.5'", "'12,5'", "'2024-02-30 00:00:00'",
            "'2024-06-14 00:00:00'", "null", "sysdate", "date '2024-02-29'", "t.n", "t.s", "t.d",
            "user", "morva_fro.sq.nextval", "morva_fro.sq.currval", "trunc(sysdate)",
            "to_date('31-01-2024', 'DD-MM-YYYY')", "rpad('x', 32767, 'x')"};
        return m_r.pick(leaves);
    }

    QString expr(int depth)
    {
        // Recursion ends because each level passes depth - 1 and depth 0 always yields a leaf. The
        // 25% chance can stop it earlier, so expr(4) nests at most four levels.
        if (depth <= 0 || m_r.chance(25))
            return leaf();
        static const char* const ops[] = {"+", "-", "*", "/", "||"};
        static const char* const one[] = {"abs", "sqrt", "ln", "exp", "trunc", "round", "upper",
                                          "length", "to_number", "to_char", "floor", "sign", "trim"};
        static const char* const two[] = {"nvl", "power", "mod", "substr", "instr", "round", "trunc",
                                          "to_char", "to_date", "rpad", "lpad", "replace", "log",
                                          "greatest", "least"};
        // Cases 0 and 1 both build a binary operation, which gives it two chances in nine.
        switch (m_r.below(9)) {
        case 0:
        case 1: return expr(depth - 1) + " " + m_r.pick(ops) + " " + expr(depth - 1);
        case 2: return "-" + expr(depth - 1);
        case 3: return "(" + expr(depth - 1) + ")";
        case 4: return QString(m_r.pick(one)) + "(" + expr(depth - 1) + ")";
        case 5: return QString(m_r.pick(two)) + "(" + expr(depth - 1) + ", " + expr(depth - 1) + ")";
        case 6:
            return QString("case when %1 then %2 else %3 end").arg(cond(depth - 1), expr(depth - 1), expr(depth - 1));
        // A scalar subquery over the one-row dual table.
        case 7: return "(select " + expr(depth - 1) + " from dual)";
        default:
            return m_r.chance(50) ? "cast(" + expr(depth - 1) + " as number)"
                                  : "decode(" + expr(depth - 1) + ", " + expr(depth - 1) + ", " + expr(depth - 1) + ")";
        }
    }

    QString cond(int depth)
    {
        static const char* const cmp[] = {"=", "<>", "<", ">=", "like", "!="};
        // At depth 0 only case 0 is taken, a comparison of two expr(1). This keeps the mutual
        // recursion with expr finite.
        switch (depth <= 0 ? 0 : m_r.below(6)) {
        case 0: return expr(1) + " " + m_r.pick(cmp) + " " + expr(1);
        case 1: return cond(depth - 1) + (m_r.chance(50) ? " and " : " or ") + cond(depth - 1);
        case 2: return expr(depth - 1) + (m_r.chance(50) ? " is null" : " is not null");
        case 3: return expr(depth - 1) + " between " + expr(depth - 1) + " and " + expr(depth - 1);
        case 4: return "exists (select 1 from morva_fro.u x where x.n = " + expr(depth - 1) + ")";
        default: return "(" + cond(depth - 1) + ")";
        }
    }

    // Pieces thrown together: unbalanced brackets and quotes, stray markers and keywords.
    QString soup()
    {
        static const char* const pieces[] = {"select", "from", "where", "(", ")", "(+)", "'", "\"",
                                             ",", "dual", "t.n", "1", "1e999", "/*", "--", "||",
                                             "and", "order by", "case", "end", "morva_fro.t t",
                                             "date", "'2024-13-01'", "-", "*", ";", "nvl("};
        QString out = m_r.chance(70) ? "select " : "";
        // Adds between 1 and 12 pieces, each followed by a blank.
        for (int k = m_r.below(12) + 1; k > 0; --k)
            out += QString(m_r.pick(pieces)) + " ";
        return out;
    }

    Random m_r;
};

// Strict parse of the stored form: '2024-02-30 00:00:00' fails, and '2024-02-29 00:00:00' passes.
bool validDate(const QString& text)
{
    return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss").isValid();
}

} // namespace

class TestFuzz : public QObject {
    Q_OBJECT
private slots:
    void generatedStatements();
};

void TestFuzz::generatedStatements()
{
    testdb::TempDb file(kSchema);
    {
        sqlite3* raw = nullptr;
        // The column rules go in through a raw connection on the same file, which is closed before
        // the engine's Database opens it.
        QCOMPARE(sqlite3_open(file.path().toUtf8().constData(), &raw), SQLITE_OK);
        db::sqlite::installColumnRules(raw);
        sqlite3_close(raw);
    }
    db::Database database;
    database.setDatabaseName("Fuzz");
    database.setParams(file.params());
    // Because the seed is fixed, every run generates the same 2000 statements, so a failing index
    // reproduces.
    Generator generate(20241215);
    int rows = 0, errors = 0;
    for (int k = 0; k < 2000; ++k) {
        const QString sql = generate.statement();
        // The failure text holds the statement index and at most the first 300 characters of the
        // statement.
        const QByteArray where = QString("statement %1: %2").arg(k).arg(sql.left(300)).toUtf8();
        QElapsedTimer clock;
        clock.start();
        try {
            db::Query q;
            q.setDatabaseName("Fuzz");
            q.setSqlText(sql);
            // Only text that starts with select is opened and read. DML, and soup without the
            // select prefix, go through execSQL.
            if (sql.startsWith("select")) {
                q.open();
                // At most 20 rows are read per statement. rows counts each row read across all
                // statements.
                for (int n = 0; !q.eof() && n < 20; q.next(), ++n) {
                    for (int f = 0; f < q.fieldCount(); ++f) {
                        const QVariant v = q.field(f).value();
                        // A double must be finite: 1e308 * 2.5 exceeds the largest double and
                        // would surface as infinity.
                        QVERIFY2(v.typeId() != QMetaType::Double || std::isfinite(v.toDouble()), where.constData());
                    }
                    ++rows;
                }
            } else {
                q.execSQL();
            }
        } catch (const db::Error& e) {
            // An engine error passes only if its message carries an Oracle code prefix.
            QVERIFY2(e.message().startsWith("ORA-"), (where + " -> " + e.message().toUtf8()).constData());
            ++errors;
        } catch (const std::exception& e) {
            QFAIL((where + " -> not an Oracle error: " + e.what()).constData());
        }
        // A hang, not a speed target: any statement here runs in milliseconds.
        QVERIFY2(clock.elapsed() < 10000, where.constData());
    }
    QVERIFY(rows > 0 && errors > 0); // the mix reaches both ends
    // group_concat skips NULL dates and returns NULL when every date is NULL. That is why '<null>'
    // or empty text is accepted besides a valid date. An impossible date stored by any statement
    // shows up here.
    for (const QString& d : file.scalar("select group_concat(d, '|') from morva_fro__t").split('|'))
        QVERIFY2(d == "<null>" || d.isEmpty() || validDate(d), qPrintable(d));
}

// Runs the test under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFuzz)
#include "test_fuzz.moc"
