/*
 * Checks writeBlankDesign twice: once against its exact bytes when it writes into an existing
 * folder, and once for its error when the folder does not exist.
 */
#include "templates/BlankDesign.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBlankDesign : public QObject
{
    Q_OBJECT
  private slots:
    // The "Blank" design: exactly these eleven lines, each ended by CR LF; its photo place states
    // the width Blank shows photos at.
    void blankDesign()
    {
        QTemporaryDir work;
        // The result holds the path that was written on success, or an error text on failure.
        const mv::Result<QString> written = mv::writeBlankDesign(work.path());
        QVERIFY2(written.ok(), qPrintable(written.error()));
        const QString& path = written.value();
        // The design is expected to be empty.htm directly inside the given folder.
        QCOMPARE(path, work.filePath("empty.htm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing bytes means the CR LF line ends and the photo-width attribute must match
        // exactly, not just look alike.
        QCOMPARE(file.readAll(),
                 QByteArray("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                            "content=\"text/html; charset=utf-8\">\r\n<title>Message</title>\r\n"
                            "</head>\r\n<body>\r\n< %BeginImageContent% >\r\n<span "
                            "data-mailvane-photo-width=\"640\">< %ImageSource% ></span>\r\n"
                            "< %EndImageContent% >\r\n</body>\r\n</html>\r\n"));
        // The missing folder is not created on the way: writing into it must fail, and the error
        // must start with the full path it tried.
        const mv::Result<QString> refused = mv::writeBlankDesign(work.filePath("missing/folder"));
        QVERIFY(!refused.ok());
        QVERIFY(refused.error().startsWith("Cannot write " +
                                           work.filePath("missing/folder/empty.htm")));
    }
};

QTEST_MAIN(TestBlankDesign)
#include "tst_BlankDesign.moc"
