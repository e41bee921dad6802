#include "dxf/write/arc_fit/line_runs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dxf/write/arc_fit/fit_check.hpp"

namespace dxfclean::dxf::arc_fit {
namespace {

constexpr double kLongChord = 5;
// Fewer points than this in a row are as likely the turn of a curve through straight.
constexpr std::size_t kMinRunChords = 4;

// The farthest j (at least i + 2) whose points i to j all lie within `limit` of the chord i-j;
// nothing when even i + 2 does not. Doubling, then halving, so a long run costs a few passes.
std::optional<std::size_t> straight_reach(const Outline& o, std::size_t i, std::size_t last,
                                          double limit) {
    const auto ok = [&](std::size_t j) { return chord_deviation(o, i, j) <= limit; };
    if (i + 2 > last || !ok(i + 2)) return std::nullopt;
    std::size_t good = i + 2, step = 2;
    std::size_t bad = last + 1;
    while (good < last) {
        const std::size_t j = std::min(last, i + 2 * step);
        if (!ok(j)) {
            bad = j;
            break;
        }
        good = j;
        step *= 2;
    }
    while (bad - good > 1) {
        const std::size_t mid = good + (bad - good) / 2;
        (ok(mid) ? good : bad) = mid;
    }
    return good;
}

// The mean of the points' signed distances from the chord i-j: near 0 for noise about a line,
// two thirds of the sagitta for an arc.
double mean_side(const Outline& o, std::size_t i, std::size_t j) {
    const std::vector<Point>& q = o.points();
    const Vec d = unit(q[j] - q[i]);
    double sum = 0;
    for (std::size_t k = i + 1; k < j; ++k) sum += cross(d, q[k] - q[i]);
    return sum / static_cast<double>(j - i - 1);
}

bool plainly_straight(const Outline& o, std::size_t i, std::size_t j, std::size_t first,
                      std::size_t last, double tol) {
    if (j - i < kMinRunChords && !(i == first && j == last)) return false;
    return chord_deviation(o, i, j) <= tol / 8 || std::abs(mean_side(o, i, j)) <= tol / 16;
}

// The chord before position k within the section, or across a closed path's first point when
// that is no corner; nothing at a section's corner or open end.
std::optional<double> chord_before(const Outline& o, std::size_t k, std::size_t first) {
    if (k > first) return o.chord(k - 1);
    if (o.closed() && k == 0 && !o.corner(0)) return o.chord(o.last() - 1);
    return std::nullopt;
}

std::optional<double> chord_after(const Outline& o, std::size_t k, std::size_t last) {
    if (k + 1 < last) return o.chord(k + 1);
    if (o.closed() && k + 1 == o.last() && !o.corner(0)) return o.chord(0);
    return std::nullopt;
}

bool long_chord(const Outline& o, std::size_t k, std::size_t first, std::size_t last) {
    const double c = o.chord(k);
    const auto before = chord_before(o, k, first), after = chord_after(o, k, last);
    return (!before || c >= kLongChord * *before) && (!after || c >= kLongChord * *after);
}

}  // namespace

std::vector<LineRun> find_line_runs(const Outline& outline, std::size_t first, std::size_t last,
                                    double tol) {
    std::vector<LineRun> runs;
    if (last == first + 1) return {{first, last}};
    std::size_t i = first;
    while (i < last) {
        const auto reach = straight_reach(outline, i, last, tol / 2);
        if (reach && plainly_straight(outline, i, *reach, first, last, tol)) {
            runs.push_back({i, *reach});
            i = *reach;
        } else if (long_chord(outline, i, first, last)) {
            runs.push_back({i, i + 1});
            ++i;
        } else {
            // A gentle curve: the runs starting in its first half are no straighter, but a long
            // chord there still is one.
            const std::size_t skip_to = reach ? i + std::max<std::size_t>(1, (*reach - i) / 2) : i + 1;
            for (++i; i < skip_to && !long_chord(outline, i, first, last);) ++i;
        }
    }
    return runs;
}

}  // namespace dxfclean::dxf::arc_fit
