#pragma once
// A schema-only database of the suite attached as "Data_Base", with small employee rows, for
// the tests of the browse form, the detail form and the criteria filter.
#include "platform/db/database.h"
#include "platform/db/types.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace teste {

// The employees' browse query of the test screens, with both clause markers.
QStringList comandoFuncionarios();

class BaseCadastro {
public:
    explicit BaseCadastro(const QString& usuario = QStringLiteral("MORVA"));
    ~BaseCadastro();
    BaseCadastro(const BaseCadastro&) = delete;
    BaseCadastro& operator=(const BaseCadastro&) = delete;

    db::Database& database() { return *m_database; }

    // Runs one statement; :p1, :p2, ... take the values in order.
    void exec(const QString& sql, const QVariantList& valores = {});
    QVariant valor(const QString& sql, const QVariantList& valores = {});

    void funcionario(int codigo, const QString& nome, const QVariant& admissao = {},
                     const QString& situacao = QStringLiteral("A"));
    // The rights row of the connection's user (flags as stored: null, 0 or 1).
    void direitos(const QVariant& noInsert, const QVariant& noUpdate, const QVariant& noDelete);

private:
    QTemporaryDir m_dir;
    db::Handle m_handle = 0;
    std::unique_ptr<db::Database> m_database;
    QString m_usuario;
};

} // namespace teste
