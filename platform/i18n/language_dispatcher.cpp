/*
 * Keeps weak pointers to the linked FormTranslators and a Qt translator for Qt's own strings. The
 * first dispatcher constructed while none is main becomes the main one, and only that one installs
 * a Qt translation. setActiveLanguage pushes the language to every live translator, then
 * reinstalls the Qt translation; FormTranslator's constructor and destructor call link and unlink.
 */
#include "platform/i18n/language_dispatcher.h"

#include "platform/i18n/form_translator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace i18n {

namespace {
LanguageDispatcher* mainDispatcher = nullptr;
}

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent)
{
    // A dispatcher built while another is main never becomes main, even after that one is
    // destroyed.
    if (!mainDispatcher)
        mainDispatcher = this;
    // m_active is still Portuguese here, so a main dispatcher loads the Brazilian Portuguese Qt
    // texts as soon as it is built.
    installQtTranslation();
}

LanguageDispatcher::~LanguageDispatcher()
{
    // Clearing each translator's pointer stops its destructor from calling unlink on this object;
    // the translator keeps its m_language.
    for (const auto& t : std::as_const(m_translators))
        if (t)
            t->m_dispatcher = nullptr;
    if (mainDispatcher == this)
        mainDispatcher = nullptr;
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

void LanguageDispatcher::installQtTranslation()
{
    // The old translator goes first, so English, a failed load or a non-main dispatcher leaves
    // none installed.
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    // Only the module's dispatcher speaks for the application; Qt's texts are English already.
    if (mainDispatcher != this || m_active == English || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString file = m_active == Spanish ? QStringLiteral("qtbase_es") : QStringLiteral("qtbase_pt_BR");
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return; // without the translations package the buttons stay in English
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
}

LanguageDispatcher* LanguageDispatcher::main() { return mainDispatcher; }

void LanguageDispatcher::setActiveLanguage(int language)
{
    m_active = (language >= Portuguese && language <= English) ? language : Portuguese;
    // A form may close while another is being translated; work on a snapshot.
    const QList<QPointer<FormTranslator>> snapshot = m_translators;
    for (const auto& t : snapshot)
        if (t)
            t->apply(m_active);
    installQtTranslation();
    // Emitted even when the language did not change.
    emit activeLanguageChanged(m_active);
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case Portuguese: return QStringLiteral("Portuguese");
    case Spanish: return QStringLiteral("Spanish");
    case English: return QStringLiteral("English");
    default: return {};
    }
}

QList<FormTranslator*> LanguageDispatcher::translators() const
{
    QList<FormTranslator*> result;
    for (const auto& t : m_translators)
        if (t)
            result.append(t.data());
    return result;
}

void LanguageDispatcher::link(FormTranslator* translator)
{
    // Entries of destroyed translators are pruned on each link; linking the same translator twice
    // lists it twice.
    m_translators.removeAll(QPointer<FormTranslator>());
    m_translators.append(translator);
}

void LanguageDispatcher::unlink(FormTranslator* translator)
{
    // Also drops the entries of destroyed translators.
    m_translators.removeIf([translator](const QPointer<FormTranslator>& t) {
        return !t || t.data() == translator;
    });
}

} // namespace i18n
