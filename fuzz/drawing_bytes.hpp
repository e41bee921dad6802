#pragma once
// Turns arbitrary bytes into a drawing for the cleanup fuzz target. The format is small enough to
// write seeds by hand and dense in what the passes look for: shared and repeated points, tiny
// nudges around the thresholds, long stray segments, copies of earlier paths and coordinates of
// any finite magnitude. Every path gets at least one point; every coordinate is finite; decoding
// stops at about max_points points, so that one input stays quick.
//
//   drawing := unit origin path*
//   unit    := byte u                    lattice step 2^(u - 128)
//   origin  := byte o                    0: (0, 0); else +-2^((o & 127) - 20) on both axes
//   path    := byte h, body              closed = h & 1, kind = (h >> 1) & 3, count = h >> 3;
//                                        a count of 31 reads one more byte e: count = 31 + 8 e
//     kind 0: count tokens, one point each (below)
//     kind 1: count points of two raw little-endian doubles (non-finite values read as 0)
//     kind 2: byte s, a generated path of min(8 * (count + 1) * (s / 4 + 1), 1000) points of
//             shape s % 4 (at most 1000: a circle turned hundreds of times overlaps itself in
//             pairs by the hundred thousand, which makes overlap detection slow, not wrong)
//     kind 3: a copy of earlier path (byte k mod paths so far), reversed when count & 1,
//             moved by (count >> 1) lattice steps along x
//   token   := byte t
//     t < 225   step by ((t % 15) - 7, (t / 15) - 7) lattice steps
//     225       the current point again          226  the path's first point again
//     227 k     nudge x by 2^-(k % 64) steps      228 k  nudge y likewise
//     229 k d   jump 2^(k % 128) steps in direction d * 2 pi / 256 (long stray segments)
//     230 x y   raw doubles                      231 a b  lattice point (a, b) * 8 steps (int8)
//     232       the previous path's last point   233  the previous path's first point
//     234 p i   point i of earlier path p        235 u  new lattice step 2^(u - 128)
//     236..255  step by one lattice step in one of 20 directions

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/geometry.hpp"

namespace dxfclean::fuzz {

class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    double finite_double() {
        std::uint8_t raw[8] = {};
        for (std::uint8_t& b : raw) b = byte();
        double v = 0;
        std::memcpy(&v, raw, sizeof v);
        return std::isfinite(v) ? v : 0.0;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_, pos_ = 0;
};

inline Point generated_point(std::uint8_t shape, std::size_t k, double unit) {
    const double s = static_cast<double>(k);
    switch (shape % 4) {
        case 0:  // spiral winding outwards
            return {unit * s * 0.05 * std::cos(s * 0.3), unit * s * 0.05 * std::sin(s * 0.3)};
        case 1:  // zig-zag along x
            return {unit * s, unit * static_cast<double>(k % 2)};
        case 2:  // many turns around one circle: every point repeats an earlier one
            return {unit * std::cos(static_cast<double>(k % 24) * 0.2618),
                    unit * std::sin(static_cast<double>(k % 24) * 0.2618)};
        default: {  // pseudo-random walk on the lattice
            const std::uint64_t h = (k + 1) * 0x9E3779B97F4A7C15ull ^ shape;
            return {unit * static_cast<double>(h % 7), unit * static_cast<double>((h >> 8) % 7)};
        }
    }
}

inline PathList drawing_from_bytes(const std::uint8_t* data, std::size_t size,
                                   std::size_t max_points = 5000) {
    ByteReader in(data, size);
    double unit = std::ldexp(1.0, static_cast<int>(in.byte()) - 128);
    const std::uint8_t o = in.byte();
    const double off = (o & 127) == 0 ? 0.0 : (o & 128 ? -1 : 1) * std::ldexp(1.0, (o & 127) - 20);
    const Point origin{off, off};
    PathList paths;
    Point cursor = origin;
    std::size_t total = 0;
    while (!in.empty() && total < max_points) {
        const std::uint8_t h = in.byte();
        const int kind = (h >> 1) & 3;
        int count = h >> 3;
        if (count == 31 && kind < 2) count += 8 * in.byte();
        Path path;
        path.closed = (h & 1) != 0;
        if (kind == 1) {
            for (int k = 0; k < count; ++k) {
                const double x = in.finite_double();
                path.points.push_back({x, in.finite_double()});
            }
        } else if (kind == 2) {
            const std::uint8_t shape = in.byte();
            const std::size_t n =
                std::min({8 * static_cast<std::size_t>(count + 1) * (shape / 4 + 1),
                          std::size_t{1000}, max_points - total});
            for (std::size_t k = 0; k < n; ++k) {
                const Point g = generated_point(shape, k, unit);
                path.points.push_back({cursor.x + g.x, cursor.y + g.y});
            }
        } else if (kind == 3 && !paths.empty()) {
            path = paths[in.byte() % paths.size()];
            if (count & 1) std::reverse(path.points.begin(), path.points.end());
            for (Point& p : path.points) p.x += unit * (count >> 1);
            path.closed = (h & 1) != 0;
        } else {
            for (int k = 0; k < count; ++k) {
                const std::uint8_t t = in.byte();
                auto earlier = [&](std::size_t back, bool last) -> Point {
                    if (paths.size() < back) return cursor;
                    const auto& pts = paths[paths.size() - back].points;
                    return last ? pts.back() : pts.front();
                };
                if (t < 225) {
                    cursor.x += unit * (t % 15 - 7);
                    cursor.y += unit * (t / 15 - 7);
                } else if (t == 226) {
                    if (!path.points.empty()) cursor = path.points.front();
                } else if (t == 227 || t == 228) {
                    (t == 227 ? cursor.x : cursor.y) += std::ldexp(unit, -(in.byte() % 64));
                } else if (t == 229) {
                    const double len = std::ldexp(unit, in.byte() % 128);
                    const double angle = in.byte() * (6.283185307179586 / 256);
                    cursor.x += len * std::cos(angle);
                    cursor.y += len * std::sin(angle);
                } else if (t == 230) {
                    cursor.x = in.finite_double();
                    cursor.y = in.finite_double();
                } else if (t == 231) {
                    cursor.x = origin.x + unit * 8 * static_cast<std::int8_t>(in.byte());
                    cursor.y = origin.y + unit * 8 * static_cast<std::int8_t>(in.byte());
                } else if (t == 232 || t == 233) {
                    cursor = earlier(1, t == 232);
                } else if (t == 234) {
                    const std::uint8_t p = in.byte(), i = in.byte();
                    if (!paths.empty()) {
                        const auto& pts = paths[p % paths.size()].points;
                        cursor = pts[i % pts.size()];
                    }
                } else if (t == 235) {
                    unit = std::ldexp(1.0, static_cast<int>(in.byte()) - 128);
                } else if (t > 235) {
                    const double angle = (t - 236) * (6.283185307179586 / 20);
                    cursor.x += unit * std::cos(angle);
                    cursor.y += unit * std::sin(angle);
                }
                if (!std::isfinite(cursor.x) || !std::isfinite(cursor.y)) cursor = origin;
                path.points.push_back(cursor);
            }
        }
        for (Point& p : path.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = origin;
        if (path.points.empty()) path.points.push_back(cursor);
        cursor = path.points.back();
        total += path.points.size();
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace dxfclean::fuzz
