/*
 * Checks that Result and Status keep a cancel apart from an error: a cancel is not ok but has no
 * message to show. A failure's then list carries later failures, which are shown in order after
 * it. A cancel at the end of that list makes the whole status cancelled, while the cancel itself
 * is left out of what is shown.
 */
#include "platform/Result.h"

#include <QTest>

using mv::Failure;
using mv::Result;
using mv::Status;

class TestResult : public QObject
{
    Q_OBJECT

  private slots:
    void cancelledIsAFailureNothingIsShownFor()
    {
        const Result<int> cancelled = Failure::cancelled();
        QVERIFY(!cancelled.ok());
        QVERIFY(cancelled.cancelled());
        QVERIFY(cancelled.error().isEmpty());
        // shown() is empty, so nothing is put in front of the user for a cancel.
        QVERIFY(cancelled.failure().shown().empty());

        const Status stopped = Failure::cancelled();
        QVERIFY(!stopped.ok());
        QVERIFY(stopped.cancelled());
    }

    void anErrorIsNotACancel()
    {
        const Result<int> failed = Failure{QStringLiteral("Connection refused."), {}};
        QVERIFY(!failed.ok());
        QVERIFY(!failed.cancelled());
        QCOMPARE(failed.error(), QStringLiteral("Connection refused."));

        const Result<int> done = 7;
        QVERIFY(done.ok());
        QVERIFY(!done.cancelled());
        // A default-constructed Status counts as success and not as a cancel.
        QVERIFY(Status().ok());
        QVERIFY(!Status().cancelled());
    }

    // A failure, a second one found after it, then the cancel: shown in order, and cancelled.
    void laterFailuresFollowInOrder()
    {
        Failure first{QStringLiteral("Connection refused."), QStringLiteral("ECONNREFUSED")};
        first.then.push_back(Failure{QStringLiteral("Could not connect."), {}});
        // This cancel makes the status cancelled but is not among the shown failures, hence two
        // entries rather than three.
        first.then.push_back(Failure::cancelled());
        const Status status = first;
        QVERIFY(status.cancelled());
        const std::vector<const Failure*> shown = status.failure().shown();
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0]->message, QStringLiteral("Connection refused."));
        QCOMPARE(shown[0]->detail, QStringLiteral("ECONNREFUSED"));
        QCOMPARE(shown[1]->message, QStringLiteral("Could not connect."));

        Failure alone{QStringLiteral("Connection refused."), {}};
        alone.then.push_back(Failure{QStringLiteral("Could not connect."), {}});
        // Without a cancel in the chain the status is a plain failure.
        QVERIFY(!Status(alone).cancelled());
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "tst_Result.moc"
