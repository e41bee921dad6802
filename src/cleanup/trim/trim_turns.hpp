#pragma once
// The iterations of the end-overlap trimming: in each, the turns of the open paths in index order,
// each trimming its path against its endpoint-hash candidates in ascending order.
//
// A turn can only trim when its path changed since its previous turn, or when a candidate changed
// so that it now passes near one of the path's ends (every pair was tried then, and trim_overlap
// depends on the two paths alone); so after the first iteration only such paths take their turns,
// which gives the same drawing. Instead of trying
// every candidate, each turn takes its candidates from the smallest of three sources that all hold
// every candidate able to trim: paths with a reference segment near an end point of the path,
// paths with a reference segment nearly parallel to an end segment of the path (both kept to the
// hash's candidates), or the hash's candidates themselves. A filter then passes over candidates
// that cannot trim, so the outcome is that of trying them all.

#include <cstddef>
#include <optional>
#include <vector>

#include "cleanup/index/direction_index.hpp"
#include "cleanup/index/endpoint_hash.hpp"
#include "cleanup/index/reference_grid.hpp"
#include "cleanup/pass3.hpp"
#include "cleanup/trim/end_overlap.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cleanup {

class TrimTurns {
  public:
    TrimTurns(PathList& paths, double tol, double cell_size);

    // Builds the endpoint hash from the drawing as the iteration begins.
    void begin_iteration();

    // Whether the turn of path i can trim anything.
    bool needs_turn(std::size_t i) const { return dirty_[i] != 0; }

    // The turn of path i; returns the sum of the trim_overlap results.
    long long run(std::size_t i);

    // What the turns so far have cut.
    TrimCounts counts() const { return counts_; }

  private:
    enum class Outcome { kept, trimmed, finished };
    enum class Source { nearby, parallel, hash };

    Source choose(std::size_t i);
    void gather(std::size_t i, Source source, std::size_t from);
    Outcome try_trim(std::size_t i, std::size_t j);

    void mark_neighbours_dirty(std::size_t t, std::size_t above);

    PathList& paths_;
    double tol_;
    double cell_size_;
    std::optional<EndpointHash> hash_;          // of the current iteration
    std::optional<DirectionIndex> directions_;  // built when first needed
    ReferenceGrid nearby_;
    TrimFilter filter_;  // of the path taking its turn
    TrimFilter probe_;   // of a path that a trimmed one may now trim
    std::vector<Extents> ref_boxes_;
    std::vector<PathEnds> ends_;  // per path, kept current
    std::vector<std::size_t> cands_, neighbours_;
    std::vector<char> dirty_;               // paths whose turn may trim, this iteration
    std::vector<std::size_t> trimmed_;      // paths trimmed in this iteration
    std::vector<std::size_t> was_trimmed_;  // and in the one before
    std::vector<char> trimmed_flag_;
    long long total_ = 0;
    TrimCounts counts_;
};

}  // namespace dxfclean::cleanup
