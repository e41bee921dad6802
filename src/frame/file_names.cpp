/*
 * Cuts paths as plain text at their last slash or backslash to name a drawing, and gives an empty
 * path a fixed label and a fixed save name.
 */
#include "frame/file_names.hpp"

#include "dxf/output_name.hpp"

namespace dxfclean::frame {
namespace {

constexpr const char* separators = "/\\";

bool is_drive(const std::string& head) { return head.size() == 2 && head[1] == ':'; }

}  // namespace

std::string base_name(const std::string& path) {
    const auto sep = path.find_last_of(separators);
    // A path that ends in a separator gives an empty name.
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string folder_of(const std::string& path) {
    const auto sep = path.find_last_of(separators);
    if (sep == std::string::npos) return {};
    std::string head = path.substr(0, sep + 1);
    // Trailing separators go, unless nothing but a root would remain.
    const auto last_kept = head.find_last_not_of(separators);
    if (last_kept == std::string::npos) return head;
    // The separator after a drive belongs to its root: "C:\a.dxf" gives "C:\", while
    // "C:\cut\a.dxf" gives "C:\cut".
    if (is_drive(head.substr(0, last_kept + 1))) return head.substr(0, last_kept + 2);
    return head.substr(0, last_kept + 1);
}

std::string tab_label(const std::string& path) {
    return path.empty() ? "untitled" : base_name(path);
}

std::string proposed_save_name(const std::string& path) {
    if (path.empty()) return "output.dxf";
    return dxf::optimized_name(path, "dxf");
}

}  // namespace dxfclean::frame
