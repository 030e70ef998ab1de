#pragma once
// What the SQL functions share: the connection's state, argument access with Oracle's
// conversions, and results that keep Oracle's rules (an empty text is null).
#include "platform/db/oracle_errors.h"
#include "platform/db/server_context.h"
#include "platform/db/values.h"

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace db::dialect::detail {

// What the functions of one connection share; the connection owns it (registerFunctions).
struct ConnectionState {
    ServerContext* ctx = nullptr;
    std::unordered_map<std::string, std::int64_t> currval;   // per connection, as in Oracle
};

inline ConnectionState* connectionState(sqlite3_context* c)
{
    return static_cast<ConnectionState*>(sqlite3_user_data(c));
}

inline char decimalChar(sqlite3_context* c)
{
    const ServerContext* ctx = connectionState(c)->ctx;
    return ctx ? char(ctx->decimalChar.toLatin1()) : '.';
}

// Null, or a zero-length text (Oracle has no empty text).
inline bool isNull(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

inline std::string_view rawText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
}

// The argument as text; numbers are rendered the Oracle way into `scratch`.
std::string_view textArg(sqlite3_context* c, sqlite3_value* v, std::string& scratch);

struct Number {
    bool isInt = false;
    std::int64_t i = 0;
    double d = 0;
};

// Numeric value of an argument (text is converted implicitly). On failure reports
// ORA-01722 (or ORA-01426 past the range of a number) on `c` and returns false. The caller has checked for null.
bool numberArg(sqlite3_context* c, sqlite3_value* v, Number& out);

// Date value of an argument: only text of the exact date form.
inline bool dateArg(sqlite3_value* v, Civil& out)
{
    return sqlite3_value_type(v) == SQLITE_TEXT && parseDate(rawText(v), out);
}

// Oracle's longest text (of PL/SQL); every text a function builds stays within it.
constexpr std::size_t kMaxTextBytes = 32767;

void resultText(sqlite3_context* c, std::string_view s);   // empty → null; too long → ORA-01489
void resultDouble(sqlite3_context* c, double v);            // rounded; integral → integer; inf → ORA-01426
void resultDate(sqlite3_context* c, const Civil& d);
void resultDateSeconds(sqlite3_context* c, std::int64_t seconds);   // checks the year range
void resultError(sqlite3_context* c, OraError e, const QString& arg1 = {}, const QString& arg2 = {});

// A per-thread buffer for building results without allocating on every row.
std::string& scratchBuffer(int which = 0);

using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
struct FunctionDef {
    const char* name;
    int nArg;
    SqlFunction fn;
    bool deterministic;
};

// Each family of functions lists itself; registerFunctions installs them all.
std::span<const FunctionDef> arithmeticFunctions();
std::span<const FunctionDef> textFunctions();
std::span<const FunctionDef> formatFunctions();

} // namespace db::dialect::detail
