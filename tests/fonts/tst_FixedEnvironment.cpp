#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QTest>

// What mailvane_add_test() gives every test, whatever the machine has installed: only the
// DejaVu and Liberation fonts of scripts/deps, Arial drawn with Liberation Sans, Qt's own style.
class TestFixedEnvironment : public QObject
{
    Q_OBJECT
  private slots:
    void onlyTheFontsOfTheDependencies()
    {
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(QStringLiteral("DejaVu Sans")));
        QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
        // Qt lists fontconfig's generic names as families of their own.
        const QStringList generic{"Serif", "Sans Serif", "Monospace"};
        QStringList others;
        for (const QString& family : families)
            if (!generic.contains(family) && !family.startsWith(QLatin1String("DejaVu ")) &&
                !family.startsWith(QLatin1String("Liberation ")))
                others.append(family);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1String(", "))));
    }

    // Designs and the composer name classic Windows families; the exported HTML is compared with
    // Chromium, which must pick the same font.
    void windowsFamiliesByTheirMetricTwins_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono";
        QTest::newRow("an unknown family") << "Not A Font Here"
                                           << "DejaVu Sans";
    }
    void windowsFamiliesByTheirMetricTwins()
    {
        QFETCH(QString, asked);
        QTEST(QFontInfo(QFont(asked, 10)).family(), "drawn");
    }

    void qtsOwnStyle() { QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion")); }
};

QTEST_MAIN(TestFixedEnvironment)

#include "tst_FixedEnvironment.moc"
