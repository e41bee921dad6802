/*
 * Works out the layer, colour and visibility of entities while a walk passes through them. The
 * constructor first loads the LAYER records into the shared styles table, and layer_of adds names
 * met later. A block reference has to be resolved before its contents, because its WalkStyle is
 * the `around` that they inherit from. Hidden entities are tallied per layer index and turned into
 * names on request.
 */
#include "dxf/import/entity_style.hpp"

#include <cstdlib>
#include <limits>

#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {
namespace {

Color layer_color(const LayerRecord& r) {
    if (r.has_true_color) return Color::rgb(r.true_color);
    const std::int64_t aci = std::llabs(r.color);
    // The sign of a layer's colour only marks it as off, so -3 still gives index 3; 0 or 256 falls
    // back to 7.
    return Color::index(aci >= 1 && aci <= 255 ? static_cast<std::uint32_t>(aci) : 7);
}

}  // namespace

// Table records and entity layer names must both pass through this key, or one layer would get two
// entries.
std::string layer_key(std::string_view name) {
    return block_key(name);
}

EntityStyles::EntityStyles(const Document& doc, DrawingStyles& styles, bool include_hidden)
    : doc_(doc), styles_(styles), include_hidden_(include_hidden) {
    for (const LayerRecord& r : doc.layers()) {
        const std::string key = layer_key(r.name);
        // Key "0" is exempt from the skip, so its record still reaches set_layer below when the
        // table already holds that layer.
        if (styles_.find_layer(key) != DrawingStyles::none && key != "0") continue;  // first counts
        Layer layer{r.name, layer_color(r), r.color < 0, (r.flags & 1) != 0};
        const std::uint32_t index = styles_.add_layer(key, layer);
        if (index == 0) styles_.set_layer(0, std::move(layer));
    }
}

std::uint32_t EntityStyles::layer_of(std::string_view raw) {
    // Three steps, cheapest first: the previous name, the map of raw names, then decoding and the
    // table lookup.
    if (raw == last_raw_) return last_layer_;
    auto it = raw_layers_.find(std::string(raw));
    if (it == raw_layers_.end()) {
        Tag tag;
        tag.data = raw.data();
        tag.size = static_cast<std::uint32_t>(raw.size());
        tag.code = 8;
        const std::string name = doc_.decode(tag);
        const std::string key = layer_key(name);
        std::uint32_t index = styles_.find_layer(key);
        // A layer missing from the LAYER table is added with a default colour, so the index
        // returned is one the table holds.
        if (index == DrawingStyles::none) index = styles_.add_layer(key, Layer{name, Color{}});
        it = raw_layers_.emplace(std::string(raw), index).first;
    }
    last_raw_.assign(raw);
    last_layer_ = it->second;
    return last_layer_;
}

WalkStyle EntityStyles::resolve(const Entity& e, const WalkStyle& around) {
    const Tag* name = nullptr;
    const Tag* aci = nullptr;
    const Tag* true_color = nullptr;
    const Tag* invisible = nullptr;
    // The common group codes come before the geometry in every writer's entities (the AcDbEntity
    // part precedes the type's own): once the layer is found, the first coordinate ends the scan,
    // so that a long polyline's vertices are not read twice. Without a layer so far the scan goes
    // on to the end.
    for (const Tag& t : e.tags()) {
        if (t.code == 10 && name) break;
        switch (t.code) {
            case 8:
                if (!name) name = &t;
                break;
            case 60:
                if (!invisible) invisible = &t;
                break;
            case 62:
                if (!aci) aci = &t;
                break;
            case 420:
                if (!true_color) true_color = &t;
                break;
            default:
                break;
        }
    }
    WalkStyle s;
    s.inside_block = around.inside_block;
    s.layer = name ? layer_of(name->value()) : 0;
    // `around.layer` is already resolved, so inheritance passes through nested references: "0"
    // inside "0" inside "A" ends on "A". This comes before the layer lookup so that a BYLAYER
    // colour follows the inherited layer too.
    if (s.layer == 0 && around.inside_block) s.layer = around.layer;
    const Layer& layer = styles_.layers()[s.layer];
    std::int64_t value = 0;
    const Format format = doc_.format();
    // Group 420 wins over 62, and an unreadable 420 falls through to it. A 62 of 5 gives index 5,
    // 0 takes the reference's colour, and 256 or a negative value takes the layer's.
    if (true_color && tag_int(*true_color, format, value)) {
        s.color = Color::rgb(static_cast<std::uint32_t>(value));
    } else if (aci && tag_int(*aci, format, value) && value >= 1 && value <= 255) {
        s.color = Color::index(static_cast<std::uint32_t>(value));
    } else if (aci && tag_int(*aci, format, value) && value == 0) {
        s.color = around.inside_block ? around.color : Color{};  // BYBLOCK
    } else {
        s.color = layer.color;  // BYLAYER, or none given
    }
    if (!include_hidden_) {
        const bool invisible_flag = invisible && tag_int(*invisible, format, value) && value == 1;
        s.hides_contents = around.hidden || invisible_flag || layer.frozen;
        s.hidden = s.hides_contents || layer.off;
    }
    return s;
}

void EntityStyles::count_hidden(const WalkStyle& s, std::uint64_t copies) {
    std::uint64_t& count = hidden_[s.layer];
    // Compared before adding, since the unsigned sum would wrap: with room for 1 more, 5 copies
    // give the maximum.
    count = copies > std::numeric_limits<std::uint64_t>::max() - count
                ? std::numeric_limits<std::uint64_t>::max()
                : count + copies;
}

std::vector<std::pair<std::string, std::uint64_t>> EntityStyles::hidden() const {
    std::vector<std::pair<std::string, std::uint64_t>> out;
    // The std::map is keyed by table index, which is what gives the result its table order.
    for (const auto& [layer, count] : hidden_) out.emplace_back(styles_.layers()[layer].name, count);
    return out;
}

}  // namespace dxfclean::dxf
