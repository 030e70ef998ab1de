#pragma once
// U_Datamodule_Library: the module's one database connection "Data_Base", the language
// dispatcher every form's translator follows, and the grid kit's localizer.
#include "platform/db/fwd.h"
#include "platform/db/types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace i18n {
class GridLocalizer;
class LanguageDispatcher;
} // namespace i18n

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    std::unique_ptr<db::Database> Database1;
    // Every form's translator follows it; a child of the data module.
    i18n::LanguageDispatcher* siLangDispatcher_Main;
    i18n::GridLocalizer& cxLocalizer;

    // Reads the hand-off rows of the host, in n_value order, as "NAME=VALUE" lines each ended
    // by CR LF, then deletes them.
    void LeParametrosSessao(QString& Text);
    // Sets the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // Takes over the host's connection and its parameters, then selects the language.
    void SincronizaSessao(db::Handle handle);

    // Creation handler: loads the grid kit's translations when the host ships them.
    void DataModuleCreate();
    // Runs only when Database1 opens a connection of its own, never on an attached handle.
    void Database1AfterConnect(db::Database& Sender);

    // The parameter list Database1 holds before any hand-off.
    static QStringList designTimeParams();

private:
    QStringList leParametros();
};

extern QPointer<TDataModule_Library> DataModule_Library;
