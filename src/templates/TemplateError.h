#pragma once

#include "platform/Result.h"

#include <stdexcept>

namespace mv {

// A template's files could not be used: what() and failure().message are the text the user is
// shown, failure().detail says why for logs.
class TemplateError : public std::runtime_error
{
  public:
    explicit TemplateError(Failure failure)
        : std::runtime_error(failure.message.toStdString()), m_failure(std::move(failure))
    {
    }
    const Failure& failure() const { return m_failure; }

  private:
    Failure m_failure;
};

} // namespace mv
