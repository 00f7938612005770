/*
 * Tests typedAddressBefore, which looks back from a caret position for a web or mail address that
 * has just been typed. When it finds one, it returns the address's start and length in the text
 * together with the link it points to; otherwise it returns nothing. The data rows mark the caret
 * with '|' or leave it at the end, and addresses() strips the marker before the call, so every
 * offset refers to the text without it.
 */
#include "editor/core/TypedAddress.h"

#include <QTest>

using mv::TypedAddress;

Q_DECLARE_METATYPE(std::optional<TypedAddress>)

class TestTypedAddress : public QObject
{
    Q_OBJECT

  private slots:
    // The caret is at the end of `text` unless a '|' marks it.
    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found"); // the address as typed, empty: none
        QTest::addColumn<QString>("target");
        QTest::newRow("www") << "see www.example.com"
                             << "www.example.com"
                             << "http://www.example.com";
        QTest::newRow("https with path") << "https://example.com/a?b=1#c"
                                         << "https://example.com/a?b=1#c"
                                         << "https://example.com/a?b=1#c";
        QTest::newRow("ftp") << "ftp://files.example.org"
                             << "ftp://files.example.org"
                             << "ftp://files.example.org";
        // A bare mail address gets mailto: in front of it, and dots in the local part are kept.
        QTest::newRow("mail") << "write to anna.berg@example.co.uk"
                              << "anna.berg@example.co.uk"
                              << "mailto:anna.berg@example.co.uk";
        QTest::newRow("mailto") << "mailto:me@example.com"
                                << "mailto:me@example.com"
                                << "mailto:me@example.com";
        // Trailing punctuation and the surrounding brackets stay out of the span.
        QTest::newRow("sentence end") << "Visit www.example.com."
                                      << "www.example.com"
                                      << "http://www.example.com";
        QTest::newRow("in brackets") << "(www.example.com)"
                                     << "www.example.com"
                                     << "http://www.example.com";
        // Only the text before the caret is searched; " and more" after it is ignored.
        QTest::newRow("caret inside text") << "www.example.com| and more"
                                           << "www.example.com"
                                           << "http://www.example.com";
        // A picture placeholder just before the address is not part of it.
        QTest::newRow("after a picture")
            << QString(QChar::ObjectReplacementCharacter) + "www.example.com"
            << "www.example.com"
            << "http://www.example.com";
        QTest::newRow("plain word") << "hello"
                                    << ""
                                    << "";
        // Without www or a scheme, a host name is not taken as an address.
        QTest::newRow("host without www") << "example.com"
                                          << ""
                                          << "";
        QTest::newRow("scheme alone") << "http://"
                                      << ""
                                      << "";
        QTest::newRow("at sign alone") << "a@b"
                                       << ""
                                       << "";
        // Only the http, https, ftp and mailto forms appear among the accepted rows; this scheme
        // is rejected.
        QTest::newRow("other scheme") << "javascript:alert(1)"
                                      << ""
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QFETCH(QString, target);
        qsizetype caret = text.indexOf(QLatin1Char('|'));
        if (caret >= 0)
            text.remove(caret, 1);
        else
            caret = text.size();
        const std::optional<TypedAddress> address = mv::typedAddressBefore(text, caret);
        if (found.isEmpty()) {
            QVERIFY(!address);
            return;
        }
        QVERIFY(address);
        // start and length index into the text with the marker removed.
        QCOMPARE(text.mid(address->start, address->length), found);
        QCOMPARE(address->target, target);
    }
};

QTEST_GUILESS_MAIN(TestTypedAddress)
#include "tst_TypedAddress.moc"
