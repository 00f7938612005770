#include "widgets/OverflowRow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using mv::OverflowRow;

namespace {

// A row of ten 24 x 22 buttons "b0".."b9" in two groups of five with a 6-pixel gap between.
struct TenButtons
{
    OverflowRow row;
    QList<QToolButton*> buttons;

    TenButtons()
    {
        row.setContentsMargins(3, 4, 3, 3);
        for (int i = 0; i < 10; ++i) {
            auto* button = new QToolButton;
            button->setObjectName(QString("b%1").arg(i));
            button->setFixedSize(24, 22);
            row.addWidget(button);
            buttons.append(button);
            if (i == 4)
                row.addSpacing(6);
        }
    }
    void show(int width)
    {
        row.resize(width, 31);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
    }
};

} // namespace

class TestOverflowRow : public QObject
{
    Q_OBJECT
  private slots:
    void wantsRoomForEverything()
    {
        TenButtons bar;
        QCOMPARE(bar.row.sizeHint(), QSize(3 + 10 * 24 + 6 + 3, 4 + 22 + 3));
        QVERIFY(bar.row.minimumSizeHint().width() < 40);
    }

    void everythingFits()
    {
        TenButtons bar;
        bar.show(300);
        QVERIFY(!bar.row.overflowButton()->isVisible());
        QVERIFY(bar.row.overflowWidgets().isEmpty());
        for (int i = 0; i < 10; ++i) {
            const int x = 3 + i * 24 + (i >= 5 ? 6 : 0);
            QCOMPARE(bar.buttons[i]->geometry(), QRect(x, 4 + (24 - 22) / 2, 24, 22));
            QVERIFY(bar.buttons[i]->isVisible());
        }
    }

    // 150 pixels: the arrow takes the right end; what does not fit before it is behind it.
    void theRestGoesBehindTheArrow()
    {
        TenButtons bar;
        bar.show(150);
        QToolButton* arrow = bar.row.overflowButton();
        QVERIFY(arrow->isVisible());
        QCOMPARE(arrow->geometry().right(), 150 - 3 - 1);
        const QList<QWidget*> hidden = bar.row.overflowWidgets();
        QVERIFY(!hidden.isEmpty());
        QCOMPARE(hidden.last(), bar.buttons.last());
        const qsizetype shown = 10 - hidden.size();
        for (qsizetype i = 0; i < 10; ++i) {
            QCOMPARE(bar.buttons[i]->isVisible(), i < shown);
            if (i < shown)
                QVERIFY(bar.buttons[i]->geometry().right() < arrow->x());
            else
                QCOMPARE(hidden[i - shown], bar.buttons[i]);
        }
        // One more button would not have fitted.
        QVERIFY(bar.buttons[shown - 1]->geometry().right() + 24 >= arrow->x());
    }

    void panelShowsTheRestAndClosesAfterAClick()
    {
        TenButtons bar;
        bar.show(150);
        const QList<QWidget*> hidden = bar.row.overflowWidgets();
        bar.row.overflowButton()->click();
        QWidget* panel = bar.row.overflowPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->objectName(), QString("OverflowPanel"));
        int previousX = -1;
        for (QWidget* button : hidden) {
            QCOMPARE(button->parentWidget(), panel);
            QVERIFY(button->isVisible());
            QVERIFY(panel->rect().contains(button->geometry()));
            QVERIFY(button->x() > previousX);
            previousX = button->x();
        }
        auto* last = static_cast<QToolButton*>(hidden.last());
        QSignalSpy clicked(last, &QToolButton::clicked);
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QTRY_VERIFY(!bar.row.overflowPanel());
        QCOMPARE(last->parentWidget(), &bar.row);
        QVERIFY(!last->isVisible());
        // Back in the row when there is room again.
        bar.row.resize(300, 31);
        QTRY_VERIFY(last->isVisible());
        QVERIFY(!bar.row.overflowButton()->isVisible());
    }

    // A very narrow row: the panel wraps its controls into rows rather than running off the
    // screen.
    void panelWrapsIntoRows()
    {
        TenButtons bar;
        bar.show(60);
        QCOMPARE(bar.row.overflowWidgets().size(), 9);
        bar.row.showOverflowPanel();
        QWidget* panel = bar.row.overflowPanel();
        QVERIFY(panel);
        QVERIFY(panel->width() <= 60 + 2 * 8);
        QVERIFY(bar.buttons.last()->y() > bar.buttons[1]->y());
        panel->close();
        QTRY_VERIFY(!bar.row.overflowPanel());
    }

    // Allowed two lines, the row wraps before it hides anything (a gap never starts a line), tells
    // its parent how many lines it uses, and hides only what does not fit on both.
    void wrapsOntoASecondLineFirst()
    {
        TenButtons bar;
        bar.row.setMaxLines(2);
        QSignalSpy lines(&bar.row, &OverflowRow::lineCountChanged);
        bar.show(150);
        QCOMPARE(bar.row.lineCount(), 2);
        QCOMPARE(lines.last().at(0).toInt(), 2);
        QVERIFY(!bar.row.overflowButton()->isVisible());
        QVERIFY(bar.row.overflowWidgets().isEmpty());
        const int secondLineTop = 4 + 22 + 2;
        for (int i = 0; i < 10; ++i) {
            const int x = 3 + (i % 5) * 24;
            QCOMPARE(bar.buttons[i]->geometry(), QRect(x, i < 5 ? 4 : secondLineTop, 24, 22));
            QVERIFY(bar.buttons[i]->isVisible());
        }
        QCOMPARE(bar.row.heightForLines(2), 4 + 22 + 2 + 22 + 3);

        // Too narrow for two lines: the arrow ends the second line.
        bar.row.resize(60, bar.row.heightForLines(2));
        QToolButton* arrow = bar.row.overflowButton();
        QVERIFY(arrow->isVisible());
        QCOMPARE(arrow->y(), secondLineTop);
        QCOMPARE(bar.buttons[1]->geometry().topLeft(), QPoint(27, 4));
        QCOMPARE(bar.buttons[2]->geometry().topLeft(), QPoint(3, secondLineTop));
        QCOMPARE(bar.row.overflowWidgets().first(), bar.buttons[3]);

        // Wide again: one line, centred as before.
        bar.row.resize(300, 31);
        QCOMPARE(bar.row.lineCount(), 1);
        QCOMPARE(lines.last().at(0).toInt(), 1);
        QCOMPARE(bar.buttons[9]->geometry(), QRect(3 + 9 * 24 + 6, 5, 24, 22));
    }

    // A control that grows (here a line edit given a wider minimum) is laid out again.
    void followsControlSizes()
    {
        OverflowRow row;
        auto* edit = new QLineEdit;
        edit->setFixedWidth(50);
        row.addWidget(edit);
        row.resize(200, 30);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(edit->width(), 50);
        edit->setFixedWidth(250);
        QTRY_VERIFY(row.overflowButton()->isVisible());
        QCOMPARE(row.overflowWidgets(), QList<QWidget*>{edit});
    }
};

QTEST_MAIN(TestOverflowRow)
#include "tst_OverflowRow.moc"
