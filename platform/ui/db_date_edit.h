#pragma once
// A date bound to a field, typed into a "99/99/9999" mask (the separators are skipped whether
// typed or not: "15/12/2026" and "15122026" give the same date) or picked from a calendar
// (the button at its right, Alt+Down or F4). An empty box stands for null; a date that is no
// date is refused when the box is left, and the focus stays.
#include "platform/ui/db_control.h"

#include <QLineEdit>

class QCalendarWidget;

namespace ui {

class DBDateEdit : public QLineEdit, public DBControl {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    // The date shown; invalid when the box is empty or holds no date.
    QDate value() const;
    // True while nothing is typed (blanks only).
    bool isBlank() const;
    // Opens the calendar on the date shown (today when none).
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showValue() override;
    void storeValue() override;
    void reapply() override;

private:
    void pick(const QDate& date);
    void showDate(const QDate& date);

    QString m_typed;
    int m_cursor = 0;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace ui
