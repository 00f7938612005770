/*
 * Checks two parts of the settings `Variant` type with data-driven Qt tests. One part is
 * `convertTo`, which either gives a value of the target type or throws a `VariantError` with a
 * given message. The other is `sameVariant`, which compares two variants by kind and by value.
 * Each `_data` slot fills a table of rows. Its matching slot then runs once per row, fetching the
 * columns by the names declared there.
 */
#include "settings/SameVariant.h"
#include "settings/Variant.h"
#include "tests/settings/VariantPrinting.h"

#include <QTest>

using namespace mv;

namespace {

// Builds the exact text a `VariantError` carries when a type cannot be turned into another.
// Overflow rows spell out their own message, because that message starts differently.
QString conversionError(const char* from, const char* to)
{
    return QStringLiteral("Could not convert variant of type (%1) into type (%2)")
        .arg(QLatin1String(from), QLatin1String(to));
}

} // namespace

class TestVariant : public QObject
{
    Q_OBJECT
  private slots:
    // A row expects failure when its error column is non-empty. Its expected value is then an
    // empty `Variant` that is never compared.
    void conversions_data()
    {
        QTest::addColumn<Variant>("input");
        QTest::addColumn<VariantType>("target");
        QTest::addColumn<Variant>("expected"); // Empty when an error is expected
        QTest::addColumn<QString>("error");
        const auto Int = VariantType::Integer;
        const auto Str = VariantType::String;
        const auto Bool = VariantType::Boolean;
        const auto Dbl = VariantType::Double;
        const auto Cur = VariantType::Currency;
        const auto Date = VariantType::DateTime;
        // An empty `Variant` converts to the target's default (0, an empty string, false), while a
        // `Variant::null()` refuses every conversion.
        QTest::newRow("empty to integer") << Variant() << Int << Variant(0) << "";
        QTest::newRow("empty to string") << Variant() << Str << Variant(QString()) << "";
        QTest::newRow("empty to boolean") << Variant() << Bool << Variant(false) << "";
        QTest::newRow("null to integer")
            << Variant::null() << Int << Variant() << conversionError("Null", "Integer");
        QTest::newRow("null to string")
            << Variant::null() << Str << Variant() << conversionError("Null", "String");
        // True converts to -1, not 1.
        QTest::newRow("true to integer") << Variant(true) << Int << Variant(-1) << "";
        QTest::newRow("false to string") << Variant(false) << Str << Variant("False") << "";
        QTest::newRow("integer to string") << Variant(-25) << Str << Variant("-25") << "";
        QTest::newRow("zero to boolean") << Variant(0) << Bool << Variant(false) << "";
        QTest::newRow("seven to boolean") << Variant(7) << Bool << Variant(true) << "";
        // Halves round to the nearest even integer, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
        QTest::newRow("2.5 rounds to even") << Variant(2.5) << Int << Variant(2) << "";
        QTest::newRow("3.5 rounds to even") << Variant(3.5) << Int << Variant(4) << "";
        QTest::newRow("-2.5 rounds to even") << Variant(-2.5) << Int << Variant(-2) << "";
        // 3e9 lies beyond what an Integer holds, so the conversion throws an overflow rather than
        // wrapping.
        QTest::newRow("double too large for integer")
            << Variant(3e9) << Int << Variant()
            << "Overflow while converting variant of type (Double) into type (Integer)";
        // String parsing ignores surrounding blanks, reads a "$" prefix as hexadecimal ("$1F"
        // gives 31) and accepts exponent notation ("1e3" gives 1000).
        QTest::newRow("string with blanks to integer")
            << Variant(" 42 ") << Int << Variant(42) << "";
        QTest::newRow("hexadecimal string to integer")
            << Variant("$1F") << Int << Variant(31) << "";
        QTest::newRow("exponent string to integer") << Variant("1e3") << Int << Variant(1000) << "";
        QTest::newRow("word to integer")
            << Variant("abc") << Int << Variant() << conversionError("String", "Integer");
        // An empty string fails, unlike an empty `Variant`.
        QTest::newRow("empty string to integer")
            << Variant("") << Int << Variant() << conversionError("String", "Integer");
        // Boolean parsing ignores case for the words true and false, and reads numeric text as
        // false only when it is zero. Other words, such as "yes", throw.
        QTest::newRow("TRUE to boolean") << Variant("TRUE") << Bool << Variant(true) << "";
        QTest::newRow("false to boolean") << Variant("false") << Bool << Variant(false) << "";
        QTest::newRow("0 to boolean") << Variant("0") << Bool << Variant(false) << "";
        QTest::newRow("2 to boolean") << Variant("2") << Bool << Variant(true) << "";
        QTest::newRow("yes to boolean")
            << Variant("yes") << Bool << Variant() << conversionError("String", "Boolean");
        QTest::newRow("decimal point string") << Variant("0.1") << Dbl << Variant(0.1) << "";
        // Only a point is accepted as decimal separator; "1,5" throws.
        QTest::newRow("decimal comma string")
            << Variant("1,5") << Dbl << Variant() << conversionError("String", "Double");
        QTest::newRow("double to string") << Variant(0.1) << Str << Variant("0.1") << "";
        // Large doubles print in exponent form.
        QTest::newRow("large double to string") << Variant(1e20) << Str << Variant("1e+20") << "";
        // `Currency` counts ten-thousandths, so 15000 prints as "1.5" and -1 as "-0.0001".
        QTest::newRow("currency to string")
            << Variant(Currency{15000}) << Str << Variant("1.5") << "";
        QTest::newRow("small negative currency to string")
            << Variant(Currency{-1}) << Str << Variant("-0.0001") << "";
        QTest::newRow("double to currency")
            << Variant(2.5) << Cur << Variant(Currency{25000}) << "";
        // 1.23456 is 12345.6 ten-thousandths, which rounds to 12346.
        QTest::newRow("rounding to four places")
            << Variant(1.23456) << Cur << Variant(Currency{12346}) << "";
        QTest::newRow("string to currency")
            << Variant("12.3456") << Cur << Variant(Currency{123456}) << "";
        // `Currency{25000}` is 2.5, which rounds to even, giving 2, the same as the double case.
        QTest::newRow("currency to integer") << Variant(Currency{25000}) << Int << Variant(2) << "";
        // 1e16 is 1e20 ten-thousandths, too many for a `Currency`, so the conversion overflows.
        QTest::newRow("double too large for currency")
            << Variant(1e16) << Cur << Variant()
            << "Overflow while converting variant of type (Double) into type (Currency)";
        // A `DateTime`'s whole part is the day and its fraction the time of day (.5 is noon). A
        // whole value prints the date alone.
        QTest::newRow("date to string")
            << Variant(DateTime{45000.5}) << Str << Variant("2023-03-15 12:00:00") << "";
        QTest::newRow("midnight to string")
            << Variant(DateTime{45000}) << Str << Variant("2023-03-15") << "";
        // ISO text with a "T" separator parses back to the same number.
        QTest::newRow("ISO text to date")
            << Variant("2023-03-15T12:00:00") << Date << Variant(DateTime{45000.5}) << "";
        QTest::newRow("ISO date to date")
            << Variant("2023-03-15") << Date << Variant(DateTime{45000}) << "";
        QTest::newRow("date to double")
            << Variant(DateTime{45000.5}) << Dbl << Variant(45000.5) << "";
        // Arrays refuse every scalar conversion, even when they are empty.
        QTest::newRow("array to integer") << Variant::array({Variant(1)}) << Int << Variant()
                                          << conversionError("Array Variant", "Integer");
        QTest::newRow("array to string")
            << Variant::array({}) << Str << Variant() << conversionError("Array Variant", "String");
    }
    // A row passes in one of two ways. Either `convertTo` returns the expected value and no error
    // was expected, or it throws a `VariantError` whose text equals the expected error. An
    // unexpected throw fails, because the caught text is compared with an empty string.
    void conversions()
    {
        QFETCH(Variant, input);
        QFETCH(VariantType, target);
        QFETCH(Variant, expected);
        QFETCH(QString, error);
        try {
            const Variant result = input.convertTo(target);
            QVERIFY2(error.isEmpty(), "an error was expected");
            QCOMPARE(result, expected);
        } catch (const VariantError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    // `sameVariant` is strict: both the kind and the value must match, and no conversion takes
    // place, so 5, "5", 5.0 and true all differ.
    void equality_data()
    {
        QTest::addColumn<Variant>("a");
        QTest::addColumn<Variant>("b");
        QTest::addColumn<bool>("same");
        // The explicit length of 3 keeps the embedded zero character. The rows after it show that
        // comparison does not stop there.
        const QString withZero = QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("empty and empty") << Variant() << Variant() << true;
        // Empty and null are distinct kinds in either order, and neither equals an empty string.
        QTest::newRow("empty and null") << Variant() << Variant::null() << false;
        QTest::newRow("null and null") << Variant::null() << Variant::null() << true;
        QTest::newRow("null and empty") << Variant::null() << Variant() << false;
        QTest::newRow("empty and empty string") << Variant() << Variant("") << false;
        QTest::newRow("integer and equal integer") << Variant(5) << Variant(5) << true;
        QTest::newRow("integer and other integer") << Variant(5) << Variant(6) << false;
        QTest::newRow("integer and its digit") << Variant(5) << Variant("5") << false;
        QTest::newRow("integer and equal double") << Variant(5) << Variant(5.0) << false;
        QTest::newRow("true and true") << Variant(true) << Variant(true) << true;
        QTest::newRow("true and 1") << Variant(true) << Variant(1) << false;
        QTest::newRow("strings differing in case") << Variant("a") << Variant("A") << false;
        QTest::newRow("zero characters compared") << Variant(withZero) << Variant(withZero) << true;
        QTest::newRow("difference after a zero character")
            << Variant(withZero) << Variant(QString::fromUtf16(u"a\0c", 3)) << false;
        QTest::newRow("date and double of the same number")
            << Variant(DateTime{1}) << Variant(1.0) << false;
        QTest::newRow("equal currencies") << Variant(Currency{7}) << Variant(Currency{7}) << true;
        // Arrays compare element by element, so length, kind and value all count.
        const Variant array = Variant::array({Variant(1), Variant("x")});
        QTest::newRow("equal arrays")
            << array << Variant::array({Variant(1), Variant("x")}) << true;
        QTest::newRow("arrays with one different element")
            << array << Variant::array({Variant(1), Variant("y")}) << false;
        QTest::newRow("arrays of different length")
            << array << Variant::array({Variant(1)}) << false;
        QTest::newRow("array and scalar") << array << Variant(1) << false;
        QTest::newRow("empty arrays") << Variant::array({}) << Variant::array({}) << true;
        // Only a's index range is compared, at the same indices of b.
        QTest::newRow("compared over the first array's bounds")
            << Variant::array({Variant(2)}, 1) << Variant::array({Variant(9), Variant(2)}, 0)
            << true;
    }
    // Compares in one direction only, `sameVariant(a, b)`, which matters for the bounds row whose
    // result depends on which array comes first.
    void equality()
    {
        QFETCH(Variant, a);
        QFETCH(Variant, b);
        QFETCH(bool, same);
        QCOMPARE(sameVariant(a, b), same);
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestVariant)
#include "tst_Variant.moc"
