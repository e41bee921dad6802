#pragma once
// The layer and colour each entity is drawn with, and whether the CAD program draws it at all, as
// the walk over the entities finds them: an entity on layer "0" inside a block takes the layer of
// the reference placing it, a BYBLOCK colour the reference's colour, a BYLAYER colour its layer's.
// Everything on a layer that is off or frozen, everything invisible (group 60 = 1) and everything
// placed by a reference that is invisible or on a frozen layer is hidden.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dxf/read/document.hpp"
#include "dxf/read/entity.hpp"
#include "model/styles.hpp"

namespace dxfclean::dxf {

// What the walk knows about an entity, or about the reference around the entities of a block.
struct WalkStyle {
    std::uint32_t layer = 0;  // in the drawing's table
    Color color;
    bool hidden = false;
    // Everything a reference places is hidden with it when the reference is invisible or on a
    // frozen layer; a reference on a layer that is only off hides just what takes its layer.
    bool hides_contents = false;
    bool inside_block = false;
};

class EntityStyles {
  public:
    // Fills `styles` with the LAYER table of `doc`. With `include_hidden` nothing is hidden.
    EntityStyles(const Document& doc, DrawingStyles& styles, bool include_hidden);

    // The style of `e` walked inside `around` (a default WalkStyle at model level).
    WalkStyle resolve(const Entity& e, const WalkStyle& around);
    // The index of the (layer, colour) pair in the drawing's table.
    std::uint32_t style_index(const WalkStyle& s) {
        if (s.layer != last_style_layer_ || !(s.color == last_style_color_)) {
            last_style_layer_ = s.layer;
            last_style_color_ = s.color;
            last_style_ = styles_.style_of(s.layer, s.color);
        }
        return last_style_;
    }

    // Counts `copies` hidden entities on the layer of `s`.
    void count_hidden(const WalkStyle& s, std::uint64_t copies);
    // The hidden entities by layer name, in the order of the table.
    std::vector<std::pair<std::string, std::uint64_t>> hidden() const;

  private:
    std::uint32_t layer_of(std::string_view raw_name);

    const Document& doc_;
    DrawingStyles& styles_;
    bool include_hidden_;
    // The layer of each name as stored in the file: most entities share a few names.
    std::unordered_map<std::string, std::uint32_t> raw_layers_;
    std::string last_raw_;
    std::uint32_t last_layer_ = 0;
    std::map<std::uint32_t, std::uint64_t> hidden_;
    // Most entities in a row share their style.
    std::uint32_t last_style_layer_ = 0;
    Color last_style_color_;
    std::uint32_t last_style_ = 0;
};

// The key layer names compare by: trimmed and case-folded.
std::string layer_key(std::string_view name);

}  // namespace dxfclean::dxf
