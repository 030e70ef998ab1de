// morva-host certificate: one gauging's certificate written to PDF, read through the register's
// query narrowed to that gauging and laid out by the same report the screen's Print shows.
#include "cli/cli.h"
#include "tools/tool_commands.h"
#include "cli/session.h"

#include "gauging_core/afericao_consulta.h"
#include "gauging/certificado.h"
#include "suite/db_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/report/output.h"
#include "platform/data/formats.h"

#include <QApplication>
#include <stdexcept>

// Handles the certificate command. It checks the options, starts an offscreen QApplication with
// Brazilian formats, opens the database and prepares the company's register session. It then opens
// the gauging query for one id and writes the certificate report to the PDF file. All of this runs
// inside guarded, whose return value is the command's result.
int cmdCertificate(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "company", "id", "pdf"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("certificate takes no positional arguments");
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        // The returned value is discarded; this call checks that the option is given before
        // integer reads it with a fallback of 0.
        options.required("company");
        const qint64 empresa = options.integer("company", 0);
        options.required("id");
        const qint64 id = options.integer("id", 0);
        const QString pdf = options.required("pdf");

        morva::cli::offscreenWithoutDisplay();
        // These are static because QApplication needs argc and argv to stay valid for its whole
        // lifetime.
        static int argc = 1;
        static char name[] = "morva-host";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        // The session's national settings are Brazilian; the numbers the report formats follow
        // them, as do those inside the texts the database builds.
        data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));

        auto database = morva::cli::openDatabase(connection);
        morva::cli::prepareRegisterSession(database->databaseName(), empresa);
        morva::cli::checkCompany(database->databaseName(), connection.userName, empresa, "certificate");

        db::Query mainTable, relatorio;
        db::UpdateSQL updMainTable;
        mainTable.setDatabaseName(database->databaseName());
        relatorio.setDatabaseName(database->databaseName());
        morva::gauging::configuraMainTable(mainTable, updMainTable);
        // mainTable is configured before preparaAfericao receives it together with relatorio.
        morva::gauging::preparaAfericao(relatorio, mainTable, double(empresa), 0, id);
        relatorio.open();
        // An id missing from this company's register fails here instead of producing an empty PDF.
        if (relatorio.isEmpty())
            throw std::runtime_error(QString("morva-host certificate: the register of company %1 lists no gauging %2")
                                         .arg(empresa)
                                         .arg(id)
                                         .toStdString());

        // The current user is read once, before printing, for the header band.
        const QString usuario = UsuarioAtual();
        const auto certificado = morva::gauging::criaCertificado(relatorio);
        // The hook captures usuario by reference; this holds because writePdf runs before usuario
        // goes out of scope.
        certificado->band(QStringLiteral("ppHeaderBand1"))->beforePrint = [&usuario](report::Band& header) {
            morva::gauging::cabecalhoCertificado(header, LogotipoEmpresa, usuario);
        };
        report::writePdf(*certificado, pdf);
        return 0;
    });
}
