/*
 * Checks the progress display of mailvane-send. progressLine formats one bar line from bytes sent,
 * bytes expected, elapsed nanoseconds and the bar width. TerminalProgress writes such lines and
 * step texts to a FILE. On a terminal it redraws one line in place with carriage returns;
 * otherwise it writes nothing but still answers cancelRequested from its callback.
 */
#include "tools/mailvane-send/TerminalProgress.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace {

// What a progress display wrote into a temporary file.
QByteArray writtenTo(std::FILE* file)
{
    // The display writes through stdio, so the file is flushed and rewound before being read back
    // from its start until fread returns 0.
    std::fflush(file);
    std::rewind(file);
    QByteArray data;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        data.append(buffer, qsizetype(n));
    return data;
}

} // namespace

class TestTerminalProgress : public QObject
{
    Q_OBJECT
  private slots:
    void line_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("elapsedNs");
        QTest::addColumn<QString>("expected");
        // Sizes use steps of 1000. At 45.2 MB of 100 MB, four of the ten cells are filled, and
        // 45.2 MB in half a second gives 90.4 MB/s. At zero elapsed time, no rate is shown.
        QTest::newRow("start") << qint64(0) << qint64(100'000'000) << qint64(0)
                               << "[----------] 0 bytes of 100.0 MB";
        QTest::newRow("under way")
            << qint64(45'200'000) << qint64(100'000'000) << qint64(500'000'000)
            << "[####------] 45.2 MB of 100.0 MB, 90.4 MB/s";
        QTest::newRow("done") << qint64(100'000'000) << qint64(100'000'000) << qint64(2'000'000'000)
                              << "[##########] 100.0 MB of 100.0 MB, 50.0 MB/s";
        // More than the announced total still fills the bar: 150 bytes in one second gives 150
        // bytes/s.
        QTest::newRow("more than announced") << qint64(150) << qint64(100) << qint64(1'000'000'000)
                                             << "[##########] 150 bytes of 100 bytes, 150 bytes/s";
    }
    void line()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(qint64, elapsedNs);
        QTEST(mv::progressLine(sent, total, elapsedNs, 10), "expected");
    }

    void drawsInPlaceOnATerminal()
    {
        std::FILE* file = std::tmpfile();
        QVERIFY(file);
        {
            // true marks the file as a terminal; the empty braces pass no cancel callback.
            mv::TerminalProgress progress(file, true, {});
            progress.showProgressText(QStringLiteral("Connecting to SMTP server..."));
            progress.showProgressText(QStringLiteral("Authenticate..."));
            progress.workBegin(1000);
            progress.work(10); // too soon after the start to be drawn
            progress.work(1000);
            progress.showProgressText(QStringLiteral("Start disconnecting..."));
            progress.eraseLine();
        }
        const QByteArray written = writtenTo(file);
        std::fclose(file);
        // A shorter text is padded with spaces to cover the longer one before it: 28 characters
        // minus 15 leaves 13 spaces.
        QVERIFY2(written.startsWith("\rConnecting to SMTP server...\rAuthenticate..." +
                                    QByteArray(28 - 15, ' ') + "\r[-"),
                 written.constData());
        QVERIFY(!written.contains("10 bytes of"));
        // The complete bar stays on its own line; the step after it is wiped.
        QVERIFY2(QRegularExpression(QStringLiteral("\\] 1.0 kB of 1.0 kB[^\\r\\n]*\\n"
                                                   "\\rStart disconnecting\\.\\.\\."))
                     .match(QString::fromLatin1(written))
                     .hasMatch(),
                 written.constData());
        // eraseLine wipes the last text, which is 22 characters long, with spaces between two
        // carriage returns.
        QVERIFY(written.endsWith("\r" + QByteArray(22, ' ') + "\r"));
    }

    void silentWithoutATerminal()
    {
        std::FILE* file = std::tmpfile();
        QVERIFY(file);
        bool cancel = false;
        {
            // false marks the file as not a terminal.
            mv::TerminalProgress progress(file, false, [&cancel] { return cancel; });
            progress.showProgressText(QStringLiteral("Connecting to SMTP server..."));
            progress.workBegin(10);
            progress.work(10);
            QVERIFY(!progress.cancelRequested());
            cancel = true;
            QVERIFY(progress.cancelRequested());
            progress.finish();
        }
        QCOMPARE(writtenTo(file), QByteArray());
        std::fclose(file);
    }
};

QTEST_GUILESS_MAIN(TestTerminalProgress)
#include "tst_TerminalProgress.moc"
