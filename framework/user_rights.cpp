/*
 * Reads the current user's insert, update and delete restrictions through one statement against
 * the database.
 */
#include "framework/user_rights.h"

#include "platform/db/query.h"
#include "suite/sql_vocabulary.h"

namespace morva::framework {

Direitos leDireitos()
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    q.setSqlText(QStringLiteral(
        "SELECT NVL(morva.pkg_morva.get_NO_INSERT,0) NO_INSERT, "
        "NVL(morva.pkg_morva.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(morva.pkg_morva.get_NO_DELETE,0) NO_DELETE from DUAL"));
    // A new query runs on every call, so the result reflects the rights at the time of the call.
    q.open();
    const auto flag = [&q](const char* name) {
        const db::Field& f = q.fieldByName(QLatin1String(name));
        // Only exactly 1 sets a flag. A null, 0 or 2 all leave the user allowed.
        return !f.isNull() && f.asFloat() == 1;
    };
    return Direitos{flag("NO_INSERT"), flag("NO_UPDATE"), flag("NO_DELETE")};
}

} // namespace morva::framework
