#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mv {

namespace {

// The catalogues are built into the binaries (see CMakeLists.txt), so a plug-in loaded from
// any folder finds them.
constexpr auto kCatalogueFolder = ":/mailvane/translations";

std::unique_ptr<QTranslator> loadTranslator(const QLocale& locale, const QString& name,
                                            const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

Translations::Translations(const QLocale& locale)
{
    if (!QCoreApplication::instance())
        return;
    m_own =
        loadTranslator(locale, QStringLiteral("mailvane"), QString::fromLatin1(kCatalogueFolder));
    if (!m_own)
        return;
    m_language = m_own->language().section(QLatin1Char('_'), 0, 0);
    // Qt's texts only beside ours: a window half in English and half in the user's language
    // reads worse than one in English.
    m_qt = loadTranslator(QLocale(m_language), QStringLiteral("qtbase"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

// QTranslator's destructor takes it out of the application.
Translations::~Translations() = default;

} // namespace mv
