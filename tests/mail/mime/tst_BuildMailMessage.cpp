/*
 * Builds whole mail messages from a MailMessageInput and checks them three ways: against exact
 * expected bytes, against an independent reading by Python's email package, and against failure
 * cases such as refused recipients, unreadable or changed files and line breaks in header fields.
 * Each slot starts from input(), which writes the HTML body into a working folder that init()
 * empties before every slot, and adds pictures copied there with place() and described with
 * picture(). The built MailMessage is written as plain bytes or dot-stuffed for SMTP, either whole
 * with toByteArray or streamed with writeTo, and size() must predict either length exactly.
 * parsed() hands the bytes to a script run by /usr/bin/python3 and reads back its JSON report of
 * headers, parts, hashes, content ids and defects.
 */
#include "mail/mime/BuildMailMessage.h"
#include "mail/mime/ContentId.h"
#include "tests/mail/mime/ReferenceBase64.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using mv::buildMailMessage;
using mv::MailMessage;
using mv::MailMessageInput;
using mv::MessageWriteMode;
using mv::Result;

namespace {

// Fixture folder, taken from the TEST_DATA_DIR macro.
const QString DataDir = QStringLiteral(TEST_DATA_DIR "/mail");

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array rather than an error, so a missing fixture
    // shows up as an empty picture or a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so names that contain folders, such as images/frame.gif, can
    // be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Success needs both the open and a write of every byte; a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray headerBlock(const QByteArray& message)
{
    // Keeps the headers up to and including the CR LF that ends the last one, dropping the blank
    // line and the body. Without a blank line, indexOf gives -1 and only the first byte remains.
    return message.left(message.indexOf("\r\n\r\n") + 2);
}

QString sha256(const QByteArray& data)
{
    // Lowercase hex digest, the form compared with the hashes in the script's JSON report.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestBuildMailMessage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The working folder lives inside the temporary folder, which is removed together with the
    // test object.
    QString work() const { return m_dir.path() + QStringLiteral("/work"); }

    // A copy of a fixture under the working folder, under any name.
    QString place(const QString& fixture, const QString& name)
    {
        // The name may carry subfolders, which writeFile creates. qFatal stops the whole run,
        // since every later check would rest on the missing copy.
        const QString path = work() + QLatin1Char('/') + name;
        if (!writeFile(path, fileBytes(DataDir + QLatin1Char('/') + fixture)))
            qFatal("cannot place %s", qPrintable(name));
        return path;
    }

    // A part for the file, under its own name, as the message pipeline makes it.
    static mv::MessagePicture picture(const QString& path)
    {
        // The display name is the file-name part of the path, and the content id is made from that
        // name, so a body that refers to cid: plus contentIdForName(name) resolves.
        const QString name = mv::fileNamePart(path);
        return {path, name, mv::contentIdForName(name)};
    }

    // Date, boundary and message id are fixed, so the output is the same on every run and can be
    // compared byte for byte.
    MailMessageInput input(const QByteArray& body = "<p>Hi</p>\r\n")
    {
        MailMessageInput in;
        in.fromName = QStringLiteral("Ann Lee");
        in.fromAddress = QStringLiteral("ann@example.org");
        in.to = QStringLiteral("bob@example.org");
        in.subject = QStringLiteral("Holiday");
        in.bodyFile = work() + QStringLiteral("/message.htm");
        // The write result is not checked; a failure would surface as a build error naming the
        // body file, as unreadableFiles shows.
        writeFile(in.bodyFile, body);
        // An offset of 3600 seconds from UTC, which appears as +0100 in the Date header of the
        // exact tests.
        in.date = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::OffsetFromUTC, 3600);
        in.boundary = "=_test";
        in.messageId = QStringLiteral("id1@example.org");
        return in;
    }

    // The message as Python's email package reads it.
    QJsonObject parsed(const QByteArray& message)
    {
        // Written into the temporary folder itself, outside the working folder that init() clears.
        const QString path = m_dir.filePath(QStringLiteral("parsed.eml"));
        writeFile(path, message);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(TEST_SOURCE_DIR "/parse_message.py"), path});
        // Thirty seconds at most. A timeout, crash or non-zero exit logs the script's standard
        // error and yields an empty object, which callers either test with isEmpty or see as
        // failed comparisons.
        if (!python.waitForFinished(30000) || python.exitCode() != 0) {
            qWarning("%s", python.readAllStandardError().constData());
            return {};
        }
        // Output that is not a JSON object also ends as an empty object.
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

  private slots:
    // Each slot starts from an empty working folder, so files placed by an earlier slot cannot
    // satisfy a later one.
    void init() { QVERIFY(QDir(work()).removeRecursively() && QDir().mkpath(work())); }

    // Errors read "Invalid address", then a CR and the first refused token as typed. With no To
    // token at all, the token part is left off, even when Cc has addresses.
    void refusedRecipients_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty To") << QString() << QString() << u"Invalid address"_qs;
        QTest::newRow("only CC") << u" , "_qs << u"bob@example.org"_qs << u"Invalid address"_qs;
        // The tokenizer keeps the blank before the comma, and the resulting token with its
        // trailing blank is refused.
        QTest::newRow("blank before a comma")
            << u"ann@x.org ,bob@y.org"_qs << QString() << u"Invalid address\rann@x.org "_qs;
        // Only the first refused token is reported; the one after it is never looked at.
        QTest::newRow("first refused token ends the check")
            << u"a b, c d"_qs << QString() << u"Invalid address\ra b"_qs;
        QTest::newRow("refused CC token")
            << u"ann@x.org"_qs << u"Bob <b ob@y.org>"_qs << u"Invalid address\rBob <b ob@y.org>"_qs;
        QTest::newRow("line break in a quoted address")
            << u"'<a@x.org\r\nDATA>'"_qs << QString() << u"Invalid address\r'<a@x.org\r\nDATA>'"_qs;
    }
    void refusedRecipients()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, message);
        MailMessageInput in = input();
        in.to = to;
        in.cc = cc;
        // A picture is added so the refusal holds even when there are parts to build.
        in.pictures = {picture(place(u"photo.jpg"_qs, u"a.jpg"_qs))};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), message);
        // The same check alone, before anything is built.
        QCOMPARE(mv::checkMailRecipients(to, cc), message);
    }

    // Envelope recipients are the bare addresses of To, then of Cc, in order. The header check
    // shows To and Cc written just before Content-Type, with the Cc line break rewritten as a
    // comma and a blank.
    void acceptedRecipients_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QStringList>("envelope");
        QTest::addColumn<QByteArray>("headers");
        QTest::newRow("blank after a comma is skipped")
            << u"ann@x.org, bob@y.org"_qs << QString() << QStringList{"ann@x.org", "bob@y.org"}
            << QByteArray("To: ann@x.org, bob@y.org\r\nContent-Type");
        QTest::newRow("quoted name with comma, and CC")
            << u"\"Lee, Ann\" <ann@x.org>"_qs << u"carl@z.org\r\ndora@z.org"_qs
            << QStringList{"ann@x.org", "carl@z.org", "dora@z.org"}
            << QByteArray("To: \"Lee, Ann\" <ann@x.org>\r\nCc: carl@z.org, dora@z.org\r\n"
                          "Content-Type");
    }
    void acceptedRecipients()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QStringList, envelope);
        QFETCH(QByteArray, headers);
        MailMessageInput in = input();
        in.to = to;
        in.cc = cc;
        in.pictures = {picture(place(u"photo.jpg"_qs, u"a.jpg"_qs))};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());
        // The envelope sender is the From address without its name.
        QCOMPARE(result.value().envelopeSender(), u"ann@example.org"_qs);
        QCOMPARE(result.value().envelopeRecipients(), envelope);
        QVERIFY(result.value().toByteArray().contains("\r\n" + headers));
        // For accepted recipients the standalone check returns an empty string.
        QCOMPARE(mv::checkMailRecipients(to, cc), QString());
    }

    // The whole message, byte for byte: header order, preamble, boundaries, part headers,
    // quoted-printable text and base64 lines.
    void exactMultipartMessage()
    {
        // Bare LF line ends in the body come out as CR LF in the message, and the .dot line
        // exercises dot-stuffing.
        MailMessageInput in = input("<p>Hi</p>\n.dot\n");
        const QString frame = place(u"frame.gif"_qs, u"images/frame.gif"_qs);
        // The frame keeps images/frame.gif as its content id, while its name and filename say
        // frame.gif; the photo's id is made from its name.
        in.pictures = {{frame, u"frame.gif"_qs, u"images/frame.gif"_qs},
                       picture(place(u"photo.jpg"_qs, u"photo.jpg"_qs))};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY2(result.ok(), qPrintable(result.error()));

        // Top-level headers run From, Subject, To, Content-Type, MIME-Version, Date, Message-ID,
        // X-Mailer. Each part's body is followed by a CR LF before the next boundary, and the
        // closing boundary by an empty line.
        const QByteArray expected =
            "From: \"Ann Lee\" <ann@example.org>\r\n"
            "Subject: Holiday\r\n"
            "To: bob@example.org\r\n"
            "Content-Type: multipart/related;\r\n"
            "\tcharset=\"utf-8\"; type=\"text/html\"; boundary=\"=_test\"\r\n"
            "MIME-Version: 1.0\r\n"
            "Date: Tue, 05 Mar 2024 14:07:09 +0100\r\n"
            "Message-ID: <id1@example.org>\r\n"
            "X-Mailer: Vistrel\r\n"
            "\r\n"
            "This is a multi-part message in MIME format\r\n"
            "\r\n"
            "--=_test\r\n"
            "Content-Type: text/html; charset=utf-8\r\n"
            "Content-Transfer-Encoding: quoted-printable\r\n"
            "\r\n"
            "<p>Hi</p>\r\n"
            ".dot\r\n"
            "\r\n"
            "--=_test\r\n"
            "Content-Type: image/gif;\r\n"
            "        name=\"frame.gif\"\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "Content-Disposition: inline;\r\n"
            "        filename=\"frame.gif\"\r\n"
            "Content-ID: <images/frame.gif>\r\n"
            "\r\n" +
            referenceBase64Lines(fileBytes(DataDir + u"/frame.gif"_qs)) +
            "\r\n"
            "--=_test\r\n"
            "Content-Type: image/jpeg;\r\n"
            "        name=\"photo.jpg\"\r\n"
            "Content-Transfer-Encoding: base64\r\n"
            "Content-Disposition: inline;\r\n"
            "        filename=\"photo.jpg\"\r\n"
            "Content-ID: <photo.jpg>\r\n"
            "\r\n" +
            referenceBase64Lines(fileBytes(DataDir + u"/photo.jpg"_qs)) +
            "\r\n"
            "--=_test--\r\n"
            "\r\n";
        QCOMPARE(result.value().toByteArray(MessageWriteMode::Plain), expected);
        // SMTP transparency: the one line that begins with a dot gets a second one.
        QCOMPARE(result.value().toByteArray(MessageWriteMode::DotStuffed),
                 QByteArray(expected).replace("\r\n.dot\r\n", "\r\n..dot\r\n"));
    }

    // Only the HTML part: no Content-Type of its own for the message, no preamble, no boundary.
    void exactSinglePartMessage()
    {
        // The body holds a line of two dots and a UTF-8 é. Quoted-printable turns the é's two
        // bytes into =C3=A9 and the = sign into =3D, and leaves the dots for dot-stuffing.
        MailMessageInput in = input("..\r\ncaf\xc3\xa9 = ok\r\n");
        // With no sender name, the address doubles as the quoted name.
        in.fromName.clear();
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());
        QVERIFY(!result.value().isMultipart());
        // Without pictures, Content-Type and Content-Transfer-Encoding move to the end of the
        // headers, after X-Mailer.
        QCOMPARE(result.value().toByteArray(),
                 QByteArray("From: \"ann@example.org\" <ann@example.org>\r\n"
                            "Subject: Holiday\r\n"
                            "To: bob@example.org\r\n"
                            "MIME-Version: 1.0\r\n"
                            "Date: Tue, 05 Mar 2024 14:07:09 +0100\r\n"
                            "Message-ID: <id1@example.org>\r\n"
                            "X-Mailer: Vistrel\r\n"
                            "Content-Type: text/html; charset=utf-8\r\n"
                            "Content-Transfer-Encoding: quoted-printable\r\n"
                            "\r\n"
                            "..\r\n"
                            "caf=C3=A9 =3D ok\r\n"));
        // The body's first line follows the blank line, so the two-dot line becomes three dots.
        QVERIFY(
            result.value().toByteArray(MessageWriteMode::DotStuffed).contains("\r\n\r\n...\r\n"));
    }

    // The Content-Type follows the content, whatever the name says.
    void partTypes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("JPEG") << "photo.jpg"
                              << "a.jpg" << QByteArray("image/jpeg");
        // The detected type wins over the .jpg name, while fileName keeps the name as given.
        QTest::newRow("GIF named like a JPEG") << "frame.gif"
                                               << "really-a-gif.jpg" << QByteArray("image/gif");
        // An empty fixture means a tiny file written below, holding only a few leading bytes and
        // three dots, so the type must come from those first bytes alone.
        QTest::newRow("PNG") << ""
                             << "shot.png" << QByteArray("image/png");
    }
    void partTypes()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(QByteArray, type);
        const QString path = work() + u'/' + name;
        if (fixture.isEmpty())
            QVERIFY(writeFile(path, "\x89PNG\r\n\x1A\n..."));
        else
            place(fixture, name);
        MailMessageInput in = input();
        in.pictures = {picture(path)};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result.value().imageParts().size(), 1);
        QCOMPARE(result.value().imageParts()[0].mimeType, type);
        QCOMPARE(result.value().imageParts()[0].fileName, name);
    }

    // Python's email package reads the message back: names, subject and file names decode to
    // what was put in, every picture's data arrive unchanged, and every cid: resolves.
    // Text that merely looks like an encoded word arrives as it was typed, wherever it stands.
    void encodedWordLookalikesArriveAsTyped_data()
    {
        QTest::addColumn<QString>("field"); // subject, from, to or filename
        QTest::newRow("subject") << "subject";
        QTest::newRow("sender's name") << "from";
        QTest::newRow("recipient's name") << "to";
        QTest::newRow("picture's file name") << "filename";
    }
    void encodedWordLookalikesArriveAsTyped()
    {
        QFETCH(QString, field);
        // Text in encoded-word syntax: the builder has to encode it itself, or a reader would
        // decode it into something other than what was typed.
        const QString text = u"=?utf-8?B?SGVsbG8=?= literally"_qs;
        const QString photo = place(u"photo.jpg"_qs, u"p.jpg"_qs);
        MailMessageInput in = input("<img src=\"cid:p.jpg\">\r\n");
        // Only the filename row changes the picture's name; the content id stays p.jpg, so the
        // body's cid still resolves.
        in.pictures = {
            {photo, field == u"filename" ? text + u".jpg"_qs : u"p.jpg"_qs, u"p.jpg"_qs}};
        if (field == u"subject")
            in.subject = text;
        else if (field == u"from")
            in.fromName = text;
        else if (field == u"to")
            in.to = u"\""_qs + text + u"\" <bob@example.org>"_qs;
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        const QJsonObject m = parsed(result.value().toByteArray());
        QVERIFY(!m.isEmpty());
        if (field == u"subject")
            QCOMPARE(m[u"subject"].toString(), text);
        else if (field == u"from")
            QCOMPARE(m[u"from"].toArray()[0][0].toString(), text);
        else if (field == u"to")
            QCOMPARE(m[u"to"].toArray()[0][0].toString(), text);
        else
            QCOMPARE(m[u"parts"].toArray()[1][u"filename"].toString(), text + u".jpg"_qs);
    }

    void readByAnIndependentParser()
    {
        // The file names include a blank, non-ASCII letters, a quote and a backslash, and one name
        // long enough to need splitting across continuation lines.
        const QStringList names{u"my photo.jpg"_qs, u"été à Zürich.jpg"_qs,
                                u"a \"quoted\" \\ name.gif"_qs,
                                QString(u"très long nom de fichier "_qs).repeated(4) + u".jpg"_qs};
        QStringList photos;
        QByteArray body = "<html><body>\r\n";
        for (const QString& name : names) {
            // .gif names get the GIF fixture and all others the JPEG one; the check loop picks its
            // reference data the same way.
            photos << place(name.endsWith(u".gif") ? u"frame.gif"_qs : u"photo.jpg"_qs, name);
            body += "<img src=\"cid:" + mv::contentIdForName(name).toUtf8() + "\">\r\n";
        }
        // The frame sits in a subfolder and is listed first with images/frame.gif as its content
        // id. The body refers to it from a background attribute rather than an img tag.
        place(u"frame.gif"_qs, u"images/frame.gif"_qs);
        body += "<td background=\"cid:" + mv::contentIdForName(u"images/frame.gif"_qs).toUtf8() +
                "\">.\r\n</body></html>\r\n";
        MailMessageInput in = input(body);
        in.fromName = u"Zoë Ångström"_qs;
        in.to = u"\"Lee, Ann\" <ann@x.org>, Jürgen Groß <jg@y.de>, plain@z.org"_qs;
        in.cc = u"'Carl' <carl@z.org>"_qs;
        in.subject = u"Grüße aus Zürich — 写真 "_qs.repeated(3);
        in.pictures = {{work() + u"/images/frame.gif"_qs, u"frame.gif"_qs, u"images/frame.gif"_qs}};
        for (const QString& photo : photos)
            in.pictures << picture(photo);
        // With the boundary and message id cleared, the builder generates them; the id is expected
        // to end with the sender's domain.
        in.boundary.clear();
        in.messageId.clear();
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        const QByteArray wire = result.value().toByteArray();
        const QJsonObject m = parsed(wire);
        QVERIFY(!m.isEmpty());

        // The parser must find no defects in the structure it read.
        QCOMPARE(m[u"defects"].toArray(), QJsonArray());
        QCOMPARE(m[u"contentType"].toString(), u"multipart/related"_qs);
        QCOMPARE(m[u"rootType"].toString(), u"text/html"_qs);
        QCOMPARE(m[u"subject"].toString(), in.subject);
        QCOMPARE(m[u"from"].toArray(),
                 (QJsonArray{QJsonArray{in.fromName, u"ann@example.org"_qs}}));
        QCOMPARE(m[u"to"].toArray(), (QJsonArray{QJsonArray{u"Lee, Ann"_qs, u"ann@x.org"_qs},
                                                 QJsonArray{u"Jürgen Groß"_qs, u"jg@y.de"_qs},
                                                 QJsonArray{QString(), u"plain@z.org"_qs}}));
        QCOMPARE(m[u"cc"].toArray(), (QJsonArray{QJsonArray{u"Carl"_qs, u"carl@z.org"_qs}}));
        QVERIFY(m[u"messageId"].toString().endsWith(u"@example.org>"_qs));
        // The HTML part decodes back to the body bytes exactly.
        QCOMPARE(m[u"html"].toString(), QString::fromUtf8(body));
        // There is one content id per picture, the names plus the frame, and every one of them
        // resolves.
        QCOMPARE(m[u"cids"].toArray().size(), names.size() + 1);
        QCOMPARE(m[u"unresolved"].toArray(), QJsonArray());

        const QJsonArray parts = m[u"parts"].toArray();
        // The HTML part, plus the frame, plus one part per name.
        QCOMPARE(parts.size(), names.size() + 2);
        QCOMPARE(parts[0][u"contentType"].toString(), u"text/html"_qs);
        QCOMPARE(parts[0][u"charset"].toString(), u"utf-8"_qs);
        // Pictures follow the input order with the frame first. The loop starts at 1 to skip the
        // HTML part, hence i - 1.
        const QStringList expectedNames = QStringList{u"frame.gif"_qs} + names;
        for (int i = 1; i < parts.size(); ++i) {
            const QJsonObject part = parts[i].toObject();
            const QString name = expectedNames[i - 1];
            const QByteArray data =
                fileBytes(DataDir + (name.endsWith(u".gif") ? u"/frame.gif"_qs : u"/photo.jpg"_qs));
            QCOMPARE(part[u"filename"].toString(), name);
            QCOMPARE(part[u"name"].toString(), name);
            QCOMPARE(part[u"disposition"].toString(), u"inline"_qs);
            QCOMPARE(part[u"contentType"].toString(),
                     name.endsWith(u".gif") ? u"image/gif"_qs : u"image/jpeg"_qs);
            QCOMPARE(part[u"sha256"].toString(), sha256(data));
        }

        // Every line within 78 characters, but for a Content-ID made of a long file name: an
        // identifier cannot be folded.
        for (const QByteArray& line : wire.split('\n'))
            QVERIFY2(line.size() <= 79 || line.startsWith("Content-ID: <"), line.constData());
        // The long name is written as percent-encoded UTF-8 in numbered RFC 2231 pieces. The
        // shorter non-ASCII name fits in a single extended parameter on its own folded line.
        QVERIFY(wire.contains("\r\n        filename*0*=utf-8''tr%C3%A8s%20long"));
        QVERIFY(wire.contains(
            "\r\n        filename*=utf-8''%C3%A9t%C3%A9%20%C3%A0%20Z%C3%BCrich.jpg\r\n"));
    }

    // Each row is written in both modes. The dot lines and the 200-dot line stress the dot count,
    // and the empty body gives a text part with no content.
    void sizeIsExact_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("photos");
        QTest::newRow("single part") << QByteArray("<p>x</p>") << 0;
        QTest::newRow("single part, dot lines") << QByteArray(".\r\n.a\r\n\r\n.b") << 0;
        QTest::newRow("empty body") << QByteArray() << 1;
        QTest::newRow("pictures and dot lines") << QByteArray(".x\n") + QByteArray(200, '.') + "\n"
                                                << 3;
    }
    void sizeIsExact()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, photos);
        MailMessageInput in = input(body);
        for (int i = 0; i < photos; ++i)
            in.pictures << picture(place(u"photo.jpg"_qs, u"p%1.jpg"_qs.arg(i)));
        Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());
        // The mailer is changed after the build, once to a value with a multi-byte dash, so size()
        // must follow header changes and count encoded bytes rather than characters.
        for (const QString& mailer : {u"Vistrel"_qs, u"Mailvane 1.0 — test"_qs}) {
            result.value().setMailer(mailer);
            const QByteArray plain = result.value().toByteArray(MessageWriteMode::Plain);
            const QByteArray stuffed = result.value().toByteArray(MessageWriteMode::DotStuffed);
            QCOMPARE(result.value().size(MessageWriteMode::Plain), qint64(plain.size()));
            QCOMPARE(result.value().size(MessageWriteMode::DotStuffed), qint64(stuffed.size()));
            // Every line that begins with a dot carries one more, and no other line changes.
            QByteArray expected = plain;
            // Doubling after every LF is enough because the message never starts with a dot: it
            // begins with From.
            expected.replace("\n.", "\n..");
            QCOMPARE(stuffed, expected);
            // Writing again leaves the message as it was.
            QCOMPARE(result.value().toByteArray(MessageWriteMode::Plain), plain);
        }
    }

    // A picture larger than one read block arrives whole; chunks stay bounded.
    void streamsInBoundedChunks()
    {
        // 1.5 MB is far beyond the 128 KiB chunk limit checked below, so the part has to be read
        // in several blocks.
        QByteArray big(1'500'000, Qt::Uninitialized);
        // A fixed seed makes the random content the same on every run.
        QRandomGenerator random(11);
        for (char& c : big)
            c = char(random.bounded(256));
        big.prepend("\xff\xd8\xff");
        QVERIFY(writeFile(work() + u"/big.jpg"_qs, big));
        MailMessageInput in = input();
        in.pictures = {picture(work() + u"/big.jpg"_qs)};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());

        QByteArray streamed;
        qsizetype largest = 0;
        QVERIFY(result.value().writeTo(
            [&](const char* data, qsizetype size) {
                largest = qMax(largest, size);
                streamed.append(data, size);
                // Returning true asks the writer to go on.
                return true;
            },
            MessageWriteMode::DotStuffed));
        // No chunk handed to the sink may exceed 128 KiB, even though the picture is larger than
        // that.
        QVERIFY(largest <= 128 * 1024);
        QCOMPARE(qint64(streamed.size()), result.value().size(MessageWriteMode::DotStuffed));

        QBuffer device;
        device.open(QIODevice::WriteOnly);
        // Written through the device overload in plain mode, the picture must arrive unchanged,
        // which the hash comparison shows.
        QVERIFY(result.value().writeTo(device, MessageWriteMode::Plain));
        const QJsonObject m = parsed(device.data());
        const QJsonObject part = m[u"parts"].toArray()[1].toObject();
        QCOMPARE(part[u"sha256"].toString(), sha256(big));
        // Random data make every base64 line a full 76 characters, which is 77 bytes with its CR.
        for (const QByteArray& line : device.data().split('\n'))
            QVERIFY(line.size() <= 77);
    }

    void sinkCanStopTheWriter()
    {
        MailMessageInput in = input();
        in.pictures = {picture(place(u"photo.jpg"_qs, u"a.jpg"_qs))};
        const Result<MailMessage> result = buildMailMessage(in);
        int calls = 0;
        const mv::Status written = result.value().writeTo(
            [&](const char*, qsizetype) {
                ++calls;
                // Returning false stops writing after the first chunk.
                return false;
            },
            MessageWriteMode::DotStuffed);
        QVERIFY(!written.ok());
        QCOMPARE(calls, 1);
        // A stop by the sink gives a failed status with an empty message, unlike a file failure,
        // whose message names the file.
        QVERIFY(written.error().isEmpty());
    }

    // A picture that changed or vanished after the build must not go out as a wrong message.
    void changedPictureFileFailsTheWrite_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("grown") << false;
        QTest::newRow("removed") << true;
    }
    void changedPictureFileFailsTheWrite()
    {
        QFETCH(bool, remove);
        MailMessageInput in = input();
        const QString photo = place(u"photo.jpg"_qs, u"a.jpg"_qs);
        in.pictures = {picture(photo)};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());
        // Removing or growing the file after the build makes the disk disagree with what the build
        // saw.
        if (remove) {
            QVERIFY(QFile::remove(photo));
        } else {
            QFile file(photo);
            QVERIFY(file.open(QIODevice::Append));
            file.write("more");
        }
        QBuffer device;
        device.open(QIODevice::WriteOnly);
        const mv::Status written = result.value().writeTo(device, MessageWriteMode::Plain);
        QVERIFY(!written.ok());
        QVERIFY2(written.error().contains(photo), qPrintable(written.error()));
        // After the failed write, toByteArray gives an empty array rather than a partial message.
        QVERIFY(result.value().toByteArray().isEmpty());
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<bool>("missingBody");
        QTest::newRow("body file") << true;
        QTest::newRow("photo") << false;
    }
    void unreadableFiles()
    {
        QFETCH(bool, missingBody);
        MailMessageInput in = input();
        const QString missing = work() + (missingBody ? u"/gone.htm"_qs : u"/gone.jpg"_qs);
        // A missing body file or picture fails the build itself, and the error names the missing
        // path.
        if (missingBody)
            in.bodyFile = missing;
        else
            in.pictures = {picture(missing)};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(!result.ok());
        QVERIFY2(result.error().contains(missing), qPrintable(result.error()));
    }

    // Line breaks in the subject, the sender's name or a file name never start a header.
    void noHeaderInjection()
    {
        MailMessageInput in = input();
        // The inputs carry CR LF, a bare LF, a line break in the sender address and one in a file
        // name, each followed by text shaped like a header or an SMTP command.
        in.subject = u"Hi\r\nBcc: victim@x.org"_qs;
        in.fromName = u"Ann\nX-Evil: 1"_qs;
        in.fromAddress = u"ann@example.org\r\nRCPT TO:<victim@x.org>"_qs;
        in.pictures = {picture(place(u"photo.jpg"_qs, u"a\r\nX-Evil: 1.jpg"_qs))};
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());
        // The envelope sender goes into SMTP commands, so it must hold no CR or LF.
        QVERIFY(!result.value().envelopeSender().contains(QLatin1Char('\n')));
        QVERIFY(!result.value().envelopeSender().contains(QLatin1Char('\r')));
        const QByteArray wire = result.value().toByteArray();
        const QJsonObject m = parsed(wire);
        QStringList names;
        for (const auto& name : m[u"headerNames"].toArray())
            names << name.toString();
        // The parser sees exactly the eight normal headers, so none of the embedded lines became a
        // header of its own.
        QCOMPARE(names, (QStringList{"From", "Subject", "To", "Content-Type", "MIME-Version",
                                     "Date", "Message-ID", "X-Mailer"}));
        // CR and LF each become a blank, hence the two blanks.
        QCOMPARE(m[u"subject"].toString(), u"Hi  Bcc: victim@x.org"_qs);
        const QJsonObject part = m[u"parts"].toArray()[1].toObject();
        QCOMPARE(part[u"contentType"].toString(), u"image/jpeg"_qs);
        QCOMPARE(part[u"filename"].toString(), u"a  X-Evil: 1.jpg"_qs);
        QVERIFY(!wire.contains("\nBcc:") && !wire.contains("\nX-Evil:") &&
                !wire.contains("\nRCPT"));
    }

    void longHeadersAreFolded()
    {
        MailMessageInput in = input();
        QStringList to;
        // Twelve name-and-address recipients make a To header far longer than one line.
        for (int i = 0; i < 12; ++i)
            to << u"Recipient Number %1 <r%1@example.org>"_qs.arg(i);
        in.to = to.join(u", "_qs);
        in.subject = u"A rather long subject line that goes on and on about the holiday "
                     u"photos from the summer of this year"_qs;
        const Result<MailMessage> result = buildMailMessage(in);
        QVERIFY(result.ok());
        const QByteArray header = headerBlock(result.value().toByteArray());
        // 79 bytes, counting the CR that splitting on LF leaves behind.
        for (const QByteArray& line : header.split('\n'))
            QVERIFY2(line.size() <= 79, line.constData());
        const QJsonObject m = parsed(result.value().toByteArray());
        // Folding must not change the content: all twelve addresses and the whole subject read
        // back unchanged.
        QCOMPARE(m[u"to"].toArray().size(), 12);
        QCOMPARE(m[u"to"].toArray()[11].toArray()[0].toString(), u"Recipient Number 11"_qs);
        QCOMPARE(m[u"subject"].toString(), in.subject);
    }
};

// The slots run without an application object.
QTEST_APPLESS_MAIN(TestBuildMailMessage)
#include "tst_BuildMailMessage.moc"
