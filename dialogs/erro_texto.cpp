/*
 * Tests a message for the accounting marker, rewrites plain text with CR LF line ends, and builds
 * the technical-information block that goes to the clipboard.
 */
#include "dialogs/erro_texto.h"

#include <QStringList>

namespace morva::dialogs {

bool ehErroContabil(const QString& message) { return message.contains(kMarcadorContabil); }

QString memoText(const QString& plainText)
{
    // Empty input gives an empty text. Otherwise every split piece gains CR LF, the last one
    // included, so "a\nb" becomes "a\r\nb\r\n" and "a\n" becomes "a\r\n\r\n".
    if (plainText.isEmpty())
        return {};
    QString s;
    for (const QString& line : plainText.split(u'\n'))
        s += line + QStringLiteral("\r\n");
    return s;
}

QString informacoesTecnicas(const QString& memoWholeText, const QString& mensagemTecnica)
{
    const QStringList entries{QStringLiteral("****** Mensagem Exibida ******"), memoWholeText, QString(),
                              QStringLiteral("****** Mensagem Técnica ******"), mensagemTecnica};
    QString s;
    for (const QString& e : entries)
        s += e + QStringLiteral("\r\n");
    return s;
}

} // namespace morva::dialogs
