/*
 * Tests that expandTemplateHtml turns a design file into message text, and that designPhotoWidth
 * reads a photo width from a design. Each data row writes its design to message.htm in a temporary
 * folder and expands it, either in image-block mode or in the mode the rows call flavour. The
 * expected text has CR LF line ends. A tagValues callback stands in for the host: it records each
 * request as "id:codes" and answers from the row's HostValues map, so the test checks both the
 * text and which pictures were asked for which codes. Further tests cover how the file's bytes
 * become lines, a missing file, the blank design's layout, and photo widths.
 */
#include "mail/body/ExpandTemplateHtml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mv::expandTemplateHtml;
using mv::TemplateExpansionInput;

using HostValues = QMap<qint32, QStringList>;

namespace {

// Templates and expectations are written with "\n"; the expansion works with CR LF lines.
QString crlf(QString text)
{
    // Every LF becomes CR LF, so "<p>\n" comes out as "<p>\r\n". Rows can then write their
    // expectations the same way the designs are written.
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// This is the smallest image block, with literal text X and Y on both sides of the source marker.
// The rows expect each expanded copy to read " X<img src=\"name\">Y", with a leading blank.
const QString Block =
    QStringLiteral("< %BeginImageContent% >X< %ImageSource% >Y< %EndImageContent% >");

} // namespace

// m_dir lives as long as the test object does, so every row writes to the same message.htm.
class TestExpandTemplateHtml : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeTemplate(const QByteArray& bytes)
    {
        // Every row and test writes to this one name, and Truncate makes a longer earlier design
        // leave nothing behind. If the file cannot be written, qFatal stops the whole run rather
        // than comparing against a stale file.
        const QString path = m_dir.filePath(QStringLiteral("message.htm"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write template");
        return path;
    }

  private slots:
    // ids give the host item for each placed file, and -1 means the picture did not come from the
    // host. host maps an id to the values it returns. expectedRequests lists each callback call in
    // order, as "id:codes" with the codes joined by commas.
    void expand_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<bool>("imageBlockMode");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<qint32>>("ids");
        QTest::addColumn<HostValues>("host");
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("expectedRequests");

        // Both files carry a folder, yet the expectations show only "a.jpg" and "b.jpg" in src.
        // The folder is dropped.
        const QStringList ab{"/w/a.jpg", "/w/b.jpg"};
        const QList<qint32> local{-1, -1};

        // With no files, the markers and everything between them vanish, but the line ends on both
        // sides stay. That leaves an empty line between "<p>" and "</p>".
        QTest::newRow("no pictures: block and markers vanish")
            << "<p>\n" + Block + "\n</p>\n"
            << true << QStringList() << QList<qint32>() << HostValues() << "Ann"
            << "<p>\r\n\r\n</p>\r\n"
            << QStringList();
        // With two pictures, the block's content is repeated once per file, and each copy starts
        // with a blank. Both ids are -1, so the host is never asked.
        QTest::newRow("two pictures: blank before each copy")
            << Block + "\n"
            << true << ab << local << HostValues() << "Ann"
            << crlf(" X<img src=\"a.jpg\">Y X<img src=\"b.jpg\">Y\n") << QStringList();
        // The second Block in the design comes out verbatim, markers included.
        QTest::newRow("only the first block is expanded")
            << Block + Block + "\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{-1} << HostValues() << "Ann"
            << crlf(" X<img src=\"a.jpg\">Y" + Block + "\n") << QStringList();
        // Within one copy, only the first source marker is filled. The second remains as literal
        // text.
        QTest::newRow("image source twice: only the first is filled")
            << "< %BeginImageContent% >< %ImageSource% >< %ImageSource% >< %EndImageContent% >\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{-1} << HostValues() << "Ann"
            << crlf(" <img src=\"a.jpg\">< %ImageSource% >\n") << QStringList();
        // Each picture is asked about on its own, with the same code list 2001 for FileName. In
        // each copy, only the first FileName marker gets that picture's value.
        QTest::newRow("tag twice: first occurrence filled per copy")
            << "< %BeginImageContent% >< %FileName% >|< %FileName% >< %EndImageContent% >\n"
            << true << ab << QList<qint32>{7, 8} << HostValues{{7, {"a.jpg"}}, {8, {"b.jpg"}}} << ""
            << crlf(" a.jpg|< %FileName% > b.jpg|< %FileName% >\n")
            << QStringList{"7:2001", "8:2001"};
        // The codes are asked as 2001, 3002, 4013, not in the order the tags appear, and the
        // answer is matched by position. So p.jpg fills FileName, Canon fills EXIFMake and Oslo
        // fills IPTCCity, giving "Oslo,Canon,p.jpg".
        QTest::newRow("codes asked in table order, values filled in that order")
            << "< %BeginImageContent% >< %IPTCCity% >,< %EXIFMake% >,< %FileName% >"
               "< %EndImageContent% >\n"
            << true << QStringList{"p.jpg"} << QList<qint32>{3}
            << HostValues{{3, {"p.jpg", "Canon", "Oslo"}}} << "" << crlf(" Oslo,Canon,p.jpg\n")
            << QStringList{"3:2001,3002,4013"};
        // Picture a.jpg (id -1) keeps its FileName marker untouched and causes no request. Picture
        // b.jpg (id 9) is asked about and filled.
        QTest::newRow("picture not from the host keeps its tags and is not asked")
            << "< %BeginImageContent% >< %ImageSource% >< %FileName% >< %EndImageContent% >\n"
            << true << ab << QList<qint32>{-1, 9} << HostValues{{9, {"b.jpg"}}} << ""
            << crlf(" <img src=\"a.jpg\">< %FileName% > <img src=\"b.jpg\">b.jpg\n")
            << QStringList{"9:2001"};
        // A request with an empty code list, "5:", is still made for a host picture.
        QTest::newRow("host asked even when the block holds no tag")
            << Block + "\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{5} << HostValues() << ""
            << crlf(" X<img src=\"a.jpg\">Y\n") << QStringList{"5:"};
        // The host answers one value for two codes, so only FileName is filled and FileSize stays
        // as a marker.
        QTest::newRow("fewer values than codes leave the rest as they are")
            << "< %BeginImageContent% >< %FileName% >/< %FileSize% >< %EndImageContent% >\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{4} << HostValues{{4, {"a.jpg"}}} << ""
            << crlf(" a.jpg/< %FileSize% >\n") << QStringList{"4:2001,2002"};
        // FileName outside the block is left alone. The sender markers match in any letter case,
        // and the address comes from fromAddress as set in expand(). HostValues {2, {}} gives an
        // empty answer for a block with no tags.
        QTest::newRow("tags outside the block stay, sender markers in any case")
            << "< %FileName% >< %fromname% ><< %FROMEMAILADDRESS% >>\n" + Block + "\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{2} << HostValues{{2, {}}} << "Ann Lee"
            << crlf("< %FileName% >Ann Lee<ann@example.org>\n X<img src=\"a.jpg\">Y\n")
            << QStringList{"2:"};
        // The design has no block, so no request is made.
        QTest::newRow("empty sender name removes the marker")
            << "[< %FromName% >]\n"
            << true << QStringList() << QList<qint32>() << HostValues() << ""
            << "[]\r\n"
            << QStringList();
        // When End comes before Begin, there is no block: its markers and the source marker stay,
        // no request is made, and FromName is still replaced.
        QTest::newRow("end before begin: no block, host not asked, sender filled")
            << "< %EndImageContent% >< %ImageSource% >< %BeginImageContent% >< %FromName% >\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{1} << HostValues() << "Ann"
            << crlf("< %EndImageContent% >< %ImageSource% >< %BeginImageContent% >Ann\n")
            << QStringList();
        // The sender name, the file name in src and the host value are all HTML-escaped. The
        // value's own "< %FromName% >" comes out as "&lt; %FromName% &gt;", so text from the host
        // is never expanded as a marker.
        QTest::newRow("values, names and file names are escaped, not markup")
            << "< %FromName% >\n< %BeginImageContent% >< %ImageSource% >< %IPTCDescription% >"
               "< %EndImageContent% >\n"
            << true << QStringList{"/w/\"x\" & <y>.jpg"} << QList<qint32>{6}
            << HostValues{{6, {"<script>alert(1)</script> & \"q\" < %FromName% >"}}}
            << "Tom & <b>Jerry</b>"
            << crlf("Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;\n <img src=\"&quot;x&quot; &amp; "
                    "&lt;y&gt;.jpg\">&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot; "
                    "&lt; %FromName% &gt;\n")
            << QStringList{"6:4003"};
        // Elements marked data-mailvane-omit-empty go when every tag in them came out empty.
        const QString omit = "<tr data-mailvane-omit-empty><td>Taken < %EXIFDateTimeOriginal% >"
                             "</td></tr>";
        // The omit-empty row holds the only tag, so whether the row survives depends on that one
        // date value.
        const QString dateBlock = "<table>< %BeginImageContent% >" + omit +
                                  "< %ImageSource% >< %EndImageContent% ></table>\n";
        // An empty date removes the whole tr, "Taken" included, and leaves only the blank and the
        // img.
        QTest::newRow("omit-empty: empty fact, its text goes with it")
            << dateBlock << true << QStringList{"a.jpg"} << QList<qint32>{1}
            << HostValues{{1, {""}}} << "" << crlf("<table> <img src=\"a.jpg\"></table>\n")
            << QStringList{"1:3011"};
        // With a non-empty date, the element and its attribute stay and the date is put in.
        QTest::newRow("omit-empty: a known fact keeps the element")
            << dateBlock << true << QStringList{"a.jpg"} << QList<qint32>{1}
            << HostValues{{1, {"14 July 2024, 11:21"}}} << ""
            << crlf("<table> <tr data-mailvane-omit-empty><td>Taken 14 July 2024, 11:21</td></tr>"
                    "<img src=\"a.jpg\"></table>\n")
            << QStringList{"1:3011"};
        // A picture with id -1 is never filled. Its tag stays as a marker, and the element is not
        // treated as empty.
        QTest::newRow("omit-empty: a photo not from the host keeps its tags and the element")
            << dateBlock << true << QStringList{"a.jpg"} << QList<qint32>{-1} << HostValues() << ""
            << crlf("<table> " + omit + "<img src=\"a.jpg\"></table>\n") << QStringList();
        // The attribute is matched with an empty value and in an upper-case tag. One non-empty
        // value, Oslo, keeps the P, while the empty FileName simply leaves ", Oslo".
        QTest::newRow("omit-empty: one of two facts known keeps the element")
            << "< %BeginImageContent% ><P data-mailvane-omit-empty=\"\">< %FileName% >, "
               "< %IPTCCity% ></P>< %EndImageContent% >\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{2} << HostValues{{2, {"", "Oslo"}}}
            << "" << crlf(" <P data-mailvane-omit-empty=\"\">, Oslo</P>\n")
            << QStringList{"2:2001,4013"};
        // All four values are empty, so each inner span goes first. Then each outer div goes,
        // because every tag in it came out empty, even though the first one still holds
        // "<div>x</div>". Only " |" is left.
        QTest::newRow("omit-empty: inner elements first; all gone takes the outer one")
            << "< %BeginImageContent% ><div data-mailvane-omit-empty><div>x</div>"
               "<span data-mailvane-omit-empty>< %FileName% >, </span>"
               "<span data-mailvane-omit-empty>< %IPTCCity% ></span></div>|"
               "<div data-mailvane-omit-empty><span data-mailvane-omit-empty>< %FileSize% >, "
               "</span><span data-mailvane-omit-empty>< %EXIFMake% ></span></div>"
               "< %EndImageContent% >\n"
            << true << QStringList{"a.jpg"} << QList<qint32>{3} << HostValues{{3, {"", "", "", ""}}}
            << "" << crlf(" |\n") << QStringList{"3:2001,2002,3002,4013"};
        // An element with no tag at all, including a void br, is never treated as empty.
        QTest::newRow("omit-empty: an element without tags stays")
            << "<p data-mailvane-omit-empty>Hello</p><br data-mailvane-omit-empty>\n"
            << true << QStringList() << QList<qint32>() << HostValues() << ""
            << crlf("<p data-mailvane-omit-empty>Hello</p><br data-mailvane-omit-empty>\n")
            << QStringList();
        // An empty FromName removes the marked p. The unmarked p keeps "by " with the marker
        // emptied.
        QTest::newRow("omit-empty: an empty sender name takes its element")
            << "<p data-mailvane-omit-empty>Photos by < %FromName% ></p><p>by < %FromName% ></p>\n"
            << true << QStringList() << QList<qint32>() << HostValues() << ""
            << crlf("<p>by </p>\n") << QStringList();
        // A non-empty sender keeps the marked element, with the name filled in.
        QTest::newRow("omit-empty: a named sender keeps it")
            << "<p data-mailvane-omit-empty>Photos by < %FromName% ></p>\n"
            << true << QStringList() << QList<qint32>() << HostValues() << "Ann"
            << crlf("<p data-mailvane-omit-empty>Photos by Ann</p>\n") << QStringList();
        // In flavour mode, only the first "<DIV>&nbsp;</DIV>" receives the pictures, each one as
        // "<img src=...> <BR>". The second anchor and the FromName marker stay.
        QTest::newRow("flavour: first anchor replaced, sender not filled")
            << "<DIV>&nbsp;</DIV><DIV>&nbsp;</DIV>< %FromName% >\n"
            << false << ab << local << HostValues() << "Ann"
            << crlf("<DIV><img src=\"a.jpg\"> <BR><img src=\"b.jpg\"> <BR></DIV>"
                    "<DIV>&nbsp;</DIV>< %FromName% >\n")
            << QStringList();
        // With no pictures, the anchor's &nbsp; is removed and an empty DIV is left.
        QTest::newRow("flavour without pictures: empty column")
            << "a<DIV>&nbsp;</DIV>b\n"
            << false << QStringList() << QList<qint32>() << HostValues() << ""
            << "a<DIV></DIV>b\r\n"
            << QStringList();
        // Here the anchor is in lower case and the whole text is unchanged. The rows only show the
        // upper-case DIV being used as an anchor.
        QTest::newRow("flavour without anchor: text unchanged")
            << "<div>&nbsp;</div>\n"
            << false << ab << local << HostValues() << ""
            << "<div>&nbsp;</div>\r\n"
            << QStringList();
        // Flavour mode leaves the block markers as they are and asks the host nothing, even for
        // ids 1 and 2.
        QTest::newRow("flavour ignores the image block")
            << Block + "\n"
            << false << ab << QList<qint32>{1, 2} << HostValues() << "" << crlf(Block + "\n")
            << QStringList();
    }

    // Each QFETCH must name a column and type exactly as expand_data declared them.
    void expand()
    {
        QFETCH(QString, design);
        QFETCH(bool, imageBlockMode);
        QFETCH(QStringList, files);
        QFETCH(QList<qint32>, ids);
        QFETCH(HostValues, host);
        QFETCH(QString, fromName);
        QFETCH(QString, expected);
        QFETCH(QStringList, expectedRequests);

        QStringList requests;
        TemplateExpansionInput input;
        input.placedFiles = files;
        input.placedItemIds = ids;
        input.fromName = fromName;
        input.fromAddress = QStringLiteral("ann@example.org");
        // The lambda captures requests and host by reference, so calls made during expansion land
        // in this test's list. host.value returns an empty list for an id not in the map.
        input.tagValues = [&](qint32 id, const QList<quint16>& codes) {
            QStringList numbers;
            for (quint16 code : codes)
                numbers << QString::number(code);
            requests << QString::number(id) + QLatin1Char(':') + numbers.join(QLatin1Char(','));
            return host.value(id);
        };
        // The design is written as UTF-8 bytes, so the rows test the expansion, not the encoding.
        const QString path = writeTemplate(design.toUtf8());
        QCOMPARE(expandTemplateHtml(path, imageBlockMode, input), expected);
        // Comparing the whole list also checks how many requests were made and in what order.
        QCOMPARE(requests, expectedRequests);
    }

    // The design is read as lines whatever its line ends and encoding; the lines are kept.
    void readsLines_data()
    {
        // Each row gives raw bytes and the lines expected in the source out-parameter.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR LF, no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // "a\r\r\nb\n\n" reads as a, "", b, "". A lone CR ends a line, CR LF counts as one line
        // end, and the final LF ends an empty line.
        QTest::newRow("lone CR and empty lines")
            << QByteArray("a\r\r\nb\n\n") << QStringList{"a", "", "b", ""};
        // The _qs literal builds a QString from UTF-16, so é is compared as one character.
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QStringList{u"café"_qs};
        QTest::newRow("UTF-8 with byte order mark")
            << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9\n") << QStringList{u"été"_qs};
        // 0xE9 alone is not valid UTF-8. The row expects it to be read as é, one byte per
        // character.
        QTest::newRow("single-byte design") << QByteArray("caf\xe9\n") << QStringList{u"café"_qs};
        // An empty file gives no lines, and the expansion gives an empty QString.
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }
    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // The list is filled beforehand to show that the out-parameter is replaced, not appended
        // to.
        QStringList source{"left over"};
        const QString text =
            expandTemplateHtml(writeTemplate(bytes), true, TemplateExpansionInput(), &source);
        QCOMPARE(source, lines);
        // Expansion with no pictures and no markers gives back the lines joined with CR LF, each
        // followed by CR LF.
        QCOMPARE(text, lines.isEmpty() ? QString() : lines.join(u"\r\n"_qs) + u"\r\n"_qs);
    }

    void missingFileThrows()
    {
        // The folder "absent" does not exist, so the read must fail.
        const QString path = m_dir.filePath(QStringLiteral("absent/flavor.htm"));
        try {
            expandTemplateHtml(path, false, TemplateExpansionInput());
            // Reaching this line means expandTemplateHtml returned instead of throwing.
            QFAIL("no error raised");
        } catch (const mv::TemplateReadError& error) {
            // The message must name the path, so the user can tell which design failed.
            QVERIFY(QString::fromUtf8(error.what()).contains(path));
        }
    }

    // The design the Blank entry writes: the photos one after the other, each after a blank.
    void blankDesign()
    {
        // The design is already in CR LF, so no crlf() conversion is needed.
        const QByteArray design = "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" "
                                  "content=\"text/html; charset=utf-8\">\r\n<title>Message</title>"
                                  "\r\n</head>\r\n<body>\r\n< %BeginImageContent% >\r\n"
                                  "< %ImageSource% >\r\n< %EndImageContent% >\r\n</body>\r\n"
                                  "</html>\r\n";
        TemplateExpansionInput input;
        input.placedFiles = {"/tmp/w/a.jpg", "/tmp/w/b.jpg"};
        input.placedItemIds = {-1, -1};
        const QString text = expandTemplateHtml(writeTemplate(design), true, input);
        // Trace: the text between the markers is "\r\n< %ImageSource% >\r\n", and each copy is
        // prefixed by a blank. That gives " \r\n<img src=\"a.jpg\">\r\n \r\n<img
        // src=\"b.jpg\">\r\n", and the CR LF after the End marker adds the final empty line before
        // </body>.
        QVERIFY2(text.contains(u"<body>\r\n \r\n<img src=\"a.jpg\">\r\n \r\n<img src=\"b.jpg\">\r\n"
                               u"\r\n</body>"_qs),
                 qPrintable(text));
    }

    // The width a design states for its photo places is read where the expansion reads it: the
    // first attribute in the photo block, none elsewhere.
    void designPhotoWidth_data()
    {
        // A width of 0 means the design states none that counts.
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("width");
        // %1 is filled by arg() with the width each row states.
        const QString place = QStringLiteral("<td data-mailvane-photo-width=\"%1\">");
        QTest::newRow("stated in the block")
            << "<table><tr>< %BeginImageContent% >" + place.arg(520) +
                   "< %ImageSource% ></td>< %EndImageContent% ></tr></table>"
            << 520;
        // Only 300, the first attribute inside the block, counts. The second td is not used.
        QTest::newRow("the first of two counts")
            << "< %BeginImageContent% >" + place.arg(300) + "< %ImageSource% ></td>" +
                   place.arg(400) + "</td>< %EndImageContent% >"
            << 300;
        // An attribute before Begin is ignored, even though the design has a block.
        QTest::newRow("only outside the block")
            << place.arg(600) + "</td>< %BeginImageContent% >< %ImageSource% >< %EndImageContent% >"
            << 0;
        QTest::newRow("none") << Block << 0;
        // Without a block there is nowhere to read a width from, so the answer is 0.
        QTest::newRow("no photo block") << place.arg(520) + "</td>" << 0;
    }
    void designPhotoWidth()
    {
        QFETCH(QString, design);
        QFETCH(int, width);
        // The function is given CR LF text, the same line ends the expansion works with.
        QCOMPARE(mv::designPhotoWidth(crlf(design)), width);
        // The same width the expansion gives each photo.
        TemplateExpansionInput input;
        input.placedFiles = {"/w/a.jpg"};
        input.placedItemIds = {-1};
        const QString expanded = expandTemplateHtml(writeTemplate(design.toUtf8()), true, input);
        // The img gets a width attribute exactly when a width above 0 was found. With 0, no
        // width="0" is written.
        QCOMPARE(expanded.contains(QStringLiteral("<img src=\"a.jpg\" width=\"%1\"").arg(width)),
                 width > 0);
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestExpandTemplateHtml)
#include "tst_ExpandTemplateHtml.moc"
