/*
 * Lists the places where the window icon may lie and loads the first that works; an unreadable
 * /proc/self/exe link gives an empty path, which leaves only the working folder's file to try.
 */
#include "app/icon_file.hpp"

#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/log.h>

#include <system_error>

#include "build_info.hpp"

namespace dxfclean::app {

namespace fs = std::filesystem;

std::vector<fs::path> icon_candidates(const fs::path& executable) {
    std::vector<fs::path> candidates{"favicon.ico"};
    if (executable.empty()) return candidates;
    const fs::path bin = executable.parent_path();
    candidates.push_back(bin / "favicon.ico");
    // If data_dir_from_bin were absolute, operator/ would drop bin and use it alone.
    candidates.push_back(bin / build_info::data_dir_from_bin / "favicon.ico");
    return candidates;
}

wxIcon load_first_icon(const std::vector<fs::path>& candidates) {
    wxLogNull quiet;
    // LoadFile needs the ICO handler registered first; the check keeps later calls from adding
    // another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    for (const fs::path& file : candidates) {
        wxIcon icon;
        // File names are bytes; the toolkit's file-name conversion gives the same bytes back.
        if (icon.LoadFile(wxString(file.c_str(), *wxConvFileName), wxBITMAP_TYPE_ICO) &&
            icon.IsOk())
            return icon;
    }
    return {};
}

fs::path executable_path() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

}  // namespace dxfclean::app
