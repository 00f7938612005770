/*
 * Checks XmlDocument::parse over a table of inputs and XmlDocument::load on a real file. Each
 * parse row gives raw bytes, the root name expected (an empty one means parsing must fail) and the
 * text of the first direct <name> child, with "-" standing for none. The rows cover declared and
 * BOM-detected encodings, entities and CDATA, the rules for finding a child, and malformed input.
 * Results come back as Result<XmlDocument>, read through ok(), failure() and ->.
 */
#include "platform/xml/XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>

using namespace mv;

class TestXmlDocument : public QObject
{
    Q_OBJECT

    static QByteArray utf16(const QString& text)
    {
        // Prefixes the UTF-16 byte order mark and appends the string's code units as raw bytes,
        // two per unit, so the parser has only the bytes to find the encoding from.
        QByteArray bytes("\xFF\xFE");
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }

  private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("root"); // empty: refused
        QTest::addColumn<QString>("name"); // text of <name>; "-" when absent
        QTest::newRow("plain") << QByteArray("<templateinfo><name>Birthday</name></templateinfo>")
                               << "templateinfo"
                               << "Birthday";
        QTest::newRow("declaration, entities, CDATA")
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<t><name>Tom &amp; <![CDATA[Jerry]]></name></t>")
            << "t"
            << "Tom & Jerry";
        QTest::newRow("first of two")
            << QByteArray("<t><name>one</name><name>two</name></t>") << "t"
            << "one";
        QTest::newRow("nested is not a child")
            << QByteArray("<t><x><name>deep</name></x></t>") << "t"
            << "-";
        QTest::newRow("element names exact") << QByteArray("<t><Name>N</Name></t>") << "t"
                                             << "-";
        // The single byte after "Caf" is one Latin-1 character, and the expected value is that
        // character built from its UTF-8 bytes, so the declared encoding must be honoured.
        QTest::newRow("latin-1 declared")
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><t><name>Caf\xE9</name></t>")
            << "t" << QString::fromUtf8("Caf\xC3\xA9");
        QTest::newRow("UTF-16 with BOM") << utf16("<t><name>x</name></t>") << "t"
                                         << "x";
        // The entity refers to an external file, and the expected text is the reference itself, so
        // the parser must keep it as literal text.
        QTest::newRow("a DTD's entity is not expanded")
            << QByteArray("<!DOCTYPE t [<!ENTITY e SYSTEM "
                          "\"file:///etc/hostname\">]><t><name>&e;</name></t>")
            << "t"
            << "&e;";
        QTest::newRow("unclosed") << QByteArray("<t><name>x</name>") << ""
                                  << "";
        QTest::newRow("two roots") << QByteArray("<t/><u/>") << ""
                                   << "";
        QTest::newRow("empty") << QByteArray() << ""
                               << "";
        QTest::newRow("not XML") << QByteArray("[General]\nType=letter\n") << ""
                                 << "";
    }

    void parse()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, root);
        QFETCH(QString, name);
        const Result<XmlDocument> document = XmlDocument::parse(xml);
        // A refused row must fail and a parsed row must succeed; on failure the only further check
        // is that the detail text is not empty.
        QCOMPARE(document.ok(), !root.isEmpty());
        if (!document.ok()) {
            QVERIFY(!document.failure().detail.isEmpty());
            return;
        }
        QCOMPARE(document->rootName(), root);
        const std::optional<QString> text = document->childText("name");
        // childText gives nullopt when no matching child exists, which maps to "-" so it can be
        // compared with the table.
        QCOMPARE(text.value_or("-"), name);
    }

    void loadReadsAFile()
    {
        // The directory and the file in it are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath("server.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<mailserversettings><port>465</port></mailserversettings>");
        file.close();
        const Result<XmlDocument> document = XmlDocument::load(path);
        QVERIFY(document.ok());
        QCOMPARE(document->childText("port").value_or(""), "465");
        // A path that does not exist must fail rather than give an empty document.
        QVERIFY(!XmlDocument::load(dir.filePath("missing.xml")).ok());
    }
};

QTEST_GUILESS_MAIN(TestXmlDocument)
#include "tst_XmlDocument.moc"
