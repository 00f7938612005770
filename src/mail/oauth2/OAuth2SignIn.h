#pragma once

#include "mail/oauth2/LoopbackRedirect.h"
#include "mail/oauth2/OAuth2Provider.h"
#include "mail/oauth2/Pkce.h"
#include "mail/oauth2/TokenEndpoint.h"
#include "platform/Result.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace mv {

// One sign-in by the authorization code grant with PKCE (RFC 7636, S256) and a loopback
// redirect (RFC 8252): start() listens on 127.0.0.1 and gives the URL of the provider's sign-in
// page, which the caller opens in the system browser (QDesktopServices in the window layer; the
// user may also copy it). When the browser comes back, the state is checked, the code is
// exchanged for tokens and finished() is emitted once; result() then holds the tokens or the
// failure with the text the user is shown. cancel() ends the wait without a result (finished()
// is emitted, wasCancelled() is true). Runs in the thread it lives in, on its event loop.
class OAuth2SignIn : public QObject
{
    Q_OBJECT

  public:
    explicit OAuth2SignIn(OAuth2Provider provider, QObject* parent = nullptr);
    ~OAuth2SignIn() override;

    // loginHint: the address being signed in, passed on so that the provider can preselect it.
    Result<QUrl> start(const QString& loginHint = QString());
    void cancel();

    bool isFinished() const { return m_finished; }
    bool wasCancelled() const { return m_cancelled; }
    const Result<OAuth2Tokens>& result() const { return m_result; }
    const OAuth2Provider& provider() const { return m_provider; }

  signals:
    void finished();

  private:
    void browserAnswered(const QUrlQuery& query);
    void tokenReplyFinished();
    void finish(Result<OAuth2Tokens> result);

    OAuth2Provider m_provider;
    LoopbackRedirect m_redirect;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    Pkce m_pkce;
    QByteArray m_state;
    QDateTime m_requestedAt;
    bool m_finished = false;
    bool m_cancelled = false;
    Result<OAuth2Tokens> m_result;
};

} // namespace mv
