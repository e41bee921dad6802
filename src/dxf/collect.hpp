#pragma once
// Collection of DXF files from dropped (or named) files and folders.

#include <string>
#include <vector>

namespace dxfclean::dxf {

// The extension of the last path component: the text after its last ".", provided some character
// other than a dot comes before that dot within the component; empty otherwise.
std::string file_extension(const std::string& path);

// The last path component without that extension.
std::string file_stem(const std::string& path);

// Appends the DXF files found under `files` to `result`, in order. Folders are walked depth first,
// entries sorted by name (byte order), names starting with "." skipped, links to folders followed
// but a folder already on the current walk is not entered again. Every other name that is not a
// DXF file prints "DXFファイルではない:  <name>". A folder that cannot be listed adds nothing.
void coll_dxf(const std::vector<std::string>& files, std::vector<std::string>& result);

}  // namespace dxfclean::dxf
