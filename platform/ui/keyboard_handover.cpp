/*
 * Records, through an application-wide event filter, the order in which this application's windows
 * become active. When the latest of them hides, it activates the modal widget, or else the newest
 * still-visible window of that record, on the next event-loop turn. The filter exists only while
 * holdKeyboardHandOver calls outnumber releaseKeyboardHandOver calls.
 */
#include "platform/ui/keyboard_handover.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

class HandOver : public QObject {
public:
    HandOver() { qApp->installEventFilter(this); }
    ~HandOver() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow())
            return false;
        if (event->type() == QEvent::WindowActivate) {
            // Removing the window before appending it keeps one entry per window, and dropping
            // null pointers clears windows already destroyed; the list then stays at 32 entries at
            // most.
            m_history.removeAll(QPointer<QWidget>(w));
            m_history.removeAll(QPointer<QWidget>());
            m_history.append(w);
            if (m_history.size() > 32)
                m_history.removeFirst();
        } else if (event->type() == QEvent::Hide && !m_history.isEmpty() && m_history.last() == w) {
            // It was the last to get the keyboard (the window system may have taken its active
            // state already).
            m_history.removeLast();
            // Deferred so the hide finishes first; giveBack then does nothing if some visible
            // window is already active.
            QTimer::singleShot(0, this, [this] { giveBack(); });
        }
        return false;
    }

private:
    void giveBack()
    {
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            return;
        QWidget* next = QApplication::activeModalWidget();
        for (qsizetype i = m_history.size() - 1; !next && i >= 0; --i)
            if (m_history[i] && m_history[i]->isVisible())
                next = m_history[i];
        if (next)
            next->activateWindow();
    }

    QList<QPointer<QWidget>> m_history;
};

HandOver* instance = nullptr;
int holders = 0;

} // namespace

void holdKeyboardHandOver()
{
    if (holders++ == 0 && qApp)
        instance = new HandOver;
}

void releaseKeyboardHandOver()
{
    if (--holders == 0) {
        delete instance;
        instance = nullptr;
    }
}

} // namespace ui
