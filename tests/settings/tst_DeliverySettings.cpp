/*
 * Checks readDeliverySettings against a plugin settings store opened in a temporary XDG home. Each
 * row writes only the parameters it has values for, reads the settings back and compares the four
 * fields with the expected ones. The rows show the defaults (30 and 60 seconds, no CA file,
 * plain-text logon off) and show that zero or negative time limits fall back to them. A second
 * test shows that merely opening a new store writes no plain-text-logon value and reads back as a
 * default-constructed DeliverySettings.
 */
#include "settings/DeliverySettings.h"
#include "tests/support/TempXdgHome.h"

#include <QTest>

using mv::DeliverySettings;
using testsupport::TempXdgHome;

// Needed so DeliverySettings can be a QTest data column.
Q_DECLARE_METATYPE(mv::DeliverySettings)

class TestDeliverySettings : public QObject
{
    Q_OBJECT
  private slots:
    void fromTheStore_data()
    {
        // A QVariant is used so "nothing stored" (invalid) stays distinct from a stored 0.
        QTest::addColumn<QVariant>("connect"); // stored seconds; invalid: nothing stored
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QVariant>("plainLogon"); // stored boolean; invalid: nothing stored
        QTest::addColumn<DeliverySettings>("expected");
        QTest::newRow("nothing stored")
            << QVariant() << QVariant() << "" << QVariant() << DeliverySettings{30, 60, {}, false};
        QTest::newRow("stored") << QVariant(5) << QVariant(120) << "/srv/ca.pem" << QVariant(true)
                                << DeliverySettings{5, 120, "/srv/ca.pem", true};
        QTest::newRow("plain-text logon switched off again")
            << QVariant() << QVariant() << "" << QVariant(false)
            << DeliverySettings{30, 60, {}, false};
        // A stored 0 and a stored -4 read back as the defaults 30 and 60.
        QTest::newRow("zero and negative mean the default")
            << QVariant(0) << QVariant(-4) << "" << QVariant()
            << DeliverySettings{30, 60, {}, false};
    }
    void fromTheStore()
    {
        QFETCH(QVariant, connect);
        QFETCH(QVariant, reply);
        QFETCH(QString, caFile);
        QFETCH(QVariant, plainLogon);
        QFETCH(DeliverySettings, expected);
        // Declared before the store so the store is destroyed first, while its temporary folders
        // still exist.
        TempXdgHome home;
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        // The value is passed as qint32, so the stored parameter has that integer type.
        if (connect.isValid())
            store->writeParameter(mv::param::kConnectTimeout, qint32(connect.toInt()));
        if (reply.isValid())
            store->writeParameter(mv::param::kReplyTimeout, qint32(reply.toInt()));
        if (!caFile.isEmpty())
            store->writeParameter(mv::param::kExtraCAFile, caFile);
        if (plainLogon.isValid())
            store->writeParameter(mv::param::kAllowPlainTextLogon, plainLogon.toBool());

        const DeliverySettings settings = mv::readDeliverySettings(*store);
        // Comparing field by field makes a failure name the field that differs.
        QCOMPARE(settings.ConnectTimeout, expected.ConnectTimeout);
        QCOMPARE(settings.ReplyTimeout, expected.ReplyTimeout);
        QCOMPARE(settings.ExtraCAFile, expected.ExtraCAFile);
        QCOMPARE(settings.AllowPlainTextLogon, expected.AllowPlainTextLogon);
    }

    // The new setting does not change what a first run stores.
    void firstRunStoresNoDeliveryValue()
    {
        TempXdgHome home;
        auto store = mv::createPluginSettingsManager();
        mv::openPluginStore(*store);
        QVERIFY(store->readParameter(mv::param::kAllowPlainTextLogon).isNull());
        // A default-constructed DeliverySettings is what a first run reads.
        QCOMPARE(mv::readDeliverySettings(*store), DeliverySettings());
    }
};

QTEST_GUILESS_MAIN(TestDeliverySettings)
#include "tst_DeliverySettings.moc"
