#pragma once

#include <memory>

class QApplication;

namespace mv {

class Translations;

// Makes sure a QApplication exists for one run. A host built on Qt Widgets has one already; for
// any other host the plug-in creates its own and removes it when the run ends.
class ApplicationScope
{
  public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    // False when the host runs a QCoreApplication or QGuiApplication, which cannot show widgets.
    bool isReady() const { return m_ready; }

  private:
    std::unique_ptr<QApplication> m_own;
    std::unique_ptr<Translations> m_translations;
    bool m_ready = false;
};

} // namespace mv
