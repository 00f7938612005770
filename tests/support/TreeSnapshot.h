#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace testsupport {

inline bool isRegularFile(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Every file, folder and link under root (hidden ones included, links not followed) with
// its kind and a hash of its content, sorted: two snapshots are equal exactly when nothing
// under root was added, removed or changed.
inline QStringList treeSnapshot(const QString& root)
{
    QStringList rows;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            rows << relative + QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isDir()) {
            rows << relative + u'/';
        } else if (!isRegularFile(info.filePath())) {
            rows << relative + QStringLiteral(" (special)");
        } else {
            QFile file(info.filePath());
            QByteArray hash;
            if (file.open(QIODevice::ReadOnly))
                hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
            rows << relative + u' ' + QString::number(info.size()) + u' ' +
                        QString::fromLatin1(hash);
        }
    }
    rows.sort();
    return rows;
}

} // namespace testsupport
