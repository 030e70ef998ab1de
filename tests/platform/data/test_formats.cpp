/*
 * Tests data::Formats, which turns dates and numbers into text and back. Dates use the fixed
 * day/month/year pattern that the default object reports. Numbers follow whatever locale setLocale
 * sets. Parsing gives back an empty or invalid value instead of guessing, so each data table pairs
 * inputs that must be accepted with inputs that must be refused. The last case formats a number
 * and parses it back under the same locale, to show that the two directions agree.
 */
#include "platform/data/formats.h"

#include <QTest>

class TestFormats : public QObject {
    Q_OBJECT

private slots:
    void shortDateIsTheModulesFormat()
    {
        data::Formats f;
        // The pattern writes mm for the month, and the calls below show that it yields the month:
        // 5 February 2024 gives 05/02/2024, with day and month padded to two digits.
        QCOMPARE(f.shortDateFormat(), QString("dd/mm/yyyy"));
        QCOMPARE(f.formatDate(QDate(2024, 2, 5)), QString("05/02/2024"));
        QCOMPARE(f.formatDateTime(QDateTime(QDate(2024, 2, 5), QTime(14, 7, 9))), QString("05/02/2024 14:07:09"));
        // A null QDate formats to an empty string, not to a placeholder.
        QCOMPARE(f.formatDate(QDate()), QString());
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("full") << "05/02/2024" << QDate(2024, 2, 5);
        QTest::newRow("short day and month") << "5/2/2024" << QDate(2024, 2, 5);
        QTest::newRow("blanks around") << " 31/12/2023 " << QDate(2023, 12, 31);
        // February has no 31st, so the parse yields an invalid QDate instead of rolling over into
        // March.
        QTest::newRow("no such day") << "31/02/2024" << QDate();
        // Read day first, 31 cannot be a month, so this text is refused rather than having its
        // fields swapped.
        QTest::newRow("month first is not read as day") << "12/31/2023" << QDate();
        // ISO order is refused too: only the day/month/year shape parses.
        QTest::newRow("iso") << "2024-02-05" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(data::Formats().parseDate(text), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("br integer") << br << "1" << true << 1.0;
        QTest::newRow("br decimal") << br << "-12,5" << true << -12.5;
        // Under pt-BR the point is the thousands mark, so 1.234 could mean 1234; the parser
        // refuses the text, which means grouped input is not accepted.
        QTest::newRow("br point is a thousands mark, refused") << br << "1.234" << false << 0.0;
        QTest::newRow("us decimal") << us << "12.5" << true << 12.5;
        QTest::newRow("us comma refused, not read as 125") << us << "12,5" << false << 0.0;
        QTest::newRow("exponent") << us << "1e3" << true << 1000.0;
        QTest::newRow("letters") << br << "abc" << false << 0.0;
        // The word inf is refused, so this text never comes back as an infinite value.
        QTest::newRow("infinity word") << us << "inf" << false << 0.0;
        // Text made only of blanks counts as no number, not as zero.
        QTest::newRow("empty") << br << "  " << false << 0.0;
    }

    void numbers()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        data::Formats f;
        f.setLocale(locale);
        const auto parsed = f.parseNumber(text);
        // has_value tells a refusal apart from a parsed zero; the value is checked only when
        // parsing succeeded.
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void formatNumberUsesTheLocaleSeparators()
    {
        data::Formats f;
        f.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(f.decimalSeparator(), QChar(','));
        QCOMPARE(f.thousandSeparator(), QChar('.'));
        // With grouping on, 1234567.891 rounded to two places gives 1.234.567,89: a point every
        // three digits and a comma before the decimals.
        QCOMPARE(f.formatNumber(1234567.891, 2, true), QString("1.234.567,89"));
        QCOMPARE(f.formatNumber(-0.5, 1), QString("-0,5"));
        // The two-argument form must produce text that parseNumber accepts, so it cannot carry the
        // point grouping refused above; -1234,25 reads back exactly.
        QCOMPARE(*f.parseNumber(f.formatNumber(-1234.25, 2)), -1234.25);
    }
};

QTEST_MAIN(TestFormats)
#include "test_formats.moc"
