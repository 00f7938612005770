/*
 * Builds each sign-in message the user reads through tr(), so translations apply, and fills in the
 * provider name with arg(). Several texts use %1 twice; one arg() fills both, since QString::arg
 * replaces every occurrence of the lowest marker.
 */
#include "mail/oauth2/OAuth2Text.h"

namespace mv {

QString OAuth2Text::signInWith(const QString& provider)
{
    return tr("Sign in with %1").arg(provider);
}

QString OAuth2Text::signInAgain(const QString& provider)
{
    return tr("The sign-in with %1 is no longer valid: it was withdrawn or has expired. Sign in "
              "with %1 again in the mail settings.")
        .arg(provider);
}

QString OAuth2Text::notSignedIn(const QString& provider)
{
    return tr("Mailvane is not signed in with %1. Sign in with %1 in the mail settings.")
        .arg(provider);
}

QString OAuth2Text::refused(const QString& provider, const QString& error,
                            const QString& description)
{
    // Without a description the text ends after the error code, so no empty ": " is left.
    if (description.isEmpty())
        return tr("%1 refused the sign-in (%2).").arg(provider, error);
    return tr("%1 refused the sign-in (%2): %3").arg(provider, error, description);
}

QString OAuth2Text::unreachable(const QString& provider)
{
    return tr("%1 could not be reached to sign in. Check the connection to the internet and try "
              "again.")
        .arg(provider);
}

QString OAuth2Text::unreadableAnswer(const QString& provider)
{
    return tr("%1 sent an answer to the sign-in that Mailvane cannot read.").arg(provider);
}

QString OAuth2Text::noClientId(const QString& provider)
{
    return tr("No client id for %1 is set, so Mailvane cannot sign in there. The user guide says "
              "how to register one (\"Signing in with OAuth2\").")
        .arg(provider);
}

QString OAuth2Text::wrongState()
{
    return tr("The browser returned an answer that does not belong to this sign-in. Sign in "
              "again.");
}

QString OAuth2Text::cannotListen()
{
    return tr("Mailvane could not wait for the browser's answer on this computer.");
}

QString OAuth2Text::browserPageTitle()
{
    return tr("Mailvane");
}

QString OAuth2Text::browserPageText()
{
    return tr("The sign-in has reached Mailvane. You can close this page.");
}

} // namespace mv
