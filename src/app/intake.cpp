#include "app/intake.hpp"

#include <exception>

#include "common/console.hpp"
#include "dxf/collect.hpp"
#include "dxf/import.hpp"
#include "frame/drawing_frame.hpp"

namespace dxfclean::app {
namespace {

dxf::ImportedDrawing import_file(const std::string& filename) {
    try {
        return dxf::import_drawing(filename);
    } catch (const std::exception& e) {
        // Import reports its own failures; this only keeps one bad file from ending the drop.
        console::trace_exception(e);
        dxf::ImportedDrawing failed;
        failed.error = e.what();
        return failed;
    }
}

}  // namespace

frame::DrawingFrame* open_drawings(const std::vector<std::string>& filenames) {
    std::vector<std::string> dxf_files;
    dxf::coll_dxf(filenames, dxf_files);
    if (dxf_files.empty()) return nullptr;

    std::vector<frame::DrawingFrame::FileEntry> file_list;
    std::vector<std::string> errors;
    std::vector<std::int64_t> units;
    file_list.reserve(dxf_files.size());
    for (const std::string& f : dxf_files) {
        dxf::ImportedDrawing imported = import_file(f);
        file_list.emplace_back(f, std::move(imported.paths));
        errors.push_back(std::move(imported.error));
        units.push_back(imported.insunits);
    }

    // The first pair is passed as well; the window uses it only when the list is empty.
    const std::string title = file_list.front().first;
    auto* window = new frame::DrawingFrame(title, PathList{}, std::move(file_list));
    // A file that could not be read says why in its tab rather than staying a silent blank.
    for (std::size_t i = 0; i < errors.size(); ++i)
        if (!errors[i].empty()) window->set_load_error(i, errors[i]);
    for (std::size_t i = 0; i < units.size(); ++i) window->set_insunits(i, units[i]);
    window->Show();
    return window;
}

}  // namespace dxfclean::app
