// morva-host due: the vehicles of a company whose next gauging is overdue or falls due soon,
// read with the register's own urgency (its "Próxima Ação" picture). The exit status tells a
// scheduled job whether anything is overdue.
#include "cli/cli.h"
#include "cli/session.h"
#include "host/commands.h"

#include "gauging_core/afericao_consulta.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Exit status when at least one vehicle is overdue. It differs from the 0 returned otherwise, so a
// scheduled job can test for it.
constexpr int kAlgoVencido = 3;

QString dia(const QVariant& v)
{
    // A null date gives an empty cell; otherwise only the day is kept and the time is dropped.
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString dias(const QVariant& v)
{
    // The cast truncates toward zero, so 2.9 days prints 2 and -1.5 prints -1. A null value gives
    // an empty cell.
    return v.isNull() ? QString() : QString::number(qint64(v.toDouble()));
}

bool vencida(db::Query& q)
{
    // Only the Vencida urgency counts as overdue; any other STATUS_ICONE_ACAO value is reported as
    // due soon.
    return q.fieldByName(QStringLiteral("STATUS_ICONE_ACAO")).asInteger() == int(morva::gauging::Urgencia::Vencida);
}

QString urgencia(db::Query& q) { return vencida(q) ? QStringLiteral("overdue") : QStringLiteral("due soon"); }

QVariant campo(db::Query& q, const char* nome) { return q.fieldByName(QLatin1String(nome)).value(); }

// An aligned table a person reads, then how many of each.
void printText(db::Query& q, qint64 empresa)
{
    // The first column holds the urgency word and has no heading.
    const QStringList cabecalho{"", "plate", "description", "last gauging", "due", "days late", "last result"};
    QList<QStringList> linhas{cabecalho};
    int vencidas = 0, aVencer = 0;
    for (q.first(); !q.eof(); q.next()) {
        (vencida(q) ? vencidas : aVencer)++;
        linhas << QStringList{urgencia(q), campo(q, "PLACA").toString(), campo(q, "DESCRICAO_EQUIPAMENTO").toString(),
                              dia(campo(q, "DATA_CONFERENCIA")), dia(campo(q, "DATA_PROXIMA_ACAO")),
                              dias(campo(q, "DIAS_ATRASO")), campo(q, "STATUS").toString()};
    }
    // A size above 1 means at least one vehicle besides the heading. With none, only the summary
    // line prints.
    if (linhas.size() > 1) {
        // Each column's width is its longest cell, heading included.
        QList<int> largura(cabecalho.size(), 0);
        for (const QStringList& l : linhas)
            for (int i = 0; i < l.size(); ++i)
                largura[i] = std::max<int>(largura[i], int(l[i].size()));
        for (const QStringList& l : linhas) {
            QString texto;
            for (int i = 0; i < l.size(); ++i)
                texto += i + 1 < l.size() ? l[i].leftJustified(largura[i] + 2) : l[i];
            // Trailing empty cells would still leave padding behind, so it is trimmed.
            while (texto.endsWith(' '))
                texto.chop(1);
            morva::cli::print(stdout, texto + '\n');
        }
    }
    morva::cli::print(stdout, QStringLiteral("company %1: %2 overdue, %3 due soon\n").arg(empresa).arg(vencidas).arg(aVencer));
}

void printJson(db::Query& q)
{
    QJsonArray array;
    for (q.first(); !q.eof(); q.next()) {
        // Here empty strings become null (isEmpty rather than isNull), but last_result stays a
        // string even when empty.
        const auto texto = [](const QString& s) { return s.isEmpty() ? QJsonValue() : QJsonValue(s); };
        const QVariant atraso = campo(q, "DIAS_ATRASO");
        array.append(QJsonObject{{"plate", texto(campo(q, "PLACA").toString())},
                                 {"description", texto(campo(q, "DESCRICAO_EQUIPAMENTO").toString())},
                                 {"last_gauging", texto(dia(campo(q, "DATA_CONFERENCIA")))},
                                 {"due", texto(dia(campo(q, "DATA_PROXIMA_ACAO")))},
                                 {"days_late", atraso.isNull() ? QJsonValue() : QJsonValue(qint64(atraso.toDouble()))},
                                 {"last_result", campo(q, "STATUS").toString()},
                                 {"urgency", urgencia(q)}});
    }
    morva::cli::print(stdout, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
}

} // namespace

int cmdDue(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"database", "user", "now", "company", "within"}, {"csv", "json"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("due takes no positional arguments");
        if (options.has("csv") && options.has("json"))
            throw morva::cli::UsageError("give --csv or --json, not both");
        const morva::cli::Connection connection = morva::cli::connectionFrom(options);
        // Called for its check that --company is present; the value itself is read as a number on
        // the next line.
        options.required("company");
        const qint64 empresa = options.integer("company", 0);
        std::optional<int> prazo;
        if (options.has("within")) {
            const qint64 d = options.integer("within", 0);
            // Accepts 0 to 36500 days. Without --within, prazo stays empty and preparaVencimentos
            // gets no limit.
            if (d < 0 || d > 36500)
                throw morva::cli::UsageError("--within takes a number of days from 0 to 36500");
            prazo = int(d);
        }

        auto database = morva::cli::openDatabase(connection);
        // The session is set up for the company, and the user's access to it is checked, before
        // the query runs.
        morva::cli::prepareRegisterSession(database->databaseName(), empresa);
        morva::cli::checkCompany(database->databaseName(), connection.userName, empresa, "due");

        db::Query q;
        q.setDatabaseName(database->databaseName());
        morva::gauging::preparaVencimentos(q, double(empresa), prazo);
        q.open();
        // The query is walked once here to find any overdue vehicle, and the text and JSON
        // printers walk it again from q.first(). Because of that, it is not made unidirectional.
        bool algoVencido = false;
        for (q.first(); !q.eof(); q.next())
            algoVencido = algoVencido || vencida(q);
        if (options.has("csv"))
            morva::cli::writeCsv(q, stdout);
        else if (options.has("json"))
            printJson(q);
        else
            printText(q, empresa);
        q.close();
        return algoVencido ? kAlgoVencido : 0;
    });
}
