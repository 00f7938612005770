#include "mail/SendProgressDialog.h"

#include "mail/progress/TimeLeft.h"
#include "platform/FormatByteSize.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <climits>

namespace mv {

SendProgressDialog::SendProgressDialog(QWidget* parent) : GuardedEvents<QDialog>(parent)
{
    setObjectName(QStringLiteral("fsProgress"));
    setWindowTitle(tr("Sending message..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(410, 106);

    m_info = new QLabel(tr("Connecting..."), this);
    m_info->setObjectName(QStringLiteral("LInfo"));
    m_info->setAlignment(Qt::AlignCenter);
    QFont bold = m_info->font();
    bold.setBold(true);
    m_info->setFont(bold);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("bCancel"));
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &SendProgressDialog::cancel);

    m_timeLeft = new QLabel(this);
    m_timeLeft->setObjectName(QStringLiteral("LTimeLeft"));
    m_timeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The button stays in the middle: the forecast takes the right-hand half beside it.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addWidget(m_timeLeft, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 10, 8, 8);
    layout->addWidget(m_info);
    layout->addWidget(m_progressBar);
    layout->addLayout(buttonRow);
}

SendProgressDialog::~SendProgressDialog() = default;

Status SendProgressDialog::run(BackgroundDelivery::Delivery delivery)
{
    m_delivery = std::make_unique<BackgroundDelivery>(std::move(delivery));
    connect(m_delivery.get(), &BackgroundDelivery::progressText, this,
            &SendProgressDialog::showText);
    connect(m_delivery.get(), &BackgroundDelivery::workBegan, this, &SendProgressDialog::beginWork);
    connect(m_delivery.get(), &BackgroundDelivery::workProgressed, this,
            &SendProgressDialog::showWork);
    connect(m_delivery.get(), &BackgroundDelivery::finished, this,
            &SendProgressDialog::deliveryFinished);
    m_busy = true;
    m_uploadComplete = false;
    m_cancelButton->setEnabled(true);
    exec();
    // The window closes itself once the delivery has returned; should anything else have closed
    // it first, the delivery is stopped here, and its result is taken only once it has returned.
    if (!m_delivery->isFinished()) {
        m_delivery->cancel();
        m_delivery->wait();
    }
    Status result = m_delivery->result();
    m_delivery.reset();
    m_busy = false;
    return result;
}

void SendProgressDialog::cancel()
{
    if (!m_delivery)
        return;
    m_delivery->cancel();
    m_cancelButton->setEnabled(false);
    if (m_uploadComplete)
        showAwaitingAnswer();
}

// Once the final "." has gone, a cancelled delivery waits for the server's answer (up to 10
// minutes): the server may already hold the message, and only its answer tells. Cancel stays
// off, as a second one could not undo it either.
void SendProgressDialog::showAwaitingAnswer()
{
    m_cancelButton->setEnabled(false);
    m_timeLeft->clear();
    showText(tr("Waiting for the server to confirm the message..."));
}

void SendProgressDialog::showEvent(QShowEvent* event)
{
    GuardedEvents<QDialog>::showEvent(event);
    // Centred on the screen the window opens on.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (m_delivery && !m_startedThisShowing) {
        m_startedThisShowing = true;
        m_delivery->start();
    }
}

void SendProgressDialog::hideEvent(QHideEvent* event)
{
    m_startedThisShowing = false;
    GuardedEvents<QDialog>::hideEvent(event);
}

// The close box asks the delivery to stop; the window closes once it has.
void SendProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        cancel();
        event->ignore();
        return;
    }
    GuardedEvents<QDialog>::closeEvent(event);
}

// Escape, as Cancel.
void SendProgressDialog::reject()
{
    if (m_busy) {
        cancel();
        return;
    }
    GuardedEvents<QDialog>::reject();
}

void SendProgressDialog::showText(const QString& text)
{
    m_info->setText(text);
}

void SendProgressDialog::beginWork(qint64 total)
{
    m_barShift = 0;
    while ((total >> m_barShift) > INT_MAX)
        ++m_barShift;
    m_uploadComplete = false;
    m_progressBar->setRange(0, barValue(total));
    m_progressBar->setValue(0);
    m_timeLeft->clear();
    m_upload.start();
}

void SendProgressDialog::showWork(qint64 sent, qint64 total)
{
    m_uploadComplete = sent >= total;
    if (m_uploadComplete && cancelRequested()) {
        m_progressBar->setValue(barValue(sent));
        showAwaitingAnswer();
        return;
    }
    //: %1 and %2 are byte sizes ("1.50 MBytes").
    showText(tr("Sending message (%1 of %2)").arg(formatByteSize(sent), formatByteSize(total)));
    m_progressBar->setValue(barValue(sent));
    const std::optional<qint64> left =
        TimeLeft::seconds(sent, total, m_upload.isValid() ? m_upload.elapsed() : 0);
    if (left && sent < total)
        m_timeLeft->setText(TimeLeft::text(*left));
    else
        m_timeLeft->clear();
}

void SendProgressDialog::deliveryFinished()
{
    m_busy = false;
    accept();
}

int SendProgressDialog::barValue(qint64 bytes) const
{
    return int(bytes >> m_barShift);
}

} // namespace mv
