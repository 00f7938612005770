/*
 * Tests PictureButton's painting and toggle behaviour. The pixel tests render two buttons of equal
 * size, font and look, only one of which has a picture. Whatever the style paints for that look
 * cancels out, and the difference shows where the picture and caption went. blend models the
 * expected composite of a picture pixel, and captionInk isolates the caption by pasting the
 * background over the picture's area. Other tests cover the mouse-driven state, group toggling
 * with allowAllUp, and the picture data round trip through encodeBitmap32Data.
 */
#include "widgets/Bitmap32Data.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using mv::PictureButton;
using State = PictureButton::State;

namespace {

// A green backdrop is filled under every rendering, so areas the button leaves unpainted have a
// known colour distinct from the red and blue picture.
const QColor kBackdrop(0, 128, 0);

// Left half opaque red, right half half-transparent blue.
QImage testPicture(int width = 10, int height = 8)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, x < width / 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 128));
    }
    // The picture is converted to premultiplied form, so pixel() yields premultiplied channels.
    // For example, the blue half at alpha 128 reads as blue about 128, which is what blend's
    // formula expects.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackdrop);
    // An empty region renders the whole widget. Empty flags leave out the window background, so
    // the backdrop survives wherever the button paints nothing.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

void sendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF pos(3, 3);
    // A press holds the pressed button; a release leaves no button held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, pos, widget.mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void sendEnter(QWidget& widget)
{
    QEnterEvent event(QPointF(3, 3), QPointF(3, 3), widget.mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(&widget, &event);
}

void sendLeave(QWidget& widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// Puts a shown button into one of the named looks.
void applyLook(PictureButton& button, const QString& look)
{
    // The words combine in order: "hot pressed" enters and then presses, like a real pointer, and
    // "disabled" is applied last so it overrides the others.
    if (look.contains("hot"))
        sendEnter(button);
    if (look.contains("pressed"))
        sendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton);
    if (look.contains("disabled"))
        button.setEnabled(false);
}

// The picture blended over the background with the master opacity, as an alpha compositor does.
QRgb blend(QRgb picture, QRgb background, int opacity)
{
    // Premultiplied source-over scaled by the master opacity. At opacity 170 an opaque red pixel
    // gives coverage 2/3, so red = 255 * 2/3 + dst * 1/3 = 170 + dst / 3.
    const double master = opacity / 255.0;
    const double coverage = qAlpha(picture) / 255.0 * master;
    auto channel = [&](int src, int dst) { return qRound(src * master + dst * (1 - coverage)); };
    return qRgb(channel(qRed(picture), qRed(background)),
                channel(qGreen(picture), qGreen(background)),
                channel(qBlue(picture), qBlue(background)));
}

// Each colour channel may differ by up to 2 to absorb rounding in the compositor; alpha is not
// compared.
bool near(QRgb actual, QRgb expected, int tolerance = 2)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// Bounding box of the pixels in which two renderings differ.
QRect differenceBox(const QImage& a, const QImage& b)
{
    // A null rect united with a one-pixel rect becomes that pixel. If nothing differs the box
    // stays null, which the hidden-caption case checks.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Bounding box of what is drawn besides the picture at pictureRect: the caption.
QRect captionInk(const QImage& rendered, const QImage& background, const QRect& pictureRect)
{
    // Overwriting the picture's area with the background leaves the caption as the only difference
    // from the background rendering.
    QImage withoutPicture = rendered;
    for (int y = pictureRect.top(); y <= pictureRect.bottom(); ++y) {
        for (int x = pictureRect.left(); x <= pictureRect.right(); ++x)
            withoutPicture.setPixel(x, y, background.pixel(x, y));
    }
    return differenceBox(withoutPicture, background);
}

// Two buttons set up identically except that only withPicture receives the picture.
// backgroundOnly's rendering is the reference for the same look.
struct ButtonPair
{
    PictureButton withPicture;
    PictureButton backgroundOnly;

    ButtonPair(QSize size, const QImage& picture)
    {
        for (PictureButton* button : {&withPicture, &backgroundOnly}) {
            button->setFixedSize(size);
            // A fixed family at 11 pixels makes the caption metrics computed in the tests match
            // those the button uses.
            QFont font("DejaVu Sans");
            font.setPixelSize(11);
            button->setFont(font);
            button->show();
        }
        withPicture.setBM32(picture);
    }
    void setCaption(const QString& caption, bool show)
    {
        for (PictureButton* button : {&withPicture, &backgroundOnly}) {
            button->setCaptionEx(caption);
            button->setShowCaption(show);
        }
    }
    void applyLookToBoth(const QString& look)
    {
        applyLook(withPicture, look);
        applyLook(backgroundOnly, look);
    }
};

} // namespace

class TestPictureButton : public QObject
{
    Q_OBJECT
  private slots:
    void startsPlain()
    {
        PictureButton button;
        QVERIFY(!button.showCaption());
        // Defaults asserted here: no caption, spacing 4, no picture, Normal state, not checkable.
        QCOMPARE(button.spacing(), 4);
        QVERIFY(button.picture().isNull());
        QCOMPARE(button.state(), State::Normal);
        QVERIFY(!button.isCheckable());
    }

    void stateFollowsMouse()
    {
        PictureButton button;
        button.show();
        sendEnter(button);
        QCOMPARE(button.state(), State::Hot);
        // The right button presses too, not only the left.
        sendMouse(button, QEvent::MouseButtonPress, Qt::RightButton);
        QCOMPARE(button.state(), State::Pressed);
        sendMouse(button, QEvent::MouseButtonRelease, Qt::RightButton);
        QCOMPARE(button.state(), State::Hot);
        sendLeave(button);
        QCOMPARE(button.state(), State::Normal);
    }

    // Every pixel of the rendering: the picture blended at its place with its opacity, the
    // background of the same look everywhere else.
    void paintsPictureInEachLook_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("opacity");
        // shift is 1 when pressed: the picture moves one pixel right and down. opacity is 170 when
        // disabled, even if the button was hot and pressed first.
        QTest::newRow("normal") << "normal" << State::Normal << 0 << 255;
        QTest::newRow("hot") << "hot" << State::Hot << 0 << 255;
        QTest::newRow("pressed") << "hot pressed" << State::Pressed << 1 << 255;
        QTest::newRow("disabled") << "disabled" << State::Disabled << 0 << 170;
        QTest::newRow("disabled while hot and pressed")
            << "hot pressed disabled" << State::Disabled << 0 << 170;
    }
    void paintsPictureInEachLook()
    {
        QFETCH(QString, look);
        QFETCH(State, state);
        QFETCH(int, shift);
        QFETCH(int, opacity);
        const QImage picture = testPicture();
        ButtonPair pair(QSize(36, 36), picture);
        pair.applyLookToBoth(look);
        QCOMPARE(pair.withPicture.state(), state);

        const QImage background = render(pair.backgroundOnly);
        const QImage rendered = render(pair.withPicture);
        // The button's centre is 18; the 10 x 8 picture's half size is 5 x 4. Its top-left is
        // therefore (13, 14), or (14, 15) when pressed.
        const QRect place(QPoint(18 - 5 + shift, 18 - 4 + shift), picture.size());
        for (int y = 0; y < rendered.height(); ++y) {
            for (int x = 0; x < rendered.width(); ++x) {
                // Inside the picture's place the expected pixel is the picture blended over the
                // same look's background; everywhere else it is that background unchanged.
                const QRgb expected = place.contains(x, y)
                                          ? blend(picture.pixel(x - place.left(), y - place.top()),
                                                  background.pixel(x, y), opacity)
                                          : background.pixel(x, y);
                if (!near(rendered.pixel(x, y), expected))
                    QFAIL(qPrintable(QString("pixel %1,%2 is %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(rendered.pixel(x, y), 8, 16)
                                         .arg(expected, 8, 16)));
            }
        }
    }

    void emptyPictureDrawsOnlyBackground_data()
    {
        QTest::addColumn<QString>("look");
        QTest::newRow("normal") << "normal";
        QTest::newRow("hot") << "hot";
        QTest::newRow("pressed") << "hot pressed";
    }
    void emptyPictureDrawsOnlyBackground()
    {
        QFETCH(QString, look);
        // With a null picture, a shown caption on withPicture still renders exactly like
        // backgroundOnly, so nothing but the background is drawn.
        ButtonPair pair(QSize(113, 36), QImage());
        pair.withPicture.setCaptionEx("Send Mail");
        pair.withPicture.setShowCaption(true);
        pair.applyLookToBoth(look);
        QCOMPARE(render(pair.withPicture), render(pair.backgroundOnly));
    }

    // The style's tool-button panel stands in for the theme: flat when normal, raised when hot,
    // sunken when pressed.
    void backgroundFollowsState()
    {
        ButtonPair pair(QSize(36, 36), QImage());
        const QImage normal = render(pair.backgroundOnly);
        sendEnter(pair.backgroundOnly);
        const QImage hot = render(pair.backgroundOnly);
        sendMouse(pair.backgroundOnly, QEvent::MouseButtonPress, Qt::LeftButton);
        const QImage pressed = render(pair.backgroundOnly);
        // Only inequality is asserted; what each panel looks like is left to the style.
        QVERIFY(hot != normal);
        QVERIFY(pressed != hot);
    }

    // A toggle that is down shows it: the style's sunken "on" panel behind the same picture.
    void downToggleLooksDown()
    {
        ButtonPair pair(QSize(36, 36), testPicture());
        // Both buttons carry the picture, so down and up differ only in the panel behind it.
        pair.backgroundOnly.setBM32(testPicture());
        for (PictureButton* button : {&pair.withPicture, &pair.backgroundOnly})
            button->setGroupIndex(17);
        pair.withPicture.setChecked(true);
        const QImage down = render(pair.withPicture);
        const QImage up = render(pair.backgroundOnly);
        QVERIFY(down != up);
        // Being checked leaves the mouse state at Normal.
        QCOMPARE(pair.withPicture.state(), State::Normal);
        // The picture itself is where and as it was: opaque red in its left half.
        QVERIFY(near(down.pixel(18 - 5, 18 - 4), qRgb(255, 0, 0)));
        pair.withPicture.setChecked(false);
        // Unchecking returns the rendering to exactly that of the button that was never down.
        QCOMPARE(render(pair.withPicture), up);
    }

    // A picture made for a device pixel ratio of 2 has twice the pixels but takes the same
    // place: centred by its logical size.
    void highDensityPictureKeepsItsPlace()
    {
        // 20 x 16 pixels at ratio 2 is 10 x 8 logical, the default picture's size, so it is
        // expected at the same (13, 14) place.
        QImage sharp = testPicture(20, 16);
        sharp.setDevicePixelRatio(2.0);
        ButtonPair pair(QSize(36, 36), sharp);
        QCOMPARE(pair.withPicture.picture().devicePixelRatio(), 2.0);
        const QRect ink = differenceBox(render(pair.withPicture), render(pair.backgroundOnly));
        QCOMPARE(ink, QRect(18 - 5, 18 - 4, 10, 8));
    }

    // Picture and caption are centred as one block; the caption follows the picture after Spacing.
    void captionAndPictureCentredTogether_data()
    {
        QTest::addColumn<bool>("showCaption");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QString>("look");
        QTest::newRow("caption") << true << 4 << "normal";
        QTest::newRow("caption, wider spacing") << true << 9 << "normal";
        QTest::newRow("caption, pressed") << true << 4 << "hot pressed";
        QTest::newRow("caption hidden") << false << 4 << "normal";
    }
    void captionAndPictureCentredTogether()
    {
        QFETCH(bool, showCaption);
        QFETCH(int, spacing);
        QFETCH(QString, look);
        const QImage picture = testPicture(32, 32);
        ButtonPair pair(QSize(113, 36), picture);
        pair.setCaption("Send Mail", showCaption);
        pair.withPicture.setSpacing(spacing);
        pair.applyLookToBoth(look);
        const int shift = look.contains("pressed") ? 1 : 0;

        const QFontMetrics metrics(pair.withPicture.font());
        const int captionWidth = metrics.horizontalAdvance("Send Mail");
        const int contentWidth = 32 + (showCaption ? spacing + captionWidth : 0);
        // Picture and caption are centred as one block with integer halving. With spacing 4 and
        // caption width w, x = 56 - (36 + w) / 2, and y = 18 - 16 = 2, plus the pressed shift.
        const int x = 113 / 2 - contentWidth / 2 + shift;
        const int y = 36 / 2 - 32 / 2 + shift;

        const QImage background = render(pair.backgroundOnly);
        const QImage rendered = render(pair.withPicture);
        // The opaque red top-left corner of the picture sits exactly at (x, y).
        QVERIFY(near(rendered.pixel(x, y), qRgb(255, 0, 0)));
        // The pixels just left of and above the corner must not be red, so the picture starts
        // exactly at (x, y).
        QVERIFY(!near(rendered.pixel(x - 1, y), qRgb(255, 0, 0)));
        QVERIFY(!near(rendered.pixel(x, y - 1), qRgb(255, 0, 0)));

        // Whatever is drawn besides the picture is the caption, in its own slot.
        const QRect ink = captionInk(rendered, background, QRect(x, y, 32, 32));
        if (!showCaption) {
            QVERIFY2(ink.isNull(), "a hidden caption was drawn");
            return;
        }
        QVERIFY(!ink.isNull());
        const int captionLeft = x + 32 + spacing;
        // The caption is centred vertically by the font height and moves with the pressed shift.
        const int captionTop = 36 / 2 - metrics.height() / 2 + shift;
        // Up to 2 pixels are allowed between the slot and the first ink for the glyph's side
        // bearing.
        QVERIFY2(ink.left() >= captionLeft && ink.left() <= captionLeft + 2,
                 qPrintable(
                     QString("caption starts at %1, slot at %2").arg(ink.left()).arg(captionLeft)));
        QVERIFY(ink.right() <= captionLeft + captionWidth);
        QVERIFY(ink.top() >= captionTop);
        QVERIFY(ink.bottom() < captionTop + metrics.height());
    }

    void pressedMovesCaptionWithPicture()
    {
        ButtonPair pair(QSize(113, 36), testPicture(32, 32));
        pair.setCaption("Send Mail", true);
        // The block's left edge in the normal look with the default spacing of 4; y is 2 as the
        // picture is 32 high.
        const int x =
            113 / 2 -
            (32 + 4 + QFontMetrics(pair.withPicture.font()).horizontalAdvance("Send Mail")) / 2;
        auto caption = [&](int shift) {
            return captionInk(render(pair.withPicture), render(pair.backgroundOnly),
                              QRect(x + shift, 2 + shift, 32, 32));
        };
        const QRect normal = caption(0);
        pair.applyLookToBoth("hot pressed");
        // Pressing shifts the caption by (1, 1) together with the picture.
        QCOMPARE(caption(1), normal.translated(1, 1));
        // Releasing both buttons returns them to Hot, so the caption goes back to its unshifted
        // place.
        sendMouse(pair.withPicture, QEvent::MouseButtonRelease, Qt::LeftButton);
        sendMouse(pair.backgroundOnly, QEvent::MouseButtonRelease, Qt::LeftButton);
        QCOMPARE(caption(0), normal);
    }

    void groupReleasesSiblings()
    {
        QWidget bar;
        PictureButton first(&bar);
        PictureButton second(&bar);
        PictureButton otherGroup(&bar);
        // first and second share group 3; otherGroup is alone in group 4 and must be unaffected by
        // clicks in group 3.
        first.setGroupIndex(3);
        second.setGroupIndex(3);
        otherGroup.setGroupIndex(4);
        first.setChecked(true);
        otherGroup.setChecked(true);
        second.click();
        QVERIFY(second.isChecked());
        QVERIFY(!first.isChecked());
        QVERIFY(otherGroup.isChecked());
    }

    void clickOnDownButton_data()
    {
        QTest::addColumn<bool>("allowAllUp");
        QTest::addColumn<bool>("downAfterClick");
        // With allowAllUp a click raises the only down button; without it the button stays down.
        QTest::newRow("all up allowed") << true << false;
        QTest::newRow("one must stay down") << false << true;
    }
    void clickOnDownButton()
    {
        QFETCH(bool, allowAllUp);
        QFETCH(bool, downAfterClick);
        PictureButton button;
        button.setGroupIndex(17);
        button.setAllowAllUp(allowAllUp);
        button.setChecked(true);
        button.click();
        QCOMPARE(button.isChecked(), downAfterClick);
    }

    void pictureDataRoundTrip()
    {
        PictureButton button;
        const QImage picture = testPicture();
        // Decoding accepts the encoded picture, and re-encoding reproduces the same bytes.
        QVERIFY(button.setBM32Data(mv::encodeBitmap32Data(picture)));
        QCOMPARE(button.picture(), picture);
        QCOMPARE(button.bm32Data(), mv::encodeBitmap32Data(picture));

        // An eight-byte buffer that setBM32Data rejects returns false and leaves the previous
        // picture in place.
        QVERIFY(!button.setBM32Data(QByteArray("\x02\0\0\0\x02\0\0\0", 8)));
        QCOMPARE(button.picture(), picture);

        // The encoding of a null image is accepted and clears the picture.
        QVERIFY(button.setBM32Data(mv::encodeBitmap32Data(QImage())));
        QVERIFY(button.picture().isNull());
    }
};

QTEST_MAIN(TestPictureButton)
#include "tst_PictureButton.moc"
