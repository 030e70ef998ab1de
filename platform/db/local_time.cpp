/*
 * Sets TZ to the /etc/localtime file when TZ is unset and that file is readable.
 */
#include "platform/db/local_time.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace db {

void cacheLocalTimeZone()
{
    if (std::getenv("TZ") || access("/etc/localtime", R_OK) != 0)
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

} // namespace db
