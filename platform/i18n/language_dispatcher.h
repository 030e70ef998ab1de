#pragma once
// The module-wide language dispatcher: setting its active language re-translates every open
// form that carries a FormTranslator linked to it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTranslator;

namespace i18n {

enum Language : int { Portuguese = 1, Spanish = 2, English = 3 };

class FormTranslator;

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject* parent = nullptr);
    // Detaches every translator still linked; their forms keep the texts they show.
    ~LanguageDispatcher() override;

    // The module's dispatcher: the first one created that still exists, else nullptr.
    static LanguageDispatcher* main();

    int activeLanguage() const { return m_active; }
    // 1 Portuguese, 2 Spanish, 3 English; any other value selects Portuguese. Re-translates
    // every linked form, also when the language does not change, and gives Qt's own dialogs
    // and standard buttons (Yes, No, Cancel) the same language.
    void setActiveLanguage(int language);

    // "Portuguese", "Spanish", "English"; empty for any other number.
    static QString languageName(int language);

    QList<FormTranslator*> translators() const;

signals:
    void activeLanguageChanged(int language);

private:
    friend class FormTranslator;
    void link(FormTranslator* translator);
    void unlink(FormTranslator* translator);

    void installQtTranslation();

    int m_active = Portuguese;
    std::unique_ptr<QTranslator> m_qtTranslator;
    QList<QPointer<FormTranslator>> m_translators;
};

} // namespace i18n
