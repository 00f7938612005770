#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

// Real cabinets for the tests, made with gcab.
namespace testsupport {

struct CabinetFile
{
    QString storedName; // the name as the cabinet stores it, "\" between folders
    QByteArray content;
};

// Whether gcab can store the name as it is: a relative path without ".." or drive letters.
inline bool gcabCanStore(const QString& storedName)
{
    const QString path = QString(storedName).replace(u'\\', u'/');
    return !path.isEmpty() && !path.startsWith(u'/') && !path.contains(u':') &&
           !path.split(u'/').contains(QStringLiteral("..")) && !path.endsWith(u'/');
}

// Makes the cabinet `path` holding files in this order; `compress` uses MSZIP. Names gcab
// cannot store (absolute, "..", drive letters) are written under a stand-in of the same
// length that is then replaced in the cabinet's file list (its header has no checksum), so the
// result is a gcab cabinet with exactly the stored names asked for. Returns an error text, or
// an empty one on success.
inline QString makeCabinet(const QString& path, const QList<CabinetFile>& files,
                           bool compress = false)
{
    QTemporaryDir source;
    if (!source.isValid())
        return QStringLiteral("no temporary folder");
    QStringList arguments{QStringLiteral("-c")};
    if (compress)
        arguments << QStringLiteral("-z");
    arguments << path;
    QList<QPair<QByteArray, QByteArray>> replacements;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString relative = QString(files.at(i).storedName).replace(u'\\', u'/');
        if (!gcabCanStore(files.at(i).storedName)) {
            const QByteArray wanted = files.at(i).storedName.toUtf8();
            QByteArray standIn = "#" + QByteArray::number(i) + "#";
            standIn = standIn.leftJustified(wanted.size(), '~', true);
            if (standIn.size() != wanted.size())
                return QStringLiteral("name too short for a stand-in: %1")
                    .arg(files.at(i).storedName);
            replacements.append({standIn + '\0', wanted + '\0'});
            relative = QString::fromLatin1(standIn);
        }
        const QString file = QDir(source.path()).filePath(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(files.at(i).content) != files.at(i).content.size())
            return QStringLiteral("cannot write %1").arg(file);
        arguments << relative;
    }
    QProcess gcab;
    gcab.setWorkingDirectory(source.path());
    gcab.start(QStringLiteral("gcab"), arguments);
    if (!gcab.waitForFinished(30000) || gcab.exitCode() != 0)
        return QStringLiteral("gcab failed: %1")
            .arg(QString::fromLocal8Bit(gcab.readAllStandardError()));
    if (replacements.isEmpty())
        return {};

    QFile cabinet(path);
    if (!cabinet.open(QIODevice::ReadWrite))
        return QStringLiteral("cannot reopen %1").arg(path);
    QByteArray bytes = cabinet.readAll();
    for (const auto& [standIn, wanted] : replacements) {
        const qsizetype at = bytes.indexOf(standIn);
        if (at < 0)
            return QStringLiteral("stand-in not found");
        bytes.replace(at, standIn.size(), wanted);
    }
    cabinet.seek(0);
    cabinet.write(bytes);
    return {};
}

// A cabinet of `files` (stored names gcab can store) and, last, an entry `largeName` of
// `largeSize` zero bytes, compressed with MSZIP: gcab reads it from a sparse file, so a cabinet
// of a few hundred kilobytes truly unpacks to that size. Returns an error text, or an empty one.
inline QString makeCabinetWithLargeEntry(const QString& path, const QList<CabinetFile>& files,
                                         const QString& largeName, qint64 largeSize)
{
    QTemporaryDir source;
    if (!source.isValid())
        return QStringLiteral("no temporary folder");
    QStringList arguments{QStringLiteral("-c"), QStringLiteral("-z"), path};
    for (const CabinetFile& entry : files) {
        const QString relative = QString(entry.storedName).replace(u'\\', u'/');
        const QString file = QDir(source.path()).filePath(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(entry.content) != entry.content.size())
            return QStringLiteral("cannot write %1").arg(file);
        arguments << relative;
    }
    const QString large = QDir(source.path()).filePath(largeName);
    QDir().mkpath(QFileInfo(large).absolutePath());
    QFile out(large);
    if (!out.open(QIODevice::WriteOnly) || !out.resize(largeSize))
        return QStringLiteral("cannot make %1").arg(large);
    out.close();
    arguments << largeName;
    QProcess gcab;
    gcab.setWorkingDirectory(source.path());
    gcab.start(QStringLiteral("gcab"), arguments);
    if (!gcab.waitForFinished(120000) || gcab.exitCode() != 0)
        return QStringLiteral("gcab failed: %1")
            .arg(QString::fromLocal8Bit(gcab.readAllStandardError()));
    return {};
}

// The file cut after `size` bytes.
inline bool truncateFile(const QString& path, qint64 size)
{
    return QFile::resize(path, size);
}

// One part of a hand-made, uncompressed cabinet set (gcab cannot write sets). Files whose
// folder index is 0xFFFE continue into the next part, 0xFFFD continue from the previous one.
struct SetFile
{
    QByteArray name;
    quint32 length;
    quint32 offset; // in the (merged) folder
    quint16 folderIndex;
};

inline void appendLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// One data block of a folder: a block split across two cabinets ends the first with
// uncompressedSize 0 and starts the next with the whole block's size.
struct SetBlock
{
    QByteArray data;
    quint16 uncompressedSize;
};

// Writes one cabinet of a set: uncompressed folders made of the given blocks.
inline QByteArray cabinetSetPart(quint16 index, const QByteArray& previous, const QByteArray& next,
                                 const QList<SetFile>& files, const QList<QList<SetBlock>>& folders)
{
    QByteArray names;
    quint16 flags = 0;
    if (!previous.isEmpty()) {
        flags |= 1;
        names += previous + '\0' + "disk" + '\0';
    }
    if (!next.isEmpty()) {
        flags |= 2;
        names += next + '\0' + "disk" + '\0';
    }
    QByteArray fileList;
    for (const SetFile& file : files) {
        appendLe32(fileList, file.length);
        appendLe32(fileList, file.offset);
        appendLe16(fileList, file.folderIndex);
        appendLe16(fileList, 0x5A21); // 2025-01-01
        appendLe16(fileList, 0);
        appendLe16(fileList, 0x20);
        fileList += file.name + '\0';
    }
    const quint32 headerSize = 36 + quint32(names.size());
    const quint32 filesOffset = headerSize + 8 * quint32(folders.size());
    quint32 dataOffset = filesOffset + quint32(fileList.size());

    QByteArray folderList;
    QByteArray data;
    for (const QList<SetBlock>& blocks : folders) {
        appendLe32(folderList, dataOffset + quint32(data.size()));
        appendLe16(folderList, quint16(blocks.size()));
        appendLe16(folderList, 0); // stored
        for (const SetBlock& block : blocks) {
            appendLe32(data, 0); // no checksum
            appendLe16(data, quint16(block.data.size()));
            appendLe16(data, block.uncompressedSize);
            data += block.data;
        }
    }

    QByteArray out("MSCF");
    appendLe32(out, 0);
    appendLe32(out, dataOffset + quint32(data.size()));
    appendLe32(out, 0);
    appendLe32(out, filesOffset);
    appendLe32(out, 0);
    out += char(3);
    out += char(1);
    appendLe16(out, quint16(folders.size()));
    appendLe16(out, quint16(files.size()));
    appendLe16(out, flags);
    appendLe16(out, 0x4D56); // set id
    appendLe16(out, index);
    out += names + folderList + fileList + data;
    return out;
}

// Replaces a stored name in a cabinet's file list by another of the same length.
inline bool renameStoredEntry(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QFile file(path);
    if (from.size() != to.size() || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(from + '\0');
    if (at < 0)
        return false;
    bytes.replace(at, from.size(), to);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

} // namespace testsupport
