// Renders a design's "preview.jpg": the design expanded as the composer expands it, around
// sample photos with sample facts, laid out by Qt's rich-text engine (the same one the
// composer's editor uses) and scaled to fit the list's 60 x 60 icon slot. The photos are placed
// at the width the design states for its photo places (data-mailvane-photo-width).
//
// Usage: render-design-preview [--page PAGE.png] DESIGN_FOLDER OUTPUT.jpg PHOTO...
// --page also writes the whole rendered page, for a look at the design while working on it.
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/body/TemplateLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>
#include <iterator>

namespace {

constexpr int PageWidth = 680;
constexpr int PreviewSide = 60;
// A design that states no width for its photo places gets them at the resize dialog's first
// width.
constexpr int kUnstatedPhotoWidth = 640;

// Facts of the sample photos, by tag code, as the host words them.
struct SampleFacts
{
    const char* title;
    const char* caption;
    const char* city;
    const char* province;
    const char* country;
    const char* exifDate;
    const char* exposure;
    const char* fNumber;
    const char* iso;
};

const SampleFacts Samples[] = {
    {"Morning at the alpine lake", "Snow-capped peaks mirrored in a still mountain lake.",
     "Sils im Engadin", "Graub\u00fcnden", "Switzerland", "2023:07:14 07:42:10", "1/250 s", "F8",
     "100"},
    {"Sunset over the bay", "The sun goes down behind the headland.", "Sagres", "Faro", "Portugal",
     "2023:09:02 20:11:45", "1/500 s", "F11", "200"},
    {"A path through the beech forest", "Morning light falls through the leaves.",
     "Bad M\u00fcnstereifel", "Nordrhein-Westfalen", "Germany", "2023:05:21 10:30:02", "1/60 s",
     "F4", "400"},
};

QString sampleValue(int photo, quint16 code, const QString& fileName)
{
    const SampleFacts& facts = Samples[photo % std::size(Samples)];
    const QString exifDate = QString::fromUtf8(facts.exifDate);
    switch (code) {
    case 1001: // DatabaseDescription
    case 3001: // EXIFImageDescription
    case 4003: // IPTCDescription
        return QString::fromUtf8(facts.caption);
    case 1002: // DatabaseDate
        return QString(exifDate).replace(4, 1, u'-').replace(7, 1, u'-');
    case 2001: // FileName
        return fileName;
    case 3002: // EXIFMake
        return QStringLiteral("Northlight Optics");
    case 3003: // EXIFModel
        return QStringLiteral("NL-24 Mark II");
    case 3009: // EXIFDateTime
    case 3011: // EXIFDateTimeOriginal
        return exifDate;
    case 3015: // EXIFExposuretime
        return QString::fromUtf8(facts.exposure);
    case 3016: // EXIFFnumber
        return QString::fromUtf8(facts.fNumber);
    case 3018: // EXIFISOspeedratings
        return QString::fromUtf8(facts.iso);
    case 4001: // IPTCDocumentTitle
        return QString::fromUtf8(facts.title);
    case 4013: // IPTCCity
        return QString::fromUtf8(facts.city);
    case 4015: // IPTCProvinceState
        return QString::fromUtf8(facts.province);
    case 4017: // IPTCCountry
        return QString::fromUtf8(facts.country);
    default:
        return {};
    }
}

// Finds the design's own pictures in its folder and the photos in theirs, as the composer
// finds both in its working folder.
class DesignDocument : public QTextDocument
{
  public:
    DesignDocument(const QString& designFolder, const QString& photoFolder)
        : m_folders{designFolder, photoFolder}
    {
    }

  protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource)
            return QTextDocument::loadResource(type, name);
        const QString file = name.toString();
        for (const QString& folder : m_folders) {
            const QImage image(QDir(folder).filePath(file));
            if (!image.isNull())
                return image;
        }
        std::fprintf(stderr, "render-design-preview: no picture %s\n", qPrintable(file));
        return QVariant();
    }

  private:
    QStringList m_folders;
};

int fail(const char* text, const QString& detail)
{
    std::fprintf(stderr, "render-design-preview: %s %s\n", text, qPrintable(detail));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // A build step: no display, and a private runtime folder when the build has none.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    QString pageOutput;
    while (arguments.size() >= 2 && arguments.front() == u"--page") {
        pageOutput = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: render-design-preview [--page PAGE.png] "
                             "DESIGN_FOLDER OUTPUT.jpg PHOTO...\n");
        return 2;
    }
    const QString designFolder = arguments.at(0);
    const QString output = arguments.at(1);
    const QString designPath = QDir(designFolder).filePath(QStringLiteral("message.htm"));

    // The width is written once, in the design.
    QFile design(designPath);
    if (!design.open(QIODevice::ReadOnly))
        return fail("cannot read the design:", designPath);
    const int stated =
        mv::designPhotoWidth(mv::joinTemplateLines(mv::decodeTemplateLines(design.readAll())));
    const int photoWidth = stated > 0 ? stated : kUnstatedPhotoWidth;

    // The photos as the resize dialog would place them: scaled copies in their own folder.
    QTemporaryDir photoFolder;
    if (!photoFolder.isValid())
        return fail("no temporary folder", QString());
    mv::TemplateExpansionInput input;
    for (const QString& photo : arguments.mid(2)) {
        const QImage image(photo);
        if (image.isNull())
            return fail("cannot read", photo);
        const QString copy = photoFolder.filePath(QFileInfo(photo).fileName());
        image.scaledToWidth(photoWidth, Qt::SmoothTransformation).save(copy, "JPEG", 90);
        input.placedFiles << copy;
        input.placedItemIds << qint32(input.placedItemIds.size() + 1);
    }
    input.fromName = QStringLiteral("Ana Lima");
    input.fromAddress = QStringLiteral("ana.lima@example.org");
    input.tagValues = [&](qint32 itemId, const QList<quint16>& codes) {
        QStringList values;
        const QString fileName = QFileInfo(input.placedFiles.at(itemId - 1)).fileName();
        for (const quint16 code : codes)
            values << sampleValue(itemId - 1, code, fileName);
        return values;
    };

    QString html;
    try {
        html = mv::expandTemplateHtml(designPath, true, input);
    } catch (const mv::TemplateReadError& error) {
        return fail("cannot read the design:", QString::fromUtf8(error.what()));
    }

    DesignDocument document(designFolder, photoFolder.path());
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(PageWidth);
    QImage page(PageWidth, int(document.size().height()), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        document.drawContents(&painter, QRectF(QPointF(0, 0), page.size()));
    }
    if (!pageOutput.isEmpty() && !page.save(pageOutput))
        return fail("cannot write", pageOutput);
    // The top of the page, as square as the page allows, stands for the design.
    const QImage top = page.copy(0, 0, PageWidth, qMin(page.height(), PageWidth));
    const QImage preview =
        top.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!preview.save(output, "JPEG", 90))
        return fail("cannot write", output);
    return 0;
}
