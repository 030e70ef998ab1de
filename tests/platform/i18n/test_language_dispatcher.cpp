/*
 * Tests LanguageDispatcher, which holds an active language number and pushes it to every
 * FormTranslator linked to it. FormTranslator is given, for each key of the form object.property,
 * a Portuguese, a Spanish and an English text, in that order. It sets the matching widget or
 * action text from the current language, and keeps the IDS_ keys as messages. An empty translation
 * falls back to Portuguese, and a language number outside 1 to 3 selects Portuguese. Forms and
 * dispatchers may be destroyed in either order. A dead translator leaves the dispatcher's list. A
 * translator that outlives its dispatcher keeps the last language it was given.
 */
#include "platform/i18n/form_translator.h"
#include "platform/i18n/language_dispatcher.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// A small form in the style of the module's screens, with its translation table.
class Form : public QWidget {
public:
    // The widgets start with their Portuguese texts; each add call then applies the dispatcher's
    // current language, which is how a form built after a switch already shows English.
    explicit Form(i18n::LanguageDispatcher* dispatcher)
    {
        setObjectName("F_DetailGrid5");
        setWindowTitle("F_DetailGrid5");
        button = new QPushButton("&Novo", this);
        button->setObjectName("B_Novo");
        group = new QGroupBox("Veículo", this);
        group->setObjectName("gbVeiculo");
        label = new QLabel("Placa", group);
        label->setObjectName("lblPlaca");
        action = new QAction("&Sair", this);
        action->setObjectName("Sair1");

        // The translator is a child of the form, so destroying the form destroys it too;
        // formDestroyedBeforeTheDispatcher relies on this through a QPointer.
        translator = new i18n::FormTranslator(this, dispatcher);
        translator->add("F_DetailGrid5.caption", "Aferição", "Calibración", "Gauging");
        translator->add("B_Novo.caption", "&Novo", "&Nuevo", "&New");
        // A .hint key sets the button's tooltip, which shown() reads back as its third entry.
        translator->add("B_Novo.hint", "Gravar e inserir um registro", "Grabar e insertar", "Save and insert");
        translator->add("gbVeiculo.caption", "Veículo", "Vehículo", "Vehicle");
        translator->add("lblPlaca.caption", "Placa", "Matrícula", "Plate");
        translator->add("Sair1.caption", "&Sair", "&Salir", "&Exit");
        translator->add("IDS_0", "Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?");
        translator->add("IDS_1", "Dados alterados. Deseja gravar o registro?", "", "Do you save record?");
    }

    // The order is window title, button text, tooltip, group title, label text, action text, then
    // messages IDS_0 and IDS_1, matching the three expected lists below.
    QStringList shown() const
    {
        return {windowTitle(), button->text(), button->toolTip(), group->title(), label->text(),
                action->text(), translator->message("IDS_0"), translator->message("IDS_1")};
    }

    QPushButton* button;
    QGroupBox* group;
    QLabel* label;
    QAction* action;
    i18n::FormTranslator* translator;
};

// These are the texts passed as the first of the three translations for each key.
const QStringList portuguese{"Aferição", "&Novo", "Gravar e inserir um registro", "Veículo", "Placa",
                             "&Sair", "Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?"};
const QStringList spanish{"Calibración", "&Nuevo", "Grabar e insertar", "Vehículo", "Matrícula", "&Salir",
                          "Desea borrar el registro?",
                          "Dados alterados. Deseja gravar o registro?"}; // no Spanish text: Portuguese
const QStringList english{"Gauging", "&New", "Save and insert", "Vehicle", "Plate", "&Exit",
                          "Do you delete record?", "Do you save record?"};

} // namespace

class TestLanguageDispatcher : public QObject {
    Q_OBJECT

private slots:
    void switchesOpenForms_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("active");
        QTest::addColumn<QStringList>("texts");
        // Each row sets 3 first, then the row's number, and expects the resulting active number
        // and both forms' texts.
        QTest::newRow("1 Portuguese") << 1 << 1 << portuguese;
        QTest::newRow("2 Spanish") << 2 << 2 << spanish;
        QTest::newRow("3 English") << 3 << 3 << english;
        // A number outside 1 to 3, whether 0, 4 or -1, leaves 1 active even though English was
        // active just before, so both forms go back to Portuguese.
        QTest::newRow("0 keeps Portuguese") << 0 << 1 << portuguese;
        QTest::newRow("4 keeps Portuguese") << 4 << 1 << portuguese;
        QTest::newRow("-1 keeps Portuguese") << -1 << 1 << portuguese;
    }

    void switchesOpenForms()
    {
        QFETCH(int, language);
        QFETCH(int, active);
        QFETCH(QStringList, texts);

        i18n::LanguageDispatcher dispatcher;
        // Two forms on one dispatcher check that a switch reaches every registered translator, not
        // only the last one.
        Form first(&dispatcher);
        Form second(&dispatcher);
        dispatcher.setActiveLanguage(3); // start away from the expected language where it matters
        dispatcher.setActiveLanguage(language);

        QCOMPARE(dispatcher.activeLanguage(), active);
        QCOMPARE(first.shown(), texts);
        QCOMPARE(second.shown(), texts);
    }

    void englishAndBack()
    {
        i18n::LanguageDispatcher dispatcher;
        Form form(&dispatcher);
        // Without any switch, the dispatcher starts on Portuguese.
        QCOMPARE(form.shown(), portuguese);
        dispatcher.setActiveLanguage(i18n::English);
        QCOMPARE(form.shown(), english);
        dispatcher.setActiveLanguage(i18n::Portuguese);
        QCOMPARE(form.shown(), portuguese);
    }

    void formOpenedLaterShowsTheActiveLanguage()
    {
        i18n::LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(i18n::English);
        Form form(&dispatcher);
        QCOMPARE(form.shown(), english);
    }

    void formDestroyedBeforeTheDispatcher()
    {
        // Destroying one form must remove its translator from the dispatcher's list, so a later
        // switch only reaches the survivor.
        i18n::LanguageDispatcher dispatcher;
        auto form = std::make_unique<Form>(&dispatcher);
        Form survivor(&dispatcher);
        QPointer<i18n::FormTranslator> translator = form->translator;
        QCOMPARE(dispatcher.translators().size(), 2);

        form.reset();

        // The QPointer going null confirms that the translator died with its form.
        QVERIFY(!translator);
        QCOMPARE(dispatcher.translators(), QList<i18n::FormTranslator*>{survivor.translator});
        dispatcher.setActiveLanguage(i18n::English);
        QCOMPARE(survivor.shown(), english);
    }

    void dispatcherDestroyedBeforeTheForm()
    {
        auto dispatcher = std::make_unique<i18n::LanguageDispatcher>();
        Form form(dispatcher.get());
        dispatcher->setActiveLanguage(i18n::Spanish);
        dispatcher.reset();

        // After the dispatcher is destroyed, the translator's link to it is cleared rather than
        // left pointing at it.
        QVERIFY(!form.translator->dispatcher());
        // The form keeps the language it shows, texts and messages alike.
        QCOMPARE(form.shown(), spanish);
        // A key added after the dispatcher is gone still uses the kept Spanish language, so the
        // label gets the second text.
        form.translator->add("lblPlaca.caption", "Placa", "Placa ES", "Plate");
        QCOMPARE(form.label->text(), QString("Placa ES"));
    }

    void mainDispatcherIsTheFirstLivingOne()
    {
        // main() is null here, so no dispatcher from an earlier case is still alive when this case
        // starts.
        QVERIFY(!i18n::LanguageDispatcher::main());
        i18n::LanguageDispatcher first;
        i18n::LanguageDispatcher second;
        // The earlier of the two living dispatchers is main, and the later one does not replace
        // it.
        QCOMPARE(i18n::LanguageDispatcher::main(), &first);
        first.setActiveLanguage(i18n::English);
        QWidget form;
        form.setObjectName("F");
        auto* translator = new i18n::FormTranslator(&form); // links to the main dispatcher
        translator->add("F.caption", "Título", "Título", "Title");
        QCOMPARE(form.windowTitle(), QString("Title"));
    }

    void unknownMessageIdIsShownAsIs()
    {
        i18n::LanguageDispatcher dispatcher;
        Form form(&dispatcher);
        // An id with no entry comes back as the id itself, not as an empty string.
        QCOMPARE(form.translator->message("IDS_99"), QString("IDS_99"));
    }
};

QTEST_MAIN(TestLanguageDispatcher)
#include "test_language_dispatcher.moc"
