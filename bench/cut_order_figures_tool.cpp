// Figures of the cut order on real drawings, each optimised as dxfclean-cli optimize writes it:
// how many paths come after a closed outline that holds them, the rapid moves in file order,
// with the nearest-neighbour baseline and with the step "order", and the senses of outer
// contours and holes as they are and with --direction outer-cw.
//   cut_order_figures_tool FILE.dxf...

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "cleanup/optimize.hpp"
#include "cleanup/order/containment.hpp"
#include "cleanup/order/cut_order.hpp"
#include "common/console.hpp"
#include "dxf/import/import.hpp"

using namespace dxfclean;

namespace {

struct Figures {
    std::size_t files = 0, paths = 0, held = 0, after_holder = 0, after_holder_ordered = 0;
    double file = 0, baseline = 0, ordered = 0;
    // Outer contours and holes: clockwise, counter-clockwise; as written and with outer-cw.
    std::size_t senses[2][2][2] = {};
    std::size_t longer_than_baseline = 0;

    void add(const Figures& f) {
        files += f.files, paths += f.paths, held += f.held, after_holder += f.after_holder;
        after_holder_ordered += f.after_holder_ordered;
        file += f.file, baseline += f.baseline, ordered += f.ordered;
        longer_than_baseline += f.longer_than_baseline;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                for (int c = 0; c < 2; ++c) senses[a][b][c] += f.senses[a][b][c];
    }
};

// Paths held by some closed path, and those of them listed after one that holds them.
void count_held(const PathList& paths, std::size_t& held, std::size_t& after) {
    const cleanup::Containment c = cleanup::find_containment(paths);
    held = after = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (c.depth(i) == 0) continue;
        ++held;
        for (const std::size_t* h = c.begin(i); h != c.end(i); ++h)
            if (*h < i) {
                ++after;
                break;
            }
    }
}

void count_senses(const PathList& paths, std::size_t (&senses)[2][2]) {
    const cleanup::Containment c = cleanup::find_containment(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!paths[i].closed) continue;
        const double area = cleanup::twice_signed_area(paths[i]);
        if (area == 0) continue;
        ++senses[c.depth(i) % 2][area < 0 ? 0 : 1];
    }
}

void print(const char* name, const Figures& f) {
    std::printf(
        "%s: files %zu, paths %zu, held by an outline %zu, after their outline %zu -> %zu; "
        "travel file order %.0f, nearest neighbour %.0f, cut order %.0f (%.1f %% shorter than "
        "nearest neighbour), sheets longer than the baseline %zu; "
        "outer cw/ccw %zu/%zu -> %zu/%zu, holes cw/ccw %zu/%zu -> %zu/%zu\n",
        name, f.files, f.paths, f.held, f.after_holder, f.after_holder_ordered, f.file,
        f.baseline, f.ordered, f.baseline > 0 ? 100 * (1 - f.ordered / f.baseline) : 0.0,
        f.longer_than_baseline, f.senses[0][0][0], f.senses[0][0][1], f.senses[1][0][0],
        f.senses[1][0][1], f.senses[0][1][0], f.senses[0][1][1], f.senses[1][1][0],
        f.senses[1][1][1]);
}

}  // namespace

int main(int argc, char** argv) {
    Figures all, large;
    for (int a = 1; a < argc; ++a) {
        try {
            console::Capture quiet;
            PathList paths = dxf::import_drawing(argv[a]).paths;
            if (!cleanup::run_clean_steps(paths)) continue;
            Figures f;
            f.files = 1;
            f.paths = paths.size();
            count_held(paths, f.held, f.after_holder);
            PathList baseline = paths, ordered = paths, turned = paths;
            const auto nn = cleanup::order_paths(baseline, {.reorder = true, .improve = false});
            const auto cut = cleanup::order_paths(ordered, {});
            f.file = cut.travel.before;
            f.baseline = nn.travel.after;
            f.ordered = cut.travel.after;
            f.longer_than_baseline = cut.travel.after > nn.travel.after;
            std::size_t held_again = 0;
            count_held(ordered, held_again, f.after_holder_ordered);
            cleanup::order_paths(turned, {.reorder = true,
                                          .improve = true,
                                          .direction = cleanup::CutDirection::outer_cw});
            count_senses(paths, f.senses[0]);
            count_senses(turned, f.senses[1]);
            if (std::getenv("FIGURES_EACH")) print(argv[a], f);
            all.add(f);
            if (f.paths > 30) large.add(f);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", argv[a], e.what());
        }
    }
    print("all files", all);
    print("files of more than 30 paths", large);
    return 0;
}
