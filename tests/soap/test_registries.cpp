// The two registries: entries in registration order, updates in place, several classes under
// one XML name, and a fresh start after release.
#include "platform/soap/registries.h"

#include <QTest>

using namespace soap;

namespace {
const TypeInfo kTypeClass {Kind::Class, "Retorno2", "test"};
// The element class names the type class as its base, using the same TypeInfo field that ties
// Derived to Base in the data object tests.
const TypeInfo kElementClass {Kind::Class, "Retorno", "test", &kTypeClass};
// Both array types have kTypeClass as their element type.
const TypeInfo kArray {Kind::Array, "ArrayOfRetorno", "test", nullptr, &kTypeClass};
const TypeInfo kArray2 {Kind::Array, "ArrayOfRetorno2", "test", nullptr, &kTypeClass};
const OperationInfo kOperations[] = {{"Autenticar", {}, &kTypeClass}};
const InterfaceInfo kService {"IService", "test", kOperations};
// kOther has no operations, and no test registers it before kindsAreChecked.
const InterfaceInfo kOther {"IOther", "test", {}};
} // namespace

class TestRegistries : public QObject {
    Q_OBJECT
private slots:
    // Registries are released before each test function, so every test starts empty and
    // registration order restarts with it. Releasing in cleanupTestCase leaves nothing behind
    // after the last test.
    void init() { releaseRegistries(); }
    void cleanupTestCase() { releaseRegistries(); }

    void classesAndTypesMayShareAnXmlName()
    {
        RemotableTypeRegistry& r = remTypeRegistry();
        // The fourth argument is a second XML name. Registering Retorno2 under the extra name
        // "Retorno" makes it one of the two classes that byXmlName finds for "Retorno".
        r.registerXSClass(kTypeClass, "urn:a", "Retorno2", "Retorno");
        r.registerXSClass(kElementClass, "urn:a", "Retorno", "");
        r.registerXSInfo(kArray, "urn:a", "ArrayOfRetorno", "");
        r.registerXSInfo(kArray2, "urn:a", "ArrayOfRetorno2", "ArrayOfRetorno");
        // Lookups return matches in registration order, so the type class comes before the element
        // class even though the element class's own name is "Retorno".
        const auto classes = r.byXmlName("urn:a", "Retorno");
        QCOMPARE(classes.size(), std::size_t(2));
        QCOMPARE(classes[0]->type, &kTypeClass);
        QCOMPARE(classes[1]->type, &kElementClass);
        const auto arrays = r.byXmlName("urn:a", "ArrayOfRetorno");
        QCOMPARE(arrays.size(), std::size_t(2));
        QCOMPARE(arrays[0]->type, &kArray);
        QCOMPARE(arrays[1]->type, &kArray2);
        QVERIFY(r.byXmlName("urn:b", "Retorno").empty());
        QCOMPARE(r.entry(kElementClass)->xmlName(), std::string("Retorno"));
        // All four registrations share urn:a, so the namespace lookup returns both classes and
        // both arrays.
        QCOMPARE(r.inNamespace("urn:a").size(), std::size_t(4));
    }

    void registeringAgainUpdatesTheEntry()
    {
        RemotableTypeRegistry& r = remTypeRegistry();
        r.registerXSClass(kTypeClass, "urn:a", "Retorno2", "Retorno");
        const unsigned sequence = r.entry(kTypeClass)->sequence;
        // Registering the same type again replaces its namespace in place. The entry count stays
        // at one and the sequence number does not change.
        r.registerXSClass(kTypeClass, "urn:b", "Retorno2", "");
        QCOMPARE(r.classes().size(), std::size_t(1));
        QCOMPARE(r.entry(kTypeClass)->ns, std::string("urn:b"));
        QCOMPARE(r.entry(kTypeClass)->sequence, sequence);

        InvokableRegistry& i = invRegistry();
        i.registerInterface(kService, "urn:s", "utf-8");
        // The second registration overwrites the encoding as well, even though the new value is
        // empty.
        i.registerInterface(kService, "urn:t", "");
        QCOMPARE(i.interfaces().size(), std::size_t(1));
        QCOMPARE(i.interfaceEntry(kService)->encoding, std::string());
    }

    void kindsAreChecked()
    {
        // Class registration refuses an array type, and info registration refuses a class type.
        // Settings for an interface that was never registered raise logic_error.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, remTypeRegistry().registerXSClass(kArray, "urn:a", "x", ""));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, remTypeRegistry().registerXSInfo(kTypeClass, "urn:a", "x", ""));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, invRegistry().registerDefaultSoapAction(kOther, "x"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, invRegistry().registerInvokeOptions(kOther, ioDocument));
    }

    void entriesKeepOneOrderAcrossBothRegistries()
    {
        InvokableRegistry& i = invRegistry();
        i.registerInterface(kService, "urn:s", "utf-8");
        i.registerDefaultSoapAction(kService, "urn:s#%operationName%");
        i.registerInvokeOptions(kService, ioDocument);
        i.registerMethodInfo(kService, "Autenticar", "", "[ReturnName=\"AutenticarResult\"]", 5);
        i.registerParamInfo(kService, "Autenticar", "AutenticarResult", "", "", 4);
        remTypeRegistry().registerXSClass(kTypeClass, "urn:a", "Retorno2", "Retorno");
        remTypeRegistry().registerExternalPropName(kTypeClass, "Itens", "[ArrayItemName=\"int\"]");
        i.registerInterface(kOther, "urn:o", "");

        const InterfaceEntry* service = i.interfaceEntry("IService");
        QVERIFY(service);
        QCOMPARE(service->defaultSoapAction, std::string("urn:s#%operationName%"));
        QCOMPARE(service->invokeOptions, std::uint8_t(ioDocument));
        QCOMPARE(i.interfacesIn("urn:o").size(), std::size_t(1));
        QCOMPARE(i.methodsOf(kService).size(), std::size_t(1));
        QCOMPARE(i.paramsOf(kService, "Autenticar").size(), std::size_t(1));
        // Sequence numbers come from one counter shared by both registries, so they follow call
        // order across interfaces, methods, parameters, classes and property names.
        const std::vector<unsigned> order {service->sequence,
                                           i.methods()[0].sequence,
                                           i.params()[0].sequence,
                                           remTypeRegistry().classes()[0].sequence,
                                           remTypeRegistry().propNames()[0].sequence,
                                           i.interfaceEntry(kOther)->sequence};
        QVERIFY(std::is_sorted(order.begin(), order.end()));
        // Together with is_sorted, finding no equal neighbours proves the sequence numbers
        // strictly increase.
        QCOMPARE(std::adjacent_find(order.begin(), order.end()), order.end());
    }

    void releasingStartsAfresh()
    {
        remTypeRegistry().registerXSClass(kTypeClass, "urn:a", "Retorno2", "");
        invRegistry().registerInterface(kService, "urn:s", "");
        QVERIFY(registriesExist());
        releaseRegistries();
        // After release, later accessor calls see empty registries with no entry for kTypeClass.
        QVERIFY(!registriesExist());
        QVERIFY(remTypeRegistry().classes().empty());
        QVERIFY(invRegistry().interfaces().empty());
        QVERIFY(!remTypeRegistry().entry(kTypeClass));
    }
};

QTEST_GUILESS_MAIN(TestRegistries)
#include "test_registries.moc"
