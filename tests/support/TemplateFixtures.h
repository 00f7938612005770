#pragma once

#include "tests/support/CabinetMaker.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

// Small pieces of template packages for the tests.
namespace testsupport {

// A real JPEG of the given size, filled with colour (and a black band across the bottom
// quarter when blackBand, for the transparent-colour cases).
inline QByteArray jpegBytes(int width, int height, const QColor& colour, bool blackBand = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    if (blackBand) {
        QPainter painter(&image);
        painter.fillRect(0, height * 3 / 4, width, height - height * 3 / 4, Qt::black);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return buffer.data();
}

inline QByteArray templateInfo(const QString& name,
                               const QString& type = QStringLiteral("htmlmail"))
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<templateinfo><type>%1</type>"
               "<name>%2</name></templateinfo>\r\n")
        .arg(type, name.toHtmlEscaped())
        .toUtf8();
}

inline QByteArray designWithBlock(const QByteArray& body = "<p>< %FromName% ></p>")
{
    return "<html>\r\n<body>\r\n" + body +
           "\r\n< %BeginImageContent% >\r\n<p>< %ImageSource% ></p>\r\n"
           "< %EndImageContent% >\r\n</body>\r\n</html>\r\n";
}

// The entries of a listable package: design, preview and, when name is given, a description.
inline QList<CabinetFile> packageFiles(const QString& name = QString())
{
    QList<CabinetFile> files{{QStringLiteral("message.htm"), designWithBlock()},
                             {QStringLiteral("preview.jpg"), jpegBytes(60, 45, Qt::darkCyan)}};
    if (!name.isEmpty())
        files.append({QStringLiteral("main.xml"), templateInfo(name)});
    return files;
}

inline QByteArray letterContent(const QString& type, const QString& display)
{
    return QStringLiteral("[General]\r\nType=%1\r\nDisplay=%2\r\nVersion=2\r\n")
        .arg(type, display)
        .toUtf8();
}

} // namespace testsupport
