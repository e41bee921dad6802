#include "cleanup/index/course_grid.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/error.hpp"
#include "model/grid.hpp"

namespace dxfclean::cleanup::detail {
namespace {

// Smallest and largest per-segment cell limits tried; a course never needs fewer than 8 cells.
constexpr int min_limit_exp = 4, max_limit_exp = 62;

struct Filed {
    std::int32_t level;
    std::uint32_t seg;
    std::int64_t ix, iy;
    auto key() const { return std::tie(level, ix, iy); }
    bool operator<(const Filed& o) const {
        return std::tie(level, ix, iy, seg) < std::tie(o.level, o.ix, o.iy, o.seg);
    }
};

// Calls fn(ix, iy) for the cells of side h that the course passes through, walking along the
// segment's major axis so that a steep segment costs as little as a flat one.
template <class Fn>
void course_cells(const ThickSegment& s, double h, Fn&& fn) {
    const bool steep = std::abs(s.b.y - s.a.y) > std::abs(s.b.x - s.a.x);
    // (u, v): major and minor axis.
    const double pu = steep ? s.a.y : s.a.x, pv = steep ? s.a.x : s.a.y;
    const double qu = steep ? s.b.y : s.b.x, qv = steep ? s.b.x : s.b.y;
    const double rho = s.margin;
    const double minu = std::min(pu, qu), maxu = std::max(pu, qu);
    const std::int64_t c0 = held_cell_index(minu - rho, h), c1 = held_cell_index(maxu + rho, h);
    for (std::int64_t iu = c0; iu <= c1; ++iu) {
        // The part of the segment over this column (widened by rho on both sides).
        const double u0 = std::max(minu, static_cast<double>(iu) * h - rho);
        const double u1 = std::min(maxu, static_cast<double>(iu + 1) * h + rho);
        double v0, v1;
        if (qu == pu || u0 > u1) {
            v0 = std::min(pv, qv), v1 = std::max(pv, qv);
        } else {
            const double slope = (qv - pv) / (qu - pu);
            const double va = pv + (u0 - pu) * slope, vb = pv + (u1 - pu) * slope;
            v0 = std::max(std::min(va, vb), std::min(pv, qv));
            v1 = std::min(std::max(va, vb), std::max(pv, qv));
        }
        const std::int64_t r0 = held_cell_index(v0 - rho, h), r1 = held_cell_index(v1 + rho, h);
        for (std::int64_t iv = r0; iv <= r1; ++iv) steep ? fn(iv, iu) : fn(iu, iv);
    }
}

// About how many cells course_cells yields at side h.
double course_size(const ThickSegment& s, double h) {
    const double du = std::max(std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y)) / h;
    const double dv = std::min(std::abs(s.b.x - s.a.x), std::abs(s.b.y - s.a.y)) / h;
    const double w = 2 * s.margin / h + 2;
    return (du + w) * 2 * w + dv;
}

// The finest level at which the course stays within `limit` cells.
int level_for(const ThickSegment& s, double cell, double limit) {
    int level = 0;
    while (course_size(s, std::ldexp(cell, level)) > limit) ++level;
    return level;
}

// Largest power-of-two limit whose filing stays within the budget.
double choose_limit(const std::vector<ThickSegment>& segs, double cell, double budget) {
    auto total = [&](double limit) {
        double sum = 0;
        for (const ThickSegment& s : segs)
            sum += course_size(s, std::ldexp(cell, level_for(s, cell, limit)));
        return sum;
    };
    int lo = min_limit_exp, hi = max_limit_exp;
    if (total(std::ldexp(1.0, hi)) <= budget) return std::ldexp(1.0, hi);
    while (hi - lo > 1) {  // total(2^lo) within the budget (or lo the smallest), total(2^hi) not
        const int mid = (lo + hi) / 2;
        (total(std::ldexp(1.0, mid)) <= budget ? lo : hi) = mid;
    }
    return std::ldexp(1.0, lo);
}

}  // namespace

CoursePairWork for_each_course_pair(
    const std::vector<ThickSegment>& segs, double cell, double budget,
    const std::function<void(std::uint32_t, std::uint32_t)>& report) {
    CoursePairWork work;
    if (segs.size() >= UINT32_MAX) throw Error("too many segments for the course grid");
    if (segs.size() < 2) return work;
    const double limit = choose_limit(segs, cell, budget);
    std::vector<int> level(segs.size());
    std::vector<Filed> filed;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        level[k] = level_for(segs[k], cell, limit);
        course_cells(segs[k], std::ldexp(cell, level[k]), [&](std::int64_t ix, std::int64_t iy) {
            filed.push_back({level[k], static_cast<std::uint32_t>(k), ix, iy});
        });
    }
    std::sort(filed.begin(), filed.end());
    work.filed = filed.size();
    std::vector<int> levels;
    for (std::size_t g = 0; g < filed.size();) {
        std::size_t e = g;
        while (e < filed.size() && filed[e].key() == filed[g].key()) ++e;
        for (std::size_t i = g; i < e; ++i)
            for (std::size_t j = i + 1; j < e; ++j) report(filed[i].seg, filed[j].seg);
        if (levels.empty() || levels.back() != filed[g].level) levels.push_back(filed[g].level);
        g = e;
    }
    work.levels = static_cast<int>(levels.size());
    if (levels.size() < 2) return work;
    // Each segment looks up the cells of every coarser level in use along its own course.
    for (std::size_t k = 0; k < segs.size(); ++k)
        for (auto l = std::upper_bound(levels.begin(), levels.end(), level[k]); l != levels.end();
             ++l)
            course_cells(segs[k], std::ldexp(cell, *l), [&](std::int64_t ix, std::int64_t iy) {
                ++work.probes;
                const Filed probe{*l, 0, ix, iy};
                for (auto it = std::lower_bound(filed.begin(), filed.end(), probe);
                     it != filed.end() && it->key() == probe.key(); ++it)
                    report(it->seg, static_cast<std::uint32_t>(k));
            });
    return work;
}

}  // namespace dxfclean::cleanup::detail
