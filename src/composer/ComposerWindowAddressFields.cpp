#include "composer/ComboEntries.h"
#include "composer/ComposerWindow.h"
#include "composer/core/FindCompletion.h"
#include "composer/core/HistoryFile.h"
#include "composer/core/RememberEntry.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>

namespace mv {

namespace {

const QString kRecipientsFile = QStringLiteral("LastRecipients.ini");
const QString kSubjectsFile = QStringLiteral("LastSubjects.ini");

// Lines of a history file, or nothing when it is absent or cannot be read.
std::optional<QStringList> readHistory(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return std::nullopt;
    return readHistoryFile(QDir(folder).filePath(name));
}

} // namespace

// A history file that cannot be read leaves its lists as they were; the other file still loads.
void ComposerWindow::loadHistory()
{
    if (const auto recipients = readHistory(m_folders.UserDataFolder, kRecipientsFile)) {
        setComboEntries(*m_toField, *recipients);
        if (!recipients->isEmpty())
            m_toField->setCurrentIndex(0);
        setComboEntries(*m_ccField, *recipients);
    }
    if (const auto subjects = readHistory(m_folders.UserDataFolder, kSubjectsFile))
        setComboEntries(*m_subjectField, *subjects);
}

// The CC field's list is never written: the next run offers the recipients' history there.
// Another composer may have saved since this one loaded the files; what this one remembered is
// merged into theirs. A file that cannot be written is named in one message, with the reason.
void ComposerWindow::saveHistory()
{
    if (m_folders.UserDataFolder.isEmpty())
        return;
    const QDir folder(m_folders.UserDataFolder);
    const std::tuple<const QString*, QComboBox*, const QStringList*> files[] = {
        {&kRecipientsFile, m_toField, &m_rememberedRecipients},
        {&kSubjectsFile, m_subjectField, &m_rememberedSubjects}};
    QStringList failures;
    for (const auto& [name, field, remembered] : files) {
        const Status saved =
            saveHistoryFile(folder.filePath(*name), comboEntries(*field), *remembered);
        if (!saved)
            failures.append(saved.error());
    }
    if (failures.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mailvane"), failures.join(u'\n'),
                    QMessageBox::Ok, isVisible() ? this : nullptr);
    box.setObjectName(QStringLiteral("HistoryErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ComposerWindow::rememberFieldText(QComboBox* field)
{
    const QString text = field->currentText();
    if (text.isEmpty())
        return;
    QStringList entries = comboEntries(*field);
    rememberEntry(entries, text);
    setComboEntries(*field, entries);
    field->setEditText(text);
    if (field == m_toField)
        m_rememberedRecipients.append(text);
    else if (field == m_subjectField)
        m_rememberedSubjects.append(text);
}

bool ComposerWindow::handleFieldKey(QComboBox* field, int key)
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
        m_completionSuppressed = true;
        return false;
    default:
        return false;
    }
}

// Completes typed text from the field's own history (never from its most recent entry), with
// the completed remainder selected so that typing on replaces it.
void ComposerWindow::completeFieldText(QComboBox* field, const QString& typed)
{
    if (m_completionUpdating)
        return;
    if (m_completionSuppressed) {
        m_completionSuppressed = false;
        return;
    }
    const QStringList entries = comboEntries(*field);
    const qsizetype found = findCompletion(entries, typed);
    if (found < 0)
        return;
    QLineEdit* edit = field->lineEdit();
    const int caret = edit->cursorPosition();
    const QString& entry = entries.at(found);
    m_completionUpdating = true;
    edit->setText(entry);
    edit->setSelection(caret, int(entry.size()));
    m_completionUpdating = false;
}

QComboBox* ComposerWindow::addressFieldOf(QObject* watched) const
{
    for (QComboBox* field : {m_toField, m_ccField, m_subjectField}) {
        if (field && (watched == field || watched == field->lineEdit()))
            return field;
    }
    return nullptr;
}

} // namespace mv
