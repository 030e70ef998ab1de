// The boleto field map: its five lists as built at load, and their unloading.
#include "boleto/campos.h"

#include <QTest>
#include <stdexcept>

using morva::boleto::FieldList;

namespace {

// Counts the entries over all five lists, counting a list that does not exist as zero.
int entryCount()
{
    int n = 0;
    for (const auto& named : morva::boleto::fieldLists())
        n += *named.list ? (*named.list)->count() : 0;
    return n;
}

// True only when every list pointer is null, which is the state freeFieldMap must leave.
bool noList()
{
    for (const auto& named : morva::boleto::fieldLists())
        if (*named.list)
            return false;
    return true;
}

} // namespace

// Lets data rows carry the address of a list pointer, so each row reads the list that init() built
// for that run rather than the one that existed when the rows were made.
Q_DECLARE_METATYPE(FieldList**)

class TestFieldMap : public QObject {
    Q_OBJECT
private slots:
    // Every test function starts from a freshly built map, and the map is freed after it.
    void init() { morva::boleto::buildFieldMap(); }
    void cleanup() { morva::boleto::freeFieldMap(); }

    void listsInOrderWithTheirSizes()
    {
        QStringList names;
        QList<int> sizes;
        for (const auto& named : morva::boleto::fieldLists()) {
            names << named.name;
            sizes << (*named.list)->count();
        }
        QCOMPARE(names, (QStringList {"CamposTitulo", "CamposImpressao", "CamposCedente", "CamposConta", "CamposConvenio"}));
        // The sizes 58 + 1 + 11 + 10 + 15 make up the 95 entries that entryCount must report.
        QCOMPARE(sizes, (QList<int> {58, 1, 11, 10, 15}));
        QCOMPARE(entryCount(), 95);
    }

    void tituloHas26EntriesWithoutAColumn()
    {
        int empty = 0;
        for (int i = 0; i < CamposTitulo->count(); ++i) {
            const TDeDadosParaJSON* e = CamposTitulo->entry(i);
            // In CamposTitulo the key is always the data-set column name, which is empty for the
            // 26 entries without a column.
            QCOMPARE(CamposTitulo->key(i), e->NomeColunaDataSet());
            QVERIFY(!e->NomeColunaAPI().isEmpty());
            empty += e->NomeColunaDataSet().isEmpty();
        }
        QCOMPARE(empty, 26);
    }

    void entries_data()
    {
        QTest::addColumn<FieldList**>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("api");
        QTest::addColumn<int>("type");
        QTest::newRow("Titulo first") << &CamposTitulo << 0 << "LOCAL_PAGAMENTO" << "LOCAL_PAGAMENTO" << "TituloLocalPagamento" << int(tpString);
        QTest::newRow("Titulo money") << &CamposTitulo << 22 << "VALOR" << "VALOR" << "TituloValor" << int(tpMoney);
        QTest::newRow("Titulo first without column") << &CamposTitulo << 25 << "" << "" << "TituloCodDesconto" << int(tpString);
        QTest::newRow("Titulo column named as the field") << &CamposTitulo << 34 << "TituloCodigoMulta" << "TituloCodigoMulta" << "TituloCodigoMulta" << int(tpString);
        QTest::newRow("Titulo last") << &CamposTitulo << 57 << "" << "" << "TituloTipoCobranca" << int(tpString);
        QTest::newRow("Impressao") << &CamposImpressao << 0 << "TIPO_IMPRESSAO_PLUGBOLETO" << "TIPO_IMPRESSAO_PLUGBOLETO" << "TipoImpressao" << int(tpInteger);
        // Outside CamposTitulo, the key is a field name, and an entry may have neither a column
        // nor an API name.
        QTest::newRow("Cedente last") << &CamposCedente << 10 << "CedenteEmail" << "" << "" << int(tpString);
        QTest::newRow("Conta boolean") << &CamposConta << 8 << "ContaValidacaoAtiva" << "" << "" << int(tpBoolean);
        QTest::newRow("Convenio integer") << &CamposConvenio << 8 << "Conta" << "" << "" << int(tpInteger);
        QTest::newRow("Convenio last") << &CamposConvenio << 14 << "ConvenioNossoNumeroBanco" << "" << "" << int(tpBoolean);
    }

    void entries()
    {
        QFETCH(FieldList**, list);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, api);
        QFETCH(int, type);
        QCOMPARE((*list)->key(index), key);
        QCOMPARE((*list)->entry(index)->NomeColunaDataSet(), column);
        QCOMPARE((*list)->entry(index)->NomeColunaAPI(), api);
        QCOMPARE(int((*list)->entry(index)->TipoDoCampoJSON()), type);
    }

    void unloadingFreesEveryEntryAndList_data()
    {
        QTest::addColumn<int>("failing"); // the entry whose freeing fails, -1 for none
        QTest::newRow("no failure") << -1;
        QTest::newRow("first entry fails") << 0;
        QTest::newRow("an entry in the middle fails") << 40;
        QTest::newRow("last entry fails") << 94;
    }

    void unloadingFreesEveryEntryAndList()
    {
        QFETCH(int, failing);
        QList<const TDeDadosParaJSON*> freed;
        const TDeDadosParaJSON* first = CamposTitulo->entry(0);
        const TDeDadosParaJSON* last = CamposConvenio->entry(14);
        // The freer deletes each entry before throwing at the chosen position, counted from zero
        // in freeing order; the map must still free all 95 entries and null every list.
        morva::boleto::freeFieldMap([&freed, failing](TDeDadosParaJSON* e) {
            freed << e;
            delete e;
            if (freed.size() - 1 == failing)
                throw std::runtime_error("cannot free this entry");
        });
        QCOMPARE(freed.size(), 95);
        // Freeing runs in list order and then entry order: CamposTitulo's first entry comes first
        // and CamposConvenio's fifteenth comes last.
        QCOMPARE(freed.first(), first);
        QCOMPARE(freed.last(), last);
        QVERIFY(noList());
    }

    void aListNeverCreatedIsSkipped()
    {
        morva::boleto::freeFieldMap();
        // Only CamposTitulo exists here; the four other lists are null and must be skipped without
        // calling the freer.
        CamposTitulo = new FieldList();
        CamposTitulo->add("x", new TDeDadosParaJSON("x", "X", tpString));
        int freed = 0;
        morva::boleto::freeFieldMap([&freed](TDeDadosParaJSON* e) {
            ++freed;
            delete e;
        });
        QCOMPARE(freed, 1);
        QVERIFY(noList());
    }

    void initialisationIsCounted()
    {
        morva::boleto::freeFieldMap();
        // Once the map is freed, the first initialise builds it and the second only raises the
        // count.
        morva::boleto::initialise();
        morva::boleto::initialise(); // a second pass builds nothing more
        QCOMPARE(entryCount(), 95);
        // The first finalise only lowers the count; the second frees every entry and list.
        morva::boleto::finalise();
        QCOMPARE(entryCount(), 95);
        morva::boleto::finalise();
        QVERIFY(noList());
        morva::boleto::buildFieldMap(); // for cleanup()
    }
};

QTEST_GUILESS_MAIN(TestFieldMap)
#include "test_field_map.moc"
