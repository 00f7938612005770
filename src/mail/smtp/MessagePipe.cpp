/*
 * Moves buffer indices through three places: m_free, the writer's m_filling, then m_filled in
 * order, and back to m_free on release. One mutex guards the lists and flags. m_writable wakes the
 * writer when a buffer frees or the pipe closes, and m_readable wakes the sender when text or the
 * end arrives.
 */
#include "mail/smtp/MessagePipe.h"

#include <algorithm>
#include <chrono>

namespace mv {

MessagePipe::MessagePipe() : m_buffers(kBufferCount)
{
    for (int i = 0; i < kBufferCount; ++i) {
        m_buffers[i].resize(kBufferCapacity);
        m_free.push_back(i);
    }
}

bool MessagePipe::push(const char* data, qsizetype size)
{
    while (size > 0) {
        if (m_filling < 0) {
            std::unique_lock lock(m_mutex);
            m_writable.wait(lock, [this] { return m_closed || !m_free.empty(); });
            if (m_closed)
                return false;
            m_filling = m_free.back();
            m_free.pop_back();
            m_fillingUsed = 0;
        }
        // Copies what fits in the current buffer: 200 KiB pushed into an empty one fills 128 KiB,
        // hands it over, and puts the other 72 KiB into a fresh buffer.
        const qsizetype part = std::min(size, kBufferCapacity - m_fillingUsed);
        std::copy(data, data + part, m_buffers[m_filling].data() + m_fillingUsed);
        m_fillingUsed += part;
        data += part;
        size -= part;
        if (m_fillingUsed == kBufferCapacity) {
            std::lock_guard lock(m_mutex);
            if (m_closed)
                return false;
            handOver();
        }
    }
    // A cancel is noticed between pieces too, not only when the buffers run out.
    std::lock_guard lock(m_mutex);
    return !m_closed;
}

void MessagePipe::handOver()
{
    m_filled.push_back({m_filling, m_fillingUsed});
    m_filling = -1;
    m_fillingUsed = 0;
    m_readable.notify_one();
}

void MessagePipe::finish(Status status)
{
    std::lock_guard lock(m_mutex);
    if (m_filling >= 0) {
        // A failed writer's partial buffer goes back to m_free instead, so incomplete text never
        // reaches the sender.
        if (status && m_fillingUsed > 0) {
            handOver();
        } else {
            m_free.push_back(m_filling);
            m_filling = -1;
        }
    }
    m_status = std::move(status);
    m_finished = true;
    m_readable.notify_one();
}

bool MessagePipe::waitForText(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_readable.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this] { return m_finished || !m_filled.empty(); });
}

bool MessagePipe::atEnd() const
{
    std::lock_guard lock(m_mutex);
    // After a failure, buffers still queued are not sent: the sender stops at once.
    return m_finished && (m_filled.empty() || !m_status);
}

QByteArrayView MessagePipe::front() const
{
    std::lock_guard lock(m_mutex);
    const Filled& filled = m_filled.front();
    return QByteArrayView(m_buffers[filled.buffer].data(), filled.size);
}

void MessagePipe::release()
{
    std::lock_guard lock(m_mutex);
    m_free.push_back(m_filled.front().buffer);
    m_filled.pop_front();
    m_writable.notify_one();
}

Status MessagePipe::status() const
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

void MessagePipe::close()
{
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_writable.notify_one();
}

} // namespace mv
