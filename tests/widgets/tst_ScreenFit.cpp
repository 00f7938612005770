#include "widgets/ScreenFit.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

// Windows on a 640 x 400 screen (set by the test's environment) that would open larger.

namespace {

// A dialog of `rows` labels 60 pixels high and an OK button at the bottom; fixed: its layout
// fixes its size, as the product's fixed dialogs do.
struct TallDialog
{
    QDialog dialog;
    QList<QLabel*> rows;
    QPushButton* ok = nullptr;

    TallDialog(int rowCount, bool fixed)
    {
        auto* column = new QVBoxLayout(&dialog);
        for (int i = 0; i < rowCount; ++i) {
            auto* row = new QLabel(QStringLiteral("Row %1").arg(i), &dialog);
            row->setObjectName(QStringLiteral("row%1").arg(i));
            row->setMinimumSize(300, 60);
            rows.append(row);
            column->addWidget(row);
        }
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setObjectName(QStringLiteral("bOK"));
        column->addWidget(ok);
        if (fixed)
            column->setSizeConstraint(QLayout::SetFixedSize);
        mv::keepOnScreen(&dialog);
    }
};

QString geometryText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
  private slots:
    void screenIsSmall()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(640, 400));
    }

    // A window that fits is left as its layout made it; one that does not is made to fit, and
    // scrolls only when it cannot be made small enough.
    void windowOpensWithinTheScreen_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<QSize>("opened"); // invalid: as large as the layout wants
        QTest::newRow("fits") << 3 << true << false << QSize();
        QTest::newRow("opened larger, can be smaller") << 3 << false << false << QSize(700, 900);
        QTest::newRow("fixed size, taller than the screen") << 8 << true << true << QSize();
        QTest::newRow("least size taller than the screen") << 8 << false << true << QSize();
    }
    void windowOpensWithinTheScreen()
    {
        QFETCH(int, rows);
        QFETCH(bool, fixed);
        QFETCH(bool, scrolls);
        QFETCH(QSize, opened);
        TallDialog tall(rows, fixed);
        if (opened.isValid())
            tall.dialog.resize(opened);
        const QSize designed = opened.isValid() ? opened : tall.dialog.sizeHint();
        tall.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tall.dialog));
        const QRect available = tall.dialog.screen()->availableGeometry();
        QVERIFY2(available.contains(tall.dialog.frameGeometry()),
                 qPrintable(geometryText(tall.dialog.frameGeometry())));
        auto* area = tall.dialog.findChild<QScrollArea*>(QStringLiteral("ScreenFitArea"));
        QCOMPARE(area != nullptr, scrolls);
        if (!scrolls) {
            // As designed where the screen has room; the rows keep theirs.
            if (designed.height() <= available.height())
                QCOMPARE(tall.dialog.size(), designed);
            for (QLabel* row : std::as_const(tall.rows))
                QVERIFY(row->height() >= 60);
            return;
        }
        // The controls keep their names and sizes; the last is reached by scrolling.
        QCOMPARE(tall.dialog.findChild<QPushButton*>(QStringLiteral("bOK")), tall.ok);
        for (QLabel* row : std::as_const(tall.rows))
            QVERIFY(row->height() >= 60);
        QVERIFY(tall.ok->mapTo(&tall.dialog, QPoint(0, tall.ok->height())).y() >
                tall.dialog.height());
        area->ensureWidgetVisible(tall.ok);
        const QPoint bottom = tall.ok->mapTo(&tall.dialog, QPoint(0, tall.ok->height()));
        QVERIFY2(bottom.y() <= tall.dialog.height(), qPrintable(QString::number(bottom.y())));
        // No sideways scrolling where the width fits.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }

    // A window that grows while shown (an area unfolded) stays on the screen.
    void grownWindowStaysWithinTheScreen()
    {
        TallDialog tall(5, true);
        for (int i = 3; i < 5; ++i)
            tall.rows[i]->hide();
        tall.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tall.dialog));
        QVERIFY(tall.dialog.findChild<QScrollArea*>() == nullptr);
        tall.dialog.move(100, 150);
        for (int i = 3; i < 5; ++i)
            tall.rows[i]->show();
        QTRY_VERIFY2(tall.dialog.height() > 5 * 60,
                     qPrintable(geometryText(tall.dialog.frameGeometry())));
        const QRect available = tall.dialog.screen()->availableGeometry();
        QTRY_VERIFY2(available.contains(tall.dialog.frameGeometry()),
                     qPrintable(geometryText(tall.dialog.frameGeometry())));
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_ScreenFit.moc"
