#include "composer/ComposerWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

// Composers side by side in one process ("Open with" twice): each works in a folder of its own
// inside the working folder, and neither its creation nor its end touches the other's files.

using mv::ComposerWindow;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestComposerFolders : public QObject
{
    Q_OBJECT

  private slots:
    void composersKeepToTheirOwnFolders()
    {
        auto first = std::make_unique<ComposerWindow>();
        QVERIFY2(first->unusableReason().isEmpty(), qPrintable(first->unusableReason()));
        const QString firstFolder = first->workingFolder();
        writeFile(firstFolder + "/alpine-lake.jpg", "first's photo");
        writeFile(firstFolder + "/message.htm", "first's message");

        auto second = std::make_unique<ComposerWindow>();
        QVERIFY2(second->unusableReason().isEmpty(), qPrintable(second->unusableReason()));
        const QString secondFolder = second->workingFolder();
        QVERIFY(secondFolder != firstFolder);
        QCOMPARE(QFileInfo(secondFolder).absolutePath(), QFileInfo(firstFolder).absolutePath());
        // The second one's creation left the first one's files alone.
        QCOMPARE(readFile(firstFolder + "/alpine-lake.jpg"), QByteArray("first's photo"));
        QCOMPARE(readFile(firstFolder + "/message.htm"), QByteArray("first's message"));

        writeFile(secondFolder + "/alpine-lake.jpg", "second's photo");
        QCOMPARE(readFile(firstFolder + "/alpine-lake.jpg"), QByteArray("first's photo"));

        // The second one's end takes its own folder only.
        second.reset();
        QVERIFY(!QFileInfo::exists(secondFolder));
        QCOMPARE(readFile(firstFolder + "/alpine-lake.jpg"), QByteArray("first's photo"));
        QCOMPARE(readFile(firstFolder + "/message.htm"), QByteArray("first's message"));

        first.reset();
        QVERIFY(!QFileInfo::exists(firstFolder));
    }
};

QTEST_MAIN(TestComposerFolders)
#include "tst_ComposerFolders.moc"
