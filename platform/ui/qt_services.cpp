/*
 * Provides the Qt-backed message box, screen cursor and clipboard. The message box maps the
 * module's icon and button sets onto QMessageBox and turns the clicked standard button back into
 * an Answer. The cursor service pushes at most one override cursor and pops it on Default; the
 * cursor and clipboard services both do nothing without a GUI application.
 */
#include "platform/ui/qt_services.h"

#include "platform/ui/application.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the listed ones, which then shows no icon.
    return QMessageBox::NoIcon;
}

Qt::CursorShape qtShape(Cursor cursor)
{
    switch (cursor) {
    case Cursor::Default: return Qt::ArrowCursor;
    case Cursor::Hourglass: return Qt::WaitCursor;
    case Cursor::SqlWait: return Qt::BusyCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

Answer QtMessages::show(const QString& text, Icon icon, Buttons buttons)
{
    QString title;
    // The caption comes from the module's Application when one exists, else from the display name
    // given to Qt.
    if (Application* app = Application::instance())
        title = app->title();
    else
        title = QGuiApplication::applicationDisplayName();

    // The active window, when there is one, is the parent the box opens over.
    QMessageBox box(qtIcon(icon), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The hourglass of a running action must not hide the arrow the user needs here.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QGuiApplication::restoreOverrideCursor();

    // A close that clicked no standard button falls to the default case.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Ok: return Answer::Ok;
    default: break;
    }
    // Closed without a button: the escape answer of the button set.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::YesNoCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

void QtScreenCursor::set(Cursor cursor)
{
    m_current = cursor;
    // Without a GUI application there is no cursor stack, but the wanted cursor is still
    // remembered for current().
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (cursor == Cursor::Default) {
        if (m_overriding)
            QGuiApplication::restoreOverrideCursor();
        m_overriding = false;
    } else if (m_overriding) {
        // While already overriding, the top entry is replaced rather than pushed again, so one
        // restore undoes it; e.g. Hourglass, then SqlWait, then Default leaves Qt's stack as it
        // was.
        QGuiApplication::changeOverrideCursor(QCursor(qtShape(cursor)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(qtShape(cursor)));
        m_overriding = true;
    }
}

QString QtClipboard::text() const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return QGuiApplication::clipboard()->text();
}

void QtClipboard::setText(const QString& text)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

} // namespace ui
