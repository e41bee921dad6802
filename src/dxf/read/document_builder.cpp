/*
 * Sorts a stream of tags into a Document by means of a small state machine. Tags of group code 0
 * reach structure(), which switches section, block, layer or entity; other tags are stored while
 * an entity is open and otherwise go to other_tag(), which reads them according to the current
 * section. Names of blocks and layers are kept as raw tags, because the encoding is settled only
 * in finish(), which must be the last call and does the decoding, the indexing and the paper-space
 * filter.
 */
#include "dxf/read/document_builder.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>

#include "common/error.hpp"
#include "dxf/read/tag_values.hpp"
#include "dxf/text/utf8.hpp"

namespace dxfclean::dxf {
namespace {

// Entity records hold tag indexes in 32 bits, and end_tag is one past the last tag, so that value
// has to fit too.
constexpr std::size_t kMaxTags = UINT32_MAX - 1;

// AC1021 (R2007) and newer store every string as UTF-8.
bool version_uses_utf8(std::string_view version) {
    version = trim(version);
    if (version.size() < 3 || (version[0] != 'A' && version[0] != 'a') ||
        (version[1] != 'C' && version[1] != 'c'))
        return false;
    int number = 0;
    // The digits must run to the end of the text: "AC1021" gives 1021 and passes, "AC1015" is too
    // old, and "AC1021x" is rejected because parsing stops before the x.
    const auto [end, ec] =
        std::from_chars(version.data() + 2, version.data() + version.size(), number);
    return ec == std::errc() && end == version.data() + version.size() && number >= 1021;
}

}  // namespace

DocumentBuilder::DocumentBuilder(Document& doc, const std::string& file_name) : doc_(doc) {
    doc_.file_name_ = file_name;
}

void DocumentBuilder::reserve_tags(std::size_t count) {
    try {
        // Capped because a file with more tags than this is refused anyway.
        doc_.tags_.reserve(std::min(count, kMaxTags));
    } catch (const std::bad_alloc&) {
        // Only a hint: an estimate the system cannot grant leaves the list to grow as it goes.
    }
}

bool DocumentBuilder::structure(const Tag& tag) {
    // Any group code 0 ends the entity before it, so this comes ahead of every branch, the EOF one
    // included.
    close_entity();
    const EntityType type = entity_type(tag.value());
    if (type == EntityType::eof) return false;
    if (type == EntityType::section) {
        // A new section clears the state of the last one, so a missing ENDSEC does not carry an
        // open block or group over.
        group_ = Group::none;
        in_block_ = in_block_header_ = false;
        section_ = Section::none;
        in_layer_ = false;
        awaiting_section_name_ = true;
        return true;
    }
    awaiting_section_name_ = false;
    in_layer_ = false;
    if (type == EntityType::endsec) {
        group_ = Group::none;
        in_block_ = in_block_header_ = false;
        section_ = Section::none;
        return true;
    }
    if (section_ == Section::tables) {
        if (type == EntityType::other && equals_word(tag.value(), "LAYER")) {
            in_layer_ = true;
            doc_.layers_.emplace_back();
            // layer_names_ grows in step with layers_: name_layers() pairs them by index.
            // block_names_ and blocks_ are tied in the same way for index_blocks().
            layer_names_.push_back(Tag{});
        }
        return true;
    }
    if (section_ == Section::blocks) {
        if (type == EntityType::block) {
            group_ = Group::none;
            doc_.blocks_.emplace_back();
            block_names_.push_back(Tag{});
            base_seen_[0] = base_seen_[1] = base_seen_[2] = false;
            in_block_ = in_block_header_ = true;
        } else if (type == EntityType::endblk) {
            group_ = Group::none;
            in_block_ = in_block_header_ = false;
        } else if (in_block_) {
            // The first entity ends the block's header, so group codes 2 and 10 of entities are
            // not taken for the block's name or base point.
            in_block_header_ = false;
            start_entity(tag, type);
        }
    } else if (section_ == Section::entities) {
        start_entity(tag, type);
    }
    return true;
}

void DocumentBuilder::other_tag(const Tag& tag) {
    if (awaiting_section_name_) {
        awaiting_section_name_ = false;
        const std::string_view name = trim(tag.value());
        doc_.sections_.push_back(printable(name));
        // The tag after SECTION is recorded as the name whatever its code, but only group 2 can
        // select a section that is read.
        if (tag.code != 2) {
            section_ = Section::other;
        } else if (equals_word(name, "HEADER")) {
            section_ = Section::header;
        } else if (equals_word(name, "TABLES")) {
            section_ = Section::tables;
        } else if (equals_word(name, "BLOCKS")) {
            section_ = Section::blocks;
        } else if (equals_word(name, "ENTITIES")) {
            section_ = Section::entities;
        } else {
            section_ = Section::other;
        }
        return;
    }
    if (section_ == Section::header) {
        if (tag.code == 9) {
            // Stays in force for the value tags that follow, until the next group 9 replaces it.
            header_variable_ = trim(tag.value());
        } else if (tag.code == 1 && header_variable_ == "$ACADVER") {
            doc_.acad_version_ = printable(trim(tag.value()));
        } else if (tag.code == 3 && header_variable_ == "$DWGCODEPAGE") {
            codepage_name_ = trim(tag.value());
        } else if (tag.code == 70 && header_variable_ == "$INSUNITS") {
            std::int64_t units = 0;
            if (tag_int(tag, doc_.format_, units)) doc_.insunits_ = units;
        }
    } else if (in_layer_) {
        layer_tag(tag);
    } else if (in_block_header_) {
        // The name is group 2; some writers only fill group 3.
        Tag& name = block_names_.back();
        // A group 2 replaces what was kept, a group 3 only as long as no group 2 has come: the
        // codes 3, 2, 3 leave the 2.
        if (tag.code == 2 || (tag.code == 3 && name.code != 2)) name = tag;
        if (tag.code == 10 || tag.code == 20 || tag.code == 30) base_point(tag);
    }
}

void DocumentBuilder::start_entity(const Tag& tag, EntityType type) {
    // add() appends attribute tags without a check, so the limit is tested here, before the size
    // is narrowed to 32 bits.
    if (doc_.tags_.size() >= kMaxTags) throw Error(doc_.where(tag) + ": too many tags in one file");
    const auto index = static_cast<std::uint32_t>(doc_.entities_.size());
    bool child = false;
    // POLYLINE, VERTEX, VERTEX, SEQEND, LINE gives the POLYLINE a child_count of 3, and the LINE
    // is top-level. A SEQEND counts as a child and closes the group; a record of another type
    // closes it without being counted.
    if (group_ != Group::none) {
        const bool seqend = type == EntityType::seqend;
        child =
            seqend || type == (group_ == Group::polyline ? EntityType::vertex : EntityType::attrib);
        if (child) ++doc_.entities_[group_parent_].child_count;
        if (!child || seqend) group_ = Group::none;
    }
    EntityRecord record;
    record.first_tag = static_cast<std::uint32_t>(doc_.tags_.size());
    record.type = type;
    doc_.entities_.push_back(record);
    doc_.tags_.push_back(tag);
    storing_ = true;
    current_ = index;
    if (child) return;
    if (section_ == Section::blocks) {
        doc_.blocks_.back().entities.push_back(index);
    } else {
        top_level_.push_back(index);
    }
    if (type == EntityType::polyline) {
        group_ = Group::polyline;
        group_parent_ = index;
    } else if (type == EntityType::insert) {
        group_ = Group::insert;
        group_parent_ = index;
    }
}

void DocumentBuilder::base_point(const Tag& tag) {
    auto& base = doc_.blocks_.back().base;
    double& coordinate = tag.code == 10 ? base.x : tag.code == 20 ? base.y : base.z;
    // Codes 10, 20 and 30 map to 0, 1 and 2.
    bool& seen = base_seen_[static_cast<std::size_t>(tag.code / 10 - 1)];
    if (seen) return;  // the first of each code counts
    // Set before the value is parsed: an unreadable first coordinate stays 0 and a later one of
    // the same code does not replace it.
    seen = true;
    double value = 0;
    if (!tag_real(tag, doc_.format_, value)) return;
    if (std::isfinite(value)) {
        coordinate = value;
    } else if (!doc_.blocks_.back().base_not_finite) {
        doc_.blocks_.back().base_not_finite = Tag{nullptr, 0, tag.code, tag.pos};  // where, not what
    }
}

void DocumentBuilder::layer_tag(const Tag& tag) {
    LayerRecord& layer = doc_.layers_.back();
    std::int64_t value = 0;
    switch (tag.code) {
        case 2:
            // The first group 2 is kept, while for colour and flags the last readable value wins.
            if (layer_names_.back().code != 2) layer_names_.back() = tag;
            break;
        case 62:
            if (tag_int(tag, doc_.format_, value)) layer.color = value;
            break;
        case 70:
            if (tag_int(tag, doc_.format_, value)) layer.flags = value;
            break;
        case 420:
            if (tag_int(tag, doc_.format_, value)) {
                layer.has_true_color = true;
                // Keeps the low 24 bits: 0x01FF8000 becomes 0xFF8000.
                layer.true_color = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
            }
            break;
        default:
            break;
    }
}

void DocumentBuilder::name_layers() {
    std::vector<LayerRecord> named;
    named.reserve(doc_.layers_.size());
    for (std::size_t i = 0; i < doc_.layers_.size(); ++i) {
        if (layer_names_[i].code != 2) continue;
        doc_.layers_[i].name = doc_.decode(layer_names_[i]);
        named.push_back(std::move(doc_.layers_[i]));
    }
    doc_.layers_ = std::move(named);
}

void DocumentBuilder::close_entity() {
    if (!storing_) return;
    if (doc_.tags_.size() > kMaxTags) throw Error(doc_.file_name() + ": too many tags in one file");
    EntityRecord& record = doc_.entities_[current_];
    record.end_tag = static_cast<std::uint32_t>(doc_.tags_.size());
    record.point_tags = point_tags_;
    // The counter is shared by successive entities, so it must be back at 0 before the next one
    // starts.
    point_tags_ = 0;
    storing_ = false;
}

void DocumentBuilder::mark_paper_space(const Tag& tag) {
    // Only a top-level entity's own flag counts; the children follow their parent.
    if (group_ != Group::none && current_ != group_parent_) return;
    std::int64_t value = 0;
    if (tag_int(tag, doc_.format_, value) && value == 1)
        doc_.entities_[current_].paper_space = true;
}

void DocumentBuilder::decide_encoding() {
    doc_.encoding_.utf8 = utf8_mark_ || version_uses_utf8(doc_.acad_version_);
    doc_.encoding_.codepage =
        codepage_name_.empty() ? CodePage::cp1252 : codepage_from_name(codepage_name_);
}

void DocumentBuilder::index_blocks() {
    for (std::size_t i = 0; i < doc_.blocks_.size(); ++i) {
        BlockRecord& block = doc_.blocks_[i];
        const Tag& name = block_names_[i];
        if (name.code != 2 && name.code != 3) continue;  // a block without a name: unreachable
        block.name = doc_.decode(name);
        block.key = block_key(block.name);
        // emplace leaves an existing key alone, so of "Door" and "DOOR" the one stored first stays
        // reachable by name.
        doc_.block_index_.emplace(block.key, static_cast<std::uint32_t>(i));
    }
}

void DocumentBuilder::finish(ByteBuffer bytes) {
    close_entity();
    // The move hands over the pointer and not the bytes, so the tags' addresses stay valid.
    // decide_encoding() has to follow before the two naming steps, which decode with its result.
    doc_.bytes_ = std::move(bytes);
    decide_encoding();
    index_blocks();
    name_layers();
    // Group 67 arrives after its entity has been listed, so the filter can run only once all tags
    // are in.
    for (std::uint32_t index : top_level_) {
        if (!doc_.entities_[index].paper_space) doc_.modelspace_.push_back(index);
    }
}

}  // namespace dxfclean::dxf
