/*
 * Narrows down which later paths could be duplicates of a given one. Each non-empty path is filed
 * by centroid and length in one grid and, where the coordinates allow, by the cells of its two
 * ends in another. A query counts the entries around the path in the grids, takes the smaller
 * group and returns its unmarked later paths in ascending order. Queries also trim the cells they
 * walk, so they must come with ascending i and marks must never be taken back.
 */
#include "cleanup/duplicate_index.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cleanup/pass2.hpp"

namespace dxfclean::cleanup {
namespace {

// Cells are a little wider than the gates, so that rounding can never put two paths within a gate
// more than one cell apart.
constexpr double widen = 1.01;
// Quotients beyond this lose the precision that argument relies on.
constexpr double safe_key = 1e12;
// Below this many entries the start grid is taken without looking at the other one.
constexpr std::size_t few = 16;

// Fails for NaN, infinities and quotients beyond the limit, leaving `out` untouched. Floor rather
// than a plain cast keeps cells equally wide on both sides of zero, where truncation would merge
// two of them.
bool key_of(double v, double origin, double cell, std::int64_t& out) {
    const double q = std::floor((v - origin) / cell);
    if (!(std::abs(q) <= safe_key)) return false;
    out = static_cast<std::int64_t>(q);
    return true;
}

}  // namespace

// The arithmetic is unsigned, so negative cell numbers and overflow wrap in a defined way; the
// closing shifts and multiplication spread differences between neighbouring keys over all bits.
std::size_t DuplicateIndex::KeyHash::operator()(const Key& k) const noexcept {
    std::uint64_t h = static_cast<std::uint64_t>(k.a) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.b) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.c) * 0xD6E8FEB86659FD93ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    return static_cast<std::size_t>(h);
}

// Any early return leaves indexed_ false, and queries then fall back to offering every unmarked
// later path: slower, but no match is lost.
DuplicateIndex::DuplicateIndex(const PathList& paths, const std::vector<PathSummary>& sums,
                               double tol)
    : count_(paths.size()) {
    if (!(tol > 0 && std::isfinite(tol)) || count_ > std::numeric_limits<std::uint32_t>::max())
        return;
    constexpr double inf = std::numeric_limits<double>::infinity();
    double minx = inf, miny = inf, sminx = inf, sminy = inf;
    std::vector<Point> first(count_), last(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        if (paths[i].points.empty()) continue;
        const PathSummary& s = sums[i];
        if (!std::isfinite(s.cx) || !std::isfinite(s.cy) || !std::isfinite(s.length)) return;
        minx = std::min(minx, s.cx);
        miny = std::min(miny, s.cy);
        // The samples the first comparison of a pair looks at: t = 0 against t = 0 or t = 1.
        first[i] = sample_at(paths[i].points, s.cum, s.length, 0.0);
        last[i] = sample_at(paths[i].points, s.cum, s.length, 1.0);
        sminx = std::min({sminx, first[i].x, last[i].x});
        sminy = std::min({sminy, first[i].y, last[i].y});
    }
    // With tol 0.1 the cells measure 2.02 for centroids, 1.01 for lengths and 0.101 for ends,
    // against gates of 2, 1 and 0.1.
    const double shape_cell = 20 * tol * widen, length_cell = 10 * tol * widen;
    const double end_cell = tol * widen;
    // One length out of range drops the length axis for all paths: every third key stays 0 and the
    // grid separates by centroid alone.
    bool length_usable = true;
    for (std::size_t i = 0; i < count_ && length_usable; ++i) {
        std::int64_t k;
        if (!paths[i].points.empty()) length_usable = key_of(sums[i].length, 0.0, length_cell, k);
    }
    shape_key_.resize(count_);
    start_key_.resize(count_);
    std::vector<Key> end_key(count_);
    by_start_ = true;
    for (std::size_t i = 0; i < count_; ++i) {
        if (paths[i].points.empty()) continue;
        Key& k = shape_key_[i];
        if (!key_of(sums[i].cx, minx, shape_cell, k.a) || !key_of(sums[i].cy, miny, shape_cell, k.b))
            return;
        if (length_usable) key_of(sums[i].length, 0.0, length_cell, k.c);
        Key& s = start_key_[i];
        Key& e = end_key[i];
        // An end out of range costs only the end grid; the shape grid still serves every path.
        if (!key_of(first[i].x, sminx, end_cell, s.a) || !key_of(first[i].y, sminy, end_cell, s.b) ||
            !key_of(last[i].x, sminx, end_cell, e.a) || !key_of(last[i].y, sminy, end_cell, e.b))
            by_start_ = false;
    }
    // Filing in index order keeps the ids of each cell ascending, which the head in collect relies
    // on.
    for (std::size_t i = 0; i < count_; ++i) {
        if (paths[i].points.empty()) continue;
        const auto id = static_cast<std::uint32_t>(i);
        by_shape_[shape_key_[i]].ids.push_back(id);
        if (!by_start_) continue;
        by_end_[start_key_[i]].ids.push_back(id);
        // A path whose two ends share a cell is filed there once, so no cell holds an id twice.
        if (!(end_key[i] == start_key_[i])) by_end_[end_key[i]].ids.push_back(id);
    }
    indexed_ = true;
}

// The total may include marked paths that no walk has dropped yet, so it is an upper bound, good
// enough for choosing a grid. The pointers stay valid because nothing is inserted after
// construction.
std::size_t DuplicateIndex::neighbourhood(Grid& grid, const Key& key, bool third_axis,
                                          std::vector<Cell*>& cells) const {
    cells.clear();
    std::size_t total = 0;
    const std::int64_t reach = third_axis ? 1 : 0;
    for (std::int64_t da = -1; da <= 1; ++da)
        for (std::int64_t db = -1; db <= 1; ++db)
            for (std::int64_t dc = -reach; dc <= reach; ++dc) {
                const auto it = grid.find({key.a + da, key.b + db, key.c + dc});
                if (it == grid.end()) continue;
                cells.push_back(&it->second);
                total += it->second.ids.size() - it->second.head;
            }
    return total;
}

// Moves the head for good past ids up to i. A later query with a smaller i would miss the ids in
// between.
void DuplicateIndex::collect(Cell& cell, std::size_t i, const std::vector<char>& marked,
                             std::vector<std::size_t>& out) {
    while (cell.head < cell.ids.size() && cell.ids[cell.head] <= i) ++cell.head;
    // Marked paths never come back: drop them from the cell while walking it.
    std::size_t write = cell.head;
    // Compacts in place: `write` never overtakes `r`, so no id is overwritten before it is read.
    for (std::size_t r = cell.head; r < cell.ids.size(); ++r) {
        const std::uint32_t j = cell.ids[r];
        if (marked[j]) continue;
        cell.ids[write++] = j;
        out.push_back(j);
    }
    cell.ids.resize(write);
}

void DuplicateIndex::candidates(std::size_t i, const std::vector<char>& marked,
                                std::vector<std::size_t>& out) {
    out.clear();
    if (!indexed_) {
        for (std::size_t j = i + 1; j < count_; ++j)
            if (!marked[j]) out.push_back(j);
        return;
    }
    std::vector<Cell*>* chosen = &shape_cells_;
    const std::size_t end_count =
        by_start_ ? neighbourhood(by_end_, start_key_[i], false, end_cells_) : 0;
    // With so few entries around the ends, counting the shape cells would cost more than it could
    // save.
    if (by_start_ && end_count <= few) {
        chosen = &end_cells_;
    } else {
        const std::size_t shape_count = neighbourhood(by_shape_, shape_key_[i], true, shape_cells_);
        if (by_start_ && end_count < shape_count) chosen = &end_cells_;
    }
    for (Cell* cell : *chosen) collect(*cell, i, marked, out);
    // A path with ends in two neighbouring cells is collected twice, and cells are walked in no
    // index order, so the list is sorted and then stripped of repeats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace dxfclean::cleanup
