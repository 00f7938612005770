/*
 * Runs testConnection on a QThread made for each test while the window stays responsive. The
 * thread gets a ThreadObserver that posts progress texts back to the window as queued calls and
 * reads the dialog's atomic cancel flag. The thread writes m_result and then wipes the passwords
 * of the dialog's settings copy. When the thread's finished signal arrives, exchangeEnded either
 * closes the window after a cancel or shows the result. State goes from Idle to Running, then
 * through Cancelling or straight to Finished, and reject and showProgressText check it so that
 * late texts and repeated clicks do nothing.
 */
#include "mailsettings/ConnectionTestDialog.h"

#include "platform/WipeSecret.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QThread>

#include <functional>

namespace mv {

namespace {

// Minimum width of the status text in pixels; longer texts wrap below it.
constexpr int kStatusWidth = 360;

// Runs on the test's thread: the progress texts go to the window through its event queue, the
// cancel flag is read as it is.
class ThreadObserver : public DeliveryObserver
{
  public:
    // The flag is held by reference: the dialog owns the atomic, and the observer lives only
    // inside the thread's function.
    ThreadObserver(std::function<void(const QString&)> showText, const std::atomic<bool>& cancel)
        : m_showText(std::move(showText)), m_cancel(cancel)
    {
    }

    // Called on the test's thread; m_showText only posts the text and does not touch widgets.
    void showProgressText(const QString& text) override { m_showText(text); }
    bool cancelRequested() override { return m_cancel.load(); }

  private:
    std::function<void(const QString&)> m_showText;
    const std::atomic<bool>& m_cancel;
};

} // namespace

ConnectionTestDialog::ConnectionTestDialog(const MailSettings& settings,
                                           const TransportOptions& options, QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_settings(settings), m_options(options)
{
    // Deep copies of the passwords, so that wiping them later wipes nothing the caller holds.
    m_settings.Password = QString(settings.Password.constData(), settings.Password.size());
    m_settings.SMTPPassword =
        QString(settings.SMTPPassword.constData(), settings.SMTPPassword.size());
    setObjectName(QStringLiteral("fsConnectionTest"));
    setWindowTitle(tr("Test connection"));
    if (parent)
        setFont(parent->font());

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("iResult"));
    // The style's message box icon size, so the result icon matches that of a standard message
    // box.
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setFixedSize(iconSize, iconSize);
    m_icon->hide(); // until there is a result to mark
    m_status = new QLabel(tr("Connecting to SMTP server..."), this);
    m_status->setObjectName(QStringLiteral("lStatus"));
    // Results name the server and the logon as typed or given by a profile.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(kStatusWidth);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("pbBusy"));
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_button = new QPushButton(tr("Cancel"), this);
    m_button->setObjectName(QStringLiteral("bCancel"));
    m_button->setMinimumSize(75, 25);
    // Goes to the overridden reject, so while a test runs the button asks for a cancel instead of
    // closing.
    connect(m_button, &QPushButton::clicked, this, &ConnectionTestDialog::reject);

    auto* rows = new QGridLayout(this);
    rows->setHorizontalSpacing(12);
    rows->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignTop);
    rows->addWidget(m_status, 0, 1);
    rows->addWidget(m_busy, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_button);
    rows->addLayout(buttons, 2, 0, 1, 2);
    rows->setSizeConstraint(QLayout::SetFixedSize);
}

ConnectionTestDialog::~ConnectionTestDialog()
{
    // The thread reads m_settings until it ends, and a QThread must not be destroyed while
    // running, so it is stopped before anything is wiped.
    stopAndWait();
    wipeSecret(m_settings.Password);
    wipeSecret(m_settings.SMTPPassword);
}

QString ConnectionTestDialog::statusText() const
{
    return m_status->text();
}

void ConnectionTestDialog::showEvent(QShowEvent* event)
{
    GuardedEvents<QDialog>::showEvent(event);
    // Starts only from Idle, so showing the window again after it was hidden does not start a
    // second test.
    if (m_state == State::Idle)
        start();
}

void ConnectionTestDialog::start()
{
    m_state = State::Running;
    // This lambda runs on the new thread and touches only the settings, options, token source,
    // cancel flag and result; widgets are reached only through queued calls.
    m_thread.reset(QThread::create([this] {
        ThreadObserver observer(
            [this](const QString& text) {
                // Queued to this object, so showProgressText runs on the window's thread; the text
                // is captured by value because the reference ends with the call.
                QMetaObject::invokeMethod(
                    this, [this, text] { showProgressText(text); }, Qt::QueuedConnection);
            },
            m_cancel);
        m_result = testConnection(m_settings, m_options, observer, m_accessToken);
        // Wiped as soon as the test is over instead of when the window goes; the destructor's
        // second wipe then finds them empty.
        wipeSecret(m_settings.Password);
        wipeSecret(m_settings.SMTPPassword);
    }));
    m_thread->setObjectName(QStringLiteral("ConnectionTest"));
    // finished is emitted on the test's thread, and with this object as receiver the slot runs
    // queued on the window's thread.
    connect(m_thread.get(), &QThread::finished, this, &ConnectionTestDialog::exchangeEnded);
    m_thread->start();
}

void ConnectionTestDialog::showProgressText(const QString& text)
{
    // Texts posted before finished can arrive after a cancel; in Cancelling the "Cancelling..."
    // text stays, and once Finished the result stays.
    if (m_state == State::Running)
        m_status->setText(text);
}

void ConnectionTestDialog::exchangeEnded()
{
    // By now the thread's function has returned, so m_result may be read here without a race.
    m_thread->wait(); // the result is complete once the thread has ended
    // A cancel asked for by the user closes the window even if the test ended first;
    // QDialog::reject is called directly to get past the override's state checks, and testFinished
    // is not emitted.
    if (m_state == State::Cancelling || m_result.cancelled()) {
        m_state = State::Finished;
        QDialog::reject();
        return;
    }
    m_state = State::Finished;
    m_busy->hide();
    const QStyle::StandardPixmap icon =
        m_result.ok() ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxCritical;
    m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(m_icon->size()));
    m_icon->show();
    m_status->setText(m_result.ok() ? m_result.value() : m_result.error());
    m_button->setText(tr("Close"));
    m_button->setEnabled(true);
    m_button->setDefault(true);
    m_button->setFocus();
    emit testFinished();
}

void ConnectionTestDialog::reject()
{
    // Only asks the thread to stop; the window closes later, in exchangeEnded, and the disabled
    // button prevents a second request.
    if (m_state == State::Running) {
        m_cancel = true;
        m_state = State::Cancelling;
        m_status->setText(tr("Cancelling..."));
        m_button->setEnabled(false);
        return;
    }
    // Escape and the close box do nothing while the thread is still winding down.
    if (m_state == State::Cancelling)
        return;
    QDialog::reject();
}

void ConnectionTestDialog::stopAndWait()
{
    // Set even when no test runs; only an existing thread is waited for.
    m_cancel = true;
    if (m_thread)
        m_thread->wait();
}

} // namespace mv
