#pragma once

#include "profiles/maker/GifWriter.h"
#include "tests/support/CabinetMaker.h"

#include <QColor>
#include <QImage>

// Small pieces of server profile packages for the tests.
namespace testsupport {

// A "server.xml" with all six elements; extra is placed inside the root after them.
inline QByteArray serverXml(const QString& server, int port, const QString& description,
                            int secureConnectionType = 3, const QByteArray& extra = {})
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                          "<mailserversettings>\r\n"
                          "  <smtpserver>%1</smtpserver>\r\n"
                          "  <smtpport>%2</smtpport>\r\n"
                          "  <description>%3</description>\r\n"
                          "  <authentication>true</authentication>\r\n"
                          "  <secureconnectiontype>%4</secureconnectiontype>\r\n"
                          "  <usernamewithoutservername>false</usernamewithoutservername>\r\n")
               .arg(server)
               .arg(port)
               .arg(description.toHtmlEscaped())
               .arg(secureConnectionType)
               .toUtf8() +
           extra + "</mailserversettings>\r\n";
}

// A real GIF of a small tile in one colour with a band of a second, different per colour.
inline QByteArray tileGif(const QColor& colour, int width = 150, int height = 60)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({colour.rgb(), qRgb(255, 255, 255)});
    image.fill(0);
    for (int y = height / 3; y < 2 * height / 3; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 1);
    }
    return gifFromIndexedImage(image);
}

} // namespace testsupport
