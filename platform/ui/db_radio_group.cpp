/*
 * Binds a RadioGroup to a field: the field's text selects the item whose value matches it, and
 * chosen writes the value of the chosen item at once, entering edit state first.
 */
#include "platform/ui/db_radio_group.h"

#include "platform/db/field.h"
#include "platform/data/field_text.h"

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget* parent) : RadioGroup(parent), m_link(new FieldLink(this))
{
    m_link->onDataChange = [this] { showField(); };
}

void DBRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

QString DBRadioGroup::valueOf(int index) const
{
    // Values default to the item captions; an index outside them gives an empty text.
    const QStringList& source = m_values.isEmpty() ? items() : m_values;
    return index >= 0 && index < source.size() ? source[index] : QString();
}

void DBRadioGroup::showField()
{
    db::Field* f = m_link->field();
    const QString value = f ? data::fieldText(*f) : QString();
    int index = -1;
    // An empty or unmatched value selects nothing (-1); with duplicate values the last match wins.
    for (int i = 0; i < items().size(); ++i)
        if (!value.isEmpty() && valueOf(i) == value)
            index = i;
    setItemIndex(index);
}

void DBRadioGroup::chosen(int index)
{
    if (!m_link->field())
        return;
    if (!m_link->editing() && !m_link->startUserEdit()) {
        showField();
        return;
    }
    data::setFieldText(*m_link->field(), valueOf(index));
}

} // namespace ui
