/*
 * Keeps the label's text equal to the bound field's text.
 */
#include "platform/ui/db_text.h"

#include "platform/db/field.h"
#include "platform/data/field_text.h"

namespace ui {

DBText::DBText(QWidget* parent) : QLabel(parent), m_link(new FieldLink(this))
{
    m_link->onDataChange = [this] {
        db::Field* f = m_link->field();
        // Blank when there is no field: no source, no name, or a closed data set.
        setText(f ? data::fieldText(*f) : QString());
    };
}

} // namespace ui
