#include "platform/ui/db_date_edit.h"

#include "platform/db/field.h"
#include "platform/data/field_text.h"
#include "platform/data/formats.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace ui {

namespace {

// The short date format's shape with a digit place for each digit of a sample date, so the
// mask follows the module's format ("dd/mm/yyyy" gives "99/99/9999").
QString dateMask()
{
    QString mask = data::formats().formatDate(QDate(2000, 11, 22));
    for (QChar& c : mask)
        if (c.isDigit())
            c = QLatin1Char('9');
    return mask + QStringLiteral(";_");
}

} // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QLineEdit(parent), DBControl(this)
{
    setInputMask(dateMask());
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Calendário (Alt+↓)"));
    connectGuarded(open, &QAction::triggered, this, [this] { showCalendar(); });

    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setGridVisible(true);
    m_calendar->installEventFilter(this);
    connectGuarded(m_calendar, &QCalendarWidget::activated, this, ui::on(this, &DBDateEdit::pick));
    connectGuarded(m_calendar, &QCalendarWidget::clicked, this, ui::on(this, &DBDateEdit::pick));

    bindShow();
    connectGuarded(this, &QLineEdit::textEdited, this, [this](const QString&) {
        m_typed = text();
        m_cursor = cursorPosition();
        userChanged();
    });
}

bool DBDateEdit::isBlank() const
{
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QDate DBDateEdit::value() const
{
    return isBlank() ? QDate() : data::formats().parseDate(text());
}

void DBDateEdit::showDate(const QDate& date)
{
    setText(date.isValid() ? data::formats().formatDate(date) : QString());
}

void DBDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    const QDate shown = value();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DBDateEdit::pick(const QDate& date)
{
    m_calendar->hide();
    setFocus();
    if (!date.isValid() || date == value())
        return;
    if (!prepareUserChange())
        return;
    showDate(date);
    m_typed = text();
    m_cursor = 0;
    userChanged();
}

void DBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool opens = event->key() == Qt::Key_F4
                       || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (opens) {
        guard([&] { showCalendar(); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBDateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // However the focus came, typing into an empty box starts at the day.
    if (isBlank())
        setCursorPosition(0);
}

void DBDateEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A click into an empty box starts the typing at the day, wherever it landed.
    if (isBlank())
        setCursorPosition(0);
}

bool DBDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Esc closes the calendar and leaves the date as it was; it must not reach the form,
    // where it would close the window.
    if (watched == m_calendar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_calendar->hide();
        setFocus();
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

void DBDateEdit::showValue()
{
    db::Field* f = link().field();
    const QDateTime dt = f ? f->asDateTime() : QDateTime();
    showDate(dt.isValid() ? dt.date() : QDate());
}

void DBDateEdit::storeValue()
{
    if (isBlank()) {
        link().field()->clear();
        return;
    }
    try {
        // A date that is no date ("31/02/2026", "15/12") is refused in the words of a typed
        // field's, and the box keeps it for correction.
        data::setFieldText(*link().field(), text());
    } catch (...) {
        selectAll();
        throw;
    }
}

void DBDateEdit::reapply()
{
    // The data set's edit state showed the field again; the typing goes on where it was.
    setText(m_typed);
    setCursorPosition(m_cursor);
}

} // namespace ui
