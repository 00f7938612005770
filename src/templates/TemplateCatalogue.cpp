/*
 * Builds the template list from two folders: each candidate file is opened as a cabinet and
 * checked, and only its small entries are read into memory to fill a TemplateItem. Packages need
 * preview.jpg and message.htm, and letters need a content.ini of type letter; both must also pass
 * unusableContents. Any failure becomes a LeftOutTemplate or a warning, and the scan goes on.
 * Packages and letters are each sorted by byDisplayName and follow the Blank item, and the letters
 * folder is read from the registry.
 */
#include "templates/TemplateCatalogue.h"

#include "platform/cabinet/Cabinet.h"
#include "platform/cabinet/CabinetEntryPath.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryError.h"
#include "templates/CheckedPicture.h"
#include "templates/LetterContent.h"
#include "templates/TemplateDescription.h"
#include "templates/TemplatePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace mv {

namespace {

constexpr char kPreviewEntry[] = "preview.jpg";
constexpr char kDesignEntry[] = "message.htm";
constexpr char kDescriptionEntry[] = "main.xml";
constexpr char kLetterContentEntry[] = "content.ini";

// Sizes beyond which these small entries are not read: a package that claims more is not
// what the list can use.
constexpr qint64 kMaxPreviewSize = 8 * 1024 * 1024;
constexpr qint64 kMaxDesignSize = 8 * 1024 * 1024;
constexpr qint64 kMaxDescriptionSize = 1024 * 1024;
constexpr qint64 kMaxLetterContentSize = 1024 * 1024;
// This is the box for decodeCheckedPicture: a 640x480 preview is decoded to 256x192, while one of
// 200x150 stays at its own size.
constexpr int kMaxPreviewSide = 256;

QString upperSuffix(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The suffix keeps its dot and is upper-cased, so "Old.tpk" gives ".TPK"; a name without a dot
    // gives an empty string, which matches no suffix.
    return dot < 0 ? QString() : fileName.mid(dot).toUpper();
}

bool isPackageSuffix(const QString& suffix)
{
    return suffix == u".TPK" || suffix == u".CAB";
}

QStringList candidateFiles(const QString& folder, bool packages)
{
    QStringList files;
    // Without this, QDir("") would stand for the current directory and list its files; an empty
    // letters folder means there is none.
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    // QDir::Files without Hidden and System: ordinary files, no dot files, devices or pipes.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QString suffix = upperSuffix(info.fileName());
        if (suffix == u".IMF" || (packages && isPackageSuffix(suffix)))
            files.append(info.absoluteFilePath());
    }
    return files;
}

QImage decodePreview(const QByteArray& jpeg)
{
    const QImage image =
        decodeCheckedPicture(jpeg, "jpeg", QSize(kMaxPreviewSide, kMaxPreviewSide));
    if (image.isNull())
        return {};
    // Every preview that decodes is returned as Format_RGB32; a refused or undecodable one is
    // null.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Every entry must stay inside the folder it is unpacked into, and all together within the
// unpacking limit, or the package cannot be applied; such a package is left out of the list
// rather than failing when chosen.
std::optional<Failure> unusableContents(const Cabinet& cabinet, bool letter)
{
    qint64 total = 0;
    for (const CabinetEntry& entry : cabinet.entries()) {
        // The first entry whose name fails cabinetEntryPath ends the check, and its failure
        // message becomes the detail, so a bad name is reported even when the total size is also
        // too large.
        if (const Result<QString> inside = cabinetEntryPath(entry.name); !inside)
            return Failure{
                (letter
                     ? QCoreApplication::translate("mv::TemplateCatalogue",
                                                   "The letter \"%1\" holds a file that would be "
                                                   "written outside its folder.")
                     : QCoreApplication::translate("mv::TemplateCatalogue",
                                                   "The package \"%1\" holds a file that would be "
                                                   "written outside its folder."))
                    .arg(cabinet.path()),
                inside.failure().message};
        total += entry.size;
    }
    // The declared sizes of all entries are summed; a total exactly at kMaxExtractedBytes still
    // passes.
    if (total > Cabinet::kMaxExtractedBytes)
        return Failure{
            (letter ? QCoreApplication::translate("mv::TemplateCatalogue",
                                                  "The letter \"%1\" is too large to unpack.")
                    : QCoreApplication::translate("mv::TemplateCatalogue",
                                                  "The package \"%1\" is too large to unpack."))
                .arg(cabinet.path()),
            QStringLiteral("%1 bytes, at most %2").arg(total).arg(Cabinet::kMaxExtractedBytes)};
    return std::nullopt;
}

Result<TemplateItem> examinePackage(const QString& path)
{
    Result<std::unique_ptr<Cabinet>> opened = Cabinet::open(path);
    if (!opened)
        return opened.failure();
    const Cabinet& cabinet = **opened;

    QStringList required{QLatin1String(kPreviewEntry), QLatin1String(kDesignEntry)};
    // Both names are looked for in one pass, and matchRequiredEntry stops the walk once both are
    // found.
    cabinet.forEachEntry([&](const CabinetEntry& entry, bool& stop) {
        matchRequiredEntry(required, entry.name, stop);
    });
    // Whatever is left names the missing entry; with both missing, "preview.jpg" is named, as it
    // comes first.
    if (!required.isEmpty())
        return Failure{QCoreApplication::translate("mv::TemplateCatalogue",
                                                   "The package \"%1\" holds no \"%2\".")
                           .arg(path, required.first()),
                       {}};
    // This is checked only once the required entries exist, so a package lacking message.htm
    // reports that rather than a bad entry name.
    if (const std::optional<Failure> unusable = unusableContents(cabinet, false))
        return *unusable;

    const int design = cabinet.lastIndexOf(QLatin1String(kDesignEntry));
    const int preview = cabinet.lastIndexOf(QLatin1String(kPreviewEntry));
    const int description = cabinet.lastIndexOf(QLatin1String(kDescriptionEntry));

    // Read in stored order: decompression runs forward through a folder of the cabinet.
    QList<int> order{design, preview};
    if (description >= 0)
        order.append(description);
    // Ascending index order is stored order: with preview 0, design 3 and description 5, they are
    // read 0, 3, 5.
    std::sort(order.begin(), order.end());

    TemplateItem item;
    item.packagePath = path;
    for (const int index : std::as_const(order)) {
        // The design is read only to prove it decompresses within kMaxDesignSize; its text is not
        // kept.
        if (index == design) {
            // The design cannot be unpacked: the package is of no use.
            if (const Result<QByteArray> html = cabinet.read(design, kMaxDesignSize); !html)
                return html.failure();
        } else if (index == description) {
            // A description that cannot be read is not a failure: the display name then falls back
            // to the file name.
            if (const Result<QByteArray> xml = cabinet.read(description, kMaxDescriptionSize))
                item.displayName = templateDisplayName(*xml);
        } else if (const Result<QByteArray> jpeg = cabinet.read(preview, kMaxPreviewSize)) {
            item.preview = decodePreview(*jpeg);
            // A preview that reads but will not decode shows the placeholder instead.
            item.showsPlaceholder = item.preview.isNull();
        }
    }
    if (item.displayName.isEmpty())
        item.displayName = QFileInfo(path).fileName();
    return item;
}

Result<TemplateItem> examineLetter(const QString& path)
{
    Result<std::unique_ptr<Cabinet>> opened = Cabinet::open(path);
    if (!opened)
        return opened.failure();
    const Cabinet& cabinet = **opened;
    const int index = cabinet.lastIndexOf(QLatin1String(kLetterContentEntry));
    if (index < 0)
        return Failure{QCoreApplication::translate("mv::TemplateCatalogue",
                                                   "The letter \"%1\" holds no \"%2\".")
                           .arg(path, QLatin1String(kLetterContentEntry)),
                       {}};
    // This is checked after content.ini is found, so a cabinet without it reports the missing file
    // first.
    if (const std::optional<Failure> unusable = unusableContents(cabinet, true))
        return *unusable;
    const Result<QByteArray> ini = cabinet.read(index, kMaxLetterContentSize);
    if (!ini)
        return ini.failure();
    const std::optional<LetterContent> content = readLetterContent(*ini);
    // An unparsable content.ini and one of another type give the same message.
    if (!content || !content->isLetter())
        return Failure{
            QCoreApplication::translate("mv::TemplateCatalogue",
                                        "The file \"%1\" is no letter: its \"%2\" does not say "
                                        "\"Type=Letter\".")
                .arg(path, QLatin1String(kLetterContentEntry)),
            {}};

    TemplateItem item;
    item.packagePath = path;
    item.isLetter = true;
    // Display is trimmed, so a value of spaces only falls back to the file name.
    item.displayName = content->display.trimmed();
    if (item.displayName.isEmpty())
        item.displayName = QFileInfo(path).fileName();
    return item;
}

// Orders case-insensitively, then case-sensitively, then by path, so equal names still get a fixed
// order. "Birthday" and "birthday" tie at first, then "Birthday" comes first because 'B' is below
// 'b'.
bool byDisplayName(const TemplateItem& a, const TemplateItem& b)
{
    if (const int c = a.displayName.compare(b.displayName, Qt::CaseInsensitive))
        return c < 0;
    if (const int c = a.displayName.compare(b.displayName, Qt::CaseSensitive))
        return c < 0;
    return a.packagePath < b.packagePath;
}

TemplateItem blankItem()
{
    // No packagePath is set for Blank, and its preview is drawn rather than read from a package.
    TemplateItem blank;
    blank.displayName = QStringLiteral("Blank");
    blank.preview = drawBlankEntryPreview();
    blank.showsPlaceholder = false;
    return blank;
}

} // namespace

QString templatesFolder(const QString& moduleFolder)
{
    return QDir(moduleFolder).filePath(QStringLiteral("Templates"));
}

QString lettersFolder()
{
    // Any RegistryError, from opening or reading, yields an empty path, as does a missing key or
    // value or an empty string.
    try {
        Registry registry(RegistryRoot::LocalMachine, RegistryAccess::Read);
        if (!registry.openKey(QStringLiteral("SOFTWARE\\IncrediMail"), false))
            return {};
        const QString value = QStringLiteral("CommonDataPath");
        if (!registry.valueExists(value))
            return {};
        const QString common = registry.readString(value);
        if (common.isEmpty())
            return {};
        return QDir(common).filePath(QStringLiteral("Letter"));
    } catch (const RegistryError&) {
        return {};
    }
}

TemplateFolders templateFolders(const QString& moduleFolder)
{
    return TemplateFolders{templatesFolder(moduleFolder), lettersFolder()};
}

QString leftOutTemplateText(const LeftOutTemplate& leftOut)
{
    //: %1 is the sentence that says what is wrong with the template.
    return QCoreApplication::translate("mv::TemplateCatalogue",
                                       "%1 It is left out of the template list.")
        .arg(leftOut.reason.message);
}

QString templateCaption(const TemplateItem& item)
{
    if (item.isBlank())
        //: The first entry of the template list: a white page without a design.
        return QCoreApplication::translate("mv::TemplateCatalogue", "Blank");
    return item.displayName;
}

// Only the first equal name is removed per entry, so a second entry of the same name removes
// nothing more; stop is also set at once when required starts empty.
void matchRequiredEntry(QStringList& required, const QString& entryName, bool& stop)
{
    for (qsizetype i = 0; i < required.size(); ++i) {
        if (required.at(i).compare(entryName, Qt::CaseInsensitive) == 0) {
            required.removeAt(i);
            break;
        }
    }
    stop = required.isEmpty();
}

QList<TemplateItem> buildTemplateCatalogue(const TemplateFolders& folders,
                                           QList<LeftOutTemplate>* leftOut)
{
    QList<TemplateItem> packages;
    QList<TemplateItem> letters;
    QStringList candidates = candidateFiles(folders.templates, true);
    candidates += candidateFiles(folders.letters, false);
    // Templates-folder candidates come first, and the kind is decided by suffix alone, so an
    // ".IMF" in the templates folder is examined as a letter.
    for (const QString& path : std::as_const(candidates)) {
        const bool isLetter = upperSuffix(QFileInfo(path).fileName()) == u".IMF";
        Result<TemplateItem> item = isLetter ? examineLetter(path) : examinePackage(path);
        if (item) {
            (isLetter ? letters : packages).append(std::move(item).value());
            continue;
        }
        const LeftOutTemplate left{path, item.failure()};
        // Without a leftOut list the reason goes to qWarning, so no candidate disappears silently.
        if (leftOut)
            leftOut->append(left);
        else
            qWarning("%s", qUtf8Printable(leftOutTemplateText(left)));
    }
    std::stable_sort(packages.begin(), packages.end(), byDisplayName);
    std::stable_sort(letters.begin(), letters.end(), byDisplayName);

    // Blank heads the list whatever the folders hold, even when both are empty or unreadable.
    QList<TemplateItem> catalogue{blankItem()};
    catalogue += packages;
    catalogue += letters;
    return catalogue;
}

} // namespace mv
