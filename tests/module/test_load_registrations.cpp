// Loading the module library registers the web-service bindings and builds the boleto field
// map; unloading it releases both. A hundred loads in one process register every entry exactly
// once each time and leave nothing behind (run under AddressSanitizer for the leaks).
#include "support_module.h"

#include "boleto/campos.h"
#include "platform/soap/registries.h"

#include <QTest>

namespace {

// Sizes of every soap registry list plus the boleto field-map total, compared as a whole through
// the defaulted ==.
struct Snapshot {
    std::size_t interfaces, methods, params, classes, types, items;
    int boletoEntries;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot()
{
    Snapshot s {soap::invRegistry().interfaces().size(), soap::invRegistry().methods().size(),
                soap::invRegistry().params().size(), soap::remTypeRegistry().classes().size(),
                soap::remTypeRegistry().types().size(), soap::remTypeRegistry().propNames().size(), 0};
    for (const auto& named : morva::boleto::fieldLists())
        s.boletoEntries += *named.list ? (*named.list)->count() : -1000;
    return s;
}

// Highest sequence number over all registry entries; when numbering starts at 1 and has no gaps,
// it equals the number of entries.
unsigned lastSequence()
{
    unsigned last = 0;
    for (const auto& e : soap::invRegistry().interfaces())
        last = std::max(last, e.sequence);
    for (const auto& e : soap::invRegistry().methods())
        last = std::max(last, e.sequence);
    for (const auto& e : soap::invRegistry().params())
        last = std::max(last, e.sequence);
    for (const auto* list : {&soap::remTypeRegistry().classes(), &soap::remTypeRegistry().types()})
        for (const auto& e : *list)
            last = std::max(last, e.sequence);
    for (const auto& e : soap::remTypeRegistry().propNames())
        last = std::max(last, e.sequence);
    return last;
}

// True only when every boleto list pointer is null and the soap registries no longer exist.
bool nothingLeft()
{
    for (const auto& named : morva::boleto::fieldLists())
        if (*named.list)
            return false;
    return !soap::registriesExist();
}

} // namespace

class TestLoadRegistrations : public QObject {
    Q_OBJECT
private slots:
    void loadRegistersAndUnloadReleases()
    {
        // Precondition: nothing may be registered before the first load, or the counts below would
        // include it.
        QVERIFY(nothingLeft());
        Snapshot first {};
        for (int load = 0; load < 100; ++load) {
            {
                testhost::ModuleLibrary module;
                const Snapshot now = snapshot();
                // Exact counts are checked on the first load only; each later load must then equal
                // that first snapshot.
                if (load == 0) {
                    first = now;
                    QCOMPARE(now.interfaces, std::size_t(15));
                    QCOMPARE(now.methods, std::size_t(12 + 101 + 34 + 42 + 11 + 1));
                    QCOMPARE(now.classes, std::size_t(1101));
                    QCOMPARE(now.types, std::size_t(223 + 235 + 2));
                    QCOMPARE(now.boletoEntries, 95);
                    // Every entry once: the sequence numbers run from 1 without a gap.
                    const std::size_t entries = now.interfaces + now.methods + now.params + now.classes +
                                                now.types + now.items;
                    // A gap in the numbering, or numbering that does not start at 1, makes the
                    // highest sequence differ from the entry count.
                    QCOMPARE(std::size_t(lastSequence()), entries);
                }
                QVERIFY2(now == first, qPrintable(QString("load %1").arg(load + 1)));
            }
            // Checked after the inner scope ends, once the module has been unloaded.
            QVERIFY2(nothingLeft(), qPrintable(QString("after unload %1").arg(load + 1)));
            QVERIFY(!testhost::ModuleLibrary::resident());
        }
    }
};

QTEST_MAIN(TestLoadRegistrations)
#include "test_load_registrations.moc"
