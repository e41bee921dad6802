#pragma once
// What a drawing says about how its paths are drawn: the layers (as the file's LAYER table spells
// them, with their colour and whether the CAD program shows them) and the (layer, colour) pairs
// its paths use. One table per drawing; each path holds only the index of its pair (Path::style),
// so the passes carry layer and colour along without looking at them. Entry 0 of both is layer
// "0" in colour 7: a drawing that never mentions layers needs nothing else.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean {

// A colour as a DXF file gives it: an index of the 255-colour palette (1..255), or a true colour
// 0xRRGGBB.
struct Color {
    std::uint32_t value = 7;
    bool is_true = false;

    static Color index(std::uint32_t aci) { return {aci, false}; }
    static Color rgb(std::uint32_t rgb) { return {rgb & 0xFFFFFFu, true}; }
    // The standard RGB of an index colour, or the true colour itself.
    std::uint32_t to_rgb() const;
    bool operator==(const Color&) const = default;
};

struct Layer {
    std::string name;  // as the LAYER table spells it (or the first entity naming it)
    Color color;       // the layer's colour (its true colour where it has one)
    bool off = false;
    bool frozen = false;
    bool operator==(const Layer&) const = default;
};

struct Style {
    std::uint32_t layer = 0;  // index into DrawingStyles::layers()
    Color color;
    bool operator==(const Style&) const = default;
};

class DrawingStyles {
  public:
    DrawingStyles();

    const std::vector<Layer>& layers() const { return layers_; }
    const std::vector<Style>& styles() const { return styles_; }

    // Lookups by a key the caller derives from the name (case folded); `none` when absent.
    static constexpr std::uint32_t none = UINT32_MAX;
    std::uint32_t find_layer(const std::string& key) const;
    // The layer of that key, added at the end when it is new; an existing layer stays as it is.
    std::uint32_t add_layer(const std::string& key, Layer layer);
    // Replaces what the table says of a layer (its key stays).
    void set_layer(std::uint32_t index, Layer layer) { layers_[index] = std::move(layer); }
    // The index of (layer, colour), added when new.
    std::uint32_t style_of(std::uint32_t layer, Color color);

    // The layer and colour of a path; entry 0 for an index past the table.
    const Style& style(std::uint32_t index) const {
        return styles_[index < styles_.size() ? index : 0];
    }
    const Layer& layer_of(const Path& path) const { return layers_[style(path.style).layer]; }
    std::uint32_t layer_index(const Path& path) const { return style(path.style).layer; }
    Color color_of(const Path& path) const { return style(path.style).color; }

    // Equal layers and pairs in the same order.
    bool operator==(const DrawingStyles& other) const {
        return layers_ == other.layers_ && styles_ == other.styles_;
    }

  private:
    std::vector<Layer> layers_;
    std::vector<Style> styles_;
    std::unordered_map<std::string, std::uint32_t> layer_keys_;
    std::unordered_map<std::uint64_t, std::uint32_t> style_keys_;
};

}  // namespace dxfclean
