#pragma once

#include "hostlink/GuardedEvents.h"
#include "mail/oauth2/OAuth2Provider.h"
#include "mailsettings/profiles/MailServerItem.h"
#include "settings/DeliverySettings.h"
#include "settings/MailSettings.h"

#include <QDialog>
#include <QImage>
#include <QList>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mv {

class ConnectionTestDialog;
class FrameTitleBox;
class OAuth2Session;
class ServerTileGrid;
class SettingsManager;

// The modal dialog "Mail settings" (object name "fsSMTP"): the sending account (address,
// password, display name) and the server: one of the profile tiles on the right, or a server of
// the user's own with port, secure connection and a separate logon. Every control carries its
// designed object name.
//
// It shows the composer's MailSettings record and the store's "Delivery" settings (in the
// "Advanced" area), compares the controls with them (OK is enabled exactly while something
// differs) and on OK stores every changed field both in the store (passwords encrypted) and in
// the record, in a fixed order, the address first: an address that isPlausibleAddress rejects
// stores nothing and keeps the dialog open. Cancel, Escape and the close box store nothing.
// "Test connection" tries the values shown, stored or not, without sending anything.
//
// Choosing a profile's tile fills server, port, secure connection and "Use username without
// server name" from the profile; the custom server's tile fills the server's fields only. The
// dialog opens on what is stored: the tile of the profile whose server is stored chosen, or, for
// a server of the user's own, the custom server's tile chosen and "Use specific settings" ticked.
// The tile of the profile that serves the address being typed is pointed out, never chosen.
//
// A server whose profile says how to sign in with OAuth2 shows "Sign in with <provider>"
// ("bSignIn") with what is known of the sign-in ("lSignInState"), and no password field when the
// server takes no password. Signing in opens the sign-in page in the system browser and waits
// in a window with Cancel and the page's link (SignInWaitDialog); the refresh token it brings
// is kept as a secret (SecretStore). Test connection logs on with the sign-in (signing in first
// when there is none yet).
//
// Errors: those of the store and of the encryption end storing at the field that failed (the
// fields before it stay stored) and are reported like every error of the plug-in's windows.
class MailSettingsDialog : public GuardedEvents<QDialog>
{
    Q_OBJECT

  public:
    // settings and store must outlive the dialog; servers is the composer's server list (entry
    // 0 the custom server).
    MailSettingsDialog(SettingsManager& store, MailSettings& settings,
                       const QList<MailServerItem>& servers, QWidget* parent = nullptr);
    ~MailSettingsDialog() override;

    // Whether a control differs from the record or the delivery settings read at opening.
    bool hasChanges() const;
    // Stores what differs, in order; false (nothing stored) when the address was refused.
    bool storeChanges();

    // The values as the controls show them: what Test connection uses. A port that is not a
    // number from 1 to 65535 leaves the stored port.
    MailSettings editedMailSettings() const;
    DeliverySettings editedDeliverySettings() const;

    // The picture of the custom server's tile: "Custom SMTP Server" in grey on 150 x 60.
    static QImage customServerPicture(qreal devicePixelRatio);

  private:
    void setupAccountArea();
    void setupServerGroup();
    void setupServerPanel();
    void setupAdvancedArea();
    void setupButtons();
    void arrangeControls();
    void connectControls();
    void fillServerTiles();
    void fillFromSettings();
    int storedServerTile() const;

    void chooseServer(int tile);
    void useSpecificSettingsToggled();
    void useSpecificLogonToggled();
    void updateLogonControls();
    void updateOkButton();
    void updateSuggestion();
    void okClicked();
    void runConnectionTest();
    void browseForCaFile();

    int selectedSecureType() const;
    void checkSecureType(int type);
    std::optional<int> portNumber() const;
    bool deliveryChanged() const;
    void storeDeliveryChanges();
    void showError(const QString& text);

    // The sign-in (MailSettingsDialogSignIn.cpp).
    void setupSignIn();
    void updateSignIn();
    void signIn();
    // For Test connection: the access tokens of the sign-in when the server is an OAuth2 one
    // (signing in first when needed); false when the test must not run (no sign-in).
    bool prepareSignIn(ConnectionTestDialog& test);
    bool usesSignIn() const;
    std::optional<OAuth2Provider> signInOfServer(const QString& host) const;

    SettingsManager& m_store;
    MailSettings& m_settings;
    DeliverySettings m_delivery; // as read from the store at opening, then as stored
    const QList<MailServerItem>& m_servers;

    QLabel* m_addressLabel = nullptr;           // "lUsername"
    QLabel* m_addressStar = nullptr;            // "LStar"
    QLineEdit* m_address = nullptr;             // "eUserName"
    QCheckBox* m_nameWithoutServer = nullptr;   // "rbUsername"
    QLabel* m_passwordLabel = nullptr;          // "lPassword"
    QLabel* m_passwordStar = nullptr;           // "Label1"
    QLineEdit* m_password = nullptr;            // "ePassword"
    QLabel* m_fromNameLabel = nullptr;          // "Label2"
    QLineEdit* m_fromName = nullptr;            // "eFromName"
    QCheckBox* m_useSpecificSettings = nullptr; // "cbUseSpecific"
    FrameTitleBox* m_settingsGroup = nullptr;   // "SettingsGroupBox"
    QLabel* m_serverLabel = nullptr;            // "lSMTPServer"
    QLineEdit* m_server = nullptr;              // "eSMTPServer"
    QLabel* m_portLabel = nullptr;              // "lPort"
    QLineEdit* m_port = nullptr;                // "ePort"
    FrameTitleBox* m_secureBox = nullptr;       // "SecureBox"
    QLabel* m_secureLabel = nullptr;            // "LUse"
    QRadioButton* m_noSecure = nullptr;         // "cbNoSecure"
    QRadioButton* m_tlsIfAvailable = nullptr;   // "cbUseTLSavailbale"
    QRadioButton* m_tls = nullptr;              // "cbUseTLS"
    QRadioButton* m_ssl = nullptr;              // "cbUseSSL"
    QCheckBox* m_useSpecificLogon = nullptr;    // "cbUseSpecificLogon"
    QLabel* m_logonNameLabel = nullptr;         // "lSUsername"
    QLineEdit* m_logonName = nullptr;           // "eSUsername"
    QLabel* m_logonPasswordLabel = nullptr;     // "lSPassword"
    QLineEdit* m_logonPassword = nullptr;       // "eSPassword"
    QWidget* m_serverPanel = nullptr;           // "Panel1"
    QLabel* m_serverPanelHeader = nullptr;      // "Label3"
    ServerTileGrid* m_serverTiles = nullptr;    // "ServiceGrid"
    QPushButton* m_okButton = nullptr;          // "bOK"
    QPushButton* m_cancelButton = nullptr;      // "bCancel"

    QPushButton* m_advancedButton = nullptr;    // "bAdvanced"
    QPushButton* m_testButton = nullptr;        // "bTestConnection"
    QWidget* m_advancedArea = nullptr;          // "AdvancedBox"
    QSpinBox* m_connectTimeout = nullptr;       // "eConnectTimeout"
    QSpinBox* m_replyTimeout = nullptr;         // "eReplyTimeout"
    QLineEdit* m_caFile = nullptr;              // "eExtraCAFile"
    QPushButton* m_browseCaFile = nullptr;      // "bBrowseCAFile"
    QCheckBox* m_allowPlainTextLogon = nullptr; // "cbAllowPlainTextLogon"
    QList<QLabel*> m_advancedLabels;            // "lConnectTimeout", ...
    QPushButton* m_signIn = nullptr;            // "bSignIn"
    QLabel* m_signInState = nullptr;            // "lSignInState"
    std::optional<OAuth2Provider> m_oauth2;     // the sign-in of the server shown
    std::shared_ptr<OAuth2Session> m_session;   // after signing in, or from the stored token
    bool m_hasRefreshToken = false;             // one is stored for m_oauth2
    bool m_filled = false;
};

} // namespace mv
