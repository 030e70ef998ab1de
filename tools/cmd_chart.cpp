// morva-host chart: a vehicle's temperature chart written to PNG or PDF, read and drawn as the
// register's chart window draws it.
#include "cli/cli.h"
#include "tools/tool_commands.h"
#include "cli/session.h"

#include "gauging/grafico_temperatura.h"
#include "gauging_core/temperaturas_veiculo.h"
#include "suite/db_helpers.h"
#include "platform/data/formats.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QFile>
#include <stdexcept>

namespace {

QDate dia(const morva::cli::Options& options, const QString& nome, const QDate& padrao)
{
    if (!options.has(nome))
        return padrao;
    const QDate d = QDate::fromString(options.value(nome), Qt::ISODate);
    if (!d.isValid())
        throw morva::cli::UsageError(QString("--%1 needs a date YYYY-MM-DD").arg(nome).toStdString());
    return d;
}

} // namespace

int cmdChart(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(
            args, {"database", "user", "now", "company", "plate", "from", "to", "png", "pdf"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("chart takes no positional arguments");
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        options.required("company");
        const qint64 empresa = options.integer("company", 0);
        const QString placa = options.required("plate");
        if (options.has("png") == options.has("pdf"))
            throw morva::cli::UsageError("give --png FILE or --pdf FILE");
        const QString arquivo = options.has("png") ? options.value("png") : options.value("pdf");
        if (arquivo.isEmpty())
            throw morva::cli::UsageError("the chart needs a file name");
        // Parsed before anything opens, so a wrong date is a wrong command line.
        const QDate de = dia(options, "from", QDate()), ate = dia(options, "to", QDate());

        // The chart is never shown to anyone.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "morva-host";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        // As the module's load and the session set them: the dates and numbers the chart writes.
        data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));

        auto database = morva::cli::openDatabase(connection);
        morva::cli::prepareRegisterSession(database->databaseName(), empresa);
        morva::cli::checkCompany(database->databaseName(), connection.userName, empresa, "chart");
        if (!morva::gauging::descricaoPlaca(placa))
            throw std::runtime_error(QString("morva-host chart: no vehicle has the plate '%1'").arg(placa).toStdString());

        // The window's first range: the last twelve months up to the server's day.
        const QDate fim = ate.isValid() ? ate : DataServidor().date();
        const QDate inicio = de.isValid() ? de : morva::gauging::inicioPadrao(fim);
        const morva::gauging::TemperaturasVeiculo temperaturas =
            morva::gauging::leTemperaturas(double(empresa), placa, inicio, fim);
        const bool gravou = options.has("png") ? morva::gauging::gravaPng(temperaturas, arquivo)
                                               : morva::gauging::gravaPdf(temperaturas, arquivo);
        if (!gravou)
            throw std::runtime_error(
                QString("morva-host chart: cannot write %1").arg(arquivo).toStdString());
        std::printf("%s: %lld gaugings from %s to %s\n", QFile::encodeName(arquivo).constData(),
                    qlonglong(temperaturas.pontos.size()), qPrintable(inicio.toString(Qt::ISODate)),
                    qPrintable(fim.toString(Qt::ISODate)));
        return 0;
    });
}
