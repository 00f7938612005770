/*
 * Shows a dialog while an OAuth2 sign-in runs in the browser: instructions, the sign-in link in a
 * read-only field, a button that copies the link, and Cancel. The dialog holds a reference to the
 * OAuth2SignIn, which must outlive it. The sign-in's finished signal accepts the dialog, and
 * reject cancels the sign-in before closing.
 */
#include "mailsettings/SignInWaitDialog.h"

#include "mail/oauth2/OAuth2SignIn.h"
#include "mail/oauth2/OAuth2Text.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv {

SignInWaitDialog::SignInWaitDialog(OAuth2SignIn& signIn, const QUrl& url, QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_signIn(signIn)
{
    setObjectName(QStringLiteral("fsSignIn"));
    const QString provider = signIn.provider().signInWith;
    setWindowTitle(OAuth2Text::signInWith(provider));
    m_text = new QLabel(tr("Sign in with %1 in your browser, then come back here. If no browser "
                           "opened, open this link in one:")
                            .arg(provider),
                        this);
    m_text->setObjectName(QStringLiteral("lSignInText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    // The fully encoded form keeps the link percent-encoded, so pasting it into a browser requests
    // the same URL.
    m_link = new QLineEdit(url.toString(QUrl::FullyEncoded), this);
    m_link->setObjectName(QStringLiteral("eSignInLink"));
    m_link->setReadOnly(true);
    m_link->setMinimumWidth(360);
    // The words above the link are what a screen reader says for it.
    m_text->setBuddy(m_link);
    m_copy = new QPushButton(tr("Copy link"), this);
    m_copy->setObjectName(QStringLiteral("bCopyLink"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("bCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_link);
    layout->addLayout(buttons);

    connect(m_copy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(m_link->text());
        // Selecting the field's text shows the user which text went to the clipboard.
        m_link->selectAll();
    });
    connect(m_cancel, &QPushButton::clicked, this, &SignInWaitDialog::reject);
    // Whatever the sign-in's outcome, finished closes the dialog as accepted, and the connection
    // ends when either object is destroyed.
    connect(&m_signIn, &OAuth2SignIn::finished, this, &SignInWaitDialog::accept);
}

void SignInWaitDialog::reject()
{
    m_signIn.cancel(); // emits finished, which would accept: the wait ends either way
    QDialog::reject();
}

} // namespace mv
