#pragma once
// The whole content of a file in one buffer, read with a single pass.

#include <string>

#include "dxf/read/big_allocator.hpp"

namespace dxfclean::dxf {

// Throws dxfclean::Error naming the file and the reason when it cannot be read.
ByteBuffer read_file_bytes(const std::string& path);

}  // namespace dxfclean::dxf
