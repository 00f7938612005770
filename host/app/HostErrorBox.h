#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;

namespace mv {

// Shows an error the plug-in reported in a modal error box, the stack trace under "Details".
void showHostErrorBox(const QString& summary, const QString& details);

// The one box that names the files given to mailvane-host (by a file manager's "Open with")
// that it left out, each as "<file>: <why>". nothingLeft: none of the files could be used, and
// the program ends after the box.
std::unique_ptr<QMessageBox> skippedFilesBox(const QStringList& problems, bool nothingLeft);

} // namespace mv
