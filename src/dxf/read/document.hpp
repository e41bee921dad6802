#pragma once
// A DXF file read into memory: its tags, grouped into entities, with the block definitions of the
// BLOCKS section and the model-space entities of the ENTITIES section. Values stay raw until an
// accessor converts them (see entity.hpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf/read/big_allocator.hpp"
#include "dxf/read/entity_type.hpp"
#include "dxf/read/tag.hpp"
#include "dxf/text/text_decode.hpp"

namespace dxfclean::dxf {

class Entity;

// One entity: tags [first_tag, end_tag) of the document, the first one being its group-code-0
// type tag. A POLYLINE's VERTEX and SEQEND records, and an INSERT's ATTRIB and SEQEND records,
// are its children: the `child_count` records stored right after it.
struct EntityRecord {
    std::uint32_t first_tag = 0;
    std::uint32_t end_tag = 0;
    std::uint32_t child_count = 0;
    // Tags of group 10, counted as they are read: the vertices of an LWPOLYLINE, the control
    // points of a SPLINE, which the audit and the walk would otherwise count in a pass of their
    // own.
    std::uint32_t point_tags = 0;
    EntityType type = EntityType::other;
    bool paper_space = false;  // group 67 = 1
};

struct BlockRecord {
    std::string name;                     // decoded, as stored
    std::string key;                      // trimmed and case-folded, for lookups
    std::vector<std::uint32_t> entities;  // top-level entity records, in stored order
    // The base point (BLOCK groups 10/20/30): the point a reference puts at its insertion point.
    // 0 where absent, unreadable or not finite.
    struct {
        double x = 0, y = 0, z = 0;
    } base;
    // The first base coordinate that reads as a number but is not finite: a reference to the
    // block cannot be placed, and is refused as one with such an insertion point is.
    std::optional<Tag> base_not_finite;
};

// One record of the LAYER table: its name, colour (group 62, negative when the layer is off),
// true colour (group 420) and flags (group 70, bit 1 frozen).
struct LayerRecord {
    std::string name;  // decoded, as stored
    std::int64_t color = 7;
    bool has_true_color = false;
    std::uint32_t true_color = 0;
    std::int64_t flags = 0;
};

class Document {
  public:
    const std::string& file_name() const { return file_name_; }
    Format format() const { return format_; }
    const TextEncoding& encoding() const { return encoding_; }
    const std::string& acad_version() const {
        return acad_version_;
    }  // "" when the header has none
    // The header's $INSUNITS code (the drawing's length unit); 0 (unitless) when it has none.
    std::int64_t insunits() const { return insunits_; }
    const std::vector<std::string>& sections() const { return sections_; }

    // Top-level model-space entities (paper-space ones left out), in file order.
    std::span<const std::uint32_t> modelspace() const { return modelspace_; }
    std::span<const BlockRecord> blocks() const { return blocks_; }
    // The LAYER table's records in stored order; those without a name left out.
    std::span<const LayerRecord> layers() const { return layers_; }

    // The block of that name, compared case-insensitively; nullptr when there is none. With two
    // blocks whose names differ only in case, the first one counts.
    const BlockRecord* find_block(std::string_view name) const;

    Entity entity(std::uint32_t index) const;
    std::size_t entity_count() const { return entities_.size(); }
    const EntityRecord& record(std::uint32_t index) const { return entities_[index]; }
    std::span<const Tag> tags() const { return tags_; }

    // The value of a string tag as UTF-8 text.
    std::string decode(const Tag& tag) const;
    // Where a tag stands in the file: "line 12" (ASCII) or "byte offset 40" (binary), and the
    // same after the file name: "name.dxf: line 12".
    std::string position(const Tag& tag) const;
    std::string where(const Tag& tag) const { return file_name_ + ": " + position(tag); }

    // For audit repairs: the tag no longer takes part in any lookup.
    void remove_tag(std::size_t tag_index) { tags_[tag_index].code = kRemovedCode; }

  private:
    friend class DocumentBuilder;

    ByteBuffer bytes_;  // every Tag points into it
    std::string file_name_;
    Format format_ = Format::ascii;
    TextEncoding encoding_;
    std::string acad_version_;
    std::int64_t insunits_ = 0;
    std::vector<std::string> sections_;
    std::vector<Tag, BigAllocator<Tag>> tags_;
    std::vector<EntityRecord> entities_;
    std::vector<std::uint32_t> modelspace_;
    std::vector<BlockRecord> blocks_;
    std::vector<LayerRecord> layers_;
    std::unordered_map<std::string, std::uint32_t> block_index_;
};

// Case-insensitive lookup key of a block name (UTF-8).
std::string block_key(std::string_view name);

}  // namespace dxfclean::dxf
