#include "cleanup/index/regional_cell_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "model/geometry.hpp"

using dxfclean::CellKey;
using dxfclean::cleanup::detail::RegionalCellTable;

namespace {

struct Count {
    std::uint32_t n = 0;
    static Count vacant() { return {0xFFFFFFFF}; }
    bool is_vacant() const { return n == 0xFFFFFFFF; }
};

}  // namespace

// Whatever the box and the crowding, every filed cell is found with its own value and no other
// cell is: cells beside filed ones, cells past the box (which fall into its border regions), and
// cells at the far ends of the index range.
TEST(RegionalCellTable, FindsExactlyTheFiledCells) {
    constexpr std::int64_t far = std::int64_t{1} << 62;
    struct Case {
        const char* name;
        std::vector<CellKey> keys;
    };
    std::vector<Case> cases = {
        {"nothing filed", {}},
        {"one cell, filed three times", {{5, -7}, {5, -7}, {5, -7}}},
        {"both ends of the index range", {{-far, -far}, {far, far}, {-far, far}, {0, 0}}},
    };
    std::mt19937 rng(4);
    for (const std::int64_t spread : {std::int64_t{30}, std::int64_t{100000}}) {
        Case crowd{"a crowd in one corner of a wide box", {{-spread * 100, 0}, {spread * 100, 1}}};
        std::uniform_int_distribution<std::int64_t> near(-spread, spread);
        for (int k = 0; k < 3000; ++k) crowd.keys.push_back({near(rng), near(rng) / 7});
        cases.push_back(crowd);
    }
    for (const Case& c : cases) {
        RegionalCellTable<Count> table;
        table.build(c.keys, Count{});
        std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> filed;
        for (const CellKey& k : c.keys) {
            Count* found = table.find(k);
            ASSERT_NE(found, nullptr) << c.name;
            ++found->n;
            ++filed[{k.ix, k.iy}];
        }
        for (const CellKey& k : c.keys) {
            EXPECT_EQ(table.find(k)->n, (filed[{k.ix, k.iy}])) << c.name;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {3, 2}}) {
                const CellKey beside{k.ix + (k.ix > 0 ? -dx : dx), k.iy + (k.iy > 0 ? -dy : dy)};
                if (!filed.count({beside.ix, beside.iy})) {
                    EXPECT_EQ(table.find(beside), nullptr) << c.name;
                }
            }
        }
        EXPECT_EQ(table.find({far - 5, -far + 5}), nullptr) << c.name;
    }
}
