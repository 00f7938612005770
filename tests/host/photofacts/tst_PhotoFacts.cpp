/*
 * Tests readPhotoFacts, which turns a photo file and a list of numeric fact codes into exactly one
 * text line per code. Also tests readJfifDensity, which reads the resolution from the first bytes
 * of a JPEG. Expectations come from the bundled samples, from copies edited by the external
 * exiftool at run time, and from broken fixtures; the row names say what each code asks for. The
 * fact helper asks for one code at a time, while brokenFiles and everyTableCodeGivesOneLine ask
 * for the whole of kMessageTagTable at once. Date lines follow QLocale's default, which
 * datesInTheUsersLocale changes and then restores.
 */
#include "host/photofacts/JfifDensity.h"
#include "host/photofacts/PhotoFacts.h"
#include "templates/MessageTagTable.h"
#include "tests/support/TestPaths.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Samples = testsupport::samplePhotos();
const QString Fixtures = QStringLiteral(TEST_DATA_DIR "/host");
// This is the sample most rows read, and the source that every exiftool row copies before editing.
const QString Lake = Samples + QStringLiteral("/alpine-lake.jpg");

// Asks for a single code. If the count of lines is not one, it returns text such as "(0 lines)",
// so a failing comparison shows the count.
QString fact(const QString& path, quint16 code)
{
    const QStringList lines = mv::readPhotoFacts(path, {code});
    return lines.size() == 1 ? lines.first() : QStringLiteral("(%1 lines)").arg(lines.size());
}

// A JPEG head: SOI and a JFIF APP0 segment with the given unit and densities.
QByteArray jfifHead(int unit, int x, int y)
{
    // The length is passed because the literal holds zero bytes that would end it as a C string.
    // These 13 bytes are followed by the unit at index 13, x at 14 and 15, y at 16 and 17, and two
    // zero bytes, 20 bytes in all.
    QByteArray head("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13);
    head.append(char(unit));
    // Each density takes two bytes, high byte first: 300 becomes 1 and 44.
    head.append(char(x >> 8)).append(char(x & 0xff));
    head.append(char(y >> 8)).append(char(y & 0xff));
    head.append("\x00\x00", 2);
    return head;
}

} // namespace

class TestPhotoFacts : public QObject
{
    Q_OBJECT
  private slots:
    // The exiftool and file-time tests write into m_folder, so its creation is checked once up
    // front.
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    // The bundled samples carry EXIF, UTF-8 IPTC and XMP as a camera and an editor write them.
    void samples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        const QString lake = QStringLiteral("alpine-lake.jpg");
        const QString png = QStringLiteral("harbour-boats.png");
        const QString gif = QStringLiteral("balloons.gif");
        const QString caption = QStringLiteral(
            "Snow-capped peaks mirrored in a still mountain lake, pines along the shore.");
        // The catalogue description and the EXIF description at 3001 expect the same caption from
        // this sample.
        QTest::newRow("catalogue description from the caption") << lake << 1001 << caption;
        QTest::newRow("catalogue date is the date taken") << lake << 1002 << "14 July 2023, 07:42";
        QTest::newRow("no rating") << lake << 1003 << "";
        QTest::newRow("categories are the keywords")
            << lake << 1005 << "lake, mountains, snow, reflection, morning";
        QTest::newRow("nothing imported") << lake << 1006 << "";
        // Code 2001 gives the file name alone, without the folder part of the path that fact was
        // given.
        QTest::newRow("file name") << lake << 2001 << lake;
        QTest::newRow("file size") << lake << 2002 << "389.09 kB";
        QTest::newRow("file type") << lake << 2005 << "JPEG";
        QTest::newRow("width") << lake << 2006 << "1800";
        QTest::newRow("height") << lake << 2007 << "1200";
        QTest::newRow("DPI") << lake << 2008 << "96";
        QTest::newRow("EXIF description") << lake << 3001 << caption;
        QTest::newRow("make") << lake << 3002 << "Northlight Optics";
        QTest::newRow("no orientation") << lake << 3004 << "";
        QTest::newRow("EXIF version") << lake << 3010 << "2.32";
        QTest::newRow("EXIF date taken, as a person writes it")
            << lake << 3011 << "14 July 2023, 07:42";
        QTest::newRow("exposure time") << lake << 3015 << "1/250 s";
        QTest::newRow("f-number") << lake << 3016 << "F8";
        QTest::newRow("exposure program") << lake << 3017 << "Aperture priority";
        QTest::newRow("ISO") << lake << 3018 << "100";
        QTest::newRow("metering mode") << lake << 3025 << "Multi-segment";
        QTest::newRow("focal length") << lake << 3031 << "24.0 mm";
        QTest::newRow("resolution unit") << lake << 3039 << "inch";
        QTest::newRow("IPTC title") << lake << 4001 << "Morning at the alpine lake";
        QTest::newRow("IPTC keywords, repeated field")
            << lake << 4005 << "lake, mountains, snow, reflection, morning";
        QTest::newRow("IPTC date") << lake << 4010 << "14 July 2023";
        QTest::newRow("location") << lake << 5002
                                  << "Sils im Engadin, Graub\u00fcnden, Switzerland";
        QTest::newRow("IPTC UTF-8 text") << lake << 4015 << "Graub\u00fcnden";
        QTest::newRow("IPTC country code") << lake << 4016 << "CHE";
        QTest::newRow("combined line")
            << lake << 5001
            << "alpine-lake.jpg, 14 July 2023, 07:42, Northlight Optics NL-24 Mark II, "
               "1/250 s, F8, ISO 100, 24.0 mm";
        // The PNG has no EXIF, so its description and categories come from XMP, and the make at
        // 3002 is empty.
        QTest::newRow("PNG type") << png << 2005 << "PNG";
        QTest::newRow("PNG width") << png << 2006 << "1200";
        QTest::newRow("PNG description from XMP")
            << png << 1001 << "An illustration of four sailing boats on the waves.";
        QTest::newRow("PNG categories from XMP") << png << 1005 << "boats, harbour, illustration";
        QTest::newRow("PNG without EXIF") << png << 3002 << "";
        QTest::newRow("GIF type") << gif << 2005 << "GIF";
        QTest::newRow("GIF height") << gif << 2007 << "600";
        QTest::newRow("GIF combined line is its name") << gif << 5001 << gif;
    }
    // Dates are written in the user's language, as a person would: the long date without the
    // weekday, then hours and minutes.
    void datesInTheUsersLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // For each locale, the EXIF date and the date taken are expected to read alike; the IPTC
        // date has no time.
        QTest::newRow("en_US, EXIF") << "en_US" << 3011 << "July 14, 2023, 7:42 AM";
        QTest::newRow("de_DE, EXIF") << "de_DE" << 3011 << "14. Juli 2023, 07:42";
        QTest::newRow("en_US, date taken") << "en_US" << 1002 << "July 14, 2023, 7:42 AM";
        QTest::newRow("de_DE, date taken") << "de_DE" << 1002 << "14. Juli 2023, 07:42";
        QTest::newRow("de_DE, IPTC date alone") << "de_DE" << 4010 << "14. Juli 2023";
    }
    void datesInTheUsersLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, code);
        QFETCH(QString, expected);
        // A default-constructed QLocale is a copy of the current default, which is put back below.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString text = fact(Samples + "/alpine-lake.jpg", quint16(code));
        // The default is restored before the comparison because a failing QCOMPARE returns at once
        // and would leave the changed default for every later test.
        QLocale::setDefault(before);
        QCOMPARE(text, expected);
    }

    void samples()
    {
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QString, expected);
        QCOMPARE(fact(Samples + u'/' + file, quint16(code)), expected);
    }

    // Metadata written at test time, as other programs write it.
    void writtenByExiftool_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // A tag followed by '=' and nothing else deletes that tag; '#=' writes the value without
        // exiftool's print conversion.
        QTest::newRow("IPTC in Latin-1, no character set declared")
            << QStringList{"-IPTC:CodedCharacterSet=", "-IPTC:City=Z\u00fcrich"} << 4013
            << "Z\u00fcrich";
        QTest::newRow("IPTC declared UTF-8")
            << QStringList{"-charset", "iptc=UTF8", "-IPTC:CodedCharacterSet=UTF8",
                           "-IPTC:City=\u0141\u00f3d\u017a"}
            << 4013 << "\u0141\u00f3d\u017a";
        QTest::newRow("rating from XMP") << QStringList{"-XMP:Rating=4"} << 1003 << "4";
        QTest::newRow("rating from EXIF") << QStringList{"-EXIF:Rating=2"} << 1003 << "2";
        QTest::newRow("user comment without its character set")
            << QStringList{"-EXIF:UserComment=Gr\u00fc\u00dfe aus Sils"} << 3008
            << "Gr\u00fc\u00dfe aus Sils";
        QTest::newRow("caption over two lines becomes one")
            << QStringList{"-IPTC:Caption-Abstract=first line\r\nsecond  line"} << 1001
            << "first line second line";
        QTest::newRow("markup is kept as text for the caller to escape")
            << QStringList{"-IPTC:Caption-Abstract=<b>Tom & Jerry</b>"} << 4003
            << "<b>Tom & Jerry</b>";
        QTest::newRow("author from the EXIF artist")
            << QStringList{"-EXIF:Artist=Ann Lee"} << 1004 << "Ann Lee";
        QTest::newRow("author from the IPTC by-line first")
            << QStringList{"-EXIF:Artist=Ann Lee", "-IPTC:By-line=Bob Stone"} << 1004
            << "Bob Stone";
        QTest::newRow("IPTC author is the by-line")
            << QStringList{"-IPTC:By-line=Bob Stone"} << 4002 << "Bob Stone";
        // 118.11 dots per centimetre times 2.54 is 299.9994 dots per inch, which is shown as 300.
        QTest::newRow("resolution in centimetres")
            << QStringList{"-EXIF:XResolution=118.11", "-EXIF:YResolution=118.11",
                           "-EXIF:ResolutionUnit=cm"}
            << 2008 << "300";
        QTest::newRow("resolutions that differ")
            << QStringList{"-EXIF:XResolution=300", "-EXIF:YResolution=150"} << 2008 << "300 x 150";
        QTest::newRow("orientation in words")
            << QStringList{"-EXIF:Orientation#=6"} << 3004 << "right, top";
        // Only the model appears because it already begins with the make.
        QTest::newRow("make repeated in the model is said once")
            << QStringList{"-EXIF:Make=Canon", "-EXIF:Model=Canon EOS 5D"} << 5001
            << "photo.jpg, 14 July 2023, 07:42, Canon EOS 5D, 1/250 s, F8, ISO 100, 24.0 mm";
        QTest::newRow("date taken from IPTC without EXIF dates")
            << QStringList{"-EXIF:DateTimeOriginal=", "-EXIF:CreateDate="} << 1002
            << "14 July 2023, 07:42";
        // A date of all zeros, written raw, is treated as no date and gives an empty line.
        QTest::newRow("a camera's blank date is no date")
            << QStringList{"-EXIF:DateTimeOriginal#=0000:00:00 00:00:00"} << 3011 << "";
        QTest::newRow("location without a region")
            << QStringList{"-IPTC:Province-State="} << 5002 << "Sils im Engadin, Switzerland";
        QTest::newRow("location with the country only")
            << QStringList{"-IPTC:City=", "-IPTC:Province-State="} << 5002 << "Switzerland";
        QTest::newRow("location from XMP")
            << QStringList{"-IPTC:all=", "-XMP-photoshop:City=Lisboa",
                           "-XMP-photoshop:Country=Portugal"}
            << 5002 << "Lisboa, Portugal";
        QTest::newRow("no location") << QStringList{"-IPTC:City=", "-IPTC:Province-State=",
                                                    "-IPTC:Country-PrimaryLocationName="}
                                     << 5002 << "";
        // With EXIF and IPTC removed, the combined line falls back to the file name, as it does
        // for the GIF sample.
        QTest::newRow("combined line without camera facts")
            << QStringList{"-EXIF:all=", "-IPTC:all="} << 5001 << "photo.jpg";
    }
    void writtenByExiftool()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, expected);
        // Each row edits its own copy in a folder named after its data tag. This way rows never
        // share a file, and the name stays photo.jpg, as the combined-line rows expect.
        const QString photo =
            m_folder.filePath(QStringLiteral("%1/photo.jpg").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(QFileInfo(photo).path()));
        QVERIFY(QFile::copy(Lake, photo));
        QProcess exiftool;
        // exiftool must be found on the PATH. -overwrite_original stops it from leaving a backup
        // beside the photo, and -q quiets its report.
        exiftool.start(QStringLiteral("exiftool"),
                       QStringList{"-q", "-overwrite_original"} + arguments + QStringList{photo});
        QVERIFY(exiftool.waitForFinished(30000));
        QVERIFY2(exiftool.exitCode() == 0, exiftool.readAllStandardError().constData());
        QCOMPARE(fact(photo, quint16(code)), expected);
    }

    // Whatever the file, every code gets exactly one line and none breaks a line.
    void brokenFiles_data()
    {
        // type and width are the expected lines for codes 2005 and 2006; an empty value means
        // nothing could be read.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("width");
        QTest::newRow("missing") << m_folder.filePath(QStringLiteral("gone.jpg")) << ""
                                 << "";
        QTest::newRow("text named like a photo")
            << Fixtures + QStringLiteral("/text-named-like-a-photo.jpg") << ""
            << "";
        QTest::newRow("empty") << Fixtures + QStringLiteral("/empty-file.jpg") << ""
                               << "";
        // A JPEG cut off in its image data still yields its type and width, while rubbish after
        // the signature leaves only the type.
        QTest::newRow("truncated in its image data")
            << Fixtures + QStringLiteral("/truncated-in-image-data.jpg") << "JPEG"
            << "200";
        QTest::newRow("JPEG signature, then rubbish")
            << Fixtures + QStringLiteral("/jpeg-signature-then-rubbish.jpg") << "JPEG"
            << "";
    }
    void brokenFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(QString, width);
        // Every table code is asked for at once, so the one-line-per-code rule is checked for each
        // code, even for a file that does not exist.
        QList<quint16> codes;
        for (const mv::MessageTag& item : mv::kMessageTagTable)
            codes.append(item.code);
        const QStringList lines = mv::readPhotoFacts(path, codes);
        QCOMPARE(lines.size(), codes.size());
        // The name line comes from the path, so it is filled in even for the missing file.
        QCOMPARE(lines[codes.indexOf(2001)], QFileInfo(path).fileName());
        QCOMPARE(lines[codes.indexOf(2005)], type);
        QCOMPARE(lines[codes.indexOf(2006)], width);
        // The make line stays empty for every broken file.
        QCOMPARE(lines[codes.indexOf(3002)], QString());
    }

    void everyTableCodeGivesOneLine()
    {
        QList<quint16> codes;
        for (const mv::MessageTag& item : mv::kMessageTagTable)
            codes.append(item.code);
        const QStringList lines = mv::readPhotoFacts(Lake, codes);
        QCOMPARE(lines.size(), codes.size());
        // Each line must hold no CR or LF and no white space at either end.
        for (const QString& line : lines)
            QVERIFY2(!line.contains(u'\n') && !line.contains(u'\r') && line == line.trimmed(),
                     qPrintable(line));
        // Codes keep their order, repeat as asked, and unknown ones give empty lines.
        QCOMPARE(mv::readPhotoFacts(Lake, {2006, 0, 2001, 1007, 3045, 4033, 2006, 65535}),
                 (QStringList{"1800", "", "alpine-lake.jpg", "", "", "", "1800", ""}));
        // An empty code list gives an empty list, not a single empty line.
        QCOMPARE(mv::readPhotoFacts(Lake, {}), QStringList());
    }

    void fileTimes()
    {
        const QString photo = m_folder.filePath(QStringLiteral("timed.jpg"));
        QVERIFY(QFile::copy(Lake, photo));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The time is set in local time and carries seconds; the expected line drops the seconds
        // and keeps hours and minutes.
        const QDateTime modified(QDate(2021, 3, 4), QTime(5, 6, 7));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(fact(photo, 2004), QStringLiteral("4 March 2021, 05:06"));
        // Creation is recorded by most file systems, not all.
        const QString created = fact(photo, 2003);
        // An empty line passes. Any other line must be a day, a capitalised month name and a
        // four-digit year, then two-digit hours and minutes.
        QVERIFY2(
            created.isEmpty() ||
                QRegularExpression(QStringLiteral("^\\d{1,2} [A-Z][a-z]+ \\d{4}, \\d\\d:\\d\\d$"))
                    .match(created)
                    .hasMatch(),
            qPrintable(created));
    }

    void jfifDensity_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("dots per inch") << jfifHead(1, 300, 300) << QSize(300, 300);
        // Unit 2 is multiplied by 2.54 and rounded: 118 gives 299.72, shown as 300, and 59 gives
        // 149.86, shown as 150.
        QTest::newRow("dots per centimetre") << jfifHead(2, 118, 59) << QSize(300, 150);
        // Unit 0, a zero density and a cut-short head all give an empty QSize.
        QTest::newRow("aspect ratio only") << jfifHead(0, 1, 1) << QSize();
        QTest::newRow("zero density") << jfifHead(1, 0, 72) << QSize();
        // left(15) keeps the 13 header bytes, the unit and only the high byte of x.
        QTest::newRow("cut short") << jfifHead(1, 72, 72).left(15) << QSize();
        QByteArray exifFirst = jfifHead(1, 72, 72);
        // The fourth byte is changed, which the row name takes as an EXIF segment coming before
        // the JFIF one.
        exifFirst[3] = '\xE1';
        QTest::newRow("EXIF segment first") << exifFirst << QSize();
        QByteArray notJfif = jfifHead(1, 72, 72);
        // Index 6 is the J of JFIF. With it changed, the APP0 segment is not JFIF, and no density
        // is read.
        notJfif[6] = 'X';
        QTest::newRow("another APP0") << notJfif << QSize();
    }
    void jfifDensity()
    {
        QFETCH(QByteArray, head);
        QFETCH(QSize, expected);
        QCOMPARE(mv::readJfifDensity(head), expected);
    }

  private:
    // Shared by all rows. Each exiftool row gets its own subfolder in it, and the missing-file row
    // names a file that is never made here.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestPhotoFacts)
#include "tst_PhotoFacts.moc"
