#include "cleanup/index/first_cells_by_walk.hpp"

#include <algorithm>
#include <tuple>

#include "cleanup/index/flat_key_map.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {
namespace {

double cell_count(const CellRect& r) {
    return (static_cast<double>(r.ix1 - r.ix0) + 1) * (static_cast<double>(r.iy1 - r.iy0) + 1);
}

// A set of cells in a few kilobytes, one bit per class of cells: for most cells of a walk it
// answers "not asked about" in a few instructions, before the table is looked at.
class CellFilter {
  public:
    void add(const CellKey& c) { bits_[slot(c) >> 6] |= std::uint64_t{1} << (slot(c) & 63); }
    bool may_hold(const CellKey& c) const { return bits_[slot(c) >> 6] >> (slot(c) & 63) & 1; }

  private:
    static constexpr unsigned slot_bits = 16;
    static std::size_t slot(const CellKey& c) {
        const std::uint64_t h = static_cast<std::uint64_t>(c.ix) * 0x9E3779B97F4A7C15ull ^
                                static_cast<std::uint64_t>(c.iy) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h >> (64 - slot_bits));
    }
    std::vector<std::uint64_t> bits_ =
        std::vector<std::uint64_t>(std::size_t{1} << (slot_bits - 6));
};

}  // namespace

std::vector<CellOrder> first_cells_by_walk(const std::vector<SharedRange>& queries,
                                           const std::function<CellRect(std::size_t)>& rect_of) {
    std::vector<CellOrder> answer(queries.size());
    if (queries.empty()) return answer;
    // Every cell of every shared range, with the queries filed under it.
    struct Filed {
        CellKey cell;
        std::uint32_t query;
    };
    std::vector<Filed> filed;
    std::uint32_t last_owner = 0;
    for (std::size_t q = 0; q < queries.size(); ++q) {
        const CellRect& s = queries[q].shared;
        last_owner = std::max(last_owner, queries[q].owner);
        for (std::int64_t ix = s.ix0; ix <= s.ix1; ++ix)
            for (std::int64_t iy = s.iy0; iy <= s.iy1; ++iy)
                filed.push_back({{ix, iy}, static_cast<std::uint32_t>(q)});
    }
    std::sort(filed.begin(), filed.end(), [](const Filed& a, const Filed& b) {
        return std::tie(a.cell.ix, a.cell.iy, a.query) < std::tie(b.cell.ix, b.cell.iy, b.query);
    });
    // Distinct cells, each with its run of queries in `filed`.
    std::vector<CellKey> cells;
    std::vector<std::uint32_t> run_start;
    FlatKeyMap<CellKey, std::uint32_t, CellKeyHash> cell_of;
    CellFilter asked;
    for (std::size_t f = 0; f < filed.size(); ++f) {
        if (f > 0 && filed[f].cell == filed[f - 1].cell) continue;
        cell_of.get_or_add(filed[f].cell, static_cast<std::uint32_t>(cells.size()));
        asked.add(filed[f].cell);
        cells.push_back(filed[f].cell);
        run_start.push_back(static_cast<std::uint32_t>(f));
    }
    run_start.push_back(static_cast<std::uint32_t>(filed.size()));

    std::vector<char> answered(queries.size(), 0);
    std::size_t open = queries.size();
    auto reach_cell = [&](std::size_t k, const CellRect& r, std::uint32_t c) {
        for (std::uint32_t f = run_start[c]; f < run_start[c + 1]; ++f) {
            const std::uint32_t q = filed[f].query;
            if (answered[q]) continue;
            // The earliest segment meeting the range created all of its cells there, in (ix, iy)
            // order: the smallest corner comes first.
            const CellRect& s = queries[q].shared;
            answer[q] = {k, std::max(r.ix0, s.ix0), std::max(r.iy0, s.iy0)};
            answered[q] = 1;
            --open;
        }
    };
    const double distinct = static_cast<double>(cells.size());
    for (std::size_t k = 0; k <= last_owner && open > 0; ++k) {
        const CellRect r = rect_of(k);
        if (cell_count(r) <= distinct) {
            for (std::int64_t ix = r.ix0; ix <= r.ix1; ++ix)
                for (std::int64_t iy = r.iy0; iy <= r.iy1; ++iy) {
                    if (!asked.may_hold({ix, iy})) continue;
                    if (const std::uint32_t* c = cell_of.find({ix, iy})) reach_cell(k, r, *c);
                }
        } else {  // a range wider than all the cells asked about: look at those instead
            for (std::uint32_t c = 0; c < cells.size(); ++c)
                if (cells[c].ix >= r.ix0 && cells[c].ix <= r.ix1 && cells[c].iy >= r.iy0 &&
                    cells[c].iy <= r.iy1)
                    reach_cell(k, r, c);
        }
    }
    return answer;
}

}  // namespace dxfclean::cleanup::detail
