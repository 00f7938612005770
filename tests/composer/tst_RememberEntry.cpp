/*
 * Table-driven tests for two free functions. mv::rememberEntry updates a most-recent-first list in
 * place. mv::findCompletion returns the index of the entry to offer for typed text, or -1. The
 * rows fix the rules: empty text is ignored, and a case-blind match moves to the top keeping its
 * stored spelling. New text goes first and the list is trimmed to 40, but moving an entry never
 * trims. Completion skips the top entry and folds only ASCII case. No widgets are needed, so no
 * application object is created.
 */
#include "composer/core/FindCompletion.h"
#include "composer/core/RememberEntry.h"

#include <QTest>

namespace {

// entry1 ends up on top and entryN is the oldest; a count of 0 gives an empty list.
QStringList numbered(int count)
{
    QStringList entries;
    for (int i = 1; i <= count; ++i)
        entries.append(QStringLiteral("entry%1").arg(i));
    return entries;
}

} // namespace

// The list rules of the address and subject fields: remembering an entry and finding a completion.
class TestRememberEntry : public QObject
{
    Q_OBJECT
  private slots:
    void remember_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        // The stored list may hold a single empty string; new text is put in front of it, and the
        // empty entry is kept.
        QTest::newRow("first run: before the one empty entry")
            << QStringList{""} << "ann@example.org" << QStringList{"ann@example.org", ""};
        QTest::newRow("empty text changes nothing")
            << QStringList{"a", "b"} << "" << QStringList{"a", "b"};
        QTest::newRow("existing entry moves to top")
            << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("case-only difference keeps stored spelling")
            << QStringList{"a", "Ann@Example.org"} << "ann@example.ORG"
            << QStringList{"Ann@Example.org", "a"};
        // Only the first case-blind match, "ABC" at index 1, moves; the later "abc" stays where it
        // was, so duplicates are not merged.
        QTest::newRow("first of several case-blind matches")
            << QStringList{"x", "ABC", "abc"} << "Abc" << QStringList{"ABC", "x", "abc"};
        // "A" matches "a", which is already first, so nothing moves.
        QTest::newRow("top entry stays") << QStringList{"a", "b"} << "A" << QStringList{"a", "b"};
        // Unlike completion, remembering folds case beyond ASCII: "JÜRGEN" finds "Jürgen".
        QTest::newRow("non-ASCII letters compare case-blind")
            << QStringList{"x", QString::fromUtf8("Jürgen")} << QString::fromUtf8("JÜRGEN")
            << QStringList{QString::fromUtf8("Jürgen"), "x"};
    }
    void remember()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        mv::rememberEntry(before, text);
        QCOMPARE(before, after);
    }

    void limitOfForty_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<int>("sizeAfter");
        QTest::addColumn<QString>("lastAfter");
        // 39 entries plus "new" make exactly 40, so nothing is dropped and entry39 stays last.
        QTest::newRow("39 grow to 40") << 39 << 40 << "entry39";
        // entry1..entry40 plus "new" make 41; trimming drops entry40, leaving entry39 last.
        QTest::newRow("41st pushes the oldest out") << 40 << 40 << "entry39";
        // 60 plus "new" make 61, trimmed to "new" followed by entry1..entry39.
        QTest::newRow("60 read from a file shrink to 40") << 60 << 40 << "entry39";
    }
    void limitOfForty()
    {
        QFETCH(int, existing);
        QFETCH(int, sizeAfter);
        QFETCH(QString, lastAfter);
        QStringList entries = numbered(existing);
        mv::rememberEntry(entries, "new");
        QCOMPARE(entries.size(), sizeAfter);
        QCOMPARE(entries.first(), QString("new"));
        QCOMPARE(entries.last(), lastAfter);
    }

    // Moving an existing entry never drops one, even in a list longer than the limit.
    void movingKeepsLongList()
    {
        QStringList entries = numbered(60);
        // "ENTRY60" matches entry60 case-blind, so the stored spelling moves to the front and all
        // 60 entries stay.
        mv::rememberEntry(entries, "ENTRY60");
        QCOMPARE(entries.size(), 60);
        QCOMPARE(entries.first(), QString("entry60"));
    }

    void completion_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("index");
        QTest::newRow("both match: the second is offered")
            << QStringList{"anna@a.org", "anne@b.org"} << "ann" << 1;
        QTest::newRow("only the top entry matches")
            << QStringList{"anna@a.org", "bob@b.org"} << "ann" << -1;
        QTest::newRow("single entry") << QStringList{"anna@a.org"} << "a" << -1;
        // "bo" is shorter than "bob", so it does not match; "bob" at index 2 is the first that
        // does.
        QTest::newRow("first match from index 1")
            << QStringList{"x", "bo", "bob", "bobby"} << "bob" << 2;
        QTest::newRow("ASCII letters fold") << QStringList{"x", "Bob@Example.org"} << "bOB@e" << 1;
        // "é" does not fold to "É", so there is no match.
        QTest::newRow("other letters do not fold")
            << QStringList{"x", QString::fromUtf8("Émile")} << QString::fromUtf8("é") << -1;
        QTest::newRow("typed longer than entry") << QStringList{"x", "bo"} << "bob" << -1;
        QTest::newRow("exact entry") << QStringList{"x", "bob"} << "bob" << 1;
        QTest::newRow("empty list") << QStringList{} << "a" << -1;
    }
    void completion()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, typed);
        QFETCH(int, index);
        // The result is a qsizetype, and -1 means nothing to offer.
        QCOMPARE(mv::findCompletion(entries, typed), qsizetype(index));
    }
};

QTEST_APPLESS_MAIN(TestRememberEntry)
#include "tst_RememberEntry.moc"
