#include <chrono>
#include <exception>
#include <utility>

#include "cli/args.hpp"
#include "cli/commands.hpp"
#include "cli/drawing_file.hpp"
#include "cli/interrupt.hpp"
#include "cli/report_text.hpp"
#include "cli/usage.hpp"
#include "cli/verbosity.hpp"
#include "common/cancel.hpp"
#include "common/console.hpp"
#include "model/bbox.hpp"

namespace dxfclean::cli {
namespace {

std::string describe_box(const PathList& paths) {
    const auto box = bounding_box(paths);
    if (!box) return "bbox none";
    return "bbox (" + format_number(box->minx) + ", " + format_number(box->miny) + ") - (" +
           format_number(box->maxx) + ", " + format_number(box->maxy) + ")";
}

bool show_info(const std::string& file) {
    try {
        const auto start = std::chrono::steady_clock::now();
        dxf::IgnoredCounts ignored;
        dxf::JsonDrawing drawing;
        if (format_of(file) == FileFormat::dxf) {
            dxf::ImportedDrawing imported = import_dxf_file(file);
            drawing.paths = std::move(imported.paths);
            ignored = std::move(imported.ignored);
        } else {
            drawing = load_drawing(file);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const PathCounts counts = count_paths(drawing.paths);
        std::string text = file + ": " + describe_counts(counts) + ", " +
                           std::to_string(counts.points) + " points, " +
                           describe_box(drawing.paths) + ", read in " +
                           format_seconds(took.count()) + " s";
        // What import left out, named only where there is something.
        if (!ignored.empty()) text += ", ignored: " + dxf::describe_ignored(ignored, ", ");
        console::line(text);
        return true;
    } catch (const std::exception& e) {
        console::trace(e.what());
        return false;
    }
}

}  // namespace

int info_command(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    ArgReader reader(args);
    while (reader.next()) {
        if (reader.is_help()) {
            print_help(info_help());
            return exit_ok;
        }
        if (reader.is_flag({"--verbose"})) {
            set_verbose(true);
            continue;
        }
        files.push_back(reader.operand());
    }
    if (files.empty()) throw UsageError("info: no file given");
    bool all_read = true;
    try {
        // The first signal stops the import in progress at its next cancel point.
        const CancelScope cancel(stop_request());
        for (const std::string& file : files) {
            if (interrupted()) return interrupted_status();
            all_read = show_info(file) && all_read;
        }
    } catch (const RunCancelled&) {
        return interrupted_status();
    }
    return all_read ? exit_ok : exit_failed;
}

}  // namespace dxfclean::cli
