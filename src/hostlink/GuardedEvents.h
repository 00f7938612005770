#pragma once

#include "hostlink/ExceptionReport.h"

#include <QEvent>

namespace mv {

// Wraps a Qt class so that an error escaping any of its event handlers (key, mouse, paint, close,
// and the slots it runs from queued or direct signals inside its events) is reported to the host
// instead of unwinding through Qt and the host. Use as the base class of every window and dialog:
//   class ComposerWindow : public GuardedEvents<QMainWindow>
template <class Base> class GuardedEvents : public Base
{
  public:
    using Base::Base;

  protected:
    bool event(QEvent* e) override
    {
        try {
            return Base::event(e);
        } catch (...) {
            reportException(this, std::current_exception());
            return true;
        }
    }
};

} // namespace mv
