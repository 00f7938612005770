#pragma once

#include "mail/smtp/DeliveryObserver.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace mv {

// "[########------------] 45.2 MB of 100.3 MB, 812.4 MB/s": the bar of `width` cells, the
// bytes sent and the mean rate since the upload began (left out while no time has passed).
QString progressLine(qint64 sent, qint64 total, qint64 elapsedNs, int width = 30);

// Shows delivery on a terminal: the step under way, then a bar of the upload, redrawn in place
// at most ten times a second and left in view once complete. Silent when `enabled` is false
// (standard error is no terminal), so that scripts and logs get only the error texts. Cancellation
// comes from `cancelled`.
class TerminalProgress : public DeliveryObserver
{
  public:
    TerminalProgress(std::FILE* stream, bool enabled, std::function<bool()> cancelled);
    ~TerminalProgress() override;

    void showProgressText(const QString& text) override;
    void workBegin(qint64 total) override;
    void work(qint64 sent) override;
    bool cancelRequested() override;
    // Ends the line in use, so that what is printed next starts on a line of its own.
    void finish();
    // Removes the line in use (a step that needs no mention once all went well).
    void eraseLine();

  private:
    void draw(const QString& line);

    std::FILE* m_stream;
    bool m_enabled;
    std::function<bool()> m_cancelled;
    qint64 m_total = 0;
    QElapsedTimer m_upload;
    QElapsedTimer m_lastDraw;
    bool m_lineOpen = false;
    int m_lastLength = 0;
};

} // namespace mv
