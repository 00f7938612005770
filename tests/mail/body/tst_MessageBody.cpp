#include "mail/body/MessageBody.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Data = QStringLiteral(TEST_DATA_DIR "/mail/");

bool copyFixture(const QString& fixture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return QFile::copy(Data + fixture, path);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMessageBody : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString work() const { return m_dir.filePath(QStringLiteral("work")); }
    QString photos() const { return m_dir.filePath(QStringLiteral("photos")); }

    QString expand(QString text) const
    {
        return text.replace(QLatin1String("{W}"), work()).replace(QLatin1String("{P}"), photos());
    }

    // "file|reference|name", any but the file may be left out.
    QList<mv::PlacedPicture> placed(const QStringList& entries) const
    {
        QList<mv::PlacedPicture> pictures;
        for (const QString& entry : entries) {
            const QStringList fields = expand(entry).split(u'|');
            pictures.append({fields.value(0), fields.value(1), fields.value(2)});
        }
        return pictures;
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QStringList jpegs{"a.jpg",           "100%.jpg",     "a\\b.jpg",
                                "word:pic.jpg",    "my photo.jpg", "\u00e9t\u00e9.jpg",
                                "Tom & Jerry.jpg", "other/a.jpg",  "x.jpg"};
        for (const QString& name : jpegs)
            QVERIFY(copyFixture("photo.jpg", photos() + u'/' + name));
        QVERIFY(copyFixture("frame.gif", photos() + "/b.gif"));
        QVERIFY(copyFixture("frame.gif", work() + "/images/frame.gif"));
        QVERIFY(copyFixture("grey.png", photos() + "/grey.png"));
        QFile text(photos() + "/notes.jpg"); // named like a photo, but text
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("just words\n") > 0);
    }

    void references_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("byFileName");
        QTest::addColumn<QString>("expected");  // empty: unchanged
        QTest::addColumn<QStringList>("parts"); // "name <content id>", in order
        QTest::addColumn<QList<qsizetype>>("notShown");
        QTest::addColumn<QStringList>("removed");
        const QString same;

        // What the composer exports: the full path of a placed photo.
        QTest::newRow("placed photo by its path")
            << "<p><img src=\"{P}/a.jpg\" border=0 width=8></p>" << QStringList{"{P}/a.jpg"}
            << false << "<p><img src=\"cid:a.jpg\" border=0 width=8></p>"
            << QStringList{"a.jpg <a.jpg>"} << QList<qsizetype>() << QStringList();
        QTest::newRow("design picture relative to the working folder, as a background")
            << "<td background=\"images/frame.gif\">x</td>" << QStringList{"images/frame.gif"}
            << false << "<td background=\"cid:frame.gif\">x</td>"
            << QStringList{"frame.gif <frame.gif>"} << QList<qsizetype>() << QStringList();
        QTest::newRow("percent sign in the name")
            << "<img src=\"{P}/100%.jpg\">" << QStringList{"{P}/100%.jpg"} << false
            << "<img src=\"cid:100=25.jpg\">" << QStringList{"100%.jpg <100=25.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("backslash in the name")
            << "<img src=\"{P}/a\\b.jpg\">" << QStringList{"{P}/a\\b.jpg"} << false
            << "<img src=\"cid:a=5Cb.jpg\">" << QStringList{"a\\b.jpg <a=5Cb.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("name that looks like a URL scheme")
            << "<img src=\"{P}/word:pic.jpg\">" << QStringList{"{P}/word:pic.jpg"} << false
            << "<img src=\"cid:word=3Apic.jpg\">" << QStringList{"word:pic.jpg <word=3Apic.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("a design's own name for a photo")
            << "<img src=\"word:pic.jpg\">" << QStringList{"{P}/word:pic.jpg|word:pic.jpg"} << false
            << "<img src=\"cid:word=3Apic.jpg\">" << QStringList{"word:pic.jpg <word=3Apic.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("converted photo: named as the user chose it, sent under its new name")
            << "<img src=\"{P}/grey.png\">" << QStringList{"{P}/x.jpg|{P}/grey.png|grey.jpg"}
            << false << "<img src=\"cid:grey.jpg\">" << QStringList{"grey.jpg <grey.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("the same picture twice: one part")
            << "<img src=\"{P}/a.jpg\"><img src='{P}/a.jpg'>"
            << QStringList{"{P}/a.jpg", "{P}/a.jpg"} << false
            << "<img src=\"cid:a.jpg\"><img src=\"cid:a.jpg\">" << QStringList{"a.jpg <a.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("two files of one name: two identifiers")
            << "<img src=\"{P}/a.jpg\"><img src=\"{P}/other/a.jpg\">"
            << QStringList{"{P}/a.jpg", "{P}/other/a.jpg"} << false
            << "<img src=\"cid:a.jpg\"><img src=\"cid:2-a.jpg\">"
            << QStringList{"a.jpg <a.jpg>", "a.jpg <2-a.jpg>"} << QList<qsizetype>()
            << QStringList();
        QTest::newRow("parts in the order the body shows them")
            << "<img src=\"{P}/b.gif\"><img src=\"{P}/a.jpg\">"
            << QStringList{"{P}/a.jpg", "{P}/b.gif"} << false
            << "<img src=\"cid:b.gif\"><img src=\"cid:a.jpg\">"
            << QStringList{"b.gif <b.gif>", "a.jpg <a.jpg>"} << QList<qsizetype>() << QStringList();
        // Deleted from the editor: no hidden attachment.
        QTest::newRow("placed but no longer shown: not sent")
            << "<img src=\"{P}/b.gif\">" << QStringList{"{P}/a.jpg", "{P}/b.gif"} << false
            << "<img src=\"cid:b.gif\">" << QStringList{"b.gif <b.gif>"} << QList<qsizetype>{0}
            << QStringList();
        QTest::newRow("a local picture that is not placed is taken out")
            << "<p>a<img alt=\"x\" src=\"gone.jpg\">b</p><body background=\"bg.jpg\" bgcolor=#fff>"
            << QStringList() << false << "<p>ab</p><body bgcolor=#fff>" << QStringList()
            << QList<qsizetype>() << QStringList{"gone.jpg", "bg.jpg"};
        QTest::newRow("relative reference may not leave the working folder")
            << "<img src=\"../photos/a.jpg\">" << QStringList{"{P}/a.jpg"} << false << ""
            << QStringList() << QList<qsizetype>{0} << QStringList{"../photos/a.jpg"};
        QTest::newRow("a placed file that is no JPEG, GIF or PNG is taken out")
            << "<img src=\"{P}/notes.jpg\">" << QStringList{"{P}/notes.jpg"} << false << ""
            << QStringList() << QList<qsizetype>() << QStringList{"{P}/notes.jpg"};
        QTest::newRow("web, inline, content-id and file URL references")
            << "<img src=\"https://x.org/a.jpg\"><img src=\"data:image/png;base64,AA\">"
               "<img src=\"cid:y\"><img src=\"file://{P}/a.jpg\">"
            << QStringList{"{P}/a.jpg"} << true
            << "<img src=\"https://x.org/a.jpg\"><img src=\"data:image/png;base64,AA\">"
               "<img src=\"cid:y\"><img src=\"cid:a.jpg\">"
            << QStringList{"a.jpg <a.jpg>"} << QList<qsizetype>() << QStringList();
        QTest::newRow("comments, scripts and other attributes stay")
            << "<!-- <img src=\"a.jpg\"> --><script>var s = '<img src=\"a.jpg\">';</script>"
               "<img data-src=\"a.jpg\"><a href=\"a.jpg\">a.jpg</a>"
            << QStringList{"{P}/a.jpg"} << true << same << QStringList() << QList<qsizetype>{0}
            << QStringList();

        // Hand-written HTML (mailvane-send --html) names photos loosely.
        QTest::newRow("hand-written: folder in front, either slash")
            << "<img src=\"photos/2023/a.jpg\"><img src=\"..\\pics\\b.gif\">"
            << QStringList{"{P}/a.jpg", "{P}/b.gif"} << true
            << "<img src=\"cid:a.jpg\"><img src=\"cid:b.gif\">"
            << QStringList{"a.jpg <a.jpg>", "b.gif <b.gif>"} << QList<qsizetype>() << QStringList();
        QTest::newRow("hand-written: percent-encoded blank, entities")
            << "<img src=\"my%20photo.jpg\"><img src=\"Tom &amp; Jerry.jpg\">"
               "<img src=\"&#233;t&#xE9;.jpg\">"
            << QStringList{"{P}/my photo.jpg", "{P}/Tom & Jerry.jpg", "{P}/\u00e9t\u00e9.jpg"}
            << true
            << "<img src=\"cid:my=20photo.jpg\"><img src=\"cid:Tom=20=26=20Jerry.jpg\">"
               "<img src=\"cid:=C3=A9t=C3=A9.jpg\">"
            << QStringList{"my photo.jpg <my=20photo.jpg>",
                           "Tom & Jerry.jpg <Tom=20=26=20Jerry.jpg>",
                           "\u00e9t\u00e9.jpg <=C3=A9t=C3=A9.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("hand-written: a percent sign that is part of the name")
            << "<img src=\"100%.jpg\">" << QStringList{"{P}/100%.jpg"} << true
            << "<img src=\"cid:100=25.jpg\">" << QStringList{"100%.jpg <100=25.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("hand-written: unquoted value, upper-case names, blanks around =")
            << "<IMG SRC=a.jpg><img alt=x src = 'b.gif'>" << QStringList{"{P}/a.jpg", "{P}/b.gif"}
            << true << "<IMG SRC=\"cid:a.jpg\"><img alt=x src = \"cid:b.gif\">"
            << QStringList{"a.jpg <a.jpg>", "b.gif <b.gif>"} << QList<qsizetype>() << QStringList();
        QTest::newRow("hand-written: a name with a colon is no URL")
            << "<img src=\"word:pic.jpg\">" << QStringList{"{P}/word:pic.jpg"} << true
            << "<img src=\"cid:word=3Apic.jpg\">" << QStringList{"word:pic.jpg <word=3Apic.jpg>"}
            << QList<qsizetype>() << QStringList();
        QTest::newRow("hand-written: the letter case of a name counts")
            << "<img src=\"A.JPG\">" << QStringList{"{P}/a.jpg"} << true << "" << QStringList()
            << QList<qsizetype>{0} << QStringList{"A.JPG"};
    }
    void references()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, pictures);
        QFETCH(bool, byFileName);
        QFETCH(QString, expected);
        QFETCH(QStringList, parts);
        QFETCH(QList<qsizetype>, notShown);
        QFETCH(QStringList, removed);
        mv::MessageBodyInput input;
        input.html = expand(html);
        input.workingFolder = work();
        input.pictures = placed(pictures);
        input.matchFileNames = byFileName;
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY2(body.ok(), qPrintable(body.error()));

        QCOMPARE(body->file, work() + "/message.htm");
        QCOMPARE(QString::fromUtf8(readAll(body->file)),
                 expected.isNull() ? input.html : expand(expected));
        QStringList actualParts;
        for (const mv::MessagePicture& part : body->pictures) {
            actualParts << part.name + " <" + part.contentId + ">";
            QVERIFY2(QFile::exists(part.file), qPrintable(part.file));
        }
        QCOMPARE(actualParts, parts);
        QCOMPARE(body->notShown, notShown);
        QStringList expectedRemoved;
        for (const QString& reference : removed)
            expectedRemoved << expand(reference);
        QCOMPARE(body->removed, expectedRemoved);
    }

    // A damaged picture is refused, whichever way the body names it.
    void damagedPictureFailsTheBody_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("JPEG cut in its image data") << "truncated-in-scan.jpg";
        QTest::newRow("a file that only starts like a GIF") << "gif-signature-then-rubbish.gif";
    }
    void damagedPictureFailsTheBody()
    {
        QFETCH(QString, fixture);
        const QString path = photos() + "/damaged-" + fixture;
        QVERIFY(copyFixture(fixture, path));
        mv::MessageBodyInput input;
        input.html = "<img src=\"" + path + "\">";
        input.workingFolder = work();
        input.pictures = {{path, {}, {}}};
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY(!body.ok());
        QVERIFY2(body.error().startsWith(path + " is damaged: "), qPrintable(body.error()));
    }

    // A link left where the body goes is replaced, never written through.
    void linkInPlaceOfTheBody()
    {
        const QString folder = m_dir.filePath("linked");
        QVERIFY(QDir().mkpath(folder));
        const QString outside = m_dir.filePath("outside.txt");
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write("keep") == 4);
        target.close();
        QVERIFY(QFile::link(outside, folder + "/message.htm"));
        mv::MessageBodyInput input;
        input.html = "<p>x</p>";
        input.workingFolder = folder;
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY2(body.ok(), qPrintable(body.error()));
        QVERIFY(!QFileInfo(body->file).isSymLink());
        QCOMPARE(readAll(body->file), QByteArray("<p>x</p>"));
        QCOMPARE(readAll(outside), QByteArray("keep"));
    }

    void unwritableBodyFile()
    {
        mv::MessageBodyInput input;
        input.html = "<p>x</p>";
        input.workingFolder = m_dir.filePath("no/such/folder");
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY(!body.ok());
        QVERIFY(body.error().startsWith("Cannot write " + input.workingFolder + "/message.htm: "));
    }
};

QTEST_GUILESS_MAIN(TestMessageBody)
#include "tst_MessageBody.moc"
