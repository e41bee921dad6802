/*
 * Finds the paths with an end point near an end point of a given path, comparing cell keys rather
 * than distances. Construction and refresh only work out the keys; the table from cell to path
 * indices is filled by the first lookup that needs it, and a refresh with changes drops it so that
 * the next lookup refills it from the current keys. Lookups are const yet write to that table and
 * to the scratch bits, so one object must not serve two threads at once.
 */
#include "cleanup/index/endpoint_hash.hpp"

#include <algorithm>
#include <limits>

#include "common/error.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup {
namespace {

// Steps the larger index down by one instead of taking the difference, which could overflow for
// far-apart indices: 5 and 4 compare 4 <= 4, 5 and 3 compare 4 <= 3.
bool within_one(std::int64_t a, std::int64_t b) {
    return a >= b ? a - 1 <= b : b - 1 <= a;
}

bool neighbours(const CellKey& a, const CellKey& b) {
    return within_one(a.ix, b.ix) && within_one(a.iy, b.iy);
}

}  // namespace

EndpointHash::EndpointHash(const PathList& paths, double cell_size)
    : EndpointHash(paths, cell_size, nullptr) {}

EndpointHash::EndpointHash(const PathList& paths, double cell_size, const std::vector<char>* filed)
    : cell_size_(cell_size), keys_(paths.size()), registered_(paths.size(), 0) {
    // The cell lists store path indices in 32 bits.
    if (paths.size() > std::numeric_limits<std::uint32_t>::max())
        throw Error("too many paths for the endpoint hash");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto& pts = paths[i].points;
        if (!has_end_cells(pts)) continue;
        keys_[i] = end_cells(pts.front(), pts.back(), cell_size);
        registered_[i] = filed == nullptr || (*filed)[i] != 0;
    }
}

void EndpointHash::refresh(const PathList& paths, const std::vector<std::size_t>& changed) {
    for (std::size_t i : changed) {
        if (!registered_[i]) continue;  // trimming never changes whether a path has 2 points
        keys_[i] = end_cells(paths[i].points.front(), paths[i].points.back(), cell_size_);
    }
    if (!changed.empty()) {
        built_ = false;
        cells_.clear();
    }
}

// Paths are filed in ascending index, so each list is ascending; candidates relies on this when it
// copies a single list unsorted.
void EndpointHash::build_cells() const {
    if (built_) return;
    built_ = true;
    for (std::size_t i = 0; i < registered_.size(); ++i) {
        if (!registered_[i]) continue;
        const auto id = static_cast<std::uint32_t>(i);
        keys_[i].for_each([&](const CellKey& key) { cells_[key].push_back(id); });
    }
}

bool EndpointHash::is_candidate(std::size_t i, std::size_t j) const {
    const EndCells &a = keys_[i], &b = keys_[j];
    return j != i && registered_[j] &&
           (neighbours(b.first, a.first) || neighbours(b.first, a.last) ||
            neighbours(b.last, a.first) || neighbours(b.last, a.last));
}

// Two blocks of nine cells give at most 18 lists. With ends in cells (0, 0) and (1, 0), the second
// block adds only its three cells at x = 2. The pointers lead into cells_ and hold until refresh
// clears it.
std::size_t EndpointHash::neighbour_lists(std::size_t i,
                                          const std::vector<std::uint32_t>* lists[18]) const {
    build_cells();
    std::size_t count = 0;
    auto add_block = [&](const CellKey& centre, const CellKey* other) {
        for_each_neighbour(centre, [&](const CellKey& k) {
            if (other && neighbours(k, *other)) return;  // already in the first block
            const auto it = cells_.find(k);
            if (it != cells_.end()) lists[count++] = &it->second;
        });
    };
    add_block(keys_[i].first, nullptr);
    add_block(keys_[i].last, &keys_[i].first);
    return count;
}

void EndpointHash::candidates(std::size_t i, std::vector<std::size_t>& out) const {
    out.clear();
    const std::vector<std::uint32_t>* lists[18];
    const std::size_t count = neighbour_lists(i, lists);
    std::size_t total = 0;
    for (std::size_t l = 0; l < count; ++l) total += lists[l]->size();
    if (count == 1) {  // one cell: already in ascending order, each path once
        for (std::uint32_t j : *lists[0])
            if (j != i) out.push_back(j);
        return;
    }
    // The total counts a path once per list it appears in, so duplicates are removed after
    // sorting.
    if (total < 256) {
        for (std::size_t l = 0; l < count; ++l)
            for (std::uint32_t j : *lists[l])
                if (j != i) out.push_back(j);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return;
    }
    // Many candidates: order them through a bit set instead of sorting.
    const std::size_t words = keys_.size() / 64 + 1;
    // Between calls every word is zero, since the loop below clears each word it reads; growing
    // may therefore simply overwrite.
    if (bits_.size() < words) bits_.assign(words, 0);
    std::size_t lo = words, hi = 0;
    for (std::size_t l = 0; l < count; ++l)
        for (std::uint32_t j : *lists[l]) {
            bits_[j / 64] |= std::uint64_t{1} << (j % 64);
            lo = std::min<std::size_t>(lo, j / 64);
            hi = std::max<std::size_t>(hi, j / 64);
        }
    for (std::size_t w = lo; w <= hi; ++w) {
        std::uint64_t word = bits_[w];
        bits_[w] = 0;
        while (word) {
            // Taking the lowest set bit first yields ascending indices, and a path met twice has
            // set one bit only: path 130 is bit 2 of word 2.
            const std::size_t j = w * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
            word &= word - 1;
            if (j != i) out.push_back(j);
        }
    }
}

}  // namespace dxfclean::cleanup
