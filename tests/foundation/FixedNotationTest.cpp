#include "FixedNotation.h"
#include "NumberFormat.h"
#include "NumberFormatFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

// FixedText writes most values straight from their binary form; the text
// must be the one of the general way, through the decimal digits, always.
using FixedNotation = NumberFormatTest;

namespace {

// The bytes FixedBytes writes, or "none" for -1.
QString BytesText(double value, int decimals) {
    char bytes[FixedBytesRoom];
    const int length = FixedBytes(bytes, value, decimals);
    return length < 0 ? QStringLiteral("none") : QString::fromLatin1(bytes, length);
}

// True when both ways agree, and FixedBytes (without a width) writes the
// same text or none; the first disagreement is reported.
bool SameText(double value, int width, int decimals) {
    const FixedText fast(value, width, decimals);
    const QString general = FloatToTextFixedByDigits(value, width, decimals);
    const QString bytes = width == 0 ? BytesText(value, decimals) : general;
    if (fast.view() == general && (bytes == general || bytes == QStringLiteral("none")))
        return true;
    ADD_FAILURE() << "value " << std::hexfloat << value << std::defaultfloat << " (" << value
                  << "), width " << width << ", decimals " << decimals << ": "
                  << fast.view().toString().toStdString() << " and " << bytes.toStdString()
                  << " instead of " << general.toStdString();
    return false;
}

double Next(double value, double towards) {
    return std::nextafter(value, towards);
}

} // namespace

TEST_F(FixedNotation, RoundingEdgesAgreeWithTheGeneralWay) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.05, 0.15, 0.25, 0.35, 0.45, 0.95, 1.005, 0.125, -0.125,
        9.9999, 99.995, 0.0049999999999999, 5E-10, 4.9999999999E-10,
        // Exactly halfway at the 18th significant digit, both neighbours.
        125000000000000.0625, 125000000000000.1875, 1000000000000000.25, 100000000000000.125,
        // The 16-digit cap, and near the ends of the fast range.
        123456789.123456789, 1234567890123456.0, 9999999999999998.0, 1E16, Next(1E16, 0), 1E17,
        1E-15, Next(1E-15, 0), Next(1E-15, 1), 1E-14, 9.5E-15, 1E-16,
        // Carries through every digit.
        0.99999999999999989, 9.9999999999999982, 999999.99999999988, 0.09999999999999999,
        // Limits and values that are no numbers.
        5E-324, 2.2250738585072014E-308, std::numeric_limits<double>::max(), inf, -inf,
        std::numeric_limits<double>::quiet_NaN()};
    const int decimals[] = {-3, 0, 1, 2, 3, 9, 15, 17, 30, 31};
    const int widths[] = {0, 1, 12, 64};
    for (const QChar separator : {QChar(u'.'), QChar(u','), QChar(u'5'), QChar(u'-')}) {
        NumberFormat::setSeparators(separator, QChar());
        for (double value : values) {
            for (double signedValue : {value, -value}) {
                for (int d : decimals) {
                    for (int w : widths)
                        SameText(signedValue, w, d);
                }
            }
        }
        // Every power of ten of the range and its neighbours.
        for (int e = -17; e <= 17; ++e) {
            const double power = std::pow(10.0, e);
            for (double value : {power, Next(power, 0), Next(power, inf)}) {
                for (int d : decimals)
                    SameText(value, 0, d);
            }
        }
    }
}

// Random bit patterns over the whole range, coordinates and sizes as drawings
// hold them, and magnitudes spread evenly over the fast range and beyond:
// 40,000 values in every build, any number with SORVAN_FIXED_TEXT_SAMPLES
// (ten million were compared when the fast way was written).
TEST_F(FixedNotation, RandomValuesAgreeWithTheGeneralWay) {
    const int count = qEnvironmentVariableIsSet("SORVAN_FIXED_TEXT_SAMPLES")
                          ? qEnvironmentVariableIntValue("SORVAN_FIXED_TEXT_SAMPLES")
                          : 40'000;
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> coordinate(-2E6, 2E6);
    std::uniform_real_distribution<double> magnitude(-17, 17);
    std::uniform_int_distribution<int> decimalCount(0, 18);
    int failures = 0;
    for (int i = 0; i < count && failures < 10; ++i) {
        double value = 0;
        switch (i % 4) {
        case 0: {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            break;
        }
        case 1:
            value = coordinate(random);
            break;
        case 2:
            value = std::round(coordinate(random) * 1000) / 1000;
            break;
        default:
            value = std::pow(10.0, magnitude(random)) * (random() % 2 != 0 ? 1 : -1);
            break;
        }
        if (!SameText(value, i % 7 == 0 ? 1 : 0, decimalCount(random)))
            ++failures;
    }
}

// FixedBytes writes the usual values, again from the texts it keeps, and
// leaves those it cannot write as bytes to FixedText.
TEST_F(FixedNotation, BytesOfTheUsualValues) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(BytesText(2.5, 9), QStringLiteral("2.5"));
        EXPECT_EQ(BytesText(-123456.1234567891, 9), QStringLiteral("-123456.123456789"));
        EXPECT_EQ(BytesText(0, 0), QStringLiteral("0"));
        EXPECT_EQ(BytesText(inf, 3), QStringLiteral("none"));
        EXPECT_EQ(BytesText(1E300, 3), QStringLiteral("none"));
        EXPECT_EQ(BytesText(1, 31), QStringLiteral("none"));
    }
    NumberFormat::setSeparators(u',', QChar());
    EXPECT_EQ(BytesText(2.5, 9), QStringLiteral("2,5"));
    EXPECT_EQ(BytesText(-0.0, 9), QStringLiteral("0,0"));
    NumberFormat::setSeparators(QChar(u'\u066b'), QChar());
    EXPECT_EQ(BytesText(2.5, 9), QStringLiteral("none"));
}

// A text kept for one value, decimals and separator is never given for
// another of them, nor for decimals or a separator that bytes do not take.
TEST_F(FixedNotation, BytesKeptOnlyForTheirOwnRequest) {
    struct Case {
        double value;
        int decimals;
        char16_t separator;
        const char* text;
    } const cases[] = {
        {0.0, 0, u'.', "0"},
        {0.0, 3, u'.', "0.0"},
        {-0.0, 3, u'.', "0.0"},
        {0.0, -1, u'.', "0"},
        {0.0, 31, u'.', "none"},
        {0.0, 255, u'.', "none"},
        {0.0, 3, u'\0', "none"},
        {0.0, 3, u'-', "none"},
        {0.0, 3, u'7', "none"},
        {0.0, 3, u' ', "0 0"},
        {2.75, 1, u'.', "2.8"},
        {2.75, 2, u'.', "2.75"},
        {2.75, 0, u'.', "3"},
        {2.75, -2, u'.', "3"},
        {2.75, 2, u',', "2,75"},
        {2.75, 2, u'\u00b7', "none"},
        {-2.75, 1, u'.', "-2.8"},
        {0.30000000000000004, 17, u'.', "0.3"},
        {0.30000000000000004, 0, u'.', "0"},
        {1234.5678, 30, u'.', "1234.5678"},
    };
    // Twice in turn: the second pass finds what the first one kept.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            NumberFormat::setSeparators(QChar(c.separator), QChar());
            EXPECT_EQ(BytesText(c.value, c.decimals), QString::fromLatin1(c.text))
                << c.value << " with " << c.decimals << " decimals, separator " << int(c.separator)
                << ", pass " << pass;
        }
    }
}

// The kept texts start cleared on every thread: an entry that holds no text
// yet is found for no request, not even one for 0 without decimals and a
// separator of code 0, which bytes do not take.
TEST_F(FixedNotation, BytesOfANewThreadAreWrittenNotFound) {
    NumberFormat::setSeparators(QChar(u'\0'), QChar());
    QString text;
    std::jthread([&] { text = BytesText(0.0, 0); }).join();
    EXPECT_EQ(text, QStringLiteral("none"));
}

// The usual values are written from all their digits at once: every count
// of digits and of decimals, runs of trailing zeros, carries through nines,
// an integer part of 0 and the neighbours that round the other way. Each
// separator that one byte holds, and one that it does not.
TEST_F(FixedNotation, EveryLayoutOfTheUsualValuesAgrees) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::uint64_t digitPatterns[] = {1,
                                           9,
                                           10,
                                           1'000'000'000'000'000,
                                           9'999'999'999'999'999,
                                           1'234'567'890'123'456,
                                           1'234'500'000'000'001};
    for (const QChar separator : {QChar(u'.'), QChar(u','), QChar(u'\u066b')}) {
        NumberFormat::setSeparators(separator, QChar());
        for (int decimals = 0; decimals <= 16; ++decimals) {
            std::uint64_t digitsLimit = 1;
            for (int digitCount = 1; digitCount <= 17; ++digitCount) {
                digitsLimit *= 10;
                for (std::uint64_t pattern : digitPatterns) {
                    // The pattern's leading digitCount digits.
                    while (pattern >= digitsLimit)
                        pattern /= 10;
                    const double value = double(pattern) / std::pow(10.0, decimals);
                    for (double near : {value, Next(value, 0), Next(value, inf)}) {
                        for (double signedValue : {near, -near}) {
                            SameText(signedValue, 0, decimals);
                            SameText(signedValue, 1, decimals);
                        }
                    }
                }
            }
        }
    }
}

// Powers of two and their neighbours over the binary exponents of the fast
// range: whole numbers, and fractions cut off within the product's low word
// and beyond it; and the values whose digits just pass 2^64, which a word
// does not hold.
TEST_F(FixedNotation, PowersOfTwoAgreeForEveryDecimals) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int decimals = 0; decimals <= 18; ++decimals) {
        for (int exponent = -52; exponent <= 56; ++exponent) {
            const double power = std::ldexp(1.0, exponent);
            for (double value : {power, Next(power, 0), Next(power, inf), 1.5 * power}) {
                SameText(value, 0, decimals);
                SameText(-value, 1, decimals);
            }
        }
        const double pastWord = std::ldexp(1.0, 64) / std::pow(10.0, decimals);
        for (double value : {pastWord, Next(pastWord, inf), pastWord * (1 + 1E-6)})
            SameText(value, 0, decimals);
    }
}

// Fractions of the last decimal just below its half, from a tenth of it down
// to beyond the 18 digits, for digits of every length up to 15: the quick
// way decides most of them by a bound on the digits' count first, the rest
// by their count, and those nearest the half by the general way.
TEST_F(FixedNotation, FractionsJustBelowTheHalfAgree) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double wholes[] = {0, 1, 7, 12345, 99999, 123456789, 12345678901234.0, 123456789012345.0};
    for (int decimals = 0; decimals <= 15; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        for (double whole : wholes) {
            for (int depth = 1; depth <= 20; ++depth) {
                for (double step : {1.0, 3.0}) {
                    const double value = (whole + 0.5 - step * std::pow(10.0, -depth)) / scale;
                    for (double near : {value, Next(value, 0), Next(value, inf)}) {
                        SameText(near, 0, decimals);
                        SameText(-near, 1, decimals);
                    }
                }
            }
        }
    }
}
