#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mv {

// One file stored in a cabinet.
struct CabinetEntry
{
    QString name;     // as stored: "\" between folders ("images\frame.gif")
    quint32 size = 0; // uncompressed, in bytes
};

// Called once per entry in stored order; setting stop ends the enumeration.
using CabinetEntryVisitor = std::function<void(const CabinetEntry& entry, bool& stop)>;
// Chooses the entries to unpack, given the entry and where it would go (as cabinetEntryPath).
using CabinetEntryFilter =
    std::function<bool(const CabinetEntry& entry, const QString& relativePath)>;

// A Microsoft Cabinet archive ("MSCF") opened for reading, on libmspack. A set of continuation
// cabinets is followed while the next cabinet's file lies beside the first (its name matched
// without regard to letter case); a missing part ends the set there.
//
// Unpacking is confined to the destination folder: an entry whose name is absolute, has a
// drive letter or climbs out with ".." makes the whole unpacking fail (see cabinetEntryPath),
// no symbolic link in the destination is followed, and nothing is written into the destination
// until every entry has been decompressed into a scratch folder inside it, so that a damaged or
// truncated cabinet leaves the destination as it was.
//
// Errors: every operation returns a Failure (the message names the file; the detail carries
// libmspack's error and warnings, which never go to the terminal). Nothing throws.
class Cabinet
{
  public:
    // At most this many bytes are unpacked in one extractAll: a few bytes of a hostile cabinet
    // can claim gigabytes.
    static constexpr qint64 kMaxExtractedBytes = qint64(512) * 1024 * 1024;

    ~Cabinet();
    Cabinet(const Cabinet&) = delete;
    Cabinet& operator=(const Cabinet&) = delete;

    // Opens and reads the headers (and those of the continuation cabinets). Fails when the
    // file cannot be opened, is not a cabinet, or its headers are damaged.
    static Result<std::unique_ptr<Cabinet>> open(const QString& path);

    // True when the file is a cabinet whose headers can be read; false for any other file;
    // a Failure when the file cannot be opened.
    static Result<bool> isCabinet(const QString& path);

    const QString& path() const { return m_path; }
    const QList<CabinetEntry>& entries() const { return m_entries; }

    // Calls visit once per entry in stored order until it sets stop.
    void forEachEntry(const CabinetEntryVisitor& visit) const;

    // The index of the last entry whose whole stored name equals name (so "images\x" is not
    // "x"), or -1. The last, because unpacking writes entries in order and a later one of the
    // same name replaces an earlier one.
    int lastIndexOf(const QString& name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    // One entry's content, decompressed into memory; fails when the entry is larger than
    // maxSize (without decompressing it) or cannot be decompressed.
    Result<QByteArray> read(int index, qint64 maxSize) const;

    // Unpacks every entry (or those that keep accepts) into destination, creating folders and
    // replacing files of the same name; returns the stored names written, in stored order.
    Result<QStringList> extractAll(const QString& destination,
                                   const CabinetEntryFilter& keep = {}) const;

  private:
    struct Library;
    Cabinet();
    Failure damaged(int error) const;

    QString m_path;
    QList<CabinetEntry> m_entries;
    std::unique_ptr<Library> m_library;
};

// The three operations on a path, each opening the cabinet once.
Result<bool> isCabinet(const QString& path);
Status forEachCabinetEntry(const QString& path, const CabinetEntryVisitor& visit);
Status extractCabinet(const QString& path, const QString& destination);

} // namespace mv
