/*
 * Unpacks a template package or an IncrediMail letter from a cabinet into a working folder, and
 * removes what an earlier template left there. extractTemplate opens the cabinet, finds the design
 * entry, totals the entry sizes against the cabinet's limit and then extracts everything except
 * entries whose target is a kept file. The stored names it returns are what deleteTemplateFiles
 * later takes to undo that extraction. Each failure is thrown as a TemplateError whose detail
 * joins the underlying failure's message and detail.
 */
#include "templates/TemplatePackage.h"

#include "platform/cabinet/Cabinet.h"
#include "platform/cabinet/CabinetEntryPath.h"
#include "platform/cabinet/ConfinedFolder.h"
#include "templates/TemplateError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace mv {

namespace {

constexpr char kPackageDesign[] = "message.htm";
constexpr char kLetterDesign[] = "flavor.htm";

bool isLetterFile(const QString& path)
{
    // The suffix is compared in upper case, so "a.imf" and "A.IMF" are both letters; a name
    // without a suffix counts as a package.
    return QFileInfo(path).suffix().toUpper() == u"IMF";
}

QString noDesignText(const QString& name, const QString& designName)
{
    return QCoreApplication::translate("mv::TemplatePackage",
                                       "The template \"%1\" has no design file \"%2\".")
        .arg(name, designName);
}

// The caller's text becomes the user message; the cause's message and detail are joined with a
// space for the log, e.g. "x" and "y" give "x y".
[[noreturn]] void fail(const QString& message, const Failure& cause)
{
    QString detail = cause.message;
    if (!cause.detail.isEmpty())
        detail += u' ' + cause.detail;
    throw TemplateError(Failure{message, detail});
}

} // namespace

void recordTemplateEntry(QStringList& templateFiles, const QString& entryName, bool& stop)
{
    templateFiles.append(entryName);
    stop = false;
}

ExtractedTemplate extractTemplate(const TemplateItem& item, const QString& workingFolder,
                                  const QStringList& keepFiles)
{
    Q_ASSERT(!item.isBlank());
    // Messages name the package by its file name when it has no display name.
    const QString name =
        item.displayName.isEmpty() ? QFileInfo(item.packagePath).fileName() : item.displayName;
    Result<std::unique_ptr<Cabinet>> opened = Cabinet::open(item.packagePath);
    if (!opened)
        fail(QCoreApplication::translate("mv::TemplatePackage",
                                         "The template \"%1\" can no longer be opened. It may "
                                         "have been moved, deleted or damaged.")
                 .arg(name),
             opened.failure());
    const Cabinet& cabinet = **opened;

    ExtractedTemplate extracted;
    // This one test picks both the design's name and the mode the caller expands it in.
    extracted.imageBlockMode = !isLetterFile(item.packagePath);
    const QString designName =
        QLatin1String(extracted.imageBlockMode ? kPackageDesign : kLetterDesign);
    // A negative index means the cabinet lists no entry of that name; this is checked before
    // anything is written.
    const int design = cabinet.lastIndexOf(designName);
    if (design < 0)
        fail(noDesignText(name, designName), Failure{item.packagePath, QString()});

    // Told apart from damage: a package that would unpack to more than the limit is whole,
    // only too large.
    qint64 total = 0;
    // The sum is a qint64 and is checked before extraction, so an oversized package leaves the
    // folder untouched.
    for (const CabinetEntry& entry : cabinet.entries())
        total += entry.size;
    if (total > Cabinet::kMaxExtractedBytes)
        fail(QCoreApplication::translate("mv::TemplatePackage",
                                         "The template \"%1\" is too large to be unpacked.")
                 .arg(name),
             Failure{item.packagePath, QStringLiteral("%1 bytes").arg(total)});

    const QString root = QDir(workingFolder).absolutePath();
    QSet<QString> kept;
    // Kept paths are made absolute and cleaned in the same way as the targets below, so
    // "/w/./a.jpg" and "/w/a.jpg" match.
    for (const QString& file : keepFiles)
        kept.insert(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    // Returning false skips the entry; only the target path is consulted, never the entry itself.
    const auto replacesKeptFile = [&](const CabinetEntry&, const QString& relativePath) {
        return !kept.contains(QDir::cleanPath(root + u'/' + relativePath));
    };
    Result<QStringList> written = cabinet.extractAll(root, replacesKeptFile);
    if (!written)
        fail(QCoreApplication::translate("mv::TemplatePackage",
                                         "The template \"%1\" is damaged and cannot be used.")
                 .arg(name),
             written.failure());
    const QString designEntry = cabinet.entries().at(design).name;
    if (!written->contains(designEntry)) {
        // A placed photo of the design's own name: the design was not unpacked.
        deleteTemplateFiles(root, *written);
        fail(noDesignText(name, designName),
             Failure{item.packagePath, QStringLiteral("the design would replace a placed photo")});
    }

    bool stop = false;
    // Each written name goes through recordTemplateEntry in the order extractAll returned them.
    for (const QString& entry : std::as_const(*written))
        recordTemplateEntry(extracted.templateFiles, entry, stop);
    // The stored name becomes a path relative to root, as "images\frame.gif" becomes
    // images/frame.gif.
    extracted.designPath = QDir(root).filePath(*cabinetEntryPath(designEntry));
    return extracted;
}

void deleteTemplateFiles(const QString& workingFolder, const QStringList& templateFiles)
{
    // If the folder cannot be opened there is nothing to delete, and the function returns without
    // throwing.
    Result<ConfinedFolder> folder = ConfinedFolder::open(workingFolder);
    if (!folder)
        return;
    for (const QString& entry : templateFiles) {
        // Names that give no relative path are passed over; the result of each removal is not
        // checked.
        if (const Result<QString> relativePath = cabinetEntryPath(entry))
            folder->removeFile(*relativePath);
    }
}

} // namespace mv
