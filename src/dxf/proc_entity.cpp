/*
 * Flattens entities into point sequences, then turns the sequences into the drawing's paths.
 * proc_entity dispatches on the entity's kind; for an INSERT, expand_insert calls it again on the
 * block's entities, collects their paths in a separate list and transforms them into the caller's.
 * Paths enter a working list through append, which charges their points to ImportWork and rejects
 * non-finite coordinates. build_paths comes last, because it moves the points out of the list.
 */
#include "dxf/proc_entity.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "common/error.hpp"
#include "dxf/entity_kind.hpp"
#include "dxf/entity_points.hpp"

namespace dxfclean::dxf {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

[[noreturn]] void throw_not_finite(const Entity& e, const Tag& tag) {
    throw Error(e.doc().where(tag) + ": group code " + std::to_string(tag.code) +
                " is not a finite number (" + e.describe() + ")");
}

// A number of an INSERT that has a fallback: the fallback when absent or unreadable, an error
// when readable but not finite (a reference that cannot be placed must not pass silently).
double insert_number(const Entity& e, int code, double fallback) {
    const Tag* tag = e.find(code);
    double value;
    if (!tag || !e.tag_real(*tag, value)) return fallback;
    if (!std::isfinite(value)) throw_not_finite(e, *tag);
    return value;
}

// The insertion point; (0, 0) when either coordinate cannot be read.
Point insertion_point(const Entity& e) {
    Point p;
    const Tag* tx = e.find(10);
    const Tag* ty = e.find(20);
    // An absent coordinate keeps the default of Point while the other is still used; one that is
    // present but unreadable discards both.
    if ((tx && !e.tag_real(*tx, p.x)) || (ty && !e.tag_real(*ty, p.y))) return {};
    if (tx && !std::isfinite(p.x)) throw_not_finite(e, *tx);
    if (ty && !std::isfinite(p.y)) throw_not_finite(e, *ty);
    return p;
}

void append(WorkingList& temp, std::vector<Point> pts, bool closed, const Entity& e,
            ImportWork& work) {
    // Charged at each nesting level: a 100-point path two INSERTs deep is appended three times and
    // counts as 300 points.
    work.add_points(pts.size(), e);
    // Needed for transformed paths too, since scaling can overflow finite coordinates to infinity.
    for (const Point& p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            throw Error(e.doc().file_name() + ": " + e.describe() +
                        ": its points are not finite numbers");
        }
    }
    temp.push_back({std::move(pts), closed});
}

void expand_insert(const Entity& e, const Document& doc, WorkingList& temp, ImportWork& work,
                   int depth) {
    const Tag* name = e.find(2);
    if (!name) return;
    // Placement is read before the block is looked up, so a non-finite number raises an error even
    // when the block does not exist.
    const Point at = insertion_point(e);
    const double x_scale = insert_number(e, 41, 1.0);
    const double y_scale = insert_number(e, 42, 1.0);
    const double rotation = insert_number(e, 50, 0.0) * kDegToRad;
    const BlockRecord* block = doc.find_block(doc.decode(*name));
    // Below the deepest level every entity of the block would be ignored: skip the walk, whose
    // cost would otherwise multiply with the fan-out of self-referencing blocks.
    if (!block || depth + 1 > kMaxNestingDepth) return;
    // Kept apart from temp, which may already hold paths of the caller that this placement must
    // not move.
    WorkingList own;
    for (std::uint32_t index : block->entities) {
        proc_entity(doc.entity(index), doc, own, work, depth + 1);
    }
    for (WorkingPath& path : own) {
        transf_in_place(path.points, at.x, at.y, x_scale, y_scale, rotation);
        append(temp, std::move(path.points), path.closed, e, work);
    }
}

}  // namespace

void proc_entity(const Entity& e, const Document& doc, WorkingList& temp, ImportWork& work,
                 int depth) {
    if (depth > kMaxNestingDepth) return;
    // Counted before the switch, so entities that yield no points count as visits too.
    work.visit(e);
    switch (kind_of(e)) {
        case Kind::insert:
            expand_insert(e, doc, temp, work, depth);
            break;
        case Kind::line:
            append(temp, line_points(e), false, e, work);
            break;
        case Kind::lwpolyline:
        case Kind::polyline: {
            std::vector<Point> pts =
                kind_of(e) == Kind::polyline ? polyline_points(e) : lwpolyline_points(e);
            if (!pts.empty()) append(temp, std::move(pts), closed_flag(e), e, work);
            break;
        }
        case Kind::circle:
            append(temp, circle_points(e), true, e, work);
            break;
        case Kind::arc:
            append(temp, arc_points(e, work.points_left()), false, e, work);
            break;
        case Kind::spline: {
            std::vector<Point> pts = depth == 0 ? spline_points(e) : work.block_spline(e);
            if (!pts.empty()) append(temp, std::move(pts), closed_flag(e), e, work);
            break;
        }
        case Kind::other:
            break;
    }
}

// Scales, then rotates counter-clockwise, then moves; another order would give other points. With
// scales of 2, a quarter turn and insertion at (10, 5), the point (1, 0) becomes (2, 0), then (0,
// 2), then (10, 7).
void transf_in_place(std::vector<Point>& pts, double insert_x, double insert_y, double x_scale,
                     double y_scale, double rotation_rad) {
    const double c = std::cos(rotation_rad), s = std::sin(rotation_rad);
    for (Point& p : pts) {
        const double sx = p.x * x_scale, sy = p.y * y_scale;
        p = {sx * c - sy * s + insert_x, sx * s + sy * c + insert_y};
    }
}

PathList build_paths(WorkingList& temp) {
    PathList result;
    for (WorkingPath& entry : temp) {
        // Merged in place: the kept points move forward over the dropped ones.
        std::vector<Point>& pts = entry.points;
        if (pts.empty()) continue;
        std::size_t kept = 1;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            // Distance is taken from the last kept point, not the previous one, so tiny steps add
            // up: at x = 0, 0.6e-9 and 1.2e-9 the second point is dropped and the third kept.
            const Point& last = pts[kept - 1];
            const double dx = pts[i].x - last.x, dy = pts[i].y - last.y;
            // hypot is never below the larger component, so only near points need it.
            const bool far = std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9;
            if (far || std::hypot(dx, dy) > 1e-9) pts[kept++] = pts[i];
        }
        if (kept < 2) {
            // Swapping with an empty vector frees the memory now; clear would keep the capacity
            // until the list goes.
            std::vector<Point>().swap(pts);
            continue;
        }
        pts.resize(kept);
        result.push_back(Path{std::move(pts), entry.closed});
    }
    return result;
}

}  // namespace dxfclean::dxf
