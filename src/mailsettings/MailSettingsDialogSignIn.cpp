// The mail settings dialog's OAuth2 sign-in: the button that replaces the password for servers
// that take none, the wait for the browser, and the access tokens Test connection logs on with.

#include "hostlink/ModalLoop.h"
#include "mail/oauth2/OAuth2ClientId.h"
#include "mail/oauth2/OAuth2Session.h"
#include "mail/oauth2/OAuth2SignIn.h"
#include "mail/oauth2/OAuth2Text.h"
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/SignInWaitDialog.h"
#include "mailsettings/profiles/ServerSignIn.h"
#include "settings/SecretStore.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mv {

namespace {

// The session of a sign-in: new refresh tokens the provider hands out replace the stored one.
std::shared_ptr<OAuth2Session> newSession(SettingsManager& store, const OAuth2Provider& provider,
                                          const QString& refreshToken)
{
    // The name is copied into the callback, but the store is captured by reference, so the store
    // has to outlive every holder of the session.
    const QString name = provider.refreshTokenName();
    return std::make_shared<OAuth2Session>(provider, refreshToken,
                                           [&store, name](const QString& token) {
                                               // Each renewed refresh token is written to the
                                               // secret store as it arrives, and the write's status
                                               // is what the callback returns to the session.
                                               return openSecretStore(store)->write(name, token);
                                           });
}

} // namespace

void MailSettingsDialog::setupSignIn()
{
    // Both controls start hidden; updateSignIn shows them only for a server whose profile has an
    // OAuth2 sign-in.
    m_signIn = new QPushButton(this);
    m_signIn->setObjectName(QStringLiteral("bSignIn"));
    m_signIn->setVisible(false);
    m_signInState = new QLabel(this);
    m_signInState->setObjectName(QStringLiteral("lSignInState"));
    m_signInState->setWordWrap(true);
    m_signInState->setTextFormat(Qt::PlainText);
    m_signInState->setVisible(false);
}

std::optional<OAuth2Provider> MailSettingsDialog::signInOfServer(const QString& host) const
{
    return mv::signInOfServer(m_servers, host);
}

// The server takes no password, or the user has signed in where a password would also do.
bool MailSettingsDialog::usesSignIn() const
{
    // For example, a provider that accepts passwords but has a stored refresh token counts as
    // signing in, while the same provider with no session and no token uses the password.
    return m_oauth2 && (!m_oauth2->passwordsAccepted || m_session || m_hasRefreshToken);
}

void MailSettingsDialog::updateSignIn()
{
    // Works from the server's text as shown, so the provider follows what the user has typed.
    std::optional<OAuth2Provider> provider = signInOfServer(m_server->text());
    if (provider) {
        try {
            // If the stored client id can't be read, the profile's provider is kept as it is, and
            // an empty client id then disables the button below.
            provider = withStoredClientId(m_store, *provider);
        } catch (...) {
            // An unreadable setting counts as none; the tile says what to do then.
        }
    }
    const QString name = provider ? provider->name : QString();
    // The session is dropped and the stored token reread only when the provider's name changes, so
    // the same provider keeps a session from an earlier sign-in.
    if (name != (m_oauth2 ? m_oauth2->name : QString())) {
        m_session.reset();
        m_hasRefreshToken = false;
        if (provider) {
            const Result<QString> stored =
                openSecretStore(m_store)->read(provider->refreshTokenName());
            // A failed read and an empty stored token both count as not signed in.
            m_hasRefreshToken = stored.ok() && !stored.value().isEmpty();
        }
    }
    m_oauth2 = provider;

    const bool shown = m_oauth2.has_value();
    // The password field stays for servers without a sign-in and for providers that also accept
    // passwords.
    const bool passwordShown = !shown || m_oauth2->passwordsAccepted;
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_passwordLabel, m_passwordStar, m_password})
        control->setVisible(passwordShown);
    m_signIn->setVisible(shown);
    m_signInState->setVisible(shown);
    if (!shown)
        return;
    const QString& who = m_oauth2->signInWith;
    m_signIn->setText(OAuth2Text::signInWith(who));
    // Without a client id a sign-in can't start, so the button is disabled and the state label
    // says why.
    m_signIn->setEnabled(!m_oauth2->clientId.isEmpty());
    if (m_oauth2->clientId.isEmpty())
        m_signInState->setText(OAuth2Text::noClientId(who));
    else if (m_session || m_hasRefreshToken)
        m_signInState->setText(tr("Signed in with %1.").arg(who));
    else
        m_signInState->setText(tr("Not signed in with %1 yet.").arg(who));
}

void MailSettingsDialog::signIn()
{
    if (!m_oauth2)
        return;
    // The token below is stored under this copied provider's name, the one the sign-in began with.
    const OAuth2Provider provider = *m_oauth2;
    OAuth2SignIn signIn(provider);
    const Result<QUrl> url = signIn.start(m_address->text().trimmed());
    if (!url) {
        showError(url.error());
        return;
    }
    // The browser is the user's: a page that never opens still has the link in the window.
    QDesktopServices::openUrl(*url);
    SignInWaitDialog wait(signIn, *url, this);
    // The sign-in may already be finished before the wait window would show; then the window is
    // never run.
    if (!signIn.isFinished())
        runModal(&wait);
    // A window closed before the sign-in finished cancels it, so the check below returns without
    // reporting an error.
    if (!signIn.isFinished())
        signIn.cancel();
    if (signIn.wasCancelled())
        return;
    const Result<OAuth2Tokens>& tokens = signIn.result();
    if (!tokens) {
        showError(tokens.error());
        return;
    }
    // When the provider hands out no refresh token, nothing is stored and m_hasRefreshToken keeps
    // its value.
    if (!tokens->refreshToken.isEmpty()) {
        const Status kept =
            openSecretStore(m_store)->write(provider.refreshTokenName(), tokens->refreshToken);
        if (!kept) {
            showError(kept.error());
            return;
        }
        m_hasRefreshToken = true;
    }
    // The session is made even with an empty refresh token and starts from the tokens just
    // received.
    m_session = newSession(m_store, provider, tokens->refreshToken);
    m_session->setTokens(*tokens);
    updateSignIn();
}

bool MailSettingsDialog::prepareSignIn(ConnectionTestDialog& test)
{
    // The provider is worked out again from the server shown, since the text may have changed
    // since the last update.
    updateSignIn();
    if (!usesSignIn())
        return true;
    // A token stored earlier becomes a session without asking the user to sign in again.
    if (!m_session && m_hasRefreshToken) {
        const Result<QString> stored = openSecretStore(m_store)->read(m_oauth2->refreshTokenName());
        if (!stored) {
            showError(stored.error());
            return false;
        }
        m_session = newSession(m_store, *m_oauth2, stored.value());
    }
    if (!m_session) {
        if (m_oauth2->clientId.isEmpty()) {
            showError(OAuth2Text::noClientId(m_oauth2->signInWith));
            return false;
        }
        // signIn reports its own errors; with no session afterwards the test does not run.
        signIn();
        if (!m_session)
            return false;
    }
    // The callback holds its own reference to the session, so tokens stay available to the test
    // even if m_session is later replaced.
    test.setAccessTokenSource([session = m_session] { return session->accessToken(); });
    return true;
}

} // namespace mv
