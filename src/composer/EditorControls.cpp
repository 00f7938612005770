#include "composer/EditorControls.h"

#include "composer/ComboEntries.h"
#include "composer/FormatBar.h"
#include "composer/PlacedPictures.h"
#include "editor/MessageEditor.h"
#include "editor/SpellHighlighter.h"
#include "editor/TextEditing.h"
#include "editor/core/TypedAddress.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextBlock>
#include <QUrl>

namespace mv {

namespace {

using Action = EditorActions::Action;
using Button = FormatBar::Button;

constexpr std::pair<Button, Action> kButtonActions[] = {
    {Button::Undo, Action::Undo},
    {Button::Redo, Action::Redo},
    {Button::Bold, Action::Bold},
    {Button::Italic, Action::Italic},
    {Button::Underline, Action::Underline},
    {Button::TextColour, Action::TextColour},
    {Button::TextBackgroundColour, Action::TextBackgroundColour},
    {Button::ParagraphBackgroundColour, Action::ParagraphColour},
    {Button::PageBackground, Action::PageBackground},
    {Button::AlignLeft, Action::AlignLeft},
    {Button::AlignCentre, Action::AlignCentre},
    {Button::AlignRight, Action::AlignRight},
    {Button::Justify, Action::Justify},
    {Button::InsertPicture, Action::InsertPicture},
    {Button::InsertHyperlink, Action::InsertHyperlink},
    {Button::InsertHorizontalLine, Action::InsertHorizontalLine},
    {Button::Bullets, Action::Bullets},
    {Button::Numbering, Action::Numbering},
    {Button::InsertTable, Action::InsertTable},
    {Button::InsertColumn, Action::InsertColumnLeft},
    {Button::InsertRow, Action::InsertRowsAbove},
    {Button::DeleteColumns, Action::DeleteColumns},
    {Button::DeleteRows, Action::DeleteRows},
    {Button::SplitCells, Action::SplitCells},
    {Button::MergeCells, Action::MergeCells},
};
static_assert(std::size(kButtonActions) == FormatBar::kButtonCount);

constexpr std::pair<Action, Button> kColourCallers[] = {
    {Action::ParagraphColour, Button::ParagraphBackgroundColour},
    {Action::TextColour, Button::TextColour},
    {Action::TextBackgroundColour, Button::TextBackgroundColour},
};

// The message's own font, which mail clients have everywhere.
const char* const kMessageFontFamily = "Arial";
constexpr int kMessageFontPoints = 10;

// The file of words the user added to the dictionary, in the user data folder.
const char* const kPersonalWordsFile = "PersonalDictionary.txt";

// Runs a handler for the events of one object.
class EventHook : public QObject
{
  public:
    using Handler = std::function<bool(QEvent*)>;
    EventHook(QObject* watched, Handler handler) : QObject(watched), m_handler(std::move(handler))
    {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_handler(event); }

  private:
    Handler m_handler;
};

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QString sizeText(qreal points)
{
    return QString::number(qRound(points * 10) / 10.0);
}

// The caret's font as the editor shows it: its own properties over the document's font.
QFont caretFont(const QTextEdit& editor)
{
    const QTextCharFormat format = editor.currentCharFormat();
    QFont font = format.font().resolve(editor.document()->defaultFont());
    if (!format.fontFamilies().toStringList().isEmpty())
        font.setFamilies(format.fontFamilies().toStringList());
    return font;
}

qreal caretPointSize(const QTextEdit& editor)
{
    const QFont font = caretFont(editor);
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A template may give sizes in pixels.
    return font.pixelSize() * 72.0 / editor.logicalDpiY();
}

QString caretFamily(const QTextEdit& editor)
{
    const QFont font = caretFont(editor);
    return font.families().isEmpty() ? font.family() : font.families().first();
}

// The desktop's languages in order, as the locale gives them ("C" when it names none).
QStringList desktopLanguages()
{
    QStringList languages = QLocale::system().uiLanguages();
    languages.append(QLocale::system().name());
    return languages;
}

} // namespace

EditorControls::EditorControls(QWidget* window, MessageEditor* editor, FormatBar* formatBar,
                               QComboBox* subject, PlacedPictures* placed,
                               const PluginFolders* folders,
                               std::unique_ptr<EditorActions> editorActions)
    : QObject(window), m_window(window), m_editor(editor), m_formatBar(formatBar),
      m_subjectField(subject), m_placed(placed), m_folders(folders),
      m_editorActions(std::move(editorActions))
{
    if (!m_editorActions)
        m_editorActions = std::make_unique<EditorActions>();
    configureEditor();
    m_editorActions->setEditor(m_editor);
    bindFormatBar();
    connectFontControls();

    connect(m_editorActions.get(), &EditorActions::aboutToCut, this,
            [this] { forgetPictures(picturesToBeRemoved(m_editor->textCursor(), false)); });
    connect(m_editorActions.get(), &EditorActions::pictureInserted, this,
            [this](const QString& name) { recordInsertedPictures({name}); });
    connect(m_editorActions.get(), &EditorActions::colourPickerShown, this,
            &EditorControls::colourPickerShown);
    connect(m_editorActions.get(), &EditorActions::colourPickerHidden, this,
            &EditorControls::colourPickerHidden);
}

void EditorControls::configureEditor()
{
    m_editor->setFont(QFont(QLatin1String(kMessageFontFamily), kMessageFontPoints));
    m_editor->setAcceptRichText(true);
    m_editor->setKeyHandler([this](QKeyEvent* key) { return handleEditorKey(key); });
    m_editor->setContextMenuFactory([this](const QTextCursor& at) { return createMenu(at); });
    m_editor->setPastedPictureFilter(
        [this](const QString& name) { return acceptPastedPicture(name); });
    connect(m_editor, &MessageEditor::picturesInserted, this,
            &EditorControls::recordInsertedPictures);
    connect(m_editor, &MessageEditor::linkActivated, this, &EditorControls::followLink);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this,
            &EditorControls::editorSelectionChanged);
    connect(m_editor, &QTextEdit::selectionChanged, this, &EditorControls::editorSelectionChanged);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this,
            &EditorControls::syncFontControls);
    // The size shown follows every change of the document: typing, removing, Undo and Redo.
}

void EditorControls::bindFormatBar()
{
    for (const auto& [button, action] : kButtonActions)
        m_formatBar->button(button)->setDefaultAction(m_editorActions->action(action));
}

// cmbFont and cmbFontSize apply what the user picks from their lists, and what was typed when
// Enter is pressed or the focus leaves them.
void EditorControls::connectFontControls()
{
    QFontComboBox* names = m_formatBar->fontList();
    QComboBox* sizes = m_formatBar->fontSizeList();
    names->setInsertPolicy(QComboBox::NoInsert);
    sizes->setInsertPolicy(QComboBox::NoInsert);
    connect(names, &QComboBox::activated, this, [this] { fontNameChosen(false); });
    connect(sizes, &QComboBox::activated, this, [this] { fontSizeChosen(false); });
    const std::pair<QComboBox*, void (EditorControls::*)(bool)> controls[] = {
        {names, &EditorControls::fontNameChosen}, {sizes, &EditorControls::fontSizeChosen}};
    for (const auto& entry : controls) {
        QComboBox* control = entry.first;
        const auto chosen = entry.second;
        auto handler = [this, chosen](QEvent* event) {
            if (event->type() == QEvent::KeyPress &&
                isEnter(static_cast<QKeyEvent*>(event)->key())) {
                (this->*chosen)(false);
                return true;
            }
            if (event->type() == QEvent::FocusOut &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                (this->*chosen)(true);
            return false;
        };
        new EventHook(control, handler);
        if (control->lineEdit())
            new EventHook(control->lineEdit(), handler);
    }
}

EditorControls::~EditorControls() = default;

void EditorControls::open(const QString& userDataFolder)
{
    bindColourActions();
    syncFontControls();
    setupSpellChecking(userDataFolder);
}

// The three colour actions hold their caller buttons down while their picker is open.
void EditorControls::bindColourActions()
{
    for (const auto& [action, button] : kColourCallers)
        m_editorActions->setCallerButton(action, m_formatBar->button(button));
}

void EditorControls::colourPickerShown(QAction* action)
{
    for (const auto& [colour, button] : kColourCallers) {
        if (m_editorActions->action(colour) != action || !m_editorActions->callerButton(colour))
            continue;
        // The button shows its action's state: a checked action is a button held down.
        action->setCheckable(true);
        action->setChecked(true);
    }
}

void EditorControls::colourPickerHidden(QAction* action)
{
    for (const auto& [colour, button] : kColourCallers) {
        if (m_editorActions->action(colour) != action || !m_editorActions->callerButton(colour))
            continue;
        action->setChecked(false);
        action->setCheckable(false);
    }
}

// Brings the font lists in line with the text style at the caret, without applying anything.
void EditorControls::syncFontControls()
{
    m_fontControlsSyncing = true;
    const auto done = qScopeGuard([this] { m_fontControlsSyncing = false; });
    QFontComboBox* names = m_formatBar->fontList();
    const QString family = caretFamily(*m_editor);
    const int index = names->findText(family, Qt::MatchFixedString);
    if (index >= 0)
        names->setCurrentIndex(index);
    names->setEditText(index >= 0 ? names->itemText(index) : family);
    fontNameChosen(false);
    m_formatBar->fontSizeList()->setEditText(sizeText(caretPointSize(*m_editor)));
}

void EditorControls::listFontSizes(const QString& family)
{
    QComboBox* sizes = m_formatBar->fontSizeList();
    const QString text = sizes->currentText();
    QList<int> points = QFontDatabase::pointSizes(family);
    if (points.isEmpty())
        points = QFontDatabase::standardSizes();
    QStringList items;
    for (int size : points)
        items.append(QString::number(size));
    if (items == comboEntries(*sizes))
        return;
    const QSignalBlocker quiet(sizes);
    sizes->clear();
    sizes->addItems(items);
    sizes->setCurrentIndex(-1);
    sizes->setEditText(text);
}

// cmbFontClick: the typed or chosen name, if it names a font, for the selection.
void EditorControls::fontNameChosen(bool leaving)
{
    QFontComboBox* names = m_formatBar->fontList();
    const QString typed = names->currentText().trimmed();
    listFontSizes(typed);
    if (m_fontControlsSyncing)
        return;
    // Leaving the list unchanged applies nothing.
    if (leaving && typed.compare(caretFamily(*m_editor), Qt::CaseInsensitive) == 0)
        return;
    const int index = names->findText(typed, Qt::MatchFixedString);
    if (index < 0) {
        QApplication::beep();
        syncFontControls();
    } else {
        const QString family = names->itemText(index);
        {
            const QSignalBlocker quiet(names);
            names->setCurrentIndex(index);
        }
        m_editorActions->applyFontFamily(family);
    }
    if (!leaving)
        m_editor->setFocus();
}

// cmbFontSizeClick: the typed or chosen size in points, if it is a number, for the selection.
void EditorControls::fontSizeChosen(bool leaving)
{
    if (m_fontControlsSyncing)
        return;
    const QString text = m_formatBar->fontSizeList()->currentText().trimmed();
    bool number = false;
    const double points = text.toDouble(&number);
    if (leaving && number && qFuzzyCompare(points, caretPointSize(*m_editor)))
        return;
    if (!number || points < 1 || points > 1000) {
        QApplication::beep();
        syncFontControls();
    } else {
        m_editorActions->applyFontPointSize(points);
    }
    if (!leaving)
        m_editor->setFocus();
}

// WYSIWYGEditorKeyDown: before the editor handles a key.
bool EditorControls::handleEditorKey(QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((isEnter(key->key()) || key->key() == Qt::Key_Space) &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        completeTypedAddress();
        QTextCursor cursor = m_editor->textCursor();
        // Only at a link's end: a blank typed inside a link's text stays part of it.
        QTextCursor next(cursor);
        const bool insideLink = !cursor.atBlockEnd() &&
                                next.movePosition(QTextCursor::NextCharacter) &&
                                next.charFormat().isAnchor() &&
                                next.charFormat().anchorHref() == cursor.charFormat().anchorHref();
        if (!cursor.hasSelection() && !insideLink) {
            endLinkAtCursor(cursor);
            m_editor->setTextCursor(cursor);
        }
        return false;
    }
    if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        forgetPictures(picturesToBeRemoved(m_editor->textCursor(), true));
        return false;
    }
    if (key->matches(QKeySequence::Cut))
        forgetPictures(picturesToBeRemoved(m_editor->textCursor(), false));
    return false;
}

// A web or mail address typed just before the caret becomes a link.
void EditorControls::completeTypedAddress()
{
    const QTextCursor caret = m_editor->textCursor();
    if (caret.hasSelection())
        return;
    const QTextBlock block = caret.block();
    const std::optional<TypedAddress> address =
        typedAddressBefore(block.text(), caret.positionInBlock());
    if (!address)
        return;
    QTextCursor word(block);
    word.setPosition(block.position() + int(address->start));
    word.setPosition(block.position() + int(address->start + address->length),
                     QTextCursor::KeepAnchor);
    if (word.charFormat().isAnchor())
        return;
    insertHyperlink(word, word.selectedText(), address->target);
}

// WYSIWYGEditorJump: the target is shown, and only web and mail addresses are opened.
void EditorControls::followLink(const QString& target)
{
    //: Title of the box that shows a link's address when the user follows the link.
    QMessageBox box(QMessageBox::NoIcon, tr("Link!"), target, QMessageBox::Ok, m_window);
    box.setObjectName(QStringLiteral("LinkBox"));
    // The address is whatever the message says: shown as text, never as a link of its own
    // that the box would open past the rule below.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("mailto")))
        QDesktopServices::openUrl(url);
}

// WYSIWYGEditorSelect: the picture at the start of the selection, or just after the caret.
void EditorControls::editorSelectionChanged()
{
    m_selectedPictureName.clear();
    m_pictureSelected = false;
    const QTextCursor cursor = m_editor->textCursor();
    QTextCursor first(m_editor->document());
    first.setPosition(cursor.selectionStart());
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (first.selectedText() != QString(QChar::ObjectReplacementCharacter) ||
        !first.charFormat().isImageFormat())
        return;
    m_selectedPictureName = first.charFormat().toImageFormat().name();
    m_pictureSelected = !m_selectedPictureName.isEmpty();
}

// ForgetSelectedPicture: the first entry of the placed files with the selected picture's name
// goes, with its host item.
void EditorControls::forgetSelectedPicture()
{
    if (!m_selectedPictureName.isEmpty() && m_placed->removeFirst(m_selectedPictureName)) {
        m_selectedPictureName.clear();
        m_pictureSelected = false;
    }
}

// Delete and Ctrl+X forget every picture they remove.
void EditorControls::forgetPictures(const QStringList& names)
{
    if (names.isEmpty())
        return;
    for (const QString& name : names) {
        m_selectedPictureName = name;
        forgetSelectedPicture();
    }
    editorSelectionChanged();
}

// WYSIWYGEditorItemAction: pictures the editor inserted itself (the picture command, pasted or
// dropped rich text) are recorded as not coming from the host. Qt's editor reports no inserted
// items, so the editor reports these two ways in; insertPhotoFile records its own, and pictures
// back through undo or a template's are not new.
void EditorControls::recordInsertedPictures(const QStringList& names)
{
    for (const QString& name : names) {
        const QString path =
            name.startsWith(QLatin1String("file:")) ? QUrl(name).toLocalFile() : name;
        // A design's picture (named relative to the working folder) is the template's.
        if (!QFileInfo(path).isAbsolute())
            continue;
        m_placed->add(path, -1);
    }
}

// Pictures in pasted rich text stay when they are already the message's (copied within the
// editor): placed files, or files in the working folder. Others, chosen by whoever made the
// text, could send any picture of the user's without the user noticing.
bool EditorControls::acceptPastedPicture(const QString& name) const
{
    QString path = name.startsWith(QLatin1String("file:")) ? QUrl(name).toLocalFile() : name;
    // Paths are compared exactly: "PHOTO.JPG" is another file than the placed "photo.jpg".
    if (m_placed->contains(path))
        return true;
    if (m_folders->WorkingFolder.isEmpty())
        return false;
    const QDir folder(m_folders->WorkingFolder);
    const QString canonical = QFileInfo(folder.filePath(path)).canonicalFilePath();
    const QString root = folder.canonicalPath();
    return !canonical.isEmpty() && !root.isEmpty() && canonical.startsWith(root + QLatin1Char('/'));
}

// RVAPopupMenu1, with the spelling of the word under the mouse first.
QMenu* EditorControls::createMenu(const QTextCursor& at)
{
    QMenu* menu = m_editorActions->createContextMenu(m_editor);
    if (!m_spellChecker) {
        addNoDictionaryItem(menu, SpellChecker::wantedLanguage(desktopLanguages()));
        return menu;
    }
    const QTextBlock block = at.block();
    const QString text = block.text();
    const int position = at.positionInBlock();
    for (const WordSpan& word : checkableWords(text)) {
        if (position < word.start || position > word.start + word.length)
            continue;
        const int start = block.position() + int(word.start);
        const int end = start + int(word.length);
        addSpellingItems(
            menu, m_spellChecker.get(), text.mid(word.start, word.length),
            [this, start, end](const QString& replacement) {
                QTextCursor cursor(m_editor->document());
                cursor.setPosition(start);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                cursor.insertText(replacement);
            },
            [this] {
                if (m_spellHighlighter)
                    m_spellHighlighter->rehighlight();
                if (m_subjectSpelling)
                    m_subjectSpelling->recheck();
            });
        break;
    }
    return menu;
}

// Spelling as the user types, in the editor and the subject, in the desktop's language; off
// when no dictionary of it is installed.
void EditorControls::setupSpellChecking(const QString& userDataFolder)
{
    const QStringList languages = desktopLanguages();
    const QString personal = userDataFolder.isEmpty()
                                 ? QString()
                                 : QDir(userDataFolder).filePath(QLatin1String(kPersonalWordsFile));
    m_spellChecker =
        SpellChecker::open(languages, SpellChecker::systemDictionaryFolder(), personal);
    if (!m_spellChecker)
        return;
    m_spellHighlighter = new SpellHighlighter(m_editor->document(), m_spellChecker.get());
    m_subjectSpelling = new LineEditSpelling(m_subjectField->lineEdit(), m_spellChecker.get());
    connect(m_subjectSpelling, &LineEditSpelling::wordsChanged, m_spellHighlighter,
            &SpellHighlighter::rehighlight);
}

// The spelling helpers go before their checker, and the action module is freed while the editor
// it works on is still there.
void EditorControls::release()
{
    delete m_spellHighlighter;
    m_spellHighlighter = nullptr;
    delete m_subjectSpelling;
    m_subjectSpelling = nullptr;
    m_spellChecker.reset();
    if (m_editor)
        m_editor->setContextMenuFactory({});
    m_editorActions.reset();
}

} // namespace mv
