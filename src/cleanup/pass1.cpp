#include "cleanup/pass1.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/bbox.hpp"

namespace dxfclean::cleanup {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// B is a reversal point between A and C: the path runs out to B and comes straight back.
bool is_reversal(const Point& a, const Point& b, const Point& c, double tol) {
    const double la = std::hypot(b.x - a.x, b.y - a.y);
    const double lb = std::hypot(c.x - b.x, c.y - b.y);
    if (!(la > 1e-9 && lb > 1e-9)) return false;
    const double cosine = ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) / (la * lb);
    return cosine < -0.98 && std::hypot(c.x - a.x, c.y - a.y) <= la + tol;
}

// The repeated scans, done on a linked list. A point's test depends only on its two current
// neighbours, so a point that passed once stays kept until one of its neighbours changes; each
// scan therefore visits only the points next to the previous scan's removals (in path order, which
// is what a full scan would do) and the whole reduction stays linear even when every scan removes
// just one spike.
std::vector<Point> remove_reversals(const std::vector<Point>& p, double tol, std::size_t& removed) {
    const std::size_t n = p.size();
    std::vector<std::size_t> prev(n), next(n);
    for (std::size_t k = 0; k < n; ++k) {
        prev[k] = k == 0 ? none : k - 1;
        next[k] = k + 1 == n ? none : k + 1;
    }
    std::vector<char> alive(n, 1);
    std::vector<std::size_t> todo;
    todo.reserve(n);
    for (std::size_t k = 1; k + 1 < n; ++k) todo.push_back(k);
    std::vector<std::size_t> next_todo;
    removed = 0;
    while (!todo.empty()) {
        next_todo.clear();
        std::size_t pos = 0, forced = none, done_up_to = 0;  // points <= done_up_to are behind
        while (true) {
            std::size_t b;
            if (forced != none) {
                b = forced;
                forced = none;
            } else {
                while (pos < todo.size() && todo[pos] <= done_up_to) ++pos;
                if (pos == todo.size()) break;
                b = todo[pos];
            }
            done_up_to = b;
            if (!alive[b] || prev[b] == none || next[b] == none) continue;
            const std::size_t a = prev[b], c = next[b];
            if (!is_reversal(p[a], p[b], p[c], tol)) continue;
            ++removed;
            alive[b] = 0;
            const std::size_t d = next[c];
            if (std::hypot(p[c].x - p[a].x, p[c].y - p[a].y) < tol) {
                alive[c] = 0;
                next[a] = d;
                if (d != none) prev[d] = a;
            } else {
                next[a] = c;
                prev[c] = a;
                next_todo.push_back(c);  // passed over in this scan, and its neighbour changed
            }
            next_todo.push_back(a);
            done_up_to = c;  // C is never tested in the scan that removed B
            forced = d;
        }
        std::sort(next_todo.begin(), next_todo.end());
        next_todo.erase(std::unique(next_todo.begin(), next_todo.end()), next_todo.end());
        todo.swap(next_todo);
    }
    std::vector<Point> out;
    if (removed == 0) return out;
    for (std::size_t k = 0; k != none; k = next[k]) out.push_back(p[k]);
    return out;
}

}  // namespace

std::size_t pass1(PathList& paths, std::optional<double> tolerance) {
    if (paths.empty()) return 0;
    const double tol = get_bbox_tol(paths, tolerance).tol;
    std::size_t total = 0;
    for (Path& path : paths) {
        if (path.points.size() < 3) continue;
        std::size_t removed = 0;
        std::vector<Point> reduced = remove_reversals(path.points, tol, removed);
        if (removed > 0) path.points = std::move(reduced);
        total += removed;
    }
    return total;
}

}  // namespace dxfclean::cleanup
