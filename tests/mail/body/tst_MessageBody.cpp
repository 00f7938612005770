/*
 * Tests writeMessageBody, which writes the composed HTML to message.htm in a working folder. Local
 * picture references in src, background and CSS become cid: references to the picture parts. Local
 * references that match no usable placed picture are taken out. The body reports which placed
 * pictures were not shown and which references were removed. Photos copied from fixture files
 * under awkward names are placed by path, by reference or by file name. Further tests cover
 * refused pictures, fuzzer findings re-scanned with rewritePictureReferences, decoding of
 * character references, a symlink where the body goes, and an unwritable folder.
 */
#include "mail/body/MessageBody.h"
#include "mail/body/PictureReferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// TEST_DATA_DIR is a string-literal macro joined to this path at compile time.
const QString Data = QStringLiteral(TEST_DATA_DIR "/mail/");

// The target is removed first because QFile::copy does not overwrite an existing file. This lets a
// test copy to the same path again.
bool copyFixture(const QString& fixture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    return QFile::copy(Data + fixture, path);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // If the file cannot be opened, the result is an empty array, and the comparisons then fail on
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMessageBody : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // work() is the working folder where message.htm is written, and design pictures live under
    // it. photos() stands for the user's photo folder, outside it.
    QString work() const { return m_dir.filePath(QStringLiteral("work")); }
    QString photos() const { return m_dir.filePath(QStringLiteral("photos")); }

    QString expand(QString text) const
    {
        // Rows name both folders as {W} and {P}, so the same data works for any temporary path.
        return text.replace(QLatin1String("{W}"), work()).replace(QLatin1String("{P}"), photos());
    }

    // "file|reference|name", any but the file may be left out.
    QList<mv::PlacedPicture> placed(const QStringList& entries) const
    {
        QList<mv::PlacedPicture> pictures;
        for (const QString& entry : entries) {
            const QStringList fields = expand(entry).split(u'|');
            // QStringList::value gives an empty string for a missing field, so "{P}/a.jpg" alone
            // leaves the reference and the name empty.
            pictures.append({fields.value(0), fields.value(1), fields.value(2)});
        }
        return pictures;
    }

  private slots:
    void initTestCase()
    {
        // Every other test writes under m_dir, so a failure here stops the whole run.
        QVERIFY(m_dir.isValid());
        // The names include a percent sign, a backslash, a colon, a blank, non-ASCII letters, an
        // ampersand, a subfolder and non-ASCII letters with blanks. These are the characters the
        // content ids must encode.
        const QStringList jpegs{"a.jpg",           "100%.jpg",
                                "a\\b.jpg",        "word:pic.jpg",
                                "my photo.jpg",    "\u00e9t\u00e9.jpg",
                                "Tom & Jerry.jpg", "other/a.jpg",
                                "x.jpg",           "Gr\u00fc\u00dfe aus K\u00f6ln.jpg"};
        for (const QString& name : jpegs)
            QVERIFY(copyFixture("photo.jpg", photos() + u'/' + name));
        QVERIFY(copyFixture("frame.gif", photos() + "/b.gif"));
        QVERIFY(copyFixture("frame.gif", work() + "/images/frame.gif"));
        QVERIFY(copyFixture("grey.png", photos() + "/grey.png"));
        // The file is named like a JPEG but holds text, so a picture must be recognised by its
        // content, not its name.
        QFile text(photos() + "/notes.jpg"); // named like a photo, but text
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("just words\n") > 0);
    }

    void references_data()
    {
        // In the notShown column, each number is the index in pictures of a placed picture the
        // body does not show. The removed column lists the references taken out, in document
        // order.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<bool>("byFileName");
        QTest::addColumn<QString>("expected");  // empty: unchanged
        QTest::addColumn<QStringList>("parts"); // "name <content id>", in order
        QTest::addColumn<QList<qsizetype>>("notShown");
        QTest::addColumn<QStringList>("removed");
        // A default-constructed QString is null, and references() treats a null expectation as
        // "body unchanged". A "" literal is empty but not null, so it expects an empty body, as in
        // rows where the only tag is taken out.
        const QString same;

        // What the composer exports: the full path of a placed photo.
        QTest::newRow("placed photo by its path")
            << "<p><img src=\"{P}/a.jpg\" border=0 width=8></p>" << QStringList{"{P}/a.jpg"}
            << false << "<p><img src=\"cid:a.jpg\" border=0 width=8></p>"
            << QStringList{"a.jpg <a.jpg>"} << QList<qsizetype>() << QStringList();
        // A design's picture is identified by its entry, folders and all; the recipient sees
        // its file name.
        QTest::newRow("design picture relative to the working folder, as a background")
            << "<td background=\"images/frame.gif\">x</td>" << QStringList{"images/frame.gif"}
            << false << "<td background=\"cid:images/frame.gif\">x</td>"
            << QStringList{"frame.gif <images/frame.gif>"} << QList<qsizetype>() << QStringList();
        // A character that cannot stand in a content id is written as "=" plus two hex digits of
        // its byte, so "%" in "100%.jpg" becomes "100=25.jpg".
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
        // Here src is not a path. It matches the picture's second field, the reference the design
        // uses.
        QTest::newRow("a design's own name for a photo")
            << "<img src=\"word:pic.jpg\">" << QStringList{"{P}/word:pic.jpg|word:pic.jpg"} << false
            << "<img src=\"cid:word=3Apic.jpg\">" << QStringList{"word:pic.jpg <word=3Apic.jpg>"}
            << QList<qsizetype>() << QStringList();
        // src matches the reference grey.png. Both the part and its content id take the third
        // field, grey.jpg.
        QTest::newRow("converted photo: named as the user chose it, sent under its new name")
            << "<img src=\"{P}/grey.png\">" << QStringList{"{P}/x.jpg|{P}/grey.png|grey.jpg"}
            << false << "<img src=\"cid:grey.jpg\">" << QStringList{"grey.jpg <grey.jpg>"}
            << QList<qsizetype>() << QStringList();
        // Two references to one file give a single part. The single-quoted value is rewritten with
        // double quotes.
        QTest::newRow("the same picture twice: one part")
            << "<img src=\"{P}/a.jpg\"><img src='{P}/a.jpg'>"
            << QStringList{"{P}/a.jpg", "{P}/a.jpg"} << false
            << "<img src=\"cid:a.jpg\"><img src=\"cid:a.jpg\">" << QStringList{"a.jpg <a.jpg>"}
            << QList<qsizetype>() << QStringList();
        // The second a.jpg gets the content id "2-a.jpg", so two different files never share an
        // identifier.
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
        // An img whose src is removed disappears as a whole tag. On body, only the background
        // attribute goes and bgcolor stays. The removed list follows document order.
        QTest::newRow("a local picture that is not placed is taken out")
            << "<p>a<img alt=\"x\" src=\"gone.jpg\">b</p><body background=\"bg.jpg\" bgcolor=#fff>"
            << QStringList() << false << "<p>ab</p><body bgcolor=#fff>" << QStringList()
            << QList<qsizetype>() << QStringList{"gone.jpg", "bg.jpg"};
        // "../photos/a.jpg" points outside the working folder, so it is removed. Since nothing
        // else shows a.jpg, it is also reported as not shown.
        QTest::newRow("relative reference may not leave the working folder")
            << "<img src=\"../photos/a.jpg\">" << QStringList{"{P}/a.jpg"} << false << ""
            << QStringList() << QList<qsizetype>{0} << QStringList{"../photos/a.jpg"};
        // notes.jpg is placed yet refused for its content, and it is not listed in notShown.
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
        // Taking out the first img leaves a lone "<" before "img src=...". It is written as
        // "&lt;", so the following text cannot become a new tag.
        QTest::newRow("a picture taken out does not join the text around it into another")
            << "<p><<img src=\"a.jpg\">img src=\"b.jpg\"></p>" << QStringList() << true
            << "<p>&lt;img src=\"b.jpg\"></p>" << QStringList() << QList<qsizetype>()
            << QStringList{"a.jpg"};
        QTest::newRow("a file URL to a picture that is not placed is taken out")
            << "<p>a<img src=\"file://{P}/x.jpg\">b</p>" << QStringList{"{P}/a.jpg"} << true
            << "<p>ab</p>" << QStringList() << QList<qsizetype>{0}
            << QStringList{"file://{P}/x.jpg"};

        // Styles name pictures too: a local one that is not placed must not show the recipient
        // the sender's path names.
        QTest::newRow("style attribute: a local url() becomes none")
            << "<td style=\"color:red; background-image:url(/home/ann/secret.jpg)\">x</td>"
               "<p style='background: #fff url(&quot;file:///etc/passwd&quot;) no-repeat'>y</p>"
            << QStringList() << true
            << "<td style=\"color:red; background-image:none\">x</td>"
               "<p style=\"background: #fff none no-repeat\">y</p>"
            << QStringList() << QList<qsizetype>()
            << QStringList{"/home/ann/secret.jpg", "file:///etc/passwd"};
        // The CSS escapes are decoded before matching: "\75 rl(" reads as url(, and "\2e" as ".".
        // That is how "/home/ann/paper.gif" is found. The @import string and the image-set string
        // are emptied, and the url() becomes none.
        QTest::newRow("style element: escapes, @import and image-set")
            << "<style>\n@import \"/home/ann/look.css\";\nbody { background: \\75 rl( "
               "'/home/ann/paper\\2e gif' ) }\n.b { background-image: image-set(\"b.jpg\" 1x) "
               "}\n</style><p>x</p>"
            << QStringList() << true
            << "<style>\n@import \"\";\nbody { background: none }\n.b { background-image: "
               "image-set(\"\" 1x) }\n</style><p>x</p>"
            << QStringList() << QList<qsizetype>()
            << QStringList{"/home/ann/look.css", "/home/ann/paper.gif", "b.jpg"};
        // Inside a style attribute, the new URL is quoted with &quot;. The URL in the CSS comment,
        // the https and data URLs, and the fragment "#soft" stay as written.
        QTest::newRow("styles: a placed picture travels, other URLs and comments stay")
            << "<div style=\"background:url({P}/a.jpg)\">x</div><style>/* url(/etc/x) */ "
               "p { background: url(https://x.org/p.gif); filter: url(#soft) } "
               "i { background: url(data:image/gif;base64,R0lGOD) }</style>"
            << QStringList{"{P}/a.jpg"} << true
            << "<div style=\"background:url(&quot;cid:a.jpg&quot;)\">x</div><style>/* url(/etc/x) "
               "*/ p { background: url(https://x.org/p.gif); filter: url(#soft) } "
               "i { background: url(data:image/gif;base64,R0lGOD) }</style>"
            << QStringList{"a.jpg <a.jpg>"} << QList<qsizetype>() << QStringList();

        // Nothing here is a picture reference the body rewrites, so the text is unchanged and
        // placed a.jpg is not shown.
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
        // "%20", &amp; and numeric references are decoded before matching. The content ids encode
        // the name's UTF-8 bytes, so é becomes =C3=A9, a blank =20 and & =26.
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
        QTest::newRow("hand-written: any named reference of HTML")
            << "<img src=\"Gr&uuml;&szlig;e aus K&ouml;ln.jpg\">"
            << QStringList{"{P}/Gr\u00fc\u00dfe aus K\u00f6ln.jpg"} << true
            << "<img src=\"cid:Gr=C3=BC=C3=9Fe=20aus=20K=C3=B6ln.jpg\">"
            << QStringList{"Gr\u00fc\u00dfe aus K\u00f6ln.jpg "
                           "<Gr=C3=BC=C3=9Fe=20aus=20K=C3=B6ln.jpg>"}
            << QList<qsizetype>() << QStringList();
        // "%.j" is not a percent escape, so the sign stays part of the name and still matches
        // 100%.jpg.
        QTest::newRow("hand-written: a percent sign that is part of the name")
            << "<img src=\"100%.jpg\">" << QStringList{"{P}/100%.jpg"} << true
            << "<img src=\"cid:100=25.jpg\">" << QStringList{"100%.jpg <100=25.jpg>"}
            << QList<qsizetype>() << QStringList();
        // The attribute's case and the blanks around = are kept. Only the value is replaced,
        // always in double quotes.
        QTest::newRow("hand-written: unquoted value, upper-case names, blanks around =")
            << "<IMG SRC=a.jpg><img alt=x src = 'b.gif'>" << QStringList{"{P}/a.jpg", "{P}/b.gif"}
            << true << "<IMG SRC=\"cid:a.jpg\"><img alt=x src = \"cid:b.gif\">"
            << QStringList{"a.jpg <a.jpg>", "b.gif <b.gif>"} << QList<qsizetype>() << QStringList();
        QTest::newRow("hand-written: a name with a colon is no URL")
            << "<img src=\"word:pic.jpg\">" << QStringList{"{P}/word:pic.jpg"} << true
            << "<img src=\"cid:word=3Apic.jpg\">" << QStringList{"word:pic.jpg <word=3Apic.jpg>"}
            << QList<qsizetype>() << QStringList();
        // A.JPG does not match a.jpg, so it is removed and a.jpg is reported as not shown.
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
        // pictures is filled from the row's "file|reference|name" entries by placed().
        mv::MessageBodyInput input;
        input.html = expand(html);
        input.workingFolder = work();
        input.pictures = placed(pictures);
        input.matchFileNames = byFileName;
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        // On failure, the body's error text is printed with the failed check.
        QVERIFY2(body.ok(), qPrintable(body.error()));

        // The body always goes to message.htm in the working folder.
        QCOMPARE(body->file, work() + "/message.htm");
        QCOMPARE(QString::fromUtf8(readAll(body->file)),
                 expected.isNull() ? input.html : expand(expected));
        QStringList actualParts;
        for (const mv::MessagePicture& part : body->pictures) {
            actualParts << part.name + " <" + part.contentId + ">";
            // Each part must name a file that exists, so it can be attached.
            QVERIFY2(QFile::exists(part.file), qPrintable(part.file));
        }
        QCOMPARE(actualParts, parts);
        QCOMPARE(body->notShown, notShown);
        QStringList expectedRemoved;
        for (const QString& reference : removed)
            expectedRemoved << expand(reference);
        // The expected references name the photo folder as {P}, so they are expanded before
        // comparing.
        QCOMPARE(body->removed, expectedRemoved);
    }

    // A damaged picture, or one that claims a size no mail program should allocate for, is
    // refused, whichever way the body names it: a photo by its path, a design's picture by its
    // entry.
    void refusedPictureFailsTheBody_data()
    {
        // error is compared as the text that follows the picture's path.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("designPicture");
        QTest::addColumn<QString>("error"); // after the picture's name
        QTest::newRow("JPEG cut in its image data")
            << "truncated-in-scan.jpg" << false << " is damaged: the file ends early";
        QTest::newRow("a file that only starts like a GIF")
            << "gif-signature-then-rubbish.gif" << false
            << " is damaged: no GIF block where one must be";
        // 60000 x 60000 is 3.6 billion pixels, far above the 100 megapixel limit, and the check is
        // made on the size the header claims.
        QTest::newRow("JPEG claiming 60000 x 60000 pixels")
            << "claims-60000x60000.jpg" << false
            << " is too large (60000 x 60000 pixels; at most 100 megapixels)";
        QTest::newRow("GIF claiming a screen of 65535 x 65535 pixels")
            << "claims-65535x65535-screen.gif" << false
            << " is too large (65535 x 65535 pixels; at most 100 megapixels)";
        QTest::newRow("a design's picture claiming 60000 x 60000 pixels")
            << "claims-60000x60000.jpg" << true
            << " is too large (60000 x 60000 pixels; at most 100 megapixels)";
    }
    void refusedPictureFailsTheBody()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, designPicture);
        QFETCH(QString, error);
        // A design picture is named relative to the working folder, under images/. A photo is
        // named by its full path in the photo folder.
        const QString file =
            designPicture ? "images/refused-" + fixture : photos() + "/refused-" + fixture;
        QVERIFY(copyFixture(fixture, designPicture ? work() + u'/' + file : file));
        mv::MessageBodyInput input;
        input.html = "<p><img src=\"" + file + "\"></p>";
        input.workingFolder = work();
        // The picture is placed by its file alone, with an empty reference and name.
        input.pictures = {{file, {}, {}}};
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY(!body.ok());
        // The whole body fails with the picture's name and the reason, rather than being sent
        // without it.
        QCOMPARE(body.error(), file + error);
    }

    // Inputs the fuzzer found: whatever the HTML, no local reference is left in the body.
    void fuzzFindingsLeaveNoLocalReference_data()
    {
        QTest::addColumn<QString>("path");
        // Each file in the findings folder becomes one row, named after the file.
        const QDir findings(QStringLiteral(TEST_DATA_DIR "/fuzz/picture_references"));
        for (const QString& name : findings.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << findings.filePath(name);
    }
    void fuzzFindingsLeaveNoLocalReference()
    {
        QFETCH(QString, path);
        mv::MessageBodyInput input;
        input.html = QString::fromUtf8(readAll(path));
        input.workingFolder = work();
        // No pictures are placed, so any local reference in a finding has nothing to match.
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY2(body.ok(), qPrintable(body.error()));
        // Every finding is expected to contain at least one reference that gets removed.
        QVERIFY(!body->removed.isEmpty());
        QStringList left;
        // The written body is scanned again, and the callback records each reference value it is
        // offered. An empty list means the scanner finds no reference left.
        mv::rewritePictureReferences(QString::fromUtf8(readAll(body->file)),
                                     [&](const QString& value, bool) {
                                         left << value;
                                         return mv::ReferenceAction{};
                                     });
        QCOMPARE(left, QStringList());
    }

    // Attribute values are read as a browser reads them.
    void characterReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("names of HTML 4")
            << "Gr&uuml;&szlig;e aus K&ouml;ln &euro;&hellip;&lArr;&thetasym;"
            << "Gr\u00fc\u00dfe aus K\u00f6ln \u20ac\u2026\u21d0\u03d1";
        // Some HTML5 names give two characters, for example &NotEqualTilde; gives U+2242 U+0338.
        // &Afr; gives a character outside the BMP.
        QTest::newRow("names of HTML5, one of two characters") << "&NotEqualTilde;&Afr;&bigstar;"
                                                               << "\u2242\u0338\U0001D504\u2605";
        QTest::newRow("numeric, with or without the semicolon")
            << "&#233;&#xE9;&#XE9;&#233 &#x20AC;"
            << "\u00e9\u00e9\u00e9\u00e9 \u20ac";
        // Codes 128 to 159 map as in Windows-1252, so 150 gives an en dash and 0x80 gives €. Zero,
        // a surrogate, codes above 0x10FFFF and an overflowing number each become U+FFFD.
        QTest::newRow("Windows-1252 codes, and codes of no character")
            << "&#150;&#x80;&#0;&#xD800;&#1114112;&#99999999999;"
            << "\u2013\u20ac\ufffd\ufffd\ufffd\ufffd";
        QTest::newRow("older names without the semicolon") << "&copy 2024 &amp co&lt;"
                                                           << "\u00a9 2024 & co<";
        // A legacy name without a semicolon is not decoded when a letter, digit or "=" follows, so
        // query strings like "&copy=2" survive. "&notit;" is not read as "&not" plus "it;".
        QTest::newRow("no reference where a letter, digit or = follows")
            << "?a=1&copy=2&ampx&notit;&eacute9"
            << "?a=1&copy=2&ampx&notit;&eacute9";
        // Bare "&", "&#;" and unknown names stay as written, but "&Uuml" at the end of the text is
        // decoded.
        QTest::newRow("no reference at all") << "& &; &#; &#x; &unknown; &Uuml"
                                             << "& &; &#; &#x; &unknown; \u00dc";
        QTest::newRow("letter case counts") << "&Eacute;&EACUTE;"
                                            << "\u00c9&EACUTE;";
    }
    void characterReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(mv::unescapeHtml(text), expected);
    }

    // A link left where the body goes is replaced, never written through.
    void linkInPlaceOfTheBody()
    {
        // The folder exists and holds only the link, so the body is written to where the link was.
        const QString folder = m_dir.filePath("linked");
        QVERIFY(QDir().mkpath(folder));
        const QString outside = m_dir.filePath("outside.txt");
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write("keep") == 4);
        target.close();
        // QFile::link makes message.htm a symbolic link to a file outside the working folder.
        QVERIFY(QFile::link(outside, folder + "/message.htm"));
        mv::MessageBodyInput input;
        input.html = "<p>x</p>";
        input.workingFolder = folder;
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY2(body.ok(), qPrintable(body.error()));
        QVERIFY(!QFileInfo(body->file).isSymLink());
        QCOMPARE(readAll(body->file), QByteArray("<p>x</p>"));
        // The link's target must still read "keep", so the write replaced the link instead of
        // following it.
        QCOMPARE(readAll(outside), QByteArray("keep"));
    }

    void unwritableBodyFile()
    {
        mv::MessageBodyInput input;
        input.html = "<p>x</p>";
        // writeMessageBody does not create a missing working folder, so writing must fail.
        input.workingFolder = m_dir.filePath("no/such/folder");
        const mv::Result<mv::MessageBody> body = mv::writeMessageBody(input);
        QVERIFY(!body.ok());
        // The message starts with the full body path, and the reason follows the colon.
        QVERIFY(body.error().startsWith("Cannot write " + input.workingFolder + "/message.htm: "));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication before running the slots.
QTEST_GUILESS_MAIN(TestMessageBody)
#include "tst_MessageBody.moc"
