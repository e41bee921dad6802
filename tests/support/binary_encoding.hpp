#pragma once
// Binary DXF from tags given as text: the form the bench generator and the reader's tests use to
// produce binary files from the same content as ASCII ones.

#include <string>
#include <string_view>

namespace dxfclean::dxf {

// Appends one tag: the group code (2 bytes little endian, or 1 byte with 255 escaping codes
// past 254 when `one_byte_codes`) and the value in the width its group code asks for. Throws
// dxfclean::Error when the text does not fit that type.
void append_binary_tag(std::string& out, int code, std::string_view text, bool one_byte_codes);

// A whole ASCII DXF up to its EOF marker as binary DXF, sentinel included; comments dropped.
std::string ascii_to_binary(std::string_view ascii, bool one_byte_codes);

}  // namespace dxfclean::dxf
