/*
 * Draws delivery progress on a single terminal line that is rewritten in place with carriage
 * returns. workBegin starts the timers and draws an empty bar. work redraws at most once every 100
 * ms, always drawing the final update, and then finish ends the line. m_lastLength records the
 * drawn length, so a shorter line is padded over the longer one and eraseLine knows how much to
 * blank. When disabled, nothing is printed, but the line state is still reset.
 */
#include "tools/mailvane-send/TerminalProgress.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace mv {

namespace {

QString bytes(qint64 bytes)
{
    // SI format: powers of 1000, one decimal.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

constexpr qint64 kRedrawIntervalMs = 100;

} // namespace

QString progressLine(qint64 sent, qint64 total, qint64 elapsedNs, int width)
{
    // A total of zero shows a full bar. With 45 of 100 bytes and width 30, fraction is 0.45 and
    // full is 13, because int cuts off, leaving 17 dashes.
    const double fraction = total > 0 ? std::clamp(double(sent) / double(total), 0.0, 1.0) : 1.0;
    const int full = int(fraction * width);
    //: %1 and %2 are sizes such as "1.5 MB".
    QString line = QLatin1Char('[') + QString(full, u'#') + QString(width - full, u'-') +
                   QStringLiteral("] ") +
                   QCoreApplication::translate("mv::TerminalProgress", "%1 of %2")
                       .arg(bytes(sent), bytes(total));
    // Mean rate since workBegin: 50,000,000 bytes after 2e9 ns gives 25 MB/s.
    if (elapsedNs > 0)
        //: The speed of the upload; %1 is a size such as "1.5 MB".
        line += QCoreApplication::translate("mv::TerminalProgress", ", %1/s")
                    .arg(bytes(qint64(double(sent) * 1e9 / double(elapsedNs))));
    return line;
}

TerminalProgress::TerminalProgress(std::FILE* stream, bool enabled, std::function<bool()> cancelled)
    : m_stream(stream), m_enabled(enabled), m_cancelled(std::move(cancelled))
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::draw(const QString& line)
{
    if (!m_enabled)
        return;
    const QByteArray text = line.toUtf8();
    // Blanks over what is left of a longer earlier line.
    const int padding = std::max(0, m_lastLength - int(line.size()));
    // "%*s" with an empty string prints padding blanks after the text.
    std::fprintf(m_stream, "\r%s%*s", text.constData(), padding, "");
    std::fflush(m_stream);
    m_lastLength = int(line.size());
    m_lineOpen = true;
}

void TerminalProgress::showProgressText(const QString& text)
{
    draw(text);
}

void TerminalProgress::workBegin(qint64 total)
{
    m_total = total;
    m_upload.start();
    m_lastDraw.start();
    draw(progressLine(0, total, 0));
}

void TerminalProgress::work(qint64 sent)
{
    // Updates closer than 100 ms apart are skipped. An update with sent at or above the total is
    // always drawn, so the full bar is shown.
    if (sent < m_total && m_lastDraw.isValid() && m_lastDraw.elapsed() < kRedrawIntervalMs)
        return;
    m_lastDraw.restart();
    draw(progressLine(sent, m_total, m_upload.isValid() ? m_upload.nsecsElapsed() : 0));
    if (sent >= m_total)
        finish(); // the whole bar stays in view
}

bool TerminalProgress::cancelRequested()
{
    // An empty function means no cancellation.
    return m_cancelled && m_cancelled();
}

void TerminalProgress::eraseLine()
{
    if (m_enabled && m_lineOpen) {
        // Blanks the whole line, then returns to its start so the next output begins there.
        std::fprintf(m_stream, "\r%*s\r", m_lastLength, "");
        std::fflush(m_stream);
    }
    m_lineOpen = false;
    m_lastLength = 0;
}

// Prints a newline only while a line is open. Later calls, such as from the destructor after the
// bar is complete, print nothing more.
void TerminalProgress::finish()
{
    if (m_enabled && m_lineOpen)
        std::fputc('\n', m_stream);
    m_lineOpen = false;
    m_lastLength = 0;
}

} // namespace mv
