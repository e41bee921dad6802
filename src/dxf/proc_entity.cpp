#include "dxf/proc_entity.hpp"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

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

enum class Kind { insert, line, lwpolyline, polyline, circle, arc, spline, other };

// The supported type an entity is of, its name compared without regard to case.
Kind kind_of(const Entity& e) {
    const std::string_view type = e.type();
    char upper[16];
    if (type.size() > sizeof upper) return Kind::other;
    for (std::size_t i = 0; i < type.size(); ++i) {
        const char c = type[i];
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view name(upper, type.size());
    static constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"LWPOLYLINE", Kind::lwpolyline}, {"LINE", Kind::line},
        {"CIRCLE", Kind::circle},         {"ARC", Kind::arc},
        {"INSERT", Kind::insert},         {"SPLINE", Kind::spline},
        {"POLYLINE", Kind::polyline},
    };
    for (const auto& [kind_name, kind] : kKinds) {
        if (name == kind_name) return kind;
    }
    return Kind::other;
}

void append(WorkingList& temp, std::vector<Point> pts, bool closed, const Entity& e,
            ImportWork& work) {
    work.add_points(pts.size(), e);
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
    const Point at = insertion_point(e);
    const double x_scale = insert_number(e, 41, 1.0);
    const double y_scale = insert_number(e, 42, 1.0);
    const double rotation = insert_number(e, 50, 0.0) * kDegToRad;
    const BlockRecord* block = doc.find_block(doc.decode(*name));
    // Below the deepest level every entity of the block would be ignored: skip the walk, whose
    // cost would otherwise multiply with the fan-out of self-referencing blocks.
    if (!block || depth + 1 > kMaxNestingDepth) return;
    WorkingList own;
    for (std::uint32_t index : block->entities) {
        proc_entity(doc.entity(index), doc, own, work, depth + 1);
    }
    for (WorkingPath& path : own) {
        transf_in_place(path.points, at.x, at.y, x_scale, y_scale, rotation);
        append(temp, std::move(path.points), path.closed, e, work);
    }
}

// A spline inside a block: flattened once, however often the block is referenced.
std::vector<Point> block_spline_points(const Entity& e, ImportWork& work) {
    if (const std::vector<Point>* kept = work.block_spline(e.index())) return *kept;
    std::vector<Point> pts = spline_points(e);
    work.keep_block_spline(e.index(), pts);
    return pts;
}

}  // namespace

const std::vector<Point>* ImportWork::block_spline(std::uint32_t entity_index) const {
    const auto it = block_splines_.find(entity_index);
    return it == block_splines_.end() ? nullptr : &it->second;
}

void ImportWork::keep_block_spline(std::uint32_t entity_index, const std::vector<Point>& points) {
    block_splines_.emplace(entity_index, points);
}

void ImportWork::visit(const Entity& e) {
    if (++visits_ > limits_.max_entity_visits) {
        throw Error(e.doc().file_name() + ": " + e.describe() +
                    ": the block references of this file expand to more than " +
                    std::to_string(limits_.max_entity_visits) +
                    " entities; the file is too large to import");
    }
}

void ImportWork::add_points(std::uint64_t count, const Entity& e) {
    if (count > limits_.max_points - points_) {
        throw Error(e.doc().file_name() + ": " + e.describe() + ": this file generates more than " +
                    std::to_string(limits_.max_points) +
                    " points (block references expanded); it is too large to import");
    }
    points_ += count;
}

void proc_entity(const Entity& e, const Document& doc, WorkingList& temp, ImportWork& work,
                 int depth) {
    if (depth > kMaxNestingDepth) return;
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
            std::vector<Point> pts = depth == 0 ? spline_points(e) : block_spline_points(e, work);
            if (!pts.empty()) append(temp, std::move(pts), closed_flag(e), e, work);
            break;
        }
        case Kind::other:
            break;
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
        // Merged in place: the kept points move forward over the dropped ones.
        std::vector<Point>& pts = entry.points;
        if (pts.empty()) continue;
        std::size_t kept = 1;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            const Point& last = pts[kept - 1];
            const double dx = pts[i].x - last.x, dy = pts[i].y - last.y;
            // hypot is never below the larger component, so only near points need it.
            const bool far = std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9;
            if (far || std::hypot(dx, dy) > 1e-9) pts[kept++] = pts[i];
        }
        if (kept < 2) {
            std::vector<Point>().swap(pts);
            continue;
        }
        pts.resize(kept);
        result.push_back(Path{std::move(pts), entry.closed});
    }
    return result;
}

}  // namespace dxfclean::dxf
