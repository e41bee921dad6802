#pragma once
// DXF strings as text: bytes decoded from the file's encoding first, then the \U+XXXX and
// \M+NXXXX escapes expanded (in that order: a Shift-JIS trail byte may be a backslash).

#include <string>
#include <string_view>

#include "dxf/text/codepage.hpp"

namespace dxfclean::dxf {

struct TextEncoding {
    bool utf8 = false;                     // R2007 and newer, or a file with a UTF-8 mark
    CodePage codepage = CodePage::cp1252;  // older files; also the fallback for broken UTF-8
};

// The UTF-8 text of a raw DXF string value.
std::string decode_text(std::string_view raw, const TextEncoding& encoding);

// Expands \U+XXXX (surrogate pairs joined) and \M+NXXXX; anything else is kept as it is.
std::string expand_unicode_escapes(std::string_view utf8);

}  // namespace dxfclean::dxf
