/*
 * Runs the whole send command with --list-templates over a plug-in folder made for the test and
 * captures what it prints. runSend points the command's standard output and standard error at
 * in-memory streams. The test then checks which packages in the folder's Templates subfolder are
 * listed and which are named on standard error as left out.
 */
#include "tests/support/CabinetMaker.h"
#include "tests/support/TemplateFixtures.h"
#include "tools/mailvane-send/SendCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

using testsupport::CabinetFile;

namespace {

// What one run writes to standard output and standard error.
struct Output
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// open_memstream makes each buffer final only when the stream is closed. So both streams are
// closed before their text is copied, and the malloc'd buffers are freed afterwards.
Output runSend(const QStringList& arguments, const QString& pluginFolder)
{
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = ::open_memstream(&outText, &outSize);
    std::FILE* err = ::open_memstream(&errText, &errSize);
    mv::SendEnvironment environment;
    environment.out = out;
    environment.err = err;
    environment.pluginFolder = pluginFolder;
    Output output;
    output.exitCode = int(mv::runSend(arguments, environment));
    std::fclose(out);
    std::fclose(err);
    output.out = QByteArray(outText, qsizetype(outSize));
    output.err = QByteArray(errText, qsizetype(errSize));
    std::free(outText);
    std::free(errText);
    return output;
}

} // namespace

// The template list of mailvane-send over a plug-in folder of the test's own.
class TestTemplateList : public QObject
{
    Q_OBJECT

  private slots:
    // A package that is not listed is named on standard error with why; the list itself stays
    // on standard output.
    void packagesLeftOutAreNamed()
    {
        QTemporaryDir plugin;
        QVERIFY(plugin.isValid());
        const QString templates = plugin.filePath("Templates");
        QVERIFY(QDir().mkpath(templates));
        const QString good = templates + "/Good.TPK";
        const QString fake = templates + "/Fake.TPK";
        const QString noPreview = templates + "/NoPreview.TPK";
        // Good gets a full package, while NoPreview gets only a message.htm.
        for (const auto& [path, files] :
             {std::pair{good, testsupport::packageFiles("Good")},
              std::pair{noPreview,
                        QList<CabinetFile>{{"message.htm", testsupport::designWithBlock()}}}}) {
            const QString error = testsupport::makeCabinet(path, files);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // Fake has the package extension but holds plain text, not a cabinet.
        QFile text(fake);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("Only the name of a package.\n") > 0);
        text.close();

        const Output output = runSend({"--list-templates"}, plugin.path());
        QCOMPARE(output.exitCode, 0);
        // Blank is listed with no path before Good, which is followed by a tab and its path. Fake
        // and NoPreview do not appear.
        QCOMPARE(QString::fromUtf8(output.out), "Blank\nGood\t" + good + "\n");
        QCOMPARE(QString::fromUtf8(output.err),
                 "mailvane-send: The file \"" + fake +
                     "\" is not a cabinet. It is left out of the template list.\n"
                     "mailvane-send: The package \"" +
                     noPreview +
                     "\" holds no \"preview.jpg\". It is left out of the template list.\n");
    }
};

QTEST_GUILESS_MAIN(TestTemplateList)
#include "tst_TemplateList.moc"
