#include "mail/smtp/ConfigureTransport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The documents that explain the values of SecureConnectionType say what the code does with each:
// every table of values 0 to 3 beside the setting's name gives, for each value, the words of the
// security mode securityOfConnectionType() chooses for it.

namespace {

const QString kSourceDir = QStringLiteral(MAILVANE_SOURCE_DIR);

// The words the documents use for each security mode.
QString wordsFor(mv::SmtpSecurity security)
{
    switch (security) {
    case mv::SmtpSecurity::None:
        return QStringLiteral("none");
    case mv::SmtpSecurity::TlsAtConnect:
        return QStringLiteral("TLS at connect");
    case mv::SmtpSecurity::StartTls:
        return QStringLiteral("STARTTLS");
    }
    return {};
}

// A value's words as a document gives them: what stands between "N " and "N+1 " (or, for the
// last, the end of its clause), without remarks in parentheses or the separator after them.
QString clause(QString text)
{
    // roff's special characters, such as \(lq, are no parentheses.
    static const QRegularExpression roffCharacter(QStringLiteral("\\\\\\(.."));
    static const QRegularExpression remark(QStringLiteral("\\([^()]*\\)"));
    text.remove(roffCharacter).remove(remark);
    static const QRegularExpression end(QStringLiteral("[\n|).;,]"));
    const qsizetype stop = text.indexOf(end);
    return (stop < 0 ? text : text.left(stop)).simplified();
}

struct Table
{
    int line = 0;
    QStringList words; // for the values 0 to 3
};

// Every table of the values 0 to 3 that starts within a few characters after the setting's name.
QList<Table> tablesIn(const QString& document)
{
    static const QRegularExpression name(QStringLiteral("secureconnectiontype"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<Table> tables;
    for (auto it = name.globalMatch(document); it.hasNext();) {
        const qsizetype after = it.next().capturedEnd();
        // The paragraph the name stands in: up to a blank line, a roff request or a list item.
        static const QRegularExpression paragraphEnd(QStringLiteral("\n\\s*\n|\n[.|]|\n- "));
        const qsizetype endOfParagraph = document.indexOf(paragraphEnd, after);
        const QString paragraph =
            document.mid(after, endOfParagraph < 0 ? -1 : endOfParagraph - after);
        QList<qsizetype> starts;
        qsizetype from = 0;
        for (int value = 0; value <= 3; ++value) {
            const QRegularExpression number(QStringLiteral("\\b%1\\s").arg(value));
            const QRegularExpressionMatch match = number.match(paragraph, from);
            if (!match.hasMatch() || (value == 0 && match.capturedStart() > 40))
                break;
            starts.append(match.capturedStart());
            from = match.capturedEnd();
        }
        if (starts.size() != 4)
            continue;
        Table table;
        table.line = int(document.left(after).count(u'\n')) + 1;
        for (int value = 0; value <= 3; ++value) {
            const qsizetype start = starts[value] + 2;
            const qsizetype length = value < 3 ? starts[value + 1] - start : -1;
            table.words.append(clause(paragraph.mid(start, length)));
        }
        tables.append(table);
    }
    return tables;
}

// What is wrong with the tables of a document, one line a fault; empty when they agree with
// the code.
QStringList disagreements(const QString& document)
{
    const QList<Table> tables = tablesIn(document);
    if (tables.isEmpty())
        return {QStringLiteral("no table of the values 0 to 3")};
    QStringList faults;
    for (const Table& table : tables) {
        for (int value = 0; value <= 3; ++value) {
            const QString expected = wordsFor(*mv::securityOfConnectionType(value));
            if (table.words[value] != expected)
                faults.append(QStringLiteral("line %1: %2 is \"%3\", the code does \"%4\"")
                                  .arg(table.line)
                                  .arg(value)
                                  .arg(table.words[value], expected));
        }
    }
    return faults;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestConnectionTypeDocs : public QObject
{
    Q_OBJECT
  private slots:
    void codeKnowsEveryValue()
    {
        for (int value = 0; value <= 3; ++value)
            QVERIFY(mv::securityOfConnectionType(value).has_value());
        QVERIFY(!mv::securityOfConnectionType(4).has_value());
    }

    void documentsAgreeWithTheCode_data()
    {
        QTest::addColumn<QString>("document");
        for (const char* document :
             {"README.md", "docs/user-guide.md", "docs/man/mailvane-config.1",
              "docs/making-server-profiles.md", "docs/settings-store.md"})
            QTest::newRow(document) << kSourceDir + u'/' + QLatin1String(document);
    }
    void documentsAgreeWithTheCode()
    {
        QFETCH(QString, document);
        const QString text = readText(document);
        QVERIFY2(!text.isEmpty(), qPrintable(document));
        const QStringList faults = disagreements(text);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The check itself finds a document that says something else, or says nothing.
    void wrongDocumentsAreFound_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("fault");
        QTest::newRow("STARTTLS if offered for 1") << "starttls-if-offered.md"
                                                   << "line 3: 1 is \"STARTTLS if offered\"";
        QTest::newRow("values over two lines of a manual page") << "starttls-for-3.1"
                                                                << "line 2: 3 is \"STARTTLS\"";
        QTest::newRow("names but no table") << "no-table.md"
                                            << "no table of the values 0 to 3";
    }
    void wrongDocumentsAreFound()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, fault);
        const QString text = readText(QStringLiteral(TEST_DATA_DIR "/docs/") + fixture);
        QVERIFY(!text.isEmpty());
        const QStringList faults = disagreements(text);
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().startsWith(fault), qPrintable(faults.first()));
    }
};

QTEST_GUILESS_MAIN(TestConnectionTypeDocs)

#include "tst_ConnectionTypeDocs.moc"
