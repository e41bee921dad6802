#include "cleanup/index/flat_key_map.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "model/geometry.hpp"

using dxfclean::CellKey;
using dxfclean::CellKeyHash;
using dxfclean::cleanup::detail::FlatKeyMap;

TEST(FlatKeyMap, RefillingAfterALargeFillingForgetsEverything) {
    FlatKeyMap<CellKey, std::uint32_t, CellKeyHash> map;
    EXPECT_EQ(map.find({0, 0}), nullptr);
    for (std::int64_t k = 0; k < 5000; ++k) map.get_or_add({k, -k}, static_cast<std::uint32_t>(k));
    EXPECT_EQ(map.size(), 5000u);
    EXPECT_EQ(map.get_or_add({7, -7}, 99), 7u);  // an existing key keeps its value
    // A small refill reuses the large array: old keys must not shine through, and growing again
    // past the small capacity must not bring them back either.
    map.clear(4);
    EXPECT_EQ(map.size(), 0u);
    for (std::int64_t k = 0; k < 300; ++k)
        map.get_or_add({k, k}, static_cast<std::uint32_t>(map.size()));
    EXPECT_EQ(map.size(), 300u);
    for (std::int64_t k = 0; k < 300; ++k) {
        ASSERT_NE(map.find({k, k}), nullptr);
        EXPECT_EQ(*map.find({k, k}), static_cast<std::uint32_t>(k));
        EXPECT_EQ(map.find({k + 1, -(k + 1)}), nullptr);
    }
}
