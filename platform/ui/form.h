#pragma once
// A window of the suite: named components enumerated in creation order, events bound by the
// screen (create, show, activate, close, destroy, keys), key preview, modal display with a
// modal result, and the suite's focus protocol:
//
// - A control's exit (FocusControl::doExit) runs when the focus leaves it: on Tab, on a click
//   into another control, on setActiveControl / clearActiveControl / selectNext. It runs
//   synchronously, so an exception from it stops the action that moved the focus (the click
//   does not reach the other control, the code after clearActiveControl does not run), and the
//   focus stays in the control.
// - Moving to another window does not run it.
//
// Create a form with ui::createForm<T>(...) so that its create event runs once the whole object
// exists; free it with free() so that its destroy event runs while it still does.
#include "platform/ui/events.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QEventLoop;
#include <QMenu>
#include <memory>

namespace ui {

// The classic modal results (the values of Answer in messages.h).
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class BorderStyle { Single, Sizeable };

class Form : public QWidget {
    Q_OBJECT
public:
    // A form with an owner widget is a window of its own that dies with the owner.
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    struct Events {
        Notify onCreate, onShow, onActivate, onDestroy;
        CloseEvent onClose;
        KeyEvent onKeyDown;       // with key preview, before the focused control
        KeyPressEvent onKeyPress; // with key preview, before the focused control
    } events;

    // Runs the create event; createForm() calls it once.
    void create();
    // Runs the destroy event, then deletes the form.
    void free();

    // Components: named objects, in creation order. A name is unique within the form.
    template <class T, class... Args>
    T* add(const QString& name, Args&&... args)
    {
        T* component = new T(std::forward<Args>(args)...);
        addComponent(component, name);
        return component;
    }
    void addComponent(QObject* component, const QString& name);
    QObject* findComponent(const QString& name) const;
    template <class T>
    T* component(const QString& name) const { return qobject_cast<T*>(findComponent(name)); }
    QList<QObject*> components() const;
    // The exact kind, not a descendant: what the suite compares class names for.
    template <class T>
    static bool isExactly(const QObject* object)
    {
        return object && object->metaObject() == &T::staticMetaObject;
    }

    // Design: caption, client size in design pixels, centred on the screen at first show.
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    void setClientSize(int designWidth, int designHeight);
    void setBorder(BorderStyle style, bool minimise, bool maximise);
    BorderStyle borderStyle() const { return m_border; }
    void setCentred(bool on) { m_centred = on; }

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    // Shown on a right click anywhere in the form; its items' short-cuts work in the form.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return m_popupMenu; }

    // Shows the form modally until it closes; returns its modal result (mrCancel when it was
    // closed without one).
    int showModal();
    bool isModalShowing() const { return m_loop != nullptr; }
    int modalResult() const { return m_modalResult; }
    // A result other than mrNone closes a modal form (its close event may refuse).
    void setModalResult(int result);

    // The control that has or last had the focus in this form; nullptr after a clear.
    QWidget* activeControl() const;
    // Runs the exit of the active control (throwing keeps the focus there), then focuses
    // control; nullptr clears the active control.
    void setActiveControl(QWidget* control);
    void clearActiveControl() { setActiveControl(nullptr); }
    // Moves to the next (or previous) control in tab order, as Tab does.
    void selectNext(bool forward = true);
    // The control a focus widget belongs to (a composite's inner editor gives the composite).
    QWidget* controlOf(QWidget* focusWidget) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void leaveActiveControl();
    void focusChanged(QWidget* old, QWidget* now);
    bool previewKey(QWidget* target, QKeyEvent* key);
    bool interceptClick(QWidget* target);
    // A short-cut of an enabled action of the target or of its parents up to this form.
    bool menuShortcut(QWidget* target, const QKeyEvent* key) const;

    QList<QPointer<QObject>> m_components;
    QPointer<QWidget> m_current; // control that has the focus protocol's attention
    bool m_exitDone = false;     // its exit already ran for the move under way
    bool m_restoring = false;    // putting the focus back after a refused exit
    bool m_exiting = false;      // an exit handler is running (it may show a message)
    bool m_swallowClick = false; // the click that moved the focus was refused
    bool m_keyPreview = false;
    bool m_centred = true;
    bool m_placed = false;
    bool m_destroyed = false;
    BorderStyle m_border = BorderStyle::Sizeable;
    QPointer<QMenu> m_popupMenu;
    QEventLoop* m_loop = nullptr;
    int m_modalResult = mrNone;
};

// Frees a form as the suite frees one: its destroy event, then the form (see Form::free).
struct FormDeleter {
    void operator()(Form* form) const { form->free(); }
};
// The owner of a form: a form that a call opens goes when the call ends, also on an error.
// release() hands it to another owner (a parent that frees it in its own destroy event, the
// application).
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

// Constructs a form and runs its create event; a create event that fails frees the form.
template <class T, class... Args>
FormPtr<T> createForm(Args&&... args)
{
    FormPtr<T> form(new T(std::forward<Args>(args)...));
    form->create();
    return form;
}

} // namespace ui
