/*
 * Builds the host's two error boxes, both set to plain text so that file names and the plug-in's
 * messages are never read as markup. showHostErrorBox runs its box modally and returns once it is
 * closed. skippedFilesBox only builds its box and hands it to the caller, who decides when to run
 * it.
 */
#include "host/app/HostErrorBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>

namespace mv {

void showHostErrorBox(const QString& summary, const QString& details)
{
    QMessageBox box(QMessageBox::Critical,
                    QCoreApplication::translate("mv::HostErrorBox", "Mailvane host"), summary,
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("HostErrorBox"));
    // Summaries name files and quote the plug-in's messages.
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(details);
    box.exec();
}

std::unique_ptr<QMessageBox> skippedFilesBox(const QStringList& problems, bool nothingLeft)
{
    // The wording depends on whether any file is left to send.
    const QString text =
        nothingLeft ? QCoreApplication::translate("mv::HostErrorBox",
                                                  "None of these files can be sent as a photo:")
                    : QCoreApplication::translate("mv::HostErrorBox",
                                                  "These files cannot be sent as photos and "
                                                  "were left out; the others are sent:");
    QStringList lines;
    for (const QString& problem : problems)
        lines.append(QDir::toNativeSeparators(problem));
    // The box is Critical when nothing could be used, and only a warning when the remaining files
    // still go out.
    auto box = std::make_unique<QMessageBox>(
        nothingLeft ? QMessageBox::Critical : QMessageBox::Warning,
        QCoreApplication::translate("mv::HostErrorBox", "Mailvane host"), text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("SkippedFilesBox"));
    box->setTextFormat(Qt::PlainText);
    // Each problem goes on its own line, with the platform's path separators.
    box->setInformativeText(lines.join(u'\n'));
    // File names are shown as they are: the box has no setting of its own for this text.
    if (auto* details = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        details->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace mv
