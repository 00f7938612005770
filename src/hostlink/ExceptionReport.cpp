/*
 * Turns a caught exception into a demangled type name and a message, then hands both to the host's
 * exception hook together with a stack trace, the plug-in's module handle and the sender's object
 * name. If the host exports no hook, the text goes to stderr instead and, in a widget application,
 * into a message box. reportException prefers the stack recorded at the throw and falls back to
 * the current stack. All its work sits in one try block so nothing leaves the noexcept function.
 */
#include "hostlink/ExceptionReport.h"

#include "hostlink/HostApi.h"
#include "hostlink/HostStringList.h"
#include "hostlink/StackTrace.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace mv {

namespace {

struct ErrorText
{
    std::string className;
    std::string message;
};

std::string demangle(const char* name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    // On failure, status is nonzero and the buffer is null, so the mangled name is returned
    // unchanged.
    return status == 0 ? demangled.get() : name;
}

ErrorText describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {demangle(typeid(e).name()), e.what()};
    } catch (...) {
        // Inside catch (...), this gives the type of the exception being handled, so a thrown int
        // or a custom non-std type still gets a name.
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? demangle(type->name()) : "unknown",
                QCoreApplication::translate("mv::ExceptionReport", "Unknown error").toStdString()};
    }
}

void showErrorBox(const ErrorText& text)
{
    std::fprintf(stderr, "Mailvane: %s: %s\n", text.className.c_str(), text.message.c_str());
    // A message box needs a QApplication; with only a QCoreApplication or no instance, the cast is
    // null and only the stderr line appears.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // An error's message may quote anything it was handed.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Mailvane"),
                        QString::fromStdString(text.message), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

} // namespace

void* pluginModuleHandle()
{
    // The static local runs the lookup once per process; dladdr on this function's own address
    // finds the shared object file that contains this code.
    static void* handle = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&pluginModuleHandle), &info) || !info.dli_fname)
            return static_cast<void*>(nullptr);
        // RTLD_NOLOAD: only look the module up; it is loaded already.
        void* h = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        if (h)
            dlclose(h); // keep the module's reference count as the host left it
        return h;
    }();
    return handle;
}

void reportException(const QObject* sender, std::exception_ptr error) noexcept
{
    try {
        const ErrorText text = describe(error);
        // The current stack would show this catch site rather than the throw, so the recorded
        // throw stack is used when present; captureStackTrace(1) also drops reportException's own
        // frame.
        QStringList trace = lastThrowStackTrace();
        if (trace.isEmpty())
            trace = captureStackTrace(1);
        MvHookExceptionFn hook = hostApi().HookException;
        if (!hook) {
            showErrorBox(text);
            return;
        }
        // These locals hold the strings whose c_str pointers are handed to the hook, so those
        // pointers stay valid until the hook returns.
        const std::string senderName = sender ? sender->objectName().toStdString() : std::string();
        const MvErrorInfo info{sizeof(MvErrorInfo), text.className.c_str(), text.message.c_str()};
        HostStringList stack(trace);
        hook(pluginModuleHandle(), senderName.c_str(), &info, stack.c());
    } catch (...) {
        std::fputs("Mailvane: an error could not be reported\n", stderr);
    }
}

} // namespace mv
