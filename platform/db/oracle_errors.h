#pragma once
// Oracle's errors as the engine raises them, each code and text written once (oracle_errors.cpp)
// for both stores; a store only picks the error from its own codes and supplies what it alone
// knows, such as the name of a column or a constraint.
#include "platform/db/types.h"

#include <QString>

namespace db {

enum class OraError {
    // Statements and names
    StoreMessage,           // the store's own words where Oracle has none to match
    SyntaxError,
    SyntaxErrorIn,          // and the statement as the user wrote it
    VariableNotBound,
    InvalidIdentifier,
    ArgumentCount,
    AmbiguousColumn,
    InconsistentTypes,
    ExpectedType,           // expected one type and got another
    TooFewArguments,
    NoSuchTable,
    DatePlusDate,
    // Constraints
    UniqueViolated,
    NullInserted,
    CheckViolated,
    ParentKeyNotFound,
    ChildRecordFound,
    ValueTooLarge,
    ValueTooLargeFor,       // naming the column
    PrecisionExceeded,
    // Values
    EscapeNotOneCharacter,
    NumericOverflow,
    ArgumentOutOfRange,
    DivisorIsZero,
    NumberFormatInvalid,
    TextTooLong,
    InvalidNumber,
    // Dates and their format models
    DateFormatUnknown,
    FormatEndsBeforeInput,
    DayNotInMonth,
    YearOutOfRange,
    NotAMonth,
    DayOutOfRange,
    Hour12OutOfRange,
    Hour24OutOfRange,
    MinuteOutOfRange,
    SecondOutOfRange,
    NotANumeral,
    MeridianRequired,
    LiteralMismatch,
    // Sequences
    NoSuchSequence,
    CurrvalUndefined,
    // Sessions, locks and the database itself
    ResourceBusy,
    DatabaseInUse,          // the embedded store's file held by another program
    Deadlock,
    Cancelled,
    LogonDenied,
    InsufficientPrivileges,
    ConnectionLost,
    NotConnected,
    CannotSerialize,
    IoError,
    BlockCorrupted,
    DiskFull,
    ReadOnlyDatabase,
    UnknownConnectIdentifier,
    UnknownService,
    NoListener,
    NoListenerSaying,       // with the client library's reason
};

int oraCode(OraError e);

// The error in Oracle's words; arg1 and arg2 fill the %1 and %2 of its text.
Error oraError(OraError e, const QString& arg1 = {}, const QString& arg2 = {});

} // namespace db
