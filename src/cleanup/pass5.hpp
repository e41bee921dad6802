#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "cleanup/clean_settings.hpp"
#include "model/geometry.hpp"

namespace dxfclean::cleanup {

struct Pass5Counts {
    std::size_t joins_made = 0;    // paths joined onto a chain
    std::size_t paths_closed = 0;  // by the joining rounds and the closing sweep
    std::size_t spikes_removed = 0;
    std::size_t self_crossings_split = 0;
};

// Joins open paths end to end at growing tolerances, up to `gap` (stages gap × 0.05, 0.25, 0.5
// and 1.0), closes chains whose ends meet and single paths whose ends lie within `gap`, then runs
// spike removal and self-intersection splitting.
Pass5Counts pass5(PathList& paths, double gap = default_gap);

// One joining round at gap tolerance `tol`: closed paths first, then one chain per open path not
// absorbed into an earlier chain.
void merge_openpath(PathList& paths, double tol);

// True when appending (is_cross) or prepending (is_cross2) new_pts to chain would cross the older
// part of the chain more than max_cross times.
bool is_cross(const std::vector<Point>& chain, const std::vector<Point>& new_pts,
              int max_cross = 3);
bool is_cross2(const std::vector<Point>& chain, const std::vector<Point>& new_pts,
               int max_cross = 3);

namespace detail {
// merge_openpath, with its crossing tests always going through the chain index when asked (for
// tests). `focus`, when given, names per path the open paths the round has to search from (empty:
// all) and receives the same for the next round at the same tolerance: the open paths of the
// drawing it leaves that may still join something. Rounds given their focus this way end exactly
// as rounds searching from every open path.
void merge_openpath(PathList& paths, double tol, bool always_index,
                    std::vector<char>* focus = nullptr);
}  // namespace detail

}  // namespace dxfclean::cleanup
