#pragma once
// The user-visible strings of our grid kit, with English defaults, optionally replaced by the
// texts of one language of "traducaodevexpress.ini".
//
// File format (UTF-8; Latin-1 is accepted when the file is not valid UTF-8):
//   ; comment            lines starting with ';' or '#' are ignored
//   [Languages]          optional: its values, in file order, name the languages and their
//   1=Portuguese         order; without it the language sections count in file order
//   2=English
//   [Portuguese]         one section per language, named as above
//   NoDataToDisplay=Sem dados para exibir
//   SortAscending=Ordem crescente
// Keys are the ids below; unknown keys are kept but unused; missing keys keep the default.
#include <QHash>
#include <QString>
#include <QStringList>

namespace i18n {

namespace grid_text {
inline constexpr char NoDataToDisplay[] = "NoDataToDisplay";
inline constexpr char SortAscending[] = "SortAscending";
inline constexpr char SortDescending[] = "SortDescending";
inline constexpr char ClearSorting[] = "ClearSorting";
inline constexpr char FilterAll[] = "FilterAll";
inline constexpr char FilterCustom[] = "FilterCustom";
inline constexpr char FilterBlanks[] = "FilterBlanks";
inline constexpr char FilterNonBlanks[] = "FilterNonBlanks";
inline constexpr char ClearFilter[] = "ClearFilter";
inline constexpr char RecordCount[] = "RecordCount"; // "%1" is the number of rows
} // namespace grid_text

class GridLocalizer {
public:
    // The grid kit's localizer, process-wide.
    static GridLocalizer& global();

    static QString defaultText(const QString& id);
    static QStringList ids();

    // The active language's text for id when the localizer is active and has one, else the
    // English default.
    QString text(const QString& id) const;

    // Replaces what was loaded with the file's contents and leaves the localizer inactive.
    // False when the file cannot be read.
    bool load(const QString& path);
    // The start-up step: when the file lies in folder, load it, select the language with
    // index 1 (limited to the languages present) and activate. A missing file changes nothing.
    bool loadFromFolder(const QString& folder);
    static QString fileName() { return QStringLiteral("traducaodevexpress.ini"); }

    QStringList languages() const { return m_languages; }
    // -1 when the file defines no language.
    int languageIndex() const { return m_languageIndex; }
    // Clamped to the languages present.
    void setLanguageIndex(int index);
    QString languageName() const;

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    // Back to the defaults: nothing loaded, inactive.
    void reset();

private:
    QStringList m_languages;
    QHash<QString, QHash<QString, QString>> m_texts; // language -> id -> text
    int m_languageIndex = -1;
    bool m_active = false;
};

} // namespace i18n
