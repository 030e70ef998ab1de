/*
 * Holds built-in English texts for the grid ids and, after a file is loaded, one table of id to
 * text for each section. load() resets, parses the file into those tables and the language list,
 * and leaves the localizer inactive; loadFromFolder() then selects index 1 and activates it.
 * text() consults the selected language only while active and falls back to the default for any
 * missing or empty entry.
 */
#include "platform/i18n/grid_localizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace i18n {

namespace {

// Built once on first use; its keys are the only ids that ids() reports.
const QHash<QString, QString>& defaults()
{
    static const QHash<QString, QString> table{
        {QString::fromLatin1(grid_text::NoDataToDisplay), QStringLiteral("No data to display")},
        {QString::fromLatin1(grid_text::SortAscending), QStringLiteral("Sort Ascending")},
        {QString::fromLatin1(grid_text::SortDescending), QStringLiteral("Sort Descending")},
        {QString::fromLatin1(grid_text::ClearSorting), QStringLiteral("Clear Sorting")},
        {QString::fromLatin1(grid_text::FilterAll), QStringLiteral("(All)")},
        {QString::fromLatin1(grid_text::FilterCustom), QStringLiteral("(Custom...)")},
        {QString::fromLatin1(grid_text::FilterBlanks), QStringLiteral("(Blanks)")},
        {QString::fromLatin1(grid_text::FilterNonBlanks), QStringLiteral("(NonBlanks)")},
        {QString::fromLatin1(grid_text::ClearFilter), QStringLiteral("Clear Filter")},
        {QString::fromLatin1(grid_text::RecordCount), QStringLiteral("%1 records")},
    };
    return table;
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Text that is not valid UTF-8 is decoded again as Latin-1, one character per byte.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // A leading byte-order mark would otherwise stay in front of the first line, so a header or
    // comment there would not be recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

GridLocalizer& GridLocalizer::global()
{
    static GridLocalizer instance;
    return instance;
}

// Unknown ids give an empty string.
QString GridLocalizer::defaultText(const QString& id) { return defaults().value(id); }

QStringList GridLocalizer::ids()
{
    // A hash has no stable key order, so the list is sorted.
    QStringList result = defaults().keys();
    result.sort();
    return result;
}

QString GridLocalizer::text(const QString& id) const
{
    // An empty translation counts as missing, so "SortAscending=" keeps the English default.
    if (m_active && m_languageIndex >= 0) {
        const QString translated = m_texts.value(m_languages.at(m_languageIndex)).value(id);
        if (!translated.isEmpty())
            return translated;
    }
    return defaultText(id);
}

bool GridLocalizer::load(const QString& path)
{
    QFile file(path);
    // The file is opened before reset(), so an unreadable file leaves the earlier contents,
    // language and active state untouched.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    reset();

    QStringList sectionOrder;
    QStringList declared;
    QString section;
    // Lines are split at '\n' only; trimmed() then drops the '\r' of Windows line endings.
    const QStringList lines = decode(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // "Languages" never enters sectionOrder, and a repeated section keeps its first position
        // while its keys merge into the same table.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section.compare(QLatin1String("Languages"), Qt::CaseInsensitive) != 0
                && !sectionOrder.contains(section))
                sectionOrder.append(section);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', with '=' first, or before any section header are skipped.
        if (eq <= 0 || section.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Under [Languages] only the values count and duplicates are dropped, so the file order of
        // the values decides the language order, not the numbers in the keys.
        if (section.compare(QLatin1String("Languages"), Qt::CaseInsensitive) == 0) {
            if (!value.isEmpty() && !declared.contains(value))
                declared.append(value);
        } else {
            m_texts[section].insert(key, value);
        }
    }
    // A declared name without a section of its own yields only defaults, because text() then finds
    // an empty table.
    m_languages = declared.isEmpty() ? sectionOrder : declared;
    m_languageIndex = m_languages.isEmpty() ? -1 : 0;
    return true;
}

bool GridLocalizer::loadFromFolder(const QString& folder)
{
    const QString path = QDir(folder).filePath(fileName());
    if (!QFileInfo(path).isFile() || !load(path))
        return false;
    // Index 1 is the second language; with only one language the clamp picks index 0.
    setLanguageIndex(1);
    setActive(true);
    return true;
}

void GridLocalizer::setLanguageIndex(int index)
{
    if (m_languages.isEmpty()) {
        m_languageIndex = -1;
        return;
    }
    // With three languages, 5 gives 2 and -4 gives 0.
    m_languageIndex = std::clamp(index, 0, int(m_languages.size()) - 1);
}

QString GridLocalizer::languageName() const
{
    return m_languageIndex >= 0 ? m_languages.at(m_languageIndex) : QString();
}

void GridLocalizer::reset()
{
    m_languages.clear();
    m_texts.clear();
    m_languageIndex = -1;
    m_active = false;
}

} // namespace i18n
