/*
 * Answers how the value of a group code is stored from a table filled at compile time, so a lookup
 * costs a range check and an array read instead of the chain of comparisons.
 */
#include <array>

#include "dxf/read/tag.hpp"

namespace dxfclean::dxf {
namespace {

constexpr ValueType classify(int code) {
    const auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
        return ValueType::real;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) ||
        in(1060, 1070))
        return ValueType::int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) return ValueType::int32;
    if (in(160, 169)) return ValueType::int64;
    if (in(290, 299)) return ValueType::boolean;
    if (in(310, 319) || code == 1004) return ValueType::binary_chunk;
    return ValueType::string;
}

constexpr int kTableSize = 1072;

constexpr std::array<ValueType, kTableSize> make_table() {
    std::array<ValueType, kTableSize> table{};
    for (int code = 0; code < kTableSize; ++code) table[code] = classify(code);
    return table;
}

constexpr std::array<ValueType, kTableSize> kTable = make_table();

}  // namespace

ValueType value_type(int code) {
    // Negative codes and codes from 1072 up have no entry and give string; 1071, the last entry,
    // gives int32.
    return code >= 0 && code < kTableSize ? kTable[code] : ValueType::string;
}

}  // namespace dxfclean::dxf
