#include "dxf/read/plain_decimal.hpp"

#include <array>
#include <cstdint>

namespace dxfclean::dxf {
namespace {

// Below 2^53 an integer is exact in a double, and so is 10^k up to 10^22: one multiplication or
// division of the two is then correctly rounded, which is what std::from_chars gives.
constexpr std::uint64_t kExactInteger = std::uint64_t{1} << 53;
constexpr int kMaxExactPower = 22;
// A longer text nearly always holds more digits than that: it goes to std::from_chars at once.
// The limit also keeps the digits from overflowing 64 bits.
constexpr std::size_t kMaxLength = 17;

constexpr std::array<double, kMaxExactPower + 1> kPowersOfTen = [] {
    std::array<double, kMaxExactPower + 1> p{};
    p[0] = 1;
    for (int k = 1; k <= kMaxExactPower; ++k) p[k] = p[k - 1] * 10;
    return p;
}();

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Appends the digits from p on to `sum`; returns the first character that is no digit.
const char* add_digits(const char* p, const char* end, std::uint64_t& sum) {
    for (; p != end && is_digit(*p); ++p) sum = sum * 10 + static_cast<unsigned char>(*p - '0');
    return p;
}

}  // namespace

bool read_plain_decimal(std::string_view text, double& out) {
    if (text.size() > kMaxLength) return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t significand = 0;
    const char* whole = p;
    p = add_digits(p, end, significand);
    if (p == whole) return false;
    int exponent = 0;
    if (p != end && *p == '.') {
        const char* fraction = ++p;
        p = add_digits(p, end, significand);
        if (p == fraction) return false;
        exponent = static_cast<int>(fraction - p);
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool minus = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+')) ++p;
        std::uint64_t power = 0;
        const char* digits = p;
        p = add_digits(p, end, power);
        if (p == digits || power > kMaxExactPower * 2) return false;
        exponent += minus ? -static_cast<int>(power) : static_cast<int>(power);
    }
    if (p != end || significand > kExactInteger || exponent < -kMaxExactPower ||
        exponent > kMaxExactPower)
        return false;
    const auto whole_value = static_cast<double>(significand);
    const double magnitude =
        exponent < 0 ? whole_value / kPowersOfTen[-exponent] : whole_value * kPowersOfTen[exponent];
    out = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace dxfclean::dxf
