#pragma once
// A data set whose rows come from an SQL text run on a database component found by name.
#include "platform/db/dataset.h"
#include "platform/db/param.h"

namespace db {

class Database;
class StoreStatement;

class Query : public DataSet {
public:
    Query();
    ~Query() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name); // closes the query
    // The component the name designates; throws db::Error when no component has that name.
    Database& database() const;

    // The SQL is a list of lines. Changing it closes the query and re-parses the parameters.
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join('\n'); }
    void setSql(const QStringList& lines);
    void setSqlText(const QString& text);
    void addSql(const QString& line);
    void clearSql();

    Params& params() { return m_params; }
    const Params& params() const { return m_params; }
    Param& paramByName(const QString& name) { return m_params.byName(name); }

    // A closed query of the same statement: database, SQL, parameter values and declared field
    // types, so that opened it reads the rows this one reads, in the same order (as the store
    // has them then). A second cursor beside this one: a forward-only reader of the rows a grid
    // shows, for instance, which lets each go while the grid keeps its own.
    std::unique_ptr<Query> statementCopy() const;

    // Runs a statement that returns no rows (or any statement, discarding rows).
    void execSQL();
    qint64 rowsAffected() const { return m_rowsAffected; }
    // Keeps the store statement for reuse until the text changes or unprepare.
    void prepare();
    void unprepare();
    bool prepared() const { return m_stmt != nullptr; }

protected:
    std::vector<Column> openCursor() override;
    bool fetchRow(std::vector<QVariant>& row) override;
    bool fetchPacked(RowPacker& row) override;
    void closeCursor() override;

private:
    StoreStatement& statement();
    void bindParams();
    void releaseStatement();
    QString m_databaseName;
    QStringList m_sql;
    ParsedSql m_parsed;
    Params m_params;
    std::unique_ptr<StoreStatement> m_stmt;
    Handle m_stmtHandle = 0;      // connection the statement belongs to
    bool m_keepPrepared = false;
    Database* m_openedOn = nullptr;
    qint64 m_rowsAffected = 0;
};

} // namespace db
