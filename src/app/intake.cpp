#include "app/intake.hpp"

#include <exception>

#include "common/console.hpp"
#include "dxf/collect.hpp"
#include "dxf/import.hpp"
#include "frame/drawing_frame.hpp"

namespace dxfclean::app {
namespace {

PathList import_file(const std::string& filename) {
    try {
        return dxf::parse(filename);
    } catch (const std::exception& e) {
        // Import reports its own failures; this only keeps one bad file from ending the drop.
        console::trace_exception(e);
        return {};
    }
}

}  // namespace

frame::DrawingFrame* open_drawings(const std::vector<std::string>& filenames) {
    std::vector<std::string> dxf_files;
    dxf::coll_dxf(filenames, dxf_files);
    if (dxf_files.empty()) return nullptr;

    std::vector<frame::DrawingFrame::FileEntry> file_list;
    file_list.reserve(dxf_files.size());
    for (const std::string& f : dxf_files) file_list.emplace_back(f, import_file(f));

    // The first pair is passed as well; the window uses it only when the list is empty.
    const std::string title = file_list.front().first;
    auto* window = new frame::DrawingFrame(title, PathList{}, std::move(file_list));
    window->Show();
    return window;
}

}  // namespace dxfclean::app
