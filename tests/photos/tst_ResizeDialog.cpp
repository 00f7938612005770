/*
 * Exercises the photo resize dialog under Qt Test, driving it as the mail composer would. Each
 * test builds a DialogFixture, which opens the plugin settings store, prepares the dialog against
 * it, points it at a temporary working folder and records every photo the dialog places. A
 * PhotoTestHost supplies the host with a set of photo files, and Selection reads that host's
 * selection into the list handed to setSelectedPhotos. Modal runs go through mv::runModal with a
 * ModalAnswerer script that acts on each named window in turn and collects message box texts.
 * Results are checked through the placed list, the testsupport call counters, file hashes and what
 * the store holds afterwards.
 */
#include "tests/support/PhotoTestHost.h"

#include "tests/support/PositionTags.h"

#include "hostlink/HostItemList.h"
#include "hostlink/ModalLoop.h"
#include "photos/ResizeDialog.h"
#include "settings/PluginSettings.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using testsupport::ModalAnswerer;
using testsupport::PhotoTestHost;

namespace {

// Folder of the bundled sample photos, read once during static initialisation of the test binary.
const QString kSamples = testsupport::samplePhotos();

// One photo the dialog handed to its place callback: the path of the copy and the host id passed
// with it; defaulted equality lets whole lists be compared with QCOMPARE.
struct Placed
{
    QString path;
    int32_t id;
    bool operator==(const Placed&) const = default;
};

// Lets QCOMPARE print a mismatched Placed as "path (id)"; Qt Test finds it by argument-dependent
// lookup and takes ownership of the returned buffer.
char* toString(const Placed& placed)
{
    return QTest::toString(QStringLiteral("%1 (%2)").arg(placed.path).arg(placed.id));
}

// The settings store as the composer opens it; fresh: as on a first run.
std::unique_ptr<mv::SettingsManager> openStore(bool fresh)
{
    // Deleting the registry file makes the next open start empty; without fresh, whatever an
    // earlier store in the same test wrote is read back, which defaults and
    // asIsIgnoresAnUnfinishedSize rely on.
    if (fresh)
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/mailvane/user-registry.db");
    auto store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    return store;
}

// A resize dialog prepared as the composer prepares it, with what it places recorded.
struct DialogFixture
{
    // Source folder: tests write or copy the photos they select into it.
    QTemporaryDir photos;
    // Working folder the dialog writes its copies into; copy() names files inside it.
    QTemporaryDir work;
    // Declared before dialog, so it is opened before the dialog is constructed and destroyed only
    // after it.
    std::unique_ptr<mv::SettingsManager> store;
    mv::ResizeDialog dialog;
    // Every (path, id) the place callback received, in call order.
    QList<Placed> placed;

    // Preparing reads the store, so the store must already be open; the callback appends to
    // placed, which tests compare against expected lists.
    explicit DialogFixture(bool freshStore = true) : store(openStore(freshStore))
    {
        dialog.prepare(*store);
        dialog.setWorkingFolder(work.path());
        dialog.setPlacePhoto([this](const QString& path, int32_t id) {
            placed.append({path, id});
        });
    }

    // Looks up a child by object name; qFatal ends the whole run, so a renamed control fails
    // loudly instead of handing back a null pointer.
    template <class T> T* find(const char* name)
    {
        T* child = dialog.findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }
    // Shows the dialog non-modally and waits until the window is exposed, so visibility and focus
    // checks that follow see it on screen; a failed wait returns from this helper with the failure
    // recorded.
    void showDialog()
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    // photo() names a source file; copy() names the file of the same name the dialog is expected
    // to write in the working folder.
    QString photo(const QString& name) const { return photos.filePath(name); }
    QString copy(const QString& name) const { return work.filePath(name); }
};

// The host's selection as the composer holds it.
struct Selection
{
    mv::HostItemList items;
    // The host argument is only required to exist; the list is filled through the global host
    // API's GetSelItemsList.
    explicit Selection(PhotoTestHost&) { mv::hostApi().GetSelItemsList(items.c()); }
};

void clickOk(QWidget* window)
{
    // Clicks the button rather than calling accept, so the dialog's own OK handling, validation
    // and copying included, runs.
    window->findChild<QPushButton*>("bOK")->click();
}

QSize pictureSize(const QString& path)
{
    // Reads the size from the image header; an unreadable file gives an invalid QSize, which fails
    // the comparison.
    return QImageReader(path).size();
}

} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row, fetching its columns
// with QFETCH and QTEST.
class TestResizeDialog : public QObject
{
    Q_OBJECT
  private slots:
    void defaults_data()
    {
        // stored: the choices are written to the store before the dialog opens; the other columns
        // are what the controls must then show.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("asIs");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("name");
        // A first run shows As is, 640 x 480 and level 7 named HIGH; the stored row writes
        // different values to prove prepare reads them back.
        QTest::newRow("first run") << false << true << "640"
                                   << "480" << 7 << "HIGH";
        QTest::newRow("stored choices") << true << false << "1024"
                                        << "768" << 3 << "LOW";
    }
    void defaults()
    {
        QFETCH(bool, stored);
        // Written to a freshly wiped store so only these four values exist; the fixture then opens
        // without wiping.
        if (stored) {
            auto store = openStore(true);
            store->writeParameter(mv::param::kAsis, mv::Variant(false));
            store->writeParameter(mv::param::kResizeWidth, mv::Variant(qint32(1024)));
            store->writeParameter(mv::param::kResizeHeight, mv::Variant(qint32(768)));
            store->writeParameter(mv::param::kResizeQuality, mv::Variant(qint32(3)));
        }
        // freshStore is the opposite of stored: the first-run row wipes the store, the stored row
        // keeps what was just written.
        DialogFixture f(!stored);
        QCOMPARE(f.dialog.objectName(), QStringLiteral("fsResize"));
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Resize"));
        QTEST(f.find<QRadioButton>("rbAsis")->isChecked(), "asIs");
        // The two radio buttons must always disagree, whichever the dialog reports through asIs().
        QCOMPARE(f.find<QRadioButton>("rbOptimize")->isChecked(), !f.dialog.asIs());
        QTEST(f.find<QLineEdit>("eWidth")->text(), "width");
        QTEST(f.find<QLineEdit>("eHeight")->text(), "height");
        QTEST(f.find<QSlider>("tbQuality")->value(), "level");
        // The quality field mirrors the slider level as plain digits.
        QCOMPARE(f.find<QLineEdit>("eQuality")->text(), QString::number(f.dialog.qualityLevel()));
        QTEST(f.find<QComboBox>("cbQuality")->currentText(), "name");
        // The options are there to change only under "Optimize".
        for (const char* name : {"gbOptimize", "cbSize", "eWidth", "eQuality", "tbQuality"})
            QCOMPARE(f.find<QWidget>(name)->isEnabled(), !f.dialog.asIs());
        // The size preset list starts on As is in both rows, even with 1024 x 768 stored.
        QCOMPARE(f.find<QComboBox>("cbSize")->currentText(), QStringLiteral("As is"));
        // isVisibleTo tells whether the progress controls would show once the dialog is shown,
        // without showing it.
        QVERIFY(!f.find<QProgressBar>("pbProgress")->isVisibleTo(&f.dialog));
        QVERIFY(!f.find<QPushButton>("bCancelResize")->isVisibleTo(&f.dialog));
        // Scaled copies keep no position unless asked; a first run stores no choice for it.
        QVERIFY(!f.find<QCheckBox>("cbKeepLocation")->isChecked());
        QCOMPARE(f.find<QCheckBox>("cbKeepLocation")->text(), QStringLiteral("Keep location"));
        QCOMPARE(f.find<QCheckBox>("cbKeepLocation")->isEnabled(), !f.dialog.asIs());
        // Checked on the first run only, where the wiped store must hold a null value rather than
        // false.
        if (!stored)
            QCOMPARE(f.store->readParameter(mv::param::kKeepLocation), mv::Variant::null());
    }

    // Photos sent as they are keep where they were taken: under "As is" the dialog says so for
    // photos that show it (in EXIF or XMP), and only then.
    void locationNoteUnderAsIs_data()
    {
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<bool>("optimize");
        QTest::addColumn<QString>("note"); // empty: none shown
        const QString withPosition = testsupport::kPhotoWithPosition;
        const QString without = kSamples + "/forest-path.jpg"; // EXIF, IPTC and XMP, no GPS
        const QString one =
            "This photo shows where it was taken; sent as is, the location goes with it.";
        const QString several = "These photos show where they were taken; sent as is, the "
                                "location goes with them.";
        QTest::newRow("a photo with a position") << QStringList{withPosition} << false << one;
        QTest::newRow("a photo without") << QStringList{without} << false << QString();
        QTest::newRow("one of two with a position")
            << QStringList{without, withPosition} << false << several;
        QTest::newRow("two without") << QStringList{without, without} << false << QString();
        QTest::newRow("a GIF") << QStringList{kSamples + "/balloons.gif"} << false << QString();
        QTest::newRow("optimized: the copies leave it out")
            << QStringList{withPosition} << true << QString();
    }
    void locationNoteUnderAsIs()
    {
        QFETCH(QStringList, photos);
        QFETCH(bool, optimize);
        QFETCH(QString, note);
        DialogFixture f;
        QStringList paths;
        QList<qsizetype> all;
        for (const QString& photo : std::as_const(photos)) {
            // Each copy is prefixed with its index, so the two-without row gets two distinct files
            // made from one sample.
            paths.append(f.photo(
                QStringLiteral("%1-%2").arg(paths.size()).arg(QFileInfo(photo).fileName())));
            QVERIFY(QFile::copy(photo, paths.last()));
            // all ends as 0, 1, ... one entry per photo, in the same form as the {0} and {0, 1, 2}
            // lists other tests give the host.
            all.append(all.size());
        }
        PhotoTestHost host(paths, all);
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        // Optimize is picked before showing, so the note is judged in the layout the dialog opens
        // with.
        if (optimize)
            f.find<QRadioButton>("rbOptimize")->click();
        f.showDialog();
        auto* label = f.find<QLabel>("LLocationNote");
        // isVisible rather than isVisibleTo, because the dialog is on screen by now.
        QCOMPARE(label->isVisible(), !note.isEmpty());
        if (!note.isEmpty()) {
            QCOMPARE(label->text(), note);
            // Choosing "Optimize" takes the note away; back to "As is" brings it back.
            f.find<QRadioButton>("rbOptimize")->click();
            QVERIFY(!label->isVisible());
            f.find<QRadioButton>("rbAsis")->click();
            QVERIFY(label->isVisible());
        }
    }

    // "Optimize" has the host leave out where the photos were taken unless "Keep location" is
    // ticked; the rest of the metadata stays either way, and the choice is stored.
    void optimizeLeavesOutThePositionUnlessKept_data()
    {
        QTest::addColumn<bool>("keepLocation");
        QTest::newRow("position left out") << false;
        QTest::newRow("Keep location ticked") << true;
    }
    void optimizeLeavesOutThePositionUnlessKept()
    {
        QFETCH(bool, keepLocation);
        {
            DialogFixture f;
            const QString photo = f.photo("harbour.jpg");
            QVERIFY(QFile::copy(testsupport::kPhotoWithPosition, photo));
            PhotoTestHost host({photo}, {0});
            // The host's copy entry is pointed at _CopyListToTemp2 for this test; the checks below
            // read the scaled file it leaves behind.
            mv::hostApi().CopyListToTemp2 = &_CopyListToTemp2;
            Selection selection(host);
            f.dialog.setSelectedPhotos(selection.items);
            ModalAnswerer script;
            // Runs once the modal dialog is up: picks Optimize, sets the checkbox and accepts, all
            // before runModal returns.
            script.then("fsResize", [keepLocation](QWidget* w) {
                w->findChild<QRadioButton*>("rbOptimize")->click();
                w->findChild<QCheckBox*>("cbKeepLocation")->setChecked(keepLocation);
                clickOk(w);
            });
            mv::runModal(&f.dialog);
            QVERIFY(script.done());
            QCOMPARE(f.placed.size(), 1);
            QCOMPARE(pictureSize(f.placed[0].path), QSize(480, 320)); // fits 640 x 480
            // checkCopy returns an empty string when the copy's metadata matches keepLocation,
            // otherwise a description that QVERIFY2 prints.
            const QString problem = testsupport::checkCopy(f.placed[0].path, keepLocation);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            // Both rows store the choice explicitly, unlike the first-run null checked in
            // defaults.
            QCOMPARE(f.store->readParameter(mv::param::kKeepLocation), mv::Variant(keepLocation));
        }
        // Opened without wiping, so the checkbox must come back as the first dialog stored it.
        DialogFixture again(false);
        QCOMPARE(again.find<QCheckBox>("cbKeepLocation")->isChecked(), keepLocation);
    }

    // A preset fills the size; "As is" hides the fields but keeps the numbers, and an "Optimize"
    // run still scales to them. OK stores the choices.
    void presetsKeptUnderAsIs()
    {
        DialogFixture f;
        // 2048 x 1536 has the same 4:3 shape as the 1024 x 768 preset, so the placed copy must
        // come out at exactly the preset size.
        const QString big = testsupport::writePicture(f.photo("big.jpg"), {2048, 1536}, Qt::red);
        PhotoTestHost host({big}, {0});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        f.showDialog();
        f.find<QRadioButton>("rbOptimize")->click();
        auto* sizes = f.find<QComboBox>("cbSize");
        // Five Down presses from As is land on the 1024 x 768 entry; choosing it writes the width
        // and height fields.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(sizes, Qt::Key_Down);
        QCOMPARE(sizes->currentText(), QStringLiteral("1024 x 768"));
        QCOMPARE(f.find<QLineEdit>("eWidth")->text(), QStringLiteral("1024"));
        QCOMPARE(f.find<QLineEdit>("eHeight")->text(), QStringLiteral("768"));
        QVERIFY(f.find<QLineEdit>("eWidth")->isVisible());
        // Home returns to As is: the fields hide but their text stays 1024 and 768, and those
        // numbers are what the run below uses.
        QTest::keyClick(sizes, Qt::Key_Home);
        QCOMPARE(sizes->currentText(), QStringLiteral("As is"));
        QVERIFY(f.find<QLineEdit>("eWidth")->isHidden());
        QVERIFY(f.find<QLineEdit>("eHeight")->isHidden());
        QCOMPARE(f.find<QLineEdit>("eWidth")->text(), QStringLiteral("1024"));

        // Shown again as the composer shows it: modal.
        f.dialog.hide();
        ModalAnswerer script;
        script.then("fsResize", clickOk);
        mv::runModal(&f.dialog);

        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        // Level 7, the untouched default, reaches the host as 70; the size is the preset kept
        // under As is.
        QCOMPARE(testsupport::calls().copySize, QSize(1024, 768));
        QCOMPARE(testsupport::calls().copyQuality, 70);
        QVERIFY(!testsupport::calls().copyWithoutLock);
        QCOMPARE(f.placed.size(), 1);
        QCOMPARE(f.placed[0].id, host.id(0));
        // Copies land in the working folder set by the fixture, not next to the source.
        QVERIFY(f.placed[0].path.startsWith(f.work.path() + "/"));
        QCOMPARE(pictureSize(f.placed[0].path), QSize(1024, 768));

        // A separate store opened without wiping reads back what OK wrote: Optimize (As is false),
        // the preset size and level 7.
        auto stored = openStore(false);
        QCOMPARE(stored->readParameter(mv::param::kResizeWidth).toInteger(), 1024);
        QCOMPARE(stored->readParameter(mv::param::kResizeHeight).toInteger(), 768);
        QCOMPARE(stored->readParameter(mv::param::kResizeQuality).toInteger(), 7);
        QCOMPARE(stored->readParameter(mv::param::kAsis).toBoolean(), false);
    }

    void qualityControlsStayInStep_data()
    {
        // control names the widget driven; input is what is applied to it; level, text and name
        // are the slider, field and combo afterwards.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // Slider rows show 0 maps to LOW, 4 to MEDIUM and 10 to MAXIMUM.
        QTest::newRow("track bar to 4") << "tbQuality"
                                        << "4" << 4 << "4"
                                        << "MEDIUM";
        QTest::newRow("track bar to 10") << "tbQuality"
                                         << "10" << 10 << "10"
                                         << "MAXIMUM";
        QTest::newRow("track bar to 0") << "tbQuality"
                                        << "0" << 0 << "0"
                                        << "LOW";
        // Picking a name sets a fixed level: MAXIMUM 10, LOW 3, MEDIUM 6.
        QTest::newRow("name MAXIMUM") << "cbQuality"
                                      << "MAXIMUM" << 10 << "10"
                                      << "MAXIMUM";
        QTest::newRow("name LOW") << "cbQuality"
                                  << "LOW" << 3 << "3"
                                  << "LOW";
        QTest::newRow("name MEDIUM") << "cbQuality"
                                     << "MEDIUM" << 6 << "6"
                                     << "MEDIUM";
        // "1" moves the bar to 1 and picks LOW; "12" moves it as far as it goes and, being no
        // level, leaves the name as the 1 set it.
        QTest::newRow("typed 12") << "eQuality"
                                  << "12" << 10 << "12"
                                  << "LOW";
        QTest::newRow("typed 5") << "eQuality"
                                 << "5" << 5 << "5"
                                 << "MEDIUM";
        // A letter is no number: the field keeps x while slider and name stay at the default 7,
        // HIGH.
        QTest::newRow("typed a letter") << "eQuality"
                                        << "x" << 7 << "x"
                                        << "HIGH";
    }
    void qualityControlsStayInStep()
    {
        QFETCH(QString, control);
        QFETCH(QString, input);
        DialogFixture f;
        f.showDialog();
        // Optimize first, since the quality controls are disabled under As is.
        f.find<QRadioButton>("rbOptimize")->click();
        if (control == "tbQuality") {
            auto* bar = f.find<QSlider>("tbQuality");
            bar->setFocus();
            // Home puts the slider at its lowest level, 0, so the number of Right presses equals
            // the level; ten presses reach the top.
            QTest::keyClick(bar, Qt::Key_Home);
            for (int i = 0; i < input.toInt(); ++i)
                QTest::keyClick(bar, Qt::Key_Right);
        } else if (control == "cbQuality") {
            auto* names = f.find<QComboBox>("cbQuality");
            // Set by index through findText, as a pick from the list would.
            names->setCurrentIndex(names->findText(input));
        } else {
            auto* field = f.find<QLineEdit>("eQuality");
            // Select all then Backspace clears the field first, so the typed characters are all it
            // holds.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, input);
        }
        QTEST(f.find<QSlider>("tbQuality")->value(), "level");
        QTEST(f.find<QLineEdit>("eQuality")->text(), "text");
        QTEST(f.find<QComboBox>("cbQuality")->currentText(), "name");
    }

    void escapeInOptionsLayoutCancels()
    {
        DialogFixture f;
        PhotoTestHost host({testsupport::writePicture(f.photo("a.jpg"), {64, 48}, Qt::blue)}, {0});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        ModalAnswerer script;
        script.then("fsResize", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        mv::runModal(&f.dialog);
        // Rejected means no copy reached the working folder, checked both through the callback and
        // the directory.
        QCOMPARE(f.dialog.result(), int(QDialog::Rejected));
        QVERIFY(f.placed.isEmpty());
        QVERIFY(QDir(f.work.path()).isEmpty());
    }

    // In the progress layout Escape and Cancel only ask the host to stop; the dialog closes
    // (with OK) when the host returns.
    void cancelInProgressLayoutStopsTheHost_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Cancel button") << false;
    }
    void cancelInProgressLayoutStopsTheHost()
    {
        QFETCH(bool, byEscape);
        DialogFixture f;
        PhotoTestHost host({testsupport::writePicture(f.photo("a.jpg"), {64, 48}, Qt::blue)}, {0});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        bool stillOpen = false;
        bool hostSawCancel = false;
        // Stays -1 unless round 3 is reached.
        int progressPosition = -1;
        // A host that works until told to stop, keeping the window alive meanwhile.
        testsupport::copyListStandIn() =
            [&](MvCopyListToTempFn, const MvItemList*, const char*, int32_t, int32_t, int32_t,
                CopyProgressHandler progress, void* context, MvStringList*) -> uint8_t {
            // The host copy call for this test: it loops for up to ten seconds, pumping events so
            // the dialog keeps responding while the host works.
            QElapsedTimer clock;
            clock.start();
            for (int round = 0; clock.elapsed() < 10000; ++round) {
                // Without this the Escape or click below would never be delivered and the dialog
                // would not update its progress.
                QApplication::processEvents();
                uint8_t cancel = 0;
                // Reports progress 40 and lets the dialog set cancel; a non-zero cancel ends the
                // loop, which is how the stop request is seen.
                progress(context, 40, nullptr, &cancel);
                if (cancel) {
                    hostSawCancel = true;
                    break;
                }
                // Round 3 leaves room for a few progress reports, so the bar must already show 40
                // when the stop is asked for.
                if (round == 3) {
                    progressPosition = f.find<QProgressBar>("pbProgress")->value();
                    // Escape goes to whatever widget has focus, as a keyboard user's would.
                    if (byEscape)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    else
                        QTest::mouseClick(f.find<QPushButton>("bCancelResize"), Qt::LeftButton);
                    // Right after the request the dialog must still be open in its progress
                    // layout; closing waits for this call to return.
                    stillOpen = f.dialog.isVisible() && f.dialog.inProgressLayout();
                }
                QThread::msleep(2);
            }
            // Returns 0 and fills in no files, so nothing is placed.
            return 0;
        };
        ModalAnswerer script;
        script.then("fsResize", [](QWidget* w) {
            w->findChild<QRadioButton*>("rbOptimize")->click();
            clickOk(w);
        });
        mv::runModal(&f.dialog);
        QVERIFY(hostSawCancel);
        QVERIFY(stillOpen);
        // 40 is the position this host call reported, passed straight through to the bar.
        QCOMPARE(progressPosition, 40);
        QVERIFY(f.dialog.cancelRequested());
        // Accepted, because the dialog closes with OK when the host returns, even after a cancel.
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(f.placed.isEmpty());
    }

    void cancelStopsTheAsIsCopies()
    {
        DialogFixture f;
        QStringList photos;
        for (const char* name : {"one.jpg", "two.jpg", "three.jpg"})
            photos << testsupport::writePicture(f.photo(name), {64, 48}, Qt::green);
        PhotoTestHost host(photos, {0, 1, 2});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        // Replaces the fixture's callback: it records the placement and presses Cancel at once, so
        // cancelling happens in the middle of the As is loop.
        f.dialog.setPlacePhoto([&](const QString& path, int32_t id) {
            f.placed.append({path, id});
            f.find<QPushButton>("bCancelResize")->click();
        });
        ModalAnswerer script;
        script.then("fsResize", clickOk);
        mv::runModal(&f.dialog);
        // Only the first photo is placed: the cancel pressed during its placement stops two.jpg
        // and three.jpg.
        QCOMPARE(f.placed, (QList<Placed>{{f.copy("one.jpg"), host.id(0)}}));
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    }

    // "As is" copies JPEG and GIF photos unasked and byte for byte; another format is offered a
    // conversion: Yes places the JPEG made by the host, No leaves the photo out, Cancel stops.
    void asIsConversion_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("hostConverts");
        QTest::addColumn<QStringList>("placedNames");
        QTest::addColumn<int>("conversions");
        // Placed names are in selection order; the PNG, once converted, appears as image.jpg
        // between the GIF and the JPEG.
        QTest::newRow("Yes") << QMessageBox::Yes << true
                             << QStringList{"balloons.gif", "image.jpg", "photo.jpg"} << 1;
        QTest::newRow("No") << QMessageBox::No << true << QStringList{"balloons.gif", "photo.jpg"}
                            << 0;
        QTest::newRow("Cancel") << QMessageBox::Cancel << true << QStringList{"balloons.gif"} << 0;
        // With no ApplyQuickFilter, Yes leads to a second box saying the host cannot convert, and
        // the PNG is left out.
        QTest::newRow("Yes, host cannot convert")
            << QMessageBox::Yes << false << QStringList{"balloons.gif", "photo.jpg"} << 0;
    }
    void asIsConversion()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, hostConverts);
        QFETCH(QStringList, placedNames);
        DialogFixture f;
        const QString gif = kSamples + "/balloons.gif";
        const QString png = testsupport::writePicture(f.photo("image.png"), {300, 200}, Qt::cyan);
        const QString jpeg = testsupport::writePicture(f.photo("photo.jpg"), {200, 300}, Qt::red);
        PhotoTestHost host({gif, png, jpeg}, {0, 1, 2});
        // Clearing the entry after the host is built leaves the host unable to convert.
        if (!hostConverts)
            mv::hostApi().ApplyQuickFilter = nullptr;
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        ModalAnswerer script;
        // The dialog is accepted, then the conversion question for the PNG gets the row's answer;
        // the script meets the windows in this order.
        script.then("fsResize", clickOk).then("QMessageBox", [answer](QWidget* box) {
            testsupport::pressBoxButton(box, answer);
        });
        // The second box, raised only without a converter, is dismissed with OK.
        if (!hostConverts)
            script.then("QMessageBox",
                        [](QWidget* box) { testsupport::pressBoxButton(box, QMessageBox::Ok); });
        mv::runModal(&f.dialog);

        // done() confirms every scripted step ran, so no box was skipped or left waiting.
        QVERIFY(script.done());
        QStringList expectedTexts{
            QStringLiteral(
                "You can use JPEG and GIF images only!\nDo you wish to convert \n%1\nto JPEG "
                "format?")
                .arg(png)};
        if (!hostConverts)
            expectedTexts << QStringLiteral("This host cannot convert pictures.");
        QCOMPARE(script.boxTexts, expectedTexts);
        QList<Placed> expected;
        for (const QString& name : placedNames) {
            // Maps each expected name back to the host position of its source: the GIF 0, the
            // converted PNG 1, the JPEG 2.
            const int index = name == "balloons.gif" ? 0 : name == "image.jpg" ? 1 : 2;
            expected.append({f.copy(name), host.id(index)});
        }
        QCOMPARE(f.placed, expected);
        // quickFilters counts host conversions: one only when Yes was answered and the host could
        // convert.
        QTEST(testsupport::calls().quickFilters, "conversions");
        // In every row, Cancel included, the GIF placed first is a byte-for-byte copy.
        QCOMPARE(testsupport::fileSha256(f.copy("balloons.gif")), testsupport::fileSha256(gif));
        // The mask keeps the owner, user, group and other bits, so the copy must be readable and
        // writable for its owner and nothing more.
        QCOMPARE(QFile::permissions(f.copy("balloons.gif")) & 0x7777,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        if (placedNames.contains("photo.jpg"))
            QCOMPARE(testsupport::fileSha256(f.copy("photo.jpg")), testsupport::fileSha256(jpeg));
        if (placedNames.contains("image.jpg")) {
            // The converted copy must really be JPEG data at the PNG's 300 x 200 size, not a
            // renamed PNG.
            QImageReader converted(f.copy("image.jpg"));
            QCOMPARE(converted.format(), QByteArray("jpeg"));
            QCOMPARE(converted.size(), QSize(300, 200));
        }
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
    }

    // Two photos of the same name from different folders are two pictures in the message.
    void sameNameKeepsBothPhotos()
    {
        DialogFixture f;
        // Two subfolders, so both sources share the name same.jpg.
        QVERIFY(QDir(f.photos.path()).mkpath("a") && QDir(f.photos.path()).mkpath("b"));
        const QString first = testsupport::writePicture(f.photo("a/same.jpg"), {64, 48}, Qt::red);
        const QString second = testsupport::writePicture(f.photo("b/same.jpg"), {48, 64}, Qt::blue);
        PhotoTestHost host({first, second}, {0, 1});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        ModalAnswerer script;
        script.then("fsResize", clickOk);
        mv::runModal(&f.dialog);
        // The second copy gets -2 before the extension, so both fit in the one working folder and
        // keep their own host ids.
        QCOMPARE(f.placed, (QList<Placed>{{f.copy("same.jpg"), host.id(0)},
                                          {f.copy("same-2.jpg"), host.id(1)}}));
        // The hashes show the names were not swapped: same.jpg is the red 64 x 48 picture,
        // same-2.jpg the blue 48 x 64 one.
        QCOMPARE(testsupport::fileSha256(f.copy("same.jpg")), testsupport::fileSha256(first));
        QCOMPARE(testsupport::fileSha256(f.copy("same-2.jpg")), testsupport::fileSha256(second));
    }

    void widthTakesDigitsAndEditingKeys()
    {
        DialogFixture f;
        f.showDialog();
        f.find<QRadioButton>("rbOptimize")->click();
        auto* width = f.find<QLineEdit>("eWidth");
        width->selectAll();
        // Letters, the minus and the space are dropped, leaving 123.
        QTest::keyClicks(width, "1a2-3 ");
        QCOMPARE(width->text(), QStringLiteral("123"));
        QTest::keyClick(width, Qt::Key_Backspace);
        QCOMPARE(width->text(), QStringLiteral("12"));
        // Home then Delete removes the first digit, so cursor keys and Delete are let through as
        // well as Backspace.
        QTest::keyClick(width, Qt::Key_Home);
        QTest::keyClick(width, Qt::Key_Delete);
        QCOMPARE(width->text(), QStringLiteral("2"));
    }

    // A size that is not a whole number is named before anything happens; once mended, OK goes
    // on.
    void sizeThatIsNotANumber_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("badField");
        // Each row makes one field bad: empty, zero, a letter o among digits, or above 65535; the
        // message names that field.
        QTest::newRow("width erased") << ""
                                      << "600"
                                      << "Enter a width from 1 to 65535 pixels."
                                      << "eWidth";
        QTest::newRow("width zero") << "0"
                                    << "600"
                                    << "Enter a width from 1 to 65535 pixels."
                                    << "eWidth";
        QTest::newRow("height with a letter") << "800"
                                              << "6o0"
                                              << "Enter a height from 1 to 65535 pixels."
                                              << "eHeight";
        QTest::newRow("height too large") << "800"
                                          << "99999"
                                          << "Enter a height from 1 to 65535 pixels."
                                          << "eHeight";
    }
    void sizeThatIsNotANumber()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, badField);
        QFETCH(QString, message);
        DialogFixture f;
        PhotoTestHost host({testsupport::writePicture(f.photo("a.jpg"), {640, 480}, Qt::blue)},
                           {0});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        bool usableAfterMessage = false;
        ModalAnswerer script;
        script
            .then("fsResize",
                  [&](QWidget* w) {
                      w->findChild<QRadioButton*>("rbOptimize")->click();
                      auto* widthField = w->findChild<QLineEdit*>("eWidth");
                      widthField->selectAll();
                      QTest::keyClick(widthField, Qt::Key_Backspace);
                      // The width is typed key by key; the height is set with setText, so a letter
                      // gets into it regardless of key filtering.
                      QTest::keyClicks(widthField, width);
                      w->findChild<QLineEdit*>("eHeight")->setText(height);
                      clickOk(w);
                  })
            .then("QMessageBox",
                  [](QWidget* box) { testsupport::pressBoxButton(box, QMessageBox::Ok); })
            // The dialog again, once the message is answered.
            .then("fsResize", [&](QWidget*) {
                auto* field = f.find<QLineEdit>(qPrintable(badField));
                // The field named has the dialog's focus, to be mended at once.
                usableAfterMessage = !f.dialog.inProgressLayout() &&
                                     f.dialog.focusWidget() == field && field->isVisible() &&
                                     testsupport::calls().copyLists == 0;
                // Backspace works in the field named, and a whole number lets OK go on.
                QTest::keyClick(field, Qt::Key_End);
                // Six Backspaces from the end clear any of the row values, the longest being the
                // five digits of 99999.
                for (int i = 0; i < 6; ++i)
                    QTest::keyClick(field, Qt::Key_Backspace);
                QTest::keyClicks(field, "320");
                // clickOk on the fixture's dialog, the same window the first step received.
                clickOk(&f.dialog);
            });
        mv::runModal(&f.dialog);

        QCOMPARE(script.boxTexts, QStringList{message});
        QVERIFY(usableAfterMessage);
        // Exactly one host copy call: the refused OK asked for none, the mended one for one.
        QCOMPARE(testsupport::calls().copyLists, 1);
        QCOMPARE(f.placed.size(), 1);
        QVERIFY(QFile::exists(f.placed[0].path));
    }

    // Under "As is" the size fields do not apply: a field left unfinished under "Optimize" holds
    // nothing up, and OK places the photos as they are, keeping the stored size.
    void asIsIgnoresAnUnfinishedSize_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("width erased") << "eWidth"
                                      << "";
        QTest::newRow("height with a letter") << "eHeight"
                                              << "6o0";
    }
    void asIsIgnoresAnUnfinishedSize()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        {
            // A fresh store holding only a size of 1024 x 768, which OK must leave as it is.
            auto store = openStore(true);
            store->writeParameter(mv::param::kResizeWidth, mv::Variant(qint32(1024)));
            store->writeParameter(mv::param::kResizeHeight, mv::Variant(qint32(768)));
        }
        DialogFixture f(false);
        const QString jpeg = testsupport::writePicture(f.photo("a.jpg"), {640, 480}, Qt::blue);
        PhotoTestHost host({jpeg}, {0});
        Selection selection(host);
        f.dialog.setSelectedPhotos(selection.items);
        bool heldUp = false;
        ModalAnswerer script;
        script
            .then("fsResize",
                  [&](QWidget* w) {
                      w->findChild<QRadioButton*>("rbOptimize")->click();
                      auto* size = w->findChild<QLineEdit*>(field);
                      size->selectAll();
                      QTest::keyClick(size, Qt::Key_Backspace);
                      QTest::keyClicks(size, typed);
                      w->findChild<QRadioButton*>("rbAsis")->click();
                      // If OK refused, the dialog would still be visible here; Cancel then closes
                      // it so the test does not hang.
                      clickOk(w);
                      // Held up: only Cancel gets out.
                      if (w->isVisible()) {
                          heldUp = true;
                          w->findChild<QPushButton*>("bCancel")->click();
                      }
                  })
            // A box asking for a size would be noted and answered, not left waiting.
            .then("QMessageBox",
                  [](QWidget* box) { testsupport::pressBoxButton(box, QMessageBox::Ok); });
        mv::runModal(&f.dialog);

        QVERIFY(!heldUp);
        QCOMPARE(script.boxTexts, QStringList());
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        // No host copy call: As is copies the file itself, byte for byte as the hash shows.
        QCOMPARE(testsupport::calls().copyLists, 0);
        QCOMPARE(f.placed, (QList<Placed>{{f.copy("a.jpg"), host.id(0)}}));
        QCOMPARE(testsupport::fileSha256(f.copy("a.jpg")), testsupport::fileSha256(jpeg));
        auto stored = openStore(false);
        QCOMPARE(stored->readParameter(mv::param::kAsis).toBoolean(), true);
        QCOMPARE(stored->readParameter(mv::param::kResizeWidth).toInteger(), 1024);
        QCOMPARE(stored->readParameter(mv::param::kResizeHeight).toInteger(), 768);
    }

    // Paste mode: OK only closes; the caller reads the choices; nothing is stored.
    void pasteModeOnlyCloses()
    {
        DialogFixture f;
        // Set before the run, so OK ends the dialog without copying or placing anything.
        f.dialog.setPasteMode();
        ModalAnswerer script;
        script.then("fsResize", [](QWidget* w) {
            w->findChild<QRadioButton*>("rbOptimize")->click();
            w->findChild<QLineEdit*>("eWidth")->setText("300");
            w->findChild<QLineEdit*>("eHeight")->setText("200");
            // Only the slider is moved; qualityLevel below reads the level it set.
            w->findChild<QSlider*>("tbQuality")->setValue(5);
            clickOk(w);
        });
        mv::runModal(&f.dialog);
        QCOMPARE(f.dialog.result(), int(QDialog::Accepted));
        QVERIFY(!f.dialog.inProgressLayout());
        QVERIFY(!f.dialog.asIs());
        // The caller reads the typed size and level back through these getters.
        QCOMPARE(f.dialog.photoWidth(), 300);
        QCOMPARE(f.dialog.photoHeight(), 200);
        QCOMPARE(f.dialog.qualityLevel(), 5);
        auto stored = openStore(false);
        // Nothing reached the store: no width, and As is not turned off though the dialog closed
        // under Optimize.
        QVERIFY(stored->readParameter(mv::param::kResizeWidth).isNull());
        QCOMPARE(stored->readParameter(mv::param::kAsis).toBoolean(), true);
    }
};

// Builds a main that creates the application object and runs every private slot; the moc include
// supplies Q_OBJECT's code.
QTEST_MAIN(TestResizeDialog)
#include "tst_ResizeDialog.moc"
