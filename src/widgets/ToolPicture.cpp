#include "widgets/ToolPicture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>

#include <cmath>

namespace mv {

namespace {

const QString kFallbackTheme = QStringLiteral("Adwaita");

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

// The icon drawn centred into a square of size logical pixels at the given ratio.
QImage rasterise(const QIcon& icon, int size, qreal ratio)
{
    const int pixels = int(std::ceil(size * ratio));
    const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
    if (pixmap.isNull())
        return {};
    // Icons come at the sizes the theme has; scale into the exact square the layout expects,
    // in device pixels, so that the drawing covers the whole square whatever the ratio.
    QImage drawn =
        pixmap.toImage().scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    drawn.setDevicePixelRatio(1.0);
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.drawImage((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2, drawn);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// Themes ship symbolic icons as SVG, which Qt reads only with its SVG icon engine, and as
// pre-rendered "<name>.symbolic.png" files in their sized folders, which Qt's theme lookup does
// not know; those files are collected here.
QIcon symbolicIcon(const QString& name)
{
    static QHash<QString, QIcon> found;
    if (const auto known = found.constFind(name); known != found.cend())
        return *known;
    QIcon icon;
    const QString fileName = name + QStringLiteral(".symbolic.png");
    const QRegularExpression sizeFolder(QStringLiteral("^(\\d+)x\\1$"));
    for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName()}) {
        for (const QString& root : QIcon::themeSearchPaths()) {
            const QDir themeFolder(root + QLatin1Char('/') + theme);
            if (theme.isEmpty() || !themeFolder.exists())
                continue;
            for (const QString& sized : themeFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                const auto match = sizeFolder.match(sized);
                if (!match.hasMatch())
                    continue;
                const int size = match.captured(1).toInt();
                const QDir sizeDir(themeFolder.filePath(sized));
                for (const QString& context :
                     sizeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    const QString file = sizeDir.filePath(context + QLatin1Char('/') + fileName);
                    if (QFileInfo::exists(file))
                        icon.addFile(file, QSize(size, size));
                }
            }
        }
        if (!icon.isNull())
            break;
    }
    found.insert(name, icon);
    return icon;
}

// Symbolic icons are masks meant to be coloured like text.
void colourLikeText(QImage& picture)
{
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()),
                     QApplication::palette().color(QPalette::ButtonText));
}

} // namespace

void ensureIconTheme()
{
    addSystemIconFolders();
    // Without a desktop session Qt falls back to "hicolor", which holds almost no action icons;
    // the project installs Adwaita so that the tool buttons always have pictures.
    const QString basic = QStringLiteral("hicolor");
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == basic) {
        QIcon::setFallbackThemeName(kFallbackTheme);
        // Qt keeps the themes it has read with the fallback of that time (the xcb platform
        // reads "hicolor" early); setting the search paths again makes it read them anew.
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
    }
    // Qt consults the fallback theme only when a theme is set.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(kFallbackTheme);
}

QImage toolPicture(const QStringList& names, int size)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    return toolPicture(names, size, ratio);
}

QImage toolPicture(const QStringList& names, int size, qreal devicePixelRatio)
{
    ensureIconTheme();
    const qreal ratio = qMax(devicePixelRatio, 1.0);
    for (const QString& name : names) {
        const bool symbolic = name.endsWith(QLatin1String("-symbolic"));
        QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull() && symbolic)
            icon = symbolicIcon(name);
        if (icon.isNull())
            continue;
        QImage picture = rasterise(icon, size, ratio);
        if (picture.isNull())
            continue;
        if (symbolic)
            colourLikeText(picture);
        return picture;
    }
    return rasterise(QApplication::style()->standardIcon(QStyle::SP_FileIcon), size, ratio);
}

} // namespace mv
