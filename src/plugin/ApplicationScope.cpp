#include "plugin/ApplicationScope.h"

#include "hostlink/ExceptionReport.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>

namespace mv {

namespace {

// Our own application object catches what escapes any event handler, also those of plain Qt
// widgets, and reports it instead of letting it unwind into the host.
class PluginApplication : public QApplication
{
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            reportException(receiver, std::current_exception());
            return false;
        }
    }
};

int argc = 1;
char applicationName[] = "Mailvane";
char* argv[] = {applicationName, nullptr};

} // namespace

ApplicationScope::ApplicationScope()
{
    QCoreApplication* existing = QCoreApplication::instance();
    if (!existing) {
        m_own = std::make_unique<PluginApplication>(argc, argv);
        m_ready = true;
    } else {
        m_ready = qobject_cast<QApplication*>(existing) != nullptr;
        if (!m_ready)
            std::fputs("Mailvane: the host runs no widget application; cannot open windows\n",
                       stderr);
    }
    // The plug-in speaks the desktop's language whichever host runs it, one that loads no
    // catalogue of ours too.
    if (m_ready)
        m_translations = std::make_unique<Translations>();
}

ApplicationScope::~ApplicationScope()
{
    // Before the module whose memory holds the catalogue is unloaded.
    m_translations.reset();
    // Windows of the run that were handed to deleteLater() (the splash, boxes) are of this
    // module's classes: they must go before our application does, and before a host that keeps
    // its own application unloads the module, whose code their destructors need. A host that
    // runs no event loop after the run would otherwise delete them only when its application
    // ends, after the unload.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace mv
