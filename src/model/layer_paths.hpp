#pragma once
// A drawing's paths seen layer by layer: the counts a layer list shows, the paths of chosen
// layers, and the drawing split into one drawing per layer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/geometry.hpp"
#include "model/styles.hpp"

namespace dxfclean {

struct LayerTally {
    std::uint32_t layer = 0;  // index into DrawingStyles::layers()
    std::size_t paths = 0;
    std::size_t open = 0;
    bool operator==(const LayerTally&) const = default;
};

// The layers that hold paths, in the order of their first path, with their path counts.
std::vector<LayerTally> count_by_layer(const PathList& paths, const DrawingStyles& styles);

// Per layer of the table: whether it is chosen (index beyond the vector: not chosen).
using LayerChoice = std::vector<char>;

// The paths of the chosen layers, in their order. The others, in their order, go to `others`
// when it is given; together the two hold every path exactly once.
PathList select_layers(const PathList& paths, const DrawingStyles& styles,
                       const LayerChoice& chosen, PathList* others = nullptr);

// One drawing per layer that holds paths, in the order of their first path, each keeping the
// paths' order. Concatenating them gives the paths grouped by layer.
std::vector<PathList> split_by_layer(PathList paths, const DrawingStyles& styles);

}  // namespace dxfclean
