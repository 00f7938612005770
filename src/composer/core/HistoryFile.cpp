#include "composer/core/HistoryFile.h"

#include "composer/core/RememberEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

// Long enough for another window to write two small files, short enough not to hang a close.
constexpr int kLockWaitMs = 5000;

Failure writeFailure(const QString& path, const QString& reason)
{
    return {QCoreApplication::translate("mv::HistoryFile",
                                        "The history file \"%1\" could not be written: %2.")
                .arg(QDir::toNativeSeparators(path), reason),
            reason};
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates the missing folders of path with mode 0700 and makes the last one 0700 when it is the
// user's own; the history is nobody else's business.
std::optional<QString> makePrivateFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder;
    for (const QString& part : parts) {
        folder += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return errnoText(errno);
    }
    const QByteArray name = QFile::encodeName(absolute);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return errnoText(errno);
    if (!S_ISDIR(info.st_mode))
        return errnoText(ENOTDIR);
    if (info.st_uid == ::geteuid() && (info.st_mode & 07777) != 0700 &&
        ::chmod(name.constData(), 0700) != 0)
        return errnoText(errno);
    return std::nullopt;
}

QString lockFailureText(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::LockFailedError:
        //: Why the history file could not be written (ends a sentence).
        return QCoreApplication::translate("mv::HistoryFile",
                                           "another Mailvane window kept it locked");
    case QLockFile::PermissionError:
        return errnoText(EACCES);
    default:
        //: Why the history file could not be written (ends a sentence).
        return QCoreApplication::translate("mv::HistoryFile", "its lock file could not be created");
    }
}

} // namespace

QStringList splitHistoryLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < length && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < length)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QStringList> readHistoryFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Each line on its own: a line that is not UTF-8 (a single-byte file of an older version, a
    // damaged line) is taken as Latin-1, so that saving the list again keeps every character
    // instead of turning it into U+FFFD; the lines around it stay UTF-8.
    QStringList lines;
    for (const QString& raw : splitHistoryLines(QString::fromLatin1(bytes))) {
        const QByteArray line = raw.toLatin1();
        // A byte order mark is skipped at the start of the file only.
        QStringDecoder utf8(QStringDecoder::Utf8, lines.isEmpty()
                                                      ? QStringDecoder::Flag::Default
                                                      : QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8.decode(line);
        lines.append(utf8.hasError() ? raw : text);
    }
    return lines;
}

Status writeHistoryFile(const QString& path, const QStringList& lines)
{
    if (const auto error = makePrivateFolder(QFileInfo(path).absolutePath()))
        return writeFailure(path, *error);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(path, file.errorString());
    // The new file takes the place of the old one with these permissions, whatever it had.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return writeFailure(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return writeFailure(path, file.errorString());
    return {};
}

Status saveHistoryFile(const QString& path, const QStringList& current,
                       const QStringList& remembered)
{
    if (const auto error = makePrivateFolder(QFileInfo(path).absolutePath()))
        return writeFailure(path, *error);
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return writeFailure(path, lockFailureText(lock.error()));
    QStringList lines = current;
    if (QFileInfo::exists(path)) {
        if (const auto onDisk = readHistoryFile(path)) {
            lines = *onDisk;
            for (const QString& text : remembered)
                rememberEntry(lines, text);
        }
    }
    return writeHistoryFile(path, lines);
}

} // namespace mv
