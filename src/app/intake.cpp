/*
 * Turns files already read into a preview window, and offers a blocking route that reads them
 * first. open_window splits the results into parallel lists in which index i stays the same file,
 * builds the window from names and paths, then hands over the remaining data by that index before
 * showing it. open_drawings runs an IntakeJob to its end and passes on its files.
 */
#include "app/intake.hpp"

#include "frame/drawing_frame.hpp"
#include "frame/user_settings.hpp"

namespace dxfclean::app {

dxf::ImportOptions intake_options() {
    dxf::ImportOptions options;
    // The other options keep their defaults.
    options.include_hidden = frame::load_user_settings().include_hidden;
    return options;
}

frame::DrawingFrame* open_window(std::vector<ReadFile> files) {
    if (files.empty()) return nullptr;
    std::vector<frame::DrawingFrame::FileEntry> file_list;
    std::vector<std::string> errors;
    std::vector<std::int64_t> units;
    std::vector<dxf::IgnoredCounts> ignored;
    std::vector<DrawingStyles> styles;
    std::vector<dxf::LayerCounts> hidden;
    file_list.reserve(files.size());
    for (ReadFile& f : files) {
        file_list.emplace_back(std::move(f.path), std::move(f.drawing.paths));
        errors.push_back(std::move(f.drawing.error));
        units.push_back(f.drawing.insunits);
        ignored.push_back(std::move(f.drawing.ignored));
        styles.push_back(std::move(f.drawing.styles));
        hidden.push_back(std::move(f.drawing.hidden));
    }

    // The first pair is passed as well; the window uses it only when the list is empty.
    const std::string title = file_list.front().first;
    // title is a copy, so it stays valid when file_list is moved from here.
    auto* window = new frame::DrawingFrame(title, PathList{}, std::move(file_list));
    // A file that could not be read says why in its tab rather than staying a silent blank.
    for (std::size_t i = 0; i < errors.size(); ++i)
        if (!errors[i].empty()) window->set_load_error(i, errors[i]);
    for (std::size_t i = 0; i < units.size(); ++i) window->set_insunits(i, units[i]);
    for (std::size_t i = 0; i < ignored.size(); ++i) window->set_ignored(i, ignored[i]);
    for (std::size_t i = 0; i < styles.size(); ++i) window->set_styles(i, std::move(styles[i]));
    for (std::size_t i = 0; i < hidden.size(); ++i) window->set_hidden(i, hidden[i]);
    window->Show();
    return window;
}

frame::DrawingFrame* open_drawings(const std::vector<std::string>& filenames) {
    // take_files joins the job's thread, so this call returns only after the reading has ended.
    IntakeJob job(filenames, 0, {}, intake_options());
    return open_window(job.take_files());
}

}  // namespace dxfclean::app
