#pragma once
// The whole content of a file in one buffer, read with a single pass: the one way the program
// reads an input file (DXF or JSON), so that every unreadable file is reported alike.

#include <string>

#include "dxf/read/big_allocator.hpp"

namespace dxfclean::dxf {

// Throws dxfclean::Error "cannot read '<path>': <reason>" when it cannot be read (folders and
// other files that are no regular file included). The descriptor is closed on every path.
ByteBuffer read_file_bytes(const std::string& path);

}  // namespace dxfclean::dxf
