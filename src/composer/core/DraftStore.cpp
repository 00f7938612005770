#include "composer/core/DraftStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

constexpr char kSuffix[] = ".draft";
constexpr int kVersion = 1;
// A draft larger than this was not written by us.
constexpr qint64 kLargestDraft = 64 * 1024 * 1024;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(u'.');
}

QJsonArray toArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

QStringList toStrings(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

Result<DraftStore> DraftStore::open(const QString& userDataFolder, bool create)
{
    if (userDataFolder.isEmpty())
        return Failure{QStringLiteral("The user data folder is not known."), QString()};
    if (create)
        makePrivateFolders(userDataFolder);
    Result<PrivateFolder> folder =
        PrivateFolder::open(userDataFolder, QLatin1String(kFolderName), create);
    if (!folder)
        return folder.failure();
    return DraftStore(std::move(folder.value()));
}

QByteArray DraftStore::encode(const Draft& draft)
{
    QJsonArray ids;
    for (const int id : draft.placedItemIds)
        ids.append(id);
    const QJsonObject object{
        {QStringLiteral("version"), kVersion},
        {QStringLiteral("folder"), draft.folderName},
        {QStringLiteral("saved"), draft.saved.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("html"), draft.html},
        {QStringLiteral("to"), draft.to},
        {QStringLiteral("cc"), draft.cc},
        {QStringLiteral("subject"), draft.subject},
        {QStringLiteral("templateEntry"), draft.templateEntry},
        {QStringLiteral("templateName"), draft.templateName},
        {QStringLiteral("templateFiles"), toArray(draft.templateFiles)},
        {QStringLiteral("placedFiles"), toArray(draft.placedFiles)},
        {QStringLiteral("placedItemIds"), ids},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Draft> DraftStore::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("version")).toInt() != kVersion)
        return std::nullopt;
    Draft draft;
    draft.folderName = object.value(QStringLiteral("folder")).toString();
    draft.saved =
        QDateTime::fromString(object.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    draft.html = object.value(QStringLiteral("html")).toString();
    draft.to = object.value(QStringLiteral("to")).toString();
    draft.cc = object.value(QStringLiteral("cc")).toString();
    draft.subject = object.value(QStringLiteral("subject")).toString();
    draft.templateEntry = object.value(QStringLiteral("templateEntry")).toInt(-1);
    draft.templateName = object.value(QStringLiteral("templateName")).toString();
    draft.templateFiles = toStrings(object.value(QStringLiteral("templateFiles")));
    draft.placedFiles = toStrings(object.value(QStringLiteral("placedFiles")));
    for (const QJsonValue& id : object.value(QStringLiteral("placedItemIds")).toArray())
        draft.placedItemIds.append(id.toInt(-1));
    if (!plainName(draft.folderName) || !draft.saved.isValid() ||
        draft.placedItemIds.size() != draft.placedFiles.size())
        return std::nullopt;
    return draft;
}

Status DraftStore::save(const Draft& draft) const
{
    if (!plainName(draft.folderName))
        return Failure{QStringLiteral("The draft cannot be saved."), draft.folderName};
    const QByteArray name = QFile::encodeName(draft.folderName + QLatin1String(kSuffix));
    const QByteArray temporary =
        '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate(), 16);
    const int folder = m_folder.descriptor();
    const int fd = ::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return Failure{
            QStringLiteral("The draft cannot be saved in '%1': %2.").arg(path(), errorText(error)),
            QString()};
    }
    const bool written = writeAll(fd, encode(draft)) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written || ::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        const int failed = written ? errno : error;
        ::unlinkat(folder, temporary.constData(), 0);
        return Failure{
            QStringLiteral("The draft cannot be saved in '%1': %2.").arg(path(), errorText(failed)),
            QString()};
    }
    // The rename itself reaches the disk.
    ::fsync(folder);
    return {};
}

std::optional<Draft> DraftStore::load(const QString& folderName) const
{
    if (!plainName(folderName))
        return std::nullopt;
    const QByteArray name = QFile::encodeName(folderName + QLatin1String(kSuffix));
    const int fd = ::openat(m_folder.descriptor(), name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    QByteArray bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        status.st_size <= kLargestDraft) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    std::optional<Draft> draft = decode(bytes);
    if (draft && draft->folderName != folderName)
        return std::nullopt;
    return draft;
}

void DraftStore::remove(const QString& folderName) const
{
    if (!plainName(folderName))
        return;
    const QByteArray name = QFile::encodeName(folderName + QLatin1String(kSuffix));
    if (::unlinkat(m_folder.descriptor(), name.constData(), 0) == 0)
        ::fsync(m_folder.descriptor());
}

QStringList DraftStore::folderNames() const
{
    QStringList names;
    const int listing = ::openat(m_folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(u'.') && name.endsWith(QLatin1String(kSuffix)))
            names.append(name.chopped(int(std::strlen(kSuffix))));
    }
    ::closedir(dir);
    names.sort();
    return names;
}

} // namespace mv
