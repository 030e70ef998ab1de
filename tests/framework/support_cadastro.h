#pragma once
// A schema-only database of the suite attached as "Data_Base", with small employee rows, for
// the tests of the browse form, the detail form and the criteria filter.
#include "tests/support/base_suite.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace teste {

// The employees' browse query of the test screens, with both clause markers.
QStringList comandoFuncionarios();

// Statements take :p1, :p2, ... in order from a list.
class BaseCadastro : public BaseSuite {
public:
    explicit BaseCadastro(const QString& usuario = QStringLiteral("MORVA")) : BaseSuite(usuario) {}

    void exec(const QString& sql, const QVariantList& valores = {}) { execEmOrdem(sql, valores); }
    QVariant valor(const QString& sql, const QVariantList& valores = {})
    {
        return valorEmOrdem(sql, valores);
    }

    void funcionario(int codigo, const QString& nome, const QVariant& admissao = {},
                     const QString& situacao = QStringLiteral("A"));
    // The rights row of the connection's user (flags as stored: null, 0 or 1).
    void direitos(const QVariant& noInsert, const QVariant& noUpdate, const QVariant& noDelete);
};

} // namespace teste
