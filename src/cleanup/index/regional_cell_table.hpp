#pragma once
// A table from grid cell to value for a set of cells known before the first lookup, laid out by
// region: the cells of one square region of cells share one run of slots, and the runs follow the
// regions row by row. The paths of one part of a drawing mostly come one after another, so a
// search that takes them in their order reads one small stretch of the table after another, which
// stays in the caches. A hash over one table would spread every part's cells over all of it, and
// on a drawing many times larger than the caches nearly every lookup would miss.
//
// Each run is a small open-addressing table of its own (linear probing within the run, at most
// three quarters full). Lookups of cells outside the filed cells' box fall into the border
// regions and find nothing there, as they find nothing anywhere else.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/index/flat_key_map.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

template <class Value>
class RegionalCellTable {
  public:
    // Files every cell of `keys` (repeats allowed) with the value `fresh`, which must not be the
    // vacant value. Only these cells are ever found. on_filed(i, value) is called for each key
    // in its order, with its cell's value, while that slot is still in the caches: filling the
    // values afterwards by lookups would read the whole table a second time.
    void build(const std::vector<CellKey>& keys, const Value& fresh) {
        build(keys, fresh, [](std::size_t, Value&) {});
    }
    template <class OnFiled>
    void build(const std::vector<CellKey>& keys, const Value& fresh, OnFiled&& on_filed) {
        plan_regions(keys);
        std::vector<std::size_t> count(runs_.size(), 0);
        for (const CellKey& k : keys) ++count[region_of(k)];
        std::size_t total = 0;
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            // A third more slots than filings there, so that a probe always meets a free slot
            // and the table stays small enough for the caches of a large drawing: the probes a
            // fuller run costs are cheaper than the memory reads of a sparser table.
            const std::size_t cap = count[r] == 0 ? 0 : std::bit_ceil(count[r] + count[r] / 3 + 1);
            runs_[r] = {total, cap == 0 ? 0 : cap - 1, cap != 0};
            total += cap;
        }
        slots_.assign(total, Slot{});
        for (std::size_t n = 0; n < keys.size(); ++n) {
            // Keys come in no order of the table: on a large drawing each would wait for memory,
            // so the slot of a key a little ahead is requested while this one is filed.
            if (n + prefetch_ahead < keys.size()) prefetch_slot(keys[n + prefetch_ahead]);
            const CellKey& k = keys[n];
            const Run& run = runs_[region_of(k)];
            for (std::size_t i = cell_hash(k.ix, k.iy) & run.mask;; i = (i + 1) & run.mask) {
                Slot& s = slots_[run.offset + i];
                if (Vacancy::is_vacant(s.value)) s = {k, fresh};
                if (s.key == k) {
                    on_filed(n, s.value);
                    break;
                }
            }
        }
    }

    // The value of a filed cell, or nullptr.
    Value* find(const CellKey& key) {
        const Run& run = runs_[region_of(key)];
        if (!run.filled) return nullptr;
        for (std::size_t i = cell_hash(key.ix, key.iy) & run.mask;; i = (i + 1) & run.mask) {
            Slot& s = slots_[run.offset + i];
            if (Vacancy::is_vacant(s.value)) return nullptr;
            if (s.key == key) return &s.value;
        }
    }

  private:
    static constexpr std::size_t prefetch_ahead = 16;

    void prefetch_slot(const CellKey& key) const {
        const Run& run = runs_[region_of(key)];
        __builtin_prefetch(slots_.data() + run.offset + (cell_hash(key.ix, key.iy) & run.mask), 1);
    }

    using Vacancy = VacantValue<Value>;
    struct Slot {
        CellKey key{};
        Value value = Vacancy::vacant();
    };
    struct Run {
        std::size_t offset = 0, mask = 0;
        bool filled = false;
    };
    // About this many filings per region on average: a run of a few cache lines.
    static constexpr std::size_t filings_per_region = 16;

    // The box of the filed cells, cut into square regions of 2^shift_ cells on a side, the
    // fewest regions that still gives about filings_per_region filings to each.
    void plan_regions(const std::vector<CellKey>& keys) {
        x0_ = y0_ = 0;
        std::uint64_t span_x = 1, span_y = 1;
        if (!keys.empty()) {
            std::int64_t x1 = keys[0].ix, y1 = keys[0].iy;
            x0_ = x1, y0_ = y1;
            for (const CellKey& k : keys) {
                x0_ = std::min(x0_, k.ix), x1 = std::max(x1, k.ix);
                y0_ = std::min(y0_, k.iy), y1 = std::max(y1, k.iy);
            }
            // Cell indices lie within +-2^62, so the spans fit an unsigned 64-bit integer.
            span_x = static_cast<std::uint64_t>(x1) - static_cast<std::uint64_t>(x0_) + 1;
            span_y = static_cast<std::uint64_t>(y1) - static_cast<std::uint64_t>(y0_) + 1;
        }
        const std::size_t wanted = std::max<std::size_t>(1, keys.size() / filings_per_region);
        shift_ = 0;
        while (true) {
            cols_ = ((span_x - 1) >> shift_) + 1;
            rows_ = ((span_y - 1) >> shift_) + 1;
            // Past 2^31 regions on a side the product could overflow; such boxes grow the shift.
            // A box as wide as the whole index range stops at 2 x 2 regions.
            if (cols_ <= (1ull << 31) && rows_ <= (1ull << 31) && cols_ * rows_ <= wanted) break;
            if (shift_ == 63) break;
            ++shift_;
        }
        runs_.assign(cols_ * rows_, Run{});
    }

    // Lookups past the box are held to its border regions.
    std::size_t region_of(const CellKey& k) const {
        const auto along = [this](std::int64_t v, std::int64_t lo, std::uint64_t n) {
            if (v < lo) return std::uint64_t{0};
            const std::uint64_t r =
                (static_cast<std::uint64_t>(v) - static_cast<std::uint64_t>(lo)) >> shift_;
            return std::min(r, n - 1);
        };
        return static_cast<std::size_t>(along(k.iy, y0_, rows_) * cols_ + along(k.ix, x0_, cols_));
    }

    std::int64_t x0_ = 0, y0_ = 0;
    unsigned shift_ = 0;
    std::uint64_t cols_ = 1, rows_ = 1;
    std::vector<Run> runs_;
    std::vector<Slot> slots_;
};

}  // namespace dxfclean::cleanup::detail
