// What the thirteen binding units register: the counts per unit, the interface entries, the
// operation and parameter entries by the platform contracts' rule, the order, and the edge
// cases of the XML names.
#include "platform/soap/data_object.h"
#include "platform/soap/registries.h"
#include "services/namespaces.h"
#include "services/units.h"

#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

using namespace soap;
using morva::services::units;

namespace {

// initTestCase puts these values into the environment; kDefault is what the default contract
// namespace is expected to stay at when its variable is unset.
const std::string kDefault = "http://tempuri.org/";
const std::string kRavex = "http://ravex.test/Sivira.asmx";
const std::string kSafeTrace = "http://safetrace.test/";
const std::string kPamCard = "http://pamcard.test";
// Data-contract namespaces are this prefix plus a suffix, as in kDc + "SGT.WebService" below.
const std::string kDc = std::string(morva::services::kDataContractPrefix);

// Turns string_view names from the type info into std::string for comparison and concatenation.
std::string str(std::string_view s)
{
    return std::string(s);
}

// Callers pass only names they expect to be registered; the result points into the registry.
const InterfaceInfo& iface(std::string_view name)
{
    const InterfaceEntry* e = invRegistry().interfaceEntry(name);
    Q_ASSERT(e);
    return *e->iface;
}

// Linear search by name; qFatal ends the whole test run when the operation is missing.
const OperationInfo& operation(std::string_view ifaceName, std::string_view name)
{
    for (const OperationInfo& o : iface(ifaceName).operations)
        if (o.name == name)
            return o;
    qFatal("no operation %s", name.data());
}

// Filters by unit because one class name, such as RetornoOfboolean2, is registered in several
// units; returns null when there is no match.
const TypeEntry* classEntry(std::string_view unit, std::string_view name)
{
    for (const TypeEntry& e : remTypeRegistry().classes())
        if (e.type->unit == unit && e.name == name)
            return &e;
    return nullptr;
}

// An element class adds nothing to a base registered under its own XML name and namespace.
bool isElementClass(const TypeEntry& e)
{
    // A class with no base, or with properties of its own, counts as a type class.
    if (!e.type->base || !e.type->properties.empty())
        return false;
    // An unregistered base yields null, which also counts as a type class.
    const TypeEntry* base = remTypeRegistry().entry(*e.type->base);
    return base && base->ns == e.ns && base->xmlName() == e.xmlName();
}

// One tally per column of countsPerUnit_data.
struct Counts {
    int typeClasses = 0, elementClasses = 0, arrays = 0, enums = 0, aliases = 0, items = 0, namespaces = 0;
};

// Classes split into element and type classes; other types into arrays, enumerations and
// everything else as aliases; items are property-name entries whose class belongs to the unit;
// namespaces counts the distinct ones across classes and types.
Counts countsOf(std::string_view unit)
{
    Counts c;
    std::set<std::string> ns;
    for (const TypeEntry& e : remTypeRegistry().classes())
        if (e.type->unit == unit) {
            (isElementClass(e) ? c.elementClasses : c.typeClasses)++;
            ns.insert(e.ns);
        }
    for (const TypeEntry& e : remTypeRegistry().types())
        if (e.type->unit == unit) {
            ns.insert(e.ns);
            if (e.type->kind == Kind::Array)
                ++c.arrays;
            else if (e.type->kind == Kind::Enumeration)
                ++c.enums;
            else
                ++c.aliases;
        }
    for (const PropNameEntry& e : remTypeRegistry().propNames())
        c.items += e.cls->unit == unit;
    c.namespaces = int(ns.size());
    return c;
}

// The total across all six registry lists; registrationOrder expects it to equal the highest
// sequence, and the last two tests expect re-initialisation to leave it unchanged.
unsigned entryCount()
{
    return unsigned(invRegistry().interfaces().size() + invRegistry().methods().size() +
                    invRegistry().params().size() + remTypeRegistry().classes().size() +
                    remTypeRegistry().types().size() + remTypeRegistry().propNames().size());
}

// One expected parameter entry; the defaulted == compares name, options and flags together.
struct ExpectedParam {
    std::string name, options;
    // ruleFor only produces 0 or 4 here.
    std::uint8_t flags;
    bool operator==(const ExpectedParam&) const = default;
};

// The scalar parameters the contracts declare nillable.
const std::set<std::pair<std::string, std::string>> kNillable = {
    {"BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares"},
    {"AtualizarFaixaTemperatura", "faixaInicial"},
    {"AtualizarFaixaTemperatura", "faixaFinal"},
    {"EnviarImagemCanhoto", "dataEntregaNotaCliente"},
};

// Int32, Text and Variant elements use built-in item names, so an array of Int32 gives
// ArrayItemName="int"; every other element uses its registered XML name.
std::string itemNameOf(const TypeInfo& element)
{
    switch (element.kind) {
    case Kind::Int32: return "int";
    case Kind::Text: return "string";
    case Kind::Variant: return "anyType";
    default: return remTypeRegistry().entry(element)->xmlName();
    }
}

// The parameter entries of one operation of ISMP and the four platform contracts, derived from
// its declaration and the registered types.
std::vector<ExpectedParam> ruleFor(const OperationInfo& op)
{
    // Assumes every type reached here is registered.
    const auto nsOf = [](const TypeInfo& t) { return remTypeRegistry().entry(t)->ns; };
    std::vector<ExpectedParam> out;
    // Parameters keep their declaration order. A scalar not listed in kNillable gets no entry at
    // all, which is why CriarFaixaTemperatura expects only codigoIntegracao, descricao and its
    // result.
    for (const ParamInfo& p : op.params) {
        const TypeInfo& t = *p.type;
        if (t.kind == Kind::Text)
            out.push_back({str(p.name), "", 4});
        else if (t.kind == Kind::Array && t.name == "StreamBody")
            out.push_back({str(p.name), "[Namespace=\"" + nsOf(t) + "\"]", 0});
        else if (t.kind == Kind::Array)
            out.push_back({str(p.name),
                           "[Namespace=\"" + nsOf(t) + "\", ArrayItemName=\"" + itemNameOf(*t.element) + "\"]", 4});
        else if (t.kind == Kind::Class)
            out.push_back({str(p.name), "[Namespace=\"" + nsOf(t) + "\"]", 4});
        else if (t.kind == Kind::Enumeration)
            out.push_back({str(p.name), "[Namespace=\"" + nsOf(t) + "\"]", 0});
        else if (kNillable.count({str(op.name), str(p.name)}))
            out.push_back({str(p.name), "", 4});
    }
    // Every operation ends with its result entry, for example "CriarFaixaTemperaturaResult", in
    // the result type's namespace.
    out.push_back({str(op.name) + "Result", "[Namespace=\"" + nsOf(*op.result) + "\"]", 4});
    return out;
}

} // namespace

// The registries are process-wide and filled once in initTestCase. The last two slots re-run
// initialisation, and QtTest runs slots in declaration order, so those slots stay at the end.
class TestRegistrations : public QObject {
    Q_OBJECT
private:
    // Gives MORVA_CONFIG a path inside a fresh temporary directory that the test never creates.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // The vendor namespaces come from the settings; the default contract one keeps its default.
        qputenv("MORVA_CONFIG", QFile::encodeName(m_dir.filePath("none.ini")));
        // Unset so the default contract namespace keeps its default, which interfaceEntries checks
        // as kDefault.
        qunsetenv("MORVA_SOAP_DEFAULT_NAMESPACE");
        qputenv("MORVA_SOAP_RAVEX_ADDRESS", kRavex.c_str());
        qputenv("MORVA_SOAP_SAFETRACE_NAMESPACE", kSafeTrace.c_str());
        qputenv("MORVA_SOAP_PAMCARD_NAMESPACE", kPamCard.c_str());
        // Registration must come after the variables are set, because the namespaces are read from
        // them.
        morva::services::initialiseUnits();
    }

    void cleanupTestCase()
    {
        // Units are finalised before the registries are released.
        morva::services::finaliseUnits();
        releaseRegistries();
    }

    void countsPerUnit_data()
    {
        QTest::addColumn<int>("typeClasses");
        QTest::addColumn<int>("elementClasses");
        QTest::addColumn<int>("arrays");
        QTest::addColumn<int>("enums");
        QTest::addColumn<int>("aliases");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("namespaces");
        QTest::addColumn<bool>("itemsAwaitContracts");
        // Row tags are unit names, because countsOf uses the data tag as the unit. Summed down the
        // rows, the columns give the totals checked later: classes 1101, arrays 223, enumerations
        // 235, aliases 2 and items 259.
        QTest::newRow("WS_CEP") << 1 << 0 << 1 << 0 << 0 << 0 << 1 << false;
        QTest::newRow("U_AverbacaoSeguroATM") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("WSIntegracaoRavex") << 31 << 4 << 16 << 0 << 0 << 6 << 1 << false;
        QTest::newRow("WSIntegracaoSafeTrace") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("U_RoterizacaoVisilogWS") << 0 << 0 << 0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("ApisulLog") << 44 << 44 << 19 << 0 << 0 << 29 << 7 << true;
        QTest::newRow("WSCargas") << 234 << 234 << 89 << 91 << 0 << 117 << 36 << true;
        QTest::newRow("WSNFe") << 87 << 87 << 30 << 50 << 0 << 32 << 24 << true;
        QTest::newRow("WSCTe") << 119 << 119 << 49 << 62 << 0 << 53 << 23 << true;
        QTest::newRow("WSMDFe") << 47 << 47 << 17 << 32 << 0 << 21 << 15 << true;
        QTest::newRow("InvoiceCareServices1") << 0 << 0 << 0 << 0 << 2 << 0 << 1 << false;
        QTest::newRow("WS_MDE") << 1 << 0 << 1 << 0 << 0 << 0 << 1 << false;
        QTest::newRow("WS_PamCard") << 2 << 0 << 1 << 0 << 0 << 1 << 1 << false;
    }

    void countsPerUnit()
    {
        QFETCH(int, typeClasses);
        QFETCH(int, elementClasses);
        QFETCH(int, arrays);
        QFETCH(int, enums);
        QFETCH(int, aliases);
        QFETCH(int, items);
        QFETCH(int, namespaces);
        QFETCH(bool, itemsAwaitContracts);
        // The data tag names the unit being counted.
        const Counts c = countsOf(QTest::currentDataTag());
        QCOMPARE(c.typeClasses, typeClasses);
        QCOMPARE(c.elementClasses, elementClasses);
        QCOMPARE(c.arrays, arrays);
        QCOMPARE(c.enums, enums);
        QCOMPARE(c.aliases, aliases);
        QCOMPARE(c.namespaces, namespaces);
        if (itemsAwaitContracts)
            QEXPECT_FAIL("", "the array properties of classes in contracts/pending.txt are not known yet", Continue);
        QCOMPARE(c.items, items);
    }

    void totals()
    {
        const RemotableTypeRegistry& r = remTypeRegistry();
        // Matches the type and element classes summed over the countsPerUnit rows: 1098 from the
        // other units plus 1 and 2 from the last two.
        QCOMPARE(r.classes().size(), std::size_t(1101));
        const auto kinds = [&r](Kind kind) {
            return std::count_if(r.types().begin(), r.types().end(), [kind](const TypeEntry& e) { return e.type->kind == kind; });
        };
        // Arrays 223, enumerations 235 and text aliases 2 are the same per-unit sums.
        QCOMPARE(kinds(Kind::Array), 223);
        QCOMPARE(kinds(Kind::Enumeration), 235);
        QCOMPARE(kinds(Kind::TextAlias), 2);
        const auto external = [](const std::vector<TypeEntry>& entries) {
            return std::count_if(entries.begin(), entries.end(), [](const TypeEntry& e) { return !e.externalName.empty(); });
        };
        QCOMPARE(external(r.classes()), 563);
        QCOMPARE(external(r.types()), 22); // 20 array types and UnidadeMedida2 twice
        // No class is scalar, each uses the default multi-ref option, and each is registered under
        // its type's own name; differing XML names go through externalName.
        for (const TypeEntry& e : r.classes()) {
            QVERIFY(!e.scalar);
            QCOMPARE(e.multiRef, MultiRefOption::ocDefault);
            QCOMPARE(e.name, str(e.type->name));
        }
        QEXPECT_FAIL("", "the array properties of classes in contracts/pending.txt are not known yet", Continue);
        QCOMPARE(r.propNames().size(), std::size_t(259));
    }

    // For each interface: namespace, encoding, default SOAP action template with %operationName%,
    // and whether the ioDocument option is set.
    void interfaceEntries_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("document");
        const QString d = QString::fromStdString(kDefault);
        const QString ravex = QString::fromStdString(kRavex);
        // The urn: interfaces use "#%operationName%" and are not document style; most others join
        // the action with "/" and are.
        QTest::newRow("ISDMCep") << "urn:U_SDM-ISDMCep" << "utf-8" << "urn:U_SDM-ISDMCep#%operationName%" << false;
        QTest::newRow("ATMWebSvrPortType") << "urn:ATMWebSvr" << "ISO-8859-1" << "urn:ATMWebSvr#%operationName%" << false;
        QTest::newRow("SiviraFullWebServiceSoap") << ravex << "utf-8" << ravex + "/%operationName%" << true;
        QTest::newRow("SiviraFullWebServiceHttpGet") << ravex << "utf-8" << "" << false;
        QTest::newRow("SiviraFullWebServiceHttpPost") << ravex << "utf-8" << "" << false;
        QTest::newRow("LeitorCarnesWS") << QString::fromStdString(kSafeTrace) << "UTF-8" << "" << true;
        QTest::newRow("VisiLog_Rotas_PRO_WSSoap") << d << "utf-8" << d + "%operationName%" << true;
        QTest::newRow("ISMP") << d << "utf-8" << d + "ISMP/%operationName%" << true;
        QTest::newRow("ICargas") << d << "utf-8" << d + "ICargas/%operationName%" << true;
        QTest::newRow("INFe") << d << "utf-8" << d + "INFe/%operationName%" << true;
        QTest::newRow("ICTe") << d << "utf-8" << d + "ICTe/%operationName%" << true;
        QTest::newRow("IMDFe") << d << "utf-8" << d + "IMDFe/%operationName%" << true;
        QTest::newRow("InvoiceCareServicesSoap") << d << "utf-8" << d + "%operationName%" << true;
        QTest::newRow("ISDM") << "urn:U_SDM-ISDM" << "utf-8" << "urn:U_SDM-ISDM#%operationName%" << false;
        // Both encoding and default action are expected empty here.
        QTest::newRow("WSTransacional") << QString::fromStdString(kPamCard) << "" << "" << true;
    }

    void interfaceEntries()
    {
        QFETCH(QString, ns);
        QFETCH(QString, encoding);
        QFETCH(QString, action);
        QFETCH(bool, document);
        const InterfaceEntry* e = invRegistry().interfaceEntry(QTest::currentDataTag());
        QVERIFY(e);
        QCOMPARE(QString::fromStdString(e->ns), ns);
        QCOMPARE(QString::fromStdString(e->encoding), encoding);
        QCOMPARE(QString::fromStdString(e->defaultSoapAction), action);
        QCOMPARE(bool(e->invokeOptions & ioDocument), document);
    }

    // Interfaces register in unit order, so the three bindings of one unit stay adjacent.
    void interfacesInUnitOrder()
    {
        QStringList names;
        for (const InterfaceEntry& e : invRegistry().interfaces())
            names << QString::fromStdString(str(e.iface->name));
        QCOMPARE(names, (QStringList {"ISDMCep", "ATMWebSvrPortType", "SiviraFullWebServiceSoap",
                                      "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost",
                                      "LeitorCarnesWS", "VisiLog_Rotas_PRO_WSSoap", "ISMP", "ICargas",
                                      "INFe", "ICTe", "IMDFe", "InvoiceCareServicesSoap", "ISDM",
                                      "WSTransacional"}));
    }

    // The five interfaces whose operations get method and parameter entries.
    void operationEntriesFollowTheContractRule_data()
    {
        QTest::addColumn<int>("operations");
        QTest::newRow("ISMP") << 12;
        QTest::newRow("ICargas") << 101;
        QTest::newRow("INFe") << 34;
        QTest::newRow("ICTe") << 42;
        QTest::newRow("IMDFe") << 11;
    }

    void operationEntriesFollowTheContractRule()
    {
        QFETCH(int, operations);
        const InterfaceInfo& i = iface(QTest::currentDataTag());
        QCOMPARE(int(i.operations.size()), operations);
        const auto methods = invRegistry().methodsOf(i);
        // Method entries are paired with operations by index, so they must also be in declaration
        // order.
        QCOMPARE(int(methods.size()), operations);
        for (std::size_t n = 0; n < methods.size(); ++n) {
            const OperationInfo& op = i.operations[n];
            QCOMPARE(methods[n]->operation, str(op.name));
            QCOMPARE(methods[n]->options, "[ReturnName=\"" + str(op.name) + "Result\"]");
            // Every method entry here carries options "[ReturnName=\"<name>Result\"]" and flags 5.
            QCOMPARE(methods[n]->flags, std::uint8_t(5));
            QVERIFY(methods[n]->externalName.empty());
            std::vector<ExpectedParam> actual;
            for (const ParamEntry* p : invRegistry().paramsOf(i, op.name)) {
                QVERIFY(p->externalName.empty());
                // Parameter entries come after their method entry.
                QVERIFY(p->sequence > methods[n]->sequence);
                actual.push_back({p->param, p->options, p->flags});
            }
            // The operation name is the failure message, so a mismatch names the offending
            // operation.
            QVERIFY2(actual == ruleFor(op), op.name.data());
        }
    }

    // Interfaces that declare operations but get no method or parameter entries.
    void interfacesWithoutOperationEntries_data()
    {
        QTest::addColumn<int>("operations");
        QTest::newRow("ISDMCep") << 9;
        QTest::newRow("ATMWebSvrPortType") << 7;
        QTest::newRow("SiviraFullWebServiceSoap") << 27;
        QTest::newRow("SiviraFullWebServiceHttpGet") << 11;
        QTest::newRow("SiviraFullWebServiceHttpPost") << 11;
        QTest::newRow("LeitorCarnesWS") << 1;
        QTest::newRow("VisiLog_Rotas_PRO_WSSoap") << 3;
        QTest::newRow("InvoiceCareServicesSoap") << 2;
        QTest::newRow("ISDM") << 9;
    }

    void interfacesWithoutOperationEntries()
    {
        QFETCH(int, operations);
        const InterfaceInfo& i = iface(QTest::currentDataTag());
        QCOMPARE(int(i.operations.size()), operations);
        QVERIFY(invRegistry().methodsOf(i).empty());
        // All parameter entries are scanned, since none may point at this interface.
        for (const ParamEntry& p : invRegistry().params())
            QVERIFY(p.iface != &i);
    }

    // This interface does not follow the contract rule: ReturnName is "return", the method flags
    // are 9, both parameter flags are 8, and the return array names its items "fields".
    void pamCardEntries()
    {
        const InterfaceInfo& i = iface("WSTransacional");
        const auto methods = invRegistry().methodsOf(i);
        QCOMPARE(methods.size(), std::size_t(1));
        QCOMPARE(methods[0]->operation, std::string("execute"));
        QCOMPARE(methods[0]->options, std::string("[ReturnName=\"return\"]"));
        QCOMPARE(methods[0]->flags, std::uint8_t(9));
        const auto params = invRegistry().paramsOf(i, "execute");
        QCOMPARE(params.size(), std::size_t(2));
        QCOMPARE(params[0]->param, std::string("arg0"));
        QCOMPARE(params[0]->options, std::string());
        QCOMPARE(params[0]->flags, std::uint8_t(8));
        QCOMPARE(params[1]->param, std::string("return"));
        QCOMPARE(params[1]->options, std::string("[ArrayItemName=\"fields\"]"));
        QCOMPARE(params[1]->flags, std::uint8_t(8));
        QCOMPARE(str(operation("WSTransacional", "execute").result->name), std::string("responseTO"));
    }

    // Misspelled names are registered exactly as declared; the test only checks that the parameter
    // exists under that name.
    void namesAreRegisteredAsDeclared_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("operationName");
        QTest::addColumn<QString>("parameter");
        QTest::newRow("operation with its typo") << "ICargas" << "AtualizarPLPeObejtoPostalCorreios" << "postagensCorreios";
        QTest::newRow("Sinitro") << "ICargas" << "InformarSinitroAvariaCarga" << "numeroOrgemServico";
        QTest::newRow("Sustituicao") << "ICTe" << "AnularCTe" << "valorCTeSustituicao";
        QTest::newRow("Containner") << "ATMWebSvrPortType" << "averbaATM" << "ValorContainner";
    }

    void namesAreRegisteredAsDeclared()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, operationName);
        QFETCH(QString, parameter);
        const OperationInfo& op = operation(interfaceName.toStdString(), operationName.toStdString());
        QVERIFY(std::any_of(op.params.begin(), op.params.end(),
                            [&](const ParamInfo& p) { return p.name == parameter.toStdString(); }));
    }

    void declaredResults()
    {
        // Two operations share one result type.
        QCOMPARE(str(operation("SiviraFullWebServiceSoap", "sgrImportarProgramacao").result->name),
                 std::string("sgrAdicionarProgramacaoResult"));
        QCOMPARE(str(operation("SiviraFullWebServiceSoap", "sgrAdicionarProgramacao").result->name),
                 std::string("sgrAdicionarProgramacaoResult"));
        for (const char* i : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"})
            QVERIFY(!operation(i, "GravarLog").result);
        QVERIFY(!operation("ISDMCep", "AS_Execute").result);
        QVERIFY(!operation("ISDM", "AS_Execute").result);
        // Compared by address, so the result is the shared built-in uint8 type.
        QCOMPARE(operation("ISDM", "XmlArmazenado").result, &types::uint8);
        // The decimals of CriarFaixaTemperatura have no entry; AtualizarFaixaTemperatura's are nillable.
        QStringList criar, atualizar;
        // Flattened to names, or name/flags, to compare whole lists at once.
        for (const ParamEntry* p : invRegistry().paramsOf(iface("ICargas"), "CriarFaixaTemperatura"))
            criar << QString::fromStdString(p->param);
        for (const ParamEntry* p : invRegistry().paramsOf(iface("ICargas"), "AtualizarFaixaTemperatura"))
            atualizar << QString::fromStdString(p->param) + "/" + QString::number(p->flags);
        QCOMPARE(criar, (QStringList {"codigoIntegracao", "descricao", "CriarFaixaTemperaturaResult"}));
        QCOMPARE(atualizar, (QStringList {"codigoIntegracao/4", "descricao/4", "faixaInicial/4", "faixaFinal/4",
                                          "AtualizarFaixaTemperaturaResult/4"}));
    }

    // The HTTP GET and POST bindings of the same service as SiviraFullWebServiceSoap.
    void ravexHttpBindingsTakeTextAndReturnElementClasses_data()
    {
        QTest::addColumn<QString>("binding");
        QTest::newRow("GET") << "SiviraFullWebServiceHttpGet";
        QTest::newRow("POST") << "SiviraFullWebServiceHttpPost";
    }

    void ravexHttpBindingsTakeTextAndReturnElementClasses()
    {
        QFETCH(QString, binding);
        for (const OperationInfo& op : iface(binding.toStdString()).operations) {
            for (const ParamInfo& p : op.params)
                QCOMPARE(p.type, &types::text);
            // Each HTTP operation must also exist on the SOAP binding; otherwise operation()
            // aborts the run.
            const OperationInfo& soapOp = operation("SiviraFullWebServiceSoap", op.name);
            if (!op.result) {
                QVERIFY(!soapOp.result);
                continue;
            }
            // The SOAP binding returns the type class or the suffixed array of the same XML type.
            QCOMPARE(str(soapOp.result->name), str(op.result->name) + "2");
            const TypeEntry* http = remTypeRegistry().entry(*op.result);
            const TypeEntry* soap = remTypeRegistry().entry(*soapOp.result);
            QCOMPARE(http->xmlName(), soap->xmlName());
            QCOMPARE(http->xmlName(), str(op.result->name));
        }
    }

    // Several registered names can share one namespace and XML name; the expected list is in
    // registration order. A suffix digit is added even when the XML name already ends in a digit,
    // while Table1 is registered once and keeps its name.
    void classesSharingAnXmlName_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("xmlName");
        QTest::addColumn<QStringList>("registered");
        const QString ravex = QString::fromStdString(kRavex);
        const QString sgt = QString::fromStdString(kDc + "SGT.WebService");
        QTest::newRow("ReturnDataset") << ravex << "ReturnDataset" << QStringList {"ReturnDataset", "ReturnDataset2"};
        QTest::newRow("ArrayOfAnomalia") << ravex << "ArrayOfAnomalia" << QStringList {"ArrayOfAnomalia", "ArrayOfAnomalia2"};
        QTest::newRow("ArrayOfNotaEntregue") << ravex << "ArrayOfNotaEntregue" << QStringList {"ArrayOfNotaEntregue", "ArrayOfNotaEntregue2"};
        QTest::newRow("ArrayOfRetornoDevolucao") << ravex << "ArrayOfRetornoDevolucao" << QStringList {"ArrayOfRetornoDevolucao", "ArrayOfRetornoDevolucao2"};
        QTest::newRow("Retorno") << ravex << "Retorno" << QStringList {"Retorno2", "Retorno"};
        QTest::newRow("RetornoOfboolean in four units")
            << sgt << "RetornoOfboolean"
            << QStringList {"WSCargas.RetornoOfboolean2", "WSCargas.RetornoOfboolean", "WSNFe.RetornoOfboolean2",
                            "WSNFe.RetornoOfboolean", "WSCTe.RetornoOfboolean2", "WSCTe.RetornoOfboolean",
                            "WSMDFe.RetornoOfboolean2", "WSMDFe.RetornoOfboolean"};
        QTest::newRow("XML name ending in its own digit")
            << sgt << "PaginacaoOfProtocolosoGuvdyq5"
            << QStringList {"PaginacaoOfProtocolosoGuvdyq52", "PaginacaoOfProtocolosoGuvdyq5"};
        QTest::newRow("RetornoOfArrayOfDocumentacaooGuvdyq5")
            << sgt << "RetornoOfArrayOfDocumentacaooGuvdyq5"
            << QStringList {"RetornoOfArrayOfDocumentacaooGuvdyq52", "RetornoOfArrayOfDocumentacaooGuvdyq5"};
        QTest::newRow("RetornoOfArrayOfRateioFreteProdutoknUzgH84")
            << sgt << "RetornoOfArrayOfRateioFreteProdutoknUzgH84"
            << QStringList {"RetornoOfArrayOfRateioFreteProdutoknUzgH842", "RetornoOfArrayOfRateioFreteProdutoknUzgH84"};
        QTest::newRow("Table1 keeps its digit") << ravex << "Table1" << QStringList {"Table1"};
        QTest::newRow("ArrayOfTable1 keeps its digit") << ravex << "ArrayOfTable1" << QStringList {"ArrayOfTable1"};
    }

    void classesSharingAnXmlName()
    {
        QFETCH(QString, ns);
        QFETCH(QString, xmlName);
        QFETCH(QStringList, registered);
        QStringList found;
        std::set<std::string> units;
        // byXmlName returns the matches in registration order.
        for (const TypeEntry* e : remTypeRegistry().byXmlName(ns.toStdString(), xmlName.toStdString())) {
            units.insert(str(e->type->unit));
            found << QString::fromStdString(e->name);
        }
        // When the matches span units, each name is prefixed with its unit, as in
        // "WSCargas.RetornoOfboolean2".
        if (units.size() > 1) {
            found.clear();
            for (const TypeEntry* e : remTypeRegistry().byXmlName(ns.toStdString(), xmlName.toStdString()))
                found << QString::fromStdString(str(e->type->unit) + "." + e->name);
        }
        QCOMPARE(found, registered);
    }

    void typeExternalNames()
    {
        // UnidadeMedida2 exists in both units and maps to the external name UnidadeMedida in each.
        for (const char* unit : {"WSCargas", "WSCTe"}) {
            const auto found = std::find_if(remTypeRegistry().types().begin(), remTypeRegistry().types().end(),
                                            [unit](const TypeEntry& e) { return e.type->unit == unit && e.name == "UnidadeMedida2"; });
            QVERIFY(found != remTypeRegistry().types().end());
            QCOMPARE(found->externalName, std::string("UnidadeMedida"));
        }
        QCOMPARE(classEntry("WSCargas", "Veiculo2")->externalName, std::string("Veiculo"));
        // Veiculo2 is registered under the external name Veiculo and derives from Veiculo4's type.
        QCOMPARE(classEntry("WSCargas", "Veiculo2")->type->base, classEntry("WSCargas", "Veiculo4")->type);
    }

    void registrationOrder()
    {
        // Units one after another, in their order.
        std::vector<std::pair<unsigned, unsigned>> spans(units().size(), {~0u, 0});
        // Each unit's span runs from its lowest to its highest sequence; a unit with no entries
        // keeps {~0u, 0}, which passes both neighbour comparisons.
        const auto note = [&spans](std::string_view unit, unsigned sequence) {
            for (std::size_t i = 0; i < units().size(); ++i)
                if (units()[i]->name == unit) {
                    spans[i].first = std::min(spans[i].first, sequence);
                    spans[i].second = std::max(spans[i].second, sequence);
                }
        };
        for (const InterfaceEntry& e : invRegistry().interfaces())
            note(e.iface->unit, e.sequence);
        for (const MethodEntry& e : invRegistry().methods())
            note(e.iface->unit, e.sequence);
        for (const ParamEntry& e : invRegistry().params())
            note(e.iface->unit, e.sequence);
        for (const auto* list : {&remTypeRegistry().classes(), &remTypeRegistry().types()})
            for (const TypeEntry& e : *list)
                note(e.type->unit, e.sequence);
        for (const PropNameEntry& e : remTypeRegistry().propNames())
            note(e.cls->unit, e.sequence);
        // Each unit's last sequence lies before the next unit's first, so units never interleave.
        for (std::size_t i = 1; i < spans.size(); ++i)
            QVERIFY2(spans[i - 1].second < spans[i].first, units()[i]->name.data());
        // Holds when sequences run 1, 2, 3 … across every entry.
        QCOMPARE(spans.back().second, entryCount());

        // Within a unit the interfaces come first, then the operations, then the types.
        for (const MethodEntry& m : invRegistry().methods())
            QVERIFY(m.sequence > invRegistry().interfaceEntry(*m.iface)->sequence);
        // operator[] starts units without method entries at 0, so any type sequence passes for
        // them.
        std::map<std::string_view, unsigned> lastOperation;
        for (const MethodEntry& m : invRegistry().methods())
            lastOperation[m.iface->unit] = std::max(lastOperation[m.iface->unit], m.sequence);
        for (const ParamEntry& p : invRegistry().params())
            lastOperation[p.iface->unit] = std::max(lastOperation[p.iface->unit], p.sequence);
        for (const auto* list : {&remTypeRegistry().classes(), &remTypeRegistry().types()})
            for (const TypeEntry& e : *list)
                QVERIFY(e.sequence > lastOperation[e.type->unit]);

        // Each array-item entry follows its class entry or another item entry of that class.
        std::map<unsigned, const TypeInfo*> bySequence;
        // Maps each class or item sequence to its class type, to look up the entry just before
        // each item.
        for (const TypeEntry& e : remTypeRegistry().classes())
            bySequence[e.sequence] = e.type;
        for (const PropNameEntry& e : remTypeRegistry().propNames())
            bySequence[e.sequence] = e.cls;
        for (const PropNameEntry& e : remTypeRegistry().propNames()) {
            // The entry right before an item must exist and belong to the same class.
            QVERIFY(bySequence.count(e.sequence - 1));
            QCOMPARE(bySequence[e.sequence - 1], e.cls);
        }
        // An element class comes right after its type class and that class's item entries (the
        // Ravex unit declares its four together after the type classes).
        for (const TypeEntry& e : remTypeRegistry().classes())
            if (isElementClass(e) && e.type->unit != "WSIntegracaoRavex") {
                const TypeEntry* base = remTypeRegistry().entry(*e.type->base);
                const std::size_t items = remTypeRegistry().propNamesOf(*base->type).size();
                // For example, a base at 100 with two item entries puts those at 101 and 102 and
                // the element class at 103.
                QCOMPARE(e.sequence, base->sequence + unsigned(items) + 1);
            }
    }

    // DataObject::properties() lists inherited properties before the class's own.
    void classesKeepTheirPropertiesInheritedFirst_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("element class of a reply") << "ApisulLog" << "RetornoInserePontoSMP"
            << QStringList {"MensagensErro", "TransacaoOk", "MensagensAviso", "MensagensSucesso"};
        QTest::newRow("type extension") << "ApisulLog" << "SMPModeloIntegracao2"
            << QStringList {"AnoSMP", "CNPJEmbarcador", "CNPJTransportadora", "DataInicioViagem", "DocumentoControle",
                            "IdEmitenteEmbarcador", "IdEmitenteTransportadora", "IdRota", "IdSMP", "IdTipoOperacao",
                            "Manifesto", "Motoristas", "NomeRota", "NomeSolicitante", "NumeroSMP", "Observacao",
                            "Pontos", "Rastreadores", "Status", "Veiculos"};
        QTest::newRow("PaginacaoOf rule") << "WSCTe" << "PaginacaoOfCTepIzbOyUQ2" << QStringList {"Itens", "NumeroTotalDeRegistro"};
        QTest::newRow("RetornoOf rule") << "WSMDFe" << "RetornoOfStatusMDFeCgwIm_SdB2"
            << QStringList {"CodigoMensagem", "DataRetorno", "Mensagem", "Objeto", "Status"};
    }

    void classesKeepTheirPropertiesInheritedFirst()
    {
        QFETCH(QString, unit);
        QFETCH(QString, cls);
        QFETCH(QStringList, properties);
        const TypeEntry* e = classEntry(unit.toStdString(), cls.toStdString());
        QVERIFY(e);
        // A DataObject built from the type exposes the full property list, inherited ones
        // included.
        const DataObject object(*e->type);
        QStringList names;
        for (const PropertyInfo* p : object.properties())
            names << QString::fromStdString(str(p->name));
        QCOMPARE(names, properties);
    }

    // Checks the type name and flags of the property that carries a reply family's argument.
    void genericArgumentsOfTheReplyFamilies_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("flags");
        // Bool and enumeration arguments have flags 1; text, class and array arguments have flags
        // 5.
        QTest::newRow("bool") << "WSCargas" << "RetornoOfboolean2" << "Objeto" << "bool" << 1;
        QTest::newRow("text") << "WSCargas" << "RetornoOfstring2" << "Objeto" << "text" << 5;
        QTest::newRow("enumeration") << "WSMDFe" << "RetornoOfStatusMDFeCgwIm_SdB2" << "Objeto" << "StatusMDFe" << 1;
        // The two Carga rows show classes sharing an XML base name resolving to different types,
        // Carga3 and Carga4.
        QTest::newRow("class by namespace hash") << "WSCargas" << "RetornoOfCargapqvO6z3K2" << "Objeto" << "Carga3" << 5;
        QTest::newRow("other class of that name") << "WSCargas" << "RetornoOfCargaVQbIXuKl2" << "Objeto" << "Carga4" << 5;
        QTest::newRow("array") << "WSCargas" << "RetornoOfArrayOfProtocolosVQbIXuKl2" << "Objeto" << "ArrayOfProtocolos2" << 5;
        QTest::newRow("page") << "WSCTe" << "RetornoOfPaginacaoOfint51p1vPsU2" << "Objeto" << "PaginacaoOfint2" << 5;
        QTest::newRow("page items") << "WSCargas" << "PaginacaoOfProtocolosoGuvdyq52" << "Itens" << "ArrayOfProtocolos" << 5;
    }

    void genericArgumentsOfTheReplyFamilies()
    {
        QFETCH(QString, unit);
        QFETCH(QString, cls);
        QFETCH(QString, property);
        QFETCH(QString, type);
        QFETCH(int, flags);
        const TypeEntry* e = classEntry(unit.toStdString(), cls.toStdString());
        QVERIFY(e);
        const auto p = std::find_if(e->type->properties.begin(), e->type->properties.end(),
                                    [&](const PropertyInfo& p) { return p.name == property.toStdString(); });
        QVERIFY(p != e->type->properties.end());
        QCOMPARE(QString::fromStdString(str(p->type->name)), type);
        QCOMPARE(int(p->flags), flags);
    }

    void specifiedMarksOfATabledClass()
    {
        DataObject viagem(*classEntry("WSIntegracaoRavex", "Viagem")->type);
        // The tabled class exposes 32 properties.
        QCOMPARE(int(viagem.properties().size()), 32);
        QVERIFY(!viagem.isStored("Identificador"));
        viagem.setText("Identificador", QString());
        // Setting an empty QString still marks the property stored, so storing tracks assignment,
        // not value.
        QVERIFY(viagem.isStored("Identificador"));
        QVERIFY(viagem.isStored("EstimativaInicio")); // no flags
        QVERIFY(viagem.isStored("IdCliente"));        // nillable only
        // The array property Entregas is not stored until it is set.
        QVERIFY(!viagem.isStored("Entregas"));
        viagem.setObject("EstimativaInicio", new XSDateTime(QDateTime::currentDateTime()));
        viagem.setObject("EstimativaInicio", new XSDateTime()); // the first one is released
    }

    void pendingTypesHaveNoMembersYet()
    {
        int classes = 0, enums = 0;
        for (const auto* u : units())
            for (const TypeInfo* t : u->pending) {
                // A pending type is registered with no properties and no enumeration values.
                QVERIFY(t->properties.empty() && t->values.empty());
                (t->kind == Kind::Class ? classes : enums)++;
            }
        // Both kinds must be present; qInfo reports how many.
        QVERIFY(classes > 0 && enums > 0);
        qInfo("%d classes and %d enumerations await their contracts", classes, enums);
    }

    void aSecondPassRegistersNothing()
    {
        // Initialising while already registered must add no entry; the extra initialise is then
        // paired with a finalise.
        const unsigned before = entryCount();
        morva::services::initialiseUnits();
        QCOMPARE(entryCount(), before);
        morva::services::finaliseUnits();
    }

    void reloadingRegistersEachEntryOnce()
    {
        const unsigned before = entryCount();
        // A full teardown and reload must give the same counts; the registries stay loaded for
        // cleanupTestCase to release.
        morva::services::finaliseUnits();
        releaseRegistries();
        morva::services::initialiseUnits();
        QCOMPARE(entryCount(), before);
        QCOMPARE(remTypeRegistry().classes().size(), std::size_t(1101));
    }
};

// No widgets are needed, so a QCoreApplication suffices.
QTEST_GUILESS_MAIN(TestRegistrations)
#include "test_registrations.moc"
