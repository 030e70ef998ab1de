/*
 * Builds the module's data module: one Oracle connection named after the shared database
 * component, a language dispatcher that is a child of the module, and the global grid localizer.
 * The constructor fills the connection with design-time parameters and hooks its after-connect
 * handler, which opens the suite's session when the connection logs in by itself. SincronizaSessao
 * instead takes over the host's handle, reads and consumes the host's hand-off rows, uses them as
 * the connection's parameters, and then chooses the language. The global QPointer reads null once
 * the module it points at is destroyed.
 */
#include "suite/datamodule_library.h"

#include "platform/config/settings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/i18n/grid_localizer.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/data/formats.h"
#include "suite/sql_vocabulary.h"

#include <QCoreApplication>

QPointer<TDataModule_Library> DataModule_Library;

namespace {
// The prefix that marks the host's hand-off rows. It is removed from each name, so a row named
// *BDE*LANGUAGE becomes the parameter LANGUAGE.
constexpr QLatin1String kMarker("*BDE*");
}

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent),
      Database1(std::make_unique<db::Database>()),
      siLangDispatcher_Main(new i18n::LanguageDispatcher(this)),
      cxLocalizer(i18n::GridLocalizer::global())
{
    setObjectName("DataModule_Library");
    siLangDispatcher_Main->setObjectName("siLangDispatcher_Main");
    Database1->setDatabaseName(morva::sql::kDataBase);
    Database1->setDriverName("ORACLE");
    Database1->setLoginPrompt(false);
    // The DEFAULT COMPANY=1 entry in this list is what Database1AfterConnect reads when the
    // connection logs in by itself.
    Database1->setParams(designTimeParams());
    Database1->afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };
    // Runs as the last step of construction, after the parameters and the after-connect hook are
    // set.
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::designTimeParams()
{
    return {
        "SERVER NAME=" + config::serverName(),
        "NET PROTOCOL=TNS",
        "OPEN MODE=READ/WRITE",
        "SCHEMA CACHE SIZE=8",
        "LANGDRIVER=BLLT1PT0",
        "SQLQRYMODE=SERVER",
        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
        "SCHEMA CACHE TIME=-1",
        "MAX ROWS=-1",
        "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE",
        "SCHEMA CACHE DIR=",
        "ENABLE BCD=FALSE",
        "ENABLE INTEGERS=FALSE",
        "LIST SYNONYMS=NONE",
        "ROWSET SIZE=20",
        "BLOBS TO CACHE=6144",
        "BLOB SIZE=8192",
        "USER NAME=" + config::userName(),
        "PASSWORD=" + config::password(),
        "DEFAULT COMPANY=1",
    };
}

void TDataModule_Library::DataModuleCreate()
{
    // The translations lie next to the host executable; without them the grid keeps its texts.
    cxLocalizer.loadFromFolder(QCoreApplication::applicationDirPath());
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender)
{
    // A missing or unparseable DEFAULT COMPANY falls back to company 1.
    const std::optional<double> empresa = data::formats().parseNumber(Sender.paramValue("DEFAULT COMPANY"));
    morva::sql::openSession(morva::sql::kDataBase, empresa.value_or(1));
    morva::sql::setProgram(morva::sql::kDataBase, QStringLiteral("morva_afericao"));
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    morva::sql::setCompany(morva::sql::kDataBase, codigo_empresa);
}

QStringList TDataModule_Library::leParametros()
{
    db::Query q;
    q.setDatabaseName(morva::sql::kDataBase);
    // In LIKE only % is a wildcard, so this matches the names that begin with the literal text
    // *BDE*.
    q.setSqlText("select * from morva.morva_session where name like '*BDE*%' order by n_value");
    q.open();
    QStringList lines;
    for (q.first(); !q.eof(); q.next())
        lines << q.fieldByName("NAME").asString().remove(kMarker) + "=" + q.fieldByName("C_VALUE").asString();
    // The rows are deleted after they are read, so a second call finds none and returns an empty
    // list.
    q.setSqlText("delete morva.morva_session where name like '*BDE*%'");
    q.execSQL();
    return lines;
}

void TDataModule_Library::LeParametrosSessao(QString& Text)
{
    Text.clear();
    // Every line gets CR LF, so the text also ends with one; an empty hand-off leaves Text empty.
    for (const QString& line : leParametros())
        Text += line + "\r\n";
}

void TDataModule_Library::SincronizaSessao(db::Handle handle)
{
    // The data sets and the module's own connection are closed first, so nothing stays open across
    // the switch of connection.
    Database1->closeDataSets();
    Database1->close();
    // Attached first so that leParametros, which names the same database component, reads the
    // host's rows over the host's session.
    Database1->attach(handle);
    // Kept as lines: a value holding a line break stays one parameter.
    const QStringList lines = leParametros();
    Database1->detach();
    // The hand-off lines replace every design-time parameter, the login ones included; they are
    // set while the handle is detached.
    Database1->setParams(lines);
    Database1->attach(handle);
    // The gaugings' history names the module as the program of the saves made from here on.
    morva::sql::setProgram(morva::sql::kDataBase, QStringLiteral("morva_afericao"));
    bool ok = false;
    // LANGUAGE comes from the hand-off lines; when it is absent or not an integer, language 1 is
    // used.
    int language = Database1->paramValue("LANGUAGE").toInt(&ok);
    if (!ok)
        language = 1;
    siLangDispatcher_Main->setActiveLanguage(language);
}
