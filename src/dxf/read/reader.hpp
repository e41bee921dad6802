#pragma once
// Reading a DXF file (ASCII or binary, any version from R12 to R2018) into a Document.

#include <string>
#include <string_view>

#include "dxf/read/document.hpp"

namespace dxfclean::dxf {

// Throws dxfclean::Error with a message naming the file, the place and the problem when the file
// cannot be read or holds no DXF data.
Document read_file(const std::string& path);

// The same from bytes in memory; `name` stands for the file in messages. The bytes are copied.
Document read_bytes(std::string_view bytes, const std::string& name);

}  // namespace dxfclean::dxf
