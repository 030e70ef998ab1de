#pragma once
// Small database files for the engine's tests, made through sqlite3 directly so the tests do
// not depend on the suite's schema.
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QVariant;

namespace testdb {

// Same type and same value: a null stays a null, an empty text an empty text, a local date a
// local date. Records a failure in the running test.
void compareExactly(const QVariant& got, const QVariant& want);

// A database file in a temporary folder holding what `sql` creates.
class TempDb {
public:
    explicit TempDb(const QString& sql);
    QString path() const { return m_path; }
    // Connection parameters for the file, as the host hands them over.
    QStringList params(const QString& user = "tester") const;
    // Runs SQL on the file outside the engine; the first column of the first row as text
    // ("<null>" for null, "" for no row).
    QString scalar(const QString& sql) const;
    void exec(const QString& sql) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// A table ITEM(ID NUMBER(10) key, NAME VARCHAR2(30) not null, PRICE NUMBER, QTY INTEGER,
// BORN DATE, PHOTO BLOB, NOTES CLOB) with `rows` rows: id i, name "item<i>", price i/2;
// and Oracle's one-row DUAL.
QString itemSchema(int rows);

} // namespace testdb
