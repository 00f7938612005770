/*
 * Table-driven check of mv::isPlausibleAddress: check_data lists each input text with the expected
 * verdict, and check runs the function on every row and compares. The rows fix the rules. A bare
 * word or empty text passes. A blank inside the brackets, a lone bracket or reversed brackets
 * fails. Brackets inside a quoted name are not examined, only the final bracket pair after it, and
 * nothing after that pair is looked at.
 */
#include "mail/mime/IsPlausibleAddress.h"

#include <QTest>

class TestIsPlausibleAddress : public QObject
{
    Q_OBJECT
  private slots:
    void check_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plausible");
        QTest::newRow("bare address") << "ann@example.org" << true;
        QTest::newRow("display name with blanks") << "Ann Lee <ann@example.org>" << true;
        QTest::newRow("single word without at sign") << "ann" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank inside brackets") << "Ann <ann @example.org>" << false;
        QTest::newRow("closing bracket only") << "ann@example.org>" << false;
        QTest::newRow("opening bracket only") << "Ann <ann@example.org" << false;
        QTest::newRow("brackets reversed") << "Ann >ann@example.org<" << false;
        QTest::newRow("blank without brackets") << "ann lee@example.org" << false;
        QTest::newRow("text after brackets not examined") << "<a@b> x y" << true;
        QTest::newRow("empty brackets") << "Ann <>" << true;
        QTest::newRow("brackets inside a quoted name are part of the name")
            << "\"Ann <ann @example.net>\" <bob@example.org>" << true;
        QTest::newRow("the final brackets hold the address")
            << "\"Ann <ann@example.net>\" <bob @example.org>" << false;
        QTest::newRow("quoted name with a lone bracket") << "\"a > b\" <bob@example.org>" << true;
        // The last "<" opens a pair that never closes, so the earlier complete "<a@b>" does not
        // make the text pass.
        QTest::newRow("last bracket never closed") << "Ann <a@b> <c@d" << false;
    }
    void check()
    {
        QFETCH(QString, text);
        QFETCH(bool, plausible);
        QCOMPARE(mv::isPlausibleAddress(text), plausible);
    }
};

QTEST_APPLESS_MAIN(TestIsPlausibleAddress)
#include "tst_IsPlausibleAddress.moc"
