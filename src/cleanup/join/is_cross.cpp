#include "cleanup/join/added_part.hpp"
#include "cleanup/pass5.hpp"

namespace dxfclean::cleanup {

// The two chain segments at the joining end touch the added part at the joint and are never
// tested; a chain of fewer than 4 points therefore never refuses a join.

bool is_cross(const std::vector<Point>& chain, const std::vector<Point>& new_pts, int max_cross) {
    if (chain.size() < 2 || new_pts.size() < 2) return false;
    const std::size_t segs = chain.size() - 1, skip_last = std::min<std::size_t>(2, segs);
    const detail::AddedPart add{new_pts.data(), new_pts.size(), chain.back(), false};
    return detail::crossings_exceed([&](std::size_t k) { return chain[k]; }, 0, segs - skip_last,
                                    add, max_cross);
}

bool is_cross2(const std::vector<Point>& chain, const std::vector<Point>& new_pts, int max_cross) {
    if (chain.size() < 2 || new_pts.size() < 2) return false;
    const std::size_t segs = chain.size() - 1, skip_first = std::min<std::size_t>(2, segs);
    const detail::AddedPart add{new_pts.data(), new_pts.size(), chain.front(), true};
    return detail::crossings_exceed([&](std::size_t k) { return chain[k]; }, skip_first, segs, add,
                                    max_cross);
}

}  // namespace dxfclean::cleanup
