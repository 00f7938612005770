#pragma once

#include <exception>

class QObject;

namespace mv {

// Passes an error that escaped one of the plug-in's event handlers to the host's _HookException,
// with the plug-in's module handle, the sender's object name, the error and its stack trace.
// Without that host function it shows the error text in an error box. Never throws.
void reportException(const QObject* sender, std::exception_ptr error) noexcept;

// The plug-in's own module handle (the handle dlopen gives for the file this code lives in).
void* pluginModuleHandle();

} // namespace mv
