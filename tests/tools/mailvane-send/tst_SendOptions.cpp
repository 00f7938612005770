/*
 * Checks the command-line parser of mailvane-send. parseSendOptions returns a Result that holds
 * either the parsed options or a usage error. The local parse helper flattens that Result into one
 * Parsed value, so each case can compare the error text and the option fields side by side. The
 * cases cover defaults, combinations that are accepted, exact refusal texts, template listing,
 * --keep-location and help.
 */
#include "tools/mailvane-send/SendOptions.h"

#include <QTest>

namespace {

// What the parser gives, with its usage error beside it ("" when the command line is usable).
struct Parsed
{
    mv::SendOptions options;
    bool help = false;
    bool listTemplates = false;
    // An empty error means the command line was usable; the other fields keep their defaults when
    // it was not.
    QString error;
};

// On failure this returns empty options with help and listTemplates false, so a test reads only
// the error.
Parsed parse(const QStringList& arguments)
{
    const mv::Result<mv::ParsedSendOptions> read = mv::parseSendOptions(arguments);
    if (!read)
        return {{}, false, false, read.error()};
    return {read.value().options, read.value().help, read.value().listTemplates, {}};
}

} // namespace

class TestSendOptions : public QObject
{
    Q_OBJECT
  private slots:
    void accepted_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<bool>("asIs");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("dryRun");
        // Without --size, a photo is sent as is, the size is invalid, the quality is 80 and there
        // is no dry-run file.
        QTest::newRow("as is by default")
            << QStringList{"--to", "ann@x.org", "--subject", "Hi", "a.jpg", "b.gif"} << "ann@x.org"
            << QStringList{"a.jpg", "b.gif"} << true << QSize() << 80 << "";
        // Repeated --to values are joined with ", ", and an empty subject is still accepted.
        QTest::newRow("several --to are one list")
            << QStringList{"--to",      "ann@x.org", "--to",    "Bob <bob@y.org>",
                           "--subject", "",          "--as-is", "a.jpg"}
            << "ann@x.org, Bob <bob@y.org>" << QStringList{"a.jpg"} << true << QSize() << 80 << "";
        // Giving --size turns asIs off.
        QTest::newRow("scaled") << QStringList{"--to",      "a@x",    "--subject",
                                               "s",         "--size", "800x600",
                                               "--quality", "55",     "a.jpg"}
                                << "a@x" << QStringList{"a.jpg"} << false << QSize(800, 600) << 55
                                << "";
        // The separator may be an upper-case X.
        QTest::newRow("scaled at the default quality")
            << QStringList{"--to", "a@x", "--subject", "s", "--size", "640X480", "a.jpg"} << "a@x"
            << QStringList{"a.jpg"} << false << QSize(640, 480) << 80 << "";
        // A template alone stands in for photos, just as an HTML body does in the next row.
        QTest::newRow("a design without photos")
            << QStringList{"--to", "a@x", "--subject", "s", "--template", "Postcard"} << "a@x"
            << QStringList() << true << QSize() << 80 << "";
        QTest::newRow("HTML body without photos")
            << QStringList{"--to", "a@x", "--subject", "s", "--html", "body.htm"} << "a@x"
            << QStringList() << true << QSize() << 80 << "";
        // "-" is taken as a dry-run file name, the one the row name ties to standard output.
        QTest::newRow("dry run to standard output")
            << QStringList{"--to", "a@x", "--subject", "s", "--dry-run", "-", "a.jpg"} << "a@x"
            << QStringList{"a.jpg"} << true << QSize() << 80 << "-";
        // Everything after "--" is a photo, even a name that starts with dashes.
        QTest::newRow("a photo named like an option, after --")
            << QStringList{"--to", "a@x", "--subject", "s", "--", "--size.jpg"} << "a@x"
            << QStringList{"--size.jpg"} << true << QSize() << 80 << "";
    }
    void accepted()
    {
        QFETCH(QStringList, arguments);
        const Parsed parsed = parse(arguments);
        QCOMPARE(parsed.error, QString());
        QVERIFY(!parsed.help);
        QTEST(parsed.options.to, "to");
        QTEST(parsed.options.photos, "photos");
        QTEST(parsed.options.asIs, "asIs");
        QTEST(parsed.options.size, "size");
        QTEST(parsed.options.quality, "quality");
        QTEST(parsed.options.dryRunFile, "dryRun");
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // base carries both required options, so each row below fails only for the reason it
        // names.
        const QStringList base{"--to", "a@x", "--subject", "s"};
        QTest::newRow("no --to") << QStringList{"--subject", "s", "a.jpg"} << "--to is required";
        QTest::newRow("no --subject")
            << QStringList{"--to", "a@x", "a.jpg"} << "--subject is required";
        QTest::newRow("no photo and no body") << base << "no photo given";
        QTest::newRow("as is and a size")
            << base + QStringList{"--as-is", "--size", "10x10", "a.jpg"}
            << "--as-is and --size exclude each other";
        QTest::newRow("quality without a size")
            << base + QStringList{"--quality", "50", "a.jpg"} << "--quality needs --size";
        // These sizes cover a wrong separator, a zero side, a missing side, a word, a negative
        // side and a width that is too large. Each is refused with the same sentence quoting the
        // text as given.
        for (const char* size : {"800*600", "0x600", "800x", "x600", "big", "-5x5", "999999x2"})
            QTest::newRow(qPrintable(QStringLiteral("size %1").arg(size)))
                << base + QStringList{"--size", size, "a.jpg"}
                << QStringLiteral("--size '%1' is not WIDTHxHEIGHT, such as 800x600").arg(size);
        // The quality must be a whole number from 0 to 100, so "7.5" fails just as 101 and -1 do.
        for (const char* quality : {"101", "-1", "high", "7.5"})
            QTest::newRow(qPrintable(QStringLiteral("quality %1").arg(quality)))
                << base + QStringList{"--size", "8x8", "--quality", quality, "a.jpg"}
                << QStringLiteral("--quality '%1' is not a whole number from 0 to 100")
                       .arg(quality);
        QTest::newRow("unknown option")
            << base + QStringList{"--design", "x", "a.jpg"} << "Unknown option 'design'.";
        QTest::newRow("template and HTML body")
            << base + QStringList{"--template", "Postcard", "--html", "b.htm"}
            << "--template and --html exclude each other";
        QTest::newRow("template without a name")
            << base + QStringList{"--template", " ", "a.jpg"} << "--template needs a name";
        // Unlike Postcard, the Blank template does not stand in for photos.
        QTest::newRow("Blank without photos")
            << base + QStringList{"--template", "Blank"} << "no photo given";
        // --to comes last here, so it has no value after it.
        QTest::newRow("option without its value")
            << QStringList{"--subject", "s", "a.jpg", "--to"} << "Missing value after '--to'.";
        QTest::newRow("empty dry-run file")
            << base + QStringList{"--dry-run", "", "a.jpg"} << "--dry-run needs a file name";
    }
    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QCOMPARE(parse(arguments).error, error);
    }

    void templates()
    {
        const Parsed chosen =
            parse({"--to", "a@x", "--subject", "s", "--template", "Holiday Journal", "a.jpg"});
        QCOMPARE(chosen.error, QString());
        QCOMPARE(chosen.options.templateName, QStringLiteral("Holiday Journal"));
        // Listing needs nothing else, and nothing else is looked at.
        const Parsed listing = parse({"--list-templates"});
        QVERIFY(listing.listTemplates);
        QCOMPARE(listing.error, QString());
        // With --list-templates, the bad size is not even looked at.
        QVERIFY(parse({"--list-templates", "--size", "big"}).listTemplates);
    }

    // Scaled photos leave out their position unless asked; --help says how to keep it.
    void keepLocation()
    {
        // keepLocation is false unless --keep-location is given.
        const QStringList base{"--to", "a@x", "--subject", "s", "--size", "800x600", "a.jpg"};
        QVERIFY(!parse(base).options.keepLocation);
        const Parsed kept = parse(base + QStringList{"--keep-location"});
        QCOMPARE(kept.error, QString());
        QVERIFY(kept.options.keepLocation);
        QVERIFY(mv::sendUsage().contains("  --keep-location    scaled photos keep where they were "
                                         "taken (their GPS position),\n"));
    }

    void help()
    {
        QVERIFY(parse({"--help"}).help);
        // -h gives help even though --subject and photos are missing.
        QVERIFY(parse({"-h", "--to", "a@x"}).help);
        QVERIFY(mv::sendUsage().startsWith("Usage: mailvane-send --to ADDRESSES"));
    }
};

QTEST_GUILESS_MAIN(TestSendOptions)
#include "tst_SendOptions.moc"
