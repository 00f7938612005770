#pragma once

#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

namespace mv {

// While it lives, the product's catalogue and Qt's own (buttons of standard boxes, context
// menus) for the user's first language that has one stand in front of the running
// application. The source texts are English, so English needs no catalogue and is what remains
// when no language fits. A plug-in must end it before it is unloaded: the catalogue is read in
// place from the module's memory.
class Translations
{
  public:
    explicit Translations(const QLocale& locale = QLocale::system());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language whose catalogue was loaded ("de", "fr"), or an empty string for English.
    QString language() const { return m_language; }

  private:
    std::unique_ptr<QTranslator> m_own;
    std::unique_ptr<QTranslator> m_qt;
    QString m_language;
};

} // namespace mv
