/*
 * Checks that a server tile's tooltip shows its hint as literal characters. The hint holds bold
 * tags and an image whose source is a watched pipe. A help event at the first tile's centre raises
 * the tooltip. The label's text, as it would be displayed, must equal the hint exactly, and the
 * pipe must never have been opened.
 */
#include "mailsettings/dialog/ServerTileGrid.h"
#include "tests/support/ReadWatch.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

// The hints of the server tiles come from server profiles, files from outside: a hint that
// looks like markup is shown as the characters it is, and what it names is never read.

namespace {

// Gives what a label displays: text that Qt would take as rich text is rendered as HTML and read
// back as plain text, so shown markup would lose its tags and fail the comparison.
QString shownText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The tooltip is found among the top-level widgets by its object name and visibility; nullptr
// means none is up yet.
QLabel* visibleToolTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"qtooltip_label" && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

} // namespace

class TestServerTileToolTips : public QObject
{
    Q_OBJECT

  private slots:
    void hintIsText()
    {
        QTemporaryDir folder;
        testsupport::ReadWatch watch(folder.path(), QStringLiteral("pipe"));
        QVERIFY(watch.ready());
        const QString hint = QStringLiteral("Mail <b>of</b> the <img src=\"%1\"> provider\n"
                                            "second line")
                                 .arg(watch.pipe());
        QImage picture(140, 54, QImage::Format_RGB32);
        picture.fill(Qt::white);
        mv::ServerTileGrid grid;
        grid.resize(400, 200);
        grid.setTiles({picture, picture}, {hint, QStringLiteral("Plain")});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        const QPoint at = grid.tileRect(0).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        QLabel* tip = nullptr;
        // Polls, because the tooltip appears asynchronously after the help event.
        QTRY_VERIFY((tip = visibleToolTip()));
        // Grabbing paints the label, so anything its content would load is loaded before the pipe
        // is checked at 686.
        tip->grab();
        QCOMPARE(shownText(tip->text()), hint);
        QCOMPARE(watch.opened(), QStringList());
    }
};

QTEST_MAIN(TestServerTileToolTips)
#include "tst_ServerTileToolTips.moc"
