#include "dxf/read/plain_decimal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

using dxfclean::dxf::read_plain_decimal;

// Wherever the fast reading gives a value, it is the very double std::from_chars gives for the
// whole text (the sign of zero included); returns whether it gave one.
bool agrees(const std::string& text) {
    double fast = 0.25;
    if (!read_plain_decimal(text, fast)) {
        EXPECT_EQ(fast, 0.25) << text;
        return false;
    }
    double expected;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, expected);
    EXPECT_TRUE(ec == std::errc() && stop == end) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(expected)) << text;
    return true;
}

TEST(PlainDecimal, ReadsWhatFromCharsReads) {
    // clang-format off
    const char* accepted[] = {
        "0", "-0", "-0.0", "0.5", "12", "-12.375", "1e-05", "1E+05", "2.5e3", "007.250", "0.1",
        "0.3", "1e0000", "5e-0", "1e22", "1e-22", "-0.000123456789", "9007199254740991",
        "9007199254740992", "1234.567890123456", "3.14159265358979",
    };
    // Other spellings, digits past 2^53, powers of ten past 22 and long texts are left to
    // std::from_chars.
    const char* declined[] = {
        "", "-", ".5", "5.", "+5", "--1", "1e", "1e+", "1e99999", "nan", "inf", "0x10", "1,5",
        "1.5.5", " 1", "1 ", "1e23", "1e-23", "1e-400", "9007199254740993", "12345678901234567",
        "1234.5678901234567", "-0.41421356237309503", "0.000000000000000000001",
    };
    // clang-format on
    for (const char* text : accepted) EXPECT_TRUE(agrees(text)) << text;
    for (const char* text : declined) EXPECT_FALSE(agrees(text)) << text;
}

// Random values as writers print them: fixed and exponent forms of every precision, and the
// shortest form. Every value printed with up to 15 significant digits takes the fast way.
TEST(PlainDecimal, AgreesOnPrintedValues) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> exponent(-6, 9);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::pow(10.0, exponent(rng)) * (rng() % 2 ? 1 : -1);
        char buf[64];
        for (int precision = 0; precision <= 14; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*e", precision, d);
            EXPECT_EQ(agrees(buf), std::string(buf).size() <= 17) << buf;
            std::snprintf(buf, sizeof buf, "%.*f", precision, d);
            agrees(buf);
        }
        *std::to_chars(buf, buf + sizeof buf - 1, d).ptr = '\0';
        agrees(buf);
    }
}

}  // namespace
