// Demo registers: companies with their band parameters and logos, users and their rights, the
// role, employees, carriers, owners, vehicles and their usual drivers.
#include "database/demo/generator.h"
#include "database/demo/inserter.h"

#include "platform/config/settings.h"

#include <QtEndian>
#include <algorithm>

namespace morva::demo {

namespace {

// A small 24-bit bitmap in the company's colours, the format the certificate loads.
QByteArray logo(int red, int green, int blue)
{
    const int width = 64, height = 32;
    // BMP pixel rows are padded to a multiple of 4 bytes. Here 64 × 3 = 192 needs no padding, so
    // dataSize is 6144 and the file is 6198 bytes after the 54-byte header.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int dataSize = rowBytes * height;
    QByteArray bmp(54 + dataSize, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bmp.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The header fields are file size, pixel offset 54, info-header size 40, width, height, 1
    // plane, 24 bits per pixel and the image size. Compression stays 0 (uncompressed). A positive
    // height stores the rows bottom-up.
    put32(2, quint32(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(dataSize));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char* p = bmp.data() + 54 + y * rowBytes + x * 3;
            // Gives diagonal stripes 8 pixels wide, alternating the company colour and white.
            const bool band = (x + y) % 16 < 8;
            // 24-bit BMP pixels are stored blue, green, red.
            p[0] = char(band ? blue : 255);
            p[1] = char(band ? green : 255);
            p[2] = char(band ? red : 255);
        }
    }
    return bmp;
}

void writeCompanies(RowSink& db)
{
    Inserter empresa(db, "MORVA_FIS.EMPRESA", {"codigo_empresa", "razao_social", "nome_fantasia", "cnpj", "logotipo"});
    // Only companies 1 and 2 get a logo; 3 and 4 store a NULL logotipo.
    empresa.row({qint64(1), QString("Frigorífico São Jorge Ltda."), QString("São Jorge"),
                 QString("11.222.333/0001-81"), logo(0, 70, 140)});
    empresa.row({qint64(2), QString("Laticínios Conceição & Araújo S.A."), QString("Conceição"),
                 QString("22.333.444/0001-92"), logo(150, 20, 30)});
    empresa.row({qint64(3), QString("Cooperativa Agrícola Vale do Paraná"), QString("Coopervale"),
                 QString("33.444.555/0001-03"), null});
    empresa.row({qint64(4), QString("Distribuidora de Pescados Maré Alta Ltda."), QString("Maré Alta"),
                 QString("44.555.666/0001-14"), null});

    // Company 1 has the usual bands; 2 stores every band with its limits swapped; 3 stores the
    // two frozen bands in opposite orders and has no inspection interval (0); 4 leaves the
    // interval unset.
    Inserter parametros(db, "MORVA_VEN.PARAMETROS",
                        {"codigo_empresa", "temperatura_resfriado_ini", "temperatura_resfriado_fim",
                         "temperatura_congelado_mi_ini", "temperatura_congelado_mi_fim",
                         "temperatura_congelado_me_ini", "temperatura_congelado_me_fim",
                         "quantidade_dias_inspecao", "valida_cnd_transportadora"});
    parametros.row({qint64(1), qint64(0), qint64(7), qint64(-25), qint64(-12), qint64(-20), qint64(-15), qint64(10), QString("S")});
    parametros.row({qint64(2), qint64(7), qint64(0), qint64(-12), qint64(-25), qint64(-15), qint64(-20), qint64(7), QString("N")});
    parametros.row({qint64(3), qint64(0), qint64(5), qint64(-18), qint64(-12), qint64(-15), qint64(-25), qint64(0), QString("N")});
    parametros.row({qint64(4), qint64(2), qint64(8), qint64(-20), qint64(-10), qint64(-22), qint64(-18), null, QString("S")});
}

// The demo user sees every company with every right; CONSULTA sees companies 1 and 3 and may
// only change gaugings.
void writeUsers(RowSink& db)
{
    // Trimmed and upper-cased so the comparison with "CONSULTA" below and the stored user rows use
    // one spelling.
    const QString demoUser = config::userName().trimmed().toUpper();
    Inserter empresa(db, "MORVA.USUARIO_EMPRESA", {"usuario", "codigo_empresa"});
    for (int c = 1; c <= kCompanies; ++c)
        empresa.row({demoUser, qint64(c)});
    // When the demo user is CONSULTA itself, these rows are skipped. Otherwise they would
    // duplicate its (user, company) pairs for 1 and 3 and restrict the user meant to see
    // everything.
    if (demoUser != "CONSULTA") {
        empresa.row({QString("CONSULTA"), qint64(1)});
        empresa.row({QString("CONSULTA"), qint64(3)});
        Inserter direito(db, "MORVA.USUARIO_DIREITO", {"usuario", "no_insert", "no_update", "no_delete"});
        // Each flag set to 1 forbids that action, so only no_update is 0.
        direito.row({QString("CONSULTA"), qint64(1), qint64(0), qint64(1)});
    }
    db.storeRole(config::roleName(), config::rolePassword());
}

const char* const kFirstNames[] = {"José", "João", "Antônio", "Francisco", "Luís", "Sebastião", "Márcio",
    "André", "Fábio", "Cláudio", "Vinícius", "Thiago", "Sérgio", "Mônica", "Cecília", "Lúcia", "Patrícia",
    "Tânia", "Flávia", "Adriana"};
const char* const kSurnames[] = {"Araújo", "Gonçalves", "Conceição", "Magalhães", "Peçanha", "Brandão",
    "Ribeiro", "Simões", "Assunção", "Guimarães", "Falcão", "Sá", "Nóbrega", "Figueiredo", "Lopes",
    "Damásio", "Calderón", "Bastos"};

// Each call draws three or five numbers from the shared generator: first name, particle chance,
// particle choice, two surnames. Changing this sequence shifts every later row for a seed. The two
// surnames may come out equal.
QString randomName(Random& random)
{
    QString name = QString::fromUtf8(random.pick(kFirstNames)) + ' ';
    if (random.chance(30))
        name += random.chance(50) ? "da " : "dos ";
    return name + QString::fromUtf8(random.pick(kSurnames)) + ' ' + QString::fromUtf8(random.pick(kSurnames));
}

// Writes employees 101..160. The first 8 are fixed, but they still draw their admission (and
// dismissal) dates, so the random sequence stays the same. The returned names are indexed by code
// - kFirstEmployee.
QStringList writeEmployees(RowSink& db, Random& random, const Options& options)
{
    struct Fixed { const char* name; bool active; };
    // 103 and 106 have left the company: the active-employee view hides them.
    const Fixed fixed[] = {{"José Antônio da Silva", true}, {"Luís Fernando Gonçalves", true},
        {"Márcia Helena Conceição", false}, {"João Batista Araújo", true}, {"Conceição Aparecida Ribeiro", true},
        {"Sebastião Lúcio Peçanha", false}, {"Ângela Maria Brandão", true}, {"Antônio Cícero Magalhães", true}};
    const qint64 today = options.referenceDate.toJulianDay();
    Inserter funcionario(db, "MORVA_RH.FUNCIONARIO",
                         {"codigo_funcionario", "nome", "situacao", "data_admissao", "data_demissao"});
    QStringList names;
    for (int i = 0; i < 60; ++i) {
        const bool isFixed = i < int(std::size(fixed));
        const QString name = isFixed ? QString::fromUtf8(fixed[i].name) : randomName(random);
        const bool active = isFixed ? fixed[i].active : !random.chance(15);
        // Admission lies 400..5000 days back and dismissal only 10..300, so a dismissal always
        // follows its admission.
        const qint64 admitted = today - random.between(400, kHistoryDays);
        funcionario.row({qint64(kFirstEmployee + i), name, QString(active ? "A" : "D"), DateTimeText(admitted),
                         active ? null : Value(DateTimeText(today - random.between(10, 300)))});
        names << name;
    }
    return names;
}

QString cnpj(int n)
{
    // base falls in 10000000..99999998, so it always has 8 digits. For n = 1 the base is 11234567,
    // giving "11.234.567/0001-37".
    const int base = 10000000 + n * 1234567 % 89999999;
    return QString("%1.%2.%3/0001-%4")
        .arg(base / 1000000, 2, 10, QChar('0'))
        .arg(base / 1000 % 1000, 3, 10, QChar('0'))
        .arg(base % 1000, 3, 10, QChar('0'))
        .arg(n * 37 % 100, 2, 10, QChar('0'));
}

// Owners 1..6 are carriers 1..6 (same tax number); owners 7..16 are people or firms that carry
// nothing.
void writeCarriersAndOwners(RowSink& db)
{
    const char* const carriers[kCarriers] = {"Transportadora Rápido Paulista Ltda.", "Expresso Gaúcho de Cargas Ltda.",
        "Rodoviário Boa Viagem S.A.", "Frio Norte Logística Ltda.", "Cargas Frias do Litoral Ltda.",
        "Transportes Irmãos Fagundes Ltda.", "Via Sul Logística Ltda.", "Frete Certo Transportes Ltda.",
        "Rota Fria Transportes Ltda.", "Expresso São Cristóvão Ltda.", "Garça Azul Cargas Ltda.",
        "Translítoral Refrigerados Ltda."};
    Inserter transportadora(db, "MORVA_VEN.TRANSPORTADORA", {"sequencial_transportadora", "razao_social", "cgc"});
    for (int i = 0; i < kCarriers; ++i)
        transportadora.row({qint64(i + 1), QString::fromUtf8(carriers[i]), cnpj(i + 1)});

    Inserter proprietario(db, "MORVA_FRO.PROPRIETARIO", {"codigo_proprietario", "nome", "cnpj_cpf"});
    // Owners 1..6 repeat carriers 1..6 with the same cnpj(i + 1).
    for (int i = 0; i < 6; ++i)
        proprietario.row({qint64(i + 1), QString::fromUtf8(carriers[i]), cnpj(i + 1)});
    const char* const people[] = {"Osvaldo Piçarra", "Irene Magalhães Sá", "Agropecuária Três Irmãos Ltda.",
        "Geraldo Simões Bastos", "Lúcio Damásio", "Regina Falcão", "Benedito Nóbrega", "Cícera Guimarães",
        "Frigomar Comércio de Alimentos Ltda.", "Hélio Assunção"};
    for (int i = 0; i < 10; ++i) {
        // The firms (people[2] and people[8]) get cnpj(52) and cnpj(58). The rest get a CPF-shaped
        // number, e.g. i = 0 gives "100.200.300-10".
        const QString taxNumber = i == 2 || i == 8
            ? cnpj(50 + i)
            : QString("%1.%2.%3-%4").arg(100 + i * 71).arg(200 + i * 13).arg(300 + i * 29).arg(10 + i * 7);
        proprietario.row({qint64(7 + i), QString::fromUtf8(people[i]), taxNumber});
    }
}

struct Model { const char* brand; const char* model; };
// Some descriptions pass the 30 characters the screens keep.
const Model kModels[] = {{"Rodomax", "RX 440 6x2"}, {"Vialonga", "VL 540 Cavalo Mecânico Extra Longo"},
    {"Cargotrans", "CT 2651 LS 6x4"}, {"Tração Forte", "TF 1719 Baú Frigorífico"}, {"Estradeiro", "E 24.280"},
    {"Rodomax", "RX 310 Toco Refrigerado"}, {"Vialonga", "VL 460"}, {"Cargotrans", "CT 1933 Semirreboque Frigorífico"}};

// Plates with a hyphen (old pattern) on even codes, without one (new pattern) on odd codes;
// the digits come from the code, so plates never repeat.
QString plate(int code, Random& random)
{
    // Only the three letters come from the generator, so each plate consumes three draws.
    auto letter = [&] { return QChar('A' + int(random.below(26))); };
    QString letters;
    for (int i = 0; i < 3; ++i)
        letters += letter();
    if (code % 2 == 0)
        return QString("%1-%2").arg(letters).arg(code, 4, 10, QChar('0'));
    // For code 42 this gives "XXX-0042"; for code 1235 it gives "XXX2B35" (hundreds digit, 'A' +
    // thousands, last two digits). The vehicle cap of 9000 keeps the fourth character within
    // 'A'..'J'.
    return QString("%1%2%3%4").arg(letters).arg(code / 100 % 10).arg(QChar('A' + code / 1000)).arg(code % 100, 2, 10, QChar('0'));
}

Registers writeVehicles(RowSink& db, Random& random, qint64 gaugings, const Options& options)
{
    struct Fixed { const char* plate; int model; int owner; bool blocked; int retiredDaysAgo; bool active; int driver; };
    // Vehicles 1..10 are the named cases of the handcrafted gaugings.
    const Fixed fixed[] = {
        {"ABC-1234", 0, 1, false, -1, true, 101}, {"BRA2E19", 1, 2, false, -1, true, 102},
        {"DEF-5678", 2, 7, false, -1, true, 103}, {"GHI9J01", 3, 3, false, -1, true, 104},
        {"JKL-3456", 4, 8, true, -1, true, 105},   // blocked
        {"MNO-7890", 5, 9, false, 30, false, 101}, // retired
        {"PQR1S23", 6, 4, false, -1, false, 107},  // inactive, in service
        {"STU-4567", 7, 10, false, -1, true, 0},   // no usual driver
        {"VWX-8901", 0, 5, false, -1, true, 108},  // latest gauging in another company
        {"YZA2B34", 1, 11, false, -1, true, 0},
    };
    Registers r;
    // Default 2000 gaugings gives 30 + 8 = 38, which is raised to 60; 1,000,000 gives 4030. The
    // vectors have vehicles + 1 entries so they index by code, leaving index 0 unused.
    r.vehicles = int(std::clamp<qint64>(kScenarioVehicles + gaugings / 250, 60, 9000));
    r.usualDriver.assign(size_t(r.vehicles + 1), 0);
    // Codes 1..30 stay in company 1; only generated vehicles get code % 4 + 1.
    r.homeCompany.assign(size_t(r.vehicles + 1), 1);
    const qint64 today = options.referenceDate.toJulianDay();
    Inserter equipamento(db, "MORVA_FRO.EQUIPAMENTO",
                         {"codigo_equipamento", "numero_placa", "marca", "modelo", "ano_fabricacao",
                          "codigo_proprietario", "situacao_bloqueio", "ativo_inativo", "data_baixa"});
    Inserter parametro(db, "MORVA_VEN.PARAMETRO_EQUIPAMENTO", {"codigo_equipamento", "codigo_motorista"});
    for (int code = 1; code <= r.vehicles; ++code) {
        Fixed v;
        QString plateText;
        if (code <= int(std::size(fixed))) {
            v = fixed[code - 1];
            plateText = QString::fromLatin1(v.plate);
        } else if (code <= kScenarioVehicles) {
            // Vehicles 11..30 take everything but the plate letters from their code. Codes 14, 21
            // and 28 have no usual driver.
            v = {nullptr, code % 8, code % 16 + 1, false, -1, true, code % 7 == 0 ? 0 : kFirstEmployee + code % 8};
            plateText = plate(code, random);
        } else {
            const bool retired = random.chance(3);
            // A braced initializer is evaluated left to right, so the draws come in a fixed order
            // and a seed keeps its data. Retired vehicles are always inactive, up to 700 days
            // back.
            v = {nullptr, int(random.below(8)), int(random.between(1, 16)), random.chance(5),
                 retired ? int(random.between(30, 700)) : -1, !retired && !random.chance(4),
                 random.chance(85) ? int(kFirstEmployee + random.below(60)) : 0};
            plateText = plate(code, random);
            r.homeCompany[size_t(code)] = code % kCompanies + 1;
        }
        // Both code % 8 and below(8) index the 8 models.
        const Model& m = kModels[v.model];
        // Manufacturing years run 2010..2023 (code % 14).
        equipamento.row({qint64(code), plateText, QString::fromUtf8(m.brand), QString::fromUtf8(m.model),
                         qint64(2010 + code % 14), qint64(v.owner), QString(v.blocked ? "B" : "D"),
                         QString(v.active ? "A" : "I"),
                         v.retiredDaysAgo < 0 ? null : Value(DateTimeText(today - v.retiredDaysAgo))});
        // A vehicle with no usual driver gets no PARAMETRO_EQUIPAMENTO row. Its usualDriver stays
        // 0, which the gaugings read as none.
        if (v.driver) {
            parametro.row({qint64(code), qint64(v.driver)});
            r.usualDriver[size_t(code)] = v.driver;
        }
    }
    return r;
}

} // namespace

Registers writeRegisters(RowSink& db, Random& random, qint64 gaugings, const Options& options)
{
    // Only employees and vehicles draw from the generator, in that order. Moving either call
    // changes the data for a given seed.
    writeCompanies(db);
    writeUsers(db);
    const QStringList employees = writeEmployees(db, random, options);
    writeCarriersAndOwners(db);
    Registers r = writeVehicles(db, random, gaugings, options);
    r.employeeNames = employees;
    return r;
}

} // namespace morva::demo
