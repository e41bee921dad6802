#include "app/app.hpp"

#include "app/main_window.hpp"

namespace dxfclean::app {

MainWindow* open_start_window(const std::vector<std::string>& names) {
    auto* window = new MainWindow();
    if (!names.empty()) window->CallAfter([window, names] { window->ProcessFiles(names); });
    return window;
}

namespace {

std::vector<std::string> raw_command_line;

}  // namespace

void App::keep_command_line(int argc, char** argv) {
    raw_command_line.assign(argv, argv + argc);
}

std::vector<std::string> App::file_names() const {
    // The raw bytes serve unless the toolkit consumed options of its own (such as --display).
    if (raw_command_line.size() == static_cast<std::size_t>(argc))
        return {raw_command_line.begin() + (argc > 0 ? 1 : 0), raw_command_line.end()};
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) names.push_back(argv[i].utf8_string());
    return names;
}

bool App::OnInit() {
    // Every argument is a file or folder name, so the toolkit's own option parsing is skipped.
    open_start_window(file_names());
    return true;
}

}  // namespace dxfclean::app
