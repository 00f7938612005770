#include "photos/core/FitPlan.h"

#include <QTest>

using mv::FitPhoto;
using mv::FitPlan;
using mv::planToFit;

namespace {

constexpr qint64 MB = 1000 * 1000;

// A 24-megapixel camera photo of 8 MB (0.33 bytes a pixel), landscape.
FitPhoto camera(const QString& name, qint64 bytes = 8 * MB)
{
    return {name, QSize(6000, 4000), bytes};
}

} // namespace

Q_DECLARE_METATYPE(FitPhoto)

class TestFitPlan : public QObject
{
    Q_OBJECT
  private slots:
    void wireBytes_data()
    {
        QTest::addColumn<qint64>("file");
        QTest::addColumn<qint64>("wire");
        QTest::newRow("nothing") << qint64(0) << qint64(0);
        QTest::newRow("one byte: four characters and a line end") << qint64(1) << qint64(6);
        QTest::newRow("57 bytes: one full line") << qint64(57) << qint64(78);
        QTest::newRow("58 bytes: a second line") << qint64(58) << qint64(84);
    }
    void wireBytes()
    {
        QFETCH(qint64, file);
        QTEST(mv::wireBytes(file), "wire");
    }

    // Each row: photos, what is not photos, the limit; then whether it fits, the steps as
    // "file:edge:quality" and that the estimate stays within 97 % of the limit.
    void plan_data()
    {
        QTest::addColumn<QList<FitPhoto>>("photos");
        QTest::addColumn<qint64>("other");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("already within the limit: nothing changes")
            << QList<FitPhoto>{camera("a"), camera("b")} << qint64(20000) << qint64(25 * MB) << true
            << QStringList();
        // 3 x 8 MB is 32.8 MB as sent; the largest goes first, one edge at a time.
        QTest::newRow("the largest photo goes first")
            << QList<FitPhoto>{camera("small", 6 * MB), camera("large", 9 * MB),
                               camera("middle", 7 * MB)}
            << qint64(20000) << qint64(25 * MB) << true << QStringList{"large:4096:85"};
        // Nine go down to 2048 pixels before the rest need to; the largest (the first of equals)
        // go first.
        QTest::newRow("twenty camera photos into 25 MB")
            << QList<FitPhoto>(20, camera("p")) << qint64(50000) << qint64(25 * MB) << true
            << QStringList(9, "p:2048:85") + QStringList(11, "p:2560:85");
        QTest::newRow("a photo smaller than every step is left as it is")
            << QList<FitPhoto>{FitPhoto{"tiny", QSize(320, 240), 30000}, camera("big")} << qint64(0)
            << qint64(2 * MB) << true << QStringList{"big:2560:85"};
        // At the smallest side the quality goes down, for all alike.
        QTest::newRow("quality after the smallest side")
            << QList<FitPhoto>(20, camera("q")) << qint64(0) << qint64(1200000) << true
            << QStringList(20, "q:640:65");
        QTest::newRow("what cannot fit says so")
            << QList<FitPhoto>{camera("a")} << qint64(300000) << qint64(300000) << false
            << QStringList{"a:640:45"};
        QTest::newRow("a photo of unknown pixels is not planned")
            << QList<FitPhoto>{FitPhoto{"unknown", QSize(), 5 * MB}} << qint64(0) << qint64(1 * MB)
            << false << QStringList();
    }
    void plan()
    {
        QFETCH(QList<FitPhoto>, photos);
        QFETCH(qint64, other);
        QFETCH(qint64, limit);
        QFETCH(bool, fits);
        QFETCH(QStringList, steps);
        const FitPlan plan = planToFit(photos, other, limit);
        QStringList planned;
        for (const mv::FitStep& step : plan.steps)
            planned
                << QStringLiteral("%1:%2:%3").arg(step.file).arg(step.longEdge).arg(step.quality);
        QCOMPARE(planned, steps);
        QCOMPARE(plan.fits, fits);
        QCOMPARE(plan.estimatedWireBytes <= limit - limit * 3 / 100, fits);
    }

    // The estimate never makes a photo larger than it is, a pixel for a pixel.
    void estimateNeverGrowsAPhoto()
    {
        const FitPhoto lean{"lean", QSize(4000, 3000), 600000}; // 0.05 bytes a pixel
        QCOMPARE(mv::estimateScaledBytes(lean, 4000, 95), qint64(600000));
        QCOMPARE(mv::estimateScaledBytes(lean, 2000, 95), qint64(150000));
        const FitPhoto rich = camera("rich");
        QCOMPARE(mv::estimateScaledBytes(rich, 1500, 80), qint64(1500 * 1000 * 0.2));
    }
};

QTEST_GUILESS_MAIN(TestFitPlan)
#include "tst_FitPlan.moc"
