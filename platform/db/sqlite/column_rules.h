#pragma once
// Oracle's NUMBER(p,s) on SQLite, whose columns keep whatever they are given: a stored value is
// rounded to the column's scale, and one that is not a number or that needs more digits than
// the precision leaves is refused (ORA-01722, ORA-01438), on insert and update alike.
struct sqlite3;

namespace db::sqlite {

// Adds the triggers that do it for every NUMBER(p) and NUMBER(p,s) column of every table of
// the file. They use only SQLite's built-in functions, so any connection may write. Run it
// after creating or altering tables; running it again changes nothing. Throws std::runtime_error.
void installColumnRules(sqlite3* db);

} // namespace db::sqlite
