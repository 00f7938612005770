/*
 * Checks the message tag table's shape: 92 entries with non-zero, strictly ascending, unique
 * codes, and tags of the form "< %Letters% >" with no repeats. Codes fall into thousand-based
 * groups numbered from base + 1 with no gaps. Within the 3000 group, every tag carries the "<
 * %EXIF" prefix except code 3022. The data-driven slots take one row per call from their matching
 * _data functions.
 */
#include "templates/MessageTagTable.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using mv::kMessageTagTable;

class TestMessageTagTable : public QObject
{
    Q_OBJECT
  private slots:
    void codesAreUniqueNonZeroAndAscending()
    {
        // 92 is the sum of the group counts in groups_data: 6 + 8 + 44 + 32 + 2.
        QCOMPARE(kMessageTagTable.size(), std::size_t(92));
        QSet<quint16> seen;
        quint16 previous = 0;
        for (const auto& item : kMessageTagTable) {
            QVERIFY2(item.code != 0, item.tag);
            // Comparing with the previous code, which starts at 0, enforces strict ascending
            // order; the set also rejects repeats.
            QVERIFY2(item.code > previous, item.tag);
            QVERIFY2(!seen.contains(item.code), item.tag);
            seen.insert(item.code);
            previous = item.code;
        }
    }

    // Codes are a group base plus the 1-based position in the group, without gaps.
    void groups_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("count");
        QTest::newRow("catalogue") << 1000 << 6;
        QTest::newRow("file") << 2000 << 8;
        QTest::newRow("EXIF") << 3000 << 44;
        QTest::newRow("IPTC") << 4000 << 32;
        QTest::newRow("combined") << 5000 << 2;
    }
    void groups()
    {
        QFETCH(int, base);
        QFETCH(int, count);
        QList<int> codes;
        for (const auto& item : kMessageTagTable) {
            // Integer division drops the last three digits, so 3022 / 1000 * 1000 gives 3000 and
            // the code counts toward the EXIF group.
            if (item.code / 1000 * 1000 == base)
                codes.append(item.code);
        }
        QCOMPARE(codes.size(), count);
        // Codes are collected in table order, so a gap or an out-of-place code fails here; for
        // "file", the codes must be 2001 through 2008.
        for (int i = 0; i < count; ++i)
            QCOMPARE(codes[i], base + i + 1);
    }

    void tagsHaveTheDesignSyntax()
    {
        // Anchored, with one space inside each angle bracket and only ASCII letters between the
        // percent signs, so digits or underscores in a tag fail.
        static const QRegularExpression form(QStringLiteral("^< %[A-Za-z]+% >$"));
        QSet<QString> seen;
        for (const auto& item : kMessageTagTable) {
            const QString tag = QString::fromLatin1(item.tag);
            QVERIFY2(form.match(tag).hasMatch(), item.tag);
            QVERIFY2(!seen.contains(tag), item.tag);
            seen.insert(tag);
        }
    }

    void exifPrefixMissingOnlyForExposureBias()
    {
        for (const auto& item : kMessageTagTable) {
            if (item.code / 1000 != 3)
                continue;
            const bool prefixed = QByteArray(item.tag).startsWith("< %EXIF");
            // The prefix must be present exactly when the code is not 3022, so an EXIF tag without
            // it, or a 3022 tag with it, fails.
            QCOMPARE(prefixed, item.code != 3022);
        }
    }

    // The first and last tag of every group and a few in between, as the host knows them.
    void knownEntries_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("tag");
        QTest::newRow("first") << 1001 << "< %DatabaseDescription% >";
        QTest::newRow("catalogue last") << 1006 << "< %DatabaseImportedTime% >";
        QTest::newRow("file name") << 2001 << "< %FileName% >";
        QTest::newRow("file last") << 2008 << "< %FileDPI% >";
        QTest::newRow("EXIF first") << 3001 << "< %EXIFImageDescription% >";
        QTest::newRow("exposure bias") << 3022 << "< %Exposurebias% >";
        QTest::newRow("EXIF flash") << 3030 << "< %EXIFFlash% >";
        QTest::newRow("EXIF last") << 3044 << "< %EXIFYCbCrpositioning% >";
        QTest::newRow("IPTC first") << 4001 << "< %IPTCDocumentTitle% >";
        QTest::newRow("IPTC city") << 4013 << "< %IPTCCity% >";
        QTest::newRow("IPTC last") << 4032 << "< %IPTCImageType% >";
        QTest::newRow("combined") << 5001 << "< %ComplexBasic% >";
        QTest::newRow("location") << 5002 << "< %Location% >";
    }
    void knownEntries()
    {
        QFETCH(int, code);
        QFETCH(QString, tag);
        const auto it = std::find_if(kMessageTagTable.begin(), kMessageTagTable.end(),
                                     [&](const auto& item) { return item.code == code; });
        QVERIFY(it != kMessageTagTable.end());
        // Tags are plain byte strings, read as Latin-1 before comparing.
        QCOMPARE(QString::fromLatin1(it->tag), tag);
    }
};

// No application object is created; these checks touch only static table data.
QTEST_APPLESS_MAIN(TestMessageTagTable)
#include "tst_MessageTagTable.moc"
