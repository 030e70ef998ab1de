/*
 * Fills a combo box from the rows of a list data set, each item showing listField's text and
 * carrying keyField's value as its data. m_list refills the items on each data change of the list;
 * the inherited link shows the bound field. A choice either stores the item's key through commit
 * or, unbound, moves the list data set.
 */
#include "platform/ui/db_lookup_combo_box.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/data/field_text.h"
#include "platform/ui/guard.h"

namespace ui {

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent), DBControl(this), m_list(new FieldLink(this))
{
    bindShow();
    m_list->onDataChange = [this] { fill(); };
    connectGuarded(this, &QComboBox::activated, this, [this](int index) {
        guard([&] { chosen(index); });
    });
}

void DBLookupComboBox::setListSource(db::DataSource* source) { m_list->setDataSource(source); }

void DBLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    m_list->setFieldName(name);
}

void DBLookupComboBox::setListField(const QString& name)
{
    m_listField = name;
    fill();
}

QVariant DBLookupComboBox::keyValue() const { return currentIndex() >= 0 ? currentData() : QVariant(); }

// The list is read without moving the list data set, so a bound box never disturbs it.
void DBLookupComboBox::fill()
{
    // The flag keeps a nested call from rebuilding the list while it is being built.
    if (m_filling)
        return;
    m_filling = true;
    const QVariant key = keyValue();
    clear();
    db::DataSet* ds = m_list->dataSet();
    db::Field* keyField = ds && ds->active() ? ds->findField(m_keyField) : nullptr;
    db::Field* listField = ds && ds->active() ? ds->findField(m_listField) : nullptr;
    if (keyField && listField) {
        const int rows = ds->recordCount();
        for (int row = 0; row < rows; ++row)
            addItem(data::displayText(ds->valueAt(row, listField->index()), listField->dataType()),
                    ds->valueAt(row, keyField->index()));
    }
    // Unbound, the box follows the list data set's current record, whose number matches the item
    // index because items are added in row order; bound, the previous key is looked up again and
    // the field is then shown.
    if (!bound() && keyField && ds->recNo() >= 0)
        setCurrentIndex(ds->recNo());
    else
        setCurrentIndex(key.isNull() ? -1 : findData(key));
    m_filling = false;
    if (bound())
        showField();
}

void DBLookupComboBox::showValue()
{
    if (!bound())
        return;
    db::Field* f = link().field();
    setCurrentIndex(f && !f->isNull() ? findData(f->value()) : -1);
}

void DBLookupComboBox::chosen(int index)
{
    m_chosen = index;
    if (bound()) {
        userChanged();
        commit(); // a choice is final at once, as the list closes
    } else if (db::DataSet* ds = m_list->dataSet(); ds && index >= 0) {
        // moveBy takes an offset, so the target row less the current one: index 4 from record 1
        // moves by 3.
        ds->moveBy(index - ds->recNo());
    }
    fire(onChange, this);
}

void DBLookupComboBox::storeValue() { link().field()->setValue(itemData(m_chosen)); }

void DBLookupComboBox::reapply() { setCurrentIndex(m_chosen); }

} // namespace ui
