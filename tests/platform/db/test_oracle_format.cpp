// Oracle's format models without a store: TO_CHAR of numbers and dates, the text TO_DATE reads,
// and the error each refusal raises.
#include "platform/db/oracle_format.h"

#include <QtTest>

namespace {

// What the user sees: the text, or the error's message.
QString shown(const db::OraResult<std::string>& r)
{
    // An error code becomes the full Oracle error, so error rows compare the whole code and
    // message text.
    return r.ok() ? QString::fromStdString(r.value()) : db::oraError(r.error()).message();
}

QString shown(const db::OraResult<db::Civil>& r)
{
    if (!r.ok())
        return db::oraError(r.error()).message();
    std::string text;
    // Dates are rendered by appendDate, and the expected column follows its form, for example
    // 2024-03-15 08:05:09.
    db::appendDate(r.value(), text);
    return QString::fromStdString(text);
}

db::Civil civil(const QString& text)
{
    db::Civil d;
    const bool ok = db::parseDate(text.toStdString(), d);
    // Every fixture date must parse. The check is a Q_ASSERT, so only debug builds enforce it.
    Q_ASSERT(ok);
    return d;
}

} // namespace

class TestOracleFormat : public QObject {
    Q_OBJECT
private slots:
    void toCharNumber_data();
    void toCharNumber();
    void toCharDate_data();
    void toCharDate();
    void parseDateText_data();
    void parseDateText();
};

void TestOracleFormat::toCharNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("marks");   // the session's decimal and group marks
    QTest::addColumn<QString>("expected");

    // Widths keep one leading place for the sign: 1 under 09 gives ' 01', and -1 fills that place
    // with '-'.
    QTest::newRow("zero keeps its place") << 1.0 << "09" << ".," << " 01";
    QTest::newRow("sign in the blank before") << -1.0 << "09" << ".," << "-01";
    QTest::newRow("nines leave blanks") << 5.0 << "999" << ".," << "   5";
    QTest::newRow("zero shows as 0") << 0.0 << "999" << ".," << "   0";
    // 123 needs three integer digits but 09 has two. The result is then the model width plus the
    // sign place, 3 characters, all #. 99MI below gives 4 and FM999.90 gives 7.
    QTest::newRow("too wide is all #") << 123.0 << "09" << ".," << "###";
    QTest::newRow("too wide with MI") << 123.0 << "99MI" << ".," << "####";
    QTest::newRow("too wide under FM") << 1250.0 << "FM999.90" << ".," << "#######";
    // With marks '.,', D prints '.' and G prints ','. The next row swaps the marks to give
    // 1.234,50, while the literal . and , in the row after stay as written.
    QTest::newRow("FM with D and G") << 1234.5 << "FM9G999D00" << ".," << "1,234.50";
    QTest::newRow("D and G are the session's") << 1234.5 << "FM9G999D00" << ",." << "1.234,50";
    QTest::newRow(". and , are not") << 1234.5 << "9,999.00" << ",." << " 1,234.50";
    QTest::newRow("FM drops trailing nines") << 0.5 << "FM990.99" << ".," << "0.5";
    QTest::newRow("lower case model") << 0.5 << "fm990.99" << ".," << "0.5";
    QTest::newRow("no integer digit before .") << 0.5 << "9.99" << ".," << "  .50";
    // 2.675 is stored in binary just below 2.675, so rounding the double directly would give 2.67.
    // The expected 2.68 needs decimal rounding.
    QTest::newRow("rounds as decimal") << 2.675 << "9.99" << ".," << " 2.68";
    // -0.001 rounds to .00 and loses its sign.
    QTest::newRow("no minus once rounded to zero") << -0.001 << "9.99" << ".," << "  .00";
    QTest::newRow("leading S") << 5.0 << "S99" << ".," << " +5";
    QTest::newRow("trailing S") << -5.0 << "99S" << ".," << " 5-";
    QTest::newRow("MI negative") << -5.0 << "99MI" << ".," << " 5-";
    QTest::newRow("MI positive") << 5.0 << "99MI" << ".," << " 5 ";
    // A G with no digit before it prints as a blank. The result is 6 characters: 5 digit and group
    // places plus the sign.
    QTest::newRow("group before the first digit") << 5.0 << "9G999" << ".," << "     5";
    QTest::newRow("unknown element") << 1.0 << "99X" << ".," << "ORA-01481: invalid number format model";
    QTest::newRow("second decimal mark") << 1.0 << "9.9.9" << ".," << "ORA-01481: invalid number format model";
}

void TestOracleFormat::toCharNumber()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, marks);
    QFETCH(QString, expected);
    // marks[0] is the decimal mark and marks[1] the group mark.
    const db::OraResult<std::string> r = db::toCharNumber(value, format.toStdString(), marks[0].toLatin1(),
                                                          marks[1].toLatin1());
    QCOMPARE(shown(r), expected);
}

void TestOracleFormat::toCharDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    const QString saturday = "2024-03-16 22:05:09";
    QTest::newRow("the usual") << saturday << "DD/MM/YYYY HH24:MI:SS" << "16/03/2024 22:05:09";
    // Saturday 16 March is day 76 of 2024. That gives quarter 1, WW (76-1)/7+1 = 11, W (16-1)/7+1
    // = 3 and century 21. D counts Saturday as 7, and DDD is 076.
    QTest::newRow("numbers of the calendar") << saturday << "Q WW IW W J CC D DDD" << "1 11 11 3 2460386 21 7 076";
    // 1 January 2021 is a Friday, which ISO puts in week 53 of 2020. WW counts from 1 January and
    // gives 01.
    QTest::newRow("ISO week of the year before") << "2021-01-01 00:00:00" << "IW WW" << "53 01";
    QTest::newRow("short day names follow the case") << saturday << "DY Dy dy" << "SÁB Sáb sáb";
    // DAY pads SÁBADO to 13 characters and Month pads Março to 9, the widths these rows expect for
    // the longest names.
    QTest::newRow("day name padded to the longest") << saturday << "DAY|" << "SÁBADO       |";
    QTest::newRow("month name padded") << saturday << "Month|" << "Março    |";
    QTest::newRow("FM drops the padding") << saturday << "FMMonth|" << "Março|";
    // The first FM drops the zero of DD. The second turns FM off again, so MM keeps 05.
    QTest::newRow("FM toggles") << "2024-05-06 00:00:00" << "FMDD/FMMM" << "6/05";
    QTest::newRow("short month") << "2024-05-02 00:00:00" << "MON Mon" << "MAI Mai";
    QTest::newRow("twelve-hour clock") << saturday << "HH12:MI PM" << "10:05 PM";
    QTest::newRow("midnight is 12") << "2024-03-16 00:00:00" << "HH AM" << "12 AM";
    // 22*3600 + 5*60 + 9 = 79509.
    QTest::newRow("seconds of the day") << saturday << "SSSSS" << "79509";
    QTest::newRow("short years") << saturday << "YYY YY Y RR" << "024 24 4 24";
    QTest::newRow("quoted text") << saturday << "DD \"de\" fmMonth" << "16 de Março";
    QTest::newRow("unknown element") << saturday << "XX" << "ORA-01821: date format not recognized";
}

void TestOracleFormat::toCharDate()
{
    QFETCH(QString, date);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(shown(db::toCharDate(civil(date), format.toStdString())), expected);
}

void TestOracleFormat::parseDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asksToday");

    QTest::newRow("full") << "15/03/2024 08:05:09" << "DD/MM/YYYY HH24:MI:SS" << "2024-03-15 08:05:09" << false;
    // Missing time fields become 00:00:00.
    QTest::newRow("shorter than its format") << "15/06/2024" << "DD/MM/YYYY HH24:MI:SS" << "2024-06-15 00:00:00"
                                             << false;
    // '/' in the text matches '-' in the format.
    QTest::newRow("any punctuation matches") << "05/03/2024" << "DD-MM-YYYY" << "2024-03-05 00:00:00" << false;
    QTest::newRow("blanks around") << "  05-03-2024  " << "DD-MM-YYYY" << "2024-03-05 00:00:00" << false;
    // RR puts 49 in 2049 and 50 in 1950. YY puts 50 in 2050, and a four-digit year under YY is
    // taken whole. None of these rows calls today.
    QTest::newRow("RR of this century") << "01-01-49" << "DD-MM-RR" << "2049-01-01 00:00:00" << false;
    QTest::newRow("RR of the last century") << "01-01-50" << "DD-MM-RR" << "1950-01-01 00:00:00" << false;
    QTest::newRow("YY is this century") << "01-01-50" << "DD-MM-YY" << "2050-01-01 00:00:00" << false;
    QTest::newRow("YY given four digits") << "01-01-1999" << "DD-MM-YY" << "1999-01-01 00:00:00" << false;
    // Month names are matched in both Portuguese and English, upper or lower case.
    QTest::newRow("short month") << "02-MAI-2024" << "DD-MON-YYYY" << "2024-05-02 00:00:00" << false;
    QTest::newRow("English short month") << "02-may-2024" << "DD-MON-YYYY" << "2024-05-02 00:00:00" << false;
    QTest::newRow("month name") << "02 MARÇO 2024" << "DD MONTH YYYY" << "2024-03-02 00:00:00" << false;
    QTest::newRow("quoted text skipped") << "02 de 03 de 2024" << "DD \"de\" MM \"de\" YYYY"
                                         << "2024-03-02 00:00:00" << false;
    // With today at 2024-05-17, a missing year or month comes from today and a missing day is 1.
    // So 03:15 PM reads as 2024-05-01 15:15:00.
    QTest::newRow("year and month of today") << "03:15 PM" << "HH:MI AM" << "2024-05-01 15:15:00" << true;
    QTest::newRow("month of today") << "2023" << "YYYY" << "2023-05-01 00:00:00" << true;
    // 12 AM under HH12 is hour 0.
    QTest::newRow("twelve AM is midnight") << "12:00 AM" << "HH12:MI AM" << "2024-05-01 00:00:00" << true;
    QTest::newRow("no digit") << "AB-01-2024" << "DD-MM-YYYY"
                              << "ORA-01858: a non-numeric character was found where a numeric was expected" << false;
    QTest::newRow("year zero") << "01-01-0000" << "DD-MM-YYYY"
                               << "ORA-01841: (full) year must be between -4713 and +9999, and not be 0" << false;
    QTest::newRow("month 13") << "15-13-2024" << "DD-MM-YYYY" << "ORA-01843: not a valid month" << false;
    QTest::newRow("no such month name") << "02-FOO-2024" << "DD-MON-YYYY" << "ORA-01843: not a valid month" << false;
    // Day 32 exceeds every month and gets ORA-01847. A day valid in some months but not in this
    // one, as 31 April or 29 February 2023, gets ORA-01839.
    QTest::newRow("day 32") << "32-01-2024" << "DD-MM-YYYY"
                            << "ORA-01847: day of month must be between 1 and last day of month" << false;
    QTest::newRow("april 31") << "31-04-2024" << "DD-MM-YYYY" << "ORA-01839: date not valid for month specified"
                              << false;
    QTest::newRow("february 29 of 2023") << "29-02-2023" << "DD-MM-YYYY"
                                         << "ORA-01839: date not valid for month specified" << false;
    QTest::newRow("hour 24") << "24:00" << "HH24:MI" << "ORA-01850: hour must be between 0 and 23" << false;
    QTest::newRow("hour 13 of twelve") << "13:00" << "HH12:MI" << "ORA-01849: hour must be between 1 and 12" << false;
    QTest::newRow("minute 60") << "10:60" << "HH24:MI" << "ORA-01851: minutes must be between 0 and 59" << false;
    QTest::newRow("second 60") << "10:10:60" << "HH24:MI:SS" << "ORA-01852: seconds must be between 0 and 59"
                               << false;
    QTest::newRow("no AM or PM") << "10 XM" << "HH AM" << "ORA-01855: AM/A.M. or PM/P.M. required" << false;
    // Text left over after the format ends raises an error and is not ignored.
    QTest::newRow("input left over") << "01-01-2024 10" << "DD-MM-YYYY"
                                     << "ORA-01830: date format picture ends before converting entire input string"
                                     << false;
    QTest::newRow("unknown element") << "01" << "QQ" << "ORA-01821: date format not recognized" << false;
}

void TestOracleFormat::parseDateText()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QFETCH(bool, asksToday);
    int asked = 0;
    // Counts the calls to the today callback, which always answers 17 May 2024.
    const auto today = [&asked] {
        ++asked;
        return QDate(2024, 5, 17);
    };
    QCOMPARE(shown(db::parseDateText(text.toStdString(), format.toStdString(), today)), expected);
    // Reading the clock costs more than the rest: only a text without a year or a month does.
    QCOMPARE(asked, asksToday ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestOracleFormat)
#include "test_oracle_format.moc"
