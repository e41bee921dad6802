/*
 * Cleans a drawing one layer at a time, and looks for overlaps in the same way. The run fixes one
 * tolerance from all the paths, splits them by layer, hands each list to run_clean_steps and folds
 * its report into the total with add_steps. Afterwards it works out the path counts per step from
 * what every layer recorded, and joins the lists back into `paths`.
 */
#include "cleanup/by_layer.hpp"

#include <chrono>
#include <utility>

#include "cleanup/check_overlap.hpp"
#include "model/layer_paths.hpp"

namespace dxfclean::cleanup {
namespace {

// Adds one layer's step reports to the whole run's.
void add_steps(std::vector<StepReport>& total, const std::vector<StepReport>& layer) {
    for (std::size_t i = 0; i < layer.size(); ++i) {
        // Steps are matched by position, so a step takes its name from the first layer that
        // reached it.
        if (i == total.size()) {
            StepReport fresh;
            fresh.name = layer[i].name;
            total.push_back(std::move(fresh));
        }
        StepReport& t = total[i];
        t.seconds += layer[i].seconds;
        t.failed = t.failed || layer[i].failed;
        for (const auto& [key, count] : layer[i].changes) {
            bool found = false;
            for (auto& [k, c] : t.changes) {
                if (k == key) {
                    c += count;
                    found = true;
                }
            }
            if (!found) t.changes.emplace_back(key, count);
        }
    }
}

}  // namespace

bool run_clean_steps_by_layer(PathList& paths, const DrawingStyles& styles, CleanReport& report,
                              const CleanSettings& settings, const StepHook& hook,
                              const LayerHook& each_layer) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    CleanSettings each = settings;
    // Must come before the split, which moves the paths away; setting it here keeps each layer
    // from using a tolerance of its own.
    each.tolerance = get_bbox_tol(paths, settings.tolerance).tol;
    report = CleanReport{};
    report.tolerance = *each.tolerance;
    report.tolerance_given = settings.tolerance.has_value();
    report.gap = settings.gap;

    std::vector<PathList> layers = split_by_layer(std::move(paths), styles);
    std::vector<std::vector<std::size_t>> left(layers.size());  // per layer: paths after each step
    std::size_t done = 0;
    for (; done < layers.size(); ++done) {
        // Relies on every list from the split holding at least one path.
        if (each_layer) each_layer(styles.layer_of(layers[done].front()).name);
        CleanReport layer_report;
        const bool ok = run_clean_steps(layers[done], layer_report, each, hook);
        add_steps(report.steps, layer_report.steps);
        for (const StepReport& s : layer_report.steps) left[done].push_back(s.paths);
        if (layer_report.travel) {
            // Stays unset when no layer reports travel, which differs from a travel of zero.
            if (!report.travel) report.travel.emplace();
            report.travel->before += layer_report.travel->before;
            report.travel->after += layer_report.travel->after;
        }
        if (!ok) {
            report.failed = true;
            report.error = layer_report.error;
            // Counts the failed layer among those run, so the totals below use the steps it did
            // record.
            ++done;
            break;
        }
    }
    if (each_layer) each_layer(std::string());
    // Paths in the whole drawing after each step: a layer not yet at that step counts as it is.
    for (std::size_t i = 0; i < report.steps.size(); ++i) {
        std::size_t total = 0;
        for (std::size_t l = 0; l < layers.size(); ++l) {
            // A layer that stopped early keeps its last count: with 8 then 6 paths in one layer
            // and only 5 recorded in the next, the totals are 13 and 11.
            if (l < done && !left[l].empty())
                total += left[l][std::min(i, left[l].size() - 1)];
            else
                total += layers[l].size();
        }
        report.steps[i].paths = total;
    }
    PathList joined;
    for (PathList& layer : layers)
        for (Path& path : layer) joined.push_back(std::move(path));
    // Reached after a failed step too, so the caller gets the paths of every layer back.
    paths = std::move(joined);
    for (const Path& path : paths) ++(path.closed ? report.closed : report.open);
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return !report.failed;
}

void check_overlap_by_layer(const PathList& paths, const DrawingStyles& styles,
                            const Extents& extents, std::vector<OverlapSpan>& overlaps) {
    overlaps.clear();
    std::vector<OverlapSpan> found;
    for (const PathList& layer : split_by_layer(paths, styles)) {
        // `found` is emptied by each call, so only this layer's spans are appended.
        check_overlap(layer, extents, found);
        overlaps.insert(overlaps.end(), found.begin(), found.end());
    }
}

}  // namespace dxfclean::cleanup
