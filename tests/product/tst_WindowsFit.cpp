/*
 * Checks that every window and dialog of the product shows its texts whole and fits its screen,
 * and that the checker itself catches each kind of misfit. Each data row of everyWindowFits starts
 * this same program again as a child, with an offscreen platform configured for one screen size, a
 * scale factor and a language. The child opens the windows one after another, hands each to a
 * single FitChecker, prints every problem it gathered, and ends with a line giving the count of
 * windows checked and the setting. The parent fails the row on a non-zero exit, and it also
 * compares that last line with kWindowCount, so a window that never came up fails as well.
 * FitChecker prefixes each problem with the setting and with the window and state last passed to
 * check().
 */
#include "composer/ComposerWindow.h"
#include "composer/MessageSender.h"
#include "editor/EditorDialogs.h"
#include "host/app/GalleryWindow.h"
#include "host/app/HostErrorBox.h"
#include "host/core/HostSession.h"
#include "host/core/PhotoCatalog.h"
#include "host/core/PluginLibrary.h"
#include "hostlink/HostApi.h"
#include "hostlink/HostItemList.h"
#include "mail/SendProgressDialog.h"
#include "mail/oauth2/OAuth2SignIn.h"
#include "mail/progress/TimeLeft.h"
#include "mailsettings/ConnectionTestDialog.h"
#include "mailsettings/MailSettingsDialog.h"
#include "mailsettings/SignInWaitDialog.h"
#include "mailsettings/profiles/ServerCatalogue.h"
#include "photos/ResizeDialog.h"
#include "platform/Translations.h"
#include "settings/PluginSettings.h"
#include "settings/SettingsManager.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PhotoTestHost.h"
#include "tests/support/PositionTags.h"
#include "tests/support/TempXdgHome.h"
#include "tests/support/TestPaths.h"
#include "widgets/PictureButton.h"
#include "widgets/SplashWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QTranslator>

#include <atomic>
#include <cstdio>
#include <memory>

// Every window and dialog of the product, in English, German and French, at scale 1 and 2, on a
// 1366 x 768 and a 1920 x 1080 screen: each control shows its whole text, each window fits the
// screen. Scale and screen are fixed when a Qt program starts, so each of the twelve settings
// runs in a child process (this program with "--child <language>").

namespace {

// main switches to the child role only when this is the first of exactly two arguments; the second
// is the language name.
const QString kChildOption = QStringLiteral("--child");
// The windows and states each setting looks at (a window in several states counts once per
// state).
constexpr int kWindowCount = 34;

// Gives a protected QTabBar member a public name (a member pointer taken through this class is
// an ordinary pointer to QTabBar's member).
class TabBarAccess : public QTabBar
{
  public:
    using QTabBar::tabSizeHint;
};

// Lets the layouts of newly shown windows settle.
void settle()
{
    // One pass is not enough: handling posted events can post more, such as the layout requests of
    // a freshly shown window, and sizes read after a single pass can be stale.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Formats a size as "WxH": QSize(300, 200) gives "300x200". The parent's final comparison depends
// on this form for the screen name.
QString describe(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A text as one line of a report: mnemonic marks and line breaks left out.
QString oneLine(QString text)
{
    // A doubled ampersand is parked as \x01 so that removing the single mnemonic marks leaves it
    // as one literal ampersand: "Save && &Close" becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    // A line break is written as a backslash and n, so each problem stays one line of the report
    // that the parent reads.
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

// Shows a window as the product shows it; the check says when it is not shown.
void showWindow(QWidget* window)
{
    // The result of the exposure wait is dropped here because check() notes a window that is not
    // visible.
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
}

// Looks at windows and notes what does not fit, each with where it was seen.
class FitChecker
{
  public:
    // Every problem and every missing window is reported with `setting` in front.
    explicit FitChecker(QString setting) : m_setting(std::move(setting)) {}

    const QStringList& problems() const { return m_problems; }

    // Settles layouts, records where the report is, checks the window frame against the screen,
    // and then checks the window and all of its visible descendants as controls.
    void check(QWidget* window, const QString& state = QString())
    {
        // Settling first makes sure that the geometry read below is the geometry after layout.
        settle();
        // Names the window by object name, or by class name when it has none, then gives its title
        // on one line and the state. A window named FaultyWindow with no title reads FaultyWindow
        // "", which is what checkFindsEachFault expects.
        m_where = QStringLiteral("%1 \"%2\"%3")
                      .arg(window->objectName().isEmpty()
                               ? QString::fromLatin1(window->metaObject()->className())
                               : window->objectName(),
                           oneLine(window->windowTitle()),
                           state.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state));
        // A window that is not visible is not counted, so the child's final count falls short of
        // kWindowCount and the parent fails the row.
        if (!window->isVisible()) {
            note(QStringLiteral("is not shown"));
            return;
        }
        // This is the available geometry of the screen the window is on, which leaves out areas
        // the platform reserves.
        const QRect available = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        // A frame larger than the screen in either direction is reported as too large and is not
        // also reported as misplaced. A frame that fits but sits partly off the screen gets the
        // second message.
        if (frame.width() > available.width() || frame.height() > available.height())
            note(QStringLiteral("window %1 is larger than the screen's %2")
                     .arg(describe(frame.size()), describe(available.size())));
        else if (!available.contains(frame))
            note(QStringLiteral("window at %1,%2 %3 reaches out of the screen's %4")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(describe(frame.size()), describe(available.size())));
        // The count covers every window that was shown, whether or not it had problems.
        ++m_windows;
        // The window itself goes through checkControl too, so a window that is itself a label or
        // button gets its text checked. findChildren searches recursively, so controls nested at
        // any depth are reached.
        checkControl(window, window);
        for (QWidget* control : window->findChildren<QWidget*>())
            checkControl(window, control);
    }

    int windowsChecked() const { return m_windows; }

    // A text of the product as the window shows it; a text the catalogue lacks (a changed
    // context or source) would make this test look at English only.
    QString translated(const char* context, const char* source)
    {
        // Reports a missing text only when a catalogue was loaded, which does not happen for
        // English. The returned text still comes from the application's installed translators,
        // which fall back to `source`.
        if (!m_catalogue.isEmpty() && m_catalogue.translate(context, source).isEmpty())
            m_problems.append(QStringLiteral("%1: the catalogue has no text for %2 \"%3\"")
                                  .arg(m_setting, QLatin1String(context), QLatin1String(source)));
        return QCoreApplication::translate(context, source);
    }
    // The product's catalogue for `locale`, which translated() asks; none for English.
    bool loadCatalogue(const QLocale& locale)
    {
        // QTranslator::load with a locale tries file names built from "mailvane", the "_" prefix
        // and the locale's UI languages, looking in the resource directory. It returns false when
        // no file matches.
        return m_catalogue.load(locale, QStringLiteral("mailvane"), QStringLiteral("_"),
                                QStringLiteral(":/mailvane/translations"));
    }

    // A window that should have been looked at and never came up.
    void missing(const QString& what)
    {
        // Unlike note(), this has no window in front, because no window may be at hand.
        m_problems.append(QStringLiteral("%1: %2").arg(m_setting, what));
    }

  private:
    // Skips hidden controls and those whose window is another top-level window. A dialog parented
    // to the checked window is itself found by findChildren, and this skip keeps its controls out
    // of the wrong report. Labels, buttons and tab bars are exclusive cases; a group box is tested
    // separately because it is none of them.
    void checkControl(QWidget* window, QWidget* control)
    {
        if (!control->isVisible() || control->window() != window)
            return;
        if (auto* label = qobject_cast<QLabel*>(control))
            checkLabel(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            checkButton(button);
        else if (auto* tabs = qobject_cast<QTabBar*>(control))
            checkTabs(tabs);
        if (auto* group = qobject_cast<QGroupBox*>(control))
            checkGroupTitle(group);
    }

    // Labels without text, such as picture-only ones, have nothing to cut.
    void checkLabel(QLabel* label)
    {
        if (label->text().isEmpty())
            return;
        // A wrapped label is judged at its given width by the height it needs there. In the
        // ShortWrappedLabel fault, a doubled caption at 80 pixels wide needs several lines, far
        // more than the label's 20.
        if (label->wordWrap()) {
            const QSize needed(label->width(), label->heightForWidth(label->width()));
            if (label->height() < needed.height())
                noteControl(label, label->text(),
                            QStringLiteral("%1 high, its wrapped text needs %2 at width %3")
                                .arg(label->height())
                                .arg(needed.height())
                                .arg(label->width()));
            else
                checkUncut(label, label->text(), needed);
        } else if (checkSize(label, label->text())) {
            // The ancestor walk runs only when the label fits its own size hint, so each control
            // reports at most one problem.
            checkUncut(label, label->text(), label->sizeHint());
        }
    }

    // Picture buttons, icon-only tool buttons and textless buttons are handled before the generic
    // size test.
    void checkButton(QAbstractButton* button)
    {
        // A picture button draws its picture and, when asked, its caption beside it; never its
        // text. Its height is the picture's, designed; the caption needs a line of it.
        if (auto* picture = qobject_cast<mv::PictureButton*>(button)) {
            // With the caption off or empty, a picture button shows no text to check.
            if (!picture->showCaption() || picture->captionEx().isEmpty())
                return;
            // The width comes from the button's size hint, but the height needed is one line of
            // its font, because its designed height belongs to the picture.
            const QSize needed(picture->sizeHint().width(), picture->fontMetrics().height());
            if (picture->width() < needed.width() || picture->height() < needed.height())
                noteControl(picture, picture->captionEx(),
                            QStringLiteral("%1, its caption needs %2")
                                .arg(describe(picture->size()), describe(needed)));
            else
                checkUncut(picture, picture->captionEx(), needed);
            return;
        }
        // An icon-only tool button with an icon draws no text, so a text that would not fit is not
        // shown anyway. Without an icon, it falls through to the text check.
        if (auto* tool = qobject_cast<QToolButton*>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        if (button->text().isEmpty())
            return;
        // Only a button that meets its size hint is tested against its parents.
        if (checkSize(button, button->text()))
            checkUncut(button, button->text(), button->sizeHint());
    }

    // Compares each visible tab's shown rectangle with the size the bar would like for it, then
    // checks that the tab lies within the bar.
    void checkTabs(QTabBar* tabs)
    {
        // The member pointer is taken through TabBarAccess but points at QTabBar's member, so it
        // can be called on any tab bar, including the product's own.
        const auto tabSizeHint = &TabBarAccess::tabSizeHint;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QRect shown = tabs->tabRect(i);
            const QSize needed = (tabs->*tabSizeHint)(i);
            // Tabs are laid out along the bar's direction, so north and south shapes lose width
            // when squeezed and west and east shapes lose height. In the ElidedTab fault, three
            // long tabs in a 200 pixel bar each get well below their hinted width.
            const bool squeezed = tabs->shape() == QTabBar::RoundedNorth ||
                                          tabs->shape() == QTabBar::RoundedSouth ||
                                          tabs->shape() == QTabBar::TriangularNorth ||
                                          tabs->shape() == QTabBar::TriangularSouth
                                      ? shown.width() < needed.width()
                                      : shown.height() < needed.height();
            if (squeezed)
                noteControl(tabs, tabs->tabText(i),
                            QStringLiteral("tab %1 is %2, needs %3 (elided)")
                                .arg(i)
                                .arg(describe(shown.size()), describe(needed)));
            else if (!tabs->rect().contains(shown))
                noteControl(tabs, tabs->tabText(i),
                            QStringLiteral("tab %1 is scrolled out of the bar").arg(i));
        }
    }

    // The title's own room, as QGroupBox::minimumSizeHint counts it, without the contents.
    void checkGroupTitle(QGroupBox* group)
    {
        if (group->title().isEmpty())
            return;
        // Builds a style option from the group box so that the style can turn the title's size
        // into the size of the box.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QFontMetrics metrics = group->fontMetrics();
        // The width is the title without mnemonic marks plus one space, and the height is one
        // line.
        int width = metrics.horizontalAdvance(oneLine(group->title()) + u' ');
        int height = metrics.height();
        if (group->isCheckable()) {
            // A checkable box puts the check indicator and its spacing before the title, and the
            // indicator may be taller than a line of text.
            width += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, group) +
                     group->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, group);
            height = qMax(height,
                          group->style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, group));
        }
        // The style adds the frame and margins around the title, so `needed` is the smallest box
        // that shows the title whole.
        const QSize needed = group->style()->sizeFromContents(QStyle::CT_GroupBox, &option,
                                                              QSize(width, height), group);
        if (group->width() < needed.width())
            noteControl(group, group->title(),
                        QStringLiteral("%1 wide, its title needs %2")
                            .arg(group->width())
                            .arg(needed.width()));
        else
            checkUncut(group, group->title(), QSize(needed.width(), 1));
    }

    // Returns true when the control is at least as large as its size hint in both directions.
    // Otherwise it notes the shortfall and returns false, so the caller skips the ancestor walk.
    bool checkSize(QWidget* control, const QString& text)
    {
        const QSize needed = control->sizeHint();
        if (control->width() >= needed.width() && control->height() >= needed.height())
            return true;
        noteControl(
            control, text,
            QStringLiteral("%1, needs %2").arg(describe(control->size()), describe(needed)));
        return false;
    }

    // A control its parents cut off below the room its text needs: only a scroll area's viewport
    // may show part of what it holds.
    void checkUncut(QWidget* control, const QString& text, const QSize& needed)
    {
        // `shown` starts as the control's own rectangle in its own coordinates and shrinks to what
        // each ancestor up to the window leaves visible.
        QRect shown = control->rect();
        QPoint offset; // of the control in the current ancestor
        // The walk stops at the window, whose children all have a parent widget.
        for (QWidget* child = control; !child->isWindow(); child = child->parentWidget()) {
            QWidget* parent = child->parentWidget();
            offset += child->pos();
            // When the parent is a scroll area's viewport, whatever it holds may be scrolled into
            // view, so no cut is reported there or further up.
            if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
                static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
                return;
            // The parent's rectangle is moved into the control's coordinates by the accumulated
            // offset. In the CutByParent fault, a label at 0,0 inside a 60 by 40 frame keeps only
            // 60 pixels of its hinted width, and the report reads "QWidget shows only 60x…".
            shown &= parent->rect().translated(-offset);
            if (shown.width() < needed.width() || shown.height() < needed.height()) {
                noteControl(control, text,
                            QStringLiteral("needs %1, but %2 shows only %3 of it")
                                .arg(describe(needed),
                                     parent->objectName().isEmpty()
                                         ? QString::fromLatin1(parent->metaObject()->className())
                                         : parent->objectName(),
                                     describe(shown.size())));
                // Only the first ancestor that cuts the text is reported.
                return;
            }
        }
    }

    void noteControl(QWidget* control, const QString& text, const QString& what)
    {
        // Controls without an object name are reported as "(unnamed)", which the fault tests
        // expect.
        QString name = control->objectName();
        if (name.isEmpty())
            name = QStringLiteral("(unnamed)");
        note(QStringLiteral("%1 %2 \"%3\": %4")
                 .arg(QString::fromLatin1(control->metaObject()->className()), name, oneLine(text),
                      what));
    }

    void note(const QString& what)
    {
        // A problem line reads as setting, window and state, then what is wrong, for example:
        // here, FaultyWindow "": QLabel (unnamed) "…": 60x30, needs ….
        m_problems.append(QStringLiteral("%1, %2: %3").arg(m_setting, m_where, what));
    }

    QString m_setting;
    // m_where is set by each call of check(), so control problems are reported against the window
    // checked last.
    QString m_where;
    QStringList m_problems;
    int m_windows = 0;
    // This catalogue is kept apart from the translators the product installs; it is only asked
    // whether a text exists. It stays empty for English.
    QTranslator m_catalogue;
};

// Opens a modal dialog through `open`, and checks it once it is up, in its own event loop.
void checkModal(FitChecker& checker, const QString& objectName, const std::function<void()>& open,
                const QString& state = QString())
{
    // `seen` tells whether the callback ran at all. open() returns only after the dialog is
    // closed, so `seen` is final once it has returned.
    bool seen = false;
    // testsupport::answerDialog is given the object name and a callback that receives the dialog
    // as a widget.
    testsupport::answerDialog(objectName, [&](QWidget* dialog) {
        seen = true;
        // An exposure timeout is noted, but the dialog is still checked, because check() itself
        // reports a window that is not visible.
        if (!QTest::qWaitForWindowExposed(dialog))
            checker.missing(QStringLiteral("%1 was never exposed").arg(objectName));
        checker.check(dialog, state);
        // The dialog is closed in a way that fits its type, so the call in open() that shows it
        // can return: a message box with Ok, another dialog by rejecting it, and any other widget
        // by closing it.
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->done(QMessageBox::Ok);
        else if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
        else
            dialog->close();
    });
    open();
    if (!seen)
        checker.missing(QStringLiteral("%1 never came up").arg(objectName));
}

void checkComposerAndEditorDialogs(FitChecker& checker)
{
    // The composer lives on the stack and is the parent of every dialog opened below, so those
    // dialogs open over it on the same screen.
    mv::ComposerWindow composer;
    showWindow(&composer);
    checker.check(&composer);

    checkModal(checker, QStringLiteral("HyperlinkDialog"), [&] {
        mv::askHyperlink(&composer, {QStringLiteral("Our trip"),
                                     QStringLiteral("https://example.org/trip"), true});
    });
    checkModal(checker, QStringLiteral("InsertTableDialog"), [&] { mv::askNewTable(&composer); });
    checkModal(checker, QStringLiteral("TablePropertiesDialog"),
               [&] { mv::askTableLook(&composer, mv::TableLook{}); });
    checkModal(checker, QStringLiteral("SplitCellsDialog"),
               [&] { mv::askCellSplit(&composer, QSize(2, 2)); });
    checkModal(checker, QStringLiteral("BackgroundDialog"),
               [&] { mv::askPageBackground(&composer, {}); });
    checkModal(checker, QStringLiteral("ColorDialog"),
               [&] { mv::askColour(&composer, QColor(Qt::red)); });
    checkModal(checker, QStringLiteral("PictureFileDialog"), [&] {
        mv::askPictureFile(&composer, checker.translated("mv::EditorActions", "Insert Picture"));
    });
    // The font dialog as the editor's Font command opens it.
    checkModal(checker, QStringLiteral("FontDialog"), [&] {
        // The dialog is given the object name that checkModal waits for.
        QFontDialog dialog(composer.font(), &composer);
        dialog.setObjectName(QStringLiteral("FontDialog"));
        dialog.exec();
    });

    // A send that fails (nothing listens on the port) and the question when the message is
    // closed unsent: the boxes the composer shows most.
    mv::MailSettings account;
    // The account points at a loopback port where nothing listens, so the send is refused at once,
    // without a network.
    account.UserName = QStringLiteral("ann@example.org");
    account.SMTPServer = QStringLiteral("127.0.0.1");
    account.SMTPPort = testsupport::unusedLoopbackPort();
    account.SecureConnectionType = 0;
    // The test account is handed to the composer's sender, so clicking Send below uses it.
    composer.sender().useAccount(account);
    composer.findChild<QComboBox*>(QStringLiteral("cbTo"))
        ->setEditText(QStringLiteral("bob@example.net"));
    composer.findChild<QComboBox*>(QStringLiteral("cbSubject"))
        ->setEditText(QStringLiteral("Our trip to the lakes"));
    composer.findChild<QTextEdit*>(QStringLiteral("WYSIWYGEditor"))
        ->setPlainText(QStringLiteral("We are back."));
    // `boxes` records the object names of the message boxes in the order they came up, both during
    // the send and when the window is closed.
    QStringList boxes;
    bool looking = false; // the check lets events run, the watch's timer among them
    // The answerer handles message boxes only. It returns false for other windows, and also while
    // a check is running, because settling lets events run and this callback could otherwise be
    // entered again for the same box.
    testsupport::ModalAnswerer answerer([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || looking)
            return false;
        looking = true;
        boxes.append(box->objectName());
        // The state numbers each box by its position in `boxes`, so each box appears as its own
        // entry in the report.
        checker.check(box, QStringLiteral("box %1 of the composer").arg(boxes.size()));
        testsupport::confirmBox(box);
        looking = false;
        return true;
    });
    // The click is expected to raise exactly two boxes, one for the refused connection and one
    // saying what that means. Both are answered before the click returns.
    composer.findChild<QAbstractButton*>(QStringLiteral("bSend"))->click();
    // The refused connection, then what it means.
    if (boxes.size() != 2)
        checker.missing(QStringLiteral("the failed send showed %1 boxes: %2")
                            .arg(boxes.size())
                            .arg(boxes.join(u',')));
    // The answerer is still in scope, so the discard question raised by closing the unsent message
    // is checked and recorded as well.
    composer.close();
    if (!boxes.contains(QStringLiteral("DiscardMessageBox")))
        checker.missing(QStringLiteral("closing the unsent message asked nothing"));
}

void checkResizeDialog(FitChecker& checker, mv::SettingsManager& store)
{
    {
        // The first check shows the dialog with no photos selected.
        mv::ResizeDialog dialog;
        dialog.prepare(store);
        showWindow(&dialog);
        checker.check(&dialog);
    }
    // Photos that show where they were taken, sent as they are: the dialog says so.
    for (int count : {1, 2}) {
        // Indices 0 to count-1 select every photo of the test host.
        QList<qsizetype> all;
        for (int i = 0; i < count; ++i)
            all.append(i);
        // The host holds `count` copies of a photo that carries a position. GetSelItemsList then
        // fills `selection` from that host through the host API.
        testsupport::PhotoTestHost host(QStringList(count, testsupport::kPhotoWithPosition), all);
        mv::HostItemList selection;
        mv::hostApi().GetSelItemsList(selection.c());
        mv::ResizeDialog dialog;
        dialog.prepare(store);
        dialog.setSelectedPhotos(selection);
        showWindow(&dialog);
        checker.check(&dialog, QStringLiteral("%1 photo(s) with a location").arg(count));
        // The note must appear for both one and two photos; if it does not, the case counts as
        // missing rather than as a misfit.
        if (!dialog.findChild<QLabel*>(QStringLiteral("LLocationNote"))->isVisible())
            checker.missing(QStringLiteral("the resize dialog's location note is not shown"));
    }
}

// This is an account on its own server with a separate relay user name, so the settings dialog
// shows the fields for a server of its own.
mv::MailSettings customAccount()
{
    mv::MailSettings account;
    account.UserName = QStringLiteral("ann@example.org");
    account.SMTPServer = QStringLiteral("mail.example.org");
    account.SecureConnectionType = 2;
    account.SMTPPort = 587;
    account.SMTPUserName = QStringLiteral("relay");
    account.UseSpecSMTP = true;
    account.FromName = QStringLiteral("Ann Lee");
    return account;
}

void checkMailSettings(FitChecker& checker, mv::SettingsManager& store)
{
    // buildServerCatalogue unpacks the profiles into this temporary directory, which is removed at
    // the end of the function.
    QTemporaryDir unpacked;
    const QList<mv::MailServerItem> servers = mv::buildServerCatalogue(
        QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane"), unpacked.path());
    // With fewer than two profiles, the OAuth2 case below may find nothing to show.
    if (servers.size() < 2)
        checker.missing(QStringLiteral("the server profiles are missing"));

    mv::MailSettings custom = customAccount();
    {
        // The dialog is given the store, the account and the profile list, and first shows the
        // account's own server.
        mv::MailSettingsDialog dialog(store, custom, servers);
        showWindow(&dialog);
        checker.check(&dialog, QStringLiteral("own server"));
        // OK with an address that is none: the dialog says so and stays open.
        dialog.findChild<QLineEdit*>(QStringLiteral("eUserName"))
            ->setText(QStringLiteral("ann lee@example.org"));
        checkModal(checker, QStringLiteral("MailSettingsError"),
                   [&] { dialog.findChild<QAbstractButton*>(QStringLiteral("bOK"))->click(); });
        // The advanced part is checked only when the dialog has that button.
        auto* advanced = dialog.findChild<QAbstractButton*>(QStringLiteral("bAdvanced"));
        if (advanced) {
            advanced->click();
            checker.check(&dialog, QStringLiteral("advanced"));
        }
    }
    // A profile that signs in with OAuth2 shows the sign-in and its state.
    for (const mv::MailServerItem& server : servers) {
        if (!server.oauth2)
            continue;
        mv::MailSettings account;
        // The address takes the profile's first domain, so the dialog recognises the profile.
        account.UserName = QStringLiteral("ann@") + server.domains.value(0);
        account.SMTPServer = server.smtpServer;
        account.SMTPPort = server.smtpPort;
        account.SecureConnectionType = server.secureConnection;
        mv::MailSettingsDialog dialog(store, account, servers);
        showWindow(&dialog);
        checker.check(&dialog, QStringLiteral("sign-in with %1").arg(server.oauth2->signInWith));
        break;
    }
}

void checkConnectionTest(FitChecker& checker)
{
    mv::MailSettings account = customAccount();
    account.SMTPServer = QStringLiteral("127.0.0.1");
    account.SecureConnectionType = 0;
    {
        // A server that takes the connection and never greets: the test is under way until it
        // is cancelled.
        QTcpServer silent;
        silent.listen(QHostAddress::LocalHost);
        account.SMTPPort = silent.serverPort();
        mv::ConnectionTestDialog dialog(account, mv::TransportOptions{});
        showWindow(&dialog);
        checker.check(&dialog, QStringLiteral("testing"));
        // Rejecting the dialog while the test runs puts it in the cancelling state that is checked
        // next.
        dialog.reject();
        checker.check(&dialog, QStringLiteral("cancelling"));
        // The wait, up to 20 seconds, happens while the silent server is still in scope.
        if (!QTest::qWaitFor([&] { return !dialog.isRunning(); }, 20000))
            checker.missing(QStringLiteral("the connection test did not stop"));
    }
    // On a port where nothing listens, the connection is refused, and the result is checked only
    // after the test has finished.
    account.SMTPPort = testsupport::unusedLoopbackPort();
    mv::ConnectionTestDialog dialog(account, mv::TransportOptions{});
    showWindow(&dialog);
    if (!QTest::qWaitFor([&] { return dialog.isFinished(); }, 20000))
        checker.missing(QStringLiteral("the connection test did not finish"));
    checker.check(&dialog, QStringLiteral("refused"));
}

void checkSignInWait(FitChecker& checker)
{
    mv::OAuth2Provider provider;
    provider.name = QStringLiteral("Example");
    provider.signInWith = QStringLiteral("Example Mail");
    provider.authorizationEndpoint = QUrl(QStringLiteral("https://accounts.example.org/authorize"));
    provider.tokenEndpoint = QUrl(QStringLiteral("https://accounts.example.org/token"));
    provider.clientId = QStringLiteral("mailvane");
    // A fixed sign-in page address keeps the dialog's contents the same on every run.
    mv::OAuth2SignIn signIn(provider);
    const QUrl page(QStringLiteral(
        "https://accounts.example.org/authorize?response_type=code&client_id=mailvane&"
        "redirect_uri=http%3A%2F%2F127.0.0.1%3A41234%2F&scope=mail&state=Zq1x&"
        "code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256"));
    mv::SignInWaitDialog dialog(signIn, page);
    showWindow(&dialog);
    checker.check(&dialog);
}

// The progress window with each step's text the delivery shows, as a delivery shows them.
void checkSendProgress(FitChecker& checker)
{
    // The step texts go through checker.translated, so a step missing from the catalogue is
    // reported.
    const QStringList steps{checker.translated("SmtpSteps", "Connecting to SMTP server..."),
                            checker.translated("SmtpSteps", "Authenticate..."),
                            checker.translated("SmtpSteps", "Start sending..."),
                            checker.translated("SmtpSteps", "Start disconnecting...")};
    // Steps 0 to 3 are the step texts, `upload` (4) is the upload in progress, and `uploaded` (5)
    // is after the whole message has gone.
    const int upload = int(steps.size());
    const int uploaded = upload + 1;
    // `shown` is the step the delivery has announced, and `checked` is the last step the watcher
    // has checked. Both the delivery function passed to run() and the watcher read and write them.
    std::atomic<int> shown{-1};
    std::atomic<int> checked{-1};
    bool looking = false; // the check lets events run, the watch's timer among them
    mv::SendProgressDialog dialog;
    // The watcher acts only on this dialog, and only when a step has been announced that it has
    // not checked yet. It returns false every time, so the dialog is never answered or closed by
    // it.
    testsupport::ModalAnswerer watcher([&](QWidget* window) {
        if (window != &dialog || looking || shown.load() == checked.load())
            return false;
        looking = true;
        const int step = shown;
        if (step < upload) {
            checker.check(&dialog, QStringLiteral("step %1").arg(step));
        } else if (step == upload) {
            // The forecast beside Cancel, as a long upload shows it after its first seconds.
            dialog.findChild<QLabel*>(QStringLiteral("LTimeLeft"))
                ->setText(mv::TimeLeft::text(10 * 3600 + 59 * 60));
            checker.check(&dialog, QStringLiteral("upload"));
        } else {
            // Cancelled once the whole message has gone, it waits for the server's answer.
            dialog.cancel();
            checker.check(&dialog, QStringLiteral("waiting for the answer"));
        }
        // Recording the step releases waitForLook in the delivery function.
        checked = step;
        looking = false;
        return false;
    });
    // Announces a step and then polls for its check, every 5 ms up to 1000 times, which is about 5
    // seconds, before moving on anyway.
    const auto waitForLook = [&](int step) {
        shown = step;
        for (int i = 0; i < 1000 && checked.load() != step; ++i)
            QThread::msleep(5);
    };
    // The delivery is simulated: it shows each step, then reports progress through the observer,
    // pausing after each stage so the dialog can take the update and be checked.
    const mv::Status sent = dialog.run([&](mv::DeliveryObserver& observer) -> mv::Status {
        for (int i = 0; i < upload; ++i) {
            observer.showProgressText(steps[i]);
            QThread::msleep(60); // the window takes texts at most every few tens of ms
            waitForLook(i);
        }
        // A total of 3,000,000,000 bytes is more than a 32-bit int can hold. The first stage
        // reports half of it, then all of it.
        observer.workBegin(3'000'000'000);
        observer.work(1'500'000'000);
        QThread::msleep(60);
        waitForLook(upload);
        observer.work(3'000'000'000);
        QThread::msleep(60);
        waitForLook(uploaded);
        // The returned status tells the caller whether the watcher's cancel at the last step was
        // seen.
        return observer.cancelRequested() ? mv::Status(mv::Failure::cancelled()) : mv::Status();
    });
    // Success needs both the cancelled status and a check of the last step; either one failing
    // means a state went unseen.
    if (!sent.cancelled() || checked.load() != uploaded)
        checker.missing(QStringLiteral("the progress window was not seen at every step"));
}

void checkSplash(FitChecker& checker)
{
    // Without a splash window there is nothing to show or to destroy, so the function returns
    // early.
    QWidget* splash = mv::buildSplashWindow();
    if (!splash) {
        checker.missing(QStringLiteral("no splash window"));
        return;
    }
    showWindow(splash);
    checker.check(splash);
    // The splash is released through the product's own call instead of being deleted here.
    mv::destroySplashWindow();
}

void checkHostWindows(FitChecker& checker)
{
    // The session is opened on the catalog that the product's argument handling builds from the
    // sample photos.
    mv::HostSession session(mv::resolvePhotoArguments({testsupport::samplePhotos()}).value.catalog);
    mv::PluginLibrary plugin;
    // If the plug-in fails to load, the reason is recorded and the gallery is still opened and
    // checked.
    if (!plugin.load(QStringLiteral(MAILVANE_BUILD_DIR "/lib/mailvane/Mailvane.so")))
        checker.missing(plugin.errorString());
    mv::GalleryWindow gallery(session, plugin, testsupport::samplePhotos());
    showWindow(&gallery);
    checker.check(&gallery);

    // The skipped-files box is checked in both variants, with some photos left and with none left.
    for (bool nothingLeft : {false, true}) {
        // The two skipped files give the box one long, translated reason each.
        const auto box = mv::skippedFilesBox(
            {checker
                 .translated("mv::PhotoCatalog",
                             "%1: not an image file (JPEG, PNG, GIF, BMP, TIFF or WebP)")
                 .arg(QStringLiteral("/home/ann/Pictures/holiday-notes.txt")),
             checker.translated("mv::PhotoCatalog", "%1: no such file")
                 .arg(QStringLiteral("/home/ann/Pictures/lost.jpg"))},
            nothingLeft);
        showWindow(box.get());
        checker.check(box.get(),
                      nothingLeft ? QStringLiteral("nothing left") : QStringLiteral("some left"));
    }
    // " in %1" reads the same in German, and the catalogue leaves out what reads the same.
    const QString where = QCoreApplication::translate("PluginErrorText", " in %1")
                              .arg(QStringLiteral("execute_plugin2"));
    // The error box is matched by the answerer's generic box name.
    checkModal(checker, testsupport::ModalAnswerer::kBox, [&] {
        // The message puts the translated fragment into the failure text; the second argument is a
        // short call trace that the box shows.
        mv::showHostErrorBox(checker.translated("PluginErrorText", "The plug-in failed%1: %2")
                                 .arg(where, QStringLiteral("std::bad_alloc")),
                             QStringLiteral("#0 mv::ComposerWindow::send()\n#1 execute_plugin2"));
    });
}

// One language, on the screen and at the scale this process was started with.
int runChild(const QString& languageName)
{
    // Settings as on a first run, whatever an earlier run stored.
    const testsupport::TempXdgHome home;
    // A name such as "de_DE" sets the default locale, which the product's windows and formats then
    // use.
    const QLocale locale(languageName);
    QLocale::setDefault(locale);
    // English loads no catalogue, so its language is set to "en" explicitly here for the
    // comparison below.
    mv::Translations translations{locale};
    const QString language =
        locale.language() == QLocale::English ? QStringLiteral("en") : translations.language();
    QScreen* screen = QGuiApplication::primaryScreen();
    // For a 1920x1080 configuration at scale 2, the logical geometry is 960x540 and the ratio is
    // 2, so this reads "de_DE at scale 2 on 1920x1080 (960x540 logical)".
    const QString setting =
        QStringLiteral("%1 at scale %2 on %3 (%4 logical)")
            .arg(languageName)
            .arg(screen->devicePixelRatio())
            .arg(describe(screen->geometry().size() * screen->devicePixelRatio()),
                 describe(screen->geometry().size()));
    // The language must match the first two letters of the name: "de_DE".left(2) gives "de". On a
    // mismatch the child exits with 2 before any window is opened.
    if (language != languageName.left(2)) {
        std::printf("%s: no catalogue for %s was loaded\n", qPrintable(setting),
                    qPrintable(languageName));
        return 2;
    }

    FitChecker checker(setting);
    // The test's own catalogue is loaded only when the product found one, so English runs without
    // the catalogue check.
    if (!translations.language().isEmpty() && !checker.loadCatalogue(locale))
        checker.missing(QStringLiteral("the catalogue cannot be read"));
    // The settings store is created and opened once and shared by the dialogs that read it.
    const std::unique_ptr<mv::SettingsManager> store = mv::createPluginSettingsManager();
    mv::openPluginStore(*store);
    checkComposerAndEditorDialogs(checker);
    checkResizeDialog(checker, *store);
    checkMailSettings(checker, *store);
    checkConnectionTest(checker);
    checkSignInWait(checker);
    checkSendProgress(checker);
    checkSplash(checker);
    checkHostWindows(checker);

    // Each problem is printed as one line before the count, so the count line is the last line of
    // the report.
    for (const QString& problem : checker.problems())
        std::printf("%s\n", problem.toUtf8().constData());
    // Unlike `setting`, this line leaves out the logical size, so it reads the same as the line
    // the parent builds from its row: "34 windows checked: de_DE at scale 2 on 1920x1080".
    std::printf(
        "%d windows checked: %s\n", checker.windowsChecked(),
        qPrintable(QStringLiteral("%1 at scale %2 on %3")
                       .arg(languageName)
                       .arg(screen->devicePixelRatio())
                       .arg(describe(screen->geometry().size() * screen->devicePixelRatio()))));
    // Output is flushed so the parent reads the whole report after the child exits.
    std::fflush(stdout);
    // Any recorded problem, including a missing window, makes the exit code 1.
    return checker.problems().isEmpty() ? 0 : 1;
}

} // namespace

// What the check must find: one fault each, in a window of its own.
enum class Fault
{
    NarrowLabel,
    ShortWrappedLabel,
    SqueezedButton,
    CutGroupTitle,
    ElidedTab,
    CutByParent,
    CutCaption,
    WindowTooLarge
};

// A window with `fault` and nothing else that does not fit.
void buildFault(QWidget& window, Fault fault)
{
    // Every fault uses the same text, and the fault rows look for it quoted in the report.
    const QString text = QStringLiteral("A caption longer than its room");
    // At 300 by 200, the window itself fits either screen, so only the planted fault is reported.
    window.resize(300, 200);
    switch (fault) {
    case Fault::NarrowLabel:
        (new QLabel(text, &window))->setGeometry(10, 10, 60, 30);
        break;
    case Fault::ShortWrappedLabel: {
        // The doubled text wraps to several lines at 80 pixels wide, more than 20 pixels can show.
        auto* label = new QLabel(text + u' ' + text, &window);
        label->setWordWrap(true);
        label->setGeometry(10, 10, 80, 20);
        break;
    }
    case Fault::SqueezedButton:
        (new QPushButton(text, &window))->setGeometry(10, 10, 60, 30);
        break;
    case Fault::CutGroupTitle:
        (new QGroupBox(text, &window))->setGeometry(10, 10, 60, 60);
        break;
    case Fault::ElidedTab: {
        // With scroll buttons off, the bar shrinks its tabs to fit and elides their text instead
        // of scrolling them.
        auto* tabs = new QTabBar(&window);
        tabs->setElideMode(Qt::ElideRight);
        tabs->setUsesScrollButtons(false);
        for (int i = 0; i < 3; ++i)
            tabs->addTab(text);
        // Three tabs of the long caption need far more than 200 pixels between them.
        tabs->setGeometry(10, 10, 200, tabs->sizeHint().height());
        break;
    }
    case Fault::CutByParent: {
        auto* frame = new QWidget(&window);
        frame->setGeometry(10, 10, 60, 40);
        auto* label = new QLabel(text, frame);
        // The label gets exactly its size hint, so it passes its own size test, and only the cut
        // by its 60 pixel wide frame is reported.
        label->setGeometry(QRect(QPoint(0, 0), label->sizeHint()));
        break;
    }
    case Fault::CutCaption: {
        auto* button = new mv::PictureButton(&window);
        // A 16 by 16 picture makes the button one whose caption is checked.
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::blue);
        button->setBM32(picture);
        button->setCaptionEx(text);
        button->setShowCaption(true);
        // 80 pixels is narrower than the picture and caption need side by side.
        button->setGeometry(10, 10, 80, 30);
        break;
    }
    case Fault::WindowTooLarge:
        // This makes the window 50 pixels wider than the screen's available width, whatever screen
        // the test runs on.
        window.resize(window.screen()->availableGeometry().width() + 50, 200);
        break;
    }
}

class TestWindowsFit : public QObject
{
    Q_OBJECT
  private slots:
    // The check finds each kind of fault it looks for, and names it.
    void checkFindsEachFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("found");
        // The caption appears in the report in quotes, as noteControl writes it.
        const QString caption = QStringLiteral("\"A caption longer than its room\"");
        QTest::newRow("label narrower than its text")
            << Fault::NarrowLabel
            << QStringLiteral("QLabel (unnamed) ") + caption + ": 60x30, needs";
        QTest::newRow("wrapped label too short")
            << Fault::ShortWrappedLabel << QStringLiteral("20 high, its wrapped text needs");
        QTest::newRow("button narrower than its text")
            << Fault::SqueezedButton << QStringLiteral("QPushButton (unnamed) ") + caption;
        QTest::newRow("group box title cut")
            << Fault::CutGroupTitle << QStringLiteral("60 wide, its title needs");
        QTest::newRow("tab elided") << Fault::ElidedTab << QStringLiteral("(elided)");
        // The frame is an unnamed QWidget, so the report names it by class, with its 60 pixel
        // width.
        QTest::newRow("label cut off by its parent")
            << Fault::CutByParent << QStringLiteral("but QWidget shows only 60x");
        QTest::newRow("picture button's caption cut")
            << Fault::CutCaption << QStringLiteral("80x30, its caption needs");
        QTest::newRow("window wider than the screen")
            << Fault::WindowTooLarge << QStringLiteral("is larger than the screen's");
    }
    void checkFindsEachFault()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, found);
        // Naming the window and leaving its title empty fixes the report's prefix checked below.
        QWidget window;
        window.setObjectName(QStringLiteral("FaultyWindow"));
        buildFault(window, fault);
        showWindow(&window);
        FitChecker checker(QStringLiteral("here"));
        checker.check(&window);
        // The single window must be counted, which means it was shown.
        QCOMPARE(checker.windowsChecked(), 1);
        // The first problem must come from this window and setting, and must name the planted
        // fault; all problems are printed if it does not.
        QVERIFY2(checker.problems().size() >= 1 && checker.problems().first().startsWith(
                                                       QStringLiteral("here, FaultyWindow \"\": ")),
                 qPrintable(checker.problems().join(u'\n')));
        QVERIFY2(checker.problems().first().contains(found),
                 qPrintable(checker.problems().join(u'\n')));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("screen");
        // 2 screens × 2 scales × 3 languages make the twelve rows, named for example "de_DE, scale
        // 2, 1366x768".
        for (const char* screen : {"1366x768", "1920x1080"}) {
            for (int scale : {1, 2}) {
                for (const char* language : {"en_US", "de_DE", "fr_FR"}) {
                    QTest::addRow("%s, scale %d, %s", language, scale, screen)
                        << QString::fromLatin1(language) << scale << QString::fromLatin1(screen);
                }
            }
        }
    }
    void everyWindowFits()
    {
        QFETCH(QString, language);
        QFETCH(int, scale);
        QFETCH(QString, screen);
        // The offscreen platform takes its screen from a JSON file in the test data, one per
        // screen size.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(
            QStringLiteral("QT_QPA_PLATFORM"),
            QStringLiteral("offscreen:configfile=") +
                testsupport::testData(QStringLiteral("product/screen-%1.json").arg(screen)));
        // An inherited scale factor is removed so that scale 1 runs unscaled; only scale 2 sets
        // one.
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (scale != 1)
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        QProcess child;
        child.setProcessEnvironment(environment);
        // The child is this same executable, started with the child option and the language of the
        // row.
        child.start(QCoreApplication::applicationFilePath(), {kChildOption, language});
        QVERIFY2(child.waitForFinished(60000), "the child did not finish within a minute");
        const QString report = QString::fromUtf8(child.readAllStandardOutput());
        const QString messages = QString::fromUtf8(child.readAllStandardError());
        // The report is the failure message, so every problem shows up in the test log. A crash
        // also adds the last 3000 characters of the child's error output.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(report + (child.exitStatus() == QProcess::NormalExit
                                          ? QString()
                                          : QStringLiteral("crashed:\n") + messages.right(3000))));
        // Every window of the list was looked at, on the screen and at the scale asked for.
        const QString last = report.trimmed().section(u'\n', -1);
        // The last line must give the full window count and the setting of this row. A child that
        // ran on another screen or scale, or skipped windows, fails here even with exit code 0.
        QCOMPARE(last, QStringLiteral("%1 windows checked: %2 at scale %3 on %4")
                           .arg(kWindowCount)
                           .arg(language)
                           .arg(scale)
                           .arg(screen));
    }
};

int main(int argc, char** argv)
{
    // The application exists before the role is chosen, because both the child's windows and the
    // test need it.
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Exactly three arguments with the child option select the child role. Any other command line
    // runs the test object with its usual QTest options.
    if (arguments.size() == 3 && arguments[1] == kChildOption)
        return runChild(arguments[2]);
    TestWindowsFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowsFit.moc"
