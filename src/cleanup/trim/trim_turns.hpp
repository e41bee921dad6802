#pragma once
// The iterations of the end-overlap trimming: in each, the turns of the open paths in index order,
// each trimming its path against its endpoint-hash candidates in ascending order.
//
// A turn can only trim when its path changed in the previous iteration, or when a path changed
// since the previous iteration began so that it may now cover one of the path's ends (every pair
// was tried then, and trim_overlap and the hash depend on the paths alone); so after the first
// iteration only such turns are taken, which gives the same drawing. Instead of trying every hash
// candidate, a turn tries the paths of its ends' lists: every path with a segment that may ever
// cover that end, looked up once in a grid of the drawing's segments and again only when the end
// moves. A filter then passes over candidates that cannot trim, so the outcome is that of trying
// them all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "cleanup/index/directed_segment_grid.hpp"
#include "cleanup/index/endpoint_hash.hpp"
#include "cleanup/pass3.hpp"
#include "cleanup/trim/end_overlap.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {

class TrimTurns {
  public:
    // `part`, when given, names the paths that may ever be a candidate (all open paths among
    // them); the others are left out of the hash and the grid. It must outlive the turns.
    TrimTurns(PathList& paths, double tol, double cell_size,
              const std::vector<char>* part = nullptr);

    // Builds the endpoint hash from the drawing as the iteration begins.
    void begin_iteration();

    // Whether the turn of path i (open, of at least 2 points) can trim anything.
    bool needs_turn(std::size_t i);

    // The turn of path i; returns the sum of the trim_overlap results.
    long long run(std::size_t i);

    TrimCounts counts() const { return counts_; }

  private:
    enum class Outcome { kept, trimmed, finished };

    // The lists of every end, looked up in the order of the ends' places.
    void list_all_ends();
    // The list of one end (0: last, 1: first) of path x as it is now.
    void list_end(std::size_t x, int end);
    // cands_: the paths of path i's lists that are its hash candidates, ascending, from `from` on.
    void gather(std::size_t i, std::size_t from);
    Outcome try_trim(std::size_t i, std::size_t j);
    // Whether path t, as it is now, may trim an end of path x.
    bool may_be_trimmed_by(std::size_t x, std::size_t t);
    // Without the grid: the later turns of this iteration that path t may now trim.
    void mark_later_turns(std::size_t t);

    PathList& paths_;
    const std::vector<char>* part_;
    double tol_;
    double cell_size_;
    std::optional<EndpointHash> hash_;  // of the current iteration
    DirectedSegmentGrid grid_;
    TrimFilter filter_;  // of the path taking its turn
    TrimFilter probe_;   // of a path that another may now trim
    std::vector<Extents> ref_boxes_;
    std::vector<PathEnds> ends_;  // per path, kept current
    // Per path end (2 x + 0 last, 2 x + 1 first): its list, ascending, as a run of pool_.
    struct Run {
        std::uint32_t begin = 0, size = 0;
    };
    std::vector<Run> lists_;
    std::vector<std::uint32_t> pool_;
    std::vector<std::size_t> cands_, found_;
    // Turns are numbered from 1; per path the number of the turn that last trimmed it (0: none),
    // and the number of the last turn before this iteration and before the previous one.
    std::uint64_t clock_ = 0, start_ = 0, previous_start_ = 0;
    std::vector<std::uint64_t> trimmed_at_;
    int iteration_ = -1;
    std::vector<std::size_t> trimmed_;      // paths trimmed in this iteration
    std::vector<std::size_t> was_trimmed_;  // and in the one before
    std::vector<char> trimmed_flag_;
    std::vector<char> dirty_;  // without the grid: paths whose turn may trim, this iteration
    long long total_ = 0;
    TrimCounts counts_;
};

}  // namespace dxfclean::cleanup
