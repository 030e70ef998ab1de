/*
 * Describes the register's grid: its header bands with their widths, and its columns, each with a
 * caption, field, width, band index, date flag and a map from stored value to status picture.
 * colunasPlanilha turns those columns into spreadsheet columns, replacing each picture value with
 * a word and the picture's colour. gravaPlanilha writes the main query through those columns,
 * using the module's date formats.
 */
#include "gauging_core/afericao_grade.h"

#include "gauging_core/afericao_regras.h"
#include "platform/data/formats.h"
#include "platform/data/xlsx_writer.h"

namespace morva::gauging {

namespace {

// The colours of the status pictures as the screen shows them (the icon theme's red, amber and
// green).
quint32 corDaFigura(int figura)
{
    // Any picture other than red or amber gets green.
    switch (figura) {
    case kFiguraVermelha: return 0xda4453;
    case kFiguraAmarela: return 0xf67400;
    default: return 0x27ae60;
    }
}

const QString kResultado = QStringLiteral("ICONE_RESULTADO");
const QString kUrgencia = QStringLiteral("STATUS_ICONE_ACAO");

// The words for the picture columns' values: the result, and how far the inspection interval has
// run (red also when it is unknown).
QString palavra(const QString& campo, qint64 valor)
{
    // Only the value 2 counts as an approved result. The urgency words follow Urgencia's numbers,
    // and any other value, 3 or unknown, reads Vencida.
    if (campo == kResultado)
        return resultadoTexto(valor == 2);
    switch (valor) {
    case 1: return QStringLiteral("Em dia");
    case 2: return QStringLiteral("A vencer");
    default: return QStringLiteral("Vencida");
    }
}

} // namespace

QList<BandaGrade> bandasGrade()
{
    // The first band's 382 is the sum of its five columns' widths: 49+74+99+80+80.
    return {{QStringLiteral("Aferição"), 382},
            {QStringLiteral("Resultado"), 199},
            {QStringLiteral("Próxima Ação"), 140},
            {QStringLiteral("Motorista"), 236},
            {QStringLiteral("Transporte"), 247}};
}

QList<ColunaGrade> colunasGrade()
{
    // The fourth number is the column's band index into bandasGrade, the flag marks date columns,
    // and the map gives the picture for each stored value.
    return {
        {QStringLiteral("Código"), QStringLiteral("ID_EQUIPAMENTO_CTL_TEMPERATURA"), 49, 0},
        {QStringLiteral("Data"), QStringLiteral("DATA_CONFERENCIA"), 74, 0, true},
        {QStringLiteral("Placa"), QStringLiteral("PLACA"), 99, 0},
        {QStringLiteral("Tipo"), QStringLiteral("DESCRICAO_TIPO_EQUIPAMENTO"), 80, 0},
        {QStringLiteral("Temperatura"), QStringLiteral("TEMPERATURA_VEICULO"), 80, 0},
        {QStringLiteral("Status"), QStringLiteral("STATUS"), 167, 1},
        {QStringLiteral(".."), kResultado, 32, 1, false, {{0, kFiguraVermelha}, {2, kFiguraVerde}}},
        {QStringLiteral("Data"), QStringLiteral("DATA_PROXIMA_ACAO"), 103, 2, true},
        {QStringLiteral(".."), kUrgencia, 37, 2, false,
         {{1, kFiguraVerde}, {2, kFiguraAmarela}, {3, kFiguraVermelha}}},
        {QStringLiteral("Código"), QStringLiteral("CODIGO_MOTORISTA"), 56, 3},
        {QStringLiteral("Nome"), QStringLiteral("NOME_MOTORISTA"), 181, 3},
        {QStringLiteral("Código"), QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), 72, 4},
        {QStringLiteral("Razão Social"), QStringLiteral("RAZAO_TRANSPORTADORA"), 167, 4},
    };
}

QList<data::XlsxColumn> colunasPlanilha()
{
    QList<data::XlsxColumn> colunas;
    for (const ColunaGrade& c : colunasGrade()) {
        data::XlsxColumn x;
        x.caption = c.legenda;
        x.fieldName = c.campo;
        // The words need more room than the pictures.
        x.width = c.figuras.isEmpty() ? c.largura : qMax(c.largura, 72);
        x.asDate = c.comoData;
        // Each picture value becomes a code carrying its word and colour; for example, urgency 2
        // becomes A vencer in amber.
        for (auto f = c.figuras.cbegin(); f != c.figuras.cend(); ++f)
            x.codes.insert(f.key(), {palavra(c.campo, f.key()), corDaFigura(f.value())});
        colunas << x;
    }
    return colunas;
}

data::XlsxResult gravaPlanilha(db::DataSet& mainTable, const QString& arquivo, qint64 linhasPorFolha)
{
    data::XlsxOptions opcoes;
    opcoes.sheetName = kNomePlanilha;
    // Zero or a negative count leaves the writer's own rows-per-sheet setting unchanged.
    if (linhasPorFolha > 0)
        opcoes.rowsPerSheet = linhasPorFolha;
    opcoes.dateFormat = data::formats().shortDateFormat();
    // Date-times use the short date followed by an hours, minutes and seconds time.
    opcoes.dateTimeFormat = opcoes.dateFormat + QStringLiteral(" hh:mm:ss");
    return data::writeXlsx(mainTable, colunasPlanilha(), arquivo, opcoes);
}

} // namespace morva::gauging
