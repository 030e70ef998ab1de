#include "platform/ui/db_date_edit.h"

#include "platform/db/field.h"
#include "platform/ui/guard.h"

namespace ui {

namespace {
// The lowest date stands for "no date" and shows as a blank.
const QDate noDate(1900, 1, 1);
} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent), DBControl(this)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(noDate);
    setSpecialValueText(QStringLiteral(" "));
    bindShow();
    connectGuarded(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (showing())
            return;
        m_typed = d;
        userChanged();
    });
}

QDate DBDateEdit::value() const { return date() == noDate ? QDate() : date(); }

void DBDateEdit::showValue()
{
    db::Field* f = link().field();
    const QDateTime dt = f ? f->asDateTime() : QDateTime();
    setDate(dt.isValid() ? dt.date() : noDate);
}

void DBDateEdit::storeValue()
{
    const QDate d = value();
    link().field()->setValue(d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant());
}

void DBDateEdit::reapply() { setDate(m_typed); }

} // namespace ui
