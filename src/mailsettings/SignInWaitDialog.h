#pragma once

#include "hostlink/GuardedEvents.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mv {

class OAuth2SignIn;

// The window that waits while the user signs in in the browser (object name "fsSignIn"): what to
// do, the sign-in page's link to copy for a browser that never opened ("eSignInLink", "Copy
// link" "bCopyLink") and Cancel ("bCancel", also Escape and the close box), which ends the
// sign-in. The window closes itself once the sign-in has finished.
class SignInWaitDialog : public GuardedEvents<QDialog>
{
    Q_OBJECT

  public:
    SignInWaitDialog(OAuth2SignIn& signIn, const QUrl& url, QWidget* parent = nullptr);

    void reject() override;

  private:
    OAuth2SignIn& m_signIn;
    QLabel* m_text = nullptr;        // "lSignInText"
    QLineEdit* m_link = nullptr;     // "eSignInLink"
    QPushButton* m_copy = nullptr;   // "bCopyLink"
    QPushButton* m_cancel = nullptr; // "bCancel"
};

} // namespace mv
