/*
 * Runs the suite's window. An application-wide event filter sees each key, short-cut override and
 * mouse press of the form's widgets first, and QApplication::focusChanged drives the focus
 * protocol. m_current names the control under the protocol's attention, and m_exitDone records
 * that its exit already ran for the move under way, so the exit runs once whether the move came
 * from Tab, a click or code. A refused exit throws: the focus is put back and the click that moved
 * it is swallowed. showModal nests an event loop that close, hide or free ends.
 */
#include "platform/ui/form.h"

#include "platform/ui/design.h"
#include "platform/ui/focus_control.h"
#include "platform/ui/guard.h"
#include "platform/ui/keyboard_handover.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>

namespace ui {

namespace {

// True only for item views that move between cells with Tab themselves; Tab is then left to them.
bool wantsTab(QWidget* w)
{
    auto* view = qobject_cast<QAbstractItemView*>(w);
    return view && view->tabKeyNavigation();
}

} // namespace

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setBorder(BorderStyle::Sizeable, true, true);
    holdKeyboardHandOver();
    // The application filter sees events before any widget of the form does; eventFilter ignores
    // the events of other windows.
    qApp->installEventFilter(this);
    connectGuarded(qApp, &QApplication::focusChanged, this, &Form::focusChanged);
}

Form::~Form()
{
    // Set first, so that focus changes during teardown are ignored and the destroy event does not
    // run from here.
    m_destroyed = true;
    if (m_loop)
        m_loop->quit();
    if (qApp)
        qApp->removeEventFilter(this);
    releaseKeyboardHandOver();
    // Owned forms get their destroy event while they are still whole.
    QList<QPointer<Form>> owned;
    for (Form* f : findChildren<Form*>(Qt::FindDirectChildrenOnly))
        owned.append(f);
    for (const auto& f : owned)
        if (f)
            f->free();
}

void Form::create() { fire(events.onCreate, this); }

void Form::free()
{
    // The destroy event runs at most once, even when free() is called again or the destructor
    // already started.
    if (!m_destroyed) {
        m_destroyed = true;
        // Under the guard, so a failing destroy event still lets the form go.
        guard([&] { fire(events.onDestroy, this); });
    }
    if (m_loop) {
        // Still inside showModal: let it return first.
        m_loop->quit();
        // deleteLater defers the deletion until showModal has unwound.
        deleteLater();
    } else {
        delete this;
    }
}

void Form::addComponent(QObject* component, const QString& name)
{
    Q_ASSERT(component);
    // Checked only in debug builds; a release build accepts a duplicate name, and findComponent
    // then returns the first match.
    Q_ASSERT_X(!findComponent(name), "Form::addComponent", qPrintable(name));
    component->setObjectName(name);
    m_components.append(component);
}

QObject* Form::findComponent(const QString& name) const
{
    // Case-insensitive, and skips components already deleted, whose guarded pointers are null.
    for (const auto& c : m_components)
        if (c && c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c.data();
    return nullptr;
}

QList<QObject*> Form::components() const
{
    QList<QObject*> result;
    for (const auto& c : m_components)
        if (c)
            result.append(c.data());
    return result;
}

void Form::setClientSize(int designWidth, int designHeight)
{
    // At 120 logical dpi a 400×300 design size becomes 500×375.
    const QSize size(scaled(designWidth), scaled(designHeight));
    // A fixed border already holds the size it was given; a plain resize would be clamped to it.
    if (m_border == BorderStyle::Single)
        setFixedSize(size);
    else
        resize(size);
}

void Form::setBorder(BorderStyle style, bool minimise, bool maximise)
{
    m_border = style;
    // The flags are built from scratch, so a hint set by an earlier call does not survive.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    // A fixed-size window gets no maximise button even when asked for one.
    if (maximise && style == BorderStyle::Sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    // On a visible form this hides it, as setWindowFlags does.
    setWindowFlags(flags);
    // Single pins the current size as both minimum and maximum; Sizeable lifts both limits again.
    if (style == BorderStyle::Single) {
        setFixedSize(size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::setPopupMenu(QMenu* menu) { m_popupMenu = menu; }

int Form::showModal()
{
    // One modal loop per form at a time.
    Q_ASSERT(!m_loop);
    // Reset so that a result left over from an earlier showing does not leak into this one.
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    // A show handler that already closed or hid the form leaves it invisible, and the loop is then
    // skipped.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    // The form was freed during the loop: only the result is returned, and nothing more is done to
    // the form.
    if (m_destroyed)
        return m_modalResult ? m_modalResult : int(mrCancel);
    // Hidden and made non-modal again, so the form can be shown normally or modally later.
    hide();
    setWindowModality(Qt::NonModal);
    // A form closed with the window's close button gets mrCancel from closeEvent, so 2 is
    // returned.
    return m_modalResult ? m_modalResult : int(mrCancel);
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    // mrNone, or a form that is not modal, only records the result. An accepted close hides the
    // form, and its Hide event ends the loop; a refused close resets the result.
    if (result != mrNone && m_loop && !close())
        m_modalResult = mrNone;
}

QWidget* Form::activeControl() const { return m_current; }

QWidget* Form::controlOf(QWidget* focusWidget) const
{
    // Walks up to the nearest FocusControl below the form, so a composite's inner editor counts as
    // the composite; with none, the focus widget itself is the control.
    for (QWidget* w = focusWidget; w && w != this; w = w->parentWidget())
        if (dynamic_cast<FocusControl*>(w))
            return w;
    return focusWidget;
}

void Form::leaveActiveControl()
{
    QWidget* control = m_current;
    // Nothing to do without a control, when its exit already ran for this move, or while that exit
    // is still running.
    if (!control || m_exitDone || m_exiting)
        return;
    // A plain widget has no exit and counts as left at once.
    if (auto* fc = dynamic_cast<FocusControl*>(control)) {
        // A message the exit shows moves the focus away and back; that must not run the exit
        // a second time while the first is still deciding.
        const QScopedValueRollback<bool> exiting(m_exiting, true);
        try {
            fc->doExit(control);
        } catch (...) {
            QWidget* focused = QApplication::focusWidget();
            // When the exit's message or code moved the focus elsewhere, the focus is put back;
            // m_restoring keeps focusChanged from taking that return for a new move.
            if (focused != control && !control->isAncestorOf(focused)) {
                m_restoring = true;
                control->setFocus(Qt::OtherFocusReason);
                m_restoring = false;
            }
            // Rethrown so that the caller's action stops; m_exitDone stays false, so the next move
            // runs the exit again.
            throw;
        }
    }
    m_exitDone = true;
}

void Form::setActiveControl(QWidget* control)
{
    QWidget* target = control ? controlOf(control) : nullptr;
    // Asking for the control that is already active does nothing while its exit has not run.
    if (target && target == m_current && !m_exitDone)
        return;
    // Throws when the exit refuses; the focus then stays where it was and nothing below runs.
    leaveActiveControl();
    if (!target) {
        // Clearing the focus widget means the next focus arrival counts as a move; focusChanged
        // ignores the cleared focus itself.
        m_current = nullptr;
        m_exitDone = false;
        QWidget* focused = QApplication::focusWidget();
        if (focused && focused->window() == this)
            focused->clearFocus();
        return;
    }
    // In an active window this fires focusChanged, which finds m_exitDone set, skips the exit and
    // runs the new control's enter.
    control->setFocus(Qt::OtherFocusReason);
    if (m_current != target) {
        // An inactive window records the focus without telling anyone.
        m_current = target;
        m_exitDone = false;
    }
}

void Form::selectNext(bool forward)
{
    // The exit runs before Qt moves the focus; a throw leaves both the focus and m_current as they
    // were.
    leaveActiveControl();
    QWidget* before = m_current;
    focusNextPrevChild(forward);
    // In an active window, focusChanged has already updated m_current during focusNextPrevChild.
    if (m_current != before)
        return;
    // A window that lost the keyboard meanwhile (to a message its exit showed) records the move
    // without telling anyone; the exit already ran, so the new control is the active one now.
    QWidget* now = controlOf(focusWidget());
    if (now && now != before && now->window() == this) {
        m_current = now;
        m_exitDone = false;
        if (auto* fc = dynamic_cast<FocusControl*>(now))
            guard([&] { fc->doEnter(now); });
        return;
    }
    // No move happened (only one focusable control, say): the control stays active, and its exit
    // must run again on the next move.
    m_exitDone = false;
}

void Form::focusChanged(QWidget* /*old*/, QWidget* now)
{
    // Ignored while the focus is being put back, during destruction, and while an exit is running.
    if (m_restoring || m_destroyed || m_exiting)
        return;
    QWidget* control = now && now->window() == this ? controlOf(now) : nullptr;
    // Focus went to another window or was cleared: the active control stays, no exit runs.
    if (!control || control == m_current)
        return;
    QWidget* leaving = m_current;
    // m_exitDone set means setActiveControl or selectNext already ran the exit for this move.
    if (leaving && !m_exitDone && !guard([&] { leaveActiveControl(); })) {
        // leaveActiveControl put the focus back.
        m_swallowClick = true;
        // The flag clears on the next pass of the event loop.
        QTimer::singleShot(0, this, [this] { m_swallowClick = false; });
        return;
    }
    m_current = control;
    m_exitDone = false;
    // The enter runs under the guard, so a failing enter does not undo the move.
    if (auto* fc = dynamic_cast<FocusControl*>(control))
        guard([&] { fc->doEnter(control); });
}

bool Form::previewKey(QWidget* target, QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    // With key preview, the form's KeyDown sees the key first; a failing handler, or a code set to
    // 0, consumes the key.
    if (m_keyPreview) {
        int code = key->key();
        if (!guard([&] {
                if (events.onKeyDown)
                    events.onKeyDown(this, code, mods);
            })
            || code == 0)
            return true;
        const QString text = key->text();
        // Only a press with exactly one character of text goes to KeyPress.
        if (text.size() == 1 && events.onKeyPress) {
            QChar ch = text.at(0);
            if (!guard([&] { events.onKeyPress(this, ch); }) || ch.isNull())
                return true;
            // A replaced character is sent to the target as a new press with Key_unknown, and the
            // original press is consumed; for example, 'a' changed to 'A' arrives as text "A".
            // Preview is off for that press, so the handlers do not see their own result again.
            if (ch != text.at(0)) {
                QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, mods, QString(ch));
                const bool preview = std::exchange(m_keyPreview, false);
                QCoreApplication::sendEvent(target, &replaced);
                m_keyPreview = preview;
                return true;
            }
        }
    }
    // Tab and Shift+Tab without Ctrl, Alt or Meta go through selectNext, so the exit protocol
    // runs; Backtab always moves backwards.
    const bool tab = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                     && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (tab && !wantsTab(target)) {
        const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        guard([&] { selectNext(forward); });
        // Consumed even when the exit refused the move.
        return true;
    }
    return false;
}

bool Form::menuShortcut(QWidget* target, const QKeyEvent* key) const
{
    const QKeySequence pressed(key->keyCombination());
    // Walks from the target up to the form. A widget-context short-cut counts only on the target
    // itself; any short-cut on the form itself counts.
    for (const QWidget* w = target; w; w = w == this ? nullptr : w->parentWidget())
        for (const QAction* a : w->actions())
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed
                && (w == this || a->shortcutContext() != Qt::WidgetShortcut || w == target))
                return true;
    return false;
}

// Qt moves the focus before anyone sees the press; when that move's exit refused, the press
// (and its release) must not reach the control either.
bool Form::interceptClick(QWidget*) { return m_swallowClick; }

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this)
            return false;
        // A key travels up the parents of the focused widget; act once, at its start.
        QWidget* focused = QApplication::focusWidget();
        // With no focus widget, the key is handled once, at the form itself.
        if (w != (focused ? focused : this))
            return false;
        return previewKey(w, static_cast<QKeyEvent*>(event));
    }
    case QEvent::ShortcutOverride: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this)
            return false;
        // Not shown to the box: a menu short-cut of the form comes before the box's own
        // editing keys (Ctrl+Z undo, Ctrl+Del), as in the suite's forms.
        return menuShortcut(w, static_cast<QKeyEvent*>(event));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != this)
            return false;
        return interceptClick(w);
    }
    default:
        return false;
    }
}

bool Form::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Runs on every activation, not only the first.
        guard([&] { fire(events.onActivate, this); });
        break;
    case QEvent::Hide:
        // A modal form that is hidden ends its loop, whichever way it was hidden.
        if (m_loop && !isVisible())
            m_loop->quit();
        break;
    case QEvent::ContextMenu:
        // The form's popup menu is shown here in place of QWidget's own context-menu handling, and
        // the event is consumed.
        if (m_popupMenu) {
            m_popupMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::showEvent(QShowEvent* event)
{
    // A spontaneous show, such as the window being restored from minimised, repeats neither the
    // placement nor onShow.
    if (!event->spontaneous()) {
        // The form is centred only at its first show. On a 1920×1040 area, a 400×300 form moves to
        // (959,519) minus (200,150), which is (759,369).
        if (m_centred && !m_placed && screen()) {
            const QRect area = screen()->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        // Set even when centring is off, so a later setCentred(true) does not move a form that has
        // already been shown.
        m_placed = true;
        guard([&] { fire(events.onShow, this); });
    }
    QWidget::showEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    // A failing close handler keeps the form open, just as a cleared canClose does; either way the
    // modal result returns to mrNone, so a modal loop keeps running.
    if (!guard([&] {
            if (events.onClose)
                events.onClose(this, canClose);
        })
        || !canClose) {
        event->ignore();
        m_modalResult = mrNone;
        return;
    }
    // A modal form closed without a result gets mrCancel.
    if (m_loop && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    event->accept();
}

} // namespace ui
