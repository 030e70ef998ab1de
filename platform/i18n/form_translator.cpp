/*
 * Keeps, for each key, three texts indexed by language number minus one, and pushes the chosen one
 * onto the form's objects. add() records a key's first insertion in m_order and applies it at
 * once; apply() re-runs every key in that order. applyKey splits a key at its last dot into object
 * name and property, then routes caption and hint to type-specific setters and anything else to a
 * Qt property.
 */
#include "platform/i18n/form_translator.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace i18n {

namespace {

// The form itself wins over a descendant of the same name; findChild searches recursively and
// returns the first match.
QObject* findTarget(QObject* form, const QString& name)
{
    if (!form)
        return nullptr;
    if (form->objectName() == name)
        return form;
    return form->findChild<QObject*>(name);
}

void setCaption(QObject* target, const QString& text)
{
    // Buttons, labels, group boxes, menus and actions are tried first, so only a plain widget that
    // is a window gets a window title; any other object gets a "text" property, which Qt adds as a
    // dynamic property when the object has none.
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(target))
        group->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
    else if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->isWindow())
        widget->setWindowTitle(text);
    else
        target->setProperty("text", text);
}

void setHint(QObject* target, const QString& text)
{
    // Objects that are neither widgets nor actions are left unchanged.
    if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
}

} // namespace

FormTranslator::FormTranslator(QObject* form, LanguageDispatcher* dispatcher)
    : QObject(form), m_dispatcher(dispatcher)
{
    // Without a dispatcher the form stays in Portuguese unless apply() is called directly.
    if (dispatcher) {
        m_language = dispatcher->activeLanguage();
        dispatcher->link(this);
    }
}

FormTranslator::~FormTranslator()
{
    if (m_dispatcher)
        m_dispatcher->unlink(this);
}

void FormTranslator::add(const QString& key, const QString& portuguese, const QString& spanish,
                         const QString& english)
{
    // Replacing a key keeps its first position in m_order.
    if (!m_texts.contains(key))
        m_order.append(key);
    m_texts.insert(key, {portuguese, spanish, english});
    applyKey(key);
}

QString FormTranslator::text(const QString& key, int language) const
{
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        return key;
    // Any other number falls back to Portuguese; Spanish (2) reads slot 1.
    if (language < Portuguese || language > English)
        language = Portuguese;
    const QString& translated = (*it)[language - 1];
    return translated.isEmpty() ? (*it)[0] : translated;
}

QString FormTranslator::message(const QString& id) const { return text(id, m_language); }

void FormTranslator::apply(int language)
{
    m_language = (language >= Portuguese && language <= English) ? language : Portuguese;
    for (const QString& key : std::as_const(m_order))
        applyKey(key);
}

void FormTranslator::applyKey(const QString& key) const
{
    // "B_Novo.caption" gives dot 6, object "B_Novo" and property "caption"; "IDS_0" gives -1 and
    // ".caption" gives 0, and both are read only as messages.
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return; // a message: read on demand
    QObject* target = findTarget(parent(), key.left(dot));
    if (!target)
        return;
    const QString property = key.mid(dot + 1);
    const QString value = text(key, m_language);
    if (property.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0)
        setCaption(target, value);
    else if (property.compare(QLatin1String("hint"), Qt::CaseInsensitive) == 0)
        setHint(target, value);
    else
        target->setProperty(property.toUtf8().constData(), value);
}

} // namespace i18n
