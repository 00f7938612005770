/*
 * Turns a server profile's XML into a MailServerItem. The document is parsed and its root name
 * checked, then each known child element goes through readValue, which pairs a text converter with
 * an optional range check and turns a bad value into a Failure naming the element and the raw
 * text. An "oauth2" child is read separately by readOAuth2, which demands a letters-and-digits
 * name and two endpoints that pass secureEndpoint. The first failure is returned and no partial
 * item comes back. Domains come from "domains" when present, otherwise from the server's host name
 * through serverHostDomain.
 */
#include "mailsettings/profiles/ServerDescription.h"

#include "mailsettings/profiles/ServerSuggestion.h"
#include "platform/xml/XmlDocument.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <optional>

namespace mv {

namespace {

constexpr char kRootElement[] = "mailserversettings";

// The message names the element and what it must hold, and the detail quotes the raw text: "abc"
// read as smtpport gives the detail "\"abc\"".
Failure wrongValue(const QString& element, const QString& expected, const QString& text)
{
    //: %1 is an element of the profile's XML ("smtpport"), %2 what it must hold ("true or false").
    return Failure{QCoreApplication::translate("mv::ServerDescription",
                                               "The server profile's \"%1\" is not %2.")
                       .arg(element, expected),
                   QStringLiteral("\"%1\"").arg(text)};
}

std::optional<int> integerValue(const QString& text)
{
    bool ok = false;
    // Base 10 after trimming, so " 587\n" gives 587, while "0x24b", "5.5" and a number too large
    // for int all fail; the range is left to readValue's acceptable check.
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> booleanValue(const QString& text)
{
    const QString value = text.trimmed();
    if (value.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Any number: "1", "0", "-1", "0.0".
    bool ok = false;
    // The C locale makes parsing independent of the user's locale, with "." as the decimal point.
    const double number = QLocale::c().toDouble(value, &ok);
    // Text that converts to infinity or NaN is not a Boolean.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // "-1" and "0.5" give true, "0" and "0.0" give false.
    return number != 0;
}

// Reads one element into field with convert; a missing element leaves the field as it is.
template <typename T, typename Convert>
Status readValue(const XmlDocument& document, const char* element, const QString& expected,
                 Convert convert, T& field, bool (*acceptable)(T) = nullptr)
{
    const std::optional<QString> text = document.childText(QLatin1String(element));
    if (!text)
        return {};
    const std::optional<T> value = convert(*text);
    // A null acceptable lets every converted value through; with one, a value it refuses fails
    // like text that does not convert.
    if (!value || (acceptable && !acceptable(*value)))
        return wrongValue(QLatin1String(element), expected, *text);
    // The field is written only after both checks pass, so a failing element leaves its default
    // untouched.
    field = *value;
    return {};
}

std::optional<qint64> byteCountValue(const QString& text)
{
    bool ok = false;
    // A 64-bit value, so a limit such as "5242880000" bytes, beyond the range of int, still
    // parses.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool isMessageSize(qint64 value)
{
    // Zero and negative limits are refused when written out; only a missing element leaves the
    // field as it was.
    return value >= 1;
}

bool isPort(int value)
{
    return value >= 1 && value <= 65535;
}

bool isConnectionType(int value)
{
    // Gives readValue a function of exactly bool(int) for its acceptable pointer.
    return isSecureConnectionType(value);
}

QStringList domainList(const QString& text)
{
    // Splits on any run of blanks, commas or semicolons; SkipEmptyParts drops the empty pieces a
    // leading or trailing separator would leave.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    QStringList domains;
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
        const QString domain = normalizedMailDomain(word);
        // Words that are not domain names normalise to empty and are dropped, and repeats are
        // dropped after normalising, keeping the first order: "Gmail.com,
        // googlemail.com;gmail.com" gives ["gmail.com", "googlemail.com"].
        if (!domain.isEmpty() && !domains.contains(domain))
            domains.append(domain);
    }
    return domains;
}

constexpr char kOAuth2Element[] = "oauth2";

std::optional<QString> oauth2Text(const XmlDocument& document, const char* name)
{
    const std::optional<QString> text =
        document.grandchildText(QLatin1String(kOAuth2Element), QLatin1String(name));
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

Failure wrongOAuth2Value(const char* element, const QString& expected, const QString& text)
{
    // The element is reported with its parent, for example "oauth2/tokenendpoint".
    return wrongValue(QStringLiteral("oauth2/") + QLatin1String(element), expected, text);
}

// An endpoint must be https: the code and the tokens travel through it. Plain http is taken
// only for a loopback address, where nothing leaves the computer (a provider run locally).
bool secureEndpoint(const QUrl& url)
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("::1"));
}

Result<QUrl> endpointValue(const XmlDocument& document, const char* element)
{
    // A missing endpoint becomes empty text, which has no scheme and so fails secureEndpoint
    // below.
    const QString text = oauth2Text(document, element).value_or(QString());
    // StrictMode makes QUrl refuse malformed text instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !secureEndpoint(url) || url.host().isEmpty())
        return wrongOAuth2Value(
            element, QCoreApplication::translate("mv::ServerDescription", "an https URL"), text);
    return url;
}

Result<OAuth2Provider> readOAuth2(const XmlDocument& document)
{
    OAuth2Provider provider;
    provider.name = oauth2Text(document, "name").value_or(QString());
    // Anchored at both ends, so the name must be non-empty ASCII letters and digits: "Mail2"
    // passes, "My Mail" and "" fail.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!word.match(provider.name).hasMatch())
        return wrongOAuth2Value(
            "name",
            QCoreApplication::translate("mv::ServerDescription", "a name of letters and digits"),
            provider.name);
    provider.signInWith = oauth2Text(document, "signinwith").value_or(QString());
    // A missing or empty "signinwith" falls back to the name.
    if (provider.signInWith.isEmpty())
        provider.signInWith = provider.name;
    // The authorization endpoint is checked first, so when both endpoints are bad only its failure
    // is reported.
    const Result<QUrl> authorization = endpointValue(document, "authorizationendpoint");
    if (!authorization)
        return authorization.failure();
    const Result<QUrl> token = endpointValue(document, "tokenendpoint");
    if (!token)
        return token.failure();
    provider.authorizationEndpoint = *authorization;
    provider.tokenEndpoint = *token;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A missing "scopes" yields an empty list.
    provider.scopes =
        oauth2Text(document, "scopes").value_or(QString()).split(blanks, Qt::SkipEmptyParts);
    provider.clientId = oauth2Text(document, "clientid").value_or(QString());
    provider.clientSecret = oauth2Text(document, "clientsecret").value_or(QString());
    // Only a present "passwordsaccepted" changes the provider's default.
    if (const std::optional<QString> accepted = oauth2Text(document, "passwordsaccepted")) {
        const std::optional<bool> value = booleanValue(*accepted);
        if (!value)
            //: The words "true" and "false" as written in the profile.
            return wrongOAuth2Value(
                "passwordsaccepted",
                QCoreApplication::translate("mv::ServerDescription", "true or false"), *accepted);
        provider.passwordsAccepted = *value;
    }
    return provider;
}

} // namespace

Result<MailServerItem> readServerDescription(const QByteArray& xml)
{
    const Result<XmlDocument> document = XmlDocument::parse(xml);
    if (!document)
        return Failure{QCoreApplication::translate("mv::ServerDescription",
                                                   "The server profile is not well-formed XML."),
                       document.failure().detail};
    // The root name must match exactly, letter case included.
    if (document->rootName() != QLatin1String(kRootElement))
        return Failure{QCoreApplication::translate("mv::ServerDescription",
                                                   "The document is not a server profile."),
                       QStringLiteral("root element \"%1\"").arg(document->rootName())};

    MailServerItem item;
    item.smtpServer = document->childText(QStringLiteral("smtpserver")).value_or(QString());
    // The server's name is trimmed; the description keeps its text as written.
    item.smtpServer = item.smtpServer.trimmed();
    item.description = document->childText(QStringLiteral("description")).value_or(QString());

    //: The words "true" and "false" as written in the profile.
    const QString boolean = QCoreApplication::translate("mv::ServerDescription", "true or false");
    // The elements of this braced list are evaluated in order before the loop starts, so every
    // present element is read into item, and the loop then returns the first failure in the list's
    // order.
    for (const Status& read : {
             readValue(
                 *document, "smtpport",
                 QCoreApplication::translate("mv::ServerDescription", "a port number (1 to 65535)"),
                 integerValue, item.smtpPort, isPort),
             readValue(*document, "authentication", boolean, booleanValue, item.authentication),
             readValue(*document, "secureconnectiontype",
                       QCoreApplication::translate("mv::ServerDescription",
                                                   "a secure-connection type (0 to 3)"),
                       integerValue, item.secureConnection, isConnectionType),
             readValue(*document, "usernamewithoutservername", boolean, booleanValue,
                       item.usernameWithoutServerName),
             readValue(*document, "maxmessagesize",
                       QCoreApplication::translate("mv::ServerDescription",
                                                   "a message size in bytes (1 or more)"),
                       byteCountValue, item.maxMessageSize, isMessageSize),
         }) {
        if (!read)
            return read.failure();
    }

    // Without an "oauth2" child, item.oauth2 keeps its default.
    if (document->hasChild(QLatin1String(kOAuth2Element))) {
        Result<OAuth2Provider> oauth2 = readOAuth2(*document);
        if (!oauth2)
            return oauth2.failure();
        item.oauth2 = std::move(oauth2).value();
    }

    // A present but empty "domains" gives an empty list, serving no domain; only a missing one
    // falls back: "smtp.gmail.com" then gives ["gmail.com"], and "localhost" gives nothing.
    if (const std::optional<QString> domains = document->childText(QStringLiteral("domains")))
        item.domains = domainList(*domains);
    else if (const QString domain = serverHostDomain(item.smtpServer); !domain.isEmpty())
        item.domains = QStringList{domain};
    return item;
}

} // namespace mv
