#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;

namespace mv {

// The To, CC and Subject fields ("cbTo", "cbCC", "cbSubject"): the history each offers (the
// recipients' and the subjects' files in the user data folder, CC offering the recipients'),
// what the user typed completed from it, and the check of the recipients before a send.
class AddressFields : public QObject
{
    Q_OBJECT

  public:
    // The fields are the window's; they complete from their own history and keep it themselves.
    AddressFields(QComboBox* to, QComboBox* cc, QComboBox* subject, QObject* parent = nullptr);

    QString to() const;
    QString cc() const;
    QString subject() const;
    void setTexts(const QString& to, const QString& cc, const QString& subject);

    // Empty when the recipients can be sent to; else the text the user is shown ("Invalid
    // address", with the refused token after a carriage return).
    QString recipientsRefusal() const;

    // A history file that cannot be read leaves its lists as they were; the other file still
    // loads. No folder: nothing is read.
    void loadHistory(const QString& userDataFolder);
    // The CC field's list is never written: the next run offers the recipients' history there.
    // Another composer may have saved since this one loaded the files; what this one remembered
    // is merged into theirs. The texts of the files that could not be written, with the reason.
    QStringList saveHistory(const QString& userDataFolder) const;

    // Puts the field's text first in its list, as Enter and leaving the field do.
    void remember(QComboBox* field);

  signals:
    // The text of a field changed.
    void edited();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QComboBox* fieldOf(QObject* watched) const;
    bool handleKey(QComboBox* field, int key);
    void complete(QComboBox* field, const QString& typed);

    QComboBox* m_to;
    QComboBox* m_cc;
    QComboBox* m_subject;
    bool m_completionUpdating = false;   // a completion is rewriting a field's text
    bool m_completionSuppressed = false; // Delete or Backspace: do not complete the next change
    // What this window remembered, in order, so that saving merges with other windows' history.
    QStringList m_rememberedRecipients;
    QStringList m_rememberedSubjects;
};

} // namespace mv
