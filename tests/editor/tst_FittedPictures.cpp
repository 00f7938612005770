// A design's photo place wider than the editor's page: the photo is drawn as wide as the room it
// has, while the message and the draft keep the width the design states.
#include "editor/MessageEditor.h"
#include "mail/body/ExpandTemplateHtml.h"
#include "mail/export/DocumentHtml.h"
#include "templates/CheckedPicture.h"
#include "tests/support/TemplateFixtures.h"
#include "tests/support/TestPaths.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextLayout>

using namespace mv;

namespace {

constexpr int kStatedWidth = 640; // as the fixture's photo place states it

// The composer's way: the design expanded around the photo, which the document names by its
// path and which is laid out from its header and decoded near the view.
struct DesignInEditor
{
    QTemporaryDir folder;
    QString photo;
    QSize photoSize;
    MessageEditor editor;

    // The photo's file holds `jpeg`; by default, a photo of 1024 x 683 pixels.
    explicit DesignInEditor(int width,
                            const QByteArray& jpeg = testsupport::jpegBytes(1024, 683,
                                                                            QColor(40, 120, 200)))
    {
        photo = folder.filePath(QStringLiteral("photo.jpg"));
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            qFatal("cannot write the photo");
        file.close();
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the photo");
        // Upright, as the composer lays a photo out.
        photoSize = checkedPictureSize(&file, {}, true);
        file.close();
        TemplateExpansionInput input;
        input.placedFiles = {photo};
        input.placedItemIds = {kNoHostItem};
        input.fromName = QStringLiteral("Ann");
        QString html = expandTemplateHtml(
            QStringLiteral(TEST_DATA_DIR "/editor/photo-place-wider-than-page.htm"), true, input);
        // Exported HTML names the editor's font: the same on every machine.
        editor.document()->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        editor.resize(width, 500);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the editor is not shown");
        html.replace(QStringLiteral("src=\"photo.jpg\""), QStringLiteral("src=\"%1\"").arg(photo));
        editor.addPicture(photo, photoSize, [path = photo](QSize box) {
            QFile read(path);
            return read.open(QIODevice::ReadOnly)
                       ? decodeCheckedPicture(read.readAll(), {}, box, true)
                       : QImage();
        });
        editor.setHtml(html);
        editor.document()->setModified(false);
    }

    // Where the photo is drawn, in the viewport's coordinates.
    QRectF photoArea() const
    {
        const QTextDocument& document = *editor.document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (!it.fragment().charFormat().isImageFormat())
                    continue;
                const int position = it.fragment().position();
                QTextCursor at(editor.document());
                at.setPosition(position);
                const QRect left = editor.cursorRect(at);
                at.setPosition(position + 1);
                const QRect right = editor.cursorRect(at);
                const QTextLine line =
                    block.layout()->lineForTextPosition(position - block.position());
                return QRectF(left.x(), left.y(), right.x() - left.x(), line.ascent());
            }
        }
        return {};
    }

    QString exported() const { return documentContentHtml(*editor.document()); }
    QString draft() const { return editor.document()->toHtml(); }

    void resizeTo(int width)
    {
        editor.resize(width, 500);
        QTRY_COMPARE(editor.viewport()->width(), width - 2 * editor.frameWidth() -
                                                     (editor.verticalScrollBar()->isVisible()
                                                          ? editor.verticalScrollBar()->width()
                                                          : 0));
        QTRY_COMPARE(editor.decodingPictures(), 0);
    }
};

} // namespace

class TestFittedPictures : public QObject
{
    Q_OBJECT

  private slots:
    // Wider than the room it has, the photo is drawn as wide as that room in its own proportions,
    // and nothing scrolls sideways; where there is room it takes the width its place states.
    void photoFitsTheRoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("editor 400 wide") << 400;
        QTest::newRow("editor 1000 wide") << 1000;
    }
    void photoFitsTheRoom()
    {
        QFETCH(int, width);
        DesignInEditor shown(width);
        QTRY_COMPARE(shown.editor.decodingPictures(), 0);
        const QRectF photo = shown.photoArea();
        const QRectF view(QPointF(0, 0), shown.editor.viewport()->size());
        QCOMPARE(shown.editor.horizontalScrollBar()->maximum(), 0);
        QVERIFY2(photo.left() >= 0 && photo.right() <= view.right(),
                 qPrintable(QStringLiteral("photo %1 to %2 in a view %3 wide")
                                .arg(photo.left())
                                .arg(photo.right())
                                .arg(view.width())));
        // The page less the document's margins and the cell's padding of 20 at either side.
        const qreal room = shown.editor.viewport()->width() -
                           2 * shown.editor.document()->documentMargin() - 2 * 20;
        const qreal expected = std::min<qreal>(kStatedWidth, room);
        QCOMPARE(qRound(photo.width()), qRound(expected));
        QVERIFY(std::abs(photo.height() -
                         expected * shown.photoSize.height() / shown.photoSize.width()) <= 1);
    }

    // The message and the draft keep the stated width whatever the window's width: the same at
    // 400 and 1000 pixels and after narrowing and widening again, with the height of the photo's
    // own proportions (not of its copy fitted to the page, whose height is rounded to whole
    // pixels). Resizing adds no undo step and leaves the message unmodified.
    void messageKeepsTheStatedWidth_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<int>("height"); // in the message, at the stated width
        QTest::newRow("1024 x 683") << testsupport::jpegBytes(1024, 683, Qt::darkGreen) << 427;
        QTest::newRow("fitted copies round the other way")
            << testsupport::jpegBytes(1000, 591, Qt::darkGreen) << 378;
        QFile turned(testsupport::samplePhotos() + QStringLiteral("/lighthouse-portrait.jpg"));
        QVERIFY(turned.open(QIODevice::ReadOnly));
        // Stored 1800 x 1200, upright by its EXIF orientation.
        QTest::newRow("upright by its EXIF orientation") << turned.readAll() << 960;
    }
    void messageKeepsTheStatedWidth()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(int, height);
        DesignInEditor shown(1000, jpeg);
        QTRY_COMPARE(shown.editor.decodingPictures(), 0);
        const QString exported = shown.exported();
        const QString draft = shown.draft();
        const int undoSteps = shown.editor.document()->availableUndoSteps();
        const QString sized = QStringLiteral("width=%1 height=%2 ").arg(kStatedWidth).arg(height);
        QVERIFY2(exported.contains(sized), qPrintable(exported));
        QVERIFY2(exported.contains(u"max-width:100%"), qPrintable(exported));
        QVERIFY2(draft.contains(QStringLiteral("width=\"%1\"").arg(kStatedWidth)),
                 qPrintable(draft));

        for (const int width : {400, 1000, 400}) {
            shown.resizeTo(width);
            // The narrow page shows the photo narrower: the layout followed the window.
            QCOMPARE(qRound(shown.photoArea().width()) < kStatedWidth, width == 400);
            QCOMPARE(shown.exported(), exported);
            QCOMPARE(shown.draft(), draft);
            QCOMPARE(shown.editor.document()->availableUndoSteps(), undoSteps);
            QVERIFY(!shown.editor.document()->isModified());
        }
    }
};

QTEST_MAIN(TestFittedPictures)
#include "tst_FittedPictures.moc"
