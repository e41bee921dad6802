#pragma once
// Finding the window icon. "favicon.ico" in the working folder comes first; after it the folder of
// the program and the installed data folder, so that a program started from a desktop menu (whose
// working folder is the home folder) still shows its icon.

#include <wx/icon.h>

#include <filesystem>
#include <vector>

namespace dxfclean::app {

// The files to try, in order, for the program at `executable` (empty: the working folder only).
std::vector<std::filesystem::path> icon_candidates(const std::filesystem::path& executable);

// The first of `candidates` that loads as an icon, or an invalid icon. Quiet: a missing or damaged
// file shows no dialog and no log window.
wxIcon load_first_icon(const std::vector<std::filesystem::path>& candidates);

// The running program's own file, empty when the system does not tell.
std::filesystem::path executable_path();

}  // namespace dxfclean::app
