/*
 * Brings mail domains into one form and matches an address's domain against the profiles' domain
 * lists. normalizedMailDomain is the common form behind addressDomain, serverHostDomain and the
 * lists read from server profiles, so a plain string comparison decides.
 */
#include "mailsettings/profiles/ServerSuggestion.h"

#include <QUrl>

namespace mv {

QString normalizedMailDomain(const QString& domain)
{
    QString text = domain.trimmed();
    if (text.startsWith(u'@'))
        text.remove(0, 1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    for (const QChar c : std::as_const(text)) {
        // Blanks, address literals ("[192.0.2.1]") and the characters of an address are no part
        // of a domain name; toAce would pass some of them.
        if (c.isSpace() || c == u'[' || c == u']' || c == u'@' || c == u'<' || c == u'>' ||
            c == u'/' || c == u'\\' || c == u':')
            return {};
    }
    // toAce writes internationalised labels as "xn--" labels and gives an empty result for text it
    // cannot convert.
    const QByteArray ace = QUrl::toAce(text);
    if (ace.isEmpty())
        return {};
    const QString result = QString::fromLatin1(ace).toLower();
    // Splitting "a..b" gives ["a", "", "b"], and the empty label refuses it.
    if (result.split(u'.').contains(QString()))
        return {}; // an empty label: "a..b", ".a"
    return result;
}

QString addressDomain(const QString& address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0)
        return {};
    return normalizedMailDomain(address.mid(at + 1));
}

QString serverHostDomain(const QString& smtpServer)
{
    const QString host = normalizedMailDomain(smtpServer);
    const QStringList labels = host.split(u'.');
    // Fewer than three labels leaves too little after the first is dropped: "gmail.com" serves no
    // domain.
    if (host.isEmpty() || labels.size() < 3)
        return {};
    bool numeric = true;
    for (const QString& label : labels) {
        bool isNumber = false;
        // A text counts as an IPv4 address only when every label is a number.
        label.toUInt(&isNumber);
        numeric = numeric && isNumber;
    }
    if (numeric)
        return {}; // an IPv4 address
    // Drops the first label: "smtp.mail.example.org" gives "mail.example.org".
    return labels.mid(1).join(u'.');
}

int suggestedServer(const QList<MailServerItem>& servers, const QString& address)
{
    const QString domain = addressDomain(address);
    if (domain.isEmpty())
        return -1;
    for (qsizetype i = 0; i < servers.size(); ++i) {
        // The first profile in list order wins; the custom server is never suggested, whatever its
        // domains.
        if (!servers.at(i).isCustom() && servers.at(i).domains.contains(domain))
            return int(i);
    }
    return -1;
}

} // namespace mv
