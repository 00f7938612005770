/*
 * Builds the server catalogue once, in initTestCase, from the profile packages in the build's
 * plugin folder, then checks it against fixed expectations. Every package must load, with the
 * custom entry first. Each profile's server, port, security, description and suggested address
 * domains are checked, along with three profiles' sign-in settings and the published size limits.
 * Each tile must be a distinct 150 by 60 GIF with dark type on a light ground. The last test
 * round-trips indexed images through gifFromIndexedImage and Qt's GIF reader and requires every
 * pixel back unchanged. All tests read the shared m_servers through find.
 */
#include "mailsettings/profiles/ServerCatalogue.h"
#include "mailsettings/profiles/ServerSuggestion.h"
#include "profiles/maker/GifWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace mv;

namespace {

// The folder path is fixed at compile time from the build directory definition.
const QString BuiltPluginFolder = QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane");

// Decodes GIF bytes from memory with the format forced; a null image comes back on failure, and
// the callers test for it.
QImage decodeGif(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

} // namespace

class TestOurServerProfiles : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir m_working;
    QList<MailServerItem> m_servers;
    QList<LeftOutPackage> m_leftOut;

    // Matches on the package file name and returns a pointer into m_servers, valid while the list
    // is unchanged; nullptr when no package has that name.
    const MailServerItem* find(const QString& package) const
    {
        for (const MailServerItem& item : m_servers) {
            if (QFileInfo(item.packagePath).fileName() == package)
                return &item;
        }
        return nullptr;
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(m_working.isValid());
        // Packages that could not be loaded land in m_leftOut with a reason, reported in
        // allTenAreListedInOrder.
        m_servers = buildServerCatalogue(BuiltPluginFolder, m_working.path(), &m_leftOut);
    }

    void allTenAreListedInOrder()
    {
        // Each left-out package and its reason are printed before the emptiness check, so a
        // failure shows why.
        for (const LeftOutPackage& package : std::as_const(m_leftOut))
            qWarning() << package.path << package.reason.message << package.reason.detail;
        QVERIFY(m_leftOut.isEmpty());
        QStringList packages;
        for (const MailServerItem& item : std::as_const(m_servers))
            packages << QFileInfo(item.packagePath).fileName();
        // The custom entry has no package file and comes first; the rest follow in
        // case-insensitive alphabetical order of their file names.
        QCOMPARE(packages, (QStringList{"", "Fastmail.TPK", "Gmail.TPK", "GMX.TPK", "iCloud.TPK",
                                        "MailRu.TPK", "Microsoft365.TPK", "Outlook.TPK",
                                        "Yahoo.TPK", "Yandex.TPK", "Zoho.TPK"}));
        QVERIFY(m_servers.first().isCustom());
    }

    void profileFacts_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("secureConnection");
        QTest::addColumn<QString>("requirement");   // what the description must say
        QTest::addColumn<QStringList>("addresses"); // addresses its tile is suggested for

        // Cast to int, because QTEST compares the column's type with the item's int field.
        const int ssl = int(SecureConnectionType::Ssl);
        const int startTls = int(SecureConnectionType::Tls);
        QTest::newRow("Gmail") << "Gmail.TPK"
                               << "smtp.gmail.com" << 465 << ssl << "an app password"
                               << QStringList{"ann@gmail.com", "ann@googlemail.com"};
        QTest::newRow("Yahoo") << "Yahoo.TPK"
                               << "smtp.mail.yahoo.com" << 465 << ssl << "an app password"
                               << QStringList{"ann@yahoo.com", "ann@ymail.com", "ann@yahoo.de"};
        QTest::newRow("iCloud") << "iCloud.TPK"
                                << "smtp.mail.me.com" << 587 << startTls
                                << "an app-specific password"
                                << QStringList{"ann@icloud.com", "ann@me.com", "ann@mac.com"};
        QTest::newRow("Fastmail") << "Fastmail.TPK"
                                  << "smtp.fastmail.com" << 465 << ssl << "an app password"
                                  << QStringList{"ann@fastmail.com", "ann@fastmail.fm"};
        QTest::newRow("GMX") << "GMX.TPK"
                             << "mail.gmx.net" << 587 << startTls << "must first be allowed"
                             << QStringList{"ann@gmx.net", "ann@gmx.de", "ann@gmx.at"};
        QTest::newRow("Yandex") << "Yandex.TPK"
                                << "smtp.yandex.com" << 465 << ssl << "an app password"
                                << QStringList{"ann@yandex.com", "ann@yandex.ru", "ann@ya.ru"};
        QTest::newRow("Mail.ru") << "MailRu.TPK"
                                 << "smtp.mail.ru" << 465 << ssl
                                 << "a password for external applications"
                                 << QStringList{"ann@mail.ru", "ann@inbox.ru", "ann@bk.ru"};
        QTest::newRow("Zoho") << "Zoho.TPK"
                              << "smtp.zoho.com" << 465 << ssl << "an application-specific password"
                              << QStringList{"ann@zoho.com", "ann@zohomail.com"};
        QTest::newRow("Outlook.com")
            << "Outlook.TPK"
            << "smtp-mail.outlook.com" << 587 << startTls << "sign in with Microsoft"
            << QStringList{"ann@outlook.com", "ann@hotmail.com", "ann@live.com", "ann@msn.com"};
        // An empty list: no address domain leads to this profile.
        QTest::newRow("Microsoft 365")
            << "Microsoft365.TPK"
            << "smtp.office365.com" << 587 << startTls << "sign in with Microsoft" << QStringList{};
    }

    void profileFacts()
    {
        QFETCH(QString, package);
        QFETCH(QString, requirement);
        QFETCH(QStringList, addresses);
        const MailServerItem* item = find(package);
        QVERIFY(item);
        QTEST(item->smtpServer, "server");
        QTEST(item->smtpPort, "port");
        QTEST(item->secureConnection, "secureConnection");
        QCOMPARE(item->authentication, true);
        QCOMPARE(item->usernameWithoutServerName, false); // they all log on with the address
        // Each description must begin with the row's data tag, so the tags double as the names the
        // descriptions open with.
        QVERIFY2(item->description.startsWith(QString::fromLatin1(QTest::currentDataTag())),
                 qPrintable(item->description));
        QVERIFY2(item->description.contains(requirement), qPrintable(item->description));
        // Every profile tells the user to log on with the full address; one uses its own wording.
        QVERIFY(item->description.contains(QStringLiteral("full address")) ||
                item->description.contains(QStringLiteral("full iCloud Mail address")));
        // The item's position in m_servers by pointer difference; suggestedServer must return that
        // index for each listed address.
        const int index = int(item - m_servers.constData());
        for (const QString& address : std::as_const(addresses))
            QCOMPARE(suggestedServer(m_servers, address), index);
    }

    void signInProfiles_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("signInWith");
        QTest::addColumn<QString>("authorization");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("scopes");
        QTest::addColumn<bool>("passwordsAccepted");
        // Both sign-in rows of the same provider share one scope list.
        const QStringList microsoftScopes{"https://outlook.office.com/SMTP.Send", "offline_access"};
        QTest::newRow("Outlook.com")
            << "Outlook.TPK"
            << "Outlook"
            << "Microsoft"
            << "https://login.microsoftonline.com/consumers/oauth2/v2.0/authorize"
            << "https://login.microsoftonline.com/consumers/oauth2/v2.0/token" << microsoftScopes
            << false;
        QTest::newRow("Microsoft 365")
            << "Microsoft365.TPK"
            << "Microsoft365"
            << "Microsoft"
            << "https://login.microsoftonline.com/organizations/oauth2/v2.0/authorize"
            << "https://login.microsoftonline.com/organizations/oauth2/v2.0/token"
            << microsoftScopes << false;
        // Beside its app password.
        QTest::newRow("Gmail") << "Gmail.TPK"
                               << "Gmail"
                               << "Google"
                               << "https://accounts.google.com/o/oauth2/v2/auth"
                               << "https://oauth2.googleapis.com/token"
                               << QStringList{"https://mail.google.com/"} << true;
    }

    void signInProfiles()
    {
        QFETCH(QString, package);
        const MailServerItem* item = find(package);
        QVERIFY(item);
        // The optional must hold a value before the dereferences below.
        QVERIFY(item->oauth2.has_value());
        QTEST(item->oauth2->name, "name");
        QTEST(item->oauth2->signInWith, "signInWith");
        QTEST(item->oauth2->authorizationEndpoint.toString(), "authorization");
        QTEST(item->oauth2->tokenEndpoint.toString(), "token");
        QTEST(item->oauth2->scopes, "scopes");
        QTEST(item->oauth2->passwordsAccepted, "passwordsAccepted");
        // Registered by whoever publishes the package (the setting OAuth2.<name>.ClientId).
        QVERIFY(item->oauth2->clientId.isEmpty());
    }

    // The providers' published limits, in bytes as sent; the profiles whose figure could not be
    // pinned down say nothing.
    void publishedMessageLimits_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("Gmail") << "Gmail.TPK" << qint64(35882577);
        QTest::newRow("iCloud") << "iCloud.TPK" << qint64(20000000);
        QTest::newRow("Fastmail") << "Fastmail.TPK" << qint64(70000000);
        // A limit of 0 is expected for profiles that state none.
        QTest::newRow("Yahoo") << "Yahoo.TPK" << qint64(0);
        QTest::newRow("GMX") << "GMX.TPK" << qint64(0);
        QTest::newRow("Outlook") << "Outlook.TPK" << qint64(0);
    }
    void publishedMessageLimits()
    {
        QFETCH(QString, package);
        const MailServerItem* item = find(package);
        QVERIFY(item);
        QTEST(item->maxMessageSize, "limit");
    }

    void noProfileForAnotherDomain()
    {
        // Domains that no profile covers give -1.
        QCOMPARE(suggestedServer(m_servers, QStringLiteral("ann@example.com")), -1);
        QCOMPARE(suggestedServer(m_servers, QStringLiteral("ann@example.org")), -1);
    }

    void tilesShowTheProviderNameInType()
    {
        // Logo bytes collected across profiles; a final count of 10 means no two tiles are
        // byte-identical.
        QSet<QByteArray> pictures;
        for (const MailServerItem& item : std::as_const(m_servers)) {
            if (item.isCustom())
                continue;
            const QString name = QFileInfo(item.packagePath).fileName();
            // The logo must also exist as a file on disk, besides the bytes held in the item.
            QVERIFY2(QFileInfo(item.logoFile).isFile(), qPrintable(name));
            const QImage tile = decodeGif(item.logo);
            QVERIFY2(!tile.isNull(), qPrintable(name));
            QCOMPARE(tile.size(), QSize(150, 60));
            // A plain tile with a one-pixel edge, and type in its middle.
            const QRgb edge = tile.pixel(0, 0);
            QCOMPARE(tile.pixel(149, 59), edge);
            // (2,2) lies just inside the one-pixel edge and is taken as the paper, which must
            // differ from the edge and be light (grey above 240).
            const QRgb paper = tile.pixel(2, 2);
            QVERIFY(paper != edge);
            QCOMPARE(qGray(paper) > 240, true);
            int ink = 0;
            // Counts dark pixels (grey below 100) inside the edge, x 1 to 148 and y 1 to 58; more
            // than 150 counts as type drawn.
            for (int y = 1; y < 59; ++y) {
                for (int x = 1; x < 149; ++x) {
                    if (qGray(tile.pixel(x, y)) < 100)
                        ++ink;
                }
            }
            QVERIFY2(ink > 150,
                     qPrintable(QStringLiteral("%1: %2 dark pixels").arg(name).arg(ink)));
            pictures.insert(item.logo);
        }
        QCOMPARE(pictures.size(), 10); // each provider's own name
    }

    void gifWriterKeepsEveryPixel_data()
    {
        QTest::addColumn<QImage>("image");
        // Builds an indexed image whose palette colours all differ (the blue part 255 - i is
        // distinct for each index below 256). Each pixel value is taken modulo the colour count,
        // so any lambda result is a valid index.
        const auto paletteImage = [](int width, int height, int colours, auto pixel) {
            QImage image(width, height, QImage::Format_Indexed8);
            QList<QRgb> palette;
            for (int i = 0; i < colours; ++i)
                palette.append(qRgb(i * 37 % 256, i * 91 % 256, 255 - i));
            image.setColorTable(palette);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, uint(pixel(x, y) % colours));
            }
            return image;
        };
        // A fixed seed makes the noise rows identical on every run.
        QRandomGenerator random(20250101);
        QTest::newRow("one pixel") << paletteImage(1, 1, 2, [](int, int) { return 1; });
        // x / 3 modulo 2 switches colour every three columns.
        QTest::newRow("two colours in stripes")
            << paletteImage(150, 60, 2, [](int x, int) { return x / 3; });
        // x*y + x modulo 5 on an odd 17 by 13 size, so rows do not line up with any power of two.
        QTest::newRow("five colours, odd size")
            << paletteImage(17, 13, 5, [](int x, int y) { return x * y + x; });
        // Noise fills the code table many times over, so the table is cleared and the codes
        // narrow again.
        QTest::newRow("noise in 256 colours")
            << paletteImage(300, 200, 256, [&random](int, int) { return random.bounded(256); });
        QTest::newRow("noise in 3 colours")
            << paletteImage(400, 300, 3, [&random](int, int) { return random.bounded(3); });
        // A million pixels of a single index give long runs of the same code.
        QTest::newRow("one colour, large")
            << paletteImage(1000, 1000, 2, [](int, int) { return 0; });
    }

    void gifWriterKeepsEveryPixel()
    {
        QFETCH(QImage, image);
        // Encode, then decode, with the reader seeing only the bytes the writer produced.
        const QImage decoded = decodeGif(gifFromIndexedImage(image));
        QVERIFY(!decoded.isNull());
        QCOMPARE(decoded.size(), image.size());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // pixel() returns RGB for both images, so the palette mapping is checked along
                // with the indices; the first mismatch fails with its coordinates.
                if (decoded.pixel(x, y) != image.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
            }
        }
    }
};

QTEST_MAIN(TestOurServerProfiles)
#include "tst_OurServerProfiles.moc"
