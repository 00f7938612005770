#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace mv {

// Why an operation failed: the sentence the user is shown, exactly as it must read, and what lay
// behind it (a library's own text, an errno string) for logs and command-line output. The detail
// never holds a password.
//
// A cancelled operation fails with kind Cancelled: the user asked for it, so there is nothing to
// show (message and detail are empty unless the operation had failed before it saw the cancel).
// Later failures of the same operation, each shown after this one in order, are in `then` (a
// failed connection, then "Could not connect to SMTP server ...").
struct Failure
{
    enum class Kind
    {
        Error,
        Cancelled
    };

    QString message;
    QString detail;
    Kind kind = Kind::Error;
    std::vector<Failure> then = {};

    static Failure cancelled() { return Failure{{}, {}, Kind::Cancelled, {}}; }

    // This failure or one that followed it was a cancel.
    bool isCancelled() const
    {
        if (kind == Kind::Cancelled)
            return true;
        for (const Failure& later : then)
            if (later.isCancelled())
                return true;
        return false;
    }

    // The failures to show, this one first, in order; cancels show nothing.
    std::vector<const Failure*> shown() const
    {
        std::vector<const Failure*> list;
        if (!message.isEmpty())
            list.push_back(this);
        for (const Failure& later : then)
            for (const Failure* failure : later.shown())
                list.push_back(failure);
        return list;
    }
    // Their messages, and what lay behind each, in the same order.
    QStringList messages() const
    {
        QStringList list;
        for (const Failure* failure : shown())
            list.append(failure->message);
        return list;
    }
    QStringList details() const
    {
        QStringList list;
        for (const Failure* failure : shown())
            list.append(failure->detail);
        return list;
    }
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
    // Failed because the user cancelled (see Failure::isCancelled).
    bool cancelled() const { return !ok() && m_failure.isCancelled(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }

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
    bool cancelled() const { return !m_ok && m_failure.isCancelled(); }

    const Failure& failure() const { return m_failure; }
    const QString& error() const { return m_failure.message; }

  private:
    bool m_ok = true;
    Failure m_failure;
};

using Status = Result<void>;

// The outcome of an operation over several items whose finished part is needed even when it
// fails: value holds what was done (for example the files written so far, in order), status
// whether all went well, and if not, why (failures of later items follow in Failure::then; a
// cancel is one of them).
template <typename T> struct Partial
{
    T value;
    Status status;
};

} // namespace mv
