/*
 * Draws a vehicle's gauged temperatures over a date range as a Qt chart, and renders the same
 * chart to a painter, a PNG file or an A4 landscape PDF. criaGrafico sets up a date axis, a
 * temperature axis on the left and a deviation axis on the right. It then adds one translucent
 * area per defined band, line series for the vehicle, thermometer and deviation readings, and dot
 * series that split vehicle readings into approved and failed. Both y ranges follow the plotted
 * values through alcanca and faixaDoEixo. desenhaGrafico paints the chart through a temporary
 * scene, and the two save functions build on it.
 */
#include "gauging/grafico_temperatura.h"

#include "gauging_core/temperaturas_veiculo.h"
#include "platform/data/formats.h"

#include <QAreaSeries>
#include <QChart>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace morva::gauging {
namespace {

const QColor kVerde(0, 128, 0); // the detail screen's "Aprovado"
const QColor kVermelho(255, 0, 0);
const QColor kCorVeiculo(31, 73, 125);
const QColor kCorTermometro(230, 126, 34);
const QColor kCorDesvio(150, 150, 150);
constexpr qreal kRaioPonto = 3.5; // pixels
// Chilled, frozen MI, frozen ME: see-through, so where two bands overlap shows.
const QColor kCorFaixa[] = {QColor(66, 165, 245, 60), QColor(38, 166, 154, 60), QColor(126, 87, 194, 60)};

// Whole values show no decimals and others show one: -18.0 gives "-18" and 2.5 gives one decimal
// place.
QString numero(double v) { return data::formats().formatNumber(v, v == std::floor(v) ? 0 : 1); }

// Lines one pixel wide: the painter draws those without building an outline, which for
// thousands of segments is most of the painting time.
QLineSeries* linha(const QString& nome, const QColor& cor)
{
    auto* s = new QLineSeries;
    s->setName(nome);
    s->setPen(QPen(cor, 1));
    return s;
}

// Dots without a line between them: a line series whose pen draws nothing but still gives the
// dots their colour and size (a scatter series makes a graphics item of each point, which for
// thousands of points is slower than everything else together).
QLineSeries* pontos(const QString& nome, const QColor& cor)
{
    auto* s = new QLineSeries;
    s->setName(nome);
    // The pen's NoPen style hides the line between points. Its brush and width still shape the
    // dots, and the width is kRaioPonto / 1.5.
    s->setPen(QPen(QBrush(cor), kRaioPonto / 1.5, Qt::NoPen));
    s->setPointsVisible(true);
    return s;
}

// Room around the values so that no point sits on the frame.
void faixaDoEixo(QValueAxis* eixo, double menor, double maior)
{
    // The margin is 8% of the span, but at least one degree. For example, -20..5 has a span of 25,
    // a margin of 2 and a range of -22..7 before applyNiceNumbers, which may widen it further.
    const double margem = qMax(1.0, (maior - menor) * 0.08);
    eixo->setRange(std::floor(menor - margem), std::ceil(maior + margem));
    eixo->applyNiceNumbers();
}

} // namespace

QString mensagemVazio(const TemperaturasVeiculo& t)
{
    // A message exists only when there are no points. An inverted date range gets its own message.
    if (!t.pontos.isEmpty())
        return {};
    if (t.de > t.ate)
        return QStringLiteral("A data inicial é posterior à data final.");
    return QStringLiteral("Nenhuma aferição da placa %1 entre %2 e %3.")
        .arg(t.placa, data::formats().formatDate(t.de), data::formats().formatDate(t.ate));
}

std::unique_ptr<QChart> criaGrafico(const TemperaturasVeiculo& t)
{
    auto grafico = std::make_unique<QChart>();
    QChart* g = grafico.get();
    g->setObjectName(QStringLiteral("graficoTemperatura"));
    g->setTitle(QStringLiteral("Temperaturas de %1 (%2 a %3)")
                    .arg(t.descricao, data::formats().formatDate(t.de), data::formats().formatDate(t.ate)));
    QFont titulo = g->titleFont();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.2);
    g->setTitleFont(titulo);
    // One entry a line: eight names side by side would be cut short.
    g->legend()->setAlignment(Qt::AlignRight);
    g->setMargins(QMargins(6, 6, 6, 6));

    const QDateTime inicio = t.de.startOfDay();
    // The axis ends at the start of the day after the later of de and ate, so the last day's
    // readings fit. For example, de = ate = 1 March gives 00:00 on 1 March to 00:00 on 2 March. An
    // inverted range still gets a positive width.
    const QDateTime fim = (t.de > t.ate ? t.de : t.ate).addDays(1).startOfDay();
    auto* eixoData = new QDateTimeAxis;
    eixoData->setFormat(QStringLiteral("dd/MM/yyyy"));
    eixoData->setRange(inicio, fim);
    eixoData->setTickCount(7);
    auto* eixoTemperatura = new QValueAxis;
    eixoTemperatura->setTitleText(QStringLiteral("Temperatura (Cº)"));
    eixoTemperatura->setLabelFormat(QStringLiteral("%.0f"));
    auto* eixoDesvio = new QValueAxis;
    eixoDesvio->setTitleText(QStringLiteral("Desvio (Cº)"));
    eixoDesvio->setLabelFormat(QStringLiteral("%.0f")); // whole degrees: no decimal separator to localise
    eixoDesvio->setLinePenColor(kCorDesvio);
    eixoDesvio->setGridLineVisible(false);
    g->addAxis(eixoData, Qt::AlignBottom);
    g->addAxis(eixoTemperatura, Qt::AlignLeft);
    g->addAxis(eixoDesvio, Qt::AlignRight);
    const auto anexa = [g, eixoData](QAbstractSeries* s, QAbstractAxis* eixoY) {
        g->addSeries(s);
        s->attachAxis(eixoData);
        s->attachAxis(eixoY);
    };

    // The bands first, so the points are drawn over them.
    double menor = 0, maior = 0;
    bool algum = false;
    // The first value sets both bounds. algum records whether any band or reading has been seen.
    const auto alcanca = [&](double v) {
        menor = algum ? qMin(menor, v) : v;
        maior = algum ? qMax(maior, v) : v;
        algum = true;
    };
    const qreal x0 = qreal(inicio.toMSecsSinceEpoch()), x1 = qreal(fim.toMSecsSinceEpoch());
    // i also picks the colour from kCorFaixa, which has three entries, so this relies on t.faixas
    // holding at most three bands.
    for (size_t i = 0; i < t.faixas.size(); ++i) {
        const FaixaTemperatura& f = t.faixas[i];
        if (!f.definida())
            continue;
        // Each band is the area between two horizontal lines across the whole date axis. The lines
        // are parented to the area, so they are deleted with it.
        auto* superior = new QLineSeries;
        superior->append({{x0, f.maior()}, {x1, f.maior()}});
        auto* inferior = new QLineSeries;
        inferior->append({{x0, f.menor()}, {x1, f.menor()}});
        auto* area = new QAreaSeries(superior, inferior);
        superior->setParent(area);
        inferior->setParent(area);
        area->setName(QStringLiteral("%1: %2 a %3 Cº").arg(f.sigla, numero(f.menor()), numero(f.maior())));
        area->setBrush(kCorFaixa[i]);
        // The border uses the band's hue at alpha 140, against 60 for the fill, so it stays
        // visible where bands overlap.
        QColor borda = kCorFaixa[i];
        borda.setAlpha(140);
        area->setPen(QPen(borda, 1));
        anexa(area, eixoTemperatura);
        alcanca(f.menor());
        alcanca(f.maior());
    }

    QList<QPointF> veiculo, termometro, desvio, aprovados, reprovados;
    veiculo.reserve(t.pontos.size());
    termometro.reserve(t.pontos.size());
    desvio.reserve(t.pontos.size());
    // Starting at 1 keeps the deviation axis at least -1..1, which becomes -2..2 after the
    // one-degree margin.
    double maiorDesvio = 1;
    for (const PontoTemperatura& p : t.pontos) {
        const qreal x = qreal(p.data.toMSecsSinceEpoch());
        // Null values are skipped per series, so a reading with no thermometer value still plots
        // its vehicle temperature.
        if (!p.veiculo.isNull()) {
            const QPointF ponto(x, p.veiculo.toDouble());
            veiculo << ponto;
            (p.aprovado ? aprovados : reprovados) << ponto;
            alcanca(ponto.y());
        }
        if (!p.termometro.isNull()) {
            termometro << QPointF(x, p.termometro.toDouble());
            alcanca(p.termometro.toDouble());
        }
        if (!p.desvio.isNull()) {
            desvio << QPointF(x, p.desvio.toDouble());
            maiorDesvio = qMax(maiorDesvio, std::abs(p.desvio.toDouble()));
        }
    }
    // With no band and no reading, the temperature axis falls back to -30..10.
    if (!algum) {
        menor = -30;
        maior = 10;
    }
    faixaDoEixo(eixoTemperatura, menor, maior);
    // The deviation axis is symmetric, so zero deviation sits at mid-height. A largest deviation
    // of 3 gives a margin of 1 and a range of -4..4.
    faixaDoEixo(eixoDesvio, -maiorDesvio, maiorDesvio);

    QLineSeries* sVeiculo = linha(kSerieVeiculo, kCorVeiculo);
    sVeiculo->replace(veiculo);
    QLineSeries* sTermometro = linha(kSerieTermometro, kCorTermometro);
    sTermometro->replace(termometro);
    QLineSeries* sDesvio = linha(kSerieDesvio, kCorDesvio);
    sDesvio->replace(desvio);
    QLineSeries* sAprovado = pontos(kSerieAprovado, kVerde);
    sAprovado->replace(aprovados);
    QLineSeries* sReprovado = pontos(kSerieReprovado, kVermelho);
    sReprovado->replace(reprovados);
    // Series are drawn in the order they are added: deviation first, then thermometer, vehicle and
    // the approval dots on top.
    anexa(sDesvio, eixoDesvio);
    anexa(sTermometro, eixoTemperatura);
    anexa(sVeiculo, eixoTemperatura);
    anexa(sAprovado, eixoTemperatura);
    anexa(sReprovado, eixoTemperatura);

    const QString vazio = mensagemVazio(t);
    if (!vazio.isEmpty()) {
        // The message is tagged with data key 0 so it can be found in the scene. It is placed
        // above the series and re-centred whenever the plot area changes, because the plot area is
        // final only after layout.
        auto* mensagem = new QGraphicsSimpleTextItem(vazio, g);
        mensagem->setData(0, QStringLiteral("mensagemVazio"));
        QFont fonte = g->titleFont();
        fonte.setBold(false);
        mensagem->setFont(fonte);
        mensagem->setBrush(QColor(90, 90, 90));
        mensagem->setZValue(100);
        const auto centra = [mensagem](const QRectF& area) {
            const QRectF r = mensagem->boundingRect();
            mensagem->setPos(area.center() - QPointF(r.width() / 2, r.height() / 2));
        };
        QObject::connect(g, &QChart::plotAreaChanged, g, centra);
        centra(g->plotArea());
    }
    return grafico;
}

void desenhaGrafico(const TemperaturasVeiculo& t, QPainter& painter, const QRectF& alvo)
{
    QGraphicsScene cena;
    // release hands the chart to the scene through addItem, and the scene deletes it when the
    // function returns.
    QChart* grafico = criaGrafico(t).release();
    cena.addItem(grafico); // the scene owns it now
    grafico->resize(alvo.size());
    // The chart lays itself out on posted events; a picture needs that done now.
    QCoreApplication::sendPostedEvents();
    // The scene rectangle matches the target size, so render maps the chart onto alvo without
    // scaling.
    cena.setSceneRect(QRectF(QPointF(0, 0), alvo.size()));
    painter.setRenderHint(QPainter::Antialiasing);
    cena.render(&painter, alvo, cena.sceneRect());
}

bool gravaPng(const TemperaturasVeiculo& t, const QString& arquivo, const QSize& tamanho)
{
    // The image is filled with white because a new ARGB image holds undefined pixels. The
    // painter's scope closes before save, so the painting is finished first.
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::white);
    {
        QPainter painter(&imagem);
        desenhaGrafico(t, painter, QRectF(QPointF(0, 0), QSizeF(tamanho)));
    }
    return imagem.save(arquivo, "PNG");
}

bool gravaPdf(const TemperaturasVeiculo& t, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("Temperaturas de %1").arg(t.placa));
    // At 96 dpi, the area inside the 10 mm margins is about 277 × 190 mm, which is about 1047 ×
    // 718 device pixels, the target passed to desenhaGrafico.
    pdf.setResolution(96); // the chart's fonts and pens at their screen size
    QPainter painter;
    // begin fails when the PDF cannot be opened for writing, and no file is drawn.
    if (!painter.begin(&pdf))
        return false;
    desenhaGrafico(t, painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())));
    return painter.end();
}

} // namespace morva::gauging
