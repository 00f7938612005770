/*
 * Checks expandEnvironmentText on %NAME% references, using variables that initTestCase sets before
 * any row runs. A set variable's reference is replaced by its value and an empty one's is removed.
 * An unset reference and any unpaired percent sign are kept as written, and the text ends at its
 * first zero character.
 */
#include "settings/ExpandEnvironmentText.h"

#include <QTest>

using namespace mv;

class TestExpandEnvironmentText : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        // Set once for the whole run. MV_TEST_NONE is unset explicitly in case the surrounding
        // environment has it.
        qputenv("MV_TEST_A", "alpha");
        qputenv("MV_TEST_EMPTY", "");
        qunsetenv("MV_TEST_NONE");
    }

    void expand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("no reference") << "/home/ann"
                                      << "/home/ann";
        QTest::newRow("one reference") << "%MV_TEST_A%/x"
                                       << "alpha/x";
        QTest::newRow("two references") << "a%MV_TEST_A%b%MV_TEST_A%"
                                        << "aalphabalpha";
        QTest::newRow("unset variable stays") << "%MV_TEST_NONE%/x"
                                              << "%MV_TEST_NONE%/x";
        QTest::newRow("empty variable") << "%MV_TEST_EMPTY%x"
                                        << "x";
        QTest::newRow("lone percent sign") << "100%"
                                           << "100%";
        QTest::newRow("two percent signs") << "%%"
                                           << "%%";
        // The unset reference keeps its opening % and its name, and its closing % then opens
        // "%MV_TEST_A%". That gives "%MV_TEST_NONE" followed by "alpha".
        QTest::newRow("unset then set") << "%MV_TEST_NONE%MV_TEST_A%"
                                        << "%MV_TEST_NONEalpha";
        // The length of 14 counts the embedded zero, so the text after it really is in the string.
        QTest::newRow("ends at the first zero character")
            << QString::fromUtf16(u"ab\0%MV_TEST_A%", 14) << "ab";
    }
    void expand()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        QCOMPARE(expandEnvironmentText(text), expanded);
    }
};

QTEST_APPLESS_MAIN(TestExpandEnvironmentText)
#include "tst_ExpandEnvironmentText.moc"
