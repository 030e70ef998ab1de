#pragma once
// Differential testing of the Oracle dialect: seeded, grammar-built statements over dual and the
// suite's demo tables, run on two stores holding the same demo seed; each statement must give
// the same rows or the same ORA code on both. A disagreement is shrunk to the smallest
// statement that still disagrees, and classed by what that statement is made of.
#include "platform/db/store.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <memory>
#include <vector>

namespace agreement {

// A statement as a tree: text pieces around the parts, so that a part can be swapped for a
// simpler one while shrinking.
struct Node {
    char type = 0;        // 'n' number, 't' text, 'd' date, 'c' condition, 'q' query, 's' statement
    QString head;         // what the node is, in the classes of difference ("SUBSTR", "||")
    QStringList pieces;   // pieces.size() == parts.size() + 1
    std::vector<Node> parts;
    bool fixed = false;   // kept as it is while shrinking (a number alone in ORDER BY is a position)

    QString text() const;
};

struct Statement {
    Node root;
    bool ordered = false; // the ORDER BY decides every row's place
    bool writes = false;  // DML: run in a transaction rolled back after it
    QString sql() const { return root.text(); }
};

// count statements from seed; the same seed gives the same statements.
std::vector<Statement> generate(quint32 seed, int count);

// The rows (columns joined by '|', null as "<null>"), or the error's ORA code, or the error's
// whole text when it carries none: the store's own message is a difference in itself.
QString outcome(db::StoreConnection& c, const Statement& s);

struct Difference {
    QString sql;       // as generated
    QString smallest;  // shrunk
    QString klass;     // what the smallest is made of
    QString first, second;
};

// A difference the dialect does not remove, and why.
struct Exception {
    const char* name;
    const char* reason;
    bool (*covers)(const Difference&);
};
const std::vector<Exception>& exceptions();
// The exception that covers a difference, or nullptr.
const Exception* listed(const Difference& d);

struct Report {
    int total = 0;
    int agreed = 0;
    std::vector<Difference> differences;
    std::map<QString, int> classes;
    std::map<QString, int> excepted; // by exception name
    int unlisted = 0;
};

// Runs every statement on both stores. Shrinking costs a few runs per part: done for the first
// shrinkLimit differences, the others are classed by their whole statement.
Report compare(db::StoreConnection& first, db::StoreConnection& second, const std::vector<Statement>& statements,
               int shrinkLimit = 200);

} // namespace agreement
