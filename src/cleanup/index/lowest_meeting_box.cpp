/*
 * Builds a binary tree over the boxes in the constructor and answers queries from it without
 * changing it. Building reorders the items so that each subtree owns one contiguous stretch of
 * them. A query walks down from node 0 with an explicit stack, carrying the best id so far, which
 * starts at the caller's limit and only falls; a subtree that cannot beat it is skipped.
 */
#include "cleanup/index/lowest_meeting_box.hpp"

#include <algorithm>
#include <array>

namespace dxfclean::cleanup::detail {
namespace {

constexpr std::uint32_t leaf_size = 8;

// Box centres as doubles: the sum of two 62-bit cell indices may not fit.
double centre_x(const CellRect& r) {
    return 0.5 * double(r.ix0) + 0.5 * double(r.ix1);
}
double centre_y(const CellRect& r) {
    return 0.5 * double(r.iy0) + 0.5 * double(r.iy1);
}

}  // namespace

LowestMeetingBox::LowestMeetingBox(const std::vector<CellRect>& rects,
                                   const std::vector<std::uint32_t>& ids) {
    items_.reserve(ids.size());
    for (std::uint32_t id : ids) items_.push_back({rects[id], id});
    if (!items_.empty()) build(0, static_cast<std::uint32_t>(items_.size()));
}

std::uint32_t LowestMeetingBox::build(std::uint32_t first, std::uint32_t last) {
    // The node is appended before its children, so the root is node 0, where find starts. The
    // recursive calls append to nodes_ and may move it, which is why the node is reached by index
    // and not through a kept reference.
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back({items_[first].box, items_[first].id, first, last, none, none});
    CellRect box = items_[first].box;
    std::uint32_t lowest = items_[first].id;
    double x0 = centre_x(box), x1 = x0, y0 = centre_y(box), y1 = y0;
    for (std::uint32_t i = first; i < last; ++i) {
        const CellRect& b = items_[i].box;
        box = {std::min(box.ix0, b.ix0), std::max(box.ix1, b.ix1), std::min(box.iy0, b.iy0),
               std::max(box.iy1, b.iy1)};
        lowest = std::min(lowest, items_[i].id);
        x0 = std::min(x0, centre_x(b)), x1 = std::max(x1, centre_x(b));
        y0 = std::min(y0, centre_y(b)), y1 = std::max(y1, centre_y(b));
    }
    nodes_[index].box = box;
    nodes_[index].lowest = lowest;
    const auto begin = items_.begin();
    if (last - first <= leaf_size) {
        std::sort(begin + first, begin + last,
                  [](const Item& a, const Item& b) { return a.id < b.id; });
        return index;
    }
    // Halve along the wider spread of the centres.
    const bool by_x = x1 - x0 >= y1 - y0;
    // More than 8 items arrive here, so neither half is empty and the recursion ends: 9 items from
    // 0 split at 4 into 4 and 5.
    const std::uint32_t mid = first + (last - first) / 2;
    std::nth_element(
        begin + first, begin + mid, begin + last, [by_x](const Item& a, const Item& b) {
            return by_x ? centre_x(a.box) < centre_x(b.box) : centre_y(a.box) < centre_y(b.box);
        });
    const std::uint32_t left = build(first, mid);
    const std::uint32_t right = build(mid, last);
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

std::size_t LowestMeetingBox::find(const CellRect& r, std::size_t limit) const {
    std::size_t best = limit;
    if (nodes_.empty()) return best;
    // Depth-first: at most one pending sibling per level of a tree of fewer than 2^32 items.
    std::array<std::uint32_t, 72> stack;
    std::size_t size = 0;
    stack[size++] = 0;
    while (size > 0) {
        const Node& n = nodes_[stack[--size]];
        if (n.lowest >= best || !rects_meet(n.box, r)) continue;
        if (n.left == none) {
            // Ids ascend within a leaf, so the first box that meets r is the leaf's lowest; the
            // scan stops there, or once an id reaches best.
            for (std::uint32_t i = n.first; i < n.last && items_[i].id < best; ++i)
                if (rects_meet(items_[i].box, r)) {
                    best = items_[i].id;
                    break;
                }
            continue;
        }
        // The child with the lower ids is searched first, so that it can prune the other.
        const bool left_first = nodes_[n.left].lowest <= nodes_[n.right].lowest;
        // The stack gives back its last entry first, so the preferred child is pushed second.
        stack[size++] = left_first ? n.right : n.left;
        stack[size++] = left_first ? n.left : n.right;
    }
    return best;
}

}  // namespace dxfclean::cleanup::detail
