#include "platform/db/dialect.h"

#include <QRegularExpression>

namespace db::dialect {

namespace {
StatementKind guessKind(const QString& sql)
{
    const QString first = sql.trimmed().section(QRegularExpression("\\s+"), 0, 0).toUpper();
    if (first == "SELECT" || first == "WITH") return StatementKind::Select;
    if (first == "INSERT") return StatementKind::Insert;
    if (first == "UPDATE") return StatementKind::Update;
    if (first == "DELETE") return StatementKind::Delete;
    if (first == "BEGIN") return StatementKind::Block;
    return StatementKind::Other;
}
} // namespace

std::shared_ptr<const Translation> translate(const QString& oracleSql)
{
    auto t = std::make_shared<Translation>();
    t->kind = guessKind(oracleSql);
    t->statements.push_back(oracleSql.toStdString());
    return t;
}

void registerFunctions(sqlite3*, ServerContext*) {}

QString oracleMessage(const QString& sqliteMessage, int, StatementKind)
{
    return sqliteMessage;
}

QString storeName(const QString& schema, const QString& object)
{
    return (schema + "__" + object).toLower();
}

QString oracleName(const QString& store)
{
    const int i = store.indexOf("__");
    if (i < 0) return store.toUpper();
    return (store.left(i) + "." + store.mid(i + 2)).toUpper();
}

} // namespace db::dialect
