#include "mail/body/MessageBody.h"

#include "mail/body/PictureCheck.h"
#include "mail/body/PictureReferences.h"
#include "mail/mime/ContentId.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace mv {

namespace {

constexpr int kNoPicture = -1;

// "http:", "cid:", "data:", ...: a scheme of two letters or more (one letter is a drive).
bool hasUrlScheme(const QString& value)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(value).hasMatch();
}

bool isFileUrl(const QString& value)
{
    return value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// A web address or another URL that certainly names no local file ("https://x.org/a.jpg",
// "cid:a", "data:..."), unlike a file name that merely contains a colon ("word:pic.jpg").
bool isForeignUrl(const QString& value)
{
    static const QRegularExpression foreign(
        QStringLiteral("^(?:[A-Za-z][A-Za-z0-9+.-]+://|(?:cid|mid|data|mailto|javascript|about|"
                       "blob):)"),
        QRegularExpression::CaseInsensitiveOption);
    return !isFileUrl(value) && foreign.match(value).hasMatch();
}

// The forms in which a value may name a file, most literal first.
QStringList candidateNames(const QString& value)
{
    QStringList names{value};
    const QString decoded = QUrl::fromPercentEncoding(value.toUtf8());
    if (decoded != value && !decoded.contains(QChar::ReplacementCharacter))
        names.append(decoded);
    if (isFileUrl(value)) {
        const QString local = QUrl(value).toLocalFile();
        if (!local.isEmpty())
            names.append(local);
    }
    return names;
}

QString lastStep(const QString& path, bool backslashToo)
{
    qsizetype cut = path.lastIndexOf(u'/');
    if (backslashToo)
        cut = std::max(cut, path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// Finds the placed picture a reference names (the rules of writeMessageBody).
class PictureIndex
{
  public:
    PictureIndex(const MessageBodyInput& input) : m_folder(QDir::cleanPath(input.workingFolder))
    {
        for (qsizetype i = 0; i < input.pictures.size(); ++i) {
            const PlacedPicture& picture = input.pictures[i];
            m_files.append(absolute(picture.file));
            addName(m_exact, picture.reference, i);
            addName(m_exact, picture.file, i);
            addName(m_paths, m_files.last(), i);
            if (input.matchFileNames) {
                addName(
                    m_fileNames,
                    fileNamePart(picture.reference.isEmpty() ? picture.file : picture.reference),
                    i);
                addName(m_fileNames, shownName(picture), i);
            }
        }
    }

    int find(const QString& value) const
    {
        const QStringList names = candidateNames(value);
        for (const QString& name : names) {
            if (const int found = m_exact.value(name, kNoPicture); found != kNoPicture)
                return found;
        }
        for (const QString& name : names) {
            if (const int found = m_paths.value(resolved(name), kNoPicture); found != kNoPicture)
                return found;
        }
        if (isForeignUrl(value))
            return kNoPicture;
        for (const bool backslashToo : {false, true}) {
            for (const QString& name : names) {
                const int found = m_fileNames.value(lastStep(name, backslashToo), kNoPicture);
                if (found != kNoPicture)
                    return found;
            }
        }
        return kNoPicture;
    }

    // The picture's file as one path, so that two entries of one file are one picture.
    const QString& file(int index) const { return m_files[index]; }

    static QString shownName(const PlacedPicture& picture)
    {
        return picture.name.isEmpty() ? fileNamePart(picture.file) : picture.name;
    }

    // The name the part's identifier is made from: the name the recipient sees, but for a
    // design's picture (named relative to the working folder) its entry as the design names it,
    // taken apart only at "\" and ":" ("images/banner.jpg" stays whole), so that two pictures
    // of one name in different folders of the design keep identifiers of their own.
    static QString identifierName(const PlacedPicture& picture)
    {
        if (!picture.name.isEmpty() || QDir::isAbsolutePath(picture.file))
            return shownName(picture);
        const QString entry = picture.reference.isEmpty() ? picture.file : picture.reference;
        return entry.mid(std::max(entry.lastIndexOf(u'\\'), entry.lastIndexOf(u':')) + 1);
    }

  private:
    static void addName(QHash<QString, int>& names, const QString& name, int index)
    {
        if (!name.isEmpty() && !names.contains(name))
            names.insert(name, index);
    }

    QString absolute(const QString& file) const
    {
        return QDir::cleanPath(QDir::isAbsolutePath(file) ? file : m_folder + u'/' + file);
    }

    // A relative reference must stay inside the working folder.
    QString resolved(const QString& name) const
    {
        if (name.isEmpty())
            return {};
        const QString path = absolute(name);
        if (!QDir::isAbsolutePath(name) && !path.startsWith(m_folder + u'/'))
            return {};
        return path;
    }

    QString m_folder;
    QStringList m_files;
    QHash<QString, int> m_exact;
    QHash<QString, int> m_paths;
    QHash<QString, int> m_fileNames;
};

class BodyWriter
{
  public:
    explicit BodyWriter(const MessageBodyInput& input) : m_input(input), m_index(input) {}

    Result<MessageBody> write()
    {
        const QString html = rewritePictureReferences(
            m_input.html, [this](const QString& value, bool) { return decide(value); });
        if (m_failure)
            return *m_failure;
        noteUnshownPictures();
        return writeFile(html);
    }

  private:
    ReferenceAction decide(const QString& value)
    {
        // A fragment ("#shadow" of a CSS filter) names a part of the message itself.
        if (value.isEmpty() || value.startsWith(u'#') || m_failure)
            return {};
        const int index = m_index.find(value);
        if (index == kNoPicture) {
            if (hasUrlScheme(value) && !isFileUrl(value))
                return {};
            m_body.removed.append(value);
            return {ReferenceAction::Remove, {}};
        }
        const QString id = contentIdOf(index);
        if (id.isEmpty()) {
            if (!m_failure)
                m_body.removed.append(value);
            return {ReferenceAction::Remove, {}};
        }
        return {ReferenceAction::Replace, QStringLiteral("cid:") + id,
                m_sizeOfFile.value(m_index.file(index))};
    }

    // The identifier of the picture's part, made on its first reference; empty when it cannot
    // be sent (m_failure is set when that is an error).
    QString contentIdOf(int index)
    {
        const QString& file = m_index.file(index);
        if (const auto known = m_partOfFile.constFind(file); known != m_partOfFile.constEnd())
            return known->isEmpty() ? QString() : *known;
        const PlacedPicture& picture = m_input.pictures[index];
        QSize size;
        const Result<PictureFormat> checked = checkPictureFile(file, picture.file, &size);
        if (!checked) {
            m_failure = checked.failure();
            return {};
        }
        QString id;
        if (*checked != PictureFormat::Unknown) {
            const QString name = PictureIndex::shownName(picture);
            id = uniqueId(contentIdForName(PictureIndex::identifierName(picture)));
            m_body.pictures.append({file, name, id});
        }
        m_partOfFile.insert(file, id);
        m_sizeOfFile.insert(file, size);
        return id;
    }

    QString uniqueId(const QString& id)
    {
        QString unique = id;
        for (int n = 2; m_ids.contains(unique); ++n)
            unique = QString::number(n) + u'-' + id;
        m_ids.insert(unique);
        return unique;
    }

    void noteUnshownPictures()
    {
        for (qsizetype i = 0; i < m_input.pictures.size(); ++i) {
            if (!m_partOfFile.contains(m_index.file(int(i))))
                m_body.notShown.append(i);
        }
    }

    Result<MessageBody> writeFile(const QString& html)
    {
        m_body.file = QDir(m_input.workingFolder).filePath(QStringLiteral("message.htm"));
        const QByteArray text = html.toUtf8();
        // A file of the working folder, rewritten at every send: no need to wait for the disk.
        // Made anew (O_EXCL), so that a link put in its place is never followed.
        QFile::remove(m_body.file);
        QFile file(m_body.file);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(text) != text.size() || !file.flush())
            //: %1 is a file, %2 why it cannot be written (the system's own words).
            return Failure{QCoreApplication::translate("mv::MessageBody", "Cannot write %1: %2")
                               .arg(m_body.file, file.errorString()),
                           file.errorString()};
        return m_body;
    }

    const MessageBodyInput& m_input;
    PictureIndex m_index;
    MessageBody m_body;
    QHash<QString, QString> m_partOfFile; // file -> its identifier; empty: not sent
    QHash<QString, QSize> m_sizeOfFile;   // file -> the size its header declares
    QSet<QString> m_ids;
    std::optional<Failure> m_failure;
};

} // namespace

Result<MessageBody> writeMessageBody(const MessageBodyInput& input)
{
    return BodyWriter(input).write();
}

} // namespace mv
