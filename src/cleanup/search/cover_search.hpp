#pragma once
// One covered-path search over a fixed drawing: shortest paths first, each tested against the
// possible covers from the longest down, the first cover found removing it. The covers are not
// tried by walking every path: a cover must have a segment within tol of each sample of the
// covered path, so the segment index near one chosen sample yields every possible cover, which are
// then tried in longest-first order. When that sample lies in a crowded spot, a short walk down the
// longest-first order comes first (it settles piles of equal copies at once).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "cleanup/index/segment_index.hpp"
#include "model/bbox.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

class CoverSearch {
  public:
    CoverSearch(const PathList& paths, double tol);
    // The search over the paths `only` (ascending indices into paths) as if they were the whole
    // drawing: path k of the search is paths[only[k]].
    CoverSearch(const PathList& paths, const std::vector<std::size_t>& only, double tol);

    bool has_segments() const { return !segs_.empty(); }

    // Marks, per path, whether it is removed.
    std::vector<char> run();

  private:
    void build(const PathList& paths, const std::vector<std::size_t>* only);
    // Per path, the ranks of the paths that may cover it (through the gates that do not depend on
    // removals, longest first), when gathered before the run.
    void list_covers();
    // ranks_: the ranks from `from_rank` below `reach` of the paths with a segment within tol of
    // pt that pass the gates (the removed ones skipped when asked), ascending.
    void gather(std::size_t i, const Point& pt, std::size_t from_rank, std::size_t reach,
                bool skip_marked);
    // The number of ranks the length gate admits as covers of path i.
    std::size_t length_reach(std::size_t i) const;
    // The probe of probes_ whose neighbourhood holds the fewest entries, and that number.
    std::size_t best_probe(std::size_t& crowd) const;
    bool find_cover(std::size_t i);
    bool passes_gates(std::size_t i, std::size_t j) const;
    bool path_on_path(std::size_t i, std::size_t j);
    bool point_on(const Point& pt, std::size_t j);
    std::size_t next_unmarked_rank(std::size_t rank);
    void mark(std::size_t i);
    // Samples of path i used to find and to reject covers early: first, middle and last.
    void take_probes(std::size_t i);

    double tol_;
    std::vector<double> length_;
    std::vector<Extents> box_;
    std::vector<char> usable_;  // at least 2 points
    // The drawing's segments in list order (each path's, then its closing one), with their paths
    // and lengths.
    std::vector<Segment> segs_;
    std::vector<std::uint32_t> seg_path_;
    std::vector<double> seg_len_;
    std::vector<std::uint32_t> seg_begin_, seg_end_;
    std::optional<SegmentIndex> index_;
    std::vector<std::size_t> order_long_, rank_;
    std::vector<double> long_lengths_;  // the lengths in order_long_
    std::vector<std::size_t> ranks_;    // scratch of gather
    struct Listed {
        std::uint32_t begin = 0, size = 0;
        bool ready = false;
    };
    std::vector<Listed> listed_;
    std::vector<std::uint32_t> pool_;
    std::vector<std::size_t> next_free_;  // union-find over ranks: next rank not yet marked
    std::vector<char> marked_;
    std::vector<std::size_t> seen_;  // per path: last search that listed it
    std::size_t search_id_ = 0;
    std::vector<Point> probes_;  // of the path being examined
    std::size_t cached_seg_ = 0;
    bool cache_valid_ = false;
};

// Path indices by length, shortest or longest first; equal lengths in ascending index.
std::vector<std::size_t> by_length(const std::vector<double>& length, bool longest_first);

// Sample spacing and count of a covered-path segment of length len.
int samples_per_segment(double len, double tol);

// Sample k of m along a -> b.
inline Point sample_point(const Point& a, const Point& b, int k, int m) {
    return {a.x + (b.x - a.x) * k / m, a.y + (b.y - a.y) * k / m};
}

// Throws exactly where filing the segments into the covered-path search's grid would throw.
void check_grid_keys(const std::vector<Segment>& segs, const std::vector<double>& lengths,
                     double tol);

}  // namespace dxfclean::cleanup
