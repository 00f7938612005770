#include "widgets/ToolPicture.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>

namespace mv {

namespace {

const QString FallbackTheme = QStringLiteral("Adwaita");

void addSystemIconFolders()
{
    QStringList paths = QIcon::themeSearchPaths();
    QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    folders.prepend(QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& folder : folders) {
        if (!paths.contains(folder) && QDir(folder).exists())
            paths.append(folder);
    }
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
}

QImage rasterise(const QIcon& icon, int size)
{
    const QPixmap pixmap = icon.pixmap(QSize(size, size));
    if (pixmap.isNull())
        return {};
    // Icons come at the sizes the theme has; scale into the exact square the layout expects.
    const QImage drawn =
        pixmap.toImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage((size - drawn.width()) / 2, (size - drawn.height()) / 2, drawn);
    return picture;
}

} // namespace

void ensureIconTheme()
{
    addSystemIconFolders();
    // Without a desktop session Qt falls back to "hicolor", which holds almost no action icons;
    // the project installs Adwaita so that the tool buttons always have pictures.
    const QString basic = QStringLiteral("hicolor");
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == basic)
        QIcon::setFallbackThemeName(FallbackTheme);
    // Qt consults the fallback theme only when a theme is set.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(FallbackTheme);
}

QImage ToolPicture(const QStringList& names, int size)
{
    ensureIconTheme();
    for (const QString& name : names) {
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull())
            continue;
        QImage picture = rasterise(icon, size);
        if (!picture.isNull())
            return picture;
    }
    return rasterise(QApplication::style()->standardIcon(QStyle::SP_FileIcon), size);
}

} // namespace mv
