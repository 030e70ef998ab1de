// The numeric edit's rules on its text, under a comma and a full-stop decimal separator. In the
// tables "," stands for the separator of the locale under test; the typed key is given as
// written ("." and "," are both separator keys).
#include "framework/num_edit_rules.h"

#include <QtTest>

namespace {

// Each table row runs once with a comma and once with a full stop as the decimal separator.
const QList<QChar> separators{u',', u'.'};

// Turns the table's comma into the separator under test: "12,5" becomes "12.5" for the full stop.
QString local(QString text, QChar sep)
{
    return text.replace(QLatin1Char(','), sep);
}

} // namespace

class TestNumEditRules : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12,5" << 12.5;
        QTest::newRow("negative") << "-12,50" << -12.5;
        // Text without digits, including a lone minus or the control's name, parses to 0.
        QTest::newRow("no digits") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("minus alone") << "-" << 0.0;
        QTest::newRow("negative zero is zero") << "-0,00" << 0.0;
        QTest::newRow("the control's name") << "NumEdit1" << 0.0;
        QTest::newRow("blanks skipped") << " 7 " << 7.0;
        // After the first separator, later separators are skipped and their digits join the
        // decimals: "1,5,3" gives 1.53.
        QTest::newRow("first separator only") << "1,5,3" << 1.53;
        // A minus counts only at the start, so "5-" stays positive.
        QTest::newRow("minus only at the start") << "5-" << 5.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        for (QChar sep : separators)
            QCOMPARE(num_edit::parse(local(text, sep), "NumEdit1", sep), value);
    }

    // Thousands separators are skipped: "1.234,56" with a comma separator.
    void thousandsSeparatorsSkipped()
    {
        // With a comma separator the full stops are grouping and are skipped, and the reverse
        // holds for a full stop separator.
        QCOMPARE(num_edit::parse("1.234,56", "x", u','), 1234.56);
        QCOMPARE(num_edit::parse("1,234.56", "x", u'.'), 1234.56);
    }

    void typeKey_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("key");
        // The expected text is the result after applyKey runs the outcome of typeKey, and caret is
        // the resulting selection start.
        QTest::addColumn<QString>("after"); // text once the edit applied what passed
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("beep");
        QTest::newRow("full stop inserts the separator") << 2 << "12" << 2 << 0 << "." << "12," << 3 << false;
        QTest::newRow("comma inserts the separator") << 2 << "12" << 2 << 0 << "," << "12," << 3 << false;
        // A separator typed where one already exists only moves the caret past it, from 1 to 3.
        QTest::newRow("separator jumps past the existing one") << 2 << "12,50" << 1 << 0 << "," << "12,50" << 3 << false;
        QTest::newRow("separator with 0 decimals beeps") << 0 << "12" << 2 << 0 << "," << "12" << 2 << true;
        // With the caret at 1 in "12345", a separator leaves room for only two decimals: "1,23".
        QTest::newRow("separator cuts to room for decimals") << 2 << "12345" << 1 << 0 << "," << "1,23" << 2 << false;
        QTest::newRow("separator replaces a whole selection") << 2 << "12,50" << 0 << 5 << "," << "," << 1 << false;
        QTest::newRow("digit before the last decimal replaces it") << 2 << "12,50" << 4 << 0 << "7" << "12,57" << 5 << false;
        // At the first decimal the new digit shifts the others right and the last one falls off:
        // "12,50" becomes "12,75".
        QTest::newRow("digit at the first decimal shifts") << 2 << "12,50" << 3 << 0 << "7" << "12,75" << 4 << false;
        QTest::newRow("digit after full decimals beeps") << 2 << "12,50" << 5 << 0 << "7" << "12,50" << 5 << true;
        QTest::newRow("digit in the whole part") << 2 << "12,50" << 1 << 0 << "7" << "172,50" << 2 << false;
        QTest::newRow("minus makes negative") << 2 << "12,50" << 2 << 0 << "-" << "-12,50" << 3 << false;
        // The minus toggles the sign, and the caret moves back one with the removed sign (3 to 2).
        QTest::newRow("minus makes positive") << 2 << "-12,50" << 3 << 0 << "-" << "12,50" << 2 << false;
        QTest::newRow("minus on zero changes nothing") << 2 << "0,00" << 1 << 0 << "-" << "0,00" << 1 << false;
        QTest::newRow("minus replaces a whole selection") << 2 << "0,00" << 0 << 4 << "-" << "-" << 1 << false;
        QTest::newRow("nothing in front of a minus") << 2 << "-12,50" << 0 << 0 << "5" << "-12,50" << 0 << true;
        QTest::newRow("nothing in front of a lone minus") << 2 << "-" << 0 << 0 << "5" << "-" << 0 << true;
        QTest::newRow("letters beep") << 2 << "12" << 2 << 0 << "a" << "12" << 2 << true;
        QTest::newRow("blank beeps") << 2 << "12" << 2 << 0 << " " << "12" << 2 << true;
        // Backspace at caret 4 removes the '5', giving "12,0" with the caret at 3.
        QTest::newRow("backspace in full decimals drops one digit")
            << 2 << "12,50" << 4 << 0 << "\b" << "12,0" << 3 << false;
        QTest::newRow("backspace at the end") << 2 << "12,50" << 5 << 0 << "\b" << "12,5" << 4 << false;
        // Replacing the selected "-1" with a separator is refused with a beep, and the text stays.
        QTest::newRow("separator never lands before the minus")
            << 2 << "-123" << 0 << 2 << "," << "-123" << 0 << true;
    }
    void typeKey()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, key);
        QFETCH(QString, after);
        QFETCH(int, caret);
        QFETCH(bool, beep);
        for (QChar sep : separators) {
            const num_edit::EditState state{local(text, sep), selStart, selLength};
            const num_edit::KeyOutcome out = num_edit::typeKey(state, key.at(0), decimals, sep);
            // typeKey decides the state and key to pass on, and applyKey applies that key, so both
            // steps are tested together.
            const num_edit::EditState applied = num_edit::applyKey(out.state, out.key);
            QCOMPARE(applied.text, local(after, sep));
            QCOMPARE(applied.selStart, caret);
            QCOMPARE(out.beep, beep);
            // Whatever the key, the applied text must stay well-formed for its Decimals.
            QVERIFY(num_edit::isWellFormed(applied.text, decimals, sep));
        }
    }

    void wellFormed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("ok");
        // Empty text is well-formed. More decimals than allowed, a separator with no decimals, an
        // inner minus, two separators or letters are not.
        QTest::newRow("empty") << "" << 2 << true;
        QTest::newRow("number") << "-12,5" << 2 << true;
        QTest::newRow("too many decimals") << "1,234" << 2 << false;
        QTest::newRow("separator with 0 decimals") << "1," << 0 << false;
        QTest::newRow("minus inside") << "1-2" << 2 << false;
        QTest::newRow("two separators") << "1,2,3" << 3 << false;
        QTest::newRow("letters") << "1a" << 2 << false;
    }
    void wellFormed()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(bool, ok);
        for (QChar sep : separators)
            QCOMPARE(num_edit::isWellFormed(local(text, sep), decimals, sep), ok);
    }
};

QTEST_MAIN(TestNumEditRules)
#include "test_num_edit_rules.moc"
