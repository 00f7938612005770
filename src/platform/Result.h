#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace mv {

// Why an operation failed: the sentence the user is shown, exactly as it must read, and what lay
// behind it (a library's own text, an errno string) for logs and command-line output. The detail
// never holds a password.
struct Failure
{
    QString message;
    QString detail;
};

// The outcome of an operation that can fail in a way the user must hear about: a value, or the
// Failure. Code whose design raises errors (the settings store, password encryption, template
// file operations) throws instead; everything else returns a Result.
template <typename T> class [[nodiscard]] Result
{
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    const T& operator*() const { return *m_value; }

    const Failure& failure() const { return m_failure; }
    const QString& error() const { return m_failure.message; }

  private:
    std::optional<T> m_value;
    Failure m_failure;
};

// A Result that carries no value: success, or the Failure.
template <> class [[nodiscard]] Result<void>
{
  public:
    Result() = default;
    Result(Failure failure) : m_ok(false), m_failure(std::move(failure)) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }

    const Failure& failure() const { return m_failure; }
    const QString& error() const { return m_failure.message; }

  private:
    bool m_ok = true;
    Failure m_failure;
};

using Status = Result<void>;

} // namespace mv
