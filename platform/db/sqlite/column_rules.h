#pragma once
// Oracle's NUMBER(p,s) on SQLite, whose columns keep whatever they are given: a stored value is
// rounded to the column's scale, and one that is not a number or that needs more digits than
// the precision leaves is refused (ORA-01722, ORA-01438), on insert and update alike. A DATE
// column takes only the store's date text of a real date (ORA-00932 for a number, ORA-01858
// and ORA-01841 to ORA-01852 for text that is no date).
#include <QStringList>

struct sqlite3;

namespace db::sqlite {

// Adds the triggers that do it for every NUMBER(p), NUMBER(p,s) and DATE column of every table of
// the file. They use only SQLite's built-in functions, so any connection may write. Run it
// after creating or altering tables; running it again changes nothing. Throws std::runtime_error.
void installColumnRules(sqlite3* db);

// For a bulk load, which writes its rows before the rules and then runs this before installing
// them: in one pass a table, refuses (std::runtime_error naming the first values) a value that
// is no value of its column's type or needs more digits than the precision leaves, and rounds
// the others to their scale, as the rules would have done row by row.
void enforceColumnRules(sqlite3* db);

// The values that break those rules (written before the rules, or by a program without them),
// one line each, at most limit of them. Throws std::runtime_error.
QStringList wrongTypes(sqlite3* db, int limit = 100);

} // namespace db::sqlite
