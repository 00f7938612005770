// The message mailvane-send makes around its photos with the Blank design: each photo shown at
// the width Blank states, the one the composer's Blank uses, whatever its own size.
#include "mail/body/MessageBody.h"
#include "templates/BlankDesign.h"
#include "tests/support/TemplateFixtures.h"
#include "tools/mailvane-send/MessageHtml.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;

class TestMessageHtml : public QObject
{
    Q_OBJECT

  private slots:
    // A photo sent "As is", far wider than a phone, gets Blank's width, the height that goes
    // with it in its own proportions (for Outlook's Word engine) and the style that keeps it
    // within a narrow window.
    void blankStatesItsPhotoWidth_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("height"); // in the message, at kBlankPhotoWidth
        QTest::newRow("landscape, 4000 wide") << QSize(4000, 2667) << 427;
        QTest::newRow("upright, 1600 wide") << QSize(1600, 2400) << 960;
        QTest::newRow("narrower than the place") << QSize(320, 240) << 480;
    }
    void blankStatesItsPhotoWidth()
    {
        QFETCH(QSize, photo);
        QFETCH(int, height);
        QTemporaryDir work;
        const QString path = work.filePath(QStringLiteral("photo.jpg"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(
                        testsupport::jpegBytes(photo.width(), photo.height(), Qt::darkCyan)) > 0);
        }
        MessageHtmlInput input;
        input.workingFolder = work.path();
        input.photos = {path};
        QList<PlacedPicture> pictures{PlacedPicture{path, {}, {}}};
        const Result<QString> html = messageHtml(input, pictures);
        QVERIFY2(html.ok(), qPrintable(html.error()));

        MessageBodyInput body;
        body.html = html.value();
        body.workingFolder = work.path();
        body.pictures = pictures;
        const Result<MessageBody> written = writeMessageBody(body);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QFile file(written->file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString sent = QString::fromUtf8(file.readAll());
        static const QRegularExpression image(QStringLiteral("<img [^>]*>"));
        const QRegularExpressionMatch tag = image.match(sent);
        QVERIFY2(tag.hasMatch(), qPrintable(sent));
        QCOMPARE(kBlankPhotoWidth, 640);
        QCOMPARE(tag.captured(0), QStringLiteral("<img src=\"cid:%1\" width=\"640\" height=\"%2\" "
                                                 "style=\"max-width:100%;height:auto\">")
                                      .arg(written->pictures.value(0).contentId)
                                      .arg(height));
    }
};

QTEST_MAIN(TestMessageHtml)
#include "tst_MessageHtml.moc"
