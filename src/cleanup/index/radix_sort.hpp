#pragma once
// Sorting many 64-bit keys by a field of their bits in linear time. A comparison sort of the
// millions of keys of a large drawing costs a factor log n more and jumps over the whole array in
// its later rounds; counting by digits reads the keys in order and writes them to a few thousand
// sequential streams.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dxfclean::cleanup::detail {

namespace radix {

// Counts of type Count (a type other than the keys', so that moving a key cannot change a count
// as far as the compiler knows).
template <class Count>
std::uint64_t* sort_into(std::uint64_t* first, std::uint64_t* last, unsigned low_bit,
                         unsigned bit_count, std::vector<std::uint64_t>& spare) {
    const auto size = static_cast<std::size_t>(last - first);
    // Fewer keys take smaller digits: one more round over keys that stay in the caches costs less
    // than clearing and summing thousands of counters. The field is split into equal digits.
    const unsigned widest = size < 16384 ? 9 : 11;
    const unsigned rounds = (bit_count + widest - 1) / widest;
    const unsigned digit_bits = (bit_count + rounds - 1) / rounds;
    const std::size_t radix = std::size_t{1} << digit_bits;
    const std::uint64_t field_mask =
        bit_count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit_count) - 1;
    auto field = [&](std::uint64_t key) { return key >> low_bit & field_mask; };
    // One reading of the keys counts every digit at once.
    std::vector<Count> counts(std::size_t{rounds} << digit_bits, 0);
    Count* const count = counts.data();
    for (const std::uint64_t* k = first; k != last; ++k) {
        const std::uint64_t f = field(*k);
        for (unsigned d = 0; d < rounds; ++d)
            ++count[d * radix + (f >> (d * digit_bits) & (radix - 1))];
    }
    if (spare.size() < size) spare.resize(size);
    std::uint64_t* from = first;
    std::uint64_t* to = spare.data();
    for (unsigned d = 0; d < rounds; ++d) {
        Count* const next = count + d * radix;
        // A digit all keys share moves nothing.
        if (std::find(next, next + radix, static_cast<Count>(size)) != next + radix) continue;
        Count start = 0;
        for (std::size_t i = 0; i < radix; ++i) start += std::exchange(next[i], start);
        const unsigned shift = d * digit_bits;
        for (const std::uint64_t* k = from; k != from + size; ++k)
            to[next[field(*k) >> shift & (radix - 1)]++] = *k;
        std::swap(from, to);
    }
    return from;
}

}  // namespace radix

// Sorts keys [first, last) stably by their bits [low_bit, low_bit + bit_count) (low_bit < 64),
// least significant digit first, moving them between there and `spare`. Keys that already come in
// ascending order of the other bits end in ascending order of the whole key, as std::sort would
// leave them. Returns where the sorted keys are: `first`, or the start of `spare`.
inline std::uint64_t* sort_by_bits_into(std::uint64_t* first, std::uint64_t* last, unsigned low_bit,
                                        unsigned bit_count, std::vector<std::uint64_t>& spare) {
    if (last - first < 2 || bit_count == 0) return first;
    if (static_cast<std::size_t>(last - first) <= UINT32_MAX)
        return radix::sort_into<std::uint32_t>(first, last, low_bit, bit_count, spare);
    return radix::sort_into<std::size_t>(first, last, low_bit, bit_count, spare);
}

// The same, the keys sorted in place.
inline void stable_sort_by_bits(std::uint64_t* first, std::uint64_t* last, unsigned low_bit,
                                unsigned bit_count, std::vector<std::uint64_t>& spare) {
    const std::uint64_t* sorted = sort_by_bits_into(first, last, low_bit, bit_count, spare);
    if (sorted != first) std::copy(sorted, sorted + (last - first), first);
}

inline void stable_sort_by_bits(std::vector<std::uint64_t>& keys, unsigned low_bit,
                                unsigned bit_count) {
    std::vector<std::uint64_t> spare;
    if (sort_by_bits_into(keys.data(), keys.data() + keys.size(), low_bit, bit_count, spare) !=
        keys.data())
        keys.swap(spare);
}

}  // namespace dxfclean::cleanup::detail
