#pragma once

#include <QCoreApplication>
#include <QString>

namespace mv {

// The texts of the sign-in the user reads. %1 is always the provider as the user knows it
// ("Microsoft", "Google"); texts from the provider arrive with their control characters replaced.
class OAuth2Text
{
    Q_DECLARE_TR_FUNCTIONS(OAuth2Text)

  public:
    static QString signInWith(const QString& provider);
    // The refresh token was revoked, has expired or is missing: only a new sign-in helps.
    static QString signInAgain(const QString& provider);
    // The server takes no password and no sign-in is stored.
    static QString notSignedIn(const QString& provider);
    // The provider refused; error is its code ("invalid_client"), description its own words.
    static QString refused(const QString& provider, const QString& error,
                           const QString& description);
    static QString unreachable(const QString& provider);
    static QString unreadableAnswer(const QString& provider);
    static QString noClientId(const QString& provider);
    static QString wrongState();
    static QString cannotListen();
    // The page the browser shows once it has handed the answer over.
    static QString browserPageTitle();
    static QString browserPageText();
};

} // namespace mv
