#pragma once
// Turns a stream of tags into a Document: finds the sections, keeps the header variables that
// decide how strings are encoded, the records of the LAYER table, collects the entities of the BLOCKS and ENTITIES sections and
// groups POLYLINE/VERTEX/SEQEND and INSERT/ATTRIB/SEQEND. Tags of other sections are not kept.

#include <memory>
#include <string>

#include "dxf/read/big_allocator.hpp"
#include "dxf/read/document.hpp"
#include "dxf/read/tag.hpp"

namespace dxfclean::dxf {

class DocumentBuilder {
  public:
    DocumentBuilder(Document& doc, const std::string& file_name);

    void set_format(Format format) { doc_.format_ = format; }
    void set_utf8_mark() { utf8_mark_ = true; }

    // Room for `count` tags from the start: the list of tags is most of the memory a read takes,
    // and growing it would copy it and touch fresh pages again.
    void reserve_tags(std::size_t count);

    // Takes the next tag; false once the EOF marker is reached.
    bool add(const Tag& tag) {
        if (tag.code == 0) return structure(tag);
        if (storing_) {
            doc_.tags_.push_back(tag);
            if (tag.code == 10) ++point_tags_;
            if (tag.code == 67) mark_paper_space(tag);
            return true;
        }
        other_tag(tag);
        return true;
    }

    // Completes the document; it takes over the buffer the tags point into.
    void finish(ByteBuffer bytes);

  private:
    enum class Section { none, header, tables, blocks, entities, other };
    enum class Group { none, polyline, insert };

    bool structure(const Tag& tag);
    void other_tag(const Tag& tag);
    void start_entity(const Tag& tag, EntityType type);
    void close_entity();
    void base_point(const Tag& tag);
    void mark_paper_space(const Tag& tag);
    void decide_encoding();
    void index_blocks();
    void layer_tag(const Tag& tag);
    void name_layers();

    Document& doc_;
    Section section_ = Section::none;
    bool awaiting_section_name_ = false;
    bool storing_ = false;
    std::uint32_t point_tags_ = 0;  // of the entity being stored
    bool in_block_ = false;
    bool in_block_header_ = false;
    bool utf8_mark_ = false;
    std::uint32_t current_ = 0;
    Group group_ = Group::none;
    std::uint32_t group_parent_ = 0;
    std::string header_variable_;
    std::string codepage_name_;
    bool base_seen_[3] = {false, false, false};  // of the current block: 10, 20, 30
    std::vector<Tag> block_names_;          // per block: its name tag (code 0 when it has none)
    std::vector<std::uint32_t> top_level_;  // ENTITIES records before the paper-space filter
    bool in_layer_ = false;                 // inside a LAYER record of the TABLES section
    std::vector<Tag> layer_names_;          // per layer record: its name tag (code 0 when none)
};

}  // namespace dxfclean::dxf
