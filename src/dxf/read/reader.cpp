/*
 * Turns DXF bytes, from a path or from memory, into a Document. Both entry points end in one
 * function that picks the tokenizer from the first bytes, then pumps tags into a DocumentBuilder
 * until the input ends or the builder asks to stop. The builder is set up on the Document and gets
 * the byte buffer last, once no more tags are to be read.
 */
#include "dxf/read/reader.hpp"

#include <charconv>
#include <cstring>

#include "common/error.hpp"
#include "dxf/read/ascii_tokenizer.hpp"
#include "dxf/read/binary_tokenizer.hpp"
#include "dxf/read/document_builder.hpp"
#include "dxf/read/file_bytes.hpp"

namespace dxfclean::dxf {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool starts_with(const char* data, std::size_t size, std::string_view prefix) {
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

template <class Tokenizer>
void run(Tokenizer& tokenizer, DocumentBuilder& builder) {
    Tag tag;
    while (tokenizer.next(tag)) {
        if (!builder.add(tag)) break;  // 0 EOF: whatever follows is not looked at
    }
}

Document build(ByteBuffer bytes, const std::string& name) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size == 0) throw Error(name + ": the file is empty, it holds no DXF data");
    Document doc;
    DocumentBuilder builder(doc, name);
    const std::string_view all(data, size);
    // The whole sentinel has to be tested before its first 18 characters, which an intact binary
    // file matches too.
    if (starts_with(data, size, kBinarySentinel)) {
        // R12 binary files use 1-byte group codes: the first tag is then 00 "SECTION" 00, where
        // newer files start with the 2-byte code 00 00.
        const bool one_byte = !(size > 23 && data[22] == 0 && data[23] == 0);
        builder.set_format(Format::binary);
        BinaryTokenizer tokenizer(all, kBinarySentinel.size(), one_byte);
        // Most binary tags are a code and a double, ten bytes.
        builder.reserve_tags(size / 8);
        run(tokenizer, builder);
    } else if (starts_with(data, size, kBinarySentinel.substr(0, 18))) {
        throw Error(name + ": the binary DXF signature is damaged (were its line ends converted?)");
    } else if (starts_with(data, size, "\xFF\xFE") || starts_with(data, size, "\xFE\xFF")) {
        throw Error(name + ": the file is UTF-16 text; DXF files are 8-bit text or binary");
    } else {
        const bool mark = starts_with(data, size, kUtf8Mark);
        if (mark) builder.set_utf8_mark();
        AsciiTokenizer tokenizer(all.substr(mark ? kUtf8Mark.size() : 0), name);
        builder.reserve_tags(tokenizer.estimated_tags());
        run(tokenizer, builder);
    }
    // The tokenizer reads through views into bytes, so the buffer is handed over only after the
    // run.
    builder.finish(std::move(bytes));
    return doc;
}

}  // namespace

Document read_file(const std::string& path) {
    return build(read_file_bytes(path), path);
}

Document read_bytes(std::string_view bytes, const std::string& name) {
    ByteBuffer copy(bytes.size());
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes; build
    // then reports the empty input.
    if (!bytes.empty()) std::memcpy(copy.data(), bytes.data(), bytes.size());
    return build(std::move(copy), name);
}

}  // namespace dxfclean::dxf
