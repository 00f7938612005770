/*
 * Lists a folder's image files, judged by content, and sorts them in natural order.
 * compareNaturally walks both names chunk by chunk: chunkAt cuts runs of digits or non-digits, and
 * compareNumbers compares two digit runs. Names that compare equal naturally fall back to their
 * full paths, which gives the sort a strict order.
 */
#include "host/imageservices/ImageFolder.h"

#include "host/imageservices/ImageFormat.h"

#include <QDir>

#include <algorithm>

namespace mv {
namespace {

// One run of digits or of other characters from pos.
QStringView chunkAt(QStringView text, qsizetype pos)
{
    // pos must lie inside text; the caller's loop ensures this, so the chunk is never empty.
    const bool digits = text[pos].isDigit();
    qsizetype end = pos;
    while (end < text.size() && text[end].isDigit() == digits)
        ++end;
    return text.sliced(pos, end - pos);
}

int compareNumbers(QStringView a, QStringView b)
{
    // Leading zeros are dropped while keeping at least one digit, so the longer run is the larger
    // number. "10" beats "9" this way without converting to an integer that could overflow.
    while (a.size() > 1 && a.front() == u'0')
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// File-manager order: digit runs compare as numbers, the rest without regard to case.
int compareNaturally(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView x = chunkAt(a, i);
        const QStringView y = chunkAt(b, j);
        const bool numbers = x.front().isDigit() && y.front().isDigit();
        const int order = numbers ? compareNumbers(x, y) : x.compare(y, Qt::CaseInsensitive);
        if (order != 0)
            return order;
        i += x.size();
        j += y.size();
    }
    // When one name runs out, the name with text left sorts after it, so "img" comes before
    // "img2".
    return (a.size() - i) < (b.size() - j) ? -1 : (a.size() - i) > (b.size() - j) ? 1 : 0;
}

} // namespace

QStringList listImageFiles(const QString& folder)
{
    // Without QDir::Hidden, hidden files are not listed.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
    QStringList images;
    for (const QFileInfo& entry : entries) {
        if (detectImageFileFormat(entry.absoluteFilePath()) != ImageFormat::Unknown)
            images.append(entry.absoluteFilePath());
    }
    std::stable_sort(images.begin(), images.end(), [](const QString& a, const QString& b) {
        const int order = compareNaturally(QFileInfo(a).fileName(), QFileInfo(b).fileName());
        // Ties such as "a01" against "a1" fall back to comparing full paths.
        return order != 0 ? order < 0 : a < b;
    });
    return images;
}

} // namespace mv
