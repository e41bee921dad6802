#include "support/messy_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfclean::bench {
namespace {

// splitmix64: the same numbers on every platform and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
    }
    bool chance(double p) { return uniform(0, 1) < p; }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_;
};

constexpr double pi = std::numbers::pi;

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A closed outline (first point not repeated) of about 30 to 50 points around `c`.
std::vector<Point> rounded_rectangle(Rng& rng, Point c, double size) {
    const double w = size * rng.uniform(0.5, 1.0), h = size * rng.uniform(0.5, 1.0);
    const double r = std::min(w, h) * rng.uniform(0.1, 0.3);
    const double hx = w / 2 - r, hy = h / 2 - r;
    const Point corners[] = {{c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy},
                             {c.x - hx, c.y - hy}};
    std::vector<Point> ring;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 5; ++i) {  // the corner arc, a quarter turn
            const double a = (k - 1) * pi / 2 + pi / 2 * i / 5.0;
            ring.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
        const Point from = ring.back();
        const Point next_corner = corners[(k + 1) % 4];
        const double a = k * pi / 2;
        const Point to = {next_corner.x + r * std::cos(a), next_corner.y + r * std::sin(a)};
        const int steps = 2 + static_cast<int>(rng.below(4));
        for (int i = 1; i < steps; ++i) ring.push_back(lerp(from, to, double(i) / steps));
    }
    return ring;
}

std::vector<Point> blob(Rng& rng, Point c, double size) {
    const int n = 30 + static_cast<int>(rng.below(20));
    const double radius = size / 2 * rng.uniform(0.6, 1.0);
    const double wobble = rng.chance(0.4) ? 0 : rng.uniform(0.05, 0.15);  // 0: a circle
    const double p1 = rng.uniform(0, 2 * pi), p2 = rng.uniform(0, 2 * pi);
    std::vector<Point> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        const double r = radius * (1 + wobble * std::sin(3 * a + p1) + wobble * 0.6 * std::sin(5 * a + p2));
        ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return ring;
}

// Back-tracking inside a piece: ... a, b, (a point back on a-b), b, ...
void add_zigzag(Rng& rng, std::vector<Point>& piece) {
    if (piece.size() < 3) return;
    const std::size_t k = 1 + rng.below(piece.size() - 2);
    const Point back = lerp(piece[k], piece[k - 1], rng.uniform(0.2, 0.6));
    piece.insert(piece.begin() + static_cast<long>(k) + 1, {back, piece[k]});
}

// A narrow spike out of a segment's middle.
void add_spike(Rng& rng, std::vector<Point>& piece) {
    if (piece.size() < 2) return;
    const std::size_t k = rng.below(piece.size() - 1);
    const Point a = piece[k], b = piece[k + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) return;
    const Point mid = lerp(a, b, 0.5);
    const double height = len * rng.uniform(1.0, 4.0), half_base = height * 0.02;
    const Point nx = {-dy / len, dx / len}, ux = {dx / len, dy / len};
    piece.insert(piece.begin() + static_cast<long>(k) + 1,
                 {{mid.x - ux.x * half_base, mid.y - ux.y * half_base},
                  {mid.x + nx.x * height, mid.y + nx.y * height},
                  {mid.x + ux.x * half_base, mid.y + ux.y * half_base}});
}

// Breaks a closed outline into open pieces of 8 to 12 segments and spoils them.
void add_broken_outline(Rng& rng, const std::vector<Point>& ring, PathList& out) {
    const std::size_t n = ring.size();
    std::size_t start = rng.below(n), done = 0;
    while (done < n) {
        const std::size_t len = std::min<std::size_t>(8 + rng.below(5), n - done);
        std::vector<Point> piece;
        for (std::size_t i = 0; i <= len; ++i) piece.push_back(ring[(start + i) % n]);
        if (rng.chance(0.25) && len < n - done)  // overlaps the next piece's first segment
            piece.push_back(lerp(ring[(start + len) % n], ring[(start + len + 1) % n], rng.uniform(0.3, 1.0)));
        if (rng.chance(0.3)) piece.front() = lerp(piece[0], piece[1], rng.uniform(0.01, 0.2));  // a gap
        if (rng.chance(0.15)) add_zigzag(rng, piece);
        if (rng.chance(0.1)) add_spike(rng, piece);
        if (rng.chance(0.3)) std::reverse(piece.begin(), piece.end());
        if (rng.chance(0.12)) {  // drawn twice, perhaps the other way round
            std::vector<Point> copy = piece;
            if (rng.chance(0.5)) std::reverse(copy.begin(), copy.end());
            out.push_back({std::move(copy), false});
        }
        out.push_back({std::move(piece), false});
        start += len;
        done += len;
    }
}

// One part: an outline kept whole, crossed over itself, or broken up; sometimes a tiny scrap.
void add_part(Rng& rng, Point centre, double size, PathList& out) {
    std::vector<Point> ring =
        rng.chance(0.5) ? rounded_rectangle(rng, centre, size) : blob(rng, centre, size);
    const Point scrap = ring[rng.below(ring.size())];
    const double kind = rng.uniform(0, 1);
    if (kind < 0.15) {
        out.push_back({std::move(ring), true});
    } else if (kind < 0.2) {  // two points swapped: the outline crosses itself
        const std::size_t k = rng.below(ring.size() - 1);
        std::swap(ring[k], ring[k + 1]);
        out.push_back({std::move(ring), true});
    } else {
        add_broken_outline(rng, ring, out);
    }
    if (rng.chance(0.2)) out.push_back({{scrap, {scrap.x + size * 1e-6, scrap.y + size * 2e-6}}, false});
}

// Ten segments from `from` in direction `angle`, slightly bent.
std::vector<Point> ray(Rng& rng, Point from, double angle, double length) {
    std::vector<Point> pts{from};
    for (int i = 1; i <= 10; ++i) {
        const double a = angle + rng.uniform(-0.02, 0.02);
        const double r = length * i / 10;
        pts.push_back({from.x + r * std::cos(a), from.y + r * std::sin(a)});
    }
    return pts;
}

// A straight line from `a` to `b` in `steps` equal segments.
std::vector<Point> straight(Point a, Point b, int steps) {
    std::vector<Point> pts;
    for (int i = 0; i <= steps; ++i) pts.push_back(lerp(a, b, double(i) / steps));
    return pts;
}

// A line with a shorter one lying on it, and sometimes a third that overlaps its end stretch.
void add_lines_on_line(Rng& rng, Point c, double length, PathList& out) {
    const double a = rng.uniform(0, pi);
    const Point d{std::cos(a) * length / 2, std::sin(a) * length / 2};
    const Point from{c.x - d.x, c.y - d.y}, to{c.x + d.x, c.y + d.y};
    out.push_back({straight(from, to, 1 + static_cast<int>(rng.below(4))), false});
    const double t0 = rng.uniform(0, 0.6), t1 = t0 + rng.uniform(0.1, 0.4);
    out.push_back({{lerp(from, to, t0), lerp(from, to, t1)}, false});
    if (rng.chance(0.5)) {  // runs on past the end, bending away after a while
        const Point past = lerp(from, to, rng.uniform(1.3, 1.8));
        out.push_back({{lerp(from, to, rng.uniform(0.7, 0.95)), past,
                        {past.x - d.y * 0.5, past.y + d.x * 0.5}},
                       false});
    }
}

// A lone segment, or a short bent line, anywhere.
void add_stray(Rng& rng, Point c, PathList& out) {
    const double a = rng.uniform(0, 2 * pi), length = rng.uniform(1, 30);
    std::vector<Point> pts{c, {c.x + length * std::cos(a), c.y + length * std::sin(a)}};
    if (rng.chance(0.3)) {
        const double b = a + rng.uniform(-2, 2);
        pts.push_back({pts[1].x + length * std::cos(b), pts[1].y + length * std::sin(b)});
    }
    out.push_back({std::move(pts), false});
}

}  // namespace

PathList messy_drawing(std::size_t path_count, std::uint64_t seed) {
    Rng rng(seed);
    PathList out;
    // About 5 paths per part; the sheet is square with one part per 100 x 100 cell.
    const std::size_t side = static_cast<std::size_t>(std::ceil(std::sqrt(path_count / 5.0 + 1)));
    for (std::size_t cell = 0; out.size() < path_count; ++cell) {
        const Point centre = {100.0 * double(cell % side) + 50, 100.0 * double((cell / side) % side) + 50};
        add_part(rng, centre, rng.uniform(40, 90), out);
    }
    out.resize(path_count);
    for (std::size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[rng.below(i)]);
    return out;
}

PathList sheet_drawing(std::size_t path_count, std::uint64_t seed) {
    Rng rng(seed);
    PathList out;
    // Parts keep their size while the sheet grows: features stay put as the tolerance grows. Most
    // of them crowd a band 200 units wide along the diagonal, as nested parts do, so that the
    // mess there stays as dense at every size; the rest lie anywhere.
    const double side = std::max(100.0, double(path_count) / 10);
    while (out.size() < path_count) {
        Point c{rng.uniform(0, side), rng.uniform(0, side)};
        if (rng.chance(0.7)) {
            const double along = rng.uniform(0, side), across = rng.uniform(-100, 100) / std::sqrt(2.0);
            c = {along + across, along - across};
        }
        const double kind = rng.uniform(0, 1);
        if (kind < 0.6) {
            add_part(rng, c, rng.uniform(10, 40), out);
        } else if (kind < 0.75) {
            add_lines_on_line(rng, c, rng.uniform(5, 40), out);
        } else if (kind < 0.92) {
            add_stray(rng, c, out);
        } else {  // a tiny fragment
            const double a = rng.uniform(0, 2 * pi), length = rng.uniform(0.01, 1);
            out.push_back({{c, {c.x + length * std::cos(a), c.y + length * std::sin(a)}}, false});
        }
    }
    out.resize(path_count);
    for (std::size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[rng.below(i)]);
    return out;
}

PathList tiled_sheet(std::size_t tiles, std::size_t tile_paths, std::uint64_t seed) {
    const std::size_t per_row = tiles <= 1 ? 1 : tiles <= 4 ? 2 : 4;
    const PathList tile = sheet_drawing(tile_paths, seed);
    // The sheet's features reach a few dozen units past its side; the gap between copies is a
    // quarter of a side more, hundreds of tolerances and gaps to join.
    const double side = std::max(100.0, double(tile_paths) / 10);
    const double pitch = side * 1.25 + 100, low = -(pitch - side) / 2, high = low + 4 * pitch;
    PathList out{{{{low, low}, {low + 1, low}}, false}, {{{high - 1, high}, {high, high}}, false}};
    out.reserve(2 + tiles * tile.size());
    for (std::size_t t = 0; t < tiles; ++t) {
        const double dx = pitch * double(t % per_row), dy = pitch * double(t / per_row);
        for (Path path : tile) {
            for (Point& p : path.points) p = {p.x + dx, p.y + dy};
            out.push_back(std::move(path));
        }
    }
    return out;
}

PathList shared_end_point(std::size_t path_count, std::uint64_t seed) {
    Rng rng(seed);
    PathList out;
    for (std::size_t i = 0; i < path_count; ++i)
        out.push_back({ray(rng, {0, 0}, 2 * pi * double(i) / double(path_count), 100), false});
    return out;
}

PathList one_long_path(std::size_t point_count) {
    Path path;
    path.points.reserve(point_count);
    for (std::size_t i = 0; i < point_count; ++i) {  // an Archimedean spiral, turns 1 unit apart
        const double a = std::sqrt(double(i)) * 0.5;
        const double r = a / (2 * pi);
        path.points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return {path};
}

PathList stray_segment(std::size_t steps, double length) {
    Path path;
    path.points.push_back({0, 0});
    for (std::size_t i = 1; i <= steps; ++i) {  // a staircase of unit steps
        const Point last = path.points.back();
        path.points.push_back(i % 2 ? Point{last.x + 1, last.y} : Point{last.x, last.y + 1});
    }
    const Point end = path.points.back();
    path.points.push_back({end.x + length * std::cos(0.6), end.y + length * std::sin(0.6)});
    return {path};
}

PathList crossing_strays(std::size_t steps, std::size_t strays, double length) {
    Rng rng(11);
    Path path;
    Point at{0, 0};
    path.points.push_back(at);
    for (std::size_t i = 0; i < steps; ++i) {  // a random walk of half-unit steps
        const double a = rng.uniform(0, 2 * pi);
        at = {at.x + 0.5 * std::cos(a), at.y + 0.5 * std::sin(a)};
        path.points.push_back(at);
    }
    for (std::size_t i = 0; i < strays; ++i)
        path.points.push_back({rng.uniform(-length, length), rng.uniform(-length, length)});
    return {path};
}

PathList copies_of_one_path(std::size_t copies) {
    Rng rng(7);
    const Path path{ray(rng, {3, 4}, 0.7, 50), false};
    return PathList(copies, path);
}

PathList square_array(std::size_t side) {
    PathList out;
    out.reserve(side * side);
    for (std::size_t row = 0; row < side; ++row)
        for (std::size_t col = 0; col < side; ++col) {
            const double x = 20.0 * double(col), y = 20.0 * double(row);
            out.push_back({{{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}}, true});
        }
    return out;
}

PathList all_on_one_line(std::size_t path_count, std::uint64_t seed) {
    Rng rng(seed);
    PathList out;
    const double length = double(path_count);
    for (std::size_t i = 0; i < path_count; ++i) {
        const double x0 = rng.uniform(0, length), step = rng.uniform(0.5, 5.0);
        Path path;
        for (int k = 0; k <= 10; ++k) path.points.push_back({x0 + step * k, 0});
        if (rng.chance(0.5)) std::reverse(path.points.begin(), path.points.end());
        out.push_back(std::move(path));
    }
    return out;
}

std::size_t count_segments(const PathList& paths) {
    std::size_t n = 0;
    for (const Path& p : paths) {
        if (p.points.size() < 2) continue;
        n += p.points.size() - 1 + (p.closed && p.points.size() >= 3 ? 1 : 0);
    }
    return n;
}

}  // namespace dxfclean::bench
