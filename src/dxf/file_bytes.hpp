#pragma once
// The whole content of a file in one buffer, read with a single pass.

#include <cstddef>
#include <memory>
#include <string>

namespace dxfclean::dxf {

struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// Throws dxfclean::Error naming the file and the reason when it cannot be read.
FileBytes read_file_bytes(const std::string& path);

}  // namespace dxfclean::dxf
