/*
 * Binds the To, CC and Subject combo boxes to history files and completes what the user types from
 * each field's own list. loadHistory fills To and CC from the recipients' file and Subject from
 * the subjects' file. remember, run on Enter or when focus leaves a field, moves the text to the
 * top of its list and records it, so saveHistory can merge the recorded texts into the To and
 * Subject files. One event filter, installed on each combo box and its line edit, routes keys and
 * focus changes. Two flags keep completion from firing on its own rewrite and just after Delete or
 * Backspace.
 */
#include "composer/AddressFields.h"

#include "composer/ComboEntries.h"
#include "composer/core/FindCompletion.h"
#include "composer/core/HistoryFile.h"
#include "composer/core/RememberEntry.h"
#include "mail/mime/BuildMailMessage.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>

namespace mv {

namespace {

const QString kRecipientsFile = QStringLiteral("LastRecipients.ini");
const QString kSubjectsFile = QStringLiteral("LastSubjects.ini");

// Lines of a history file, or nothing when it is absent or cannot be read.
std::optional<QStringList> readHistory(const QString& folder, const QString& name)
{
    // An empty folder would make QDir resolve the name against the current directory, so nothing
    // is read at all.
    if (folder.isEmpty())
        return std::nullopt;
    return readHistoryFile(QDir(folder).filePath(name));
}

} // namespace

AddressFields::AddressFields(QComboBox* to, QComboBox* cc, QComboBox* subject, QObject* parent)
    : QObject(parent), m_to(to), m_cc(cc), m_subject(subject)
{
    for (QComboBox* field : {m_to, m_cc, m_subject}) {
        // Qt's own completer is removed so that only complete() fills in text.
        field->setCompleter(nullptr);
        // textEdited fires only for the user's edits, not for setText, so completion follows
        // typing alone.
        connect(field->lineEdit(), &QLineEdit::textEdited, this,
                [this, field](const QString& text) { complete(field, text); });
        field->installEventFilter(this);
        // Keys and focus reach the line edit rather than the combo box, so both are filtered and
        // fieldOf maps either one back to its field.
        field->lineEdit()->installEventFilter(this);
        // editTextChanged also fires for changes made in code, so setTexts and loadHistory emit
        // edited too.
        connect(field, &QComboBox::editTextChanged, this, &AddressFields::edited);
    }
}

QString AddressFields::to() const
{
    return m_to->currentText();
}

QString AddressFields::cc() const
{
    return m_cc->currentText();
}

QString AddressFields::subject() const
{
    return m_subject->currentText();
}

void AddressFields::setTexts(const QString& to, const QString& cc, const QString& subject)
{
    m_to->setCurrentText(to);
    m_cc->setCurrentText(cc);
    m_subject->setCurrentText(subject);
}

QString AddressFields::recipientsRefusal() const
{
    return checkMailRecipients(to(), cc());
}

void AddressFields::loadHistory(const QString& userDataFolder)
{
    // One recipients' list feeds both To and CC; only To then selects its top entry, so CC starts
    // blank.
    if (const auto recipients = readHistory(userDataFolder, kRecipientsFile)) {
        setComboEntries(*m_to, *recipients);
        if (!recipients->isEmpty())
            m_to->setCurrentIndex(0);
        setComboEntries(*m_cc, *recipients);
    }
    if (const auto subjects = readHistory(userDataFolder, kSubjectsFile))
        setComboEntries(*m_subject, *subjects);
}

QStringList AddressFields::saveHistory(const QString& userDataFolder) const
{
    if (userDataFolder.isEmpty())
        return {};
    const QDir folder(userDataFolder);
    // Each file is paired with the field whose list it gets and with what this run remembered; CC
    // has no file.
    const std::tuple<const QString*, QComboBox*, const QStringList*> files[] = {
        {&kRecipientsFile, m_to, &m_rememberedRecipients},
        {&kSubjectsFile, m_subject, &m_rememberedSubjects}};
    QStringList failures;
    // Every file is tried even after a failure, so two failing files give two texts.
    for (const auto& [name, field, remembered] : files) {
        const Status saved =
            saveHistoryFile(folder.filePath(*name), comboEntries(*field), *remembered);
        if (!saved)
            failures.append(saved.error());
    }
    return failures;
}

void AddressFields::remember(QComboBox* field)
{
    const QString text = field->currentText();
    if (text.isEmpty())
        return;
    QStringList entries = comboEntries(*field);
    rememberEntry(entries, text);
    setComboEntries(*field, entries);
    // setComboEntries empties the edit text, so the text is put back.
    field->setEditText(text);
    // CC's text only reorders its own list, which is never saved.
    if (field == m_to)
        m_rememberedRecipients.append(text);
    else if (field == m_subject)
        m_rememberedSubjects.append(text);
}

bool AddressFields::eventFilter(QObject* watched, QEvent* event)
{
    QComboBox* field = fieldOf(watched);
    if (!field)
        return false;
    if (event->type() == QEvent::KeyPress)
        return handleKey(field, static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the drop-down list or switching to another window does not leave the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            remember(field);
    }
    return false;
}

QComboBox* AddressFields::fieldOf(QObject* watched) const
{
    for (QComboBox* field : {m_to, m_cc, m_subject}) {
        if (watched == field || watched == field->lineEdit())
            return field;
    }
    return nullptr;
}

bool AddressFields::handleKey(QComboBox* field, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The whole text is selected so that typing next replaces it.
        remember(field);
        field->lineEdit()->selectAll();
        // Taken here: the combo box would otherwise replace the typed spelling by a stored one.
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Without this, deleting a completed remainder would bring it straight back. For example,
        // "jo" completed to "john@x" leaves "hn@x" selected; Backspace removes that, and
        // textEdited("jo") must not complete again. Returning false lets the key reach the line
        // edit.
        m_completionSuppressed = true;
        return false;
    default:
        return false;
    }
}

// Completes typed text from the field's own history (never from its most recent entry), with
// the completed remainder selected so that typing on replaces it.
void AddressFields::complete(QComboBox* field, const QString& typed)
{
    if (m_completionUpdating)
        return;
    // The suppression applies to one change only.
    if (m_completionSuppressed) {
        m_completionSuppressed = false;
        return;
    }
    const QStringList entries = comboEntries(*field);
    // A negative index means no entry matches.
    const qsizetype found = findCompletion(entries, typed);
    if (found < 0)
        return;
    QLineEdit* edit = field->lineEdit();
    // The caret is read before setText, which moves it to the end.
    const int caret = edit->cursorPosition();
    const QString& entry = entries.at(found);
    m_completionUpdating = true;
    edit->setText(entry);
    // Selects from the caret onward, so "jo" becomes "john@x" with "hn@x" selected.
    edit->setSelection(caret, int(entry.size()));
    m_completionUpdating = false;
}

} // namespace mv
