#include "composer/ComboEntries.h"
#include "composer/ComposerWindow.h"
#include "composer/core/FindCompletion.h"
#include "composer/core/HistoryFile.h"
#include "composer/core/RememberEntry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace mv {

namespace {

const QString RecipientsFile = QStringLiteral("LastRecipients.ini");
const QString SubjectsFile = QStringLiteral("LastSubjects.ini");

// Lines of a history file, or nothing when it is absent or cannot be read.
std::optional<QStringList> readHistory(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(name);
    if (!QFile::exists(path))
        return std::nullopt;
    try {
        return readHistoryFile(path);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

// A history file that cannot be read leaves its lists as they were; the other file still loads.
void ComposerWindow::loadHistory()
{
    if (const auto recipients = readHistory(Folders.UserDataFolder, RecipientsFile)) {
        setComboEntries(*cbTo, *recipients);
        if (!recipients->isEmpty())
            cbTo->setCurrentIndex(0);
        setComboEntries(*cbCC, *recipients);
    }
    if (const auto subjects = readHistory(Folders.UserDataFolder, SubjectsFile))
        setComboEntries(*cbSubject, *subjects);
}

// The CC field's list is never written: the next run offers the recipients' history there.
void ComposerWindow::saveHistory()
{
    if (Folders.UserDataFolder.isEmpty())
        return;
    createUserDataFolder(Folders);
    const QDir folder(Folders.UserDataFolder);
    std::exception_ptr firstError;
    const std::pair<const QString*, QComboBox*> files[] = {{&RecipientsFile, cbTo},
                                                           {&SubjectsFile, cbSubject}};
    for (const auto& [name, field] : files) {
        try {
            writeHistoryFile(folder.filePath(*name), ComboEntries(*field));
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

void ComposerWindow::rememberFieldText(QComboBox* field)
{
    const QString text = field->currentText();
    if (text.isEmpty())
        return;
    QStringList entries = ComboEntries(*field);
    rememberEntry(entries, text);
    setComboEntries(*field, entries);
    field->setEditText(text);
}

bool ComposerWindow::cbToKeyDown(QComboBox* field, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        rememberFieldText(field);
        field->lineEdit()->selectAll();
        // Taken here: the combo box would otherwise replace the typed spelling by a stored one.
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        CompletionSuppressed = true;
        return false;
    default:
        return false;
    }
}

void ComposerWindow::cbToChange(QComboBox* field, const QString& text)
{
    if (CompletionUpdating)
        return;
    if (CompletionSuppressed) {
        CompletionSuppressed = false;
        return;
    }
    const QStringList entries = ComboEntries(*field);
    const qsizetype found = findCompletion(entries, text);
    if (found < 0)
        return;
    QLineEdit* edit = field->lineEdit();
    const int caret = edit->cursorPosition();
    const QString& entry = entries.at(found);
    CompletionUpdating = true;
    edit->setText(entry);
    edit->setSelection(caret, int(entry.size()));
    CompletionUpdating = false;
}

void ComposerWindow::cbToExit(QComboBox* field)
{
    rememberFieldText(field);
}

QComboBox* ComposerWindow::addressFieldOf(QObject* watched) const
{
    for (QComboBox* field : {cbTo, cbCC, cbSubject}) {
        if (field && (watched == field || watched == field->lineEdit()))
            return field;
    }
    return nullptr;
}

} // namespace mv
