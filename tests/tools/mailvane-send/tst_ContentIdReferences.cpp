/*
 * Table-driven test of referencePicturesByContentId. Each row gives HTML and either the text
 * expected after rewriting, or an empty string meaning the HTML must come back unchanged. A quoted
 * src value is rewritten when its file name, after percent and HTML entity decoding, equals one of
 * the names exactly. It then becomes cid: followed by the name, with blanks, & and non-ASCII bytes
 * written as = and two hex digits: photo%20one.jpg becomes cid:photo=20one.jpg, and é becomes
 * =C3=A9 from its UTF-8 bytes.
 */
#include "tools/mailvane-send/ContentIdReferences.h"

#include <QTest>

class TestContentIdReferences : public QObject
{
    Q_OBJECT
  private slots:
    void rewrite_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        const QString same; // expected empty: the text stays as it is
        QTest::newRow("bare name") << "<img src=\"a.jpg\">"
                                   << "<img src=\"cid:a.jpg\">";
        QTest::newRow("single quotes") << "<img src='a.jpg'>"
                                       << "<img src=\"cid:a.jpg\">";
        QTest::newRow("blanks around =") << "<img alt=x src = \"a.jpg\">"
                                         << "<img alt=x src = \"cid:a.jpg\">";
        QTest::newRow("upper-case attribute") << "<IMG SRC=\"a.jpg\">"
                                              << "<IMG SRC=\"cid:a.jpg\">";
        // Only the last path part is matched, so a folder in front is dropped from the content id,
        // even one with parent steps and backslashes.
        QTest::newRow("folder in front") << "<img src=\"photos/2023/a.jpg\">"
                                         << "<img src=\"cid:a.jpg\">";
        QTest::newRow("backslash folder") << "<img src=\"..\\pics\\a.jpg\">"
                                          << "<img src=\"cid:a.jpg\">";
        QTest::newRow("percent-encoded blank") << "<img src=\"photo%20one.jpg\">"
                                               << "<img src=\"cid:photo=20one.jpg\">";
        QTest::newRow("entity in the name") << "<img src=\"Tom &amp; Jerry.jpg\">"
                                            << "<img src=\"cid:Tom=20=26=20Jerry.jpg\">";
        QTest::newRow("numeric entity") << "<img src=\"&#233;t&#xE9;.jpg\">"
                                        << "<img src=\"cid:=C3=A9t=C3=A9.jpg\">";
        QTest::newRow("letters beyond ASCII") << "<img src=\"\u00e9t\u00e9.jpg\">"
                                              << "<img src=\"cid:=C3=A9t=C3=A9.jpg\">";
        // Every matching src is rewritten, while a mention of the name in text and other
        // attributes such as background stay as they are.
        QTest::newRow("every reference")
            << "<img src=\"a.jpg\"><p>a.jpg</p><td background=x><img src=\"b.gif\">"
            << "<img src=\"cid:a.jpg\"><p>a.jpg</p><td background=x><img src=\"cid:b.gif\">";
        QTest::newRow("another file") << "<img src=\"c.jpg\">" << same;
        // Names are compared exactly, so A.JPG does not match a.jpg.
        QTest::newRow("letter case of the name counts") << "<img src=\"A.JPG\">" << same;
        QTest::newRow("already a content id") << "<img src=\"cid:a.jpg\">" << same;
        QTest::newRow("web address") << "<img src=\"https://x.org/a.jpg\">" << same;
        QTest::newRow("inline data") << "<img src=\"data:image/png;base64,AAAA\">" << same;
        // Only an attribute named exactly src with a quoted value is rewritten; data-src and the
        // unquoted form below are left alone.
        QTest::newRow("another attribute ending in src") << "<img data-src=\"a.jpg\">" << same;
        QTest::newRow("unquoted value") << "<img src=a.jpg>" << same;
    }
    void rewrite()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        const QStringList names{"a.jpg", "b.gif", "photo one.jpg", "Tom & Jerry.jpg",
                                "\u00e9t\u00e9.jpg"};
        // Rows with an empty expected string must get their input back unchanged.
        QCOMPARE(mv::referencePicturesByContentId(html, names),
                 expected.isEmpty() ? html : expected);
    }
};

QTEST_GUILESS_MAIN(TestContentIdReferences)
#include "tst_ContentIdReferences.moc"
