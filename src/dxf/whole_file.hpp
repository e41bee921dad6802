#pragma once
// Reading a whole file into memory and replacing a file in one step.

#include <string>
#include <string_view>

namespace dxfclean::dxf {

// Throws dxfclean::Error "<path>: cannot read: <reason>".
std::string read_whole_file(const std::string& path);

// Writes `content` to a new temporary file in the folder of `path`, flushes it to disk and renames
// it over `path`. On any failure the temporary file is removed and an existing file at `path` is
// left as it was. Throws dxfclean::Error "<path>: cannot write: <reason>".
void replace_file(const std::string& path, std::string_view content);

}  // namespace dxfclean::dxf
