// Demo gaugings: handcrafted cases (keys 1..scenarioGaugings()) that show every classification,
// urgency colour and variation sign on the reference date, then generated history.
#include "database/demo/generator.h"
#include "database/demo/inserter.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace morva::demo {

namespace {

enum class Driver { Usual, Outside, Typed, NoStoredName };

struct Case {
    int company;
    int vehicle;
    int daysAgo;                  // -1: no gauging date
    std::optional<double> temperature;
    bool carrier = true;
    Driver driver = Driver::Usual;
};

// Bands: company 1 chilled 0..7, MI -25..-12, ME -20..-15, 10 days; company 2 the same with
// every pair swapped, 7 days; company 3 chilled 0..5, MI -18..-12, ME -15..-25, 0 days;
// company 4 chilled 2..8, MI -20..-10, ME -22..-18, no interval.
const Case kCases[] = {
    {1, 9, 20, 3.0},     // 1: superseded by key 31, in company 2
    {1, 1, 30, 6.0},     // 2: older gauging of vehicle 1
    {1, 2, 25, -17.0},   // 3: older gauging of vehicle 2
    {1, 1, 0, 5.0},      // 4: Aprovado Resfriado - MI; green (0 %)
    {1, 2, 8, -18.0},    // 5: Aprovado Congelado - MI/ME; amber (80 %)
    {1, 3, 10, -13.0},   // 6: Aprovado Congelado - MI; red (100 %)
    {1, 4, 3, -30.0},    // 7: Reprovado; MI variation 5
    {1, 5, 7, 10.0},     // 8: Reprovado; chilled variation 3; blocked vehicle
    {1, 8, 9, -2.0},     // 9: Reprovado; chilled variation -2; amber (90 %)
    {1, 10, 1, -10.0},   // 10: Reprovado; MI variation -2, ME -5
    {1, 11, 2, 7.5},     // 11: Reprovado; chilled variation 0.5
    {1, 12, 4, 7.0},     // 12: on the chilled limit: approved
    {1, 13, 5, -25.0},   // 13: on the MI limit: Aprovado Congelado - MI
    {1, 6, 40, -19.0},   // 14: retired vehicle
    {1, 14, 2, 4.0, false},                       // 15: no carrier: never listed
    {1, 15, 3, 2.5, true, Driver::Outside},       // 16: driver code that is no employee
    {1, 16, 6, -14.0, true, Driver::Typed},       // 17: no driver code, name typed
    {1, 17, -1, 1.0},    // 18: no gauging date: red
    {1, 18, 1, std::nullopt}, // 19: no temperature: Reprovado
    {1, 19, 0, 0.0, true, Driver::NoStoredName},  // 20: employee's register name shown
    {2, 20, 6, 5.0},     // 21: Aprovado Resfriado - MI; amber (6 of 7 days)
    {2, 22, 5, -18.0},   // 22: Aprovado Congelado - MI/ME (both bands read fim to ini); green
    {2, 23, 7, -13.0},   // 23: Aprovado Congelado - MI; red
    {2, 24, 2, -30.0},   // 24: Reprovado; MI variation 18
    {3, 25, 1, -16.0},   // 25: inside both frozen bands stored in opposite orders: MI
    {3, 26, 3, -22.0},   // 26: Aprovado Congelado - ME
    {3, 27, 0, 3.0},     // 27: Aprovado Resfriado - MI
    {4, 28, 2, -21.0},   // 28: Aprovado Congelado - ME
    {4, 29, 1, -19.0},   // 29: Aprovado Congelado - MI/ME
    {4, 30, 4, 12.0},    // 30: Reprovado; chilled variation 4
    {2, 9, 3, -16.0},    // 31: vehicle 9's latest gauging
};

const std::string_view kCoolingUnits[] = {"Friotec FT-300", "Polar Clima PX-850", "Gelomax GM-1200", "Termobras TB-500"};
const double kThermometerOffsets[] = {-0.5, 0.0, 0.5, 1.0, -1.5};

class Writer {
public:
    Writer(RowSink& db, const Registers& registers)
        : m_insert(db, "MORVA_FRO.EQUIPAMENTO_CTL_TEMPERATURA",
                   {"id_equipamento_ctl_temperatura", "codigo_empresa", "codigo_equipamento", "tipo_equipamento",
                    "data_conferencia", "sequencial_transportadora", "codigo_motorista", "nome_motorista",
                    "odometro_horimetro", "marca_equipamento_frio", "data_hora_finalizacao", "temperatura_veiculo",
                    "temperatura_termometro", "observacao", "desvio"})
    {
        for (const QString& name : registers.employeeNames)
            m_employeeNames.push_back(name.toUtf8());
    }

    struct Row {
        qint64 id;
        int company, vehicle;
        std::optional<qint64> day;
        std::optional<int> carrier;
        std::optional<int> driverCode;
        std::string_view driverName; // UTF-8; null when there is none
        std::optional<double> temperature;
        double thermometerOffset;
        std::string_view remarks;
    };

    void write(const Row& r)
    {
        const int seconds = 6 * 3600 + int(r.id * 1237 % 50000);
        const Value thermometer = r.temperature ? Value(*r.temperature + r.thermometerOffset) : null;
        char odometer[8];
        const auto odometerEnd = std::to_chars(odometer, odometer + sizeof odometer, 100000 + r.id * 3517 % 900000).ptr;
        m_insert.row({r.id, qint64(r.company), qint64(r.vehicle), qint64(r.id % 3 + 1),
                      r.day ? Value(DateTimeText(*r.day)) : null, r.carrier ? Value(qint64(*r.carrier)) : null,
                      r.driverCode ? Value(qint64(*r.driverCode)) : null, r.driverName,
                      std::string_view(odometer, size_t(odometerEnd - odometer)), kCoolingUnits[r.id % 4],
                      DateTimeText(r.day.value_or(m_lastDay), seconds), r.temperature ? Value(*r.temperature) : null,
                      thermometer, r.remarks.empty() ? null : Value(r.remarks),
                      r.temperature ? Value(-r.thermometerOffset) : null});
        if (r.day)
            m_lastDay = *r.day;
    }

    std::string_view employeeName(int code) const
    {
        const int i = code - kFirstEmployee;
        return i >= 0 && i < int(m_employeeNames.size())
            ? std::string_view(m_employeeNames[size_t(i)].constData(), size_t(m_employeeNames[size_t(i)].size()))
            : std::string_view();
    }

private:
    std::vector<QByteArray> m_employeeNames; // UTF-8, converted once rather than once a row
    Inserter m_insert;
    qint64 m_lastDay = 0;
};

} // namespace

qint64 scenarioGaugings()
{
    return qint64(std::size(kCases));
}

void writeGaugings(RowSink& db, Random& random, const Registers& registers, const Options& options)
{
    Writer writer(db, registers);
    const qint64 today = options.referenceDate.toJulianDay();

    qint64 id = 0;
    for (const Case& c : kCases) {
        ++id;
        Writer::Row row{id, c.company, c.vehicle, std::nullopt, std::nullopt, std::nullopt, {},
                        c.temperature, kThermometerOffsets[id % 5], {}};
        if (c.daysAgo >= 0)
            row.day = today - c.daysAgo;
        if (c.carrier)
            row.carrier = int(id % kCarriers + 1);
        const int usual = registers.usualDriver[size_t(c.vehicle)];
        const int employee = usual ? usual : kFirstEmployee + int(id % 8);
        switch (c.driver) {
        case Driver::Usual:
            row.driverCode = employee;
            row.driverName = writer.employeeName(employee);
            break;
        case Driver::NoStoredName:
            row.driverCode = employee;
            break;
        case Driver::Outside:
            row.driverCode = kOutsideDriver;
            row.driverName = "Valdir Terceirizado";
            break;
        case Driver::Typed:
            row.driverName = "Carlos Eduardo Peçanha";
            break;
        }
        if (id == 4)
            row.remarks = "Baú higienizado.\nLacre 4521, conferido na saída; \"ok\" do encarregado.";
        writer.write(row);
    }

    // History on the other vehicles, oldest first, over two years up to the reference date.
    const qint64 generated = options.gaugings - id;
    const int firstVehicle = kScenarioVehicles + 1;
    const qint64 progressStep = std::max<qint64>(options.gaugings / 100, 1);
    for (qint64 n = 0; n < generated; ++n) {
        ++id;
        const int vehicle = int(random.between(firstVehicle, registers.vehicles));
        int company = registers.homeCompany[size_t(vehicle)];
        if (random.chance(3))
            company = int(random.between(1, kCompanies));
        const qint64 day = today - 730 + 730 * (n + 1) / generated - random.below(2);
        double temperature;
        const int kind = int(random.below(100));
        if (kind < 35)
            temperature = double(random.between(-2, 18)) / 2;   // chilled, now and then too warm
        else if (kind < 80)
            temperature = double(random.between(-56, -20)) / 2; // frozen
        else
            temperature = double(random.between(-60, 30)) / 2;  // anywhere
        std::optional<int> driverCode;
        std::string_view driverName;
        char eventualName[32];
        const int who = int(random.below(100));
        const int usual = registers.usualDriver[size_t(vehicle)];
        if (who < 80 && usual) {
            driverCode = usual;
        } else if (who < 90) {
            driverCode = int(kFirstEmployee + random.below(60));
        } else if (who < 95) {
            driverCode = kOutsideDriver + int(random.below(50));
            constexpr std::string_view prefix = "Motorista Eventual ";
            prefix.copy(eventualName, prefix.size());
            const char* end = std::to_chars(eventualName + prefix.size(), std::end(eventualName), *driverCode).ptr;
            driverName = std::string_view(eventualName, size_t(end - eventualName));
        } else {
            driverName = "Motorista Avulso";
        }
        if (driverCode && driverName.empty())
            driverName = writer.employeeName(*driverCode);
        Writer::Row row{id, company, vehicle, day, std::nullopt, driverCode, driverName, temperature,
                        kThermometerOffsets[random.below(5)], {}};
        if (!random.chance(1))
            row.carrier = int(random.between(1, kCarriers));
        writer.write(row);
        if (options.progress && id % progressStep == 0)
            options.progress(id, options.gaugings);
    }
    if (options.progress)
        options.progress(id, options.gaugings);
}

} // namespace morva::demo
