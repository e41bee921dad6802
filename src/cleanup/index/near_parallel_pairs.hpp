#pragma once
// Finds the pairs of segments that are nearly parallel and lie close together, without looking at
// every pair: segments are grouped by direction, and each group is swept in a frame turned to its
// direction, where its segments are thin boxes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "cleanup/index/pair_regions.hpp"
#include "cleanup/index/segment_ends.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup::detail {

using PairReport = std::function<void(std::uint32_t, std::uint32_t)>;

// The pairs of for_each_near_parallel_pair below, split into parts that can be searched apart, on
// separate threads, each in a fixed order: the parts and what each reports depend on the segments
// and bounds alone.
class NearParallelPairs {
  public:
    // A part holds direction groups of about `part_members` segments in all. After `plan`, a
    // large drawing is searched region by region (PairRegions): the pairs within reach are the
    // same, in another order.
    NearParallelPairs(const std::vector<SegmentEnds>& segs, const std::vector<std::uint32_t>& ids,
                      double max_angle, double reach, std::size_t part_members = 4096,
                      const RegionPlan& plan = {});

    std::size_t parts() const { return parts_.size() - 1; }
    // Calls report(i, j) for the pairs of part `part`.
    void for_each_pair(std::size_t part, const PairReport& report) const;

    struct TurnedBox;  // a segment's box in the frame turned to its group's direction

  private:
    // A run: the members of one bucket in one region, keyed_[begin, end).
    std::size_t run_end(std::size_t begin, std::size_t region_end) const;
    struct Scratch;
    void search_run(std::size_t begin, std::size_t end, std::size_t region, Scratch& scratch,
                    const PairReport& report) const;

    const std::vector<SegmentEnds>& segs_;
    double reach_ = 0;
    std::uint64_t buckets_ = 0;  // 0: all segments form one group
    double width_ = 0;
    PairRegions regions_;
    // bucket << 32 | id, region after region, ascending within each
    std::vector<std::uint64_t> keyed_;
    std::vector<std::size_t> region_start_;  // region g is keyed_[region_start_[g], ...[g + 1])
    std::vector<char> shared_;               // by id: dealt into several regions
    std::vector<std::size_t> parts_;  // part k is keyed_[parts_[k], parts_[k + 1]): whole runs
};

// Calls report(i, j) once for every unordered pair of the segments named in `ids` (positions in
// segs; their ends must differ) whose directions differ by at most `max_angle` radians (modulo
// pi) and whose points come within `reach` of each other, possibly also for some pairs that miss
// these bounds a little. A max_angle of 0.05 or more looks at every pair whose boxes come within
// reach.
void for_each_near_parallel_pair(const std::vector<SegmentEnds>& segs,
                                 const std::vector<std::uint32_t>& ids, double max_angle,
                                 double reach, const PairReport& report);

}  // namespace dxfclean::cleanup::detail
