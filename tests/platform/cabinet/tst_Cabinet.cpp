/*
 * Tests the cabinet reader and unpacker against cabinets that testsupport::makeCabinet builds on
 * the fly, or that are assembled byte by byte. Each case writes a cabinet into the shared
 * temporary folder m_dir. It then opens it with Cabinet::open, or hands its path to
 * forEachCabinetEntry or extractCabinet, and checks the entries, the in-memory reads and the files
 * written. Unpacking cases run inside a sandbox whose "outside" folder holds keep.txt. A
 * treeSnapshot taken before and after shows whether anything was written beyond the destination,
 * or left behind when unpacking failed. Each *_data slot feeds rows that Qt Test runs one by one
 * through the slot of the same name. The last case checks cabinetEntryPath directly, which turns
 * stored names into relative paths or refuses them.
 */
#include "platform/cabinet/Cabinet.h"
#include "platform/cabinet/CabinetEntryPath.h"
#include "tests/support/CabinetMaker.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mv;
using testsupport::CabinetFile;

class TestCabinet : public QObject
{
    Q_OBJECT

  private:
    // One temporary folder serves every case and lives for the whole run, so each case gives its
    // cabinets and sandboxes names of their own.
    QTemporaryDir m_dir;

    QString cabinetPath(const QString& name) const { return m_dir.filePath(name); }

    // Builds the cabinet at name inside m_dir. When building fails it only warns and still returns
    // the path, so the failure shows up later when the test opens or unpacks that path.
    QString make(const QString& name, const QList<CabinetFile>& files, bool compress = false)
    {
        const QString path = cabinetPath(name);
        const QString error = testsupport::makeCabinet(path, files, compress);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return path;
    }

    // A fresh folder to unpack into, inside a sandbox whose other contents must stay as they
    // are: "outside" (a folder and a file next to the destination) catches any escape.
    QString sandbox(const QString& name)
    {
        const QString root = m_dir.filePath(name);
        QDir().mkpath(root + QStringLiteral("/destination"));
        QDir().mkpath(root + QStringLiteral("/outside"));
        // keep.txt holds "kept", so a later comparison shows whether anything wrote through a link
        // into the outside folder.
        QFile file(root + QStringLiteral("/outside/keep.txt"));
        file.open(QIODevice::WriteOnly);
        file.write("kept");
        return root;
    }

    // The generator is seeded with size, so a given size yields the same bytes on every run.
    // Random bytes barely compress, so even MSZIP output spans several data blocks: 150000 bytes
    // is five blocks of at most 32768.
    static QByteArray noise(int size)
    {
        QByteArray data(size, Qt::Uninitialized);
        QRandomGenerator generator(size);
        for (char& c : data)
            c = char(generator.bounded(256));
        return data;
    }

  private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Only the first row is a cabinet. Every other row must be answered with false, not with an
    // error.
    void isCabinet_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        const QString real = make("real.TPK", {{"message.htm", "<html></html>"}});
        QTest::newRow("gcab cabinet") << real << true;

        const QString textFile = cabinetPath("only-named.TPK");
        QFile text(textFile);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is not a cabinet, only named like one.\n");
        text.close();
        QTest::newRow("text with the extension") << textFile << false;

        const QString empty = cabinetPath("empty.CAB");
        QFile(empty).open(QIODevice::WriteOnly);
        QTest::newRow("empty file") << empty << false;

        const QString signatureOnly = cabinetPath("signature.CAB");
        QFile sig(signatureOnly);
        QVERIFY(sig.open(QIODevice::WriteOnly));
        // The explicit length of 16 counts the 15 characters plus the literal's terminating NUL.
        // Without it, writing a C string would stop at the first embedded NUL, after "MSCF".
        sig.write("MSCF\0\0\0\0garbage", 16);
        sig.close();
        QTest::newRow("signature then rubbish") << signatureOnly << false;

        const QString cutHeader = cabinetPath("cut-header.TPK");
        QVERIFY(QFile::copy(real, cutHeader));
        // Keeps the first 40 bytes of a real cabinet, so the signature is intact but the rest of
        // the header data is gone.
        QVERIFY(testsupport::truncateFile(cutHeader, 40));
        QTest::newRow("header cut short") << cutHeader << false;

        // A folder is a readable path that is not a cabinet, so the expected outcome is an ok
        // result holding false.
        QTest::newRow("a folder") << m_dir.path() << false;

        // Opening a pipe without a writer would block for ever.
        const QString pipe = cabinetPath("pipe.TPK");
        // This row only finishes if isCabinet decides without waiting on the pipe.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QTest::newRow("a pipe named like a package") << pipe << false;
    }

    // Every row must succeed, so "not a cabinet" comes back as a false value and is never an
    // error.
    void isCabinet()
    {
        QFETCH(QString, path);
        QFETCH(bool, expected);
        const Result<bool> result = Cabinet::isCabinet(path);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(*result, expected);
    }

    // Unlike the rows above, a path that cannot be opened is an error, and its text says so.
    void isCabinetFailsOnAFileThatCannotBeOpened()
    {
        const Result<bool> result = Cabinet::isCabinet(cabinetPath("no-such-file.TPK"));
        QVERIFY(!result.ok());
        QVERIFY(result.error().contains(u"cannot be opened"));
    }

    // Entries keep the stored order, not a sorted one. Sizes are the content lengths: "design" 6,
    // "GIF89a" 6, "jpeg" 4, "<templateinfo/>" 15.
    void entriesInStoredOrderWithTheirNames()
    {
        const QString path = make("order.TPK", {{"message.htm", "design"},
                                                {"images\\frame.gif", "GIF89a"},
                                                {"preview.jpg", "jpeg"},
                                                {"main.xml", "<templateinfo/>"}});
        Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
        QVERIFY2(cabinet.ok(), qPrintable(cabinet.failure().detail));
        QStringList names;
        QList<quint32> sizes;
        for (const CabinetEntry& entry : (*cabinet)->entries()) {
            names << entry.name;
            sizes << entry.size;
        }
        QCOMPARE(names,
                 QStringList({"message.htm", "images\\frame.gif", "preview.jpg", "main.xml"}));
        QCOMPARE(sizes, QList<quint32>({6, 6, 4, 15}));
        // By default lastIndexOf ignores letter case and compares whole stored names. So
        // "PREVIEW.JPG" finds index 2, while "frame.gif" does not match "images\frame.gif".
        QCOMPARE((*cabinet)->lastIndexOf("PREVIEW.JPG"), 2);
        QCOMPARE((*cabinet)->lastIndexOf("frame.gif"), -1); // whole names only
        QCOMPARE((*cabinet)->lastIndexOf("PREVIEW.JPG", Qt::CaseSensitive), -1);
    }

    void enumerationStopsWhenTheVisitorSaysSo()
    {
        const QString path =
            make("stop.TPK", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}});
        QStringList seen;
        // The visitor asks to stop by setting its bool. Stopping early still counts as success.
        const Status status = forEachCabinetEntry(path, [&](const CabinetEntry& entry, bool& stop) {
            seen << entry.name;
            // stop turns true at b.txt, so a.txt and b.txt are seen and c.txt and d.txt never are.
            stop = entry.name == u"b.txt";
        });
        QVERIFY(status.ok());
        QCOMPARE(seen, QStringList({"a.txt", "b.txt"}));

        seen.clear();
        // A visitor that never sets stop sees all four entries.
        QVERIFY(forEachCabinetEntry(path, [&](const CabinetEntry& entry, bool&) {
                    seen << entry.name;
                }).ok());
        QCOMPARE(seen.size(), 4);
        // A missing cabinet gives a failed status instead of an empty walk.
        QVERIFY(!forEachCabinetEntry(cabinetPath("missing.TPK"), [](const CabinetEntry&, bool&) {
                 }).ok());
    }

    void extractAllCreatesFoldersAndReplacesFiles_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::newRow("stored") << false;
        QTest::newRow("MSZIP") << true;
    }

    // Runs once with stored data and once with MSZIP, so both decoding paths unpack nested folders
    // and a file spanning several blocks.
    void extractAllCreatesFoldersAndReplacesFiles()
    {
        QFETCH(bool, compress);
        const QByteArray big = noise(150000); // several data blocks
        const QString path = make(compress ? "z.TPK" : "s.TPK",
                                  {{"message.htm", "<p>new design</p>"},
                                   {"images\\deep\\frame.gif", big},
                                   {"images\\b.jpg", "jpeg data"}},
                                  compress);
        const QString root = sandbox(compress ? "extract-z" : "extract-s");
        const QString destination = root + QStringLiteral("/destination");
        // The existing file is longer than the new content. An exact comparison afterwards proves
        // the file was replaced, since an in-place overwrite would leave the old tail.
        QFile old(destination + QStringLiteral("/message.htm"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older, longer design that must be replaced entirely");
        old.close();

        // The backslash names create images/ and images/deep/ under the destination.
        QVERIFY(extractCabinet(path, destination).ok());
        QCOMPARE(testsupport::readFile(destination + QStringLiteral("/message.htm")),
                 QByteArray("<p>new design</p>"));
        QCOMPARE(testsupport::readFile(destination + QStringLiteral("/images/deep/frame.gif")),
                 big);
        QCOMPARE(testsupport::readFile(destination + QStringLiteral("/images/b.jpg")),
                 QByteArray("jpeg data"));
        // No scratch folder is left behind.
        QCOMPARE(
            QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"images", "message.htm"}));
    }

    // The filter gets both the stored name and the relative path, and an entry is written only
    // when it returns true. Here a.txt is dropped by its stored name and c.txt by its path.
    void extractAllReportsWhatItWroteAndHonoursTheFilter()
    {
        const QString path =
            make("filter.TPK", {{"a.txt", "a"}, {"sub\\b.txt", "b"}, {"c.txt", "c"}});
        Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
        QVERIFY(cabinet.ok());
        const QString root = sandbox("filter");
        const Result<QStringList> written =
            (*cabinet)->extractAll(root + QStringLiteral("/destination"),
                                   [](const CabinetEntry& entry, const QString& relative) {
                                       return entry.name != u"a.txt" && relative != u"c.txt";
                                   });
        QVERIFY(written.ok());
        // The returned list holds stored names, with backslashes, of just the entries written.
        QCOMPARE(*written, QStringList({"sub\\b.txt"}));
        QCOMPARE(testsupport::treeSnapshot(root + QStringLiteral("/destination")).size(),
                 2); // sub/, sub/b.txt
    }

    // read(index, limit) decompresses one entry into memory. The limit is the largest size it
    // accepts.
    void readDecompressesOneEntryIntoMemory()
    {
        const QByteArray big = noise(70000);
        const QString path = make("read.TPK", {{"big.bin", big}, {"small.txt", "small"}}, true);
        Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
        QVERIFY(cabinet.ok());
        // The small entry follows a 70000-byte one in the same MSZIP data, so reaching it means
        // decoding past the big entry's blocks.
        const Result<QByteArray> small = (*cabinet)->read(1, 100);
        QVERIFY(small.ok());
        QCOMPARE(*small, QByteArray("small"));
        const Result<QByteArray> whole = (*cabinet)->read(0, big.size());
        QVERIFY(whole.ok());
        QCOMPARE(*whole, big);
        // A limit one byte below the entry's size is refused, so an entry exactly at the limit
        // passes and one byte over does not.
        const Result<QByteArray> refused = (*cabinet)->read(0, big.size() - 1);
        QVERIFY(!refused.ok());
        QVERIFY(refused.error().contains(u"too large"));
    }

    // Names that lead outside the destination make the whole cabinet fail, and nothing is
    // written anywhere: neither the hostile entry nor the harmless ones beside it.
    void hostileNamesLeaveEverythingAsItWas_data()
    {
        // Each row is stored verbatim in the middle of two harmless entries. The check on
        // entries().at(1) confirms the name survived building.
        QTest::addColumn<QString>("storedName");
        QTest::newRow("backslash parents") << "..\\..\\x";
        QTest::newRow("slash parent") << "../x";
        QTest::newRow("parent in the middle") << "images\\..\\..\\x";
        QTest::newRow("absolute with backslash") << "\\tmp\\x";
        QTest::newRow("absolute with slash") << "/tmp/mailvane-x";
        QTest::newRow("drive letter and folder") << "C:\\x";
        QTest::newRow("drive-relative") << "C:x";
        QTest::newRow("network path") << "\\\\server\\share\\x";
    }

    void hostileNamesLeaveEverythingAsItWas()
    {
        QFETCH(QString, storedName);
        // The data tag gives each row its own file and sandbox name, for example "slash parent"
        // becomes "slash-parent".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        const QString path =
            make(name + QStringLiteral(".TPK"),
                 {{"message.htm", "design"}, {storedName, "escaped"}, {"z.txt", "z"}});
        Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
        QVERIFY2(cabinet.ok(), qPrintable(cabinet.failure().detail));
        QCOMPARE((*cabinet)->entries().at(1).name, storedName);

        const QString root = sandbox(QStringLiteral("hostile-") + name);
        // The destination sits two levels below root, so climbing names still land inside the
        // snapshot. For example "..\..\x" resolves to root/x and "../x" to root/destination/x.
        const QString destination = root + QStringLiteral("/destination/inner");
        QDir().mkpath(destination);
        const QStringList before = testsupport::treeSnapshot(root);
        const Result<QStringList> written = (*cabinet)->extractAll(destination);
        // The whole extraction fails, and the snapshot comparison shows that message.htm and z.txt
        // were not written either.
        QVERIFY(!written.ok());
        QVERIFY(written.error().contains(u"outside its folder"));
        QCOMPARE(testsupport::treeSnapshot(root), before);
        // Other programs may own these names on a shared machine: only our bytes there count.
        for (const char* outside : {"/tmp/mailvane-x", "/tmp/x"}) {
            QFile file(QString::fromLatin1(outside));
            // Passes when the file cannot be opened, or when it holds anything other than the
            // bytes this cabinet carries.
            QVERIFY2(!(file.open(QIODevice::ReadOnly) && file.readAll() == "escaped"), outside);
        }
    }

    void truncatedOrCorruptCabinetsLeaveNothing_data()
    {
        QTest::addColumn<bool>("compress");
        QTest::addColumn<int>("damage"); // 0: cut in the data, 1: bytes flipped in the data
        QTest::newRow("stored, cut") << false << 0;
        QTest::newRow("MSZIP, cut") << true << 0;
        QTest::newRow("MSZIP, corrupt") << true << 1;
    }

    // The data tag minus commas and spaces names the files, for example "MSZIP, cut" becomes
    // "MSZIP-cut".
    void truncatedOrCorruptCabinetsLeaveNothing()
    {
        QFETCH(bool, compress);
        QFETCH(int, damage);
        const QString name =
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',');
        // Damage to compressed text breaks its decoding; stored noise is only cut.
        const QByteArray payload =
            damage == 0 ? noise(200000) : QByteArray("A line of text in a design. ").repeated(8000);
        const QString path = make(name + QStringLiteral(".TPK"),
                                  {{"first.txt", "first"}, {"photo.jpg", payload}}, compress);
        if (damage == 0) {
            // Halving the file cuts into photo.jpg's data, which fills most of the cabinet.
            QVERIFY(testsupport::truncateFile(path, QFileInfo(path).size() / 2));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // Inverts 64 bytes starting at the middle of the file, inside the compressed text.
            for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
                bytes[i] = char(~bytes[i]);
            file.seek(0);
            file.write(bytes);
        }
        const QString root = sandbox(QStringLiteral("damaged-") + name);
        const QStringList before = testsupport::treeSnapshot(root);
        // first.txt lies before the damage, yet the unchanged snapshot shows it was not written: a
        // damaged cabinet produces no files at all.
        const Status status = extractCabinet(path, root + QStringLiteral("/destination"));
        QVERIFY(!status.ok());
        QVERIFY2(!status.failure().detail.isEmpty(), "libmspack's reason is kept for the logs");
        QCOMPARE(testsupport::treeSnapshot(root), before);
    }

    // Two links are planted in the destination: images points at the outside folder and photo.jpg
    // at outside/keep.txt.
    void noSymbolicLinkIsFollowedOutOfTheDestination()
    {
        const QString root = sandbox("links");
        const QString destination = root + QStringLiteral("/destination");
        QVERIFY(QFile::link(root + QStringLiteral("/outside"),
                            destination + QStringLiteral("/images")));
        QVERIFY(QFile::link(root + QStringLiteral("/outside/keep.txt"),
                            destination + QStringLiteral("/photo.jpg")));

        // Writing images\keep.txt would pass through the linked folder into outside/, so
        // extraction must fail and leave the tree as it was.
        const QString throughFolder =
            make("through-link.TPK", {{"images\\keep.txt", "overwritten"}});
        const QStringList before = testsupport::treeSnapshot(root);
        QVERIFY(!extractCabinet(throughFolder, destination).ok());
        QCOMPARE(testsupport::treeSnapshot(root), before);

        // A link in the file's own place is replaced, never written through.
        const QString overLink = make("over-link.TPK", {{"photo.jpg", "new photo"}});
        QVERIFY(extractCabinet(overLink, destination).ok());
        QCOMPARE(testsupport::readFile(root + QStringLiteral("/outside/keep.txt")),
                 QByteArray("kept"));
        QVERIFY(!QFileInfo(destination + QStringLiteral("/photo.jpg")).isSymLink());
        QCOMPARE(testsupport::readFile(destination + QStringLiteral("/photo.jpg")),
                 QByteArray("new photo"));
    }

    // After the rename, entry b is a file while b\c.txt needs b as a folder. The whole cabinet
    // fails, including a.txt, which comes before the clash.
    void aFileAndAFolderOfOneNameFailWithoutWriting()
    {
        const QString path = make("clash.TPK", {{"a.txt", "a"}, {"b", "file"}, {"q\\c.txt", "c"}});
        QVERIFY(testsupport::renameStoredEntry(path, "q\\c.txt", "b\\c.txt"));
        const QString root = sandbox("clash");
        const QStringList before = testsupport::treeSnapshot(root);
        QVERIFY(!extractCabinet(path, root + QStringLiteral("/destination")).ok());
        QCOMPARE(testsupport::treeSnapshot(root), before);
    }

    // A two-part set is built by hand. Part 1's only block carries a.txt's 10 bytes and the first
    // 5 of b.txt. Part 2 carries b.txt's remaining 15 bytes, and c.txt's 7 bytes sit in a block of
    // their own.
    void continuationCabinetsAreFollowedWhenPresent()
    {
        using testsupport::SetFile;
        const QByteArray a = "AAAAAAAAAA";
        const QByteArray b = "BBBBBBBBBBbbbbbbbbbb";
        const QByteArray c = "CCCCCCC";
        // b.txt is split: the first part's last data block ends in the second part.
        const QByteArray part1 = testsupport::cabinetSetPart(
            0, {}, "PART2.CAB", {{"a.txt", 10, 0, 0}, {"b.txt", 20, 10, 0xFFFE}},
            {{{a + b.left(5), 0}}});
        const QByteArray part2 = testsupport::cabinetSetPart(
            1, "PART1.CAB", {}, {{"b.txt", 20, 10, 0xFFFD}, {"c.txt", 7, 0, 1}},
            {{{b.mid(5), 30}}, {{c, 7}}});
        QDir().mkpath(m_dir.filePath("set"));
        const QString first = m_dir.filePath("set/part1.cab");
        QFile out1(first);
        QVERIFY(out1.open(QIODevice::WriteOnly));
        out1.write(part1);
        out1.close();

        // Without the second part the entries it holds are missing and the split one
        // cannot be unpacked.
        {
            // Part 1 alone still opens, but unpacking fails without writing anything.
            Result<std::unique_ptr<Cabinet>> alone = Cabinet::open(first);
            QVERIFY2(alone.ok(), qPrintable(alone.failure().detail));
            const QString root = sandbox("set-alone");
            const QStringList before = testsupport::treeSnapshot(root);
            QVERIFY(!(*alone)->extractAll(root + QStringLiteral("/destination")).ok());
            QCOMPARE(testsupport::treeSnapshot(root), before);
        }

        // Part 1 names its successor "PART2.CAB", so opening the set below only works if that name
        // is matched while ignoring case.
        QFile out2(m_dir.filePath("set/part2.cab")); // named in another letter case
        QVERIFY(out2.open(QIODevice::WriteOnly));
        out2.write(part2);
        out2.close();
        Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(first);
        QVERIFY2(cabinet.ok(), qPrintable(cabinet.failure().detail));
        QStringList names;
        for (const CabinetEntry& entry : (*cabinet)->entries())
            names << entry.name;
        // b.txt is listed in both parts but appears once, and c.txt appears only because part 2
        // was found.
        QCOMPARE(names, QStringList({"a.txt", "b.txt", "c.txt"}));
        const QString root = sandbox("set");
        QVERIFY((*cabinet)->extractAll(root + QStringLiteral("/destination")).ok());
        QCOMPARE(testsupport::readFile(root + QStringLiteral("/destination/a.txt")), a);
        QCOMPARE(testsupport::readFile(root + QStringLiteral("/destination/b.txt")), b);
        QCOMPARE(testsupport::readFile(root + QStringLiteral("/destination/c.txt")), c);
    }

    // Random damage to a real cabinet's headers, names and data: every operation fails
    // cleanly or works, and nothing appears outside the destination.
    void damagedCabinetsNeverWriteOutside()
    {
        const QString base = make("base.TPK",
                                  {{"message.htm", QByteArray("<p>design</p>").repeated(40)},
                                   {"images\\frame.gif", noise(3000)},
                                   {"..x", "dots"},
                                   {"preview.jpg", noise(500)}},
                                  true);
        // Each round mutates a fresh copy of this valid MSZIP cabinet. The "..x" entry is a dotted
        // but harmless name that a mutation may turn into a climbing one.
        const QByteArray original = testsupport::readFile(base);
        QVERIFY(!original.isEmpty());
        const QString root = sandbox("mutations");
        const QString destination = root + QStringLiteral("/destination");
        const QString outsideBefore =
            testsupport::treeSnapshot(root + QStringLiteral("/outside")).join(u'\n');
        // A fixed seed makes the same 400 mutations happen on every run, so a failing round can be
        // reproduced.
        QRandomGenerator random(20240611);
        const QString mutated = cabinetPath("mutated.TPK");
        int opened = 0;
        int unpacked = 0;
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = original;
            // Applies between one and four changes per round.
            const int changes = 1 + random.bounded(4);
            for (int c = 0; c < changes; ++c) {
                // Mostly the headers and the file list, where the names are.
                const qsizetype span =
                    random.bounded(4) == 0 ? bytes.size() : qMin<qsizetype>(160, bytes.size());
                // Three rounds in four pick a byte among the first 160, where the header and file
                // names lie; otherwise any byte. After a truncation, later picks use the shorter
                // size.
                const qsizetype at = random.bounded(int(span));
                const int kind = random.bounded(4);
                // The four kinds of change are a random byte, a path punctuation character, a
                // single flipped bit, and cutting the file just after the chosen byte.
                if (kind == 0)
                    bytes[at] = char(random.bounded(256));
                else if (kind == 1)
                    bytes[at] = "./\\:."[random.bounded(5)];
                else if (kind == 2)
                    bytes[at] = char(bytes[at] ^ (1 << random.bounded(8)));
                else
                    bytes.truncate(at + 1);
            }
            QFile file(mutated);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();

            Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(mutated);
            // Failing to open is an acceptable outcome. Only cabinets that do open go on to be
            // read and unpacked.
            if (!cabinet)
                continue;
            ++opened;
            // Every entry is read with a 1 MiB limit. The result is ignored: reading must only
            // come back without crashing or writing.
            for (int i = 0; i < (*cabinet)->entries().size(); ++i)
                (void)(*cabinet)->read(i, 1 << 20);
            // Every round unpacks into the same destination, so files from earlier rounds remain.
            // The checks below look only beyond the destination.
            if ((*cabinet)->extractAll(destination).ok())
                ++unpacked;
            QCOMPARE(testsupport::treeSnapshot(root + QStringLiteral("/outside")).join(u'\n'),
                     outsideBefore);
            // Root must still hold exactly its two folders, which catches a name like "../x" that
            // lands at root/x.
            QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList({"destination", "outside"}));
            // m_dir is one level higher still, which catches "../../x" and any stray .gif or .htm
            // files.
            QCOMPARE(QDir(m_dir.path())
                         .entryList({"x", "*.gif", "*.htm"}, QDir::AllEntries | QDir::Hidden),
                     QStringList());
        }
        qInfo("%d of 400 damaged cabinets opened, %d unpacked", opened, unpacked);
        // The damage is varied enough that both outcomes happen.
        QVERIFY(opened > 0);
        QVERIFY(unpacked > 0);
        QVERIFY(unpacked < 400);
    }

    // Inputs the fuzzer found: each opens or fails cleanly, every entry is read or refused, and
    // unpacking fails without writing anything outside the destination.
    void fuzzFindingsFailCleanly_data()
    {
        QTest::addColumn<QString>("path");
        // TEST_DATA_DIR is fixed at build time. Each file in the findings folder becomes a row
        // named after the file.
        const QDir findings(QStringLiteral(TEST_DATA_DIR "/fuzz/cabinet"));
        for (const QString& name : findings.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << findings.filePath(name);
    }
    void fuzzFindingsFailCleanly()
    {
        QFETCH(QString, path);
        const QString root = sandbox(QStringLiteral("finding-") + QFileInfo(path).baseName());
        const QString outsideBefore =
            testsupport::treeSnapshot(root + QStringLiteral("/outside")).join(u'\n');
        Result<std::unique_ptr<Cabinet>> cabinet = Cabinet::open(path);
        // Every finding must at least open. The failure is expected from reading and unpacking.
        QVERIFY(cabinet.ok());
        for (int i = 0; i < (*cabinet)->entries().size(); ++i)
            (void)(*cabinet)->read(i, 1 << 20);
        const auto unpacked = (*cabinet)->extractAll(root + QStringLiteral("/destination"));
        // Unpacking must fail with a non-empty reason and leave both the outside folder and the
        // destination untouched.
        QVERIFY(!unpacked.ok());
        QVERIFY(!unpacked.error().isEmpty());
        QCOMPARE(testsupport::treeSnapshot(root + QStringLiteral("/outside")).join(u'\n'),
                 outsideBefore);
        QCOMPARE(QDir(root + QStringLiteral("/destination")).isEmpty(), true);
    }

    // Backslashes become slashes, while "." segments and doubled separators are dropped. Dots
    // inside a name and a colon after the second character are kept. Empty names, trailing
    // separators, parent segments, absolute paths and a leading drive letter with a colon are
    // refused.
    void entryPaths_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("plain") << "message.htm"
                               << "message.htm";
        QTest::newRow("backslash folder") << "images\\frame.gif"
                                          << "images/frame.gif";
        QTest::newRow("slash folder") << "images/frame.gif"
                                      << "images/frame.gif";
        QTest::newRow("dot and doubled separators") << ".\\images\\\\frame.gif"
                                                    << "images/frame.gif";
        QTest::newRow("dots inside a name") << "a..b\\..c"
                                            << "a..b/..c";
        QTest::newRow("colon later on") << "ab:c"
                                        << "ab:c";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot alone") << "."
                                   << "";
        QTest::newRow("trailing separator") << "images\\"
                                            << "";
        QTest::newRow("parent") << ".."
                                << "";
        QTest::newRow("parents") << "..\\..\\x"
                                 << "";
        QTest::newRow("parent after a folder") << "a\\..\\b"
                                               << "";
        QTest::newRow("absolute") << "\\x"
                                  << "";
        QTest::newRow("absolute slash") << "/x"
                                        << "";
        QTest::newRow("drive") << "c:\\x"
                               << "";
        QTest::newRow("drive-relative") << "Z:x"
                                        << "";
    }

    // Acceptance must match a non-empty expectation exactly. Because the "empty" row expects
    // refusal, no accepted path can ever be empty.
    void entryPaths()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, expected);
        const Result<QString> path = cabinetEntryPath(storedName);
        QCOMPARE(path.ok(), !expected.isEmpty());
        if (path.ok())
            QCOMPARE(*path, expected);
    }
};

QTEST_GUILESS_MAIN(TestCabinet)
#include "tst_Cabinet.moc"
