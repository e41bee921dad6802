#pragma once
// Whether a path is another one cut from a different start or the other way: the same points in
// the same cyclic order (closed) or the same sequence (open), forwards or backwards, exactly.

#include <algorithm>
#include <ostream>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean {

// Paths as gtest prints them: "closed (0 0) (10 0) ...".
inline void PrintTo(const Path& path, std::ostream* os) {
    *os << (path.closed ? "closed" : "open");
    for (const Point& p : path.points) *os << " (" << p.x << ' ' << p.y << ')';
}

}  // namespace dxfclean

namespace dxfclean::test {

inline bool same_outline(const Path& a, const Path& b) {
    if (a.closed != b.closed || a.points.size() != b.points.size()) return false;
    const std::size_t n = a.points.size();
    if (n == 0) return true;
    for (int backwards = 0; backwards < 2; ++backwards) {
        std::vector<Point> p = b.points;
        if (backwards) std::reverse(p.begin(), p.end());
        const std::size_t shifts = a.closed ? n : 1;
        for (std::size_t s = 0; s < shifts; ++s) {
            bool equal = true;
            for (std::size_t k = 0; k < n && equal; ++k) equal = a.points[k] == p[(k + s) % n];
            if (equal) return true;
        }
    }
    return false;
}

// Every path of `out` is a path of `in` cut differently, each used once.
inline bool same_paths(const PathList& in, const PathList& out) {
    if (in.size() != out.size()) return false;
    std::vector<bool> used(in.size(), false);
    for (const Path& path : out) {
        bool found = false;
        for (std::size_t i = 0; i < in.size() && !found; ++i)
            if (!used[i] && same_outline(in[i], path)) used[i] = found = true;
        if (!found) return false;
    }
    return true;
}

}  // namespace dxfclean::test
