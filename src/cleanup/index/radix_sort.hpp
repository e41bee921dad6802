#pragma once
// Sorting many 64-bit keys by a field of their bits in linear time. A comparison sort of the
// millions of keys of a large drawing costs a factor log n more and jumps over the whole array in
// its later rounds; counting by digits reads the keys in order and writes them to a few thousand
// sequential streams.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dxfclean::cleanup::detail {

// Sorts `keys` stably by their bits [low_bit, low_bit + bit_count), least significant digit
// first. Keys that already come in ascending order of the other bits end in ascending order of
// the whole key, as std::sort would leave them.
inline void stable_sort_by_bits(std::vector<std::uint64_t>& keys, unsigned low_bit,
                                unsigned bit_count) {
    constexpr unsigned digit_bits = 11;
    constexpr std::size_t radix = std::size_t{1} << digit_bits;
    const unsigned digits = (bit_count + digit_bits - 1) / digit_bits;
    if (keys.size() < 2 || digits == 0) return;
    // One reading of the keys counts every digit at once.
    std::vector<std::array<std::size_t, radix>> counts(digits);
    for (auto& c : counts) c.fill(0);
    const std::uint64_t field_mask =
        bit_count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit_count) - 1;
    for (const std::uint64_t key : keys) {
        const std::uint64_t field = key >> low_bit & field_mask;
        for (unsigned d = 0; d < digits; ++d) ++counts[d][field >> (d * digit_bits) & (radix - 1)];
    }
    std::vector<std::uint64_t> other;
    for (unsigned d = 0; d < digits; ++d) {
        std::array<std::size_t, radix>& next = counts[d];
        // A digit all keys share moves nothing.
        if (std::find(next.begin(), next.end(), keys.size()) != next.end()) continue;
        std::size_t start = 0;
        for (std::size_t& n : next) start += std::exchange(n, start);
        if (other.empty()) other.resize(keys.size());
        const unsigned shift = d * digit_bits;
        for (const std::uint64_t key : keys)
            other[next[(key >> low_bit & field_mask) >> shift & (radix - 1)]++] = key;
        keys.swap(other);
    }
}

}  // namespace dxfclean::cleanup::detail
