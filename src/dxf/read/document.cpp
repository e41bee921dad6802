/*
 * Answers lookups on a Document that has been built: blocks by name, entities by index, the text
 * and place of a tag. Block lookups depend on block_key being used both here and when block_index_
 * is filled.
 */
#include "dxf/read/document.hpp"

#include "dxf/read/entity.hpp"
#include "dxf/read/tag_values.hpp"
#include "dxf/text/utf8.hpp"

namespace dxfclean::dxf {

std::string block_key(std::string_view name) {
    return fold_case(trim(name));
}

const BlockRecord* Document::find_block(std::string_view name) const {
    const auto it = block_index_.find(block_key(name));
    return it == block_index_.end() ? nullptr : &blocks_[it->second];
}

// The returned view keeps a pointer to this document, so the document must outlive it and stay
// where it is.
Entity Document::entity(std::uint32_t index) const {
    return Entity(*this, index);
}

std::string Document::decode(const Tag& tag) const {
    return decode_text(tag.value(), encoding_);
}

std::string Document::position(const Tag& tag) const {
    return (format_ == Format::binary ? "byte offset " : "line ") + std::to_string(tag.pos);
}

}  // namespace dxfclean::dxf
