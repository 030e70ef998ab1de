#pragma once

namespace db {

// With TZ unset, glibc re-reads /etc/localtime on every local-time conversion, which made
// reading date fields several times slower than the query itself. Pointing TZ at the same file
// keeps the zone but lets glibc cache it. Call once at program start, before any thread starts.
void cacheLocalTimeZone();

} // namespace db
