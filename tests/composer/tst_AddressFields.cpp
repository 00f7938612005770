#include "composer/AddressFields.h"
#include "composer/ComboEntries.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using mv::AddressFields;

namespace {

// The three fields as the composer makes them, editable and keeping their own lists.
struct Fields
{
    QWidget window;
    QComboBox* to = field("cbTo");
    QComboBox* cc = field("cbCC");
    QComboBox* subject = field("cbSubject");
    AddressFields fields{to, cc, subject};

    QComboBox* field(const char* name)
    {
        auto* box = new QComboBox(&window);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    }
    // Typed as the user types it, then Enter.
    void enter(QComboBox* box, const QString& text)
    {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
};

} // namespace

// To, CC and Subject: the recipients' check before a send, the history each field keeps, and
// completion from it.
class TestAddressFields : public QObject
{
    Q_OBJECT

  private slots:
    void recipientsRefusal_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("refusal");
        const QString invalid = QStringLiteral("Invalid address");
        QTest::newRow("one recipient")
            << QStringLiteral("ann@example.org") << QString() << QString();
        QTest::newRow("two, a name and a copy")
            << QStringLiteral("ann@example.org, Bob Lee <bob@example.net>")
            << QStringLiteral("carl@example.com") << QString();
        QTest::newRow("nobody to send to")
            << QString() << QStringLiteral("carl@example.com") << invalid;
        QTest::newRow("a bad token in To") << QStringLiteral("ann@example.org, bob smith")
                                           << QString() << invalid + QStringLiteral("\rbob smith");
        QTest::newRow("a bad token in CC")
            << QStringLiteral("ann@example.org") << QStringLiteral("carl at example.com")
            << invalid + QStringLiteral("\rcarl at example.com");
    }
    void recipientsRefusal()
    {
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, refusal);
        Fields f;
        f.fields.setTexts(to, cc, QStringLiteral("Trip"));
        QCOMPARE(f.fields.to(), to);
        QCOMPARE(f.fields.cc(), cc);
        QCOMPARE(f.fields.recipientsRefusal(), refusal);
    }

    // What each of two composers remembered is kept: the one saving later merges into the file
    // the other wrote, and the next composer offers both, the latest first, in To and CC.
    void historyOfTwoComposersMerges()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fields first;
        Fields second;
        first.fields.loadHistory(folder.path());
        second.fields.loadHistory(folder.path());
        first.enter(first.to, QStringLiteral("ann@example.org"));
        first.enter(first.subject, QStringLiteral("Lake"));
        second.enter(second.to, QStringLiteral("bob@example.net"));
        QCOMPARE(first.fields.saveHistory(folder.path()), QStringList());
        QCOMPARE(second.fields.saveHistory(folder.path()), QStringList());

        Fields next;
        next.fields.loadHistory(folder.path());
        const QStringList recipients{"bob@example.net", "ann@example.org"};
        QCOMPARE(mv::comboEntries(*next.to), recipients);
        QCOMPARE(mv::comboEntries(*next.cc), recipients);
        QCOMPARE(mv::comboEntries(*next.subject), QStringList{"Lake"});
        QCOMPARE(next.fields.to(), QStringLiteral("bob@example.net"));
        // Without a folder nothing is read or written.
        Fields none;
        none.fields.loadHistory(QString());
        QCOMPARE(none.fields.saveHistory(QString()), QStringList());
    }

    // Typing completes from the field's own history, the completed rest selected; what Backspace
    // leaves is not completed again, what is typed next is.
    void typingCompletes()
    {
        Fields f;
        mv::setComboEntries(*f.to, {"carl@example.com", "anna@example.org", "bob@example.net"});
        f.to->setEditText(QString());
        QLineEdit* edit = f.to->lineEdit();
        QTest::keyClicks(edit, QStringLiteral("an"));
        QCOMPARE(edit->text(), QStringLiteral("anna@example.org"));
        QCOMPARE(edit->selectedText(), QStringLiteral("na@example.org"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("an"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        QTest::keyClicks(edit, QStringLiteral("n"));
        QCOMPARE(edit->text(), QStringLiteral("anna@example.org"));
    }
};

QTEST_MAIN(TestAddressFields)
#include "tst_AddressFields.moc"
