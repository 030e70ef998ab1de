#pragma once
// A vehicle's temperature history drawn as a chart: vehicle and thermometer temperatures over
// time, the deviation on an axis of its own at the right, the company's three bands as shaded
// strips, and each gauging's result as the colour of its point (green approved, red failed).
// The window and the command line draw the same chart from the same reading.
#include <QSize>
#include <QString>
#include <memory>

class QChart;
class QPainter;
class QRectF;

namespace morva::gauging {

struct TemperaturasVeiculo;

// The series' names, as the legend shows them (the bands are named after their band).
inline const QString kSerieVeiculo = QStringLiteral("Temperatura Veículo");
inline const QString kSerieTermometro = QStringLiteral("Temperatura Termômetro");
inline const QString kSerieDesvio = QStringLiteral("Desvio");
inline const QString kSerieAprovado = QStringLiteral("Aprovado");
inline const QString kSerieReprovado = QStringLiteral("Reprovado");

// The chart of the reading; its object name is "graficoTemperatura" and the message on an empty
// chart is a child item named "mensagemVazio".
std::unique_ptr<QChart> criaGrafico(const TemperaturasVeiculo& temperaturas);

// What an empty chart says instead of points; empty when there are points.
QString mensagemVazio(const TemperaturasVeiculo& temperaturas);

// Paints the chart of the reading into the rectangle of the painter's device.
void desenhaGrafico(const TemperaturasVeiculo& temperaturas, QPainter& painter, const QRectF& alvo);

// Files of the chart: a PNG of that many pixels; a PDF of one A4 landscape page. False when the
// file could not be written.
inline constexpr QSize kTamanhoPng{1200, 700};
bool gravaPng(const TemperaturasVeiculo& temperaturas, const QString& arquivo, const QSize& tamanho = kTamanhoPng);
bool gravaPdf(const TemperaturasVeiculo& temperaturas, const QString& arquivo);

} // namespace morva::gauging
