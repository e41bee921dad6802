#include "dxf/proc_entity.hpp"

#include <cmath>
#include <numbers>

#include "common/error.hpp"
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
    if ((tx && !e.tag_real(*tx, p.x)) || (ty && !e.tag_real(*ty, p.y))) return {};
    if (tx && !std::isfinite(p.x)) throw_not_finite(e, *tx);
    if (ty && !std::isfinite(p.y)) throw_not_finite(e, *ty);
    return p;
}

void append(WorkingList& temp, std::vector<Point> pts, bool closed, const Entity& e,
            ExpansionBudget& budget) {
    budget.add_points(pts.size(), e);
    for (const Point& p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            throw Error(e.doc().file_name() + ": " + e.describe() +
                        ": its points are not finite numbers");
        }
    }
    temp.push_back({std::move(pts), closed});
}

void expand_insert(const Entity& e, const Document& doc, WorkingList& temp,
                   ExpansionBudget& budget, int depth) {
    const Tag* name = e.find(2);
    if (!name) return;
    const Point at = insertion_point(e);
    const double x_scale = insert_number(e, 41, 1.0);
    const double y_scale = insert_number(e, 42, 1.0);
    const double rotation = insert_number(e, 50, 0.0) * kDegToRad;
    const BlockRecord* block = doc.find_block(doc.decode(*name));
    if (!block) return;
    WorkingList own;
    for (std::uint32_t index : block->entities) {
        proc_entity(doc.entity(index), doc, own, budget, depth + 1);
    }
    for (WorkingPath& path : own) {
        transf_in_place(path.points, at.x, at.y, x_scale, y_scale, rotation);
        append(temp, std::move(path.points), path.closed, e, budget);
    }
}

}  // namespace

void ExpansionBudget::visit(const Entity& e) {
    if (++visits_ > limits_.max_entity_visits) {
        throw Error(e.doc().file_name() + ": " + e.describe() +
                    ": the block references of this file expand to more than " +
                    std::to_string(limits_.max_entity_visits) +
                    " entities; the file is too large to import");
    }
}

void ExpansionBudget::add_points(std::uint64_t count, const Entity& e) {
    if (count > limits_.max_points - points_) {
        throw Error(e.doc().file_name() + ": " + e.describe() + ": this file generates more than " +
                    std::to_string(limits_.max_points) +
                    " points (block references expanded); it is too large to import");
    }
    points_ += count;
}

void proc_entity(const Entity& e, const Document& doc, WorkingList& temp, ExpansionBudget& budget,
                 int depth) {
    if (depth > kMaxNestingDepth) return;
    budget.visit(e);
    if (e.is("INSERT")) {
        expand_insert(e, doc, temp, budget, depth);
    } else if (e.is("LINE")) {
        append(temp, line_points(e), false, e, budget);
    } else if (e.is("LWPOLYLINE") || e.is("POLYLINE")) {
        std::vector<Point> pts = e.is("POLYLINE") ? polyline_points(e) : lwpolyline_points(e);
        if (!pts.empty()) append(temp, std::move(pts), closed_flag(e), e, budget);
    } else if (e.is("CIRCLE")) {
        append(temp, circle_points(e), true, e, budget);
    } else if (e.is("ARC")) {
        append(temp, arc_points(e, budget.points_left()), false, e, budget);
    } else if (e.is("SPLINE")) {
        std::vector<Point> pts = spline_points(e);
        if (!pts.empty()) append(temp, std::move(pts), closed_flag(e), e, budget);
    }
}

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
        Path path;
        path.closed = entry.closed;
        std::vector<Point>& pts = entry.points;
        if (pts.empty()) continue;
        path.points.reserve(pts.size());
        path.points.push_back(pts.front());
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Point& last = path.points.back();
            const double dx = pts[i].x - last.x, dy = pts[i].y - last.y;
            // hypot is never below the larger component, so only near points need it.
            const bool far = std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9;
            if (far || std::hypot(dx, dy) > 1e-9) path.points.push_back(pts[i]);
        }
        std::vector<Point>().swap(pts);
        if (path.points.size() >= 2) result.push_back(std::move(path));
    }
    return result;
}

}  // namespace dxfclean::dxf
