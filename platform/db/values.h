#pragma once
// Value helpers shared by the SQL functions and the format models: dates as
// "YYYY-MM-DD HH:MM:SS" text, Oracle's rendering of numbers, UTF-8 character positions. Nothing
// here allocates unless it appends.
#include "platform/db/types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace db {

struct Civil {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

int daysInMonth(int year, int month);
std::int64_t toSeconds(const Civil& c);   // seconds since 1970-01-01 00:00:00
Civil fromSeconds(std::int64_t seconds);

// True only for text of exactly the form "YYYY-MM-DD HH:MM:SS" with a valid date and time.
bool parseDate(std::string_view text, Civil& out);
void appendDate(const Civil& c, std::string& out);

// Integral values that fit exactly become integers, so 6 / 2 is 3 and not 3.0.
bool isExactInteger(double v, std::int64_t& out);

// Oracle's default rendering: fewest digits, no leading zero, decimalChar as separator.
void appendNumber(double v, char decimalChar, std::string& out);
void appendInteger(std::int64_t v, std::string& out);

// Text to number the way Oracle converts implicitly: blanks around, optional sign, digits with
// '.' or decimalChar, optional exponent. False when it is not a number.
bool parseNumber(std::string_view text, char decimalChar, double& out);

// UTF-8: number of characters, and the byte offset of character index `chars` (clamped).
std::size_t utf8Length(std::string_view s);
std::size_t utf8Offset(std::string_view s, std::size_t chars);
// Decodes one character at s[i], advancing i; invalid bytes decode as themselves.
char32_t utf8Next(std::string_view s, std::size_t& i);

} // namespace db
