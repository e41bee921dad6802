/*
 * Prints one summary line per drawing file: path counts, bounding box, reading time, layers and
 * what was left out. info_command reads the whole command line first, then calls show_info for
 * each file in the order given. A file that fails is reported and the rest still run, with the
 * failure kept for the exit status. A stop request ends the loop between files or at a cancel
 * point inside one.
 */
#include <chrono>
#include <exception>
#include <utility>

#include "cli/args.hpp"
#include "cli/commands.hpp"
#include "cli/drawing_file.hpp"
#include "cli/interrupt.hpp"
#include "cli/layer_options.hpp"
#include "cli/report_text.hpp"
#include "cli/usage.hpp"
#include "cli/verbosity.hpp"
#include "common/cancel.hpp"
#include "common/console.hpp"
#include "model/bbox.hpp"
#include "model/layer_paths.hpp"

namespace dxfclean::cli {
namespace {

std::string describe_box(const PathList& paths) {
    const auto box = bounding_box(paths);
    if (!box) return "bbox none";
    return "bbox (" + format_number(box->minx) + ", " + format_number(box->miny) + ") - (" +
           format_number(box->maxx) + ", " + format_number(box->maxy) + ")";
}

// "CUT 12 (open 0), ENGRAVE 3 (open 3)": the layers that hold paths, in the order of their
// first path; "" when every path is on layer "0".
std::string describe_layers(const dxf::JsonDrawing& drawing) {
    const std::vector<LayerTally> layers = count_by_layer(drawing.paths, drawing.styles);
    // A drawing with paths on layer index 0 alone gives "", while one with all its paths on
    // another layer still names it, as in "CUT 12 (open 0)".
    if (layers.empty() || (layers.size() == 1 && layers[0].layer == 0)) return "";
    std::string out;
    for (const LayerTally& t : layers) {
        if (!out.empty()) out += ", ";
        out += drawing.styles.layers()[t.layer].name + " " + std::to_string(t.paths) + " (open " +
               std::to_string(t.open) + ")";
    }
    return out;
}

// Returns false after printing the error instead of letting it through, so one unreadable file
// does not end the caller's loop.
bool show_info(const std::string& file, const LayerOptions& options) {
    try {
        const auto start = std::chrono::steady_clock::now();
        dxf::IgnoredCounts ignored;
        dxf::LayerCounts hidden;
        dxf::JsonDrawing drawing;
        // DXF files go through import_dxf_file directly because load_drawing drops the ignored
        // counts. Everything else, unsupported names included, goes to load_drawing, which throws
        // for an extension it does not know.
        if (format_of(file) == FileFormat::dxf) {
            dxf::ImportOptions import_options;
            import_options.include_hidden = options.include_hidden;
            dxf::ImportedDrawing imported = import_dxf_file(file, import_options);
            drawing.paths = std::move(imported.paths);
            drawing.styles = std::move(imported.styles);
            ignored = std::move(imported.ignored);
            hidden = std::move(imported.hidden);
        } else {
            drawing = load_drawing(file);
        }
        // Applied before the counting, the box and the layer list, so all of them describe the
        // drawing after the choice. The time printed as "read in" includes this step.
        const dxf::LayerCounts excluded =
            apply_layer_choice(drawing.paths, drawing.styles, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const PathCounts counts = count_paths(drawing.paths);
        std::string text = file + ": " + describe_counts(counts) + ", " +
                           std::to_string(counts.points) + " points, " +
                           describe_box(drawing.paths) + ", read in " +
                           format_seconds(took.count()) + " s";
        // What import left out, named only where there is something.
        if (!ignored.empty()) text += ", ignored: " + dxf::describe_ignored(ignored, ", ");
        if (const std::string layers = describe_layers(drawing); !layers.empty())
            text += ", layers: " + layers;
        if (!hidden.empty()) text += ", hidden: " + dxf::describe_layer_counts(hidden, ", ");
        if (!excluded.empty())
            text += ", excluded: " + dxf::describe_layer_counts(excluded, ", ");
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
    LayerOptions options;
    ArgReader reader(args);
    // No file is opened until every argument is parsed, so a usage error comes before any output
    // about files, and a layer option applies to all files wherever it stands.
    while (reader.next()) {
        if (reader.is_help()) {
            print_help(info_help());
            return exit_ok;
        }
        if (reader.is_flag({"--verbose"})) {
            set_verbose(true);
            continue;
        }
        if (read_layer_option(reader, options)) continue;
        files.push_back(reader.operand());
    }
    if (files.empty()) throw UsageError("info: no file given");
    bool all_read = true;
    try {
        // The first signal stops the import in progress at its next cancel point.
        const CancelScope cancel(stop_request());
        for (const std::string& file : files) {
            if (interrupted()) return interrupted_status();
            // show_info stands left of && so that it runs even when all_read is already false;
            // swapped, the first failure would skip the remaining files.
            all_read = show_info(file, options) && all_read;
        }
    } catch (const RunCancelled&) {
        return interrupted_status();
    }
    return all_read ? exit_ok : exit_failed;
}

}  // namespace dxfclean::cli
