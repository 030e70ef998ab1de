// A vehicle's temperature chart: its series hold exactly the gaugings the register lists for the
// plate, company and days asked, with each result's colour and the company's bands; the window
// opens with Ctrl+G on the register's grid and on the detail screen, redraws when a day changes,
// saves PNG and PDF, and closes with Esc.
#include "tests/gauging/support_afericao.h"
#include "tests/support/entrada.h"
#include "tests/support/modal.h"
#include "tests/support/pdf_text.h"

#include "dialogs/pesquisa_global5.h"
#include "gauging/afericao_temperatura_veicular.h"
#include "gauging/grafico_temperatura.h"
#include "gauging/grafico_temperatura_tela.h"
#include "gauging_core/temperaturas_veiculo.h"
#include "platform/data/formats.h"
#include "platform/ui/scripted_services.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace teste;
using Pontos = QList<QPointF>;

namespace {

// Object names of the register, its detail screen and the chart window; semPlacaNadaAbre compares
// kRegistro with the active window's objectName().
const QString kRegistro = QStringLiteral("F_AfericaoTemperaturaVeicular");
const QString kDetalhe = QStringLiteral("F_AfericaoTemperaturaVeicularDetalhe");
const QString kGrafico = QStringLiteral("F_GraficoTemperatura");

// The gaugings of plate ABC-1234 in company 1, and what each holds.
struct Linha {
    // Stored by init under this id and read back as PontoTemperatura::id, so the expected id lists
    // below refer to these rows.
    qint64 id;
    QDateTime data;
    // A null QVariant means nothing was read; init stores it as SQL null, and esperado leaves the
    // point out of every series that needs that value.
    QVariant veiculo, termometro;
    bool aprovado; // against company 1's bands: 0 to 7, -25 to -12, -20 to -15
};
// Kept in date order rather than id order, because the chart and the reader return gaugings by
// date: the twelve-month window gives 2, 10, 3, 6, 20.
const QList<Linha> kLinhas = {
    {1, QDateTime(QDate(2023, 3, 19), QTime(0, 0)), 5, {}, true},     // the day before the last twelve months
    {2, QDateTime(QDate(2023, 3, 20), QTime(0, 0)), -13, {}, true},   // their first day
    {10, QDateTime(QDate(2023, 6, 15), QTime(0, 0)), 2, 1.5, true},
    {3, QDateTime(QDate(2023, 9, 1), QTime(0, 0)), 10, 9, false},
    {6, QDateTime(QDate(2023, 10, 10), QTime(0, 0)), {}, 4, false},   // no vehicle temperature read
    {20, QDateTime(QDate(2024, 3, 20), QTime(9, 30)), -30, -29, false}, // today, with its hour
    {5, QDateTime(QDate(2024, 3, 21), QTime(0, 0)), 0, {}, true},     // tomorrow
};
// XYZ-9876's one gauging.
const Linha kOutraPlaca{7, QDateTime(QDate(2023, 12, 1), QTime(0, 0)), 3, {}, true};

// The x value of a point: milliseconds since the epoch, the unit the expected points are built in
// and compared with the chart's points.
double x(const QDateTime& d) { return double(d.toMSecsSinceEpoch()); }

// The first series with that name, cast with qobject_cast, so it is null both when no series has
// the name and when the named series is not a QLineSeries.
QLineSeries* serie(QChart* grafico, const QString& nome)
{
    for (QAbstractSeries* s : grafico->series())
        if (s->name() == nome)
            return qobject_cast<QLineSeries*>(s);
    return nullptr;
}

Pontos pontosDe(QChart* grafico, const QString& nome)
{
    QLineSeries* s = serie(grafico, nome);
    // A missing series yields a single point at (-1, -1), so an expected empty list still fails
    // when the chart never created the series.
    return s ? s->points() : Pontos{QPointF(-1, -1)};
}

// What the chart of those gaugings must hold, series by series.
struct Esperado {
    Pontos veiculo, termometro, desvio, aprovados, reprovados;
};
// Points come out in the order of the ids given, so callers pass ids by date. Example: id 3
// (vehicle 10, thermometer 9, not approved) adds (x,10) to veiculo and reprovados, (x,9) to
// termometro and (x,1) to desvio; id 6 has no vehicle reading and adds only its thermometer point.
// kOutraPlaca is searched too, so id 7 resolves.
Esperado esperado(const QList<qint64>& ids)
{
    Esperado e;
    for (qint64 id : ids)
        for (const Linha& l : kLinhas + QList<Linha>{kOutraPlaca})
            if (l.id == id) {
                // Only gaugings with a vehicle reading get an approved or rejected marker.
                if (!l.veiculo.isNull()) {
                    e.veiculo << QPointF(x(l.data), l.veiculo.toDouble());
                    (l.aprovado ? e.aprovados : e.reprovados) << QPointF(x(l.data), l.veiculo.toDouble());
                }
                if (!l.termometro.isNull())
                    e.termometro << QPointF(x(l.data), l.termometro.toDouble());
                // The deviation is vehicle minus thermometer, the same subtraction init writes
                // into the desvio column.
                if (!l.veiculo.isNull() && !l.termometro.isNull())
                    e.desvio << QPointF(x(l.data), l.veiculo.toDouble() - l.termometro.toDouble());
            }
    return e;
}

// The empty-chart message is the child item tagged with data(0) "mensagemVazio"; a chart without
// it gives an empty string, which is what rows with gaugings expect.
QString mensagemDo(QChart* grafico)
{
    for (QGraphicsItem* i : grafico->childItems())
        if (i->data(0).toString() == QLatin1String("mensagemVazio"))
            return static_cast<QGraphicsSimpleTextItem*>(i)->text();
    return {};
}

TF_GraficoTemperatura* graficoAtivo() { return qobject_cast<TF_GraficoTemperatura*>(janelaAtiva()); }

// Empty when the active window is not the chart, so the journey checks fail instead of crashing.
QList<qint64> idsNaJanela()
{
    QList<qint64> ids;
    if (TF_GraficoTemperatura* g = graficoAtivo())
        for (const morva::gauging::PontoTemperatura& p : g->temperaturas().pontos)
            ids << p.id;
    return ids;
}

// Comma-joined ids, for the failure texts the journey checks return.
QString textoIds(const QList<qint64>& ids)
{
    QStringList t;
    for (qint64 id : ids)
        t << QString::number(id);
    return t.join(',');
}

} // namespace

class TestGraficoTemperatura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void seriesDaPlacaNoPeriodo_data();
    void seriesDaPlacaNoPeriodo();
    void faixasDaEmpresa_data();
    void faixasDaEmpresa();
    void ctrlGNaGradeAbreRedesenhaGravaEEscFecha();
    void ctrlGNoDetalheAbreOVeiculoDigitado();
    void semPlacaNadaAbre();

private:
    // Recreated in init and dropped in cleanup, so each test function starts from a freshly seeded
    // database.
    std::unique_ptr<Base> m_base;
    std::unique_ptr<ui::ScriptedServices> m_servicos;
    // The register shown and active, as the person finds it.
    bool abreRegistro()
    {
        // The form is released from its unique_ptr and later closed by free() in cleanup; QPointer
        // lets cleanup skip it if the window was already deleted.
        m_tela = ui::createForm<TF_AfericaoTemperaturaVeicular>().release();
        m_tela->show();
        m_tela->activateWindow();
        // Keystrokes in the journeys go to the active window, so a register that never becomes
        // active fails here rather than later.
        return QTest::qWaitForWindowActive(m_tela);
    }
    QPointer<TF_AfericaoTemperaturaVeicular> m_tela;
    QTemporaryDir m_dir;
};

void TestGraficoTemperatura::initTestCase()
{
    // Set once for the whole run so that dates in messages and in the edit fields read as the
    // expected texts, e.g. 20/03/2023.
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    data::formats().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void TestGraficoTemperatura::init()
{
    // Each kLinhas row is stored with its vehicle temperature first; the thermometer reading and
    // the deviation are then written straight in SQL, where a null on either side leaves desvio
    // null.
    m_base = std::make_unique<Base>();
    m_base->cadastroBasico();
    m_base->empresa(2, QStringLiteral("Gelados do Sul"));
    m_base->equipamento(2, QStringLiteral("XYZ-9876"));
    m_base->empresaAtual(1);
    for (const Linha& l : kLinhas) {
        Afericao a;
        a.id = l.id;
        a.dataConferencia = l.data;
        a.temperaturaVeiculo = l.veiculo;
        m_base->afericao(a);
        m_base->exec("update morva_fro.equipamento_ctl_temperatura set temperatura_termometro = :t,"
                     " desvio = temperatura_veiculo - :t where id_equipamento_ctl_temperatura = :id",
                     {{"t", l.termometro}, {"id", l.id}});
    }
    // In the range, but another plate, another company, and one the register does not list
    // (no carrier).
    Afericao outra;
    // Id 7 is XYZ-9876's gauging; ids 8 and 9 reuse the same date and temperature for plate 1, but
    // in company 2 and without a carrier, and no expected id list includes them.
    outra.dataConferencia = kOutraPlaca.data;
    outra.temperaturaVeiculo = kOutraPlaca.veiculo;
    outra.id = kOutraPlaca.id;
    outra.equipamento = 2;
    m_base->afericao(outra);
    outra.id = 8;
    outra.equipamento = 1;
    outra.empresa = 2;
    m_base->afericao(outra);
    outra.id = 9;
    outra.empresa = 1;
    outra.transportadora = QVariant();
    m_base->afericao(outra);
    // Its messages.shown list is checked empty after the save journey.
    m_servicos = std::make_unique<ui::ScriptedServices>();
    // The global search form is created for each test and deleted in cleanup.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
}

void TestGraficoTemperatura::cleanup()
{
    // Pending waits end before the register is freed, and the register goes before the global form
    // and the database it reads.
    encerraEsperas();
    if (m_tela)
        m_tela->free();
    delete F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    m_servicos.reset();
    m_base.reset();
}

void TestGraficoTemperatura::seriesDaPlacaNoPeriodo_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QList<qint64>>("ids"); // by date
    QTest::addColumn<QString>("mensagem");  // of an empty chart
    // Base::agora() gives the fixed clock, 20/03/2024 going by the expected messages, so
    // inicioPadrao(hoje) is 20/03/2023 and both that first day and id 20 at 09:30 today fall
    // inside the range.
    const QDate hoje = Base::agora().date();
    QTest::newRow("the last twelve months: their first day and today's hour included")
        << "ABC-1234" << morva::gauging::inicioPadrao(hoje) << hoje << QList<qint64>{2, 10, 3, 6, 20} << QString();
    QTest::newRow("one day") << "ABC-1234" << hoje << hoje << QList<qint64>{20} << QString();
    QTest::newRow("a day either side") << "ABC-1234" << QDate(2023, 3, 19) << QDate(2024, 3, 21)
                                       << QList<qint64>{1, 2, 10, 3, 6, 20, 5} << QString();
    QTest::newRow("the other plate") << "XYZ-9876" << morva::gauging::inicioPadrao(hoje) << hoje
                                     << QList<qint64>{7} << QString();
    // The plate is compared as stored, as the register's plate filter compares it.
    QTest::newRow("plate in lower case") << "abc-1234" << morva::gauging::inicioPadrao(hoje) << hoje << QList<qint64>{}
                                         << "Nenhuma aferição da placa abc-1234 entre 20/03/2023 e 20/03/2024.";
    QTest::newRow("no gauging in the range") << "ABC-1234" << QDate(2022, 1, 1) << QDate(2022, 12, 31)
                                             << QList<qint64>{}
                                             << "Nenhuma aferição da placa ABC-1234 entre 01/01/2022 e 31/12/2022.";
    // Start 21/03/2024 and end 20/03/2024: no rows, and a message about the order of the dates
    // instead of the plate.
    QTest::newRow("start after the end") << "ABC-1234" << QDate(2024, 3, 21) << QDate(2024, 3, 20) << QList<qint64>{}
                                         << "A data inicial é posterior à data final.";
}

void TestGraficoTemperatura::seriesDaPlacaNoPeriodo()
{
    QFETCH(QString, placa);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QList<qint64>, ids);
    QFETCH(QString, mensagem);

    // Company 1 is passed, so ids 8 and 9 must be filtered out by the reader itself.
    const morva::gauging::TemperaturasVeiculo t = morva::gauging::leTemperaturas(1, placa, de, ate);
    QList<qint64> lidos;
    for (const morva::gauging::PontoTemperatura& p : t.pontos)
        lidos << p.id;
    QCOMPARE(lidos, ids);

    const std::unique_ptr<QChart> grafico = morva::gauging::criaGrafico(t);
    const Esperado e = esperado(ids);
    // Every series must exist even when empty, because pontosDe turns a missing series into a
    // point that fails the comparison.
    QCOMPARE(pontosDe(grafico.get(), morva::gauging::kSerieVeiculo), e.veiculo);
    QCOMPARE(pontosDe(grafico.get(), morva::gauging::kSerieTermometro), e.termometro);
    QCOMPARE(pontosDe(grafico.get(), morva::gauging::kSerieDesvio), e.desvio);
    QCOMPARE(pontosDe(grafico.get(), morva::gauging::kSerieAprovado), e.aprovados);
    QCOMPARE(pontosDe(grafico.get(), morva::gauging::kSerieReprovado), e.reprovados);
    // The result's colour: the detail screen's green and red.
    QCOMPARE(serie(grafico.get(), morva::gauging::kSerieAprovado)->pen().color(), QColor(0, 128, 0));
    QCOMPARE(serie(grafico.get(), morva::gauging::kSerieReprovado)->pen().color(), QColor(255, 0, 0));
    // The deviation on an axis of its own, at the right.
    const QList<QAbstractAxis*> eixos = serie(grafico.get(), morva::gauging::kSerieDesvio)->attachedAxes();
    // Only one of the deviation's attached axes has to be right-aligned.
    QVERIFY(std::any_of(eixos.begin(), eixos.end(), [](QAbstractAxis* a) { return a->alignment() == Qt::AlignRight; }));
    QCOMPARE(mensagemDo(grafico.get()), mensagem);
}

void TestGraficoTemperatura::faixasDaEmpresa_data()
{
    QTest::addColumn<QVariantList>("limites"); // the six, as stored
    QTest::addColumn<QList<QPointF>>("faixas"); // lower and upper of each band drawn
    QTest::newRow("as usual") << QVariantList{0, 7, -25, -12, -20, -15}
                              << QList<QPointF>{{0, 7}, {-25, -12}, {-20, -15}};
    QTest::newRow("limits stored the other way round") << QVariantList{7, 0, -12, -25, -15, -20}
                                                       << QList<QPointF>{{0, 7}, {-25, -12}, {-20, -15}};
    QTest::newRow("a band without its limits is not drawn") << QVariantList{0, 7, QVariant(), -12, -20, -15}
                                                            << QList<QPointF>{{0, 7}, {-20, -15}};
}

void TestGraficoTemperatura::faixasDaEmpresa()
{
    QFETCH(QVariantList, limites);
    QFETCH(QList<QPointF>, faixas);
    // The six limits are written in the order given, so each row also checks how the stored order
    // maps onto the drawn bands.
    m_base->faixas(1, {limites[0], limites[1], limites[2], limites[3], limites[4], limites[5]});
    const std::unique_ptr<QChart> grafico =
        morva::gauging::criaGrafico(morva::gauging::leTemperaturas(1, "ABC-1234", QDate(2023, 1, 1), QDate(2024, 3, 20)));
    QList<QPointF> vistas;
    for (QAbstractSeries* s : grafico->series())
        if (auto* area = qobject_cast<QAreaSeries*>(s)) {
            // Across the whole range, both days included.
            QCOMPARE(area->upperSeries()->at(0).x(), x(QDate(2023, 1, 1).startOfDay()));
            QCOMPARE(area->upperSeries()->at(1).x(), x(QDate(2024, 3, 21).startOfDay()));
            // Each band is read as (lower, upper), so reversed stored limits must still come out
            // as lower first.
            vistas << QPointF(area->lowerSeries()->at(0).y(), area->upperSeries()->at(0).y());
        }
    QCOMPARE(vistas, faixas);
}

void TestGraficoTemperatura::ctrlGNaGradeAbreRedesenhaGravaEEscFecha()
{
    QVERIFY(abreRegistro());
    // The PDF name carries no extension; the file read back below is pdf + ".pdf", so the save
    // must add it.
    const QString png = m_dir.filePath("grafico.png"), pdf = m_dir.filePath("grafico");
    QSize vista;
    // The journey passes when falha comes back empty; each confere step returns an empty string on
    // success, or the text to report.
    const QString falha = percorre(Jornada{
        na(kRegistro),
        clicaLinha("grdPrincipal", 0),
        tecla(Qt::Key_G, Qt::ControlModifier),
        na(kGrafico),
        confere("the row's plate, the last twelve months",
                [] {
                    const QList<qint64> ids = idsNaJanela();
                    return graficoAtivo()->windowTitle() == QStringLiteral("Gráfico de Temperatura - ABC-1234")
                                   && ids == QList<qint64>{2, 10, 3, 6, 20}
                               ? QString()
                               : graficoAtivo()->windowTitle() + ": " + textoIds(ids);
                }),
        mostra("edtDe", "20/03/2023"),
        mostra("edtAte", "20/03/2024"),
        // Up on the day of the first date: the gauging of 20/03/2023 leaves the chart.
        clica("edtDe"),
        tecla(Qt::Key_Home),
        tecla(Qt::Key_Up),
        mostra("edtDe", "21/03/2023"),
        confere("redrawn without the first day",
                [] {
                    auto* g = graficoAtivo();
                    // Guards against a redraw that left the chart without series before its points
                    // are read.
                    const Pontos v = g->grafico->chart()->series().isEmpty()
                                         ? Pontos{}
                                         : pontosDe(g->grafico->chart(), morva::gauging::kSerieVeiculo);
                    return idsNaJanela() == QList<qint64>{10, 3, 6, 20} && v == esperado({10, 3, 6, 20}).veiculo
                               ? QString()
                               : textoIds(idsNaJanela());
                }),
        confere("the file dialog answers",
                [png, pdf, &vista] {
                    // The person's choice in the save dialog: a name, then a name without its extension.
                    auto nomes = std::make_shared<QStringList>(QStringList{png, pdf});
                    // A scripted chooser takes the next name on each call, PNG first and then PDF;
                    // once both are used it returns an empty string.
                    graficoAtivo()->escolheArquivo = [nomes](const QString&, const QString&, const QString&) {
                        return nomes->isEmpty() ? QString() : nomes->takeFirst();
                    };
                    // The viewport size is taken before saving, because the PNG must have exactly
                    // that size.
                    vista = graficoAtivo()->grafico->viewport()->size();
                    return QString();
                }),
        clica("btnPng"),
        clica("btnPdf"),
        tecla(Qt::Key_Escape),
        na(kRegistro),
    });
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
    // Saving both files must not have shown any message.
    QVERIFY(m_servicos->messages.shown.isEmpty());

    QImage imagem;
    QVERIFY(imagem.load(png, "PNG"));
    QCOMPARE(imagem.size(), vista);
    const QString texto = pdfText(pdf + ".pdf");
    QVERIFY2(texto.contains("Temperaturas de ABC-1234"), qPrintable(texto));
    // The PDF states the range after the redraw, not the twelve-month range the window opened
    // with.
    QVERIFY2(texto.contains("21/03/2023 a 20/03/2024"), qPrintable(texto));
    QCOMPARE(texto.count('\f'), 1);
}

void TestGraficoTemperatura::ctrlGNoDetalheAbreOVeiculoDigitado()
{
    QVERIFY(abreRegistro());
    // The gauging's vehicle changed to vehicle 2 in the detail screen: its chart, before any save.
    const QString falha = percorre(Jornada{
        na(kRegistro),
        clicaLinha("grdPrincipal", 0),
        tecla(Qt::Key_Return, Qt::AltModifier),
        na(kDetalhe),
        clica("edtEquipamento"),
        tecla(Qt::Key_A, Qt::ControlModifier),
        digita("2"),
        tecla(Qt::Key_Tab),
        focoEm("edtMotorista"),
        tecla(Qt::Key_G, Qt::ControlModifier),
        na(kGrafico),
        confere("vehicle 2's gaugings",
                [] {
                    return graficoAtivo()->windowTitle() == QStringLiteral("Gráfico de Temperatura - XYZ-9876")
                                   && idsNaJanela() == QList<qint64>{7}
                               ? QString()
                               : graficoAtivo()->windowTitle() + ": " + textoIds(idsNaJanela());
                }),
        tecla(Qt::Key_Escape),
        na(kDetalhe),
        tecla(Qt::Key_Escape),
        na(kRegistro),
    });
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
}

void TestGraficoTemperatura::semPlacaNadaAbre()
{
    // A company without gaugings: an empty register, where Ctrl+G has no row to chart.
    m_base->empresaAtual(2);
    m_base->exec("delete from morva_fro.equipamento_ctl_temperatura where codigo_empresa = 2");
    QVERIFY(abreRegistro());
    const QString falha = percorre(Jornada{
        na(kRegistro),
        clica("grdPrincipal"),
        tecla(Qt::Key_G, Qt::ControlModifier),
        confere("the register stays the active window",
                [] {
                    // A null active window also counts as a failure.
                    return janelaAtiva() && janelaAtiva()->objectName() == kRegistro ? QString()
                                                                                    : QStringLiteral("another window");
                }),
    });
    QVERIFY2(falha.isEmpty(), qPrintable(falha));
}

QTEST_MAIN(TestGraficoTemperatura)
#include "test_grafico_temperatura.moc"
