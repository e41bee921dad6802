#pragma once
// Reading a whole file into memory.

#include <string>

namespace dxfclean::dxf {

// Throws dxfclean::Error "<path>: cannot read: <reason>".
std::string read_whole_file(const std::string& path);

}  // namespace dxfclean::dxf
