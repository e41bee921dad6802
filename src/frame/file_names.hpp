#pragma once
// How the preview window names files: tab labels, window titles and the save dialog's proposal.
// Paths may come from either platform, so both "/" and "\" separate components.

#include <string>

namespace dxfclean::frame {

// The last component of `path`, extension included.
std::string base_name(const std::string& path);

// The folder part of `path`: empty when it has none; a root ("/", "C:\") is kept whole.
std::string folder_of(const std::string& path);

// The label of a tab made from `path`: its base name, "untitled" when the path is empty.
std::string tab_label(const std::string& path);

// The file name the save dialog proposes for a drawing read from `path`.
std::string proposed_save_name(const std::string& path);

}  // namespace dxfclean::frame
