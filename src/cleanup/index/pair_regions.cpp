/*
 * Cuts a box into a grid of square regions and copies each segment's key into the run of every
 * region it touches. The constructor picks a first region size, note() counts entries, settle()
 * widens the regions while border crossings add too many, and deal() turns the counts into run
 * offsets and writes the keys. These steps share entries_ and where_, so their order is fixed.
 */
#include "cleanup/index/pair_regions.hpp"

#include <cmath>
#include <limits>

namespace dxfclean::cleanup::detail {
namespace {

// Dealing out may add this share of entries for the segments crossing region borders; past it the
// regions are made wider.
constexpr double extra_share = 0.25;

// Marks a segment dealt into several regions.
constexpr std::uint32_t several = 0xFFFFFFFF;

}  // namespace

PairRegions::PairRegions(std::size_t segments, const RegionPlan& plan, double reach)
    : box_(plan.box), reach_(reach), segments_(segments) {
    // Returning here keeps the single region of the defaults, for which note() does nothing.
    if (plan.members == 0 || segments < 4 * plan.members || segments >= several) return;
    const double extent = std::max(box_.hix - box_.lox, box_.hiy - box_.loy);
    wanted_ = static_cast<double>(segments) / static_cast<double>(plan.members);
    // 8000 segments at 1000 members want 8 regions: a box 100 wide and high gets a side of 35.4,
    // so 3 x 3 regions.
    lay_out(extent / std::sqrt(wanted_));
}

bool PairRegions::lay_out(double side) {
    nx_ = ny_ = 1;
    entries_.clear();
    where_.clear();
    total_ = 0;
    if (!(side > 0 && side < std::numeric_limits<double>::infinity())) return false;
    const double nx = std::floor((box_.hix - box_.lox) / side) + 1;
    const double ny = std::floor((box_.hiy - box_.loy) / side) + 1;
    // Negated so that NaN fails too. Staying below `several` keeps every region number distinct
    // from that marker in where_.
    if (!(nx * ny >= 2 && nx * ny <= 4 * wanted_ && nx * ny < several)) return false;
    side_ = side;
    per_side_ = 1 / side;
    nx_ = static_cast<std::size_t>(nx);
    ny_ = static_cast<std::size_t>(ny);
    last_column_ = nx - 1;
    last_row_ = ny - 1;
    entries_.assign(count(), 0);
    where_.resize(segments_);
    return true;
}

void PairRegions::add_several(std::size_t k, const Span& r) {
    for (std::size_t y = r.y0; y <= r.y1; ++y)
        for (std::size_t x = r.x0; x <= r.x1; ++x) ++entries_[y * nx_ + x];
    total_ += (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
    where_[k] = several;
}

void PairRegions::settle(const std::vector<SegmentEnds>& segs,
                         const std::vector<std::uint32_t>& ids) {
    // Wider regions until the segments crossing their borders add few entries.
    const double cap = static_cast<double>(segments_) * (1 + extra_share);
    while (count() > 1 && static_cast<double>(total_) > cap) {
        // A new layout drops the old counts, so every segment is noted again; a failed one leaves
        // a single region.
        if (!lay_out(2 * side_)) break;
        for (std::size_t k = 0; k < ids.size(); ++k) note(k, segs[ids[k]]);
    }
}

void PairRegions::deal(const std::vector<std::uint64_t>& keys, const std::vector<SegmentEnds>& segs,
                       const std::vector<std::uint32_t>& ids, std::vector<std::uint64_t>& dealt,
                       std::vector<std::size_t>& start, std::vector<char>& shared) {
    start.assign(count() + 1, 0);
    for (std::size_t g = 0; g < count(); ++g) start[g + 1] = start[g] + entries_[g];
    dealt.resize(start.back());
    shared.assign(segs.size(), 0);
    // Write positions that advance with each key, while `start` keeps the run borders for the
    // caller.
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (where_[k] != several) {
            dealt[next[where_[k]]++] = keys[k];
            continue;
        }
        const Span r = span(segs[ids[k]]);
        for (std::size_t y = r.y0; y <= r.y1; ++y)
            for (std::size_t x = r.x0; x <= r.x1; ++x) dealt[next[y * nx_ + x]++] = keys[k];
        shared[ids[k]] = 1;
    }
    // Gives the counting memory back, so nothing is left for a second call to deal from.
    where_ = {};
    entries_ = {};
}

}  // namespace dxfclean::cleanup::detail
