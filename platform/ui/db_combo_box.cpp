#include "platform/ui/db_combo_box.h"

#include "platform/db/field.h"
#include "platform/ui/field_text.h"
#include "platform/ui/guard.h"

#include <QLineEdit>

namespace ui {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), DBControl(this)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    bindShow();
    connectGuarded(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (showing())
            return;
        m_typed = text;
        userChanged();
        if (isModified())
            guard([&] { fire(onChange, this); });
    });
}

void DBComboBox::showValue()
{
    db::Field* f = link().field();
    setCurrentText(f ? fieldText(*f) : QString());
}

void DBComboBox::storeValue() { setFieldText(*link().field(), currentText()); }

void DBComboBox::reapply() { setCurrentText(m_typed); }

} // namespace ui
