/*
 * Known-answer and property tests for the MIME encoders: base64 body lines, quoted-printable,
 * UTF-8 encoded words, header values, header cleaning and folding, RFC 2231 parameters, Content-ID
 * names, file name parts and mail dates. Most tests are data-driven, with a _data slot supplying
 * rows and the matching slot comparing the encoder's output against them. Base64 output is also
 * compared with a separate reference encoder over seeded random data. Other checks state
 * properties rather than exact text: line lengths, continuation blanks, UTF-8 boundaries of
 * encoded words, and that unfolding restores the field.
 */
#include "mail/mime/Base64.h"
#include "mail/mime/ContentId.h"
#include "mail/mime/HeaderFolding.h"
#include "mail/mime/HeaderText.h"
#include "mail/mime/MailDate.h"
#include "mail/mime/QuotedPrintable.h"
#include "mail/mime/Rfc2231.h"
#include "tests/mail/mime/ReferenceBase64.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Seeded, so the same size and seed always give the same bytes and a failing row can be rerun with
// identical data; bounded(256) covers every byte value, CR, LF and high bytes included.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray data(size, Qt::Uninitialized);
    for (char& c : data)
        c = char(random.bounded(256));
    return data;
}

// Splits on LF and drops one trailing CR from each piece; text ending in CRLF therefore yields a
// final empty element, for example "Zg==\r\n" gives "Zg==" and an empty piece.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> out = text.split('\n');
    for (QByteArray& line : out)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return out;
}

// Accepts only words of the exact form "=?utf-8?B?...?=" separated by single blanks; the
// 10-character prefix and 2-character suffix are cut off, hence mid(10, size - 12). Any other word
// yields a marker text, so the comparison fails with that word visible. The bytes of all words are
// joined before UTF-8 decoding, so this alone would not notice a character split across two words.
QString decodeWords(const QByteArray& words)
{
    QByteArray utf8;
    for (const QByteArray& word : words.split(' ')) {
        if (!word.startsWith("=?utf-8?B?") || !word.endsWith("?="))
            return QStringLiteral("<not an encoded word: %1>").arg(QString::fromLatin1(word));
        utf8 += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    return QString::fromUtf8(utf8);
}

} // namespace

class TestMimeEncoders : public QObject
{
    Q_OBJECT
  private slots:
    // RFC 4648 section 10 test vectors, each as one MIME line.
    void base64KnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==\r\n");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=\r\n");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v\r\n");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==\r\n");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=\r\n");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy\r\n");
        // Three bytes fill one 24-bit group exactly, so there is no padding; the row exercises
        // bytes above 0x7f and the "/" of the alphabet.
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfd") << QByteArray("//79\r\n");
    }
    void base64KnownAnswers()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(mv::encodeBase64Lines(input), expected);
        // base64LinesSize predicts the output length from the input size alone: for "f", one
        // padded group of 4 characters plus CRLF gives 6.
        QCOMPARE(mv::base64LinesSize(input.size()), qint64(expected.size()));
    }

    // Around the line length: 57 input bytes fill exactly one line of 76 characters.
    void base64LineLayout_data()
    {
        QTest::addColumn<int>("size");
        // Sizes sit around line boundaries: 56, 57 and 58 are just under, at and over one full
        // line, 113 to 115 the same around two lines, 171 is three lines, and 57 * 1024 + 1 leaves
        // a last line holding a single input byte.
        for (int size : {1, 56, 57, 58, 113, 114, 115, 171, 4096, 57 * 1024 + 1})
            QTest::addRow("%d bytes", size) << size;
    }
    void base64LineLayout()
    {
        QFETCH(int, size);
        // The size doubles as the seed, so each row gets different but repeatable data.
        const QByteArray data = randomBytes(size, size);
        const QByteArray encoded = mv::encodeBase64Lines(data);
        QCOMPARE(encoded, referenceBase64Lines(data));
        QCOMPARE(mv::base64LinesSize(size), qint64(encoded.size()));
        const QList<QByteArray> all = lines(encoded);
        // Only lines before the last two are checked, because the last element is the empty piece
        // after the closing CRLF and the one before it may be a short final line; for 115 bytes
        // the pieces are 76, 76 and 4 characters and an empty one.
        for (qsizetype i = 0; i + 2 < all.size(); ++i)
            QCOMPARE(all[i].size(), 76);
    }

    // Blocks that are whole lines encode exactly like the data in one piece.
    void base64InBlocks()
    {
        // 2300 bytes: 13 blocks of 171 and a final block of 77, so the last call gets a tail that
        // is not a whole line.
        const QByteArray data = randomBytes(57 * 40 + 20, 7);
        // The pointer overload writes into this buffer, which is sized by base64LinesSize, and
        // returns the end of what it wrote; each call continues at the previous end.
        QByteArray out(mv::base64LinesSize(data.size()), '\0');
        char* end = out.data();
        const auto* in = reinterpret_cast<const uchar*>(data.constData());
        // 57 * 3 = 171 bytes is exactly three lines, so no call leaves a partial group or partial
        // line for the next one to finish.
        for (qsizetype done = 0; done < data.size(); done += 57 * 3) {
            const qsizetype n = qMin<qsizetype>(57 * 3, data.size() - done);
            end = mv::encodeBase64Lines(in + done, n, end);
        }
        // The bytes written by all blocks must match the predicted size exactly, with no gap or
        // overrun.
        QCOMPARE(end - out.data(), out.size());
        QCOMPARE(out, referenceBase64Lines(data));
    }

    void quotedPrintable_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // 74, 75 and 76 letters put a line just under, at and over the 76-character limit once an
        // escape or soft break is added.
        const QByteArray a74(74, 'a');
        const QByteArray a75(75, 'a');
        const QByteArray a76(76, 'a');
        QTest::newRow("plain line") << QByteArray("<p>Hi</p>\r\n") << QByteArray("<p>Hi</p>\r\n");
        QTest::newRow("missing final line end is added")
            << QByteArray("abc") << QByteArray("abc\r\n");
        QTest::newRow("empty text gets one line end") << QByteArray() << QByteArray("\r\n");
        QTest::newRow("empty lines stay") << QByteArray("\r\n\r\n") << QByteArray("\r\n\r\n");
        QTest::newRow("equals sign") << QByteArray("a=b\r\n") << QByteArray("a=3Db\r\n");
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n") << QByteArray("caf=C3=A9\r\n");
        QTest::newRow("blank at line end") << QByteArray("a b \r\n") << QByteArray("a b=20\r\n");
        QTest::newRow("tab at line end") << QByteArray("a\t\r\n") << QByteArray("a=09\r\n");
        QTest::newRow("lone CR and LF inside a line")
            << QByteArray("a\rb\nc\r\n") << QByteArray("a=0Db=0Ac\r\n");
        QTest::newRow("dot at line start stays for the writer")
            << QByteArray(".\r\n..x\r\n") << QByteArray(".\r\n..x\r\n");
        QTest::newRow("76 characters fit") << a76 + "\r\n" << a76 + "\r\n";
        // The soft break "=" counts toward the 76 characters, so 77 letters become 75 letters plus
        // "=" and the remaining "ab" on the next line.
        QTest::newRow("77 characters get a soft break") << a76 + "b\r\n" << a75 + "=\r\nab\r\n";
        // 74 letters plus "=C3" would be 77 characters, so the break goes before the escape: 74
        // letters and "=" make 75, and both escapes of the two-byte character move to the next
        // line.
        QTest::newRow("escape is never split") << a74 + "\xc3\xa9\r\n" << a74 + "=\r\n=C3=A9\r\n";
        // The blank is followed by the soft break on the same line, so it is no longer at a line
        // end and stays unencoded; the line is 74 + 1 + 1 = 76 characters.
        QTest::newRow("blank before a soft break") << a74 + " bc\r\n" << a74 + " =\r\nbc\r\n";
    }
    void quotedPrintable()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(mv::encodeQuotedPrintable(text), expected);
    }

    void quotedPrintableLinesStayShort()
    {
        // CR is replaced first so the only line ends left are the CRLF made from each LF; the
        // encoder then sees random bytes in CRLF lines.
        const QByteArray text = randomBytes(20000, 3).replace('\r', 'x').replace('\n', "\r\n");
        const QByteArray encoded = mv::encodeQuotedPrintable(text);
        QVERIFY(encoded.endsWith("\r\n"));
        for (const QByteArray& line : lines(encoded)) {
            QVERIFY2(line.size() <= 76, line.constData());
            // A CR inside a piece would mean a lone CR went through unescaped.
            QVERIFY(!line.contains('\r'));
        }
    }

    void encodedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << u"été"_qs;
        // Repeated six times so the text needs several encoded words.
        QTest::newRow("long, many words") << QString(u"Ünïcödé Größe 写真のメール "_qs).repeated(6);
        // Each emoji is four UTF-8 bytes and a UTF-16 surrogate pair, so splitting inside one
        // would fail the per-word UTF-8 check.
        QTest::newRow("four-byte characters") << QString(u"😀🌍"_qs).repeated(20);
    }
    void encodedWords()
    {
        QFETCH(QString, text);
        const QByteArray words = mv::encodeWords(text);
        QCOMPARE(decodeWords(words), text);
        // Each word must be at most 60 bytes and its payload must survive a UTF-8 round trip
        // unchanged, which holds only when no character is split across two words.
        for (const QByteArray& word : words.split(' ')) {
            QVERIFY(word.size() <= 60);
            QVERIFY(QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)))
                        .toUtf8() == QByteArray::fromBase64(word.mid(10, word.size() - 12)));
        }
    }

    void headerValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ASCII stays") << u"Holiday photos"_qs << QByteArray("Holiday photos");
        QTest::newRow("non-ASCII is encoded") << u"é"_qs << QByteArray("=?utf-8?B?w6k=?=");
        QTest::newRow("empty") << QString() << QByteArray();
        // ASCII text with "=?" followed later by "?=" is encoded whole, so a reader cannot take it
        // for an encoded word; the next row shows the reverse order stays plain.
        QTest::newRow("text that looks like an encoded word is encoded")
            << u"=?utf-8?B?SGVsbG8=?= literally"_qs
            << QByteArray("=?utf-8?B?PT91dGYtOD9CP1NHVnNiRzg9Pz0gbGl0ZXJhbGx5?=");
        QTest::newRow("=? without ?= after it stays")
            << u"a ?= b =? c"_qs << QByteArray("a ?= b =? c");
    }
    void headerValue()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(mv::headerValue(text), expected);
    }

    void cleanHeaderText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // CR and LF each become one blank, giving two blanks, so the text cannot end the header
        // line and start a new "Bcc:" field.
        QTest::newRow("line break cannot start a header")
            << u"Hi\r\nBcc: x@y"_qs << u"Hi  Bcc: x@y"_qs;
        QTest::newRow("NUL and DEL") << QString(u"a\0b\x7f"_qs) << u"a b "_qs;
        QTest::newRow("tab kept") << u"a\tb"_qs << u"a\tb"_qs;
    }
    void cleanHeaderText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(mv::cleanHeaderText(text), expected);
    }

    void folding_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("short stays") << QByteArray("Subject: Hello") << 1;
        // "Subject: " plus 40 five-letter words minus the final blank is 208 characters, which
        // fold into 3 lines of at most 78.
        QTest::newRow("long text folds at blanks")
            << "Subject: " + QByteArray("word ").repeated(40).trimmed() << 3;
        // There is no blank inside the 100 letters, so the field stays one line even though it is
        // longer than 78 characters.
        QTest::newRow("no blank to fold at") << "Subject: " + QByteArray(100, 'x') << 1;
        QTest::newRow("address list")
            << "To: " + QByteArray("\"Ann Lee\" <ann@example.org>, ").repeated(5) + "b@c" << 3;
        QTest::newRow("already broken lines are folded on their own")
            << "Content-Type: image/jpeg;\r\n        name=\"" + QByteArray("a ").repeated(50) +
                   ".jpg\""
            << 3;
    }
    void folding()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, lineCount);
        const QByteArray folded = mv::foldHeaderField(field);
        const QList<QByteArray> all = lines(folded);
        QCOMPARE(all.size(), lineCount);
        for (qsizetype i = 0; i < all.size(); ++i) {
            // The 78-character limit is checked on every line except where the field stays one
            // line longer than 78 with nowhere to break, as in the row without blanks.
            if (lineCount > 1 || field.size() <= 78)
                QVERIFY2(all[i].size() <= 78, all[i].constData());
            if (i > 0)
                QVERIFY(all[i].startsWith(' ') || all[i].startsWith('\t'));
        }
        // Unfolding (RFC 5322 2.2.3) gives the field back.
        QCOMPARE(QByteArray(folded).replace("\r\n", ""), QByteArray(field).replace("\r\n", ""));
    }

    void rfc2231_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("short") << u"été 1.jpg"_qs
                               << QByteArray("  filename*=utf-8''%C3%A9t%C3%A9%201.jpg");
        // 30 "é" are 60 UTF-8 bytes or 180 percent-encoded characters; with the indent and
        // prefixes, the first part holds 9 characters next to "utf-8''" and the others 10, keeping
        // each line within 78.
        QTest::newRow("long, in continuations")
            << QString(u"é"_qs).repeated(30)
            << "  filename*0*=utf-8''" + QByteArray("%C3%A9").repeated(9) + ";\r\n" +
                   "  filename*1*=" + QByteArray("%C3%A9").repeated(10) + ";\r\n" +
                   "  filename*2*=" + QByteArray("%C3%A9").repeated(10) + ";\r\n" +
                   "  filename*3*=%C3%A9";
    }
    void rfc2231()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        // The third argument is the indent written at the start of every line, as the expected
        // lines show.
        const QByteArray encoded = mv::encodeRfc2231Parameter("filename", value, "  ");
        QCOMPARE(encoded, expected);
        for (const QByteArray& line : lines(encoded))
            QVERIFY(line.size() <= 78);
    }

    void contentId_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Letters, digits, ".", "_" and "/" stay; every other UTF-8 byte, "=" itself included,
        // becomes "=" and two hex digits.
        QTest::newRow("plain name unchanged") << u"IMG_0001.JPG"_qs << u"IMG_0001.JPG"_qs;
        QTest::newRow("blank") << u"my photo.jpg"_qs << u"my=20photo.jpg"_qs;
        QTest::newRow("non-ASCII") << u"été.jpg"_qs << u"=C3=A9t=C3=A9.jpg"_qs;
        QTest::newRow("escape character itself") << u"a=20.jpg"_qs << u"a=3D20.jpg"_qs;
        QTest::newRow("folder of a package entry")
            << u"images/frame.gif"_qs << u"images/frame.gif"_qs;
        QTest::newRow("backslash is a letter of the name") << u"a\\b.jpg"_qs << u"a=5Cb.jpg"_qs;
        QTest::newRow("brackets, at sign, percent") << u"<a>@%b.jpg"_qs << u"=3Ca=3E=40=25b.jpg"_qs;
    }
    void contentId()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(mv::contentIdForName(name), expected);
    }

    void fileNamePart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Only "/" separates folders, so backslash and colon stay in the name, and a path ending
        // in "/" yields an empty name.
        QTest::newRow("absolute path") << u"/home/ann/work/a.jpg"_qs << u"a.jpg"_qs;
        QTest::newRow("backslash is a letter of the name") << u"/w/a\\b.jpg"_qs << u"a\\b.jpg"_qs;
        QTest::newRow("colon is a letter of the name") << u"/w/12:30.jpg"_qs << u"12:30.jpg"_qs;
        QTest::newRow("bare name") << u"a.jpg"_qs << u"a.jpg"_qs;
        QTest::newRow("folder") << u"dir/"_qs << QString();
    }
    void fileNamePart()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(mv::fileNamePart(path), expected);
    }

    void mailDate_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("expected");
        // Output is day name, two-digit day, month name, year, time and a signed four-digit
        // hours-and-minutes offset; an offset of minus 5.5 hours becomes -0530 and UTC +0000.
        QTest::newRow("east of UTC")
            << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::OffsetFromUTC, 3600)
            << QByteArray("Tue, 05 Mar 2024 14:07:09 +0100");
        QTest::newRow("west, half hours") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 0),
                                                       Qt::OffsetFromUTC, -(5 * 3600 + 1800))
                                          << QByteArray("Sun, 31 Dec 2023 23:59:00 -0530");
        QTest::newRow("UTC") << QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
                             << QByteArray("Sat, 01 Jan 2000 00:00:00 +0000");
    }
    void mailDate()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, expected);
        QCOMPARE(mv::formatMailDate(time), expected);
    }
};

QTEST_APPLESS_MAIN(TestMimeEncoders)
#include "tst_MimeEncoders.moc"
