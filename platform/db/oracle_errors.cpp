/*
 * Maps each OraError to its Oracle error number and message template through one table, indexed
 * directly by the enum value. oraCode() reads the number. oraError() fills the %1 and %2
 * placeholders and wraps the number and text in an Error. A compile-time check keeps the table in
 * enum order and covering every enumerator, so a lookup is a plain array index.
 */
#include "platform/db/oracle_errors.h"

#include <iterator>

namespace db {

namespace {

// Several enumerators share one code and differ only in text (900, 932, 12899, 54 and 12541), so a
// code alone does not identify a row.
struct Row {
    OraError error;
    int code;
    const char* text;
};

// In the order of OraError (checked below). Texts are Oracle's where the engine matches it
// exactly; callers and users compare them, so a change here is a change of behaviour.
constexpr Row kRows[] = {
    {OraError::StoreMessage, 900, "%1"},
    {OraError::SyntaxError, 900, "invalid SQL statement: syntax error"},
    {OraError::SyntaxErrorIn, 900, "invalid SQL statement: syntax error in %1"},
    {OraError::VariableNotBound, 1008, "not all variables bound: %1"},
    {OraError::InvalidIdentifier, 904, "%1: invalid identifier"},
    {OraError::ArgumentCount, 909, "invalid number of arguments"},
    {OraError::AmbiguousColumn, 918, "column ambiguously defined"},
    {OraError::InconsistentTypes, 932, "inconsistent datatypes"},
    {OraError::ExpectedType, 932, "inconsistent datatypes: expected %1 got %2"},
    {OraError::TooFewArguments, 938, "not enough arguments for function"},
    {OraError::NoSuchTable, 942, "table or view does not exist"},
    {OraError::DatePlusDate, 975, "date + date not allowed"},

    {OraError::UniqueViolated, 1, "unique constraint (%1) violated"},
    {OraError::NullInserted, 1400, "cannot insert NULL into (%1)"},
    {OraError::CheckViolated, 2290, "check constraint (%1) violated"},
    {OraError::ParentKeyNotFound, 2291, "integrity constraint violated - parent key not found"},
    {OraError::ChildRecordFound, 2292, "integrity constraint violated - child record found"},
    {OraError::ValueTooLarge, 12899, "value too large for column"},
    {OraError::ValueTooLargeFor, 12899, "value too large for column %1"},
    {OraError::PrecisionExceeded, 1438, "value larger than specified precision allowed for this column"},

    {OraError::EscapeNotOneCharacter, 1425, "escape character must be character string of length 1"},
    {OraError::NumericOverflow, 1426, "numeric overflow"},
    {OraError::ArgumentOutOfRange, 1428, "argument '%1' is out of range"},
    {OraError::DivisorIsZero, 1476, "divisor is equal to zero"},
    {OraError::NumberFormatInvalid, 1481, "invalid number format model"},
    {OraError::TextTooLong, 1489, "result of string concatenation is too long"},
    {OraError::InvalidNumber, 1722, "invalid number"},

    {OraError::DateFormatUnknown, 1821, "date format not recognized"},
    {OraError::FormatEndsBeforeInput, 1830, "date format picture ends before converting entire input string"},
    {OraError::DayNotInMonth, 1839, "date not valid for month specified"},
    {OraError::YearOutOfRange, 1841, "(full) year must be between -4713 and +9999, and not be 0"},
    {OraError::NotAMonth, 1843, "not a valid month"},
    {OraError::DayOutOfRange, 1847, "day of month must be between 1 and last day of month"},
    {OraError::Hour12OutOfRange, 1849, "hour must be between 1 and 12"},
    {OraError::Hour24OutOfRange, 1850, "hour must be between 0 and 23"},
    {OraError::MinuteOutOfRange, 1851, "minutes must be between 0 and 59"},
    {OraError::SecondOutOfRange, 1852, "seconds must be between 0 and 59"},
    {OraError::NotANumeral, 1858, "a non-numeric character was found where a numeric was expected"},
    {OraError::MeridianRequired, 1855, "AM/A.M. or PM/P.M. required"},
    {OraError::LiteralMismatch, 1861, "literal does not match format string"},

    {OraError::NoSuchSequence, 2289, "sequence does not exist"},
    {OraError::CurrvalUndefined, 8002, "sequence %1.CURRVAL is not yet defined in this session"},

    {OraError::ResourceBusy, 54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {OraError::DatabaseInUse, 54, "resource busy: the database is in use by another program"},
    {OraError::Deadlock, 60, "deadlock detected while waiting for resource"},
    {OraError::Cancelled, 1013, "user requested cancel of current operation"},
    {OraError::LogonDenied, 1017, "invalid username/password; logon denied"},
    {OraError::InsufficientPrivileges, 1031, "insufficient privileges"},
    {OraError::ConnectionLost, 3113, "end-of-file on communication channel"},
    {OraError::NotConnected, 3114, "not connected to ORACLE"},
    {OraError::CannotSerialize, 8177, "can't serialize access for this transaction"},
    {OraError::IoError, 1115, "IO error reading or writing the database file: %1"},
    {OraError::BlockCorrupted, 1578, "data block corrupted: %1"},
    {OraError::DiskFull, 1653, "unable to extend: the disk is full"},
    {OraError::ReadOnlyDatabase, 16000, "database open for read-only access"},
    {OraError::UnknownConnectIdentifier, 12154, "TNS:could not resolve the connect identifier specified"},
    {OraError::UnknownService, 12514, "TNS:listener does not currently know of service requested in connect descriptor"},
    {OraError::NoListener, 12541, "TNS:no listener"},
    {OraError::NoListenerSaying, 12541, "TNS:no listener (%1)"},
};

// Each row's enumerator must equal its index, and the row count must be one past NoListenerSaying;
// any other count or order returns false.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (std::size_t(kRows[i].error) != i)
            return false;
    return std::size(kRows) == std::size_t(OraError::NoListenerSaying) + 1;
}
// Evaluated at compile time: a missing, extra or misplaced row stops the build.
static_assert(inEnumOrder(), "kRows must list every OraError, in order");

// e must be one of the listed enumerators; its value is used as the index with no bounds test.
const Row& row(OraError e)
{
    return kRows[std::size_t(e)];
}

} // namespace

int oraCode(OraError e)
{
    return row(e).code;
}

// arg2 is used only by a template holding %2, and a template with no placeholder ignores both. For
// example, ExpectedType with "NUMBER" and "CHAR" gives code 932, "inconsistent datatypes: expected
// NUMBER got CHAR".
Error oraError(OraError e, const QString& arg1, const QString& arg2)
{
    const Row& r = row(e);
    QString text = QString::fromUtf8(r.text);
    // One pass for both, so that an argument holding "%2" stays as it is.
    if (text.contains(QLatin1String("%2")))
        text = text.arg(arg1, arg2);
    else if (text.contains(QLatin1String("%1")))
        text = text.arg(arg1);
    // The code always comes from the table row, whatever the arguments were.
    return Error(r.code, text);
}

} // namespace db
