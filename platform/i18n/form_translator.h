#pragma once
// The translation table of one form. It is a child of the form, so it dies with it, and it
// links itself to a language dispatcher.
//
// Keys are "<objectName>.<property>" or a message id:
//   "B_Novo.caption"  the object's caption: window title of a window, text of a button, label
//                     or action, title of a group box or menu
//   "B_Novo.hint"     its tool tip
//   "edt.<other>"     any other Qt property of that name
//   "IDS_0"           a message, read with message()
// The object is the form itself when its objectName matches, else its descendant of that name.
#include "platform/i18n/language_dispatcher.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

namespace i18n {

class FormTranslator : public QObject {
    Q_OBJECT
public:
    FormTranslator(QObject* form, LanguageDispatcher* dispatcher = LanguageDispatcher::main());
    ~FormTranslator() override;

    // Adds (or replaces) a key and applies it at once in the current language, so a table
    // filled after the form's widgets were built shows the right texts straight away.
    void add(const QString& key, const QString& portuguese, const QString& spanish,
             const QString& english);

    // The text of a key in the current language; the Portuguese text when the translation is
    // empty; the id itself when the key is unknown.
    QString message(const QString& id) const;
    QString text(const QString& key, int language) const;

    // The language the form shows: the dispatcher's, or the last one applied once detached.
    int language() const { return m_language; }
    LanguageDispatcher* dispatcher() const { return m_dispatcher; }
    QObject* form() const { return parent(); }

    // Applies every key in the given language (the dispatcher calls this).
    void apply(int language);

private:
    friend class LanguageDispatcher;
    void applyKey(const QString& key) const;

    QPointer<LanguageDispatcher> m_dispatcher;
    int m_language = Portuguese;
    QHash<QString, std::array<QString, 3>> m_texts;
    QList<QString> m_order;
};

} // namespace i18n
