/*
 * Checks the plug-in's info writers byte by byte. Memory is filled with a marker pattern first, so
 * any byte that still holds it afterwards was not written.
 */
#include "plugin/PluginInfo.h"

#include <QTest>

#include <cstring>

namespace {

// The host passes zero-filled memory; a pattern shows what was written and what was not.
constexpr unsigned char Untouched = 0xCD;

QByteArray text(const char* bytes, int length)
{
    return QByteArray(bytes, length);
}

} // namespace

class TestPluginInfo : public QObject
{
    Q_OBJECT
  private slots:
    void recordWritesOnlyItsFields()
    {
        unsigned char memory[256];
        std::memset(memory, Untouched, sizeof memory);
        mv::writePluginInfoRecord(reinterpret_cast<PluginInfoRecord*>(memory));

        int32_t values[3];
        std::memcpy(values, memory, sizeof values);
        QCOMPARE(values[0], 1);
        QCOMPARE(values[1], -1);
        QCOMPARE(values[2], -1);
        QCOMPARE(text(reinterpret_cast<char*>(memory) + 12, 35),
                 QByteArray("Send photos by email in HTML format"));
        QCOMPARE(text(reinterpret_cast<char*>(memory) + 133, 29),
                 QByteArray("Sending photos in HTML format"));
        // The written bytes are the three int32 values (0 to 11), the 35-byte caption at 12 to 46
        // (12 + 35 - 1) and the 29-byte text at 133 to 161. Every other byte, including the one
        // right after each text, must keep the pattern, so no terminator or padding is written.
        for (int i = 0; i < 256; ++i) {
            const bool written = i <= 46 || (i >= 133 && i <= 161);
            if (!written)
                QVERIFY2(memory[i] == Untouched,
                         qPrintable(QStringLiteral("byte %1 touched").arg(i)));
        }
    }

    void infoWritesTextsWithoutTerminators()
    {
        char caption[40];
        char description[70];
        std::memset(caption, Untouched, sizeof caption);
        std::memset(description, Untouched, sizeof description);
        int32_t value = 0;
        mv::writePluginInfo(caption, description, &value);
        QCOMPARE(value, 1);
        QCOMPARE(text(caption, 35), QByteArray("Send photos by email in HTML format"));
        // The byte right after each text keeps the pattern, which shows the texts are copied
        // without a terminating zero.
        QCOMPARE(static_cast<unsigned char>(caption[35]), Untouched);
        QCOMPARE(text(description, 60),
                 QByteArray("The plug-in helps you to send photos by email in HTML format"));
        QCOMPARE(static_cast<unsigned char>(description[60]), Untouched);
    }
};

// No application object is created, since the tests only write plain memory.
QTEST_APPLESS_MAIN(TestPluginInfo)
#include "tst_PluginInfo.moc"
