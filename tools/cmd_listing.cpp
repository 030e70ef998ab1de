// morva-host listing: the register's default listing written to PDF through the browse
// template's own Print. The register is created offscreen on the database, its filters are set
// as a user sets them and Locate runs; then the base template's Print builds the listing from
// the grid, with the listing seam pointed at the PDF file instead of the viewer.
#include "cli/cli.h"
#include "tools/tool_commands.h"
#include "cli/session.h"

#include "framework/default_listing.h"
#include "gauging/afericao_temperatura_veicular.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/edit.h"
#include "platform/data/formats.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/scripted_services.h"
#include "platform/ui/speed_button.h"

#include <QApplication>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Nobody is there to read a message: the first one the screen showed ends the command.
void semMensagens(const ui::ScriptedMessages& mensagens, const QString& passo)
{
    if (!mensagens.shown.isEmpty())
        throw std::runtime_error(
            QString("morva-host listing: %1: %2").arg(passo, mensagens.shown.first().text).toStdString());
}

// The listing's PDF goes through the base template's Print, as the screen's own Print button
// would if the register did not print its certificate there; returns the rows written.
int imprimeListagem(TF_AfericaoTemperaturaVeicular& tela, const QString& pdf)
{
    int linhas = 0;
    struct Seam {
        Seam(const QString& pdf, int* linhas)
        {
            morva::framework::defineListagemPadrao(morva::framework::listagemEmPdf(pdf, linhas));
        }
        ~Seam() { morva::framework::defineListagemPadrao({}); }
    } seam(pdf, &linhas);
    tela.TF_EntryGrid5::B_PrintClick(tela.B_Print);
    return linhas;
}

} // namespace

int cmdListing(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "now", "company", "plate", "pdf"},
                                           {"latest", "all"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("listing takes no positional arguments");
        if (options.has("latest") && options.has("all"))
            throw morva::cli::UsageError("give --latest or --all, not both");
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        options.required("company");
        const qint64 empresa = options.integer("company", 0);
        const QString pdf = options.required("pdf");
        if (pdf.isEmpty())
            throw morva::cli::UsageError("option --pdf needs a file name");

        // The register is never shown to anyone.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "morva-host";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy")); // as the module's load does
        ui::ScriptedServices servicos;

        auto database = morva::cli::openDatabase(connection);
        morva::cli::prepareSession(database->databaseName(), double(empresa));
        morva::cli::checkCompany(database->databaseName(), connection.userName, empresa, "listing");

        const ui::FormPtr<TF_AfericaoTemperaturaVeicular> aberta =
            ui::createForm<TF_AfericaoTemperaturaVeicular>();
        TF_AfericaoTemperaturaVeicular& tela = *aberta;
        tela.show(); // opens the company list on the session's company and runs Locate
        QApplication::processEvents();
        semMensagens(servicos.messages, "opening the register");

        if (options.has("all"))
            tela.rdgAfericoes->click(0);
        if (options.has("plate")) {
            tela.setActiveControl(tela.edtPlaca);
            tela.edtPlaca->setText(options.value("plate"));
        }
        tela.B_Localiza->click(); // leaving the plate box checks the plate first
        semMensagens(servicos.messages,
                     options.has("plate") ? QString("plate '%1'").arg(options.value("plate")) : QString("Locate"));

        if (tela.B_Print->isHidden())
            throw std::runtime_error(QString("morva-host listing: user %1 has no right to print the register")
                                         .arg(connection.userName)
                                         .toStdString());
        if (!tela.B_Print->isEnabled())
            throw std::runtime_error(
                QString("morva-host listing: no gaugings to list for company %1%2")
                    .arg(empresa)
                    .arg(options.has("plate") ? QString(" and plate '%1'").arg(options.value("plate")) : QString())
                    .toStdString());
        int linhas = 0;
        try {
            linhas = imprimeListagem(tela, pdf);
        } catch (const std::exception& e) {
            throw std::runtime_error(QString("morva-host listing: %1").arg(QString::fromUtf8(e.what())).toStdString());
        }
        // Counted as written: the grid's count would fetch every row into the grid.
        std::printf("%s: %d gaugings listed\n", QFile::encodeName(pdf).constData(), linhas);
        return 0;
    });
}
