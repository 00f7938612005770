/*
 * A Qt Test suite that drives the composer window through its child widgets, found by object name,
 * and checks layout geometry, menus and keys, the format bar's overflow arrow, the view toggles,
 * host-window parenting and minimising, and the recipient and subject history kept in two files.
 * initTestCase finds the user data folder once from the plugin settings store. init empties and
 * recreates that folder before every test and clears the saved window geometry, so each composer
 * starts as on a first run. Keyboard tests first make the window active with showActive, and modal
 * boxes are answered by ModalAnswerer handlers. History files are read back as raw bytes, so line
 * endings and order are compared exactly.
 */
#include "composer/ComboEntries.h"
#include "composer/ComposerWindow.h"
#include "composer/TemplateApplier.h"
#include "photos/core/MessageSize.h"
#include "settings/PluginSettings.h"
#include "tests/support/ModalAnswerer.h"
#include "widgets/OverflowRow.h"
#include "widgets/PhotoGrid.h"
#include "widgets/PictureButton.h"
#include "widgets/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// The composer with its controls found by object name, as the host, the screenshots and
// accessibility tools find them.
class Composer : public mv::ComposerWindow
{
  public:
    using ComposerWindow::ComposerWindow;

    // Searches all descendants, not only direct children, because findChild is recursive. A miss
    // logs a warning and returns null, so the failure shows at the caller's QVERIFY or
    // dereference, with the missing name already in the log. For QAction names the cast is made to
    // QAction, which is why actions can be looked up the same way as widgets.
    template <class T = QWidget> T* find(const char* name) const
    {
        T* child = findChild<T*>(QLatin1String(name));
        if (!child)
            qWarning("no child named %s", name);
        return child;
    }
    // Shorthand for the editable combo boxes (the To, CC and Subject fields and the font size
    // list). Like find, it returns null when the name is missing.
    QComboBox* field(const char* name) const { return find<QComboBox>(name); }
    // Dereferences the field without a check, so a wrong name stops the test here rather than
    // failing a comparison.
    QStringList entries(const char* name) const { return mv::comboEntries(*field(name)); }
};

// Wide enough for the whole format bar.
constexpr int kWideWindow = 1000;

// The format bar's 27 controls in their left-to-right order. areasInOrder relies on this order
// when it checks that each control starts at or after the right edge of the one before it. The
// overflow tests check that each control is either inside the bar or behind its arrow. Without the
// two combo boxes, 25 of them remain, which is the 25 in everyToolButtonHasAPicture.
const char* const kFormatControls[] = {
    "AMSpeedButton1", "AMSpeedButton2", "cmbFont",    "cmbFontSize",     "bBold",
    "bItalic",        "bUnderline",     "bTextcolor", "bTextBackground", "bBackground",
    "AMSpeedButton4", "bLeft",          "bCenter",    "bRight",          "bFit",
    "bPicture",       "bHyperlink",     "bLine",      "bBullets",        "bNumbering",
    "bTable",         "bInsertCol",     "bInsertRow", "bDeleteCol",      "bDeleteRow",
    "bSplit",         "AMSpeedButton22"};

// Returns an empty array both for an empty file and for one that cannot be opened, so tests that
// must tell those cases apart also check QFile::exists.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes the given bytes the whole file, even when a longer file was there before. A
// failed QVERIFY only returns from this helper: the test is marked failed but its next lines still
// run.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Calls POSIX stat directly so the permission bits can be compared as octal numbers. Masking
// st_mode with 07777 drops the file-type bits, so an owner-only folder compares equal to 0700.
// Returns -1 when stat fails.
int fileMode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Focus changes, shortcuts and menu mnemonics only act as they do for a user once the window is
// active, so this waits until the window system reports the window active.
void showActive(QWidget& form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Clearing first keeps leftover text, or a completion from an earlier entry, out of the typed
// value. Return then commits the text; in these tests that puts it at the front of the field's
// list.
void typeAndEnter(QComboBox* field, const QString& text)
{
    field->setFocus();
    field->lineEdit()->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Closes the modal box an error report shows, keeping its text.
class ErrorBoxCloser : public testsupport::ModalAnswerer
{
  public:
    // Registers one handler for every box of kind kBox that closes the box as soon as it appears,
    // so a modal error report cannot block the test. The tests read the texts of the closed boxes
    // from boxTexts.
    ErrorBoxCloser()
    {
        always(kBox, [](QWidget* box) { box->close(); });
    }
};

// Menus open through the event loop, so callers poll this with QTRY_VERIFY; it returns null while
// no QMenu is the active popup.
QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

// Each private slot is one test. Qt Test calls initTestCase once, then init before every test and
// before every row of a data-driven test.
class TestComposerWindow : public QObject
{
    Q_OBJECT

    QString m_userData;
    // The history of To entries, one entry per line.
    QString recipientsFile() const { return m_userData + "/LastRecipients.ini"; }
    // The subject history, written next to the recipients file.
    QString subjectsFile() const { return m_userData + "/LastSubjects.ini"; }

  private slots:
    // Learns the user data folder from the plugin store. The startsWith check stops the run unless
    // the folder lies under the home folder, and that is the folder init deletes recursively.
    void initTestCase()
    {
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        m_userData = mv::userDataFolder(*store);
        QVERIFY(m_userData.startsWith(QDir::homePath()));
    }

    void init()
    {
        // Removes the history files and anything else the previous test left, then recreates the
        // empty folder.
        QDir(m_userData).removeRecursively();
        QVERIFY(QDir().mkpath(m_userData));
        // Each composer opens as on a first run, not as the last test left it.
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        // An empty geometry makes the composer open at its first-run size, the 960 by 768 that
        // windowAndStrip expects.
        store->writeParameter(mv::param::kWindowGeometry, QString());
    }

    // --- layout ---------------------------------------------------------------------------

    void componentSizes_data()
    {
        // Each row gives a widget's object name and its designed width and height in pixels. A
        // value of -1 skips that dimension.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // -1: not fixed by the design (follows the window).
        QTest::newRow("tool bar") << "CoolBar1" << -1 << 41;
        QTest::newRow("send") << "bSend" << 113 << 36;
        QTest::newRow("settings") << "bSettings" << 36 << 36;
        QTest::newRow("templates toggle") << "bViewTemplates" << 36 << 36;
        QTest::newRow("photos toggle") << "bViewPhotos" << 36 << 36;
        QTest::newRow("label panel") << "Panel2" << 61 << -1;
        QTest::newRow("format bar") << "Panel6" << -1 << 31;
        QTest::newRow("undo") << "AMSpeedButton1" << 24 << 22;
        QTest::newRow("bold") << "bBold" << 24 << 22;
        QTest::newRow("picture") << "bPicture" << 29 << 22;
        QTest::newRow("merge") << "AMSpeedButton22" << 24 << 22;
        QTest::newRow("font names") << "cmbFont" << 145 << -1;
        QTest::newRow("font sizes") << "cmbFontSize" << 62 << -1;
        QTest::newRow("templates panel") << "Panel11" << 128 << -1;
        QTest::newRow("templates header") << "Label1" << 128 << 21;
        QTest::newRow("photos panel") << "Panel10" << 93 << -1;
        QTest::newRow("photos header") << "Label2" << 93 << 21;
    }
    void componentSizes()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        Composer form;
        // Widened to kWideWindow, the format bar fits on one line with no controls behind the
        // arrow, so every listed widget is laid out at its designed size.
        form.resize(kWideWindow, form.height());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget);
        // The visibility check keeps a control that is hidden, for example behind the overflow
        // arrow, from passing with a stale size.
        QVERIFY(widget->isVisible());
        if (width >= 0)
            QCOMPARE(widget->width(), width);
        if (height >= 0)
            QCOMPARE(widget->height(), height);
    }

    // The size panel keeps its designed 150 pixels, or more where the font needs it: the
    // longest size it can show is never cut off.
    void statusPanelHoldsTheLongestSize()
    {
        Composer form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* panel = form.findChild<QLabel*>("sbInfoPanel0");
        QVERIFY(panel);
        QVERIFY(panel->width() >= 150);
        // One byte short of a GByte gives the widest text in the MBytes range: rounding to two
        // decimals lifts 1023.99... to four integer digits.
        const QString longest = mv::messageSizeText(1024 * 1024 * 1024 - 1);
        // "1,024.00 MBytes" in the tests' locale; larger sizes are shown in GBytes.
        QVERIFY2(longest.endsWith(" MBytes") && longest.contains("024"), qPrintable(longest));
        // contentsRect leaves out the frame and margins, so the text is measured against the width
        // it can actually be drawn in.
        QVERIFY2(panel->fontMetrics().horizontalAdvance(longest) <= panel->contentsRect().width(),
                 qPrintable(QString::number(panel->width())));
    }

    void windowAndStrip()
    {
        Composer form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QString("Mailvane"));
        // A first run opens at three quarters of the 1280 x 1024 screen.
        QCOMPARE(form.size(), QSize(960, 768));
        QCOMPARE(form.font().pixelSize(), 11);
        auto* strip = form.find<mv::PhotoGrid>("PhotosList");
        QCOMPARE(strip->colCount(), 1);
        QCOMPARE(strip->defaultColWidth(), 66);
        QCOMPARE(strip->defaultRowHeight(), 66);
        QCOMPARE(form.find<QListWidget>("LBTemplateList")->iconSize(), QSize(60, 60));
        QCOMPARE(form.find<QFontComboBox>("cmbFont")->maxVisibleItems(), 20);
        QCOMPARE(form.field("cmbFontSize")->maxVisibleItems(), 20);
        // A row count of 0 still leaves the strip with one row. Any other value, such as 12, is
        // taken as given.
        form.setPhotoRowCount(0);
        QCOMPARE(strip->rowCount(), 1);
        form.setPhotoRowCount(12);
        QCOMPARE(strip->rowCount(), 12);
    }

    // Top to bottom: tool bar, address area, format bar, then templates | editor | photos.
    void areasInOrder()
    {
        Composer form;
        form.resize(kWideWindow, form.height());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Both lambdas map a widget's origin into the form's coordinates, so widgets with
        // different parents can be compared.
        auto top = [&](const char* name) { return form.find(name)->mapTo(&form, QPoint()).y(); };
        auto left = [&](const char* name) { return form.find(name)->mapTo(&form, QPoint()).x(); };
        QVERIFY(top("CoolBar1") < top("Panel1"));
        // The address area starts right below the 41-pixel tool bar, the height from
        // componentSizes.
        QCOMPARE(top("Panel1"), top("CoolBar1") + 41);
        QCOMPARE(top("Panel6"), top("Panel1") + form.find("Panel1")->height());
        // 31 is the format bar's designed height, so the side panels and the editor start right
        // below it.
        QCOMPARE(top("Panel11"), top("Panel6") + 31);
        QCOMPARE(top("WYSIWYGEditor"), top("Panel11"));
        QCOMPARE(left("Panel11"), 0);
        // The editor starts where the 128-pixel templates panel ends, with no gap.
        QCOMPARE(left("WYSIWYGEditor"), 128);
        // The 93-pixel photos panel ends exactly at the form's right edge.
        QCOMPARE(left("Panel10") + 93, form.width());
        // The 61-pixel label panel sits directly to the left of the fields' StampPanel.
        QCOMPARE(left("Panel2") + 61, left("StampPanel"));

        const QList<const char*> toolBar = {"bSend", "bSettings", "bViewTemplates", "bViewPhotos"};
        const QList<const char*> formatBar(std::begin(kFormatControls), std::end(kFormatControls));
        // Within each bar, every control must start at or after the previous control's right edge,
        // which proves both the order and the absence of overlap. A failure names the control that
        // was out of place.
        for (const auto* bar : {&toolBar, &formatBar}) {
            for (qsizetype i = 1; i < bar->size(); ++i) {
                const char* previous = bar->at(i - 1);
                QVERIFY2(left(bar->at(i)) >= left(previous) + form.find(previous)->width(),
                         bar->at(i));
            }
        }
    }

    // The address area is three field heights plus 4, at any font size; the fields and labels
    // are laid out to fill it.
    void addressAreaFollowsFont_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("designed 11 pixels") << 11;
        QTest::newRow("large 20 pixels") << 20;
    }
    void addressAreaFollowsFont()
    {
        QFETCH(int, pixelSize);
        Composer form;
        QFont font = form.font();
        font.setPixelSize(pixelSize);
        form.setFont(font);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The expected height of one field is the font's line height plus 8. For a font whose
        // metrics height were 13, a field would be 21 pixels and the address area 3 * 21 + 4 = 67.
        const int fieldHeight = QFontMetrics(font).height() + 8;
        QWidget* fields = form.find("StampPanel");
        const int width = fields->width() - 2;
        QCOMPARE(form.find("Panel1")->height(), 3 * fieldHeight + 4);
        const std::pair<const char*, const char*> rows[] = {
            {"lbTo", "cbTo"}, {"lbCC", "cbCC"}, {"lbSubject", "cbSubject"}};
        for (int i = 0; i < 3; ++i) {
            // Rows are stacked from y 1 with a one-pixel gap. With 21-pixel fields they would
            // start at y 1, 23 and 45. Each field is as wide as StampPanel less one pixel on each
            // side.
            const QRect expected(1, 1 + i * (fieldHeight + 1), width, fieldHeight);
            QCOMPARE(form.field(rows[i].second)->geometry(), expected);
            // Each label shares its field's y and height, and is fixed at x 3 with a width of 61.
            QCOMPARE(form.find(rows[i].first)->geometry(), QRect(3, expected.y(), 61, fieldHeight));
        }
        // Everything fits inside the area.
        QVERIFY(form.field("cbSubject")->geometry().bottom() < fields->height());
        // Widening the window widens the fields.
        form.resize(form.width() + 100, form.height());
        // The relayout after a resize runs through queued events, so the new width is polled
        // rather than read at once.
        QTRY_COMPARE(form.field("cbSubject")->width(), fields->width() - 2);
    }

    void captionsHintsAndColours()
    {
        Composer form;
        // The captions keep their leading spaces as designed, and the comparisons match them
        // exactly.
        QCOMPARE(form.find<QLabel>("lbTo")->text(), QString(" To:"));
        QCOMPARE(form.find<QLabel>("lbCC")->text(), QString(" CC:"));
        QCOMPARE(form.find<QLabel>("lbSubject")->text(), QString(" Subject:"));
        QCOMPARE(form.find<QLabel>("Label1")->text(), QString("  Templates"));
        QCOMPARE(form.find<QLabel>("Label2")->text(), QString("  Images"));
        auto* send = form.find<mv::PictureButton>("bSend");
        QCOMPARE(send->captionEx(), QString("Send Mail"));
        QVERIFY(send->showCaption());
        QCOMPARE(form.find("bSettings")->toolTip(), QString("Settings"));
        auto* templates = form.find<mv::PictureButton>("bViewTemplates");
        auto* photos = form.find<mv::PictureButton>("bViewPhotos");
        QCOMPARE(templates->toolTip(), QString("Hide/Show Templates"));
        QCOMPARE(photos->toolTip(), QString("Show/Hide photos"));
        // The tests expect these two group index values on the two view buttons, and both buttons
        // start checked because both panels start shown.
        QCOMPARE(templates->groupIndex(), 17);
        QCOMPARE(photos->groupIndex(), 16);
        QVERIFY(templates->isChecked());
        QVERIFY(photos->isChecked());
        for (const char* name : {"Label1", "Label2"}) {
            QWidget* header = form.find(name);
            QVERIFY(header->autoFillBackground());
            // Both panel headers draw light text on the form palette's Dark colour at the designed
            // 11 pixels, with autoFillBackground so the colour is actually painted.
            QCOMPARE(header->palette().color(QPalette::WindowText), QColor(234, 234, 234));
            QCOMPARE(header->palette().color(QPalette::Window),
                     form.palette().color(QPalette::Dark));
            QCOMPARE(header->font().pixelSize(), 11);
        }
        auto* editor = form.find<QTextEdit>("WYSIWYGEditor");
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::white));
        // A document margin of 0 puts the text right against the editor's edge.
        QCOMPARE(editor->document()->documentMargin(), 0.0);
    }

    // The designed texts, each with a keyboard mnemonic ("&").
    void menus()
    {
        Composer form;
        QStringList seen;
        // Each menu becomes one line, "Menu: item, item", with separators written as "-" and
        // mnemonic markers removed, so the whole menu structure is compared in a single QCOMPARE.
        // Each item that is not a separator must also carry a mnemonic.
        for (QAction* menuAction : form.menuBar()->actions()) {
            QStringList items;
            for (QAction* item : menuAction->menu()->actions()) {
                QVERIFY2(item->isSeparator() || item->text().contains('&'),
                         qPrintable(item->text()));
                items << (item->isSeparator() ? "-" : QString(item->text()).remove('&'));
            }
            QVERIFY(menuAction->text().startsWith('&'));
            seen << QString(menuAction->text()).remove('&') + ": " + items.join(", ");
        }
        QCOMPARE(seen, QStringList({"File: Send Mail, Mail Settings..., -, Exit",
                                    "View: Show Templates, Show Images", "Help: About Mailvane"}));
        // mb1 and mb2 are the View menu's toggles. They start checked because both panels start
        // shown.
        for (const char* name : {"mb1", "mb2"}) {
            QVERIFY(form.find<QAction>(name)->isCheckable());
            QVERIFY(form.find<QAction>(name)->isChecked());
        }
        QVERIFY(form.find<QAction>("AboutMailvane1"));
        QVERIFY(form.find<QAction>("N1")->isSeparator());
    }

    // Alt and the underlined letter open a menu, F10 the first one; the key never reaches the
    // field that has the focus.
    void menuKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "File1";
        QTest::newRow("Alt+V") << int(Qt::Key_V) << int(Qt::AltModifier) << "View1";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << "Help1";
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "File1";
    }
    void menuKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menu);
        Composer form;
        showActive(form);
        QComboBox* to = form.field("cbTo");
        to->setFocus();
        to->lineEdit()->clear();
        // The key goes to the focused To field. The field staying empty shows that the letter
        // opened the menu and was not typed.
        QTest::keyClick(to, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(openMenu());
        QCOMPARE(openMenu()->objectName(), menu);
        QCOMPARE(to->currentText(), QString());
        // Closing the popup keeps it from catching the next row's key.
        openMenu()->close();
    }

    // Within the open File menu, the item's letter runs it.
    void menuItemLetterRunsItem()
    {
        Composer form;
        showActive(form);
        QTest::keyClick(form.field("cbTo"), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(openMenu());
        // The test expects X to be the letter of the File menu's last item and checks its effect:
        // the composer closes.
        QTest::keyClick(openMenu(), Qt::Key_X);
        QTRY_VERIFY(!form.isVisible());
    }

    // No tool button comes up blank: each has a picture with visible pixels.
    void everyToolButtonHasAPicture()
    {
        Composer form;
        const auto buttons = form.findChildren<mv::PictureButton*>();
        // There are 4 tool bar buttons plus the 25 picture buttons of the format bar, which are
        // its 27 controls less the two combo boxes.
        QCOMPARE(buttons.size(), 4 + 25);
        for (const mv::PictureButton* button : buttons) {
            const QImage& picture = button->picture();
            QVERIFY2(!picture.isNull(), qPrintable(button->objectName()));
            int visible = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    visible += qAlpha(picture.pixel(x, y)) > 0;
            }
            // More visible pixels than one row's width rules out a picture that is empty, or
            // nearly so, with only a stray line showing.
            QVERIFY2(visible > picture.width(), qPrintable(button->objectName()));
        }
    }

    // --- format bar ---------------------------------------------------------------------------

    // At any width every formatting control is either in the bar, wholly inside it, or behind
    // the arrow at its right end; nothing is cut off. Narrower than one line, the bar wraps onto
    // a second one and grows; only below that does the arrow appear.
    void formatBarKeepsEveryControlReachable_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("overflows");
        // At the designed 727 pixels the bar wraps onto two lines with no arrow. At 420 pixels two
        // lines are not enough and the arrow appears. At 1000 pixels one line holds everything.
        QTest::newRow("designed width") << 727 << 2 << false;
        QTest::newRow("narrow") << 420 << 2 << true;
        QTest::newRow("wide") << kWideWindow << 1 << false;
    }
    void formatBarKeepsEveryControlReachable()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        QFETCH(bool, overflows);
        Composer form;
        form.show();
        // The resize comes after show, so the bar lays itself out again for a window that is
        // already shown.
        form.resize(width, form.height());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWidget* bar = form.find("Panel6");
        auto* row = form.find<mv::OverflowRow>("FormatStrip");
        // The line count is only meaningful once the bar has taken the window's new width, so both
        // are polled.
        QTRY_COMPARE(bar->width(), form.width());
        QTRY_COMPARE(row->lineCount(), lines);
        QToolButton* arrow = row->overflowButton();
        QCOMPARE(arrow->isVisible(), overflows);
        const QList<QWidget*> behindArrow = row->overflowWidgets();
        QCOMPARE(behindArrow.isEmpty(), !overflows);
        for (const char* name : kFormatControls) {
            QWidget* control = form.find(name);
            // Controls behind the arrow are checked later, inside the overflow panel.
            if (behindArrow.contains(control))
                continue;
            QVERIFY2(control->isVisible(), name);
            const QRect place(control->mapTo(bar, QPoint()), control->size());
            // The control's rectangle is mapped into the bar's coordinates, so containment in
            // bar->rect() means that no part of the control is cut off.
            QVERIFY2(bar->rect().contains(place), name);
            if (overflows)
                QVERIFY2(!place.intersects(QRect(arrow->mapTo(bar, QPoint()), arrow->size())),
                         name);
        }
        if (!overflows)
            return;
        // The arrow shows the rest, in order; a click on one of them runs it and closes the
        // panel, and the controls go back into the bar.
        QVERIFY(behindArrow.contains(form.find("AMSpeedButton22")));
        arrow->click();
        QWidget* panel = row->overflowPanel();
        QVERIFY(panel && panel->isVisible());
        for (QWidget* control : behindArrow) {
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            // While the panel is open, the hidden controls are shown inside it, and the panel is
            // their top-level window.
            QCOMPARE(control->window(), panel);
        }
        auto* merge = form.find<mv::PictureButton>("AMSpeedButton22");
        // Merging needs two cells selected.
        auto* editor = form.find<QTextEdit>("WYSIWYGEditor");
        // The anchor in cell (0, 0) and the position in cell (0, 1) select both cells, which
        // enables the merge button.
        QTextCursor cells = editor->textCursor();
        QTextTable* table = cells.insertTable(1, 2);
        cells.setPosition(table->cellAt(0, 0).firstPosition());
        cells.setPosition(table->cellAt(0, 1).firstPosition(), QTextCursor::KeepAnchor);
        editor->setTextCursor(cells);
        QVERIFY(merge->isEnabled());
        QSignalSpy clicked(merge, &QAbstractButton::clicked);
        QTest::mouseClick(merge, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        // Clicking a control in the panel closes the panel, after which overflowPanel returns
        // null.
        QTRY_VERIFY(!row->overflowPanel());
        // The merge button is back in the row, and the same set of controls is again behind the
        // arrow.
        QCOMPARE(merge->parentWidget(), row);
        QCOMPARE(row->overflowWidgets(), behindArrow);
    }

    // Widening the window brings the hidden controls back into the bar, on one line.
    void formatBarFollowsWindowWidth()
    {
        Composer form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* row = form.find<mv::OverflowRow>("FormatStrip");
        form.resize(420, form.height());
        // The overflow is recomputed after resize events, so both changes are polled.
        QTRY_VERIFY(!row->overflowWidgets().isEmpty());
        form.resize(kWideWindow, form.height());
        QTRY_VERIFY(row->overflowWidgets().isEmpty());
        QVERIFY(form.find("AMSpeedButton22")->isVisible());
        QVERIFY(!row->overflowButton()->isVisible());
        QCOMPARE(row->lineCount(), 1);
    }

    // --- commands ---------------------------------------------------------------------------

    // The keyboard alone: Ctrl+Return sends from within the message, the File menu offers the
    // mail settings as the tool button does, and F6 goes from area to area (Shift+F6 back),
    // passing over a hidden one.
    void keyboardSendsOpensSettingsAndMovesBetweenAreas()
    {
        Composer form;
        showActive(form);
        // Closes any message box, and counts and closes each dialog named fsSMTP, so the test can
        // check that the settings command opened exactly one.
        testsupport::ModalAnswerer answerer;
        answerer.always(testsupport::ModalAnswerer::kBox, [](QWidget* box) { box->close(); });
        int settingsDialogs = 0;
        answerer.always(QStringLiteral("fsSMTP"), [&](QWidget* dialog) {
            ++settingsDialogs;
            dialog->close();
        });
        auto* editor = form.find<QTextEdit>("WYSIWYGEditor");
        QSignalSpy sent(form.findChild<QAction*>(QStringLiteral("SendMailvane1")),
                        &QAction::triggered);
        editor->setFocus();
        // Ctrl+Return fires the send action once. The editor staying empty shows that the key
        // inserted no new line.
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(sent.size(), 1);
        QVERIFY(editor->toPlainText().isEmpty());

        auto* settings = form.findChild<QAction*>(QStringLiteral("MailSettings1"));
        QVERIFY(settings);
        QCOMPARE(settings->text(), QString("Mail Se&ttings..."));
        const int before = settingsDialogs;
        settings->trigger();
        // The File menu item opens the settings dialog just as the tool button does, raising the
        // count by exactly one.
        QCOMPARE(settingsDialogs, before + 1);

        // The dialog took the activation, so the composer is made active again before the focus
        // keys are sent.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.field("cbTo")->setFocus();
        // From the To field, F6 is expected to visit the templates list, the editor and the photo
        // strip, then come back to the address area.
        const QStringList forward = {"LBTemplateList", "WYSIWYGEditor", "PhotosList", "cbTo"};
        for (const QString& area : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            QWidget* focused = QApplication::focusWidget();
            // Focus can land on an unnamed inner widget, such as a combo box's line edit, so its
            // parent's name is used instead.
            const QString name = focused->objectName().isEmpty()
                                     ? focused->parentWidget()->objectName()
                                     : focused->objectName();
            QCOMPARE(name, area);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("PhotosList"));
        // Once the photos are hidden, Shift+F6 from the To field has to pass over the strip and
        // land on the editor.
        form.findChild<QAction*>(QStringLiteral("mb2"))->trigger(); // hide the photos
        form.field("cbTo")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("WYSIWYGEditor"));
    }

    // One checkable action per panel drives its menu item and its tool button.
    void viewToggles_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("templates button") << "bViewTemplates";
        QTest::newRow("photos button") << "bViewPhotos";
        QTest::newRow("templates menu") << "mb1";
        QTest::newRow("photos menu") << "mb2";
    }
    void viewToggles()
    {
        QFETCH(QString, control);
        Composer form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A row names either a button or a menu action, and both kinds of control choose the same
        // panel. Names starting with 'b' are clicked as buttons.
        const bool templates = control == "bViewTemplates" || control == "mb1";
        QWidget* panel = form.find(templates ? "Panel11" : "Panel10");
        auto* button = form.find<mv::PictureButton>(templates ? "bViewTemplates" : "bViewPhotos");
        auto* check = form.find<QAction>(templates ? "mb1" : "mb2");
        // The button's default action is the menu's checkable action, so one check state drives
        // the menu item, the button and the panel.
        QCOMPARE(button->defaultAction(), check);
        auto use = [&] {
            if (control.startsWith('b'))
                button->click();
            else
                check->trigger();
        };
        use();
        QVERIFY(!panel->isVisible());
        QVERIFY(!button->isChecked());
        QVERIFY(!check->isChecked());
        use();
        QVERIFY(panel->isVisible());
        QVERIFY(button->isChecked());
        QVERIFY(check->isChecked());
    }

    void bothPanelsHiddenEditorFillsWidth()
    {
        Composer form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // One panel is hidden through its button and the other through its menu action, so both
        // routes are covered.
        form.find<mv::PictureButton>("bViewTemplates")->click();
        form.find<QAction>("mb2")->trigger();
        QVERIFY(!form.find("Panel11")->isVisible());
        QVERIFY(!form.find("Panel10")->isVisible());
        QWidget* editor = form.find("WYSIWYGEditor");
        // The editor takes the freed space only after relayout, so its width is polled.
        QTRY_COMPARE(editor->width(), form.width());
        QCOMPARE(editor->mapTo(&form, QPoint()).x(), 0);
    }

    void escapeClosesFromAnyControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("subject field") << "cbSubject";
        QTest::newRow("recipient field") << "cbTo";
        QTest::newRow("editor") << "WYSIWYGEditor";
        QTest::newRow("photo strip") << "PhotosList";
        QTest::newRow("font list") << "cmbFont";
    }
    void escapeClosesFromAnyControl()
    {
        QFETCH(QString, control);
        Composer form;
        showActive(form);
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        // Escape is sent to the control that has the focus, and the composer must close whichever
        // control that is.
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void exitCloses()
    {
        Composer form;
        showActive(form);
        // Triggering the Exit action closes the window.
        form.find<QAction>("Exit1")->trigger();
        QVERIFY(!form.isVisible());
    }

    void firstActivationClosesSplashOnce()
    {
        // The splash is built before the composer and must still be there after construction; only
        // the first activation closes it.
        QVERIFY(mv::buildSplashWindow());
        Composer form;
        QVERIFY(mv::splashWindow());
        showActive(form);
        QTRY_VERIFY(!mv::splashWindow());
        // A later activation does not run the first-activation steps again.
        QVERIFY(mv::buildSplashWindow());
        form.hide();
        showActive(form);
        QVERIFY(mv::splashWindow());
        mv::destroySplashWindow();
    }

    void resetEditorPage()
    {
        Composer form;
        QTextFrame* root = form.find<QTextEdit>("WYSIWYGEditor")->document()->rootFrame();
        QTextFrameFormat page = root->frameFormat();
        page.setBackground(Qt::yellow);
        root->setFrameFormat(page);
        // resetPage must replace the yellow background set just above with no brush and set the
        // page margin back to 5.
        mv::TemplateApplier::resetPage(*root->document());
        const QTextFrameFormat reset = root->frameFormat();
        QCOMPARE(reset.margin(), 5.0);
        QCOMPARE(reset.background().style(), Qt::NoBrush);
    }

    // --- the host window ------------------------------------------------------------------

    // A host window of this process becomes the composer's parent (and so its transient
    // parent), and the composer opens centred on it.
    void hostWindowOfThisProcessIsParent()
    {
        QWidget host;
        host.setObjectName("HostWindow");
        // Central enough that the composer, at its share of the screen, fits around it.
        host.setGeometry(200, 150, 880, 700);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        Composer form;
        form.setHostWindow(host.winId());
        // The handle is stored as given, so hostWindow returns the same number as winId.
        QCOMPARE(form.hostWindow(), uintptr_t(host.winId()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.parentWidget(), &host);
        QVERIFY(form.isWindow());
        QCOMPARE(form.windowHandle()->transientParent(), host.windowHandle());
        // A tolerance of 30 pixels of Manhattan distance between the two frame centres allows for
        // decorations and rounding.
        const QPoint offset = form.frameGeometry().center() - host.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 30,
                 qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
    }

    // Without a host the composer opens in the middle of the screen, inside it.
    void withoutHostCentredOnScreen()
    {
        Composer form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = form.screen()->availableGeometry();
        // The whole frame, not only the client area, has to lie within the screen's available
        // geometry.
        QVERIFY(available.contains(form.frameGeometry()));
        const QPoint offset = form.frameGeometry().center() - available.center();
        QVERIFY(offset.manhattanLength() <= 30);
    }

    // Minimising either window minimises both, restoring either restores both: the host is
    // never left usable-looking but blocked behind a hidden modal composer.
    void minimisedAndRestoredTogether_data()
    {
        QTest::addColumn<bool>("composerFirst");
        QTest::newRow("composer minimised, host restored") << true;
        QTest::newRow("host minimised, composer restored") << false;
    }
    void minimisedAndRestoredTogether()
    {
        QFETCH(bool, composerFirst);
        QWidget host;
        host.setObjectName("HostWindow");
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        Composer form;
        form.setHostWindow(host.winId());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Minimising the composer must also minimise the host. The row then restores one of the
        // two windows and expects the other to follow.
        form.showMinimized();
        QTRY_VERIFY(host.isMinimized());
        if (composerFirst) {
            host.showNormal();
            QTRY_VERIFY(!form.isMinimized());
        } else {
            form.showNormal();
            QTRY_VERIFY(!host.isMinimized());
        }
        QVERIFY(!host.isMinimized());
        QVERIFY(!form.isMinimized());
    }

    // Without a host window, or with one this process does not know on a platform without a
    // window system, minimising does nothing else.
    void minimisingWithoutReachableHost_data()
    {
        QTest::addColumn<quintptr>("hostWindow");
        // The rows pass zero, for no host, and a nonzero handle for the foreign case.
        QTest::newRow("none") << quintptr(0);
        QTest::newRow("foreign") << quintptr(0x7fff1234);
    }
    void minimisingWithoutReachableHost()
    {
        QFETCH(quintptr, hostWindow);
        QWidget bystander;
        bystander.show();
        Composer form;
        form.setHostWindow(hostWindow);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Neither value makes a parent. The bystander staying normal shows that minimising did not
        // reach other windows of the process.
        QVERIFY(!form.parentWidget());
        form.showMinimized();
        QVERIFY(form.isMinimized());
        QVERIFY(!bystander.isMinimized());
        form.showNormal();
        QVERIFY(!form.isMinimized());
    }

    // --- address and subject fields -------------------------------------------------------

    void firstRunWithoutHistory()
    {
        {
            Composer form;
            // With no history file, the To field holds one empty entry, while CC and Subject hold
            // none.
            QCOMPARE(form.entries("cbTo"), QStringList{""});
            QCOMPARE(form.field("cbCC")->count(), 0);
            QCOMPARE(form.field("cbSubject")->count(), 0);
            showActive(form);
            typeAndEnter(form.field("cbTo"), "ann@example.org");
            // The committed address goes in front of the empty entry, stays in the field and is
            // selected.
            QCOMPARE(form.entries("cbTo"), QStringList({"ann@example.org", ""}));
            QCOMPARE(form.field("cbTo")->currentText(), QString("ann@example.org"));
            QCOMPARE(form.field("cbTo")->lineEdit()->selectedText(), QString("ann@example.org"));
        }
        // Destroying the composer writes the To list with CRLF after each entry, the empty entry
        // included, and creates an empty subjects file.
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("ann@example.org\r\n\r\n"));
        QVERIFY(QFile::exists(subjectsFile()));
        QCOMPARE(fileBytes(subjectsFile()), QByteArray());
    }

    void historyLoadsIntoFields()
    {
        // The two files mix CRLF, LF and lone CR line ends, and every kind must separate entries.
        writeBytes(recipientsFile(), "ann@example.org\r\nbob@example.org\n");
        writeBytes(subjectsFile(), "Holiday\rBirthday\r\n");
        Composer form;
        QCOMPARE(form.entries("cbTo"), QStringList({"ann@example.org", "bob@example.org"}));
        QCOMPARE(form.field("cbTo")->currentText(), QString("ann@example.org"));
        // CC gets the same entries as To, but with empty text. To shows its first entry, while
        // Subject stays empty.
        QCOMPARE(form.entries("cbCC"), form.entries("cbTo"));
        QCOMPARE(form.field("cbCC")->currentText(), QString());
        QCOMPARE(form.entries("cbSubject"), QStringList({"Holiday", "Birthday"}));
        QCOMPARE(form.field("cbSubject")->currentText(), QString());
    }

    void unreadableHistoryLeavesDesignedLists()
    {
        // A folder in place of the recipients file: loading leaves the designed single empty
        // entry, the subjects still load, and only the write made on destruction reports an error.
        QVERIFY(QDir(m_userData).mkdir("LastRecipients.ini"));
        writeBytes(subjectsFile(), "Holiday\r\n");
        ErrorBoxCloser closer;
        {
            Composer form;
            QCOMPARE(form.entries("cbTo"), QStringList{""});
            QCOMPARE(form.entries("cbSubject"), QStringList{"Holiday"});
        }
        // The recipients' file could not be written over the folder; that error is reported.
        QCOMPARE(closer.boxTexts.size(), 1);
        QVERIFY(closer.boxTexts.first().contains("LastRecipients.ini"));
    }

    void caseOnlyDifferenceMovesEntry()
    {
        writeBytes(recipientsFile(), "x@example.org\r\nAnn@Example.org\r\n");
        Composer form;
        showActive(form);
        // Set as a paste would, without completion rewriting the text while it is typed.
        QComboBox* to = form.field("cbTo");
        to->setFocus();
        // Setting the text directly avoids completion, so the typed spelling reaches Return
        // unchanged.
        to->lineEdit()->setText("ann@example.ORG");
        QTest::keyClick(to, Qt::Key_Return);
        // The entry that differs only in case moves to the front in its stored spelling, while the
        // field keeps the spelling that was typed.
        QCOMPARE(form.entries("cbTo"), QStringList({"Ann@Example.org", "x@example.org"}));
        QCOMPARE(to->currentText(), QString("ann@example.ORG"));
    }

    void longHistoryShrinksOnlyWhenAdding()
    {
        // TEST_DATA_DIR is supplied by the build. All 60 stored entries load, because the limit of
        // 40 only applies when an entry is added.
        QVERIFY(QFile::copy(TEST_DATA_DIR "/composer/sixty-recipients.ini", recipientsFile()));
        Composer form;
        QComboBox* to = form.field("cbTo");
        QCOMPARE(to->count(), 60);
        QCOMPARE(form.field("cbCC")->count(), 60);
        showActive(form);
        typeAndEnter(to, "new@example.org");
        // Adding cuts the To list to 40 with the new entry first. CC is unaffected and keeps its
        // 60.
        QCOMPARE(to->count(), 40);
        QCOMPARE(to->itemText(0), QString("new@example.org"));
        QCOMPARE(to->itemText(39), QString("person39@example.org"));
        QCOMPARE(form.field("cbCC")->count(), 60);
    }

    void fortyFirstEntryPushesOldestOut()
    {
        Composer form;
        showActive(form);
        QComboBox* subject = form.field("cbSubject");
        // After 41 subjects the newest is first and the oldest, "subject 1", has been dropped,
        // leaving 41 down to 2.
        for (int i = 1; i <= 41; ++i)
            typeAndEnter(subject, QString("subject %1").arg(i));
        QCOMPARE(subject->count(), 40);
        QCOMPARE(subject->itemText(0), QString("subject 41"));
        QCOMPARE(subject->itemText(39), QString("subject 2"));
    }

    void completion_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("second entry offered") << QByteArray("anna@a.org\r\nanne@b.org\r\n") << "ann"
                                              << "anne@b.org"
                                              << "e@b.org";
        // When only the top entry matches, nothing is completed: the text stays "ann" with nothing
        // selected.
        QTest::newRow("top entry never offered")
            << QByteArray("anna@a.org\r\nbob@b.org\r\n") << "ann"
            << "ann"
            << "";
        // "bOB" matches without regard to case. The field shows the stored spelling with the
        // 12-character tail "@Example.org" selected.
        QTest::newRow("letters fold to lower case")
            << QByteArray("x@x.org\r\nBob@Example.org\r\n") << "bOB"
            << "Bob@Example.org"
            << "@Example.org";
    }
    void completion()
    {
        QFETCH(QByteArray, history);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        writeBytes(recipientsFile(), history);
        Composer form;
        showActive(form);
        QComboBox* to = form.field("cbTo");
        to->setFocus();
        to->lineEdit()->clear();
        QTest::keyClicks(to, typed);
        QCOMPARE(to->currentText(), text);
        QCOMPARE(to->lineEdit()->selectedText(), selected);
        // The cursor must be at the end, so that the selection is exactly the completed tail.
        if (!selected.isEmpty())
            QCOMPARE(to->lineEdit()->cursorPosition(), int(text.size()));
    }

    void backspaceAfterCompletionIsNotCompletedAgain()
    {
        writeBytes(recipientsFile(), "anna@a.org\r\nanne@b.org\r\n");
        Composer form;
        showActive(form);
        QComboBox* to = form.field("cbTo");
        to->setFocus();
        to->lineEdit()->clear();
        QTest::keyClicks(to, "ann");
        QCOMPARE(to->currentText(), QString("anne@b.org"));
        // Backspace removes only the selected tail, leaving "ann" with nothing selected and no new
        // completion.
        QTest::keyClick(to, Qt::Key_Backspace);
        QCOMPARE(to->currentText(), QString("ann"));
        QCOMPARE(to->lineEdit()->selectedText(), QString());
        // The next letter completes again.
        QTest::keyClicks(to, "e");
        QCOMPARE(to->currentText(), QString("anne@b.org"));
    }

    void ccEntriesAreNotKept()
    {
        writeBytes(recipientsFile(), "ann@example.org\r\n");
        {
            Composer form;
            showActive(form);
            // The CC address is added to that field's list in memory, but the file keeps only the
            // To history, so the next composer's CC sees only the file's entry.
            typeAndEnter(form.field("cbCC"), "cc@example.org");
            QCOMPARE(form.entries("cbCC"), QStringList({"cc@example.org", "ann@example.org"}));
        }
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("ann@example.org\r\n"));
        Composer next;
        QCOMPARE(next.entries("cbCC"), QStringList{"ann@example.org"});
    }

    void leavingFieldRemembersText()
    {
        Composer form;
        showActive(form);
        QComboBox* subject = form.field("cbSubject");
        subject->setFocus();
        QTest::keyClicks(subject, "Holiday photos");
        // Moving focus away from the field commits its typed text to the list, after the focus
        // event has been processed.
        form.find("WYSIWYGEditor")->setFocus();
        QTRY_COMPARE(form.entries("cbSubject"), QStringList{"Holiday photos"});
        QCOMPARE(subject->currentText(), QString("Holiday photos"));
    }

    // Two composers open at once: the one that closes last keeps what the other saved.
    void twoComposersLoseNothing()
    {
        writeBytes(recipientsFile(), "old@example.org\r\n");
        writeBytes(subjectsFile(), "Old subject\r\n");
        auto first = std::make_unique<Composer>();
        auto second = std::make_unique<Composer>();
        showActive(*first);
        typeAndEnter(first->field("cbTo"), "first@example.org");
        typeAndEnter(first->field("cbSubject"), "First subject");
        showActive(*second);
        typeAndEnter(second->field("cbTo"), "second@example.org");
        typeAndEnter(second->field("cbTo"), "old@example.org");
        first.reset();
        second.reset();
        // The expected recipients file is the second composer's list, with old@ moved to the front
        // by retyping and then second@, followed by first@, which only the first composer had. The
        // subjects file is as the first composer left it.
        QCOMPARE(fileBytes(recipientsFile()),
                 QByteArray("old@example.org\r\nsecond@example.org\r\nfirst@example.org\r\n"));
        QCOMPARE(fileBytes(subjectsFile()), QByteArray("First subject\r\nOld subject\r\n"));
    }

    // The history is the user's alone, whatever the folder and file had before.
    void historyFilesArePrivate()
    {
        // The folder is set to 0755 and, below, the file to 0644. After the composer's lifetime
        // the folder must be 0700 and both history files 0600.
        QVERIFY(QFile(m_userData)
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther));
        writeBytes(recipientsFile(), "ann@example.org\r\n");
        QVERIFY(QFile(recipientsFile())
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther));
        {
            // Constructing and destroying the composer is enough to fix the modes.
            Composer form;
        }
        QCOMPARE(fileMode(m_userData), 0700);
        QCOMPARE(fileMode(recipientsFile()), 0600);
        QCOMPARE(fileMode(subjectsFile()), 0600);
    }

    // --- creation and destruction ----------------------------------------------------------

    // A run that fails before the window is shown still creates and destroys it: the history is
    // written and the working folder emptied and removed.
    void failedRunWritesHistoryAndRemovesWorkingFolder()
    {
        QString workingFolder;
        {
            Composer form;
            // The working folder exists for the composer's lifetime. A file is put in it so that
            // removing it on destruction covers a folder that is not empty.
            workingFolder = form.workingFolder();
            QVERIFY(QFileInfo(workingFolder).isDir());
            QVERIFY(QFileInfo(form.settingsFolder()).isDir());
            QCOMPARE(form.userDataFolder(), m_userData);
            writeBytes(workingFolder + "/message.htm", "<html></html>");
            // setEditText does not commit the subject, and the recipients file gets only its
            // single empty entry as "\r\n".
            form.field("cbSubject")->setEditText("Unsent");
        }
        QVERIFY(!QFileInfo::exists(workingFolder));
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("\r\n"));
        QVERIFY(QFile::exists(subjectsFile()));
    }

    // Saving the history fails (a folder stands where the file goes): one message names the
    // file and the reason in a sentence, and the working folder is still removed.
    void historyWriteErrorStillRemovesWorkingFolder()
    {
        // A folder where the subjects file goes makes the save fail. The single message must start
        // with the quoted path, end with a period, stay on one line and not contain "Error".
        QVERIFY(QDir(m_userData).mkdir("LastSubjects.ini"));
        ErrorBoxCloser closer;
        QString workingFolder;
        {
            Composer form;
            workingFolder = form.workingFolder();
            writeBytes(workingFolder + "/photo.jpg", "x");
        }
        QVERIFY(!QFileInfo::exists(workingFolder));
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("\r\n"));
        QCOMPARE(closer.boxTexts.size(), 1);
        const QString text = closer.boxTexts.first();
        QVERIFY2(text.startsWith(
                     QString("The history file \"%1\" could not be written: ").arg(subjectsFile())),
                 qPrintable(text));
        QVERIFY2(text.endsWith('.') && !text.contains("Error") && !text.contains('\n'),
                 qPrintable(text));
    }
};

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestComposerWindow)
#include "tst_ComposerWindow.moc"
