#include "templates/BlankDesign.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBlankDesign : public QObject
{
    Q_OBJECT
  private slots:
    // The "Blank" design: exactly these eleven lines, each ended by CR LF.
    void blankDesign()
    {
        QTemporaryDir work;
        QString error;
        const QString path = mv::writeBlankDesign(work.path(), &error);
        QCOMPARE(error, QString());
        QCOMPARE(path, work.filePath("empty.htm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                            "content=\"text/html; charset=utf-8\">\r\n<title>Message</title>\r\n"
                            "</head>\r\n<body>\r\n< %BeginImageContent% >\r\n< %ImageSource% >\r\n"
                            "< %EndImageContent% >\r\n</body>\r\n</html>\r\n"));
        QVERIFY(mv::writeBlankDesign(work.filePath("missing/folder"), &error).isEmpty());
        QVERIFY(error.startsWith("Cannot write " + work.filePath("missing/folder/empty.htm")));
    }
};

QTEST_MAIN(TestBlankDesign)
#include "tst_BlankDesign.moc"
