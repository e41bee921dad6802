/*
 * Groups paths by layer in one pass, looking up each path's layer through the style table.
 * Counting and splitting share a scheme: a slot table indexed by layer gives the position of that
 * layer's entry in the result, so entries appear in first-use order without a search or a sort.
 */
#include "model/layer_paths.hpp"

#include <utility>

namespace dxfclean {
namespace {

constexpr std::uint32_t unseen = UINT32_MAX;

}  // namespace

std::vector<LayerTally> count_by_layer(const PathList& paths, const DrawingStyles& styles) {
    std::vector<LayerTally> out;
    std::vector<std::uint32_t> slot(styles.layers().size(), unseen);
    for (const Path& path : paths) {
        const std::uint32_t layer = styles.layer_index(path);
        // Paths on layers 3, 0, 3 make slot[3] = 0 and slot[0] = 1, so the third path finds the
        // first entry again.
        if (slot[layer] == unseen) {
            slot[layer] = static_cast<std::uint32_t>(out.size());
            out.push_back({layer, 0, 0});
        }
        // Taken after the push_back, which may reallocate and would leave an earlier reference
        // dangling.
        LayerTally& t = out[slot[layer]];
        ++t.paths;
        t.open += !path.closed;
    }
    return out;
}

PathList select_layers(const PathList& paths, const DrawingStyles& styles,
                       const LayerChoice& chosen, PathList* others) {
    PathList kept;
    for (const Path& path : paths) {
        const std::uint32_t layer = styles.layer_index(path);
        // The size test must come first, as it guards the index.
        if (layer < chosen.size() && chosen[layer])
            kept.push_back(path);
        else if (others)
            others->push_back(path);
    }
    return kept;
}

std::vector<PathList> split_by_layer(PathList paths, const DrawingStyles& styles) {
    std::vector<PathList> out;
    std::vector<std::uint32_t> slot(styles.layers().size(), unseen);
    for (Path& path : paths) {
        const std::uint32_t layer = styles.layer_index(path);
        if (slot[layer] == unseen) {
            slot[layer] = static_cast<std::uint32_t>(out.size());
            out.emplace_back();
        }
        // The list was taken by value, so its points can be moved out instead of copied.
        out[slot[layer]].push_back(std::move(path));
    }
    return out;
}

}  // namespace dxfclean
