#include "composer/ComposerWindow.h"
#include "composer/MessageSender.h"
#include "composer/TemplateApplier.h"
#include "editor/MessageEditor.h"
#include "widgets/PhotoGrid.h"
#include "widgets/PictureButton.h"
#include "widgets/SplashWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextEdit>
#include <QTextFrame>

namespace mv {

namespace {

QAction* addNamedAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* addNamedMenu(QMenuBar* bar, const char* name, const QString& title)
{
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// The status bar's panel that says what the last send did; made on the first send.
QLabel* sendResultPanel(QStatusBar* bar)
{
    auto* panel = bar->findChild<QLabel*>(QStringLiteral("sbInfoPanel1"));
    if (!panel) {
        panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbInfoPanel1"));
        bar->addWidget(panel, 1);
    }
    return panel;
}

// F6 and Shift+F6 go from area to area (address fields, templates, message, photos), as on
// other desktops; hidden areas are passed over.
void focusNextArea(const QList<QWidget*>& areas, bool forward)
{
    const QWidget* focused = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        if (focused && (areas[i] == focused || areas[i]->isAncestorOf(focused)))
            at = i;
    }
    for (qsizetype step = 1; step <= areas.size(); ++step) {
        const qsizetype next =
            (at + (forward ? step : areas.size() - step) + areas.size()) % areas.size();
        if (areas[next]->isVisible() && areas[next]->isEnabled()) {
            areas[next]->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

// Shift+F10 opens the menu of the control with the focus at its caret, as the Menu key does
// where the keyboard has one: the editor's commands that the format bar's buttons (which take no
// focus) offer are in its menu.
void openFocusMenu()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (!focused->rect().contains(at))
        at = focused->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
    QApplication::sendEvent(focused, &event);
}

QAction* addKey(QWidget* window, const char* name, const QKeySequence& key)
{
    auto* action = new QAction(window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

} // namespace

// Every menu and item has a mnemonic: Alt+F opens "File", and within a menu a letter picks the
// item. F10 opens the first menu, as on other desktops.
void ComposerWindow::setupMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = addNamedMenu(menuBar(), "File1", tr("&File"));
    m_controls.sendMailAction = addNamedAction(file, "SendMailvane1", tr("&Send Mail"));
    m_controls.sendMailAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    m_controls.settingsAction = addNamedAction(file, "MailSettings1", tr("Mail Se&ttings..."));
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    m_controls.exitAction = addNamedAction(file, "Exit1", tr("E&xit"));

    QMenu* view = addNamedMenu(menuBar(), "View1", tr("&View"));
    m_controls.showTemplatesAction = addNamedAction(view, "mb1", tr("Show &Templates"));
    m_controls.showPhotosAction = addNamedAction(view, "mb2", tr("Show &Images"));

    QMenu* help = addNamedMenu(menuBar(), "Help1", tr("&Help"));
    m_controls.aboutAction = addNamedAction(help, "AboutMailvane1", tr("&About Mailvane"));

    QAction* firstMenuKey = addKey(this, "OpenMenuKey", QKeySequence(Qt::Key_F10));
    QAction* nextAreaKey = addKey(this, "NextAreaKey", QKeySequence(Qt::Key_F6));
    QAction* previousAreaKey =
        addKey(this, "PreviousAreaKey", QKeySequence(Qt::SHIFT | Qt::Key_F6));
    QAction* focusMenuKey = addKey(this, "ContextMenuKey", QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(focusMenuKey, &QAction::triggered, this, [] { openFocusMenu(); });
    const auto areas = [this] {
        return QList<QWidget*>{m_controls.toField, m_controls.templateList, m_controls.editor,
                               m_controls.photoStrip};
    };
    connect(nextAreaKey, &QAction::triggered, this, [areas] { focusNextArea(areas(), true); });
    connect(previousAreaKey, &QAction::triggered, this, [areas] { focusNextArea(areas(), false); });

    connect(m_controls.exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_controls.aboutAction, &QAction::triggered, this, [] { showAboutBox(); });
    connect(firstMenuKey, &QAction::triggered, this, &ComposerWindow::openFirstMenu);
}

void ComposerWindow::openFirstMenu()
{
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty())
        menuBar()->setActiveAction(menus.first());
}

// One checkable action per side panel drives both its View menu item and its tool button: the
// button shows the action's checked state and clicking either toggles it.
void ComposerWindow::setupViewToggles()
{
    const std::tuple<QAction*, PictureButton*, QWidget*> toggles[] = {
        {m_controls.showTemplatesAction, m_controls.templatesToggle, m_controls.templatePanel},
        {m_controls.showPhotosAction, m_controls.photosToggle, m_controls.photoPanel}};
    for (const auto& [action, button, panel] : toggles) {
        action->setCheckable(true);
        action->setChecked(true);
        // The button's hint; menus do not show it.
        action->setToolTip(button->toolTip());
        button->setAllowAllUp(true);
        button->setDefaultAction(action);
        connect(action, &QAction::toggled, panel, &QWidget::setVisible);
    }
}

bool ComposerWindow::handleWindowKey(int key)
{
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

// Escape, "Exit" and the close box all end here. A message the user has written would be lost
// with one key, so closing asks first, unless nothing would be lost: an empty editor, or the
// message just as it was sent.
void ComposerWindow::closeEvent(QCloseEvent* e)
{
    if (isVisible() && holdsUnsentMessage() && !confirmDiscard()) {
        e->ignore();
        return;
    }
    GuardedEvents<QMainWindow>::closeEvent(e);
}

// Text or pictures in the editor (a picture is an object character of the plain text), other
// than what was last sent.
bool ComposerWindow::holdsUnsentMessage() const
{
    const QTextDocument* document = m_controls.editor->document();
    if (document->toPlainText().trimmed().isEmpty())
        return false;
    return m_sentDocument.isEmpty() || document->toHtml() != m_sentDocument;
}

bool ComposerWindow::confirmDiscard()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mailvane"), tr("Discard this message?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("DiscardMessageBox"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// "bSend", "Send Mail" and "bSettings". A send that went says so in the status bar, and the
// message as sent is no loss when the composer closes.
void ComposerWindow::connectSending()
{
    const auto send = [this] { m_sender->send(); };
    connect(m_controls.sendButton, &QAbstractButton::clicked, this, send);
    connect(m_controls.sendMailAction, &QAction::triggered, this, send);
    connect(m_controls.settingsButton, &QAbstractButton::clicked, m_sender,
            &MessageSender::editSettings);
    connect(m_controls.settingsAction, &QAction::triggered, m_sender, &MessageSender::editSettings);
    connect(m_sender, &MessageSender::sendStarted, this,
            [this] { sendResultPanel(m_controls.statusBar)->clear(); });
    connect(m_sender, &MessageSender::sent, this, [this](const QString& text) {
        m_sentDocument = m_controls.editor->document()->toHtml();
        // The message is out: its draft goes.
        saveDraft();
        sendResultPanel(m_controls.statusBar)->setText(text);
    });
    connect(m_sender, &MessageSender::sizeLimitChanged, this, &ComposerWindow::updateMessageSize);
}

} // namespace mv
