// Oracle semantics of the functions and operators the adapter installs, checked by running
// Oracle SQL on SQLite.
#include "support_dialect.h"

#include "platform/db/types.h"

#include <QtTest>

using testdialect::OracleDb;

// Groups data-driven checks of Oracle behaviour run through OracleDb; each slot named X_data fills
// a table of rows with QTest::newRow, and QtTest calls the matching X once per row, which fetches
// the row's columns with QFETCH and compares what the database returns.
class TestDialectFunctions : public QObject {
    Q_OBJECT
private slots:
    void functions_data();
    void functions();
    void operatorsAndDates_data();
    void operatorsAndDates();
    void rendering_data();
    void rendering();
    void failures_data();
    void failures();
    void oracleRules_data();
    void oracleRules();
    void sequences();
    void rowIds_data();
    void rowIds();
    void rowIdNames_data();
    void rowIdNames();
};

// Each row pairs an Oracle expression with the text OracleDb::value gives for it when selected
// from dual; "<null>" is what these rows expect when the result is null.
void TestDialectFunctions::functions_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nvl null") << "nvl(null, 'x')" << "x";
    // Oracle stores the empty text literal as null, so nvl sees a null here and returns its second
    // argument.
    QTest::newRow("nvl empty text is null") << "nvl('', 'vazio')" << "vazio";
    // Unlike '=', decode treats two nulls as equal, so the first search value matches and 'nulo'
    // is returned.
    QTest::newRow("decode null matches null") << "decode(null, null, 'nulo', 'outro')" << "nulo";
    QTest::newRow("decode default") << "decode(3, 1, 'um', 2, 'dois', 'outro')" << "outro";
    QTest::newRow("decode without default") << "decode(3, 1, 'um')" << "<null>";
    // The search value '2' is compared with the number 2 as a number, so the match succeeds.
    QTest::newRow("decode number and text") << "decode(2, '2', 'sim', 'nao')" << "sim";
    // Oracle evaluates only the result it chooses.
    QTest::newRow("decode leaves the others alone") << "decode(1, 2, 1/0, 3)" << "3";
    // The default 1/0 is never evaluated because the first search matches; an eager evaluation
    // would raise ORA-01476 instead.
    QTest::newRow("decode's default alone") << "decode(1, 1, 2, 1/0)" << "2";
    // With no pad text, rpad pads with blanks: one blank grown to two, shown between the brackets.
    QTest::newRow("rpad blanks") << "'[' || rpad(' ', 2) || ']'" << "[  ]";
    QTest::newRow("rpad cuts") << "rpad('abcdef', 3)" << "abc";
    QTest::newRow("lpad zeros") << "lpad(7, 3, '0')" << "007";
    // Positions count characters, not bytes: in 'Aferição' the sixth character is 'ç', so the
    // accented tail comes back whole.
    QTest::newRow("substr characters") << "substr('Aferição', 6)" << "ção";
    // Position 0 is read as 1.
    QTest::newRow("substr position 0") << "substr('abc', 0, 2)" << "ab";
    // A negative start counts from the end: -3 in 'abcdef' is 'd', and two characters give 'de'.
    QTest::newRow("substr from the end") << "substr('abcdef', -3, 2)" << "de";
    // A start past the last character yields null, not empty text.
    QTest::newRow("substr past the end") << "substr('abc', 5)" << "<null>";
    QTest::newRow("replace") << "replace('AB-12-3', '-', ' ')" << "AB 12 3";
    // A null search string leaves the text unchanged.
    QTest::newRow("replace null search") << "replace('abc', null, 'x')" << "abc";
    QTest::newRow("replace removes") << "replace('abc', 'b')" << "ac";
    // Removing every 'a' leaves empty text, which Oracle reports as null.
    QTest::newRow("replace to empty is null") << "replace('aa', 'a')" << "<null>";
    QTest::newRow("upper accents") << "upper('aferição')" << "AFERIÇÃO";
    QTest::newRow("lower accents") << "lower('ÇÃO')" << "ção";
    // One character to one: 'ß' has no capital of its own, and the text keeps its order.
    QTest::newRow("upper keeps sharp s") << "upper('straße')" << "STRAßE";
    QTest::newRow("upper y with diaeresis") << "upper('ÿ')" << "Ÿ";
    // These characters have capitals only as several characters, so a one-to-one upper leaves them
    // as they are.
    QTest::newRow("upper keeps ligatures and ŉ") << "upper('ﬀŉǰ')" << "ﬀŉǰ";
    // Greek letters with iota subscript map to their single-character titlecase forms, not to
    // two-letter capitals.
    QTest::newRow("upper iota subscript") << "upper('ᾳᾀ')" << "ᾼᾈ";
    QTest::newRow("lower dotted capital I") << "lower('İ')" << "i";
    QTest::newRow("lower iota subscript") << "lower('ᾼᾈ')" << "ᾳᾀ";
    // 'ß' stays 'ß' under upper, and its code point lies above that of 'Z', so the binary
    // comparison gives 1.
    QTest::newRow("upper sharp s sorts after Z")
        << "case when upper('ß') > 'Z' then 1 else 0 end" << "1";
    QTest::newRow("trim") << "'[' || trim('  a  ') || ']'" << "[a]";
    QTest::newRow("ltrim set") << "ltrim('xxa', 'x')" << "a";
    QTest::newRow("trim both from") << "trim(both 'x' from 'xxaxx')" << "a";
    QTest::newRow("trim leading from") << "trim(leading '0' from '007')" << "7";
    QTest::newRow("length characters") << "length('ção')" << "3";
    // Length of empty text is null, since the empty literal is itself null.
    QTest::newRow("length empty") << "length('')" << "<null>";
    // Trunc drops the fraction toward zero, so -2.7 becomes -2, not -3.
    QTest::newRow("trunc number") << "trunc(-2.7)" << "-2";
    QTest::newRow("trunc places") << "trunc(1.239, 2)" << "1.23";
    // Halves round away from zero: -2.5 goes to -3.
    QTest::newRow("round half away") << "round(-2.5)" << "-3";
    // Decimal rounding: in binary floating point 2.675 sits just below 2.675 and would round to
    // 2.67, so 2.68 shows the value is kept as a decimal.
    QTest::newRow("round decimal") << "round(2.675, 2)" << "2.68";
    // A negative place count rounds left of the point: 1250 to hundreds, half away from zero,
    // gives 1300.
    QTest::newRow("round tens") << "round(1250, -2)" << "1300";
    QTest::newRow("abs") << "abs(-3)" << "3";
    QTest::newRow("instr") << "instr('Reprovado', 'Reprovado')" << "1";
    // The fourth argument picks the second 'c' in 'abcabc', at position 6.
    QTest::newRow("instr occurrence") << "instr('abcabc', 'c', 1, 2)" << "6";
    // A negative start searches backwards from the end, so the last 'b', at position 5, is found
    // first.
    QTest::newRow("instr backwards") << "instr('abcabc', 'b', -1)" << "5";
    QTest::newRow("instr absent") << "instr('abc', 'z')" << "0";
    QTest::newRow("greatest") << "greatest(1, 3, 2)" << "3";
    // Oracle's mod returns the dividend when the divisor is zero rather than raising an error.
    QTest::newRow("mod by zero") << "mod(7, 0)" << "7";
    QTest::newRow("to_number") << "to_number('12.5')" << "12.5";
    // A place count beyond what the number holds leaves it unchanged; concatenating with '' shows
    // the rendered text, in exponent form for this size.
    QTest::newRow("trunc past the digits a number keeps") << "trunc(1e308, 400) || ''" << "1E+308";
    QTest::newRow("round past the digits a number keeps") << "round(1.25, 400)" << "1.25";
    QTest::newRow("sqrt") << "sqrt(16)" << "4";
    // The square root is expected to fifteen significant digits, with the trailing zero dropped.
    QTest::newRow("sqrt to fifteen digits") << "sqrt(2)" << "1.4142135623731";
    QTest::newRow("ln of 1") << "ln(1)" << "0";
    QTest::newRow("log") << "log(10, 100)" << "2";
    QTest::newRow("exp of 0") << "exp(0)" << "1";
    // A result too small to hold becomes 0 rather than an error; compare exp(1000) among the
    // failures.
    QTest::newRow("exp far below the range") << "exp(-1000)" << "0";
    QTest::newRow("power") << "power(2, 10)" << "1024";
    QTest::newRow("power of a negative to a whole") << "power(-2, 3)" << "-8";
    // Scaling back by 1e20 must give exactly 1, so the small power keeps its digits instead of
    // losing them to rounding.
    QTest::newRow("power with a small result") << "power(10, -20) * 1e20" << "1";
    QTest::newRow("power of a fraction") << "power(0.001, 50) * 1e150" << "1";
    // Underflow gives 0 here too, while power(10, 400) overflows with ORA-01426.
    QTest::newRow("power below the range") << "power(10, -400)" << "0";
    QTest::newRow("cast text to number") << "cast('12.5' as number)" << "12.5";
    // Casting to scale 1 rounds half away from zero: 2.25 becomes 2.3.
    QTest::newRow("cast to a scale") << "cast(2.25 as number(5, 1))" << "2.3";
    // Integer casts round, not truncate: '2.5' gives 3.
    QTest::newRow("cast to integer") << "cast('2.5' as integer)" << "3";
    QTest::newRow("cast to text") << "cast(12 as varchar2(5))" << "12";
    // LIKE is case-sensitive, so 'A' does not match 'a'.
    QTest::newRow("like case-sensitive") << "case when 'Abc' like 'a%' then 1 else 0 end" << "0";
    // '_' matches one character, and 'ç' counts as one though it takes more than one byte.
    QTest::newRow("like one character") << "case when 'ção' like '_ão' then 1 else 0 end" << "1";
    // '*' is an ordinary character in LIKE patterns and must match literally.
    QTest::newRow("like literal asterisks") << "case when '*BDE*x' like '*BDE*%' then 1 else 0 end" << "1";
    // Backslash escapes '%' only when the ESCAPE clause names it.
    QTest::newRow("like escape") << "case when '50%' like '50\\%' escape '\\' then 1 else 0 end" << "1";
    QTest::newRow("like backslash is a character")
        << "case when 'a\\b' like 'a\\b' then 1 else 0 end" << "1";
    // Without ESCAPE, '\%' is a literal backslash followed by a wildcard, and '%' alone has no
    // backslash to match.
    QTest::newRow("like backslash escapes nothing")
        << "case when '%' like '\\%' then 1 else 0 end" << "0";
    // Without ESCAPE, '\_' matches '\x' (backslash plus any one character), so NOT LIKE is false.
    QTest::newRow("not like backslash")
        << "case when '\\x' not like '\\_' then 1 else 0 end" << "0";
    QTest::newRow("not like") << "case when 'abc' not like 'a%' then 1 else 0 end" << "0";
    // Comparison is binary: 'a' (97) sorts above 'B' (66), not by a case-blind collation.
    QTest::newRow("binary comparison") << "case when 'a' > 'B' then 1 else 0 end" << "1";
    QTest::newRow("equality case-sensitive") << "case when 'a' = 'A' then 1 else 0 end" << "0";
    QTest::newRow("empty literal is null") << "case when '' is null then 1 else 0 end" << "1";
    QTest::newRow("in list") << "case when 2 in (1, 2) then 1 else 0 end" << "1";
    // BETWEEN includes its bounds; with negatives -13 lies between -25 and -12.
    QTest::newRow("between") << "case when -13 between -25 and -12 then 1 else 0 end" << "1";
}

// A fresh OracleDb per row keeps each expression independent of every other row.
void TestDialectFunctions::functions()
{
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    OracleDb db;
    QCOMPARE(db.value("select " + expr + " from dual"), expected);
}

// Rows whose results depend on sysdate hold only while OracleDb reports 2024-03-15 10:30:00 and
// user TESTER, as the sysdate and user rows check.
void TestDialectFunctions::operatorsAndDates_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");
    // Division of two integers gives a decimal result, not integer division.
    QTest::newRow("decimal division") << "7 / 2" << "3.5";
    QTest::newRow("exact division") << "6 / 2" << "3";
    QTest::newRow("precedence") << "2 + 3 * 4" << "14";
    QTest::newRow("parentheses") << "(2 + 3) * 4" << "20";
    QTest::newRow("left to right") << "10 - 2 - 3" << "5";
    QTest::newRow("unary minus") << "2 * -3" << "-6";
    QTest::newRow("unary minus of a column") << "-(select 4 from dual)" << "-4";
    // Text under unary minus is converted to a number first.
    QTest::newRow("unary minus of text") << "-'1.5'" << "-1.5";
    QTest::newRow("two unary minuses") << "- -1" << "1";
    QTest::newRow("double minus") << "1 - -1" << "2";
    // Decimal arithmetic: -2.1 - 0.3 gives exactly -2.4, with no binary remainder digits in the
    // text.
    QTest::newRow("no binary noise") << "-2.1 - 0.3" << "-2.4";
    // Evaluated left to right: 1 + 2 gives 3, then 'x' is appended.
    QTest::newRow("plus then concatenation") << "1 + 2 || 'x'" << "3x";
    QTest::newRow("null arithmetic") << "nvl(1 + null, -1)" << "-1";
    QTest::newRow("sysdate") << "sysdate" << "2024-03-15 10:30:00";
    QTest::newRow("user") << "user" << "TESTER";
    QTest::newRow("date plus days") << "sysdate + 1" << "2024-03-16 10:30:00";
    // Fractions of a day add hours: 1.5 days from 31 January 00:00 reach 1 February 12:00.
    QTest::newRow("date plus fraction") << "to_date('31-01-2024', 'DD-MM-YYYY') + 1.5"
                                        << "2024-02-01 12:00:00";
    // A third of a day is eight hours after midnight.
    QTest::newRow("date plus third of a day") << "trunc(sysdate) + 1/3" << "2024-03-15 08:00:00";
    // A quarter day back from 10:30 is 04:30.
    QTest::newRow("date minus days") << "sysdate - 0.25" << "2024-03-15 04:30:00";
    // From 10 March 00:00 to 15 March 10:30 is 5 days and 10.5 hours, and 10.5 / 24 = 0.4375,
    // giving 5.4375.
    QTest::newRow("date minus date") << "sysdate - to_date('10-03-2024', 'DD-MM-YYYY')" << "5.4375";
    // Trunc strips the time from both dates, so 23:59:59 on 7 March counts as the 7th: 15 - 7 = 8.
    QTest::newRow("whole days") << "trunc(sysdate) - trunc(to_date('07-03-2024 23:59:59', 'DD-MM-YYYY HH24:MI:SS'))"
                                << "8";
    // trunc(sysdate) minus 8 March is 7 days; 7 / 7 * 100 gives exactly 100.
    QTest::newRow("share of an interval") << "(trunc(sysdate) - to_date('08-03-2024', 'DD-MM-YYYY')) / 7 * 100"
                                          << "100";
    QTest::newRow("trunc date") << "trunc(sysdate)" << "2024-03-15 00:00:00";
    // The separator in the input need not match the one in the format.
    QTest::newRow("to_date other separator") << "to_date('05/03/2024', 'DD-MM-YYYY')"
                                             << "2024-03-05 00:00:00";
    QTest::newRow("to_date time") << "to_date('2024-03-15 08:05:09', 'YYYY-MM-DD HH24:MI:SS')"
                                  << "2024-03-15 08:05:09";
    QTest::newRow("leap day") << "to_date('29-02-2024', 'DD-MM-YYYY')" << "2024-02-29 00:00:00";
    QTest::newRow("to_char time") << "to_char(sysdate, 'HH24:mi:ss')" << "10:30:00";
    QTest::newRow("to_char date") << "to_char(sysdate, 'DD/MM/YYYY')" << "15/03/2024";
    QTest::newRow("date literal") << "date '2024-01-02'" << "2024-01-02 00:00:00";
    QTest::newRow("date literal 29 February") << "date '2024-02-29'" << "2024-02-29 00:00:00";
    // Fractional seconds are dropped when the timestamp is shown.
    QTest::newRow("timestamp literal") << "timestamp '2024-01-02 13:04:05.25'" << "2024-01-02 13:04:05";
    QTest::newRow("date comparison") << "case when to_date('01-02-2024', 'DD-MM-YYYY') < sysdate then 1 else 0 end"
                                     << "1";
    QTest::newRow("date between") << "case when sysdate between to_date('15-03-2024', 'DD-MM-YYYY') and to_date('16-03-2024', 'DD-MM-YYYY') then 1 else 0 end"
                                  << "1";
}

// Same runner as functions, over the operator and date rows.
void TestDialectFunctions::operatorsAndDates()
{
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    OracleDb db;
    QCOMPARE(db.value("select " + expr + " from dual"), expected);
}

// Rows add the session decimal character; rendering sets the group character to the other of ','
// and '.'.
void TestDialectFunctions::rendering_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("decimalChar");
    QTest::addColumn<QString>("expected");
    // Oracle renders fractions below one without a leading zero.
    QTest::newRow("no leading zero") << "0.5 || ''" << "." << ".5";
    QTest::newRow("negative fraction") << "-0.5 || ''" << "." << "-.5";
    QTest::newRow("session decimal char") << "1.5 || ''" << "," << "1,5";
    QTest::newRow("integer") << "10 || ''" << "," << "10";
    QTest::newRow("fewest digits") << "2.50 || ''" << "." << "2.5";
    // Decimal sum: 0.1 + 0.2 renders as .3, not a binary remainder.
    QTest::newRow("sum without noise") << "0.1 + 0.2 || ''" << "." << ".3";
    // The expected text for 1/3 keeps fifteen significant digits.
    QTest::newRow("fifteen digits") << "1 / 3 || ''" << "." << ".333333333333333";
    QTest::newRow("large") << "100000000000000000000 || ''" << "." << "100000000000000000000";
    // A number of up to forty digits is written out in full.
    QTest::newRow("forty digits") << "1e39 || ''" << "." << "1000000000000000000000000000000000000000";
    // Past forty digits the text switches to exponent form, still using the session decimal
    // character.
    QTest::newRow("past forty digits") << "-1.5e45 || ''" << "," << "-1,5E+45";
    QTest::newRow("tiny") << "1e-40 || ''" << "." << "1E-40";
    // In concatenation a null acts as empty text.
    QTest::newRow("null is empty") << "'a' || null || 'b'" << "." << "ab";
    // If every part is null or empty, the result is null.
    QTest::newRow("all null") << "null || ''" << "." << "<null>";
    QTest::newRow("empty texts are null") << "'' || ''" << "." << "<null>";
    // concat skips the null argument just as || does.
    QTest::newRow("concat skips a null") << "concat(null, 'a')" << "." << "a";
    QTest::newRow("concat of a number") << "concat(1.5, 'x')" << "," << "1,5x";
    // A format without a sign element reserves a leading blank for the sign.
    QTest::newRow("to_char sign position") << "'[' || to_char(1, '09') || ']'" << "." << "[ 01]";
    // A negative value fills that blank with '-'.
    QTest::newRow("to_char negative") << "to_char(-1, '09')" << "." << "-01";
    QTest::newRow("to_char blanks") << "'[' || to_char(5, '999') || ']'" << "." << "[   5]";
    // The '9' in the last position shows zero as '0' rather than a blank.
    QTest::newRow("to_char zero") << "'[' || to_char(0, '999') || ']'" << "." << "[   0]";
    // A value too wide for its format fills format length plus one with '#': '09' gives three.
    QTest::newRow("to_char overflow") << "to_char(123, '09')" << "." << "###";
    // FM removes the sign blank; G and D insert the group and decimal characters.
    QTest::newRow("to_char FM groups") << "to_char(1234.5, 'FM9G999D00')" << "." << "1,234.50";
    // With ',' as session decimal, G becomes '.' and D ',': 1.234,50.
    QTest::newRow("to_char D is session") << "to_char(1234.5, 'FM9G999D00')" << "," << "1.234,50";
    // Under FM, trailing '9' places drop their zeros while '0' places keep theirs: 0.5, not 0.50.
    QTest::newRow("to_char FM nines") << "to_char(0.5, 'FM990.99')" << "." << "0.5";
    QTest::newRow("to_char no format") << "to_char(1.5)" << "," << "1,5";
    QTest::newRow("company caption") << "'(' || to_char(7, '09') || ') ' || 'Empresa'" << "."
                                     << "( 07) Empresa";
    QTest::newRow("variation text") << "'Variação: ' || (-20 - -18) || ' Cº'" << "." << "Variação: -2 Cº";
    QTest::newRow("band text") << "'Temperatura esperada de ' || 0 || ' à ' || 7.5 || ' Cº'" << ","
                               << "Temperatura esperada de 0 à 7,5 Cº";
}

// Sets the session characters before the query so number rendering and G/D elements use them.
void TestDialectFunctions::rendering()
{
    QFETCH(QString, expr);
    QFETCH(QString, decimalChar);
    QFETCH(QString, expected);
    OracleDb db;
    db.context().decimalChar = decimalChar.at(0);
    // For decimal ',' the group is '.', and ',' otherwise; "," gives 1.234,50 in the FM row.
    db.context().groupChar = decimalChar == "," ? '.' : ',';
    QCOMPARE(db.value("select " + expr + " from dual"), expected);
}

// Each row pairs an expression that Oracle rejects with the exact message its db::Error must
// carry.
void TestDialectFunctions::failures_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("error");
    QTest::newRow("division by zero") << "1 / 0" << "ORA-01476: divisor is equal to zero";
    QTest::newRow("date literal not a date") << "date 'garbage'" << "ORA-01861: literal does not match format string";
    // A doubled quote inside the literal is a quote character, which makes the date text invalid.
    QTest::newRow("date literal with a quote") << "date '2024-01-0''1'" << "ORA-01861: literal does not match format string";
    QTest::newRow("date literal 30 February")
        << "date '2024-02-30'" << "ORA-01847: day of month must be between 1 and last day of month";
    QTest::newRow("date literal 29 February of a common year")
        << "date '2023-02-29'" << "ORA-01847: day of month must be between 1 and last day of month";
    QTest::newRow("date literal month 13") << "date '2024-13-01'" << "ORA-01843: not a valid month";
    QTest::newRow("date literal year 0")
        << "date '0000-01-01'" << "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
    QTest::newRow("timestamp literal hour 24")
        << "timestamp '2024-01-01 24:00:00'" << "ORA-01850: hour must be between 0 and 23";
    // A zero-day interval divided by zero fails like any other division by zero.
    QTest::newRow("days over zero interval") << "(trunc(sysdate) - trunc(sysdate)) / 0"
                                             << "ORA-01476: divisor is equal to zero";
    // Day 31 is within range but not valid for April, which gives ORA-01839; day 32 is out of
    // range for any month and gives ORA-01847.
    QTest::newRow("april 31") << "to_date('31-04-2024', 'DD-MM-YYYY')"
                              << "ORA-01839: date not valid for month specified";
    QTest::newRow("february 29 of 2023") << "to_date('29-02-2023', 'DD-MM-YYYY')"
                                         << "ORA-01839: date not valid for month specified";
    QTest::newRow("day 32") << "to_date('32-01-2024', 'DD-MM-YYYY')"
                            << "ORA-01847: day of month must be between 1 and last day of month";
    QTest::newRow("month 13") << "to_date('15-13-2024', 'DD-MM-YYYY')" << "ORA-01843: not a valid month";
    QTest::newRow("not a number") << "to_number('abc')" << "ORA-01722: invalid number";
    QTest::newRow("text in arithmetic") << "'abc' + 1" << "ORA-01722: invalid number";
    QTest::newRow("date plus date") << "sysdate + sysdate" << "ORA-00975: date + date not allowed";
    // Results beyond the number range raise ORA-01426 rather than becoming infinity.
    QTest::newRow("product past the range") << "1e308 * 10" << "ORA-01426: numeric overflow";
    QTest::newRow("sum past the range") << "-1e308 - 1e308" << "ORA-01426: numeric overflow";
    QTest::newRow("quotient past the range") << "1e308 / 0.1" << "ORA-01426: numeric overflow";
    QTest::newRow("power past the range") << "power(10, 400)" << "ORA-01426: numeric overflow";
    // A huge exponent must still give the overflow error, not a different failure.
    QTest::newRow("power far past the range") << "power(10, 1000000)" << "ORA-01426: numeric overflow";
    QTest::newRow("exp past the range") << "exp(1000)" << "ORA-01426: numeric overflow";
    QTest::newRow("exp far past the range") << "exp(1000000)" << "ORA-01426: numeric overflow";
    QTest::newRow("to_number past the range") << "to_number('1e400')" << "ORA-01426: numeric overflow";
    QTest::newRow("to_number far past the range") << "to_number('1e1000000')" << "ORA-01426: numeric overflow";
    QTest::newRow("sqrt of a negative") << "sqrt(-1)" << "ORA-01428: argument '-1' is out of range";
    QTest::newRow("ln of 0") << "ln(0)" << "ORA-01428: argument '0' is out of range";
    QTest::newRow("log to base 1") << "log(1, 5)" << "ORA-01428: argument '1' is out of range";
    // The argument in the message is rendered in Oracle's number form, without the leading zero.
    QTest::newRow("log of a negative") << "log(10, -0.5)" << "ORA-01428: argument '-.5' is out of range";
    QTest::newRow("power of 0 to a negative") << "power(0, -1)" << "ORA-01428: argument '0' is out of range";
    QTest::newRow("power of a negative to a fraction")
        << "power(-8, 0.5)" << "ORA-01428: argument '-8' is out of range";
    QTest::newRow("unary minus of text that is no number") << "-'abc'" << "ORA-01722: invalid number";
    QTest::newRow("unary minus of a date")
        << "-sysdate" << "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    QTest::newRow("number less a date")
        << "1 - sysdate" << "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
    QTest::newRow("cast of text that is no number") << "cast('abc' as number)" << "ORA-01722: invalid number";
    // 32767 characters is the longest text; one more character raises ORA-01489.
    QTest::newRow("concatenation past the longest text")
        << "rpad('x', 32767, 'x') || 'y'" << "ORA-01489: result of string concatenation is too long";
    // Replace whose result would pass the same limit fails with the concatenation error too.
    QTest::newRow("replace past the longest text")
        << "replace(rpad('x', 32767, 'x'), 'x', rpad('y', 32767, 'y'))"
        << "ORA-01489: result of string concatenation is too long";
}

// The query must throw db::Error; a query that returns instead reaches QVERIFY2(false, ...) and
// fails the row.
void TestDialectFunctions::failures()
{
    QFETCH(QString, expr);
    QFETCH(QString, error);
    OracleDb db;
    try {
        db.rows("select " + expr + " from dual");
        QVERIFY2(false, "no error");
    } catch (const db::Error& e) {
        QCOMPARE(e.message(), error);
    }
}

// One row per class of difference the two stores once showed, each decided by what Oracle
// gives: whole statements, rows joined by '\n', or the error.
void TestDialectFunctions::oracleRules_data()
{
    // The expected text joins result rows with '\n' and fields with '|'; an empty string means no
    // rows.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // A derived table with rows 3, 1, 2 in that order, for the ROWNUM rows.
    const QString three = "(select 3 x from dual union all select 1 from dual union all select 2 from dual)";
    // A number compared with text converts the text to a number: as text, '10' would sort below
    // '9'.
    QTest::newRow("number greater than text") << "select case when 10 > '9' then 1 else 0 end from dual" << "1";
    QTest::newRow("negative number less than text") << "select case when -12 < '12.5' then 1 else 0 end from dual" << "1";
    QTest::newRow("date literal plus a day") << "select date '2024-02-29' + 1 from dual" << "2024-03-01 00:00:00";
    // A null passed to round must still resolve, and its null result reaches nvl.
    QTest::newRow("untyped null to an overloaded function") << "select nvl(round(null), -1) from dual" << "-1";
    QTest::newRow("number function then concatenation") << "select ceil(0) || 'a' from dual" << "0a";
    // Group separators in the format let the input carry them.
    QTest::newRow("to_number with groups") << "select to_number('1,234.50', '9,999.99') from dual" << "1234.5";
    // A format without decimals rejects input that has them.
    QTest::newRow("to_number past the format's decimals")
        << "select to_number('-5.5', '999') from dual" << "ORA-01722: invalid number";
    QTest::newRow("to_number past the format's digits")
        << "select to_number('1234', '999') from dual" << "ORA-01722: invalid number";
    // MI reads a trailing minus sign as a negative value.
    QTest::newRow("to_number sign behind") << "select to_number('12-', '99MI') from dual" << "-12";
    QTest::newRow("to_number unknown format")
        << "select to_number('12', 'X9') from dual" << "ORA-01481: invalid number format model";
    // Rounding to the month moves up from the 16th: 16 March becomes 1 April.
    QTest::newRow("round to the month from the 16th") << "select round(date '2024-03-16', 'MM') from dual" << "2024-04-01 00:00:00";
    QTest::newRow("round to the month before the 16th") << "select round(date '2024-02-15', 'MM') from dual" << "2024-02-01 00:00:00";
    // Format elements beyond the input are left at their defaults, so the time is midnight.
    QTest::newRow("to_date shorter than its format")
        << "select to_date('15/06/2024', 'DD/MM/YYYY HH24:MI:SS') from dual" << "2024-06-15 00:00:00";
    // RR maps 00 to 49 to this century and 50 to 99 to the last, with sysdate in 2024: 49 gives
    // 2049, 50 gives 1950.
    QTest::newRow("to_date RR of this century") << "select to_date('01-01-49', 'DD-MM-RR') from dual" << "2049-01-01 00:00:00";
    QTest::newRow("to_date RR of the last century") << "select to_date('01-01-50', 'DD-MM-RR') from dual" << "1950-01-01 00:00:00";
    // 16 March 2024 is day 076; WW is (76 - 1) / 7 + 1 = 11, W is (16 - 1) / 7 + 1 = 3, and D is 7
    // for a Saturday.
    QTest::newRow("date format elements")
        << "select to_char(date '2024-03-16', 'Q WW IW W J CC D DDD') from dual" << "1 11 11 3 2460386 21 7 076";
    // 1 January 2021 is a Friday, so it falls in ISO week 53 of the year before while WW starts
    // again at 01.
    QTest::newRow("ISO week of the year before") << "select to_char(date '2021-01-01', 'IW WW') from dual" << "53 01";
    // DAY pads the name with blanks, which the trailing '|' makes visible; DY and Dy give the
    // capitalised short forms.
    QTest::newRow("day names in the suite's language")
        << "select to_char(date '2024-03-16', 'DY Dy') || '|' || to_char(date '2024-03-16', 'DAY') || '|' from dual"
        << "SÁB Sáb|SÁBADO       |";
    QTest::newRow("month names in the suite's language") << "select to_char(date '2024-05-02', 'MON Mon') from dual" << "MAI Mai";
    // The first FM drops the zero from the day; the second turns padding back on, so the month
    // keeps 05.
    QTest::newRow("FM toggles") << "select to_char(date '2024-05-06', 'FMDD/FMMM') from dual" << "6/05";
    QTest::newRow("unknown date format element")
        << "select to_char(date '2024-03-16', 'XX') from dual" << "ORA-01821: date format not recognized";
    // '999.90' plus the sign position is seven characters, so 1250 gives seven '#'.
    QTest::newRow("number too wide for its format") << "select to_char(1250, 'FM999.90') from dual" << "#######";
    // Thirty copies of 0.1 joined by union all must sum to exactly 3, which binary addition would
    // miss.
    QTest::newRow("exact sum of tenths")
        << "select sum(x) from (" + QStringList(QList<QString>(30, "select 0.1 x from dual")).join(" union all ") + ")"
        << "3";
    // The remainder keeps every decimal digit of the dividend.
    QTest::newRow("exact remainder") << "select mod(1234.5678, 3) from dual" << "1.5678";
    // 1e250 is beyond NUMBER's range, while 9e125 still fits.
    QTest::newRow("past NUMBER's range") << "select 1e125 * 1e125 from dual" << "ORA-01426: numeric overflow";
    QTest::newRow("within NUMBER's range") << "select 1e125 * 9 from dual" << "9e+125";
    QTest::newRow("lazy decode") << "select decode(1, 2, 1/0, 3) from dual" << "3";
    // A null first branch does not fix the column type, so the 1 from the second branch still
    // comes through as a number.
    QTest::newRow("union whose first branch is null") << "select null from dual union all select 1 from dual" << "<null>\n1";
    // Ordering by a constant text is allowed and leaves the single row.
    QTest::newRow("order by a text constant") << "select 1 from dual order by 'a'" << "1";
    // Occurrence 0 is out of range, while start position 0 just finds nothing.
    QTest::newRow("instr occurrence 0") << "select instr('abc', 'b', 0, 0) from dual" << "ORA-01428: argument '0' is out of range";
    QTest::newRow("instr position 0") << "select instr('abc', 'b', 0) from dual" << "0";
    // rpad stops at the longest text, 32767 characters, instead of failing.
    QTest::newRow("rpad to the longest text") << "select length(rpad('x', 40000, 'y')) from dual" << "32767";
    QTest::newRow("where with nothing after it") << "select 1 from dual where" << "ORA-00936: missing expression";
    // ROWNUM numbers rows as they are produced, so the first two of 3, 1, 2 are returned.
    QTest::newRow("rownum limits") << "select x from " + three + " where rownum <= 2" << "3\n1";
    // ROWNUM is assigned before ORDER BY: 3 gets 1 and 1 gets 2, and sorting by x gives 1 with
    // rownum 2, then 3 with rownum 1.
    QTest::newRow("rownum before order by") << "select rownum, x from " + three + " where rownum < 3 order by x" << "2|1\n1|3";
    QTest::newRow("rownum = 1") << "select x from " + three + " where rownum = 1" << "3";
    // The first candidate row gets ROWNUM 1 and fails the test, so the next one gets 1 again and
    // no row ever reaches 2.
    QTest::newRow("rownum = 2 finds nothing") << "select x from " + three + " where 2 = rownum" << "";
    QTest::newRow("rownum > 1 finds nothing") << "select x from " + three + " where rownum > 1" << "";
    QTest::newRow("rownum before count") << "select count(*) from " + three + " where rownum <= 2" << "2";
    // Each union branch counts its own ROWNUM; the second branch keeps no rows.
    QTest::newRow("rownum in each branch")
        << "select x from " + three + " where rownum = 1 union all select 9 from dual where rownum <= 0" << "3";
    // ROWNUM inside an expression is rejected with the message naming the uses that are
    // translated.
    QTest::newRow("rownum otherwise")
        << "select 1 from dual where rownum + 0 = 1"
        << "ORA-00900: ROWNUM is translated in the select list, in ORDER BY and compared with a number in WHERE";
    // Functions and catalogs of either store are hidden behind Oracle's identifier and table
    // errors.
    QTest::newRow("a store's own function") << "select sqlite_version() from dual" << "ORA-00904: \"SQLITE_VERSION\": invalid identifier";
    QTest::newRow("the other store's own function") << "select pg_sleep(1) from dual" << "ORA-00904: \"PG_SLEEP\": invalid identifier";
    QTest::newRow("a store's own catalog") << "select count(*) from sqlite_master" << "ORA-00942: table or view does not exist";
    QTest::newRow("the other store's own catalog") << "select count(*) from pg_class" << "ORA-00942: table or view does not exist";
}

// Compares either the joined rows or the error message, so one table covers results and failures
// alike.
void TestDialectFunctions::oracleRules()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    OracleDb db;
    QString got;
    try {
        got = db.rows(sql).join('\n');
    } catch (const db::Error& e) {
        got = e.message();
    }
    QCOMPARE(got, expected);
}

// Checks NEXTVAL and CURRVAL of a sequence starting at 41, on a server store or on SQLite.
void TestDialectFunctions::sequences()
{
    OracleDb db;
    // On a server the schema and sequence are created; otherwise a row is added to ora_sequence,
    // named with schema and sequence joined by two underscores, the same form kCarros uses for its
    // table.
    db.exec(db.server() ? "DROP SCHEMA IF EXISTS morva_fro CASCADE; CREATE SCHEMA morva_fro;"
                          " CREATE SEQUENCE morva_fro.sq_equipamento_ctl_temperatura START WITH 41"
                        : "INSERT INTO ora_sequence VALUES('morva_fro__sq_equipamento_ctl_temperatura', 41, 1);");
    const QString next = "SELECT MORVA_FRO.SQ_EQUIPAMENTO_CTL_TEMPERATURA.NEXTVAL SEQUENCIAL FROM DUAL";
    QCOMPARE(db.value(next), "41");
    QCOMPARE(db.value(next), "42");
    // CURRVAL repeats the last NEXTVAL of the session without advancing it.
    QCOMPARE(db.value("select morva_fro.sq_equipamento_ctl_temperatura.currval from dual"), "42");
    // One value per row, however often the row names NEXTVAL.
    const QString twice = "select morva_fro.sq_equipamento_ctl_temperatura.nextval a,"
                          " morva_fro.sq_equipamento_ctl_temperatura.nextval b";
    QCOMPARE(db.value(twice + " from dual"), "43|43");
    // Across rows the sequence advances once per row: 44 for the first, 45 for the second.
    QCOMPARE(db.rows(twice + " from (select 1 from dual union all select 2 from dual)"),
             (QStringList{"44|44", "45|45"}));
    // An unknown sequence must raise ORA-02289; reaching QFAIL means no error was thrown.
    try {
        db.rows("SELECT MORVA_FRO.SQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL");
        QFAIL("no error");
    } catch (const db::Error& e) {
        QCOMPARE(e.message(), "ORA-02289: sequence does not exist");
    }
}

namespace {

// Three rows, codes 1 to 3, queried elsewhere as morva_fro.carro.
const char* const kCarros = "CREATE TABLE morva_fro__carro(codigo NUMBER(5), placa VARCHAR2(10));"
                            "INSERT INTO morva_fro__carro VALUES(1, 'AAA');"
                            "INSERT INTO morva_fro__carro VALUES(2, 'BBB');"
                            "INSERT INTO morva_fro__carro VALUES(3, 'CCC');";

} // namespace

// ROWID, bare or qualified, finds the row it was read from, on every store.
void TestDialectFunctions::rowIds_data()
{
    // statement, when not empty, runs before query, so updates and deletes are checked by reading
    // the table afterwards.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // The ROWID of the row with codigo 2, placa 'BBB'.
    const QString two = "(select rowid from morva_fro.carro where codigo = 2)";
    QTest::newRow("bare") << QString() << "select placa from morva_fro.carro where rowid = " + two
                          << QStringList{"BBB"};
    QTest::newRow("qualified")
        << QString()
        << "select c.placa from morva_fro.carro c where c.rowid = (select d.rowid from morva_fro.carro d"
           " where d.codigo = 3)"
        << QStringList{"CCC"};
    QTest::newRow("in a join")
        << QString()
        << "select c.placa from morva_fro.carro c, morva_fro.carro d where c.rowid = d.rowid and d.codigo < 3"
           " order by c.placa"
        << QStringList{"AAA", "BBB"};
    QTest::newRow("one per row") << QString() << "select count(distinct rowid) from morva_fro.carro"
                                 << QStringList{"3"};
    QTest::newRow("not null") << QString() << "select count(*) from morva_fro.carro where rowid is null"
                              << QStringList{"0"};
    // Only the row found by ROWID changes; the others keep their plates.
    QTest::newRow("update by it") << "update morva_fro.carro set placa = 'XYZ' where rowid = " + two
                                  << "select placa from morva_fro.carro order by codigo"
                                  << QStringList{"AAA", "XYZ", "CCC"};
    QTest::newRow("delete by it") << "delete from morva_fro.carro where rowid = " + two
                                  << "select placa from morva_fro.carro order by codigo"
                                  << QStringList{"AAA", "CCC"};
}

// A new OracleDb built with kCarros per row, so changes made by one row never reach another.
void TestDialectFunctions::rowIds()
{
    QFETCH(QString, statement);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    OracleDb db(kCarros);
    if (!statement.isEmpty())
        db.rows(statement);
    QCOMPARE(db.rows(query), expected);
}

// The field is named ROWID as Oracle names it, also when it is qualified.
void TestDialectFunctions::rowIdNames_data()
{
    // names is the list of column names the query reports, compared in order.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("bare") << "select rowid, placa from morva_fro.carro" << QStringList{"ROWID", "PLACA"};
    QTest::newRow("capitals") << "SELECT ROWID FROM MORVA_FRO.CARRO" << QStringList{"ROWID"};
    QTest::newRow("qualified") << "select c.rowid, c.placa from morva_fro.carro c"
                               << QStringList{"ROWID", "PLACA"};
    // An alias replaces the ROWID name.
    QTest::newRow("aliased") << "select c.rowid chave from morva_fro.carro c" << QStringList{"CHAVE"};
}

// Checks the column names and that the query still returns all three rows of kCarros.
void TestDialectFunctions::rowIdNames()
{
    QFETCH(QString, query);
    QFETCH(QStringList, names);
    OracleDb db(kCarros);
    QCOMPARE(db.names(query), names);
    QCOMPARE(db.rows(query).size(), 3);
}

// Runs the tests without creating a GUI application; the .moc include supplies the meta-object
// code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestDialectFunctions)
#include "test_dialect_functions.moc"
