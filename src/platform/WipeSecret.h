#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace mv {

// Overwrites a buffer that held a password with zeros (its whole allocation, spare room
// included) and empties it, so that the password does not linger in freed memory. A buffer
// shared with another copy is only let go: writing to it would make a fresh copy and wipe that
// instead, so callers keep passwords in buffers of their own.
void wipeSecret(QString& text);
void wipeSecret(QByteArray& bytes);
void wipeSecret(std::string& text);

// Wipes the buffer when the scope ends, also when an error is raised.
template <typename Buffer> class ScopedWipe
{
  public:
    explicit ScopedWipe(Buffer& buffer) : m_buffer(buffer) {}
    ~ScopedWipe() { wipeSecret(m_buffer); }
    ScopedWipe(const ScopedWipe&) = delete;
    ScopedWipe& operator=(const ScopedWipe&) = delete;

  private:
    Buffer& m_buffer;
};

} // namespace mv
