#pragma once

#include "platform/Result.h"

#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace mv {

// Carries the message text from the thread that writes it (base64 of the photo files, headers)
// to the connection's thread, which encrypts and sends it, so that the two run at the same time.
// The text goes through a few buffers that are filled, sent and filled again: memory stays the
// same whatever the size of the message. Bytes come out exactly as they went in, in order.
//
// The writing side calls push() for every piece and finish() once at the end; the sending side
// waits with waitForText(), sends front() and hands the buffer back with release(). close() ends
// the exchange from the sending side (cancel, socket failure): push() then returns false at once.
class MessagePipe
{
  public:
    static constexpr int kBufferCount = 4;
    static constexpr qsizetype kBufferCapacity = 128 * 1024;

    MessagePipe();

    // Writing side. Copies the bytes, waiting for a free buffer when all are full; false once
    // the sending side closed the pipe.
    bool push(const char* data, qsizetype size);
    // The text is complete (or could not be produced): hands over the last, partly filled buffer
    // when the status is a success, else drops it.
    void finish(Status status);

    // Sending side. Waits at most timeoutMs for a filled buffer or for the end; false when
    // neither came in time.
    bool waitForText(int timeoutMs);
    // No more text to send: the writer finished and every buffer was sent, or the writer failed.
    bool atEnd() const;
    // The oldest filled buffer; valid until release().
    QByteArrayView front() const;
    void release();
    // The writer's status, once atEnd().
    Status status() const;
    void close();

  private:
    struct Filled
    {
        int buffer = 0;
        qsizetype size = 0;
    };

    void handOver(); // with the lock held

    mutable std::mutex m_mutex;
    std::condition_variable m_readable; // the sending side waits for text
    std::condition_variable m_writable; // the writing side waits for a free buffer
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_free;
    std::deque<Filled> m_filled;
    int m_filling = -1; // the buffer the writing side fills, owned by it
    qsizetype m_fillingUsed = 0;
    bool m_finished = false;
    bool m_closed = false;
    Status m_status;
};

} // namespace mv
