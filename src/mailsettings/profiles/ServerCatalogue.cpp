#include "mailsettings/profiles/ServerCatalogue.h"

#include "mailsettings/profiles/ServerDescription.h"
#include "mailsettings/profiles/ServerSuggestion.h"
#include "platform/cabinet/Cabinet.h"
#include "platform/cabinet/CabinetEntryPath.h"
#include "platform/cabinet/ConfinedFolder.h"
#include "platform/xml/XmlDocument.h"
#include "settings/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace mv {

namespace {

constexpr char kUnpackFolderName[] = "Servers";
constexpr char kDescriptionEntry[] = "server.xml";
constexpr char kPictureEntry[] = "logo.gif";
// A tile is 150 x 64 pixels; a picture for it is a few kilobytes.
constexpr qint64 kMaxPictureSize = 1024 * 1024;

QStringList packageFiles(const QString& moduleFolder)
{
    QStringList files;
    if (moduleFolder.isEmpty())
        return files;
    // Regular files only (no folders, devices or pipes), hidden ones too.
    const QFileInfoList entries =
        QDir(moduleFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : entries) {
        if (info.fileName().endsWith(u".TPK", Qt::CaseInsensitive))
            files.append(info.absoluteFilePath());
    }
    return files;
}

QString pictureName(int number)
{
    return QStringLiteral("logo%1.gif").arg(number);
}

// Entries not written to the unpack folder: the description, read from the package itself, and
// files named like the renamed pictures, so that no package replaces another profile's picture.
bool unpacksEntry(const CabinetEntry&, const QString& relativePath)
{
    static const QRegularExpression renamedPicture(QStringLiteral("^logo[0-9]+\\.gif$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    return relativePath.compare(QLatin1String(kDescriptionEntry), Qt::CaseInsensitive) != 0 &&
           !renamedPicture.match(relativePath).hasMatch();
}

// The unpack folder, opened (and made) at the first profile that needs it.
class UnpackFolder
{
  public:
    explicit UnpackFolder(const QString& workingFolder) : m_workingFolder(workingFolder) {}

    const Result<ConfinedFolder>& get()
    {
        if (!m_folder)
            m_folder.emplace(open());
        return *m_folder;
    }

  private:
    Result<ConfinedFolder> open() const
    {
        // The folder must be the user's own and not a link: its files are replaced and renamed.
        Result<PrivateFolder> folder =
            PrivateFolder::open(m_workingFolder, QLatin1String(kUnpackFolderName), true);
        if (!folder)
            return folder.failure();
        return ConfinedFolder::open(folder->path());
    }

    QString m_workingFolder;
    std::optional<Result<ConfinedFolder>> m_folder;
};

// Moves the package's picture to its numbered name and reads it back.
QByteArray placePicture(const Cabinet& cabinet, const QStringList& written,
                        const ConfinedFolder& folder, const QString& name)
{
    const int picture = cabinet.lastIndexOf(QLatin1String(kPictureEntry));
    if (picture < 0 || !written.contains(cabinet.entries().at(picture).name))
        return {};
    const Result<QString> unpacked = cabinetEntryPath(cabinet.entries().at(picture).name);
    if (!unpacked || !folder.moveIn(folder.fd(), QFile::encodeName(*unpacked), name))
        return {};
    Result<QByteArray> bytes = folder.readFile(name, kMaxPictureSize);
    if (!bytes) {
        folder.removeFile(name); // too large to be a tile's picture: the tile stays empty
        return {};
    }
    return std::move(bytes).value();
}

Result<MailServerItem> readProfile(const QString& path, int number, UnpackFolder& unpackFolder)
{
    Result<std::unique_ptr<Cabinet>> opened = Cabinet::open(path);
    if (!opened)
        return opened.failure();
    const Cabinet& cabinet = **opened;

    const int description = cabinet.lastIndexOf(QLatin1String(kDescriptionEntry));
    if (description < 0)
        return Failure{QCoreApplication::translate("mv::ServerCatalogue",
                                                   "The package holds no \"server.xml\"."),
                       path};
    const Result<QByteArray> xml = cabinet.read(description, XmlDocument::kMaxFileSize);
    if (!xml)
        return xml.failure();
    Result<MailServerItem> item = readServerDescription(*xml);
    if (!item)
        return item;

    const Result<ConfinedFolder>& folder = unpackFolder.get();
    if (!folder)
        return folder.failure();
    const QString name = pictureName(number);
    folder->removeFile(name); // left by an earlier run: not this profile's picture
    const Result<QStringList> written = cabinet.extractAll(folder->path(), unpacksEntry);
    if (!written)
        return written.failure();

    MailServerItem& profile = item.value();
    profile.logo = placePicture(cabinet, *written, *folder, name);
    profile.logoFile = QDir(folder->path()).filePath(name);
    profile.packagePath = path;
    return item;
}

bool byDescription(const MailServerItem& a, const MailServerItem& b)
{
    if (const int c = a.description.compare(b.description, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = a.description.compare(b.description, Qt::CaseSensitive))
        return c < 0;
    return QFileInfo(a.packagePath).fileName() < QFileInfo(b.packagePath).fileName();
}

} // namespace

QString leftOutServerText(const LeftOutPackage& leftOut)
{
    return QCoreApplication::translate(
               "mv::ServerCatalogue",
               "The server profile \"%1\" is left out of the server list: %2")
        .arg(leftOut.path, leftOut.reason.message);
}

QString serverUnpackFolder(const QString& workingFolder)
{
    return QDir(workingFolder).filePath(QLatin1String(kUnpackFolderName));
}

MailServerItem customServerItem()
{
    MailServerItem custom;
    custom.smtpPort = 25;
    //: The tile and tool tip of the server whose settings the user types in.
    custom.description = QCoreApplication::translate("mv::ServerCatalogue", "Custom SMTP Server");
    custom.authentication = true;
    custom.secureConnection = int(SecureConnectionType::None);
    custom.usernameWithoutServerName = true;
    return custom;
}

QList<MailServerItem> buildServerCatalogue(const QString& moduleFolder,
                                           const QString& workingFolder,
                                           QList<LeftOutPackage>* leftOut)
{
    QList<MailServerItem> profiles;
    UnpackFolder unpackFolder(workingFolder);
    for (const QString& path : packageFiles(moduleFolder)) {
        // The custom server is entry 1 of the count, so the first profile is number 2.
        const int number = int(profiles.size()) + 2;
        Result<MailServerItem> profile = readProfile(path, number, unpackFolder);
        if (profile)
            profiles.append(std::move(profile).value());
        else if (leftOut)
            leftOut->append(LeftOutPackage{path, profile.failure()});
        else
            qWarning("%s", qUtf8Printable(leftOutServerText({path, profile.failure()})));
    }
    std::stable_sort(profiles.begin(), profiles.end(), byDescription);

    QList<MailServerItem> servers{customServerItem()};
    servers.append(profiles);
    return servers;
}

const QList<MailServerItem>& ServerCatalogue::build(const QString& moduleFolder,
                                                    const QString& workingFolder)
{
    if (!m_built) {
        m_servers = buildServerCatalogue(moduleFolder, workingFolder, &m_leftOut);
        m_built = true;
        for (const LeftOutPackage& package : std::as_const(m_leftOut))
            qWarning("%s", qUtf8Printable(leftOutServerText(package)));
    }
    return m_servers;
}

int ServerCatalogue::suggestionFor(const QString& address) const
{
    return suggestedServer(m_servers, address);
}

void ServerCatalogue::clear()
{
    m_built = false;
    m_servers.clear();
    m_leftOut.clear();
}

} // namespace mv
