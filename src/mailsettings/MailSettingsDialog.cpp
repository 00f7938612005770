/*
 * Edits the mail account and the store's delivery settings in one window, starting from a
 * MailSettings record and a list of servers. The constructor builds the controls, lays them out
 * and connects their signals before filling them from the record, so the change handlers already
 * run while the fields are filled. Every edit calls updateOkButton, which enables OK only while
 * hasChanges finds a field that differs from the record or from the delivery settings read at
 * opening. OK writes only the changed values to the store and copies them into the record and
 * m_delivery. Test connection runs a ConnectionTestDialog on the values shown without storing
 * them. Tile 0 of the server grid is the custom server and the others are profiles, in the order
 * of the servers' list.
 */
#include "mailsettings/MailSettingsDialog.h"

#include "hostlink/ModalLoop.h"
#include "mail/mime/IsPlausibleAddress.h"
#include "mail/smtp/ConfigureTransport.h"
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/FrameTitleBox.h"
#include "mailsettings/ServerTileGrid.h"
#include "mailsettings/profiles/SecureConnectionType.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "mailsettings/profiles/ServerSuggestion.h"
#include "platform/WipeSecret.h"
#include "settings/SettingsManager.h"
#include "widgets/ScreenFit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace mv {

namespace {

// The designed sizes, in pixels at a scale of 1.
constexpr int kWindowFontPixels = 11;
constexpr int kAccountFieldWidth = 187;
constexpr int kServerFieldWidth = 121;
constexpr int kServerPanelWidth = 177;
constexpr int kPanelHeaderHeight = 20;
constexpr QSize kDialogButtonSize(75, 25);
// Logical size; customServerPicture scales it by the device pixel ratio.
constexpr QSize kCustomPictureSize(150, 60);
constexpr int kCustomPicturePixels = 12;
const QColor kPanelHeaderText(243, 243, 243);
const QColor kCustomPictureText(128, 128, 128);
const QColor kRequiredMark(Qt::red);

// A pixel size replaces the system font's point size, so the window's text is 11 pixels whatever
// size the system font has.
QFont windowFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kWindowFontPixels);
    return font;
}

// Returns the widget, so a control can be made, named and stored in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* newLabel(const char* name, const QString& text, QWidget* parent)
{
    return named(new QLabel(text, parent), name);
}

QLabel* newRequiredMark(const char* name, QWidget* parent)
{
    QLabel* mark = newLabel(name, QStringLiteral("*"), parent);
    // A copy of the palette is changed and set back; only WindowText changes, so only the star
    // turns red.
    QPalette colours = mark->palette();
    colours.setColor(QPalette::WindowText, kRequiredMark);
    mark->setPalette(colours);
    //: Tool tip of the red star beside a field that must be filled in.
    mark->setToolTip(QCoreApplication::translate("mv::MailSettingsDialog", "Required"));
    return mark;
}

QLineEdit* newEdit(const char* name, QWidget* parent, bool masked = false)
{
    auto* edit = named(new QLineEdit(parent), name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QSpinBox* newSecondsBox(const char* name, const char* path, QWidget* parent)
{
    auto* box = named(new QSpinBox(parent), name);
    const std::optional<IntegerRange> range = integerRange(QLatin1String(path));
    // Without a known range for the setting, the box accepts 1 up to the largest qint32.
    box->setRange(range ? range->lowest : 1,
                  range ? range->highest : std::numeric_limits<qint32>::max());
    //: The unit after a number of seconds, with the space before it.
    const QString seconds = QCoreApplication::translate("mv::MailSettingsDialog", " s");
    box->setSuffix(seconds);
    box->setAlignment(Qt::AlignRight);
    // Wide enough for a day in seconds, not for the largest number the setting may hold.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("99999") + seconds) +
                         36);
    // A maximum equal to the minimum fixes the width, so the box does not stretch in its grid
    // cell.
    box->setMaximumWidth(box->minimumWidth());
    return box;
}

// A label of the row before a control, read out with it.
void pairLabel(QLabel* label, QWidget* control)
{
    // The label's mnemonic moves focus to the control.
    label->setBuddy(control);
    // Colons are dropped from the read-out name: "Email address:" becomes "Email address".
    control->setAccessibleName(label->text().trimmed().remove(u':'));
}

} // namespace

MailSettingsDialog::MailSettingsDialog(SettingsManager& store, MailSettings& settings,
                                       const QList<MailServerItem>& servers, QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_store(store), m_settings(settings),
      m_delivery(readDeliverySettings(store)), m_servers(servers)
{
    setObjectName(QStringLiteral("fsSMTP"));
    setWindowTitle(tr("Mail settings"));
    setFont(windowFont());
    // arrangeControls and connectControls use every control, including m_signIn and m_signInState,
    // so all setups must run before them.
    setupAccountArea();
    setupSignIn();
    setupServerGroup();
    setupServerPanel();
    // Made in the order of the keyboard focus: the buttons' row, then the area below it.
    setupButtons();
    setupAdvancedArea();
    arrangeControls();
    connectControls();
    fillServerTiles();
    fillFromSettings();
    // Set only after filling, so updateSuggestion ignores the textChanged raised by putting the
    // stored address into the field.
    m_filled = true;
    // Open the advanced area when it holds something other than the defaults, so that what is
    // in effect can be seen.
    m_advancedButton->setChecked(m_delivery != DeliverySettings{});
    // Taller than a scaled small screen, the more so with the advanced area open.
    keepOnScreen(this);
}

MailSettingsDialog::~MailSettingsDialog() = default;

void MailSettingsDialog::setupAccountArea()
{
    m_addressLabel = newLabel("lUsername", tr("Email address:"), this);
    m_addressStar = newRequiredMark("LStar", this);
    m_address = newEdit("eUserName", this);
    m_nameWithoutServer =
        named(new QCheckBox(tr("Use username without server name"), this), "rbUsername");
    m_nameWithoutServer->setToolTip(tr("Log on with the part of the address before the \"@\""));
    m_passwordLabel = newLabel("lPassword", tr("Password:"), this);
    m_passwordStar = newRequiredMark("Label1", this);
    m_password = newEdit("ePassword", this, true);
    m_fromNameLabel = newLabel("Label2", tr("From name:"), this);
    m_fromName = newEdit("eFromName", this);
    pairLabel(m_addressLabel, m_address);
    pairLabel(m_passwordLabel, m_password);
    pairLabel(m_fromNameLabel, m_fromName);
    // One width for the three account fields.
    for (QLineEdit* edit : {m_address, m_password, m_fromName})
        edit->setMinimumWidth(kAccountFieldWidth);
}

void MailSettingsDialog::setupServerGroup()
{
    m_settingsGroup = named(new FrameTitleBox(this), "SettingsGroupBox");
    m_useSpecificSettings =
        named(new QCheckBox(tr("Use specific settings"), m_settingsGroup), "cbUseSpecific");
    m_serverLabel = newLabel("lSMTPServer", tr("SMTP server"), m_settingsGroup);
    m_server = newEdit("eSMTPServer", m_settingsGroup);
    m_portLabel = newLabel("lPort", tr("Port"), m_settingsGroup);
    m_port = newEdit("ePort", m_settingsGroup);
    pairLabel(m_serverLabel, m_server);
    pairLabel(m_portLabel, m_port);

    m_secureBox = named(new FrameTitleBox(m_settingsGroup), "SecureBox");
    m_secureLabel = newLabel("LUse", tr("Use secure connection"), m_secureBox);
    //: No secure connection.
    m_noSecure = named(new QRadioButton(tr("No"), m_secureBox), "cbNoSecure");
    m_tlsIfAvailable =
        named(new QRadioButton(tr("TLS, if available"), m_secureBox), "cbUseTLSavailbale");
    m_tls = named(new QRadioButton(tr("TLS"), m_secureBox), "cbUseTLS");
    m_ssl = named(new QRadioButton(tr("SSL"), m_secureBox), "cbUseSSL");
    // A starting choice, so exactly one radio button is checked even before fillFromSettings picks
    // the stored one.
    m_noSecure->setChecked(true);
    // "TLS, if available" and "SSL" both encrypt from the start (SecureConnectionType.h).
    const QString tlsAtConnect = tr("TLS from the start of the connection");
    m_tlsIfAvailable->setToolTip(tlsAtConnect);
    m_tls->setToolTip(tr("STARTTLS before the logon, required"));
    m_ssl->setToolTip(tlsAtConnect);

    m_useSpecificLogon =
        named(new QCheckBox(tr("Use specific SMTP logon"), m_settingsGroup), "cbUseSpecificLogon");
    m_logonNameLabel = newLabel("lSUsername", tr("Username:"), m_settingsGroup);
    m_logonName = newEdit("eSUsername", m_settingsGroup);
    m_logonPasswordLabel = newLabel("lSPassword", tr("Password:"), m_settingsGroup);
    m_logonPassword = newEdit("eSPassword", m_settingsGroup, true);
    pairLabel(m_logonNameLabel, m_logonName);
    pairLabel(m_logonPasswordLabel, m_logonPassword);
    // Replaces the "Password" name that pairLabel just gave, so it can be told apart from the
    // account's password field.
    m_logonPassword->setAccessibleName(tr("SMTP logon password"));
    for (QLineEdit* edit : {m_server, m_port, m_logonName, m_logonPassword})
        edit->setMinimumWidth(kServerFieldWidth);

    // As designed: the server's controls start disabled, shown with the stored values.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_serverLabel, m_portLabel, m_server, m_port, m_ssl, m_useSpecificLogon, m_noSecure,
             m_tlsIfAvailable, m_tls, m_secureBox, m_secureLabel, m_logonNameLabel,
             m_logonPasswordLabel, m_logonName, m_logonPassword})
        control->setEnabled(false);
}

void MailSettingsDialog::setupServerPanel()
{
    auto* panel = named(new QFrame(this), "Panel1");
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_serverPanel = panel;
    m_serverPanelHeader = newLabel("Label3", tr(" Choose server:"), panel);
    m_serverPanelHeader->setFixedHeight(kPanelHeaderHeight);
    // Without auto-fill the Window colour set below would not paint the header's background.
    m_serverPanelHeader->setAutoFillBackground(true);
    QPalette colours = m_serverPanelHeader->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    colours.setColor(QPalette::WindowText, kPanelHeaderText);
    m_serverPanelHeader->setPalette(colours);
    m_serverTiles = named(new ServerTileGrid(panel), "ServiceGrid");
    m_serverTiles->setAccessibleName(tr("Choose server"));
    m_serverPanelHeader->setBuddy(m_serverTiles);

    auto* column = new QVBoxLayout(panel);
    const int frame = panel->frameWidth();
    column->setContentsMargins(frame, frame, frame, frame);
    column->setSpacing(0);
    column->addWidget(m_serverPanelHeader);
    column->addWidget(m_serverTiles, 1);
    // At least the designed width, wider when the tiles need more room plus the frame on both
    // sides.
    panel->setFixedWidth(
        qMax(kServerPanelWidth, m_serverTiles->minimumSizeHint().width() + 2 * frame));
}

void MailSettingsDialog::setupAdvancedArea()
{
    auto* box = named(new QGroupBox(tr("Advanced"), this), "AdvancedBox");
    m_advancedArea = box;
    auto* connectLabel = newLabel("lConnectTimeout", tr("Time limit to connect:"), box);
    // Each box takes its range from the store's definition of its setting.
    m_connectTimeout = newSecondsBox("eConnectTimeout", param::kConnectTimeout, box);
    auto* replyLabel = newLabel("lReplyTimeout", tr("Time limit for replies:"), box);
    m_replyTimeout = newSecondsBox("eReplyTimeout", param::kReplyTimeout, box);
    auto* caLabel = newLabel("lExtraCAFile", tr("Extra CA file:"), box);
    m_caFile = newEdit("eExtraCAFile", box);
    m_caFile->setPlaceholderText(tr("None: the system's CAs only"));
    m_caFile->setToolTip(
        tr("A PEM file with the certificate of the authority that signed your server's "
           "certificate, for a server the system does not trust"));
    m_browseCaFile = named(new QPushButton(tr("&Browse..."), box), "bBrowseCAFile");
    // Off, so Enter in the CA field goes to OK, the default button, and does not open the file
    // dialog.
    m_browseCaFile->setAutoDefault(false);
    m_allowPlainTextLogon =
        named(new QCheckBox(tr("Allow sending the password unencrypted to a server "
                               "on another machine (unsafe)"),
                            box),
              "cbAllowPlainTextLogon");
    m_connectTimeout->setToolTip(tr("How long to wait for the server to accept the connection"));
    m_replyTimeout->setToolTip(tr("How long to wait for each reply of the server"));
    pairLabel(connectLabel, m_connectTimeout);
    pairLabel(replyLabel, m_replyTimeout);
    pairLabel(caLabel, m_caFile);
    m_advancedLabels = {connectLabel, replyLabel, caLabel};

    // Columns: connect label and box, a stretching spacer at least 12 pixels wide, then the reply
    // label and box; the CA row spans columns 1 to 4 and the check box spans all five.
    auto* rows = new QGridLayout(box);
    rows->addWidget(connectLabel, 0, 0);
    rows->addWidget(m_connectTimeout, 0, 1);
    rows->addWidget(replyLabel, 0, 3);
    rows->addWidget(m_replyTimeout, 0, 4);
    rows->setColumnStretch(2, 1);
    rows->setColumnMinimumWidth(2, 12);
    rows->addWidget(caLabel, 1, 0);
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(m_caFile, 1);
    caRow->addWidget(m_browseCaFile);
    rows->addLayout(caRow, 1, 1, 1, 4);
    rows->addWidget(m_allowPlainTextLogon, 2, 0, 1, 5);
    // Hidden until Advanced is toggled on; the constructor toggles it when the delivery settings
    // differ from the defaults.
    box->setVisible(false);
}

void MailSettingsDialog::setupButtons()
{
    m_advancedButton = named(new QPushButton(tr("&Advanced"), this), "bAdvanced");
    m_testButton = named(new QPushButton(tr("&Test connection"), this), "bTestConnection");
    m_okButton = named(new QPushButton(tr("OK"), this), "bOK");
    m_cancelButton = named(new QPushButton(tr("Cancel"), this), "bCancel");
    m_testButton->setToolTip(
        tr("Connect and log on with the settings shown, saved or not; nothing is sent"));
    m_advancedButton->setCheckable(true);
    for (QPushButton* button : {m_okButton, m_cancelButton})
        button->setMinimumSize(kDialogButtonSize);
    // Without auto-default no button takes over as default when it gets focus, so Enter stays with
    // OK.
    for (QPushButton* button : {m_advancedButton, m_testButton, m_okButton, m_cancelButton})
        button->setAutoDefault(false);
    // Enter in a field is OK, when there is something to store.
    m_okButton->setDefault(true);
    // Starts disabled; updateOkButton enables it once something differs.
    m_okButton->setEnabled(false);
}

void MailSettingsDialog::arrangeControls()
{
    auto* account = new QGridLayout;
    account->setContentsMargins(10, 0, 0, 0);
    account->setHorizontalSpacing(8);
    // Label, then the red star right after it, then a stretch, so the pair stays to the left of
    // the column.
    const auto labelWithMark = [](QLabel* label, QLabel* mark) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(label);
        row->addWidget(mark);
        row->addStretch(1);
        return row;
    };
    account->addLayout(labelWithMark(m_addressLabel, m_addressStar), 0, 0);
    account->addWidget(m_address, 0, 1);
    account->addWidget(m_nameWithoutServer, 1, 1);
    account->addLayout(labelWithMark(m_passwordLabel, m_passwordStar), 2, 0);
    account->addWidget(m_password, 2, 1);
    account->addWidget(m_signIn, 3, 1, Qt::AlignLeft);
    account->addWidget(m_signInState, 4, 1);
    account->addWidget(m_fromNameLabel, 5, 0);
    account->addWidget(m_fromName, 5, 1);

    auto* secureRow = new QHBoxLayout(m_secureBox);
    // No top margin: the FrameTitleBox sets the top margin from its title's height.
    secureRow->setContentsMargins(8, 0, 8, 6);
    secureRow->setSpacing(10);
    for (QRadioButton* radio : {m_noSecure, m_tlsIfAvailable, m_tls, m_ssl})
        secureRow->addWidget(radio);
    secureRow->addStretch(1);
    // Set after the layout exists, because placeTitle adjusts the top margin only when the box has
    // a layout.
    m_secureBox->setTitleWidget(m_secureLabel);

    auto* server = new QGridLayout(m_settingsGroup);
    server->setContentsMargins(9, 0, 9, 8);
    server->setHorizontalSpacing(8);
    server->addWidget(m_serverLabel, 0, 0);
    server->addWidget(m_server, 0, 1);
    server->addWidget(m_portLabel, 1, 0);
    server->addWidget(m_port, 1, 1);
    server->addWidget(m_secureBox, 2, 0, 1, 2);
    server->addWidget(m_useSpecificLogon, 3, 0, 1, 2);
    server->addWidget(m_logonNameLabel, 4, 0);
    server->addWidget(m_logonName, 4, 1);
    server->addWidget(m_logonPasswordLabel, 5, 0);
    server->addWidget(m_logonPassword, 5, 1);
    // Also after the grid layout is made, for the same reason as the secure box's title.
    m_settingsGroup->setTitleWidget(m_useSpecificSettings);

    // The fields of both areas start at one line, as designed: the label columns are as wide as
    // the widest label of either, less the box's own indent for the server's.
    int labelWidth = 0;
    // The label-with-star rows of the account area count with their stars.
    for (QLayout* row :
         {account->itemAtPosition(0, 0)->layout(), account->itemAtPosition(2, 0)->layout()})
        labelWidth = qMax(labelWidth, row->sizeHint().width());
    for (QLabel* label :
         {m_fromNameLabel, m_serverLabel, m_portLabel, m_logonNameLabel, m_logonPasswordLabel})
        labelWidth = qMax(labelWidth, label->sizeHint().width());
    // With the group's own contents margin at 0 this is 9, the grid's left margin.
    const int boxIndent =
        server->contentsMargins().left() + m_settingsGroup->contentsMargins().left();
    // With label width 80: the account fields start at 10 + 79 + 8 = 97 and the server fields at 0
    // + 9 + 80 + 8 = 97, so both line up.
    account->setColumnMinimumWidth(0, labelWidth + boxIndent - account->contentsMargins().left());
    server->setColumnMinimumWidth(0, labelWidth);

    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    left->addLayout(account);
    left->addWidget(m_settingsGroup);
    left->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_advancedButton);
    buttons->addWidget(m_testButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* window = new QGridLayout(this);
    window->setContentsMargins(8, 12, 8, 8);
    window->setHorizontalSpacing(9);
    window->setVerticalSpacing(9);
    window->addLayout(left, 0, 0);
    // The server panel fills column 1 beside the account and server areas, in row 0 only.
    window->addWidget(m_serverPanel, 0, 1);
    window->addLayout(buttons, 1, 0, 1, 2);
    window->addWidget(m_advancedArea, 2, 0, 1, 2);
    // A fixed dialog border: the window is as large as its controls need, with or without the
    // advanced area.
    window->setSizeConstraint(QLayout::SetFixedSize);
}

void MailSettingsDialog::connectControls()
{
    for (QLineEdit* edit : {m_address, m_password, m_fromName, m_server, m_port, m_logonName,
                            m_logonPassword, m_caFile}) {
        // Both signals run the same check.
        connect(edit, &QLineEdit::textChanged, this, &MailSettingsDialog::updateOkButton);
        connect(edit, &QLineEdit::editingFinished, this, &MailSettingsDialog::updateOkButton);
    }
    for (QRadioButton* radio : {m_noSecure, m_tlsIfAvailable, m_tls, m_ssl})
        connect(radio, &QRadioButton::toggled, this, &MailSettingsDialog::updateOkButton);
    // Toggling the name rule alone changes what OK would store, so it is checked as well.
    connect(m_nameWithoutServer, &QCheckBox::toggled, this, &MailSettingsDialog::updateOkButton);
    connect(m_allowPlainTextLogon, &QCheckBox::toggled, this, &MailSettingsDialog::updateOkButton);
    for (QSpinBox* box : {m_connectTimeout, m_replyTimeout})
        connect(box, &QSpinBox::valueChanged, this, &MailSettingsDialog::updateOkButton);
    connect(m_useSpecificSettings, &QCheckBox::toggled, this,
            &MailSettingsDialog::useSpecificSettingsToggled);
    connect(m_useSpecificLogon, &QCheckBox::toggled, this,
            &MailSettingsDialog::useSpecificLogonToggled);
    connect(m_address, &QLineEdit::textChanged, this, &MailSettingsDialog::updateSuggestion);
    connect(m_serverTiles, &ServerTileGrid::tileChosen, this, &MailSettingsDialog::chooseServer);
    connect(m_okButton, &QPushButton::clicked, this, &MailSettingsDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The window's fixed size constraint then grows or shrinks it around the advanced area.
    connect(m_advancedButton, &QPushButton::toggled, m_advancedArea, &QWidget::setVisible);
    connect(m_testButton, &QPushButton::clicked, this, &MailSettingsDialog::runConnectionTest);
    // Changes of the server's text drive updateSignIn.
    connect(m_server, &QLineEdit::textChanged, this, &MailSettingsDialog::updateSignIn);
    connect(m_signIn, &QPushButton::clicked, this, &MailSettingsDialog::signIn);
    connect(m_browseCaFile, &QPushButton::clicked, this, &MailSettingsDialog::browseForCaFile);
}

QImage MailSettingsDialog::customServerPicture(qreal devicePixelRatio)
{
    // A ratio below 1 is raised to 1, so the picture never has fewer pixels than its logical size.
    const qreal ratio = qMax<qreal>(1, devicePixelRatio);
    // Sized in device pixels: 150 by 60 at a ratio of 1.5 gives 225 by 90, and with the ratio set
    // on the image the painter still draws in the logical 150 by 60 coordinates.
    QImage picture((QSizeF(kCustomPictureSize) * ratio).toSize(),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(kCustomPicturePixels);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(kCustomPictureText);
    const QString text = customServerItem().description;
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    // Centred in logical coordinates: text 100 wide and 15 high gives x 75 - 50 = 25 and y 30 - 7
    // = 23.
    const int x = kCustomPictureSize.width() / 2 - width / 2;
    const int y = kCustomPictureSize.height() / 2 - height / 2;
    painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, text);
    return picture;
}

void MailSettingsDialog::fillServerTiles()
{
    QList<QImage> pictures;
    QStringList toolTips;
    for (qsizetype i = 0; i < m_servers.size(); ++i) {
        const MailServerItem& server = m_servers[i];
        // The first server is the custom one: its tile shows drawn text instead of a logo.
        if (i == 0)
            pictures.append(customServerPicture(devicePixelRatioF()));
        else
            pictures.append(QImage::fromData(server.logo)); // a null image when it is no picture
        toolTips.append(server.description);
    }
    // The two lists run parallel to m_servers, so a tile's index is its server's index, which
    // chooseServer and storedServerTile rely on.
    m_serverTiles->setTiles(pictures, toolTips);
}

// Filling raises the controls' change notifications, so the handlers run as the fields are
// filled; OK ends up disabled as everything agrees with the record.
void MailSettingsDialog::fillFromSettings()
{
    m_address->setText(m_settings.UserName);
    m_password->setText(m_settings.Password);
    m_fromName->setText(m_settings.FromName);
    m_server->setText(m_settings.SMTPServer);
    m_port->setText(QString::number(m_settings.SMTPPort));
    // A stored type that is no known secure connection type shows as "No".
    checkSecureType(m_settings.SecureConnectionType);
    m_useSpecificLogon->setChecked(m_settings.UseSpecSMTP);
    m_nameWithoutServer->setChecked(m_settings.UseUsernameWithoutServer);
    m_logonName->setText(m_settings.SMTPUserName);
    m_logonPassword->setText(m_settings.SMTPPassword);

    m_connectTimeout->setValue(m_delivery.ConnectTimeout);
    m_replyTimeout->setValue(m_delivery.ReplyTimeout);
    m_caFile->setText(m_delivery.ExtraCAFile);
    m_allowPlainTextLogon->setChecked(m_delivery.AllowPlainTextLogon);
    // The server as stored: a profile's shows its tile chosen; any other is the user's own,
    // shown in the custom server's fields, ticked and open to editing.
    const int stored = storedServerTile();
    m_serverTiles->setChosenTile(stored);
    // setChecked emits toggled only on a change, and the box starts unticked, so for any tile but
    // 0 no handler runs; the two calls below cover that case.
    m_useSpecificSettings->setChecked(stored == 0);
    updateLogonControls();
    updateOkButton();
}

// The tile of the stored server: the profile with the same server, port and secure connection,
// else the custom server's (0); -1 when no server is stored.
int MailSettingsDialog::storedServerTile() const
{
    // Also -1 for a server of only spaces, and then no tile is chosen and the custom fields stay
    // unticked.
    if (m_settings.SMTPServer.trimmed().isEmpty() || m_servers.isEmpty())
        return -1;
    // Starts at 1 because tile 0, the custom server, matches anything not found among the
    // profiles.
    for (qsizetype i = 1; i < m_servers.size(); ++i) {
        const MailServerItem& profile = m_servers[i];
        // The stored name is trimmed and compared without case: " Mail.Host " matches a profile
        // named "mail.host" only when its port and secure type also match.
        if (profile.smtpServer.compare(m_settings.SMTPServer.trimmed(), Qt::CaseInsensitive) == 0 &&
            profile.smtpPort == m_settings.SMTPPort &&
            profile.secureConnection == m_settings.SecureConnectionType)
            return int(i);
    }
    return 0;
}

void MailSettingsDialog::chooseServer(int tile)
{
    // Guards against indexes outside the list, such as -1.
    if (tile < 0 || tile >= m_servers.size())
        return;
    const MailServerItem& server = m_servers[tile];
    // Ticking or unticking enables or disables the server fields through
    // useSpecificSettingsToggled, so a profile's values fill disabled fields.
    m_useSpecificSettings->setChecked(tile == 0);
    m_server->setText(server.smtpServer);
    m_port->setText(QString::number(server.smtpPort));
    checkSecureType(server.secureConnection);
    // The custom server is no account: how the user logs on stays as it is.
    if (tile != 0)
        m_nameWithoutServer->setChecked(server.usernameWithoutServerName);
}

void MailSettingsDialog::useSpecificSettingsToggled()
{
    const bool on = m_useSpecificSettings->isChecked();
    // The same controls that setupServerGroup disabled, except the four logon controls, which
    // updateLogonControls handles.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_serverLabel, m_portLabel, m_server, m_port, m_ssl, m_useSpecificLogon, m_noSecure,
             m_tlsIfAvailable, m_tls, m_secureBox, m_secureLabel})
        control->setEnabled(on);
    updateLogonControls();
    updateOkButton();
}

void MailSettingsDialog::useSpecificLogonToggled()
{
    updateLogonControls();
    updateOkButton();
}

void MailSettingsDialog::updateLogonControls()
{
    // The logon fields open only when both the server settings and the specific logon are ticked.
    const bool on = m_useSpecificSettings->isChecked() && m_useSpecificLogon->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_logonNameLabel, m_logonPasswordLabel,
                                                            m_logonName, m_logonPassword})
        control->setEnabled(on);
}

void MailSettingsDialog::updateOkButton()
{
    m_okButton->setEnabled(hasChanges());
}

void MailSettingsDialog::updateSuggestion()
{
    // The address shown at opening is not "typed": a tile pointed out then would look chosen.
    if (!m_filled)
        return;
    m_serverTiles->setSuggestedTile(suggestedServer(m_servers, m_address->text()));
}

int MailSettingsDialog::selectedSecureType() const
{
    // The radio buttons are exclusive, so at most one test succeeds; none checked counts as None.
    if (m_tlsIfAvailable->isChecked())
        return int(SecureConnectionType::TlsIfAvailable);
    if (m_tls->isChecked())
        return int(SecureConnectionType::Tls);
    if (m_ssl->isChecked())
        return int(SecureConnectionType::Ssl);
    return int(SecureConnectionType::None);
}

void MailSettingsDialog::checkSecureType(int type)
{
    // An unknown stored number checks "No", so selectedSecureType then differs from the record, OK
    // is enabled, and storing writes None.
    switch (isSecureConnectionType(type) ? SecureConnectionType(type)
                                         : SecureConnectionType::None) {
    case SecureConnectionType::None:
        m_noSecure->setChecked(true);
        break;
    case SecureConnectionType::TlsIfAvailable:
        m_tlsIfAvailable->setChecked(true);
        break;
    case SecureConnectionType::Tls:
        m_tls->setChecked(true);
        break;
    case SecureConnectionType::Ssl:
        m_ssl->setChecked(true);
        break;
    }
}

// A port the network cannot use counts like a word: unchanged, and never stored.
std::optional<int> MailSettingsDialog::portNumber() const
{
    bool number = false;
    const int port = m_port->text().toInt(&number);
    const std::optional<IntegerRange> range = integerRange(QLatin1String(param::kSMTPPort));
    // "", "abc" and a number outside the setting's range all give nullopt; without a known range
    // any int is accepted.
    if (!number || (range && (port < range->lowest || port > range->highest)))
        return std::nullopt;
    return port;
}

bool MailSettingsDialog::hasChanges() const
{
    const std::optional<int> port = portNumber();
    // Texts are compared as typed, untrimmed, so a space added to a field counts as a change.
    return m_address->text() != m_settings.UserName || m_password->text() != m_settings.Password ||
           m_fromName->text() != m_settings.FromName || m_server->text() != m_settings.SMTPServer ||
           (port && *port != m_settings.SMTPPort) ||
           selectedSecureType() != m_settings.SecureConnectionType ||
           m_useSpecificLogon->isChecked() != m_settings.UseSpecSMTP ||
           m_logonName->text() != m_settings.SMTPUserName ||
           m_logonPassword->text() != m_settings.SMTPPassword ||
           m_nameWithoutServer->isChecked() != m_settings.UseUsernameWithoutServer ||
           deliveryChanged();
}

bool MailSettingsDialog::deliveryChanged() const
{
    // Compared with the delivery settings read at opening, or with the ones last stored.
    return editedDeliverySettings() != m_delivery;
}

bool MailSettingsDialog::storeChanges()
{
    MailSettings& settings = m_settings;
    const QString address = m_address->text();
    // Checked only when changed, and first, so an invalid new address stops the store before
    // anything is written; an unchanged stored address is not checked again.
    if (address != settings.UserName) {
        if (!isPlausibleAddress(address)) {
            showError(tr("Invalid email address") + u'\r' + address);
            return false;
        }
        // The store is written before the record, so if a write throws, the record still holds
        // only what was written, and the later fields keep their old values.
        m_store.writeParameter(QLatin1String(param::kUserName), address);
        settings.UserName = address;
    }
    if (const QString password = m_password->text(); password != settings.Password) {
        // Passwords go through writePassword, not writeParameter.
        writePassword(m_store, QLatin1String(param::kPassword), password);
        settings.Password = password;
    }
    if (const bool without = m_nameWithoutServer->isChecked();
        without != settings.UseUsernameWithoutServer) {
        m_store.writeParameter(QLatin1String(param::kUseUsernameWithoutServer), without);
        settings.UseUsernameWithoutServer = without;
    }
    if (const QString name = m_fromName->text(); name != settings.FromName) {
        m_store.writeParameter(QLatin1String(param::kFromName), name);
        settings.FromName = name;
    }
    if (const QString server = m_server->text(); server != settings.SMTPServer) {
        m_store.writeParameter(QLatin1String(param::kSMTPServer), server);
        settings.SMTPServer = server;
    }
    // A port that cannot be used is skipped here without a message; the field keeps its text.
    if (const std::optional<int> port = portNumber(); port && *port != settings.SMTPPort) {
        // Written as a qint32, like the other numbers.
        m_store.writeParameter(QLatin1String(param::kSMTPPort), qint32(*port));
        settings.SMTPPort = *port;
    }
    if (const int type = selectedSecureType(); type != settings.SecureConnectionType) {
        m_store.writeParameter(QLatin1String(param::kSecureConnectionType), qint32(type));
        settings.SecureConnectionType = type;
    }
    if (const bool specific = m_useSpecificLogon->isChecked(); specific != settings.UseSpecSMTP) {
        m_store.writeParameter(QLatin1String(param::kUseSpecSMTP), specific);
        settings.UseSpecSMTP = specific;
    }
    if (const QString name = m_logonName->text(); name != settings.SMTPUserName) {
        m_store.writeParameter(QLatin1String(param::kSMTPUserName), name);
        settings.SMTPUserName = name;
    }
    if (const QString password = m_logonPassword->text(); password != settings.SMTPPassword) {
        writePassword(m_store, QLatin1String(param::kSMTPPassword), password);
        settings.SMTPPassword = password;
    }
    // Written after the account's values, once the address has passed its check.
    storeDeliveryChanges();
    return true;
}

void MailSettingsDialog::storeDeliveryChanges()
{
    const DeliverySettings edited = editedDeliverySettings();
    if (edited.ConnectTimeout != m_delivery.ConnectTimeout) {
        m_store.writeParameter(QLatin1String(param::kConnectTimeout),
                               qint32(edited.ConnectTimeout));
        // Updating m_delivery makes deliveryChanged false for what has been stored.
        m_delivery.ConnectTimeout = edited.ConnectTimeout;
    }
    if (edited.ReplyTimeout != m_delivery.ReplyTimeout) {
        m_store.writeParameter(QLatin1String(param::kReplyTimeout), qint32(edited.ReplyTimeout));
        m_delivery.ReplyTimeout = edited.ReplyTimeout;
    }
    if (edited.ExtraCAFile != m_delivery.ExtraCAFile) {
        m_store.writeParameter(QLatin1String(param::kExtraCAFile), edited.ExtraCAFile);
        m_delivery.ExtraCAFile = edited.ExtraCAFile;
    }
    if (edited.AllowPlainTextLogon != m_delivery.AllowPlainTextLogon) {
        m_store.writeParameter(QLatin1String(param::kAllowPlainTextLogon),
                               edited.AllowPlainTextLogon);
        m_delivery.AllowPlainTextLogon = edited.AllowPlainTextLogon;
    }
}

MailSettings MailSettingsDialog::editedMailSettings() const
{
    MailSettings edited;
    edited.UserName = m_address->text();
    edited.Password = m_password->text();
    edited.SMTPServer = m_server->text();
    edited.SecureConnectionType = selectedSecureType();
    // A port that cannot be used falls back to the stored one.
    edited.SMTPPort = portNumber().value_or(m_settings.SMTPPort);
    edited.SMTPUserName = m_logonName->text();
    edited.SMTPPassword = m_logonPassword->text();
    edited.UseSpecSMTP = m_useSpecificLogon->isChecked();
    edited.UseUsernameWithoutServer = m_nameWithoutServer->isChecked();
    edited.FromName = m_fromName->text();
    return edited;
}

DeliverySettings MailSettingsDialog::editedDeliverySettings() const
{
    DeliverySettings edited;
    edited.ConnectTimeout = m_connectTimeout->value();
    edited.ReplyTimeout = m_replyTimeout->value();
    edited.ExtraCAFile = m_caFile->text();
    edited.AllowPlainTextLogon = m_allowPlainTextLogon->isChecked();
    return edited;
}

// The result is OK only once everything is stored; an error of the store is reported here, as
// it happens inside the button's own event, and the dialog stays open.
void MailSettingsDialog::okClicked()
{
    try {
        // Accepted only when storeChanges returns true; after an invalid address the window stays
        // open with the error shown.
        if (storeChanges())
            accept();
    } catch (...) {
        reportException(this, std::current_exception());
    }
    // After success everything matches and OK is disabled; after an exception it reflects what is
    // still unstored.
    updateOkButton();
}

void MailSettingsDialog::runConnectionTest()
{
    const std::optional<IntegerRange> range = integerRange(QLatin1String(param::kSMTPPort));
    // The port is refused only when its setting has a known range; otherwise a non-number goes on,
    // and editedMailSettings uses the stored port instead.
    if (!portNumber() && range) {
        showError(
            tr("The port must be a number from %1 to %2.").arg(range->lowest).arg(range->highest));
        return;
    }
    MailSettings edited = editedMailSettings();
    // The test dialog deep-copies the passwords, so edited still holds its own copies, wiped below
    // on every path.
    ConnectionTestDialog test(edited, transportOptionsFrom(editedDeliverySettings()), this);
    // When prepareSignIn returns false the test is not run.
    if (!prepareSignIn(test)) {
        wipeSecret(edited.Password);
        wipeSecret(edited.SMTPPassword);
        return;
    }
    runModal(&test);
    // A stored password the server just accepted moves into the keyring.
    if (test.result().ok())
        keepLogonPasswordInKeyring(m_store, edited,
                                   edited.UseSpecSMTP ? edited.SMTPPassword : edited.Password);
    wipeSecret(edited.Password);
    wipeSecret(edited.SMTPPassword);
}

void MailSettingsDialog::browseForCaFile()
{
    // Opens at the path in the field; a cancelled dialog returns an empty name and the field keeps
    // its text.
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Extra CA file"), m_caFile->text(),
                                     tr("Certificates (*.pem *.crt *.cer);;All files (*)"));
    if (!file.isEmpty())
        m_caFile->setText(file);
}

void MailSettingsDialog::showError(const QString& text)
{
    // Modal, with a fixed window title and the critical icon.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Mailvane"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("MailSettingsError"));
    // Errors quote paths and the server's replies.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace mv
