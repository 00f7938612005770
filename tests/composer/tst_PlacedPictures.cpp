#include "composer/PlacedPictures.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

using mv::PlacedPictures;

namespace {

// A document showing pictures by these names, one after the other.
void showPictures(QTextDocument& document, const QStringList& names)
{
    QTextCursor cursor(&document);
    for (const QString& name : names) {
        QTextImageFormat picture;
        picture.setName(name);
        cursor.insertImage(picture);
        cursor.insertText(QStringLiteral(" "));
    }
}

} // namespace

// The model of the pictures placed in the message, which the editor, the message size, drafts
// and Send read.
class TestPlacedPictures : public QObject
{
    Q_OBJECT

  private slots:
    // Each change says which entry it touched, then that the entries changed; an entry keeps its
    // host item through removals and scaled copies.
    void changesAreSignalled()
    {
        PlacedPictures placed;
        QSignalSpy added(&placed, &PlacedPictures::added);
        QSignalSpy removed(&placed, &PlacedPictures::removed);
        QSignalSpy replaced(&placed, &PlacedPictures::replaced);
        QSignalSpy changed(&placed, &PlacedPictures::changed);

        placed.add(QStringLiteral("/w/lake.jpg"), 11);
        placed.add(QStringLiteral("/w/coast.jpg"), 12);
        placed.add(QStringLiteral("/w/lake.jpg"), 13);
        QCOMPARE(added.size(), 3);
        QCOMPARE(added.at(2).at(0).value<qsizetype>(), 2);
        QCOMPARE(changed.size(), 3);

        // The first entry of a path goes, with its own host item.
        QVERIFY(placed.removeFirst(QStringLiteral("/w/lake.jpg")));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).value<qsizetype>(), 0);
        QCOMPARE(placed.files(), (QStringList{"/w/coast.jpg", "/w/lake.jpg"}));
        QCOMPARE(placed.hostItemIds(), (QList<int>{12, 13}));
        QVERIFY(!placed.removeFirst(QStringLiteral("/w/gone.jpg")));
        QCOMPARE(changed.size(), 4);

        placed.replaceFile(1, QStringLiteral("/w/lake-1600.jpg"));
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced.at(0).at(0).value<qsizetype>(), 1);
        QCOMPARE(placed.files(), (QStringList{"/w/coast.jpg", "/w/lake-1600.jpg"}));
        QCOMPARE(placed.hostItemIds(), (QList<int>{12, 13}));
        QCOMPARE(changed.size(), 5);

        // Undo or a draft brings lists back whole; a missing host item is none.
        placed.reset({"/w/a.jpg", "/w/b.jpg"}, {21});
        QCOMPARE(placed.hostItemIds(), (QList<int>{21, -1}));
        QCOMPARE(changed.size(), 6);
        placed.reset({"/w/a.jpg", "/w/b.jpg"}, {21, -1});
        QCOMPARE(changed.size(), 6);
        placed.clear();
        QCOMPARE(placed.count(), 0);
        QCOMPARE(changed.size(), 7);
        QCOMPARE(added.size(), 3);
        QCOMPARE(removed.size(), 1);
    }

    // What the message size counts: each placed file as often as the document still shows it,
    // whether the document names it by its path or by its address.
    void shownInTheDocument_data()
    {
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("counted");
        const QString lake = QStringLiteral("/w/lake.jpg");
        const QString coast = QStringLiteral("/w/coast.jpg");
        QTest::newRow("all shown")
            << QStringList{lake, coast} << QStringList{coast, lake} << QStringList{lake, coast};
        QTest::newRow("one deleted")
            << QStringList{lake, coast} << QStringList{coast} << QStringList{coast};
        QTest::newRow("placed twice, shown once")
            << QStringList{lake, lake} << QStringList{lake} << QStringList{lake};
        QTest::newRow("placed once, shown twice")
            << QStringList{lake} << QStringList{lake, lake} << QStringList{lake};
        QTest::newRow("named by its address")
            << QStringList{lake} << QStringList{QUrl::fromLocalFile(lake).toString()}
            << QStringList{lake};
        QTest::newRow("a design's picture is not placed")
            << QStringList{lake} << QStringList{QStringLiteral("images/frame.gif"), lake}
            << QStringList{lake};
    }
    void shownInTheDocument()
    {
        QFETCH(QStringList, placed);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, counted);
        PlacedPictures pictures;
        for (const QString& path : placed)
            pictures.add(path);
        QTextDocument document;
        showPictures(document, shown);
        QCOMPARE(pictures.shownIn(document), counted);
    }

    // The design's pictures are whatever the document names that was not placed, pictures and
    // backgrounds alike.
    void designPicturesAreTheOthers()
    {
        PlacedPictures placed;
        placed.add(QStringLiteral("/w/lake.jpg"), 11);
        QTextDocument document;
        showPictures(document, {QStringLiteral("/w/lake.jpg"), QStringLiteral("images/frame.gif")});
        QTextBlockFormat block;
        block.setProperty(QTextFormat::BackgroundImageUrl, QStringLiteral("images/paper.jpg"));
        QTextCursor(&document).setBlockFormat(block);
        placed.rememberDesignPictures(document);
        QCOMPARE(placed.designPictureNames(), (QSet<QString>{QStringLiteral("images/frame.gif"),
                                                             QStringLiteral("images/paper.jpg")}));
        QVERIFY(!placed.isDesignPicture(QStringLiteral("/w/lake.jpg")));
    }
};

QTEST_MAIN(TestPlacedPictures)
#include "tst_PlacedPictures.moc"
