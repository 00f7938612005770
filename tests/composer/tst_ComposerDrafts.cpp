#include "composer/ComposerWindow.h"
#include "composer/PlacedPictures.h"
#include "composer/core/DraftStore.h"
#include "editor/MessageEditor.h"
#include "tests/support/DocumentPictures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <memory>

// A composer killed with SIGKILL in the middle of a message (a real process, draft_writer): the
// next composer offers the message back; taken back, it comes with its photo, addresses and
// subject, in the killed composer's own folder; let go, the draft and the folder go. With the
// cache cleaned after the crash (the killed composer's folder gone), the photo comes back from the
// draft's own files into the next composer's folder.

using mv::ComposerWindow;

namespace {

const QString kWriter = QStringLiteral(DRAFT_WRITER);
const QString kPhoto = testsupport::samplePhoto(QStringLiteral("alpine-lake.jpg"));

QString dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vistrel/Mailvane");
}

} // namespace

class TestComposerDrafts : public QObject
{
    Q_OBJECT

  private slots:
    // Nothing left by an earlier run of this test in its own folders.
    void init()
    {
        QDir(dataFolder() + "/Drafts").removeRecursively();
        QDir(qEnvironmentVariable("XDG_CACHE_HOME") + "/Temp/Vistrel/Mailvane").removeRecursively();
    }

    void killedComposerComesBack_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("cacheCleaned");
        QTest::newRow("taken back") << true << false;
        QTest::newRow("let go") << false << false;
        QTest::newRow("taken back, the cache cleaned") << true << true;
        QTest::newRow("let go, the cache cleaned") << false << true;
    }
    void killedComposerComesBack()
    {
        QFETCH(bool, restore);
        QFETCH(bool, cacheCleaned);
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(kWriter, {kPhoto});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QVERIFY(writer.waitForReadyRead(60000));
        const QString folder = QString::fromLocal8Bit(writer.readLine()).trimmed();
        const QString name = QFileInfo(folder).fileName();
        QVERIFY2(QFileInfo::exists(folder + "/lake.jpg"), qPrintable(folder));
        writer.kill(); // SIGKILL: no clean-up of any kind
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(folder + "/lake.jpg"));

        mv::Result<mv::DraftStore> store = mv::DraftStore::open(dataFolder(), false);
        QVERIFY2(store, qPrintable(store.error()));
        const std::optional<mv::Draft> draft = store->load(name);
        QVERIFY(draft);
        QCOMPARE(store->keptFiles(name), QStringList{"lake.jpg"});
        if (cacheCleaned)
            QVERIFY(QDir(folder).removeRecursively());

        testsupport::ModalAnswerer answers(restore ? QMessageBox::Yes : QMessageBox::No);
        auto composer = std::make_unique<ComposerWindow>();
        // The question comes when the composer is first activated.
        composer->show();
        composer->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(answers.boxTexts.size(), 1, 10000);
        QCOMPARE(answers.boxTexts.first(),
                 QStringLiteral("Restore the message you were writing on %1?")
                     .arg(QLocale().toString(draft->saved.toLocalTime(), QLocale::ShortFormat)));
        QTextDocument& document =
            *composer->findChild<mv::MessageEditor*>(QStringLiteral("WYSIWYGEditor"))->document();
        if (!restore) {
            QVERIFY(document.toPlainText().isEmpty());
            QVERIFY(!QFileInfo::exists(folder));
            QVERIFY(!store->load(name));
            QVERIFY(store->keptFiles(name).isEmpty());
            QVERIFY(composer->workingFolder() != folder);
            return;
        }
        QVERIFY2(document.toPlainText().startsWith(u"Dear Grandma, the lake was frozen."),
                 qPrintable(document.toPlainText()));
        // Without the killed composer's folder the message goes on in this composer's own.
        const QString working = composer->workingFolder();
        QCOMPARE(working == folder, !cacheCleaned);
        const QString photoCopy = working + "/lake.jpg";
        QCOMPARE(composer->placedPictures().files(), QStringList{photoCopy});
        QCOMPARE(composer->placedPictures().hostItemIds(), QList<int>{11});
        QCOMPARE(testsupport::documentPictures(document), QStringList{photoCopy});
        QFile copy(photoCopy);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile original(kPhoto);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == original.readAll());
        const QImage shown =
            qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(photoCopy)));
        // The photo itself (maybe decoded smaller), not the frame of a missing picture: no
        // transparency in its middle, and the photo's proportions.
        const QImage photo(kPhoto);
        QVERIFY(!shown.isNull());
        QCOMPARE(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)), 255);
        QVERIFY(qAbs(shown.width() * photo.height() - shown.height() * photo.width()) <=
                photo.width());
        QCOMPARE(composer->findChild<QComboBox*>("cbTo")->currentText(),
                 QStringLiteral("grandma@example.org"));
        QCOMPARE(composer->findChild<QComboBox*>("cbSubject")->currentText(),
                 QStringLiteral("Winter"));
        // No other composer takes it now; the draft is this composer's, with its photo kept.
        const QString ownName = QFileInfo(working).fileName();
        QVERIFY(store->load(ownName));
        QCOMPARE(store->keptFiles(ownName), QStringList{"lake.jpg"});
        if (cacheCleaned) {
            QVERIFY(!store->load(name));
            QVERIFY(store->keptFiles(name).isEmpty());
        }

        // Ending with the message discarded: the draft, its files and the folder go.
        composer.reset();
        QVERIFY(!QFileInfo::exists(working));
        QVERIFY(!store->load(ownName));
        QVERIFY(store->keptFiles(ownName).isEmpty());
        QVERIFY(!QFileInfo::exists(store->path() + "/" + ownName + ".files"));
    }
};

QTEST_MAIN(TestComposerDrafts)
#include "tst_ComposerDrafts.moc"
