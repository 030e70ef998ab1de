#pragma once
// The module's application object: one per module, distinct from the host's QApplication.
// It owns every form the module creates and holds the module-wide handler of exceptions that
// escape an event handler (see guard.h).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

namespace ui {

using ExceptionHandler = std::function<void(const std::exception&)>;

class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(QObject* parent = nullptr);
    // Destroys whatever it still owns, in the order it was taken over.
    ~Application() override;

    // The module's application object while one exists (the first one created), else nullptr.
    static Application* instance();

    // Takes ownership of a top-level form or any other object. Widgets cannot have a non-widget
    // QObject parent, so ownership is a list rather than parenthood. An owned object may still
    // be deleted elsewhere; it then simply leaves the list.
    template <class T>
    T* own(T* object)
    {
        adopt(object);
        return object;
    }
    // Deletes every owned object, first taken over first. Objects taken over while this runs
    // are deleted too.
    void destroyOwned();
    // The living owned objects, in the order they were taken over.
    QList<QObject*> owned() const;

    // The application-wide handler of unhandled exceptions; replaces any handler set before.
    void setExceptionHandler(ExceptionHandler handler);
    void clearExceptionHandler();
    bool hasExceptionHandler() const;
    ExceptionHandler exceptionHandler() const;

    // Caption of the module's message dialogs; the host's display name when not set.
    QString title() const;
    void setTitle(const QString& title);

private:
    void adopt(QObject* object);

    QList<QPointer<QObject>> m_owned;
    ExceptionHandler m_handler;
    QString m_title;
};

} // namespace ui
