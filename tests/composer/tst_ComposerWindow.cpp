#include "composer/ComboEntries.h"
#include "composer/ComposerWindow.h"
#include "composer/EdgePanel.h"
#include "plugin/splash/SplashWindow.h"
#include "settings/PluginSettings.h"
#include "widgets/PhotoGrid.h"
#include "widgets/PictureButton.h"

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
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimer>

#include <memory>

using mv::ComposerWindow;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

template <class T = QWidget> T* Child(const ComposerWindow& form, const char* name)
{
    T* child = form.findChild<T*>(QLatin1String(name));
    if (!child)
        qWarning("no child named %s", name);
    return child;
}

void showActive(ComposerWindow& form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

void typeAndEnter(QComboBox* field, const QString& text)
{
    field->setFocus();
    field->lineEdit()->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Closes the modal box an error report shows, keeping its text.
class ErrorBoxCloser : public QObject
{
  public:
    QStringList texts;
    ErrorBoxCloser()
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->close();
            }
        });
        timer->start(20);
    }
};

} // namespace

class TestComposerWindow : public QObject
{
    Q_OBJECT

    QString m_userData;
    QString recipientsFile() const { return m_userData + "/LastRecipients.ini"; }
    QString subjectsFile() const { return m_userData + "/LastSubjects.ini"; }

  private slots:
    void initTestCase()
    {
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        m_userData = mv::userDataFolder(*store);
        QVERIFY(m_userData.startsWith(QDir::homePath()));
    }

    void init()
    {
        QDir(m_userData).removeRecursively();
        QVERIFY(QDir().mkpath(m_userData));
    }

    // --- layout ---------------------------------------------------------------------------

    void componentSizes_data()
    {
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
        QTest::newRow("status panel") << "sbInfoPanel0" << 150 << -1;
    }
    void componentSizes()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* widget = form.findChild<QWidget*>(name);
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        if (width >= 0)
            QCOMPARE(widget->width(), width);
        if (height >= 0)
            QCOMPARE(widget->height(), height);
    }

    void windowAndStrip()
    {
        ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QString("Mailvane"));
        QCOMPARE(form.width(), 727);
        QCOMPARE(form.height() - form.menuBar()->height(), 417);
        QCOMPARE(form.font().pixelSize(), 11);
        QCOMPARE(form.PhotosList->colCount(), 1);
        QCOMPARE(form.PhotosList->defaultColWidth(), 66);
        QCOMPARE(form.PhotosList->defaultRowHeight(), 66);
        QCOMPARE(form.LBTemplateList->iconSize(), QSize(60, 60));
        QCOMPARE(form.cmbFont->maxVisibleItems(), 20);
        QCOMPARE(form.cmbFontSize->maxVisibleItems(), 20);
        form.setPhotoRowCount(0);
        QCOMPARE(form.PhotosList->rowCount(), 1);
        form.setPhotoRowCount(12);
        QCOMPARE(form.PhotosList->rowCount(), 12);
    }

    // Top to bottom: tool bar, address area, format bar, then templates | editor | photos.
    void areasInOrder()
    {
        ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto top = [&](QWidget* w) { return w->mapTo(&form, QPoint()).y(); };
        auto left = [&](QWidget* w) { return w->mapTo(&form, QPoint()).x(); };
        QVERIFY(top(form.CoolBar1) < top(form.Panel1));
        QCOMPARE(top(form.Panel1), top(form.CoolBar1) + 41);
        QCOMPARE(top(form.Panel6), top(form.Panel1) + form.Panel1->height());
        QCOMPARE(top(form.Panel11), top(form.Panel6) + 31);
        QCOMPARE(top(form.WYSIWYGEditor), top(form.Panel11));
        QCOMPARE(left(form.Panel11), 0);
        QCOMPARE(left(form.WYSIWYGEditor), 128);
        QCOMPARE(left(form.Panel10) + 93, form.width());
        QCOMPARE(left(form.Panel2) + 61, left(form.StampPanel));

        const QList<QWidget*> toolBar = {form.bSend, form.bSettings, form.bViewTemplates,
                                         form.bViewPhotos};
        const QList<QWidget*> formatBar = {
            form.AMSpeedButton1,  form.AMSpeedButton2, form.cmbFont,        form.cmbFontSize,
            form.bBold,           form.bItalic,        form.bUnderline,     form.bTextcolor,
            form.bTextBackground, form.bBackground,    form.AMSpeedButton4, form.bLeft,
            form.bCenter,         form.bRight,         form.bFit,           form.bPicture,
            form.bHyperlink,      form.bLine,          form.bBullets,       form.bNumbering,
            form.bTable,          form.bInsertCol,     form.bInsertRow,     form.bDeleteCol,
            form.bDeleteRow,      form.bSplit,         form.AMSpeedButton22};
        for (const auto* bar : {&toolBar, &formatBar}) {
            for (qsizetype i = 1; i < bar->size(); ++i)
                QVERIFY2(left(bar->at(i)) >= left(bar->at(i - 1)) + bar->at(i - 1)->width(),
                         qPrintable(bar->at(i)->objectName()));
        }
    }

    // The address area is three field heights plus 4, at any font size; the fields and labels
    // are laid out by Panel1Resize.
    void addressAreaFollowsFont_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("designed 11 pixels") << 11;
        QTest::newRow("large 20 pixels") << 20;
    }
    void addressAreaFollowsFont()
    {
        QFETCH(int, pixelSize);
        ComposerWindow form;
        QFont font = form.font();
        font.setPixelSize(pixelSize);
        form.setFont(font);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int fieldHeight = QFontMetrics(font).height() + 8;
        QCOMPARE(form.cbTo->height(), fieldHeight);
        QCOMPARE(form.Panel1->height(),
                 form.cbTo->height() + form.cbCC->height() + form.cbSubject->height() + 4);
        QCOMPARE(form.cbTo->geometry(), QRect(1, 1, form.StampPanel->width() - 2, fieldHeight));
        QCOMPARE(form.cbCC->geometry(),
                 QRect(1, 1 + fieldHeight + 1, form.StampPanel->width() - 2, fieldHeight));
        QCOMPARE(form.cbSubject->geometry(),
                 QRect(1, 1 + 2 * (fieldHeight + 1), form.StampPanel->width() - 2, fieldHeight));
        // Everything fits inside the area.
        QVERIFY(form.cbSubject->geometry().bottom() < form.StampPanel->height());
        for (QLabel* label : {form.lbTo, form.lbCC, form.lbSubject}) {
            QComboBox* field = label == form.lbTo   ? form.cbTo
                               : label == form.lbCC ? form.cbCC
                                                    : form.cbSubject;
            QCOMPARE(label->geometry(), QRect(3, field->y(), 61, field->height()));
        }
        // Widening the window widens the fields.
        form.resize(form.width() + 100, form.height());
        QTRY_COMPARE(form.cbSubject->width(), form.StampPanel->width() - 2);
    }

    void captionsHintsAndColours()
    {
        ComposerWindow form;
        QCOMPARE(form.lbTo->text(), QString(" To:"));
        QCOMPARE(form.lbCC->text(), QString(" CC:"));
        QCOMPARE(form.lbSubject->text(), QString(" Subject:"));
        QCOMPARE(form.Label1->text(), QString("  Templates"));
        QCOMPARE(form.Label2->text(), QString("  Images"));
        QCOMPARE(form.bSend->captionEx(), QString("Send Mail"));
        QVERIFY(form.bSend->showCaption());
        QCOMPARE(form.bSettings->toolTip(), QString("Settings"));
        QCOMPARE(form.bViewTemplates->toolTip(), QString("Hide/Show Templates"));
        QCOMPARE(form.bViewPhotos->toolTip(), QString("Show/Hide photos"));
        QCOMPARE(form.bViewTemplates->groupIndex(), 17);
        QCOMPARE(form.bViewPhotos->groupIndex(), 16);
        QVERIFY(form.bViewTemplates->isChecked());
        QVERIFY(form.bViewPhotos->isChecked());
        for (QLabel* header : {form.Label1, form.Label2}) {
            QVERIFY(header->autoFillBackground());
            QCOMPARE(header->palette().color(QPalette::WindowText), QColor(234, 234, 234));
            QCOMPARE(header->palette().color(QPalette::Window),
                     form.palette().color(QPalette::Dark));
            QCOMPARE(header->font().pixelSize(), 11);
        }
        QCOMPARE(form.WYSIWYGEditor->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(form.WYSIWYGEditor->document()->documentMargin(), 0.0);
    }

    void menus()
    {
        ComposerWindow form;
        QStringList seen;
        for (QAction* menuAction : form.menuBar()->actions()) {
            QStringList items;
            for (QAction* item : menuAction->menu()->actions())
                items << (item->isSeparator() ? "-" : item->text());
            seen << menuAction->text() + ": " + items.join(", ");
        }
        QCOMPARE(seen, QStringList({"File: Send Mail, -, Exit", "View: Show Templates, Show Images",
                                    "Help: About Mailvane"}));
        QVERIFY(form.mb1->isCheckable() && form.mb1->isChecked());
        QVERIFY(form.mb2->isCheckable() && form.mb2->isChecked());
        QCOMPARE(form.AboutMailvane1->objectName(), QString("AboutMailvane1"));
        QCOMPARE(form.N1->objectName(), QString("N1"));
    }

    // No tool button comes up blank: each has a picture with visible pixels.
    void everyToolButtonHasAPicture()
    {
        ComposerWindow form;
        const auto buttons = form.findChildren<mv::PictureButton*>();
        QCOMPARE(buttons.size(), 4 + 25);
        for (const mv::PictureButton* button : buttons) {
            const QImage& picture = button->BM32();
            QVERIFY2(!picture.isNull(), qPrintable(button->objectName()));
            int visible = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x)
                    visible += qAlpha(picture.pixel(x, y)) > 0;
            }
            QVERIFY2(visible > picture.width(), qPrintable(button->objectName()));
        }
    }

    // --- commands ---------------------------------------------------------------------------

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
        ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const bool templates = control == "bViewTemplates" || control == "mb1";
        QWidget* panel = templates ? form.Panel11 : form.Panel10;
        mv::PictureButton* button = templates ? form.bViewTemplates : form.bViewPhotos;
        QAction* check = templates ? form.mb1 : form.mb2;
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
        ComposerWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.bViewTemplates->click();
        form.mb2->trigger();
        QVERIFY(!form.Panel11->isVisible());
        QVERIFY(!form.Panel10->isVisible());
        QTRY_COMPARE(form.WYSIWYGEditor->width(), form.width());
        QCOMPARE(form.WYSIWYGEditor->mapTo(&form, QPoint()).x(), 0);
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
        ComposerWindow form;
        showActive(form);
        auto* widget = form.findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void exitCloses()
    {
        ComposerWindow form;
        showActive(form);
        form.Exit1->trigger();
        QVERIFY(!form.isVisible());
    }

    void firstActivationClosesSplashOnce()
    {
        QVERIFY(mv::buildSplashWindow());
        ComposerWindow form;
        QVERIFY(mv::SplashWindow());
        showActive(form);
        QTRY_VERIFY(!mv::SplashWindow());
        // A later activation does not run the first-activation steps again.
        QVERIFY(mv::buildSplashWindow());
        form.hide();
        showActive(form);
        QVERIFY(mv::SplashWindow());
        mv::destroySplashWindow();
    }

    void minimisingForwardsToHostWindow()
    {
        QWidget host;
        host.setObjectName("HostWindow");
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ComposerWindow form;
        form.HostWindow = host.winId();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!host.isMinimized());
        form.showMinimized();
        QTRY_VERIFY(host.isMinimized());
    }

    // Without a host window, or with one this process does not know on a platform without a
    // window system, minimising does nothing else.
    void minimisingWithoutReachableHost_data()
    {
        QTest::addColumn<quintptr>("hostWindow");
        QTest::newRow("none") << quintptr(0);
        QTest::newRow("foreign") << quintptr(0x7fff1234);
    }
    void minimisingWithoutReachableHost()
    {
        QFETCH(quintptr, hostWindow);
        QWidget bystander;
        bystander.show();
        ComposerWindow form;
        form.HostWindow = hostWindow;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.showMinimized();
        QVERIFY(form.isMinimized());
        QVERIFY(!bystander.isMinimized());
    }

    void resetEditorPage()
    {
        ComposerWindow form;
        QTextFrame* root = form.WYSIWYGEditor->document()->rootFrame();
        QTextFrameFormat page = root->frameFormat();
        page.setBackground(Qt::yellow);
        root->setFrameFormat(page);
        form.resetEditorPage();
        const QTextFrameFormat reset = root->frameFormat();
        QCOMPARE(reset.margin(), 5.0);
        QCOMPARE(reset.background().style(), Qt::NoBrush);
    }

    // --- address and subject fields -------------------------------------------------------

    void firstRunWithoutHistory()
    {
        {
            ComposerWindow form;
            QCOMPARE(mv::ComboEntries(*form.cbTo), QStringList{""});
            QCOMPARE(form.cbCC->count(), 0);
            QCOMPARE(form.cbSubject->count(), 0);
            showActive(form);
            typeAndEnter(form.cbTo, "ann@example.org");
            QCOMPARE(mv::ComboEntries(*form.cbTo), QStringList({"ann@example.org", ""}));
            QCOMPARE(form.cbTo->currentText(), QString("ann@example.org"));
            QCOMPARE(form.cbTo->lineEdit()->selectedText(), QString("ann@example.org"));
        }
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("ann@example.org\r\n\r\n"));
        QVERIFY(QFile::exists(subjectsFile()));
        QCOMPARE(fileBytes(subjectsFile()), QByteArray());
    }

    void historyLoadsIntoFields()
    {
        writeBytes(recipientsFile(), "ann@example.org\r\nbob@example.org\n");
        writeBytes(subjectsFile(), "Holiday\rBirthday\r\n");
        ComposerWindow form;
        QCOMPARE(mv::ComboEntries(*form.cbTo), QStringList({"ann@example.org", "bob@example.org"}));
        QCOMPARE(form.cbTo->currentText(), QString("ann@example.org"));
        QCOMPARE(mv::ComboEntries(*form.cbCC), mv::ComboEntries(*form.cbTo));
        QCOMPARE(form.cbCC->currentText(), QString());
        QCOMPARE(mv::ComboEntries(*form.cbSubject), QStringList({"Holiday", "Birthday"}));
        QCOMPARE(form.cbSubject->currentText(), QString());
    }

    void unreadableHistoryLeavesDesignedLists()
    {
        QVERIFY(QDir(m_userData).mkdir("LastRecipients.ini"));
        writeBytes(subjectsFile(), "Holiday\r\n");
        ErrorBoxCloser closer;
        {
            ComposerWindow form;
            QCOMPARE(mv::ComboEntries(*form.cbTo), QStringList{""});
            QCOMPARE(mv::ComboEntries(*form.cbSubject), QStringList{"Holiday"});
        }
        // The recipients' file could not be written over the folder; that error is reported.
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY(closer.texts.first().contains("LastRecipients.ini"));
    }

    void caseOnlyDifferenceMovesEntry()
    {
        writeBytes(recipientsFile(), "x@example.org\r\nAnn@Example.org\r\n");
        ComposerWindow form;
        showActive(form);
        // Set as a paste would, without completion rewriting the text while it is typed.
        form.cbTo->setFocus();
        form.cbTo->lineEdit()->setText("ann@example.ORG");
        QTest::keyClick(form.cbTo, Qt::Key_Return);
        QCOMPARE(mv::ComboEntries(*form.cbTo), QStringList({"Ann@Example.org", "x@example.org"}));
        QCOMPARE(form.cbTo->currentText(), QString("ann@example.ORG"));
    }

    void longHistoryShrinksOnlyWhenAdding()
    {
        QVERIFY(QFile::copy(TEST_DATA_DIR "/composer/sixty-recipients.ini", recipientsFile()));
        ComposerWindow form;
        QCOMPARE(form.cbTo->count(), 60);
        QCOMPARE(form.cbCC->count(), 60);
        showActive(form);
        typeAndEnter(form.cbTo, "new@example.org");
        QCOMPARE(form.cbTo->count(), 40);
        QCOMPARE(form.cbTo->itemText(0), QString("new@example.org"));
        QCOMPARE(form.cbTo->itemText(39), QString("person39@example.org"));
        QCOMPARE(form.cbCC->count(), 60);
    }

    void fortyFirstEntryPushesOldestOut()
    {
        ComposerWindow form;
        showActive(form);
        for (int i = 1; i <= 41; ++i)
            typeAndEnter(form.cbSubject, QString("subject %1").arg(i));
        QCOMPARE(form.cbSubject->count(), 40);
        QCOMPARE(form.cbSubject->itemText(0), QString("subject 41"));
        QCOMPARE(form.cbSubject->itemText(39), QString("subject 2"));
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
        QTest::newRow("top entry never offered")
            << QByteArray("anna@a.org\r\nbob@b.org\r\n") << "ann"
            << "ann"
            << "";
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
        ComposerWindow form;
        showActive(form);
        form.cbTo->setFocus();
        form.cbTo->lineEdit()->clear();
        QTest::keyClicks(form.cbTo, typed);
        QCOMPARE(form.cbTo->currentText(), text);
        QCOMPARE(form.cbTo->lineEdit()->selectedText(), selected);
        if (!selected.isEmpty())
            QCOMPARE(form.cbTo->lineEdit()->cursorPosition(), int(text.size()));
    }

    void backspaceAfterCompletionIsNotCompletedAgain()
    {
        writeBytes(recipientsFile(), "anna@a.org\r\nanne@b.org\r\n");
        ComposerWindow form;
        showActive(form);
        form.cbTo->setFocus();
        form.cbTo->lineEdit()->clear();
        QTest::keyClicks(form.cbTo, "ann");
        QCOMPARE(form.cbTo->currentText(), QString("anne@b.org"));
        QTest::keyClick(form.cbTo, Qt::Key_Backspace);
        QCOMPARE(form.cbTo->currentText(), QString("ann"));
        QCOMPARE(form.cbTo->lineEdit()->selectedText(), QString());
        // The next letter completes again.
        QTest::keyClicks(form.cbTo, "e");
        QCOMPARE(form.cbTo->currentText(), QString("anne@b.org"));
    }

    void ccEntriesAreNotKept()
    {
        writeBytes(recipientsFile(), "ann@example.org\r\n");
        {
            ComposerWindow form;
            showActive(form);
            typeAndEnter(form.cbCC, "cc@example.org");
            QCOMPARE(mv::ComboEntries(*form.cbCC),
                     QStringList({"cc@example.org", "ann@example.org"}));
        }
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("ann@example.org\r\n"));
        ComposerWindow next;
        QCOMPARE(mv::ComboEntries(*next.cbCC), QStringList{"ann@example.org"});
    }

    void leavingFieldRemembersText()
    {
        ComposerWindow form;
        showActive(form);
        form.cbSubject->setFocus();
        QTest::keyClicks(form.cbSubject, "Holiday photos");
        form.WYSIWYGEditor->setFocus();
        QTRY_COMPARE(mv::ComboEntries(*form.cbSubject), QStringList{"Holiday photos"});
        QCOMPARE(form.cbSubject->currentText(), QString("Holiday photos"));
    }

    // --- creation and destruction ----------------------------------------------------------

    // A run that fails before the window is shown still creates and destroys it: the history is
    // written and the working folder emptied and removed.
    void failedRunWritesHistoryAndRemovesWorkingFolder()
    {
        QString workingFolder;
        {
            ComposerWindow form;
            workingFolder = form.workingFolder();
            QVERIFY(QFileInfo(workingFolder).isDir());
            QVERIFY(QFileInfo(form.settingsFolder()).isDir());
            QCOMPARE(form.userDataFolder(), m_userData);
            writeBytes(workingFolder + "/message.htm", "<html></html>");
            form.cbSubject->setEditText("Unsent");
        }
        QVERIFY(!QFileInfo::exists(workingFolder));
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("\r\n"));
        QVERIFY(QFile::exists(subjectsFile()));
    }

    // Saving the history fails (a folder stands where the file goes): the error is reported
    // once and the working folder is still removed.
    void historyWriteErrorStillRemovesWorkingFolder()
    {
        QVERIFY(QDir(m_userData).mkdir("LastSubjects.ini"));
        ErrorBoxCloser closer;
        QString workingFolder;
        {
            ComposerWindow form;
            workingFolder = form.workingFolder();
            writeBytes(workingFolder + "/photo.jpg", "x");
        }
        QVERIFY(!QFileInfo::exists(workingFolder));
        QCOMPARE(fileBytes(recipientsFile()), QByteArray("\r\n"));
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY(closer.texts.first().contains("LastSubjects.ini"));
    }
};

QTEST_MAIN(TestComposerWindow)
#include "tst_ComposerWindow.moc"
