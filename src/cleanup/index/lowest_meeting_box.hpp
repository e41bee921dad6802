#pragma once
// The lowest-numbered of many boxes of grid cells that meets a given box: a tree of boxes, each
// node knowing the union of its boxes and their lowest number, searched lowest number first and
// pruned by both. Answers in about the depth of the tree where a scan over the boxes would look
// at all of them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cleanup/index/first_shared_cell.hpp"

namespace dxfclean::cleanup::detail {

class LowestMeetingBox {
  public:
    // Box ids[k] is rects[ids[k]]; the rects are copied.
    LowestMeetingBox(const std::vector<CellRect>& rects, const std::vector<std::uint32_t>& ids);

    // The smallest id below `limit` whose box meets r, or `limit` when there is none.
    std::size_t find(const CellRect& r, std::size_t limit) const;

  private:
    struct Item {
        CellRect box;
        std::uint32_t id;
    };
    struct Node {
        CellRect box;               // union of the boxes below
        std::uint32_t lowest;       // smallest id below
        std::uint32_t first, last;  // items of a leaf, ascending ids
        std::uint32_t left, right;  // children; none for a leaf
    };
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    std::uint32_t build(std::uint32_t first, std::uint32_t last);

    std::vector<Item> items_;
    std::vector<Node> nodes_;
};

}  // namespace dxfclean::cleanup::detail
