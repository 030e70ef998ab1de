// Data objects: property order, specified marks and stored-tests, and the ownership of what
// they hold.
#include "platform/soap/data_object.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace soap;

namespace {

// Item is the element class for the object arrays, and the class Probe is built on: it has a
// single optional text property.
const PropertyInfo kItemProps[] = {{"label", &types::text, Optional}};
const TypeInfo kItem {Kind::Class, "Item", "test", nullptr, nullptr, kItemProps};
const TypeInfo kItemArray {Kind::Array, "ArrayOfItem", "test", nullptr, &kItem};
const TypeInfo kIntArray {Kind::Array, "ArrayOfint", "test", nullptr, &types::int32};
const std::string_view kColourValues[] = {"Red", "Green"};
// Colour has exactly two values, so integer 0 (Red) is the first valid value and 2 is one past the
// end, which wrongValuesAreRefused expects to be rejected.
const TypeInfo kColour {Kind::Enumeration, "Colour", "test", nullptr, nullptr, {}, kColourValues};

// The flags are mixed on purpose. Optional properties start unstored, while Plain (no flags) and
// NillableOnly (Nillable without Optional) must count as stored from construction onward.
const PropertyInfo kBaseProps[] = {
    {"Items", &kItemArray, Optional | Nillable},
    {"Child", &kItem, Optional | Nillable},
    {"When", &types::dateTime, Optional},
    {"Plain", &types::text, 0},
    {"NillableOnly", &types::int32, Nillable},
};
const TypeInfo kBase {Kind::Class, "Base", "test", nullptr, nullptr, kBaseProps};

const PropertyInfo kDerivedProps[] = {
    {"MoreItems", &kItemArray, Optional},
    {"Extra", &kItem, Optional | Nillable},
    {"Name", &types::text, Optional | Nillable},
    {"Count", &types::int16, Optional},
    {"Flag", &types::boolean, Optional},
    {"Ratio", &types::real, Optional},
    {"Any", &types::variant, Optional},
    {"Amount", &types::decimal, Optional},
    {"Numbers", &kIntArray, Optional | Nillable},
    {"Colour", &kColour, Optional},
    {"Doc", &types::xmlDocument, Reference},
    {"Direct", &kItem, 0},
};
// Derived names Base as its base type, so its property list is Base's five properties followed by
// its own twelve.
const TypeInfo kDerived {Kind::Class, "Derived", "test", &kBase, nullptr, kDerivedProps};

// An item that writes its name into a log when it goes, and whether the field of its holder
// that held it was already empty by then.
class Probe : public DataObject {
public:
    // holder and field are optional. When either is missing, the destructor logs only the name.
    Probe(QStringList& log, QString name, const DataObject* holder = nullptr, const char* field = nullptr)
        : DataObject(kItem), m_log(log), m_name(std::move(name)), m_holder(holder), m_field(field)
    {
    }
    ~Probe() override
    {
        QString entry = m_name;
        // The holder must still be alive when the probe is destroyed. Reading the field here shows
        // whether the holder cleared its slot before deleting the probe or only after.
        if (m_holder && m_field)
            entry += m_holder->object(m_field) ? " (field still set)" : " (field empty)";
        m_log << entry;
    }

private:
    QStringList& m_log;
    QString m_name;
    const DataObject* m_holder;
    const char* m_field;
};

using Writer = std::function<void(DataObject&)>;

} // namespace

// The metatype declaration lets QTest::addColumn<Writer> store a lambda in each data row.
Q_DECLARE_METATYPE(Writer)

class TestDataObject : public QObject {
    Q_OBJECT
private slots:
    // The expected order is the base type's properties first, then the derived type's, each in
    // declaration order: 5 + 12 = 17 names.
    void inheritedPropertiesComeFirst()
    {
        const DataObject object(kDerived);
        QStringList names;
        for (const PropertyInfo* p : object.properties())
            names << QString::fromLatin1(p->name.data(), qsizetype(p->name.size()));
        QCOMPARE(names, (QStringList {"Items", "Child", "When", "Plain", "NillableOnly", "MoreItems",
                                      "Extra", "Name", "Count", "Flag", "Ratio", "Any", "Amount",
                                      "Numbers", "Colour", "Doc", "Direct"}));
    }

    // Each row writes the empty or default value for its kind, such as a null pointer, an empty
    // list, zero, false or the first enumeration value. The test checks that the stored mark is
    // still set, so the mark records that a write happened rather than what value was written.
    void writingAnEmptyValueSetsTheMark_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<Writer>("write");
        QTest::newRow("empty text") << "Name" << Writer([](DataObject& o) { o.setText("Name", QString()); });
        QTest::newRow("zero int16") << "Count" << Writer([](DataObject& o) { o.setInteger("Count", 0); });
        QTest::newRow("false") << "Flag" << Writer([](DataObject& o) { o.setBoolean("Flag", false); });
        QTest::newRow("zero double") << "Ratio" << Writer([](DataObject& o) { o.setReal("Ratio", 0); });
        QTest::newRow("null variant") << "Any" << Writer([](DataObject& o) { o.setVariant("Any", {}); });
        QTest::newRow("empty class reference") << "Child" << Writer([](DataObject& o) { o.setObject("Child", nullptr); });
        QTest::newRow("empty dateTime reference") << "When" << Writer([](DataObject& o) { o.setObject("When", nullptr); });
        QTest::newRow("empty decimal reference") << "Amount" << Writer([](DataObject& o) { o.setObject("Amount", nullptr); });
        QTest::newRow("empty array of objects") << "Items" << Writer([](DataObject& o) { o.setObjects("Items", {}); });
        QTest::newRow("empty array of integers") << "Numbers" << Writer([](DataObject& o) { o.setValues("Numbers", {}); });
        QTest::newRow("first enumeration value") << "Colour" << Writer([](DataObject& o) { o.setInteger("Colour", 0); });
    }

    void writingAnEmptyValueSetsTheMark()
    {
        QFETCH(QString, property);
        QFETCH(Writer, write);
        const std::string name = property.toStdString();
        DataObject object(kDerived);
        // Optional properties start unstored, so the later check proves the write itself set the
        // mark.
        QVERIFY(!object.isStored(name));
        write(object);
        QVERIFY(object.isStored(name));
        // Only that property's mark moved.
        for (const PropertyInfo* p : object.properties())
            if ((p->flags & Optional) && p->name != name)
                QVERIFY2(!object.isStored(p->name), p->name.data());
    }

    // These rows cover the non-Optional flag combinations: none, Nillable only, Reference, and
    // none on an object field. Even a null or zero write must not clear the mark.
    void propertyWithoutOptionalIsAlwaysStored_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<Writer>("write");
        QTest::newRow("no flags, text") << "Plain" << Writer([](DataObject& o) { o.setText("Plain", "x"); });
        QTest::newRow("nillable only") << "NillableOnly" << Writer([](DataObject& o) { o.setInteger("NillableOnly", 0); });
        QTest::newRow("reference, xml") << "Doc" << Writer([](DataObject& o) { o.setXml("Doc", nullptr); });
        QTest::newRow("no flags, object") << "Direct" << Writer([](DataObject& o) { o.setObject("Direct", nullptr); });
    }

    void propertyWithoutOptionalIsAlwaysStored()
    {
        QFETCH(QString, property);
        QFETCH(Writer, write);
        DataObject object(kDerived);
        // The property is already stored before any write, not just after one.
        QVERIFY(object.isStored(property.toStdString()));
        write(object);
        QVERIFY(object.isStored(property.toStdString()));
    }

    void valuesReadBackAsWritten()
    {
        DataObject object(kDerived);
        // Unwritten properties read back as an empty string and zero.
        QCOMPARE(object.text("Name"), QString());
        QCOMPARE(object.integer("Count"), qint64(0));
        object.setText("Name", "Aferição");
        // -32768 is the smallest int16 and is accepted, whereas 32768 is refused in
        // wrongValuesAreRefused. The text contains non-ASCII letters to check a round trip beyond
        // Latin-1 ASCII.
        object.setInteger("Count", -32768);
        object.setValues("Numbers", {1, 2});
        QCOMPARE(object.text("Name"), QString("Aferição"));
        QCOMPARE(object.integer("Count"), qint64(-32768));
        QCOMPARE(object.values("Numbers"), (QVariantList {1, 2}));
    }

    // Expected order: the derived type's fields are freed before the base type's, and within each
    // type the arrays go before the single objects. That gives MoreItems[0], then Extra and
    // Direct, then Items[0] and Items[1], then Child. "(field empty)" shows each slot is cleared
    // before its object is deleted. The XSDateTime and XSDecimal are freed as well but are not
    // logged.
    void destructionFreesArraysThenObjectsMostDerivedFirst()
    {
        QStringList log;
        {
            DataObject object(kDerived);
            object.setObjects("Items", {new Probe(log, "Items[0]"), new Probe(log, "Items[1]")});
            object.setObject("Child", new Probe(log, "Child", &object, "Child"));
            object.setObject("When", new XSDateTime());
            object.setObjects("MoreItems", {new Probe(log, "MoreItems[0]")});
            object.setObject("Extra", new Probe(log, "Extra", &object, "Extra"));
            object.setObject("Amount", new XSDecimal("1.50"));
            object.setObject("Direct", new Probe(log, "Direct", &object, "Direct"));
        }
        QCOMPARE(log, (QStringList {"MoreItems[0]", "Extra (field empty)", "Direct (field empty)",
                                    "Items[0]", "Items[1]", "Child (field empty)"}));
    }

    // One pointer sits in four places across two arrays and a field. A single log entry shows it
    // is deleted once, not once per reference.
    void anObjectHeldTwiceIsFreedOnce()
    {
        QStringList log;
        {
            DataObject object(kDerived);
            auto* shared = new Probe(log, "shared");
            object.setObjects("Items", {shared, shared});
            object.setObject("Child", shared);
            object.setObjects("MoreItems", {shared});
        }
        QCOMPARE(log, QStringList {"shared"});
    }

    // With nothing written there is nothing to delete, so no probe log entries can appear.
    void destroyingAnUnwrittenObjectFreesNothing()
    {
        QStringList log;
        { DataObject object(kDerived); }
        QVERIFY(log.isEmpty());
    }

    // Rows cover an optional field and a flagless field, each rewritten either with a new object
    // or with the one it already holds.
    void rewritingAnObjectPropertyReleasesTheOldObject_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("sameObject");
        QTest::addColumn<QStringList>("freedByRewrite");
        QTest::newRow("optional, new object") << "Child" << false << QStringList {"first"};
        QTest::newRow("optional, same object") << "Child" << true << QStringList {};
        QTest::newRow("no flags, new object") << "Direct" << false << QStringList {"first"};
        QTest::newRow("no flags, same object") << "Direct" << true << QStringList {};
    }

    void rewritingAnObjectPropertyReleasesTheOldObject()
    {
        QFETCH(QString, property);
        QFETCH(bool, sameObject);
        QFETCH(QStringList, freedByRewrite);
        const std::string name = property.toStdString();
        QStringList log;
        {
            DataObject object(kDerived);
            auto* first = new Probe(log, "first");
            object.setObject(name, first);
            // Rewriting with the same pointer must not free it, or the field would be left
            // pointing at deleted memory.
            object.setObject(name, sameObject ? first : new Probe(log, "second"));
            // With a new object, the first probe is deleted at the moment of the rewrite, not when
            // the holder is destroyed.
            QCOMPARE(log, freedByRewrite);
            QVERIFY(object.isStored(name));
        }
        // Same object: one deletion in total, at destruction. New object: two, one at the rewrite
        // and one at destruction.
        QCOMPARE(log.size(), sameObject ? 1 : 2);
    }

    void replacingAnArrayFreesTheDroppedItemsOnly()
    {
        // log is declared before object, so it outlives the probes that object deletes when the
        // function returns.
        QStringList log;
        DataObject object(kDerived);
        auto* kept = new Probe(log, "kept");
        object.setObjects("Items", {new Probe(log, "dropped"), kept});
        object.setObjects("Items", {kept, new Probe(log, "added")});
        // kept appears in both lists and is not freed. added and kept stay owned by object until
        // it goes out of scope.
        QCOMPARE(log, QStringList {"dropped"});
    }

    void wrongValuesAreRefused()
    {
        DataObject object(kDerived);
        // An unknown name and a text write to an integer property both throw invalid_argument. A
        // value outside the property's range throws out_of_range instead.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, object.setText("Missing", "x"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, object.setText("Count", "x"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, object.setInteger("Count", 32768));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, object.setInteger("Colour", 2));
        // A value object where a data class belongs: refused, and the caller still owns it.
        auto dateTime = std::make_unique<XSDateTime>();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, object.setObject("Child", dateTime.get()));
        // A data object of the wrong class (Base rather than Item) is refused just like a
        // non-class value. The unique_ptr frees it at the end of the test.
        auto wrongClass = std::make_unique<DataObject>(kBase);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, object.setObject("Child", wrongClass.get()));
        // Failed writes must leave the stored marks untouched.
        QVERIFY(!object.isStored("Child"));
        QVERIFY(!object.isStored("Count"));
    }

    void xmlDocumentIsReleased()
    {
        auto document = std::make_shared<XmlDocument>(XmlDocument {"<schema/>"});
        {
            DataObject object(kDerived);
            object.setXml("Doc", document);
            // While the data object holds the document, it keeps one extra shared reference to it.
            QCOMPARE(document.use_count(), 2);
        }
        // Destroying the data object drops its reference, leaving only the test's own.
        QCOMPARE(document.use_count(), 1);
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDataObject)
#include "test_data_object.moc"
