// Data-aware controls: each shows its field for the current record, follows the record as it
// moves, and writes what the user changed into the field when the focus leaves it or the form
// clears its active control.
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/ui/db_combo_box.h"
#include "platform/ui/db_date_edit.h"
#include "platform/ui/db_edit.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/db_memo.h"
#include "platform/ui/db_radio_group.h"
#include "platform/ui/db_text.h"
#include "platform/ui/form.h"
#include "platform/data/formats.h"
#include "platform/ui/guard.h"
#include "platform/ui/scripted_services.h"
#include "tests/support/support_ui.h"

#include <QApplication>
#include <QtTest>
#include <memory>

using testui::MemorySet;

namespace {

// Two records for every Fixture, opened before return so a bound control shows record 1 at once.
// KIND holds 2 and 3, codes that kinds() and the radio group's values turn into labels.
std::unique_ptr<MemorySet> records()
{
    auto set = std::make_unique<MemorySet>(
        std::vector<MemorySet::Column>{{"ID", db::FieldType::Integer},
                                       {"NAME", db::FieldType::String},
                                       {"PRICE", db::FieldType::Float},
                                       {"BORN", db::FieldType::DateTime},
                                       {"KIND", db::FieldType::Integer},
                                       {"NOTES", db::FieldType::Memo}},
        std::vector<std::vector<QVariant>>{
            {qint64(1), "um", 1.5, QDateTime(QDate(2024, 6, 14), QTime()), qint64(2), "a"},
            {qint64(2), "dois", 2.25, QDateTime(QDate(2023, 1, 2), QTime()), qint64(3), "b"}});
    set->open();
    return set;
}

// The lookup list: CODE is matched against KIND and LABEL is shown, so 2 shows Truk and 3 shows
// Outros.
std::unique_ptr<MemorySet> kinds()
{
    auto set = std::make_unique<MemorySet>(
        std::vector<MemorySet::Column>{{"CODE", db::FieldType::Integer}, {"LABEL", db::FieldType::String}},
        std::vector<std::vector<QVariant>>{
            {qint64(1), "Carreta"}, {qint64(2), "Truk"}, {qint64(3), "Outros"}});
    set->open();
    return set;
}

// A form holding the control under test and an edit after it to move the focus to.
struct Fixture {
    // Declared before the data sources and the form, so they are built before anything is bound to
    // them.
    std::unique_ptr<MemorySet> set = records();
    std::unique_ptr<MemorySet> list = kinds();
    db::DataSource source;
    db::DataSource listSource;
    ui::Form form;
    QWidget* control = nullptr;
    // An edit bound to nothing, where a Tab from the control puts the focus.
    ui::DBEdit* next = form.add<ui::DBEdit>("next", &form);

    // kind must be one of the names handled below. It builds one control bound to source and named
    // "control", then shows the form with the focus in that control.
    explicit Fixture(const QString& kind)
    {
        source.setDataSet(set.get());
        listSource.setDataSet(list.get());
        // Both use DBEdit. NAME is text, while PRICE is a float, so typed text such as "12,75" has
        // to be read as a number.
        if (kind == "edit" || kind == "number") {
            auto* e = form.add<ui::DBEdit>("control", &form);
            e->setDataSource(&source);
            e->setDataField(kind == "edit" ? "NAME" : "PRICE");
            control = e;
        } else if (kind == "memo") {
            auto* m = form.add<ui::DBMemo>("control", &form);
            m->setDataSource(&source);
            m->setDataField("NOTES");
            control = m;
        } else if (kind == "combo") {
            auto* c = form.add<ui::DBComboBox>("control", &form);
            c->addItems({"um", "dois", "tres"});
            c->setDataSource(&source);
            c->setDataField("NAME");
            control = c;
        } else if (kind == "date") {
            auto* d = form.add<ui::DBDateEdit>("control", &form);
            d->setDataSource(&source);
            d->setDataField("BORN");
            control = d;
        } else if (kind == "lookup") {
            // KIND 2 on record 1 matches CODE 2 in the list, so the box shows Truk.
            auto* l = form.add<ui::DBLookupComboBox>("control", &form);
            l->setListSource(&listSource);
            l->setKeyField("CODE");
            l->setListField("LABEL");
            l->setDataSource(&source);
            l->setDataField("KIND");
            control = l;
        } else if (kind == "radio") {
            auto* r = form.add<ui::DBRadioGroup>("control", &form);
            r->setItems({"Truk", "Carreta", "Outros"});
            // Values pair with items by position: Truk stores 2, Carreta 1 and Outros 3. Record
            // 1's KIND 2 selects Truk, and click(1) stores 1.
            r->setValues({"2", "1", "3"});
            r->setDataSource(&source);
            r->setDataField("KIND");
            control = r;
        }
        control->setParent(&form);
        control->setGeometry(10, 10, 200, 60);
        next->setGeometry(10, 100, 100, 22);
        // Puts next right after the control, so Tab leaves the control for next and Backtab from
        // next comes back.
        QWidget::setTabOrder(control, next);
        form.resize(300, 160);
        form.show();
        form.activateWindow();
        // Waits until the form is active so that focus changes and key clicks reach its widgets.
        // On failure it records a test failure and returns from the constructor.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        control->setFocus();
    }
};

// What the control shows, as text.
QString shown(QWidget* control)
{
    // The first cast that matches decides, so a class deriving from several of these types is read
    // by the earliest one.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        return m->toPlainText();
    if (auto* d = qobject_cast<ui::DBDateEdit*>(control))
        return d->value().isValid() ? data::formats().formatDate(d->value()) : QString();
    if (auto* c = qobject_cast<QComboBox*>(control))
        return c->currentText();
    // The label of the checked item, or empty when none is checked.
    if (auto* r = qobject_cast<ui::DBRadioGroup*>(control))
        return r->itemIndex() >= 0 ? r->items()[r->itemIndex()] : QString();
    return {};
}

} // namespace

class TestDbControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // first and second are what the control shows on records 1 and 2. PRICE uses the pt-BR decimal
    // comma, and lookup and radio show the labels for KIND 2 and 3.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");   // shown on record 1
        QTest::addColumn<QString>("second");  // shown on record 2
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored"); // in the field after the user's change
        QTest::newRow("edit") << "edit" << "um" << "dois" << "NAME" << QVariant("novo");
        QTest::newRow("number") << "number" << "1,5" << "2,25" << "PRICE" << QVariant(12.75);
        QTest::newRow("memo") << "memo" << "a" << "b" << "NOTES" << QVariant("novo");
        QTest::newRow("combo") << "combo" << "um" << "dois" << "NAME" << QVariant("tres");
        QTest::newRow("date") << "date" << "14/06/2024" << "02/01/2023" << "BORN"
                              << QVariant(QDateTime(QDate(2025, 3, 4), QTime(0, 0)));
        // Up from Truk (code 2) moves to Carreta, the entry before it, storing its CODE 1.
        QTest::newRow("lookup") << "lookup" << "Truk" << "Outros" << "KIND" << QVariant(qint64(1));
        QTest::newRow("radio") << "radio" << "Truk" << "Outros" << "KIND" << QVariant(qint64(1));
    }
    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        // Messages the controls raise collect in scripted.messages.shown, which each test checks.
        ui::ScriptedServices scripted;
        Fixture f(kind);
        QCOMPARE(shown(f.control), first);
        // Moving the data set changes what the control shows, in both directions.
        f.set->next();
        QCOMPARE(shown(f.control), second);
        f.set->first();
        QCOMPARE(shown(f.control), first);

        // The user's change.
        QWidget* focused = QApplication::focusWidget();
        if (kind == "edit" || kind == "number" || kind == "memo" || kind == "date") {
            // Ctrl+A selects what is shown, so the typed text replaces it; the date digits
            // "04032025" become 04/03/2025.
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            testui::typeText(focused, kind == "number" ? "12,75" : kind == "date" ? "04032025" : "novo");
        } else if (kind == "combo") {
            static_cast<QComboBox*>(f.control)->setCurrentText("tres");
        } else if (kind == "lookup") {
            QTest::keyClick(f.control, Qt::Key_Up); // Truk -> Carreta
        } else if (kind == "radio") {
            static_cast<ui::DBRadioGroup*>(f.control)->click(1);
        }
        // The first change already puts the data set in Edit, before anything is written.
        QCOMPARE(f.set->state(), db::DataSetState::Edit);
        // Leaving writes it (choices are written at once).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.next);
        QCOMPARE(f.set->fieldByName(field).value(), stored);
        QVERIFY(scripted.messages.shown.isEmpty());
        // After posting, the control still follows the record.
        f.set->post();
        f.set->next();
        QCOMPARE(shown(f.control), second);
    }

    // A date as people type it: with or without the separators, cleared, not a date, or
    // picked from the calendar with the keyboard. Typed over the date shown in the box that the
    // Tab brought the focus to, then left with Tab.
    void dateTyped_data()
    {
        // Each int is a key ORed with its modifiers, split again with KeyboardModifierMask below.
        QTest::addColumn<QList<int>>("keys");  // keys (with modifiers) first, then the text
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");    // in the box afterwards
        // An invalid value means refused: the focus stays, BORN keeps 14/06/2024 and one message
        // is shown. The string "null" means BORN must end up null.
        QTest::addColumn<QVariant>("stored");  // in the field; invalid = refused, focus kept; "null"
        const QVariant d15(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        QTest::newRow("with slashes") << QList<int>{} << "15/12/2026" << "15/12/2026" << d15;
        QTest::newRow("digits only") << QList<int>{} << "15122026" << "15/12/2026" << d15;
        // Clearing leaves only the separators in the box and stores null.
        QTest::newRow("cleared") << QList<int>{int(Qt::CTRL | Qt::Key_A), Qt::Key_Delete} << "" << "//" << QVariant(QStringLiteral("null"));
        // The text has the right shape, but 31 February is no date, so it is refused.
        QTest::newRow("no such day") << QList<int>{} << "31022026" << "31/02/2026" << QVariant();
        // Six digits leave a two-digit year, which is refused.
        QTest::newRow("year cut short") << QList<int>{int(Qt::CTRL | Qt::Key_A)} << "151220" << "15/12/20" << QVariant();
        // F4 opens the calendar on the date shown; Down is a week later, Enter takes it.
        QTest::newRow("calendar") << QList<int>{Qt::Key_F4, Qt::Key_Down, Qt::Key_Return} << ""
                                  << "21/06/2024" << QVariant(QDateTime(QDate(2024, 6, 21), QTime(0, 0)));
    }
    void dateTyped()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QVariant, stored);
        ui::ScriptedServices scripted;
        Fixture f("date");
        // The Tab that brings a person into the box selects what it shows.
        f.next->setFocus();
        // Entering the box from next with Backtab selects the date shown, so most rows type over
        // it without Ctrl+A.
        QTest::keyClick(f.next, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f.control);
        for (int k : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
        testui::typeText(QApplication::focusWidget(), typed);
        QCOMPARE(qobject_cast<QLineEdit*>(f.control)->text(), shown);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The Tab was refused: the focus stays, the field keeps record 1's date and one message
        // was shown.
        if (!stored.isValid()) {
            QCOMPARE(QApplication::focusWidget(), f.control);
            QCOMPARE(f.set->fieldByName("BORN").value(), QVariant(QDateTime(QDate(2024, 6, 14), QTime(0, 0))));
            QCOMPARE(scripted.messages.shown.size(), 1);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), f.next);
        // Compares with the "null" string from the data rows, which asks for a null field.
        if (stored == QVariant(QStringLiteral("null")))
            QVERIFY(f.set->fieldByName("BORN").value().isNull());
        else
            QCOMPARE(f.set->fieldByName("BORN").value(), stored);
        QVERIFY(scripted.messages.shown.isEmpty());
    }

    // The form clearing its active control (a tool-bar action) writes the text too.
    void clearingTheActiveControlWritesTheText()
    {
        Fixture f("edit");
        // End puts the cursor after "um", so the typed text is appended.
        QTest::keyClick(f.control, Qt::Key_End);
        testui::typeText(f.control, "ção");
        // Typing alone has not written the field yet.
        QCOMPARE(f.set->fieldByName("NAME").asString(), QString("um"));
        // Writes the pending text while the focus stays in the edit.
        f.form.clearActiveControl();
        QCOMPARE(f.set->fieldByName("NAME").asString(), QString("umção"));
    }

    void textTheFieldRefusesKeepsTheFocus()
    {
        ui::ScriptedServices scripted;
        Fixture f("number");
        QTest::keyClick(f.control, Qt::Key_A, Qt::ControlModifier);
        testui::typeText(f.control, "abc");
        // "abc" cannot be read as a float, so the Tab is refused: the focus stays, one message is
        // shown and PRICE keeps 1.5.
        QTest::keyClick(f.control, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.control);
        QCOMPARE(scripted.messages.shown.size(), 1);
        QCOMPARE(scripted.messages.shown[0].text, QString("'abc' is not a valid floating point value"));
        QCOMPARE(f.set->fieldByName("PRICE").asFloat(), 1.5);
        // Stopping an action that cleared the active control.
        bool ran = false;
        // clearActiveControl meets the same refused text and stops the action before ran is set,
        // and the focus stays in the control.
        ui::guard([&] {
            f.form.clearActiveControl();
            ran = true;
        });
        QVERIFY(!ran);
        QCOMPARE(QApplication::focusWidget(), f.control);
    }

    void readOnlyDataSetRefusesTyping()
    {
        ui::ScriptedServices scripted;
        Fixture f("edit");
        // With cached updates off, typing changes neither the text nor the state and shows no
        // message.
        f.set->setCachedUpdates(false);
        testui::typeText(f.control, "x");
        QCOMPARE(static_cast<QLineEdit*>(f.control)->text(), QString("um"));
        QCOMPARE(f.set->state(), db::DataSetState::Browse);
        QVERIFY(scripted.messages.shown.isEmpty());
    }

    // A data label shows the formatted date, and shows nothing when the field is cleared or the
    // data set is closed.
    void dataLabelFollowsTheRecord()
    {
        auto set = records();
        db::DataSource source;
        source.setDataSet(set.get());
        ui::DBText text;
        text.setDataSource(&source);
        text.setDataField("BORN");
        QCOMPARE(text.text(), QString("14/06/2024"));
        set->next();
        QCOMPARE(text.text(), QString("02/01/2023"));
        set->edit();
        set->fieldByName("BORN").clear();
        QCOMPARE(text.text(), QString());
        set->close();
        QCOMPARE(text.text(), QString());
    }

    // Unbound, a lookup box moves its list to the chosen entry and follows the list's record.
    void unboundLookupMovesTheList()
    {
        auto list = kinds();
        db::DataSource source;
        source.setDataSet(list.get());
        // With no data source, the box shows the list's current record, CODE 1 Carreta.
        ui::DBLookupComboBox box;
        box.setListSource(&source);
        box.setKeyField("CODE");
        box.setListField("LABEL");
        QCOMPARE(box.currentText(), QString("Carreta"));
        box.show();
        // Choosing the next entry moves the list itself to CODE 2.
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(list->fieldByName("CODE").asInteger(), 2);
        // Moving the list moves the box too.
        list->last();
        QCOMPARE(box.currentText(), QString("Outros"));
    }
};

QTEST_MAIN(TestDbControls)
#include "test_db_controls.moc"
