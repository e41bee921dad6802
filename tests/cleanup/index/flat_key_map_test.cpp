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

TEST(FlatKeyMap, BlockHashKeepsCellsApartAcrossBlocksAndSigns) {
    // Cells on both sides of zero, and cells equal in their low bits but blocks apart: each
    // keeps its own value, and the cells of one block lie in one run of slots.
    FlatKeyMap<CellKey, std::uint32_t, dxfclean::BlockCellHash<3>> map;
    std::vector<CellKey> keys;
    for (std::int64_t x = -20; x < 20; ++x)
        for (std::int64_t y = -20; y < 20; ++y) keys.push_back({x, y});
    for (std::int64_t far : {std::int64_t{1} << 40, -(std::int64_t{1} << 62), std::int64_t{8}})
        for (std::int64_t k = 0; k < 8; ++k) keys.push_back({far + k, far - k});
    for (const CellKey& key : keys) map.get_or_add(key, static_cast<std::uint32_t>(map.size()));
    ASSERT_EQ(map.size(), keys.size() - 8);  // the block at 8 lies inside the square
    for (const CellKey& key : keys) ASSERT_NE(map.find(key), nullptr);
    const dxfclean::BlockCellHash<3> hash;
    for (std::int64_t x = -8; x < 0; ++x)
        for (std::int64_t y = 0; y < 8; ++y) EXPECT_EQ(hash({x, y}) >> 6, hash({-8, 0}) >> 6);
}
