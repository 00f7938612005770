/*
 * Runs the built mailvane-send tool as a separate process, with a temporary home and a private
 * TMPDIR for each data row, either in dry-run mode or against a Python SMTP server. It then checks
 * the exit code, standard output and standard error. Before a run, setUpAccount stores the account
 * through the mailvane-config tool. runSend starts the tool with environment(), which points
 * TMPDIR at the row's scratch folder, and cleanup() later requires that folder to be empty.
 * Messages that were written or received are read back by Python helper scripts: parse() turns one
 * into JSON facts, and checkPictures() saves its picture parts and opens them as images.
 */
#include "tests/support/LoopbackPort.h"
#include "tests/support/PositionTags.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SmtpServers.h"
#include "tests/support/TempXdgHome.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using testsupport::fileSha256;
using testsupport::PythonPeer;
using testsupport::readFile;
using testsupport::TempXdgHome;
using testsupport::TestCertificates;
using testsupport::unusedLoopbackPort;

namespace {

// Paths of the two tools under test, supplied by the build as macros.
const QString Send = QStringLiteral(MAILVANE_SEND);
const QString Config = QStringLiteral(MAILVANE_CONFIG);
// Helper scripts from the test support code: an SMTP server built on aiosmtpd, a reader that turns
// a message file into JSON facts, a scripted SMTP server, and the folder of sample photos.
const QString Server = testsupport::aiosmtpdServerScript();
const QString Reader = testsupport::readReceivedScript();
// Scripts kept beside this test: PartSaver saves a message's picture parts to a folder and prints
// their names, and OnTerminal runs a command for progressOnATerminal.
const QString PartSaver = QStringLiteral(TEST_SOURCE_DIR "/save_parts.py");
const QString OnTerminal = QStringLiteral(TEST_SOURCE_DIR "/run_on_terminal.py");
const QString ScriptedServer = testsupport::scriptedSmtpServerScript();
const QString Samples = testsupport::samplePhotos();
const QString Lake = Samples + QStringLiteral("/alpine-lake.jpg");
const QString Balloons = Samples + QStringLiteral("/balloons.gif");
const QString Harbour = Samples + QStringLiteral("/harbour-boats.png");
const QString Tulips = Samples + QStringLiteral("/tulip-fields.jpg");
// The templates folder in the build tree; listTemplates expects every listed package to lie
// directly in it.
const QString Templates = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Templates");

// A photo's line of the Blank design as received: shown 640 pixels wide (the width Blank states)
// and as high as that makes it in its proportions.
QString blankPhoto(const char* part, int height)
{
    // The expected HTML for one photo. The alpine-lake rows pass 427, while the same photo first
    // scaled into 200 x 200 passes 426, because the height follows the proportions of the picture
    // as it was sent.
    return QStringLiteral(
               "<span data-mailvane-photo-width=\"640\"><img src=\"cid:%1\" width=\"640\" "
               "height=\"%2\" style=\"max-width:100%;height:auto\"></span>")
        .arg(QLatin1String(part))
        .arg(height);
}

// exitCode stays -1 when the program did not start or did not exit normally.
struct ProgramRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits up to 10 seconds for the start, returning the -1 outcome if it fails. It then feeds the
// input and waits up to two minutes for the end before killing the program.
ProgramRun Run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QByteArray& input = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    // Closing the write channel gives the program end of input, so a tool reading a password from
    // standard input stops reading.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Invalid or non-object JSON gives an empty object, so a failed reader run shows up as missing
// fields in the comparisons.
QJsonObject readJson(const QByteArray& data)
{
    return QJsonDocument::fromJson(data).object();
}

// The account of the tests, set up as a user sets it up.
struct Account
{
    // Written only for a complete account; the dry-run rows call setUpAccount({}) and get this
    // default.
    int port = 25;
    // Stored as General.SecureConnectionType; the tests use 0 for plain connections and 2 for
    // STARTTLS.
    int secureType = 0;
    bool logon = false;   // the password "secret" for ann@example.org
    QString extraCaFile;  // Delivery.ExtraCAFile
    // false leaves out the server and the port; the "incomplete settings" failure row relies on
    // this.
    bool complete = true; // false: no server
};

} // namespace

class TestMailvaneSend : public QObject
{
    Q_OBJECT
  private slots:
    // Runs once: it makes the certificates that the TLS server and the CA file use, and fills the
    // odd-names folder that dryRun and templateDryRun rows share.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        QVERIFY2(m_certificates.create(m_folder.filePath(QStringLiteral("pki")), &error),
                 qPrintable(error));
        // Photos whose names a URL or a Windows path would read otherwise.
        QVERIFY(QDir().mkpath(m_odd));
        // Each odd-named photo is a copy of the lake photo, so its proportions and the expected
        // heights are the same as the lake's.
        for (const QString& name :
             {QStringLiteral("100% Sils.jpg"), QStringLiteral("a\\b.jpg"),
              QStringLiteral("word:lake.jpg"), QStringLiteral("postcard-stamp.jpg")})
            QVERIFY(QFile::copy(Lake, m_odd + u'/' + name));
        QFile html(m_odd + QStringLiteral("/odd-names.htm"));
        QVERIFY(html.open(QIODevice::WriteOnly));
        // HTML that names the three odd photos as they are, backslash and colon included, for the
        // row that sends them with its own body.
        html.write("<p><img src=\"100% Sils.jpg\"><img src=\"a\\b.jpg\">"
                   "<img src=\"word:lake.jpg\"></p>\n");
        // A name written with HTML's named references, beside a style naming a local file.
        QVERIFY(QFile::copy(Lake, m_odd + QStringLiteral("/Gr\u00fc\u00dfe aus K\u00f6ln.jpg")));
        QFile styled(m_odd + QStringLiteral("/entities-and-styles.htm"));
        QVERIFY(styled.open(QIODevice::WriteOnly));
        // The style's url names a local file that is not one of the message's photos; the matching
        // dryRun row expects it replaced by none and a warning on standard error.
        styled.write("<div style=\"background:url(/home/ann/paper.jpg)\">"
                     "<img src=\"Gr&uuml;&szlig;e aus K&ouml;ln.jpg\"></div>\n");
    }

    void init()
    {
        // Each row gets a new home and a new scratch folder, so no settings or working folder of
        // one row reach the next.
        m_home = std::make_unique<TempXdgHome>();
        m_scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(m_scratch->isValid());
    }

    // The working folder is gone after every run, whatever happened in it.
    void cleanup()
    {
        // Anything the tool left in its TMPDIR fails the row, hidden entries included.
        if (m_scratch)
            QCOMPARE(QDir(m_scratch->path())
                         .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                     QStringList());
        m_scratch.reset();
        m_home.reset();
    }

    void dryRun_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<QStringList>("partNames"); // as received, in message order
        QTest::addColumn<QStringList>("partTypes");
        QTest::addColumn<int>("references");      // cid: references in the HTML
        QTest::addColumn<QSize>("box");           // the parts fit in it; invalid: as sent
        QTest::addColumn<QString>("htmlLine");    // a line of the HTML as received
        QTest::addColumn<QByteArray>("warnings"); // standard error
        // Even unscaled, the PNG arrives as harbour-boats.jpg of type image/jpeg, while the JPEG
        // and the GIF keep their names and types.
        QTest::newRow("photos as they are")
            << QStringList() << QStringList{Lake, Balloons, Harbour}
            << QStringList{"alpine-lake.jpg", "balloons.gif", "harbour-boats.jpg"}
            << QStringList{"image/jpeg", "image/gif", "image/jpeg"} << 3 << QSize()
            << blankPhoto("alpine-lake.jpg", 427) << QByteArray();
        // Scaling sends every photo as a JPEG inside 320 x 240, the GIF included; the balloons
        // line then states 480 high at 640 wide.
        QTest::newRow("scaled and recompressed")
            << QStringList{"--size", "320x240", "--quality", "60"}
            << QStringList{Lake, Balloons, Harbour}
            << QStringList{"alpine-lake.jpg", "balloons.jpg", "harbour-boats.jpg"}
            << QStringList{"image/jpeg", "image/jpeg", "image/jpeg"} << 3 << QSize(320, 240)
            << blankPhoto("balloons.jpg", 480) << QByteArray();
        // Only what the body shows is sent; the user hears about the rest.
        QTest::newRow("own HTML naming two of three photos")
            << QStringList{"--html", QStringLiteral(TEST_SOURCE_DIR "/body-with-photos.htm")}
            << QStringList{Lake, Balloons, Tulips} << QStringList{"alpine-lake.jpg", "balloons.gif"}
            << QStringList{"image/jpeg", "image/gif"} << 2 << QSize()
            << ".a line that starts with a dot<br>" // written once, not dot-stuffed
            << "mailvane-send: " + Tulips.toUtf8() +
                   " is not shown in the HTML body and is not sent\n";
        // Photo names that contain %, a backslash and a colon. The part names keep these
        // characters, while the content ids encode them as =25, =5C and =3A, and a blank as =20.
        const QStringList oddNames{m_odd + "/100% Sils.jpg", m_odd + "/a\\b.jpg",
                                   m_odd + "/word:lake.jpg"};
        const QStringList oddParts{"100% Sils.jpg", "a\\b.jpg", "word:lake.jpg"};
        QTest::newRow("names with %, backslash and colon, as they are")
            << QStringList() << oddNames << oddParts
            << QStringList{"image/jpeg", "image/jpeg", "image/jpeg"} << 3 << QSize()
            << blankPhoto("100=25=20Sils.jpg", 427) << QByteArray();
        QTest::newRow("names with %, backslash and colon, scaled")
            << QStringList{"--size", "200x200"} << oddNames << oddParts
            << QStringList{"image/jpeg", "image/jpeg", "image/jpeg"} << 3 << QSize(200, 200)
            << blankPhoto("word=3Alake.jpg", 426) << QByteArray();
        // Every named reference of HTML is read; a local file named in a style does not reach
        // the recipient, not even as a name.
        QTest::newRow("own HTML with named references and a style naming a local file")
            << QStringList{"--html", m_odd + "/entities-and-styles.htm"}
            << QStringList{m_odd + "/Gr\u00fc\u00dfe aus K\u00f6ln.jpg"}
            << QStringList{"Gr\u00fc\u00dfe aus K\u00f6ln.jpg"} << QStringList{"image/jpeg"} << 1
            << QSize()
            << "<div style=\"background:none\"><img "
               "src=\"cid:Gr=C3=BC=C3=9Fe=20aus=20K=C3=B6ln.jpg\"></div>"
            << QByteArray("mailvane-send: the HTML body shows /home/ann/paper.jpg, which is not "
                          "one of the photos (or not a JPEG, GIF or PNG picture); it is taken "
                          "out\n");
        QTest::newRow("names with %, backslash and colon, in own HTML")
            << QStringList{"--html", m_odd + "/odd-names.htm"} << oddNames << oddParts
            << QStringList{"image/jpeg", "image/jpeg", "image/jpeg"} << 3 << QSize()
            << "<p><img src=\"cid:100=25=20Sils.jpg\"><img src=\"cid:a=5Cb.jpg\">"
               "<img src=\"cid:word=3Alake.jpg\"></p>"
            << QByteArray();
    }
    void dryRun()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, photos);
        QFETCH(QStringList, partNames);
        QFETCH(QStringList, partTypes);
        QFETCH(int, references);
        QFETCH(QSize, box);
        QFETCH(QString, htmlLine);
        QFETCH(QByteArray, warnings);
        setUpAccount({});
        // One message file per row, named by the data tag, inside the folder kept for the whole
        // test run.
        const QString eml =
            m_folder.filePath(QStringLiteral("dry-run-%1.eml").arg(QTest::currentDataTag()));
        const QString subject = QStringLiteral("Gr\u00fc\u00dfe aus Sils \u2014 Juli");
        // Two --to addresses and a --cc check that the headers carry each list as given; the
        // options come before the photos.
        const ProgramRun result =
            runSend(QStringList{"--to", "Bob Stone <bob@example.net>, carol@example.com", "--cc",
                                "Dave <dave@example.org>", "--subject", subject, "--dry-run", eml} +
                    options + photos);
        // Standard error must be exactly the row's warnings, which are empty in most rows; with
        // the message going to a file, nothing goes to standard output.
        QCOMPARE(result.err, warnings);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QByteArray());

        // The facts of the written message as the reader script gives them: headers, top type,
        // defects, cid references, unresolved references, picture parts and HTML.
        const QJsonObject parsed = parse(eml);
        QCOMPARE(parsed["subject"].toString(), subject);
        QCOMPARE(parsed["from"].toString(), QStringLiteral("Ann Lee <ann@example.org>"));
        QCOMPARE(parsed["to"].toString(),
                 QStringLiteral("Bob Stone <bob@example.net>, carol@example.com"));
        QCOMPARE(parsed["cc"].toString(), QStringLiteral("Dave <dave@example.org>"));
        QCOMPARE(parsed["top_type"].toString(), QStringLiteral("multipart/related"));
        QCOMPARE(parsed["defects"].toArray(), QJsonArray());
        QCOMPARE(parsed["references"].toArray().size(), references);
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
        const QJsonArray images = parsed["images"].toArray();
        QCOMPARE(images.size(), partNames.size());
        for (int i = 0; i < images.size(); ++i) {
            const QJsonObject image = images[i].toObject();
            QCOMPARE(image["filename"].toString(), partNames[i]);
            QCOMPARE(image["type"].toString(), partTypes[i]);
            QCOMPARE(image["disposition"].toString(), QStringLiteral("inline"));
            // JPEG and GIF go unchanged unless scaled.
            if (!box.isValid() && QFileInfo(photos[i]).fileName() == partNames[i] &&
                partNames.size() == photos.size())
                QCOMPARE(image["sha256"].toString().toLatin1(), fileSha256(photos[i]));
        }
        // The HTML may use CRLF or LF line ends, so it is split on both before the expected line
        // is looked for.
        const QStringList html = parsed["html"].toString().split(QRegularExpression("\r?\n"));
        QVERIFY2(html.contains(htmlLine), qPrintable(html.join(u'|')));
        // Also checks that every part opens as an image and fits the row's box when it has one.
        checkPictures(eml, partNames, box);
    }

    // Scaled photos leave out where they were taken unless --keep-location; one photo and
    // several (made at once) alike, the rest of their metadata kept. Photos sent as they are
    // keep it.
    void scaledPhotosLeaveOutThePosition_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("photoCount");
        QTest::addColumn<bool>("keepLocation");
        QTest::newRow("one scaled") << QStringList{"--size", "320x240"} << 1 << false;
        QTest::newRow("two scaled") << QStringList{"--size", "320x240"} << 2 << false;
        QTest::newRow("one scaled, --keep-location")
            << QStringList{"--size", "320x240", "--keep-location"} << 1 << true;
        QTest::newRow("two scaled, --keep-location")
            << QStringList{"--keep-location", "--size", "320x240"} << 2 << true;
        QTest::newRow("as is") << QStringList{} << 1 << true;
    }
    void scaledPhotosLeaveOutThePosition()
    {
        QFETCH(QStringList, options);
        QFETCH(int, photoCount);
        QFETCH(bool, keepLocation);
        setUpAccount({});
        // A folder per row, with blanks in the data tag replaced by underscores, so one row's
        // message and parts never mix with another's.
        const QString photos = m_folder.filePath(
            QStringLiteral("positions-%1")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        QVERIFY(QDir().mkpath(photos));
        QStringList names;
        for (int i = 1; i <= photoCount; ++i) {
            names.append(QStringLiteral("harbour-%1.jpg").arg(i));
            // Each copy is the same photo with a recorded position; the two-photo rows send two
            // copies in one run.
            QVERIFY(QFile::copy(testsupport::kPhotoWithPosition, photos + u'/' + names.last()));
        }
        QStringList arguments{"--to",    "bob@example.net", "--subject",
                              "Harbour", "--dry-run",       photos + "/message.eml"};
        for (const QString& name : std::as_const(names))
            arguments.append(photos + u'/' + name);
        // The options come after the photos here, and the last --keep-location row gives it before
        // --size, so both option orders are covered.
        const ProgramRun result = runSend(arguments + options);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        const QString parts = photos + "/parts";
        QVERIFY(QDir().mkpath(parts));
        const ProgramRun saved =
            Run(QStringLiteral("/usr/bin/python3"), {PartSaver, photos + "/message.eml", parts});
        QCOMPARE(QString::fromUtf8(saved.out).split(u'\n', Qt::SkipEmptyParts), names);
        for (const QString& name : std::as_const(names)) {
            // checkCopy is told whether the position must still be there, and returns an empty
            // string when the part passes; the position is expected only with --keep-location or
            // when the photo is sent as is.
            const QString problem = testsupport::checkCopy(parts + u'/' + name, keepLocation);
            QVERIFY2(problem.isEmpty(), qPrintable(name + ": " + problem));
        }
    }

    void dryRunToStandardOutput()
    {
        // "-" as the dry-run target writes the message to standard output; no account is set in
        // this test.
        const ProgramRun result =
            runSend({"--to", "bob@example.net", "--subject", "Lake", "--dry-run", "-", Lake});
        QCOMPARE(result.exitCode, 0);
        const QString eml = m_folder.filePath(QStringLiteral("stdout.eml"));
        QFile file(eml);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The output is saved so that the same reader script can parse it from a file.
        file.write(result.out);
        file.close();
        const QJsonObject parsed = parse(eml);
        QCOMPARE(parsed["subject"].toString(), QStringLiteral("Lake"));
        QCOMPARE(parsed["images"].toArray().size(), 1);
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
    }

    // A message may be written to look at before any account is set, but not without a word.
    void dryRunWithoutSenderWarns()
    {
        const ProgramRun result =
            runSend({"--to", "bob@example.net", "--subject", "Lake", "--dry-run", "-", Lake});
        QCOMPARE(result.exitCode, 0);
        // Without setUpAccount the message is still written and the exit code is 0, with an empty
        // From line and advice on standard error.
        QVERIFY(result.out.startsWith("From: \"\" <>\r\n"));
        QCOMPARE(result.err, QByteArray("mailvane-send: No sender address is set: the message is "
                                        "written with an empty From line.\n"
                                        "Set it with mailvane-config:\n"
                                        "  mailvane-config set General.UserName ann@example.org\n"
                                        "  mailvane-config set General.FromName \"Ann Lee\"\n"));
        // Once the account is set, the same run writes nothing to standard error.
        setUpAccount({});
        QCOMPARE(
            runSend({"--to", "bob@example.net", "--subject", "Lake", "--dry-run", "-", Lake}).err,
            QByteArray());
    }

    // While the message is being written the working folder exists, private, under TMPDIR.
    void privateWorkingFolder()
    {
        // Started directly rather than through Run, so the working folder can be watched while the
        // tool is still running.
        QProcess send;
        send.setProcessEnvironment(environment());
        // Standard output is not read until the end: the tool waits in the middle of writing.
        send.start(Send, {"--to", "bob@example.net", "--subject", "s", "--dry-run", "-", Lake});
        QVERIFY(send.waitForStarted());
        QStringList folders;
        // Polls every 50 ms, up to 200 times or about 10 seconds, for the tool's folder to appear
        // in the scratch folder that serves as TMPDIR.
        for (int i = 0; i < 200 && folders.isEmpty(); ++i) {
            QThread::msleep(50);
            folders = QDir(m_scratch->path()).entryList({"mailvane-send-*"}, QDir::Dirs);
        }
        // Exactly one folder must match the tool's mailvane-send-* name pattern.
        QCOMPARE(folders.size(), 1);
        const QFileInfo folder(QDir(m_scratch->path()).filePath(folders.first()));
        // Mode 0700: nothing for the group or others.
        QCOMPARE(folder.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QVERIFY(send.waitForFinished(60000));
        QCOMPARE(send.exitCode(), 0);
        // The written message holds the photo, so it must be larger than the photo file.
        QVERIFY(send.readAllStandardOutput().size() > QFileInfo(Lake).size());
    }

    void sendsToAiosmtpd_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("secureType");
        QTest::newRow("plain") << "plain" << 0;
        QTest::newRow("STARTTLS with the CA from the settings") << "starttls" << 2;
    }
    void sendsToAiosmtpd()
    {
        QFETCH(QString, mode);
        QFETCH(int, secureType);
        // Only the plain row goes without TLS; the STARTTLS row also logs on and trusts the test
        // CA through Delivery.ExtraCAFile.
        const bool tls = mode != u"plain";
        PythonPeer server;
        const QString inbox = startServer(server, mode);
        Account account;
        account.port = server.port();
        account.secureType = secureType;
        account.logon = tls;
        account.extraCaFile = tls ? m_certificates.caFile : QString();
        setUpAccount(account);

        const ProgramRun result = runSend({"--to", "bob@example.net", "--cc", "carol@example.com",
                                           "--subject", "Sils", Lake, Harbour});
        // The server is stopped before the files in its inbox are read.
        server.stop();
        QCOMPARE(result.err, QByteArray()); // no terminal: no progress either
        QCOMPARE(result.exitCode, 0);
        // The send says what it did, on standard output.
        static const QRegularExpression sentLine(QStringLiteral(
            "^Sent to bob@example.net, carol@example.com at \\d{1,2}:\\d\\d( [AP]M)?\\n$"));
        QVERIFY2(sentLine.match(QString::fromUtf8(result.out)).hasMatch(), result.out.constData());

        // The server writes the envelope facts of its first message to message-1.json, beside
        // message-1.eml.
        const QJsonObject facts =
            readJson(readFile(QDir(inbox).filePath(QStringLiteral("message-1.json"))));
        QCOMPARE(facts["mail_from"].toString(), QStringLiteral("ann@example.org"));
        QCOMPARE(facts["rcpt_tos"].toVariant().toStringList(),
                 (QStringList{"bob@example.net", "carol@example.com"}));
        // tls is a string only when the session used TLS, and auth lists the mechanism and logon
        // name, empty without a logon.
        QCOMPARE(facts["tls"].isString(), tls);
        QCOMPARE(facts["auth"].toVariant().toStringList(),
                 (tls ? QStringList{"LOGIN", "ann@example.org"} : QStringList()));
        // The received message must hold both photos, each referenced by content id, with no
        // unresolved reference and no defects.
        const QJsonObject parsed = parse(QDir(inbox).filePath(QStringLiteral("message-1.eml")));
        QCOMPARE(parsed["x_mailer"].toString(), QStringLiteral("Vistrel"));
        QCOMPARE(parsed["images"].toArray().size(), 2);
        QCOMPARE(parsed["references"].toArray().size(), 2);
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
        QCOMPARE(parsed["defects"].toArray(), QJsonArray());
    }

    // A server that takes at most 300000 bytes, photos that make a message of about 1.3 MB:
    // --fit sends them smaller until the message fits; without it the server's limit refuses the
    // message before its upload, with both sizes. The limit is remembered either way.
    void fitsTheServerLimit_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::newRow("--fit") << true;
        QTest::newRow("without --fit") << false;
    }
    void fitsTheServerLimit()
    {
        QFETCH(bool, fit);
        // One inbox per row, named after the bool, for example inbox-fit-1.
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-fit-%1").arg(fit));
        QDir().mkpath(inbox);
        PythonPeer server;
        QString error;
        // The server's --size-limit option sets the 300000-byte limit that this test is about.
        QVERIFY2(server.start(Server,
                              {"--mode", "plain", "--folder", inbox, "--size-limit", "300000"},
                              &error),
                 qPrintable(error));
        Account account;
        account.port = server.port();
        setUpAccount(account);
        const QString forest = Samples + QStringLiteral("/forest-path.jpg");
        QStringList arguments{"--to", "bob@example.net", "--subject", "Trip", Lake, forest};
        if (fit)
            arguments.prepend(QStringLiteral("--fit"));
        const ProgramRun result = runSend(arguments);
        server.stop();
        const QString eml = QDir(inbox).filePath(QStringLiteral("message-1.eml"));
        // Without --fit the exit code is 1 and the refusal states the message's size, here over
        // 1000000 bytes. No message file exists, so nothing was delivered.
        if (!fit) {
            QCOMPARE(result.exitCode, 1);
            static const QRegularExpression refused(QStringLiteral(
                "^mailvane-send: The message is too large for the SMTP server: it has "
                "(\\d+) bytes, the server accepts at most 300000 bytes\\."));
            const QRegularExpressionMatch match = refused.match(QString::fromUtf8(result.err));
            QVERIFY2(match.hasMatch(), result.err.constData());
            QVERIFY(match.captured(1).toLongLong() > 1000000);
            QVERIFY(!QFile::exists(eml));
            return;
        }
        QVERIFY2(result.exitCode == 0, result.err.constData());
        QVERIFY(QFileInfo(eml).size() > 0);
        // With --fit the received file must not be larger than the server's limit.
        QVERIFY2(QFileInfo(eml).size() <= 300000,
                 qPrintable(QString::number(QFileInfo(eml).size())));
        // Both photos went, as readable JPEGs, smaller than they are.
        checkPictures(eml, {"alpine-lake.jpg", "forest-path.jpg"}, QSize());
        const QJsonObject parsed = parse(eml);
        QCOMPARE(parsed["images"].toArray().size(), 2);
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
    }

    // Without the private CA the server's certificate is not trusted, and nothing is sent.
    void startTlsWithoutTheCaIsRefused()
    {
        PythonPeer server;
        const QString inbox = startServer(server, QStringLiteral("starttls"));
        Account account;
        account.port = server.port();
        // STARTTLS with a logon but no Delivery.ExtraCAFile, so the tool is not given the test CA.
        account.secureType = 2;
        account.logon = true;
        setUpAccount(account);
        const ProgramRun result = runSend({"--to", "bob@example.net", "--subject", "Sils", Lake});
        server.stop();
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("mailvane-send: The certificate of the SMTP server "
                                       "127.0.0.1 could not be verified"),
                 result.err.constData());
        // No message file means nothing arrived at the server.
        QVERIFY(!QFile::exists(QDir(inbox).filePath(QStringLiteral("message-1.eml"))));
    }

    void progressOnATerminal()
    {
        PythonPeer server;
        startServer(server, QStringLiteral("plain"));
        Account account;
        account.port = server.port();
        setUpAccount(account);
        // The tool runs under the OnTerminal script with the test environment, and its progress
        // text is read from the script's standard output.
        const ProgramRun result =
            Run(QStringLiteral("/usr/bin/python3"),
                {OnTerminal, Send, "--to", "bob@example.net", "--subject", "Sils", Lake},
                environment());
        server.stop();
        QCOMPARE(result.exitCode, 0);
        const QString shown = QString::fromUtf8(result.out);
        // Progress lines start with a carriage return, so each one overwrites the one before.
        QVERIFY2(shown.startsWith(QStringLiteral("\rConnecting to SMTP server...")),
                 qPrintable(shown));
        // The complete bar stays, with the size and the rate.
        QVERIFY2(QRegularExpression(QStringLiteral("\\r\\[#{30}\\] ([0-9.]+ [kM]B) of \\1, "
                                                   "[0-9.]+ ([kMG]B|bytes)/s\\r?\\n"))
                     .match(shown)
                     .hasMatch(),
                 qPrintable(shown));
    }

    // Exit code 2 marks wrong use of the options (a bad --size, an unknown template, --template
    // together with --html); the rows expect 1 for every other failure.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("completeAccount");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error"); // the start of standard error
        QTest::addColumn<QString>("more");  // also in standard error
        const QStringList base{"--to", "bob@example.net", "--subject", "s"};
        QTest::newRow("missing photo") << base + QStringList{Lake, "/no/such/photo.jpg"} << true
                                       << 1 << "mailvane-send: /no/such/photo.jpg: no such file\n"
                                       << "";
        const QString text = QStringLiteral(TEST_DATA_DIR "/host/text-named-like-a-photo.jpg");
        QTest::newRow("not an image") << base + QStringList{text} << true << 1
                                      << "mailvane-send: " + text + " is not an image file\n"
                                      << "";
        QTest::newRow("bad size")
            << base + QStringList{"--size", "640", Lake} << true << 2
            << "mailvane-send: --size '640' is not WIDTHxHEIGHT, such as 800x600\n"
               "Try 'mailvane-send --help'.\n"
            << "";
        // The address that cannot be parsed is named on its own line below the message.
        QTest::newRow("invalid address")
            << QStringList{"--to", "ann@example.org, bob example.net", "--subject", "s", Lake}
            << true << 1 << "mailvane-send: Invalid address\nbob example.net\n"
            << "";
        // A list of only blanks and commas leaves no address and gives the same message.
        QTest::newRow("no recipient") << QStringList{"--to", " , ", "--subject", "s", Lake} << true
                                      << 1 << "mailvane-send: Invalid address\n"
                                      << "";
        QTest::newRow("incomplete settings")
            << base + QStringList{Lake} << false << 1 << "mailvane-send: Invalid settings\n"
            << "\nThe account needs a server, a port and a logon name; set them with "
               "mailvane-config:\n";
        // Passes only because failures() points the account at a port that nothing listens on.
        QTest::newRow("connection refused")
            << base + QStringList{Lake} << true << 1 << "mailvane-send: Connection refused."
            << "\nmailvane-send: Could not connect to SMTP server or SMTP server name is invalid.";
        QTest::newRow("unreadable HTML body")
            << base + QStringList{"--html", "/no/such/body.htm", Lake} << true << 1
            << "mailvane-send: Cannot read /no/such/body.htm: "
            << "";
        // A damaged photo, or one that claims a size no program should allocate for, is
        // refused the same way whether it is sent as it is or scaled.
        const QString mailData = QStringLiteral(TEST_DATA_DIR "/mail/");
        // Each of the four broken fixtures makes two rows, one unscaled and one scaled into 64 x
        // 64, eight rows in all, and both rows expect the same message.
        for (const auto& [fixture, why] :
             {std::pair{"truncated-in-scan.jpg", " is damaged: "},
              std::pair{"gif-signature-then-rubbish.gif", " is damaged: "},
              std::pair{"claims-60000x60000.jpg",
                        " is too large (60000 x 60000 pixels; at most 100 megapixels)\n"},
              std::pair{"claims-65535x65535-screen.gif",
                        " is too large (65535 x 65535 pixels; at most 100 megapixels)\n"}}) {
            const QString photo = mailData + QLatin1String(fixture);
            for (const QStringList& mode : {QStringList(), QStringList{"--size", "64x64"}}) {
                // Row names join the fixture and the mode, for example "claims-60000x60000.jpg,
                // scaled".
                const QByteArray name =
                    QByteArray(fixture) + (mode.isEmpty() ? ", as is" : ", scaled");
                QTest::newRow(name.constData())
                    << base + mode + QStringList{Lake, photo} << true << 1
                    << "mailvane-send: " + photo + QLatin1String(why) << "";
            }
        }
        QTest::newRow("unknown template")
            << base + QStringList{"--template", "Nope", Lake} << true << 2
            << "mailvane-send: There is no template \"Nope\"; mailvane-send --list-templates "
               "lists them.\n"
            << "";
        QTest::newRow("template and HTML")
            << base + QStringList{"--template", "Postcard", "--html", "b.htm", Lake} << true << 2
            << "mailvane-send: --template and --html exclude each other\n"
            << "";
        // The folder for the dry-run message does not exist; only the start of the message is
        // compared, since the system's reason follows it.
        QTest::newRow("dry run into a missing folder")
            << base + QStringList{"--dry-run", "/no/such/folder/m.eml", Lake} << true << 1
            << "mailvane-send: Cannot write /no/such/folder/m.eml: "
            << "";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, completeAccount);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QFETCH(QString, more);
        Account account;
        account.port = unusedLoopbackPort(); // nothing listens: connecting is refused
        account.complete = completeAccount;
        setUpAccount(account);
        const ProgramRun result = runSend(arguments);
        // error must start standard error and more may appear anywhere in it; an empty more always
        // passes.
        QVERIFY2(QString::fromUtf8(result.err).startsWith(error), result.err.constData());
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, QByteArray());
        QVERIFY2(QString::fromUtf8(result.err).contains(more), result.err.constData());
    }

    // The address inside the final angle brackets is the recipient, whatever the quoted display
    // name holds.
    void quotedNameWithAngleBrackets()
    {
        PythonPeer server;
        const QString inbox = startServer(server, QStringLiteral("plain"));
        Account account;
        account.port = server.port();
        setUpAccount(account);
        // The quoted display name holds an address in angle brackets of its own. Only the last
        // bracketed address becomes the envelope recipient, while the To header keeps the text as
        // given.
        const ProgramRun result = runSend(
            {"--to", "\"Ann <ann@example.net>\" <bob@example.org>", "--subject", "s", Lake});
        server.stop();
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        const QJsonObject facts =
            readJson(readFile(QDir(inbox).filePath(QStringLiteral("message-1.json"))));
        QCOMPARE(facts["rcpt_tos"].toVariant().toStringList(), QStringList{"bob@example.org"});
        const QJsonObject parsed = parse(QDir(inbox).filePath(QStringLiteral("message-1.eml")));
        QCOMPARE(parsed["to"].toString(),
                 QStringLiteral("\"Ann <ann@example.net>\" <bob@example.org>"));
    }

    // A server's reply is shown in the error's detail, but no control character of it reaches the
    // terminal: no colours, no window title, no faked lines.
    void serverTextReachesTheTerminalPrintable()
    {
        PythonPeer server;
        // A dialogue of server replies (S:) and client commands (C:) for the scripted server, kept
        // outside the scratch folder that cleanup() requires to be empty.
        const QString script = m_scratchFree.filePath(QStringLiteral("escape-script.txt"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The 550 reply to RCPT TO carries a window-title sequence ending in BEL, and a
        // clear-screen sequence, before its text.
        file.write("S: 220 server.test ESMTP\n"
                   "C: EHLO\n"
                   "S: 250 server.test\n"
                   "C: MAIL FROM\n"
                   "S: 250 ok\n"
                   "C: RCPT TO\n"
                   "S: 550 \x1b]0;owned\x07\x1b[2Jno such user\n"
                   "C: QUIT\n"
                   "S: 221 bye\n");
        file.close();
        QString error;
        QVERIFY2(server.start(ScriptedServer,
                              {"--script", script, "--log",
                               m_scratchFree.filePath(QStringLiteral("escape-log.txt"))},
                              &error),
                 qPrintable(error));
        Account account;
        account.port = server.port();
        setUpAccount(account);
        const ProgramRun result = runSend({"--to", "bob@example.net", "--subject", "s", Lake});
        server.stop();
        QCOMPARE(result.exitCode, 1);
        // The error names the command and the reply code, and keeps the reply's readable text.
        QVERIFY2(result.err.startsWith("mailvane-send: Could not send message. (RCPT TO: 550 "),
                 result.err.constData());
        QVERIFY2(result.err.contains("no such user"), result.err.constData());
        // No escape, bell or carriage return from the reply may reach standard error, and the
        // whole error is one line ending in a single newline.
        for (const char control : {'\x1b', '\x07', '\r'})
            QVERIFY2(!result.err.contains(control), result.err.toPercentEncoding().constData());
        QCOMPARE(result.err.count('\n'), 1);
    }

    // Ctrl-C (or a hang-up, or a termination request) stops the exchange at once, not after the
    // reply time limit, and every way out removes the working folder (cleanup() checks).
    void stopSignals_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("Ctrl-C") << QList<int>{SIGINT};
        QTest::newRow("Ctrl-C twice") << QList<int>{SIGINT, SIGINT};
        QTest::newRow("hang-up") << QList<int>{SIGHUP};
        QTest::newRow("Ctrl-C, then hang-up") << QList<int>{SIGINT, SIGHUP};
        QTest::newRow("termination request") << QList<int>{SIGTERM};
        QTest::newRow("termination request twice") << QList<int>{SIGTERM, SIGTERM};
    }
    void stopSignals()
    {
        QFETCH(QList<int>, sent);
        // A server that takes the connection and never greets.
        PythonPeer server;
        // Kept in the separate folder, so cleanup() sees only the tool's own files in TMPDIR.
        const QString script = m_scratchFree.filePath(QStringLiteral("hang.txt"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("HANG\n") > 0);
        file.close();
        const QString log = m_scratchFree.filePath(QStringLiteral("hang-log.txt"));
        // Removed first, so the wait below passes only once this run's server has written its log.
        QFile::remove(log);
        QString error;
        QVERIFY2(server.start(ScriptedServer, {"--script", script, "--log", log}, &error),
                 qPrintable(error));
        Account account;
        account.port = server.port();
        setUpAccount(account); // a reply time limit of 20 seconds
        QProcess send;
        send.setProcessEnvironment(environment());
        // Started directly so that signals can be sent to its process id.
        send.start(Send, {"--to", "bob@example.net", "--subject", "s", "--size", "320x240", Lake,
                          Tulips, Harbour});
        QVERIFY(send.waitForStarted());
        // Wait until it waits for the greeting.
        QVERIFY(QTest::qWaitFor([&] { return QFile(log).size() > 0; }, 15000));
        // Timing starts once the server is waiting, so it measures only the time from the signals
        // to the exit.
        QElapsedTimer timer;
        timer.start();
        for (int signal : sent)
            ::kill(pid_t(send.processId()), signal);
        QVERIFY(send.waitForFinished(10000));
        // Three seconds, well under the 20-second reply limit set by setUpAccount, shows the wait
        // was cut short.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        // A normal exit with a nonzero code: the tool handles the signals and ends by itself
        // instead of being killed by them.
        QCOMPARE(send.exitStatus(), QProcess::NormalExit);
        QVERIFY(send.exitCode() != 0);
        const QByteArray err = send.readAllStandardError();
        // Only exit code 1 must end with the Cancelled line; other nonzero codes are accepted
        // without looking at standard error.
        if (send.exitCode() == 1)
            QVERIFY2(err.endsWith("mailvane-send: Cancelled\n"), err.constData());
        server.stop();
    }

    // The composer's template list as installed beside the plug-in: "Blank" and our designs.
    void listTemplates()
    {
        const ProgramRun result = runSend({"--list-templates"});
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        // Each line holds a name, followed for a package by a tab and its path. The first line,
        // Blank, must be the name alone.
        const QStringList lines = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
        QStringList names;
        for (const QString& line : lines)
            names << line.section(u'\t', 0, 0);
        QCOMPARE(names, (QStringList{"Blank", "Birthday Card", "Clean Column", "Dark Gallery",
                                     "Holiday Journal", "Photo Grid", "Postcard"}));
        QCOMPARE(lines.first(), QStringLiteral("Blank"));
        for (const QString& line : lines.mid(1)) {
            const QFileInfo package(line.section(u'\t', 1));
            // The suffix comparison is case-sensitive, so the package files must end in upper-case
            // TPK.
            QVERIFY2(package.isFile() && package.suffix() == u"TPK", qPrintable(line));
            QCOMPARE(package.absolutePath(), Templates);
        }
    }

    // A template chosen by its name is used as choosing it in the composer's list does: the
    // photos in its photo block with their facts, its own pictures sent along with them.
    void templateDryRun_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<QStringList>("partNames"); // as received, in message order
        QTest::addColumn<int>("references");        // cid: references in the HTML
        QTest::addColumn<QStringList>("htmlHas");   // texts of the HTML as received
        QTest::newRow("Holiday Journal, facts of two photos")
            << QStringList{"--template", "Holiday Journal"} << QStringList{Lake, Tulips}
            << QStringList{"journal-header.jpg", "journal-pin.jpg", "alpine-lake.jpg",
                           "tulip-fields.jpg"}
            << 5
            << QStringList{"<b>Lisse, Zuid-Holland, Netherlands</b>",
                           "Notes and pictures from the road, by Ann Lee", "Ann Lee &middot; ",
                           "ann@example.org</td>"};
        // The template is named in lower case and must still be found.
        QTest::newRow("scaled photos into a design, its name in other letter case")
            << QStringList{"--template", "clean column", "--size", "320x240"}
            << QStringList{Lake, Harbour}
            << QStringList{"column-ornament.jpg", "alpine-lake.jpg", "harbour-boats.jpg"} << 3
            << QStringList{"from Ann Lee"};
        // The photo does not take the place of the design's picture of the same name.
        QTest::newRow("a photo named like a picture of the design")
            << QStringList{"--template", "Postcard"} << QStringList{m_odd + "/postcard-stamp.jpg"}
            << QStringList{"postcard-stamp.jpg", "postcard-postmark.jpg", "postcard-stamp.jpg"} << 3
            << QStringList();
        QTest::newRow("Blank by its name") << QStringList{"--template", "Blank"}
                                           << QStringList{Lake} << QStringList{"alpine-lake.jpg"}
                                           << 1 << QStringList{blankPhoto("alpine-lake.jpg", 427)};
    }
    void templateDryRun()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, photos);
        QFETCH(QStringList, partNames);
        QFETCH(int, references);
        QFETCH(QStringList, htmlHas);
        setUpAccount({});
        const QString eml =
            m_folder.filePath(QStringLiteral("template-%1.eml").arg(QTest::currentDataTag()));
        const ProgramRun result = runSend(
            QStringList{"--to", "bob@example.net", "--subject", "Designed", "--dry-run", eml} +
            options + photos);
        // No template row may produce a warning.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        const QJsonObject parsed = parse(eml);
        QCOMPARE(parsed["defects"].toArray(), QJsonArray());
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
        QCOMPARE(parsed["references"].toArray().size(), references);
        QStringList received;
        QSet<QString> contents;
        for (const QJsonValue& image : parsed["images"].toArray()) {
            received << image.toObject()["filename"].toString();
            contents << image.toObject()["sha256"].toString();
        }
        QCOMPARE(received, partNames);
        // Distinct hashes show that each part holds its own picture; in the Postcard row this
        // proves the photo did not overwrite the design's stamp.
        QCOMPARE(contents.size(), partNames.size()); // each picture is a picture of its own
        const QString html = parsed["html"].toString();
        for (const QString& text : htmlHas)
            QVERIFY2(html.contains(text), qPrintable(text + "\n" + html));
        // No "< %" text may be left anywhere in the HTML as received.
        QVERIFY(!html.contains(u"< %"));
        checkPictures(eml, partNames, QSize());
    }

    void templateSentToAiosmtpd()
    {
        PythonPeer server;
        const QString inbox = startServer(server, QStringLiteral("plain"));
        Account account;
        account.port = server.port();
        setUpAccount(account);
        const ProgramRun result = runSend({"--to", "bob@example.net", "--subject", "Gallery",
                                           "--template", "Dark Gallery", Lake});
        server.stop();
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        const QJsonObject parsed = parse(QDir(inbox).filePath(QStringLiteral("message-1.eml")));
        QCOMPARE(parsed["images"].toArray().size(), 2);
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
        // The design's own picture is referenced by content id and sent along with the photo,
        // making two parts.
        QVERIFY(parsed["html"].toString().contains(u"cid:gallery-rule.jpg"));
    }

    // Photos named relative to the current folder are found there, with or without a design.
    void relativePhotoPaths_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("parts");
        QTest::newRow("Blank") << QStringList() << 2;
        QTest::newRow("a template") << QStringList{"--template", "Photo Grid"} << 3;
    }
    void relativePhotoPaths()
    {
        QFETCH(QStringList, options);
        QFETCH(int, parts);
        setUpAccount({});
        QProcess send;
        send.setProcessEnvironment(environment());
        // The working folder is the samples folder; the photos are named relative to it, one of
        // them through a parent step.
        send.setWorkingDirectory(Samples);
        send.start(Send,
                   QStringList{"--to", "bob@example.net", "--subject", "s", "--dry-run", "-"} +
                       options + QStringList{"alpine-lake.jpg", "../photos/balloons.gif"});
        QVERIFY(send.waitForFinished(60000));
        QCOMPARE(send.readAllStandardError(), QByteArray());
        QCOMPARE(send.exitCode(), 0);
        // One file per row, named after its part count.
        const QString eml = m_folder.filePath(QStringLiteral("relative-%1.eml").arg(parts));
        QFile file(eml);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(send.readAllStandardOutput());
        file.close();
        const QJsonObject parsed = parse(eml);
        QCOMPARE(parsed["images"].toArray().size(), parts);
        QCOMPARE(parsed["unresolved"].toArray(), QJsonArray());
    }

    void help()
    {
        const ProgramRun result = runSend({"--help"});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.startsWith("Usage: mailvane-send --to ADDRESSES"));
        QCOMPARE(result.err, QByteArray());
    }

    // Messages in the desktop's language; what a script reads back stays as it is.
    void speaksTheDesktopLanguage()
    {
        QProcessEnvironment french = environment();
        // LANGUAGE set to fr selects the French messages.
        french.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        const ProgramRun wrong = Run(Send, {"--subject", "x", "a.jpg"}, french);
        // Leaving out --to is wrong use of the options, so the exit code is 2 and the message and
        // hint are in French.
        QCOMPARE(wrong.exitCode, 2);
        QCOMPARE(QString::fromUtf8(wrong.err),
                 QStringLiteral("mailvane-send: --to est obligatoire\n"
                                "Essayez 'mailvane-send --help'.\n"));
        const ProgramRun help = Run(Send, {"--help"}, french);
        // The French usage line puts a no-break space (UTF-8 C2 A0) before the colon, while the
        // option names stay as they are.
        QVERIFY(help.out.startsWith("Usage\xc2\xa0: mailvane-send --to ADDRESSES"));
        const ProgramRun list = Run(Send, {"--list-templates"}, french);
        QCOMPARE(list.exitCode, 0);
        QVERIFY(!list.out.isEmpty());
        // The template list a script reads back must be byte for byte the same as in the default
        // language.
        QCOMPARE(list.out, runSend({"--list-templates"}).out);
    }

  private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the tool's temporary folder at the row's scratch folder, where
        // privateWorkingFolder looks for the working folder and cleanup() requires it to be gone.
        environment.insert(QStringLiteral("TMPDIR"), m_scratch->path());
        return environment;
    }

    ProgramRun runSend(const QStringList& arguments) { return Run(Send, arguments, environment()); }

    void setUpAccount(const Account& account)
    {
        // Each setting is written by a separate mailvane-config run; a failed run fails the test
        // and shows its standard error.
        const auto set = [](const QString& name, const QString& value) {
            const ProgramRun result = Run(Config, {"set", name, value});
            QVERIFY2(result.exitCode == 0, result.err.constData());
        };
        set(QStringLiteral("General.UserName"), QStringLiteral("ann@example.org"));
        set(QStringLiteral("General.FromName"), QStringLiteral("Ann Lee"));
        // For an incomplete account the server and port are not written at all.
        if (account.complete) {
            set(QStringLiteral("General.SMTPServer"), QStringLiteral("127.0.0.1"));
            set(QStringLiteral("General.SMTPPort"), QString::number(account.port));
        }
        set(QStringLiteral("General.SecureConnectionType"), QString::number(account.secureType));
        set(QStringLiteral("Delivery.ReplyTimeout"), QStringLiteral("20"));
        if (!account.extraCaFile.isEmpty())
            set(QStringLiteral("Delivery.ExtraCAFile"), account.extraCaFile);
        if (account.logon) {
            // The password goes in on standard input, ending in a newline; it matches the password
            // that startServer gives the TLS server.
            const ProgramRun result = Run(Config, {"set-password", "General.Password"},
                                          QProcessEnvironment::systemEnvironment(), "secret\n");
            QVERIFY2(result.exitCode == 0, result.err.constData());
        }
    }

    // Starts aiosmtpd in the mode; returns the folder it keeps the messages in.
    QString startServer(PythonPeer& server, const QString& mode)
    {
        // Named after the test function and the data tag, so each row's server writes its own
        // message-1 files.
        const QString inbox = m_folder.filePath(QStringLiteral("inbox-%1-%2")
                                                    .arg(QTest::currentTestFunction())
                                                    .arg(QTest::currentDataTag()));
        QDir().mkpath(inbox);
        QStringList arguments{"--mode", mode, "--folder", inbox};
        // TLS modes also get the test certificate and key, plus the logon name and password that
        // setUpAccount stores.
        if (mode != u"plain")
            arguments << "--cert" << m_certificates.serverCert << "--key"
                      << m_certificates.serverKey << "--user"
                      << "ann@example.org"
                      << "--password"
                      << "secret";
        QString error;
        // If the server cannot start, only a warning is logged and the inbox path is still
        // returned; the checks on the run then fail.
        if (!server.start(Server, arguments, &error))
            qWarning("%s", qPrintable(error));
        return inbox;
    }

    QJsonObject parse(const QString& eml)
    {
        // A failed reader run logs its standard error, and its output is parsed anyway.
        const ProgramRun result = Run(QStringLiteral("/usr/bin/python3"), {Reader, eml});
        if (result.exitCode != 0)
            qWarning("%s", result.err.constData());
        return readJson(result.out);
    }

    // The pictures as received: readable images, within the box when one was asked for.
    void checkPictures(const QString& eml, const QStringList& names, QSize box)
    {
        // One parts folder per data tag, so the parts of different rows never mix.
        const QString folder =
            m_folder.filePath(QStringLiteral("parts-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const ProgramRun saved = Run(QStringLiteral("/usr/bin/python3"), {PartSaver, eml, folder});
        // The saved names, one per line, must be exactly the expected parts in message order.
        QCOMPARE(QString::fromUtf8(saved.out).split(u'\n', Qt::SkipEmptyParts), names);
        for (const QString& name : names) {
            // A part whose size cannot be read is not a readable image; the reader's error string
            // is shown with its name.
            QImageReader reader(QDir(folder).filePath(name));
            const QSize size = reader.size();
            QVERIFY2(size.isValid(),
                     qPrintable(name + QStringLiteral(": ") + reader.errorString()));
            // The box limits each side separately, so a smaller picture passes.
            if (box.isValid())
                QVERIFY2(size.width() <= box.width() && size.height() <= box.height(),
                         qPrintable(name));
        }
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_scratchFree; // for files of the tests themselves, outside TMPDIR
    // Built from m_folder, which works only because m_folder is declared above it and members are
    // initialised in declaration order.
    const QString m_odd = m_folder.filePath(QStringLiteral("odd names"));
    // Filled by initTestCase; its CA file and its server certificate and key are used by the TLS
    // rows.
    TestCertificates m_certificates;
    // Created in init() and destroyed in cleanup() for every row.
    std::unique_ptr<TempXdgHome> m_home;
    // The tool's TMPDIR for one row; null between rows.
    std::unique_ptr<QTemporaryDir> m_scratch;
};

QTEST_GUILESS_MAIN(TestMailvaneSend)
#include "tst_MailvaneSend.moc"
