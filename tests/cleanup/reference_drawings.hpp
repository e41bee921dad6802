#pragma once
// Seeded random drawings full of what the cleanup passes look for: copies, reversed and
// resampled copies, pieces lying along other paths, shared and nearly shared end points, spikes,
// single points and closed outlines, on a coarse lattice so that coincidences are common.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>

#include "model/geometry.hpp"

namespace dxfclean {

// Readable failure messages.
inline void PrintTo(const Point& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Path& p, std::ostream* os) {
    *os << (p.closed ? "closed[" : "open[");
    for (const Point& q : p.points) PrintTo(q, os), *os << " ";
    *os << "]";
}

}  // namespace dxfclean

namespace dxfclean::reference {

inline PathList random_drawing(std::uint64_t seed, int count = 40) {
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    // tol 0.002, 0.1 or 10 (before pass 4's floor of 0.05): small, usual and coarse drawings
    const double scale = chance(0.4) ? 1.0 : chance(0.7) ? 50.0 : 5000.0;
    const double jitter = scale * 20 * 1e-4 * 0.6;  // just inside the drawing tolerance
    auto lattice = [&] { return Point{uniform(0, 20) * scale, uniform(0, 20) * scale}; };
    auto nudge = [&](Point p) {
        if (chance(0.3)) {
            p.x += std::uniform_real_distribution<double>(-jitter, jitter)(rng);
            p.y += std::uniform_real_distribution<double>(-jitter, jitter)(rng);
        }
        return p;
    };
    PathList paths;
    for (int n = 0; n < count; ++n) {
        Path path;
        const int kind = paths.empty() ? 0 : uniform(0, 9);
        if (kind <= 2) {  // a fresh polyline, now and then doubling back on itself
            path.points.push_back(lattice());
            const int len = uniform(1, 6);
            for (int k = 0; k < len; ++k) {
                const Point last = path.points.back();
                if (k > 0 && chance(0.3)) {
                    const Point prev = path.points[path.points.size() - 2];
                    const double f = uniform(1, 4) * 0.5;
                    path.points.push_back(
                        nudge({last.x + (prev.x - last.x) * f, last.y + (prev.y - last.y) * f}));
                } else {
                    path.points.push_back(lattice());
                }
            }
        } else {
            const Path& src = paths[static_cast<std::size_t>(uniform(0, int(paths.size()) - 1))];
            path = src;
            if (kind == 3) std::reverse(path.points.begin(), path.points.end());
            if (kind == 4 && path.points.size() >= 2) {  // resampled: midpoints inserted
                std::vector<Point> dense;
                for (std::size_t k = 0; k + 1 < path.points.size(); ++k) {
                    const Point a = path.points[k], b = path.points[k + 1];
                    dense.push_back(a);
                    dense.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
                }
                dense.push_back(path.points.back());
                path.points = dense;
            }
            if (kind == 5)
                for (Point& p : path.points) p = nudge(p);
            if (kind == 6 && path.points.size() >= 2) {  // a piece along one segment
                const std::size_t k =
                    static_cast<std::size_t>(uniform(0, int(path.points.size()) - 2));
                const Point a = path.points[k], b = path.points[k + 1];
                const double t0 = uniform(-2, 6) / 8.0, t1 = uniform(3, 10) / 8.0;
                path.points = {{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                               {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}};
                if (chance(0.5)) path.points.push_back(lattice());
                if (chance(0.5)) std::reverse(path.points.begin(), path.points.end());
            }
            if (kind == 7) {  // continues from an end of the other path
                path.points = {chance(0.5) ? src.points.front() : src.points.back(), lattice()};
            }
            if (kind == 8) path.points = {nudge(src.points.front())};
            if (kind == 9 && path.points.size() >= 2) path.points.resize(path.points.size() - 1);
        }
        path.closed = path.points.size() >= 2 && chance(0.2);
        paths.push_back(path);
    }
    return paths;
}

// Random drawings shrunk to 20 units and spread over a sheet of 300 to 3000 units, most along its
// diagonal: the drawing tolerance follows the sheet while the features keep their size, so that
// what lay apart within one drawing now lies within tolerance.
inline PathList spread_drawing(std::uint64_t seed, int clusters = 12) {
    std::mt19937_64 rng(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const double side = seed % 3 == 0 ? 300 : seed % 3 == 1 ? 1000 : 3000;
    PathList all;
    for (int c = 0; c < clusters; ++c) {
        PathList part = random_drawing(seed * 100 + static_cast<std::uint64_t>(c), 30);
        double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
        for (const Path& p : part)
            for (const Point& q : p.points) {
                minx = std::min(minx, q.x), miny = std::min(miny, q.y);
                maxx = std::max(maxx, q.x), maxy = std::max(maxy, q.y);
            }
        const double scale = 20 / std::max({maxx - minx, maxy - miny, 1e-9});
        const double along = uniform(0, side), across = uniform(-30, 30);
        const Point at = uniform(0, 1) < 0.8 ? Point{along + across, along - across}
                                             : Point{uniform(0, side), uniform(0, side)};
        for (Path& p : part) {
            for (Point& q : p.points) q = {at.x + (q.x - minx) * scale, at.y + (q.y - miny) * scale};
            all.push_back(std::move(p));
        }
    }
    return all;
}

}  // namespace dxfclean::reference
