/*
 * Binds a combo box to a text field: showValue shows the field's text, the currentTextChanged
 * handler records the user's text and marks the control modified, and storeValue writes the
 * current text on commit.
 */
#include "platform/ui/db_combo_box.h"

#include "platform/db/field.h"
#include "platform/data/field_text.h"
#include "platform/ui/guard.h"

#include <QLineEdit>

namespace ui {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DBControl(this)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    bindShow();
    // Changes made by showValue and reapply also arrive here; the showing flag drops them, and
    // onChange fires only when userChanged left the control modified.
    connectGuarded(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (showing())
            return;
        m_typed = text;
        userChanged();
        if (isModified())
            guard([&] { fire(onChange, this); });
    });
}

void DBComboBox::setDropDownList(bool on)
{
    setEditable(!on);
    if (!on)
        setInsertPolicy(QComboBox::NoInsert);
}

void DBComboBox::showValue()
{
    db::Field* f = link().field();
    const QString text = f ? data::fieldText(*f) : QString();
    if (isEditable())
        setCurrentText(text);
    else // the row set pads its texts with blanks
        setCurrentIndex(findText(text.trimmed()));
}

void DBComboBox::storeValue() { data::setFieldText(*link().field(), currentText()); }

void DBComboBox::reapply()
{
    // Restores the user's text after edit state showed the field again; in a drop-down list a text
    // that is no item gives index -1, no choice.
    if (isEditable())
        setCurrentText(m_typed);
    else
        setCurrentIndex(findText(m_typed));
}

} // namespace ui
