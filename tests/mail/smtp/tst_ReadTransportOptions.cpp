/*
 * Checks how mv::readTransportOptions turns stored seconds into TransportOptions. Each row stores
 * the two timeouts and the extra CA file only when it gives them. Stored seconds become
 * milliseconds, unset or non-positive values fall back to 30 s for connect and 60 s for reply, and
 * a large value is capped so its milliseconds still fit in an int.
 */
#include "mail/smtp/ReadTransportOptions.h"
#include "settings/PluginSettings.h"
#include "tests/platform/registry/TempXdgHome.h"

#include <QTest>

#include <limits>

class TestReadTransportOptions : public QObject
{
    Q_OBJECT
  private slots:
    void fromTheStore_data()
    {
        QTest::addColumn<QVariant>("connect"); // stored seconds; invalid: nothing stored
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<int>("connectMs");
        QTest::addColumn<int>("replyMs");
        // Nothing stored gives the defaults: 30000 ms to connect and 60000 ms per reply.
        QTest::newRow("nothing stored") << QVariant() << QVariant() << "" << 30000 << 60000;
        QTest::newRow("stored") << QVariant(5) << QVariant(120) << "/srv/ca.pem" << 5000 << 120000;
        // Zero and negative values fall back to the defaults just as a missing value does.
        QTest::newRow("zero and negative mean the default")
            << QVariant(0) << QVariant(-4) << "" << 30000 << 60000;
        // INT_MAX seconds cannot be held in int milliseconds. The expected value is INT_MAX / 1000
        // * 1000 = 2147483000. The reply value of 1 s stays 1000 ms.
        QTest::newRow("beyond what a wait can take")
            << QVariant(std::numeric_limits<int>::max()) << QVariant(1) << ""
            << std::numeric_limits<int>::max() / 1000 * 1000 << 1000;
    }
    void fromTheStore()
    {
        QFETCH(QVariant, connect);
        QFETCH(QVariant, reply);
        QFETCH(QString, caFile);
        QFETCH(int, connectMs);
        QFETCH(int, replyMs);
        // Declared before the store, so it is destroyed after the store in every row.
        TempXdgHome home;
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        // Written only for valid variants, so the "nothing stored" row leaves the parameter absent
        // rather than zero.
        if (connect.isValid())
            store->writeParameter(mv::param::ConnectTimeout, qint32(connect.toInt()));
        if (reply.isValid())
            store->writeParameter(mv::param::ReplyTimeout, qint32(reply.toInt()));
        if (!caFile.isEmpty())
            store->writeParameter(mv::param::ExtraCAFile, caFile);

        const mv::TransportOptions options = mv::readTransportOptions(*store);
        QCOMPARE(options.connectTimeoutMs, connectMs);
        QCOMPARE(options.replyTimeoutMs, replyMs);
        QCOMPARE(options.extraCaFile, caFile);
    }
};

// The test needs no GUI application object.
QTEST_GUILESS_MAIN(TestReadTransportOptions)
#include "tst_ReadTransportOptions.moc"
