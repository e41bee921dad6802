/*
 * Walks one entity and puts its paths into a PathSink, recursing through block references.
 * proc_entity counts the visit, resolves the style and dispatches by kind; the append helpers
 * build a WorkingPath, charge its points to ImportWork and pass it on. For a reference,
 * expand_insert collects the block's paths once in a local list and places a copy of them for each
 * array cell. Because the sink may itself be such a list, nested references are placed from the
 * inside out.
 */
#include "dxf/import/proc_entity.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/cancel.hpp"
#include "common/error.hpp"
#include "dxf/curves/ellipse.hpp"
#include "dxf/import/entity_kind.hpp"
#include "dxf/import/entity_points.hpp"
#include "dxf/import/ocs.hpp"

namespace dxfclean::dxf {
namespace {

// How references left out are named among the ignored entities.
const std::string kMissingBlock = "INSERT of a missing block";
const std::string kTooDeep = "nesting beyond 10 levels";

// Both new paths and placed copies go through here, so points count again at each level: a
// 10-point block path placed 3 times costs 10 + 30 = 40. Counting comes before the sink merges
// near points. A copied path keeps the style its source entity gave it, since only an unset style
// is filled in.
void append(PathSink& out, WorkingPath path, const Entity& e, ImportWork& work) {
    work.add_points(path.points.size(), e);
    if (path.style == WorkingPath::unset_style) path.style = work.current_style();
    if (!out.add(std::move(path))) {
        throw Error(e.doc().file_name() + ": " + e.describe() +
                    ": its points are not finite numbers");
    }
}

void append(PathSink& out, std::vector<Point> pts, bool closed, const Entity& e, ImportWork& work) {
    append(out, WorkingPath{std::move(pts), closed, {}}, e, work);
}

// Points given in the entity's object coordinate system at the elevation that group
// `elevation_code` holds: mapped to the world, with their z kept where an enclosing reference
// needs it.
void append_planar(PathSink& out, std::vector<Point> pts, bool closed, const Entity& e,
                   ImportWork& work, int elevation_code, const Ocs& ocs) {
    WorkingPath path{std::move(pts), closed, {}};
    const bool keep_z = work.z_needed();
    if (!ocs.world) {
        // With a tilted system the elevation shifts x and y as well, so it is read even when z is
        // not kept.
        const double elevation = lenient_number(e, elevation_code);
        if (keep_z) path.z.reserve(path.points.size());
        for (Point& p : path.points) {
            const Vec3 w = ocs.to_world(p.x, p.y, elevation);
            p = {w.x, w.y};
            if (keep_z) path.z.push_back(w.z);
        }
    } else if (keep_z) {
        const double elevation = lenient_number(e, elevation_code);
        // A zero elevation leaves z empty, which stands for all zeros and saves the storage.
        if (elevation != 0) path.z.assign(path.points.size(), elevation);
    }
    append(out, std::move(path), e, work);
}

void append_planar(PathSink& out, std::vector<Point> pts, bool closed, const Entity& e,
                   ImportWork& work, int elevation_code) {
    append_planar(out, std::move(pts), closed, e, work, elevation_code,
                  ocs_of_extrusion(extrusion_of(e)));
}

// A LINE's own z, kept where an enclosing reference needs it.
void append_line(PathSink& out, const Entity& e, ImportWork& work) {
    WorkingPath path{line_points(e), false, {}};
    if (work.z_needed()) {
        const double z0 = lenient_number(e, 30), z1 = lenient_number(e, 31);
        if (z0 != 0 || z1 != 0) path.z = {z0, z1};
    }
    append(out, std::move(path), e, work);
}

void append_polyline(PathSink& out, const Entity& e, ImportWork& work) {
    if (kind_of(e) == Kind::lwpolyline) {
        ExtrusionReader extrusion;
        // Collects the extrusion during the scan for vertices, so the tags need not be walked
        // again for it.
        std::vector<Point> pts = lwpolyline_points(e, &extrusion);
        if (!pts.empty()) {
            append_planar(out, std::move(pts), closed_flag(e), e, work, 38,
                          ocs_of_extrusion(extrusion.extrusion()));
        }
        return;
    }
    if (is_planar_polyline(e)) {
        std::vector<Point> pts = polyline_points(e);
        // A 2D polyline's elevation is the z of its own point.
        if (!pts.empty()) append_planar(out, std::move(pts), closed_flag(e), e, work, 30);
        return;
    }
    WorkingPath path;
    // A null pointer asks for x and y only, when no tilted reference encloses this entity.
    path.points = polyline_points(e, work.z_needed() ? &path.z : nullptr);
    if (path.points.empty()) return;
    path.closed = closed_flag(e);
    // Flat polylines drop their zeros so that later placing can take the shorter route for an
    // empty z.
    if (std::all_of(path.z.begin(), path.z.end(), [](double z) { return z == 0; })) path.z.clear();
    append(out, std::move(path), e, work);
}

void append_ellipse(PathSink& out, const Entity& e, ImportWork& work) {
    // The remaining budget is handed over up front, because add_points sees a count only after the
    // points have been built.
    EllipsePoints ellipse = ellipse_points(e, work.points_left());
    if (ellipse.points.empty()) return;
    WorkingPath path{std::move(ellipse.points), ellipse.closed, {}};
    if (work.z_needed()) path.z = std::move(ellipse.z);
    append(out, std::move(path), e, work);
}

void expand_insert(const Entity& e, const Document& doc, PathSink& out, ImportWork& work,
                   int depth, const WalkStyle& style) {
    const Tag* name = e.find(2);
    // A reference without a name tag adds nothing, not even to the ignored counts, though its
    // visit has been counted.
    if (!name) return;
    const BlockRecord* block = doc.find_block(doc.decode(*name));
    // Read before the missing-block test, so a placement number that is not finite fails the
    // import even if the block does not exist.
    const InsertPlacement placement = insert_placement(e, block);
    if (!block) {
        work.ignore(kMissingBlock);
        return;
    }
    // Below the deepest level every entity of the block would be ignored: skip the walk, whose
    // cost would otherwise multiply with the fan-out of self-referencing blocks.
    if (depth + 1 > kMaxNestingDepth) {
        work.ignore(kTooDeep);
        return;
    }
    WorkingList own;
    PathSink own_sink(own);
    // Taken before InsideReference changes the state: the copies need z only for references
    // further out, while the contents may need it for this reference's own tilt.
    const bool keep_z = work.z_needed();
    {
        // What the block leaves out, it leaves out of every copy.
        WalkStyle contents = style;
        // Whether the contents are hidden depends on hides_contents, not on the reference's own
        // hidden flag.
        contents.hidden = style.hides_contents;
        contents.inside_block = true;
        // Makes ignored entities inside count once per copy, although the loop below visits them a
        // single time.
        const ImportWork::InsideReference inside(work, placement.copies(), placement.ocs.world,
                                                 contents);
        for (std::uint32_t index : block->entities) {
            proc_entity(doc.entity(index), doc, own_sink, work, depth + 1);
        }
    }
    // Also spares an array with huge counts from looping over nothing.
    if (own.empty()) return;
    for (std::uint64_t row = 0; row < placement.rows; ++row) {
        cancel_point();
        for (std::uint64_t column = 0; column < placement.columns; ++column) {
            // The final copy may take the points over instead of duplicating them. In a 2 by 3
            // array, row 1 and column 2 is the last, so five copies are made and one move; nothing
            // may read `own` after that.
            const bool last = row + 1 == placement.rows && column + 1 == placement.columns;
            for (WorkingPath& path : own) {
                WorkingPath copy = last ? std::move(path) : path;
                place_copy(copy, placement, column, row, keep_z);
                // Errors about limits or non-finite points name the reference here, not the entity
                // inside the block.
                append(out, std::move(copy), e, work);
            }
        }
    }
}

}  // namespace

// Depth is 0 in the model space and grows by 1 per enclosing reference. Visits count before hiding
// is checked, so hidden entities use up the budget too.
void proc_entity(const Entity& e, const Document& doc, PathSink& out, ImportWork& work, int depth) {
    if (depth > kMaxNestingDepth) return;
    work.visit(e);
    const Kind kind = kind_of(e);
    WalkStyle style;
    // Unsupported kinds skip the style lookup and are therefore tallied as ignored by type, even
    // when their layer is hidden.
    if (kind != Kind::other) {
        if (EntityStyles* styles = work.styles()) {
            style = styles->resolve(e, work.around());
            // A hidden reference is still expanded, because what it contains may be visible;
            // expand_insert passes the decision down to the contents.
            if (style.hidden && kind != Kind::insert) {
                work.hide(style);
                return;
            }
            // Has to precede the switch, as append takes the current style for paths that have
            // none.
            work.set_current_style(styles->style_index(style));
        }
    }
    switch (kind) {
        case Kind::insert:
            expand_insert(e, doc, out, work, depth, style);
            break;
        case Kind::line:
            append_line(out, e, work);
            break;
        case Kind::lwpolyline:
        case Kind::polyline:
            append_polyline(out, e, work);
            break;
        case Kind::circle:
            append_planar(out, circle_points(e), true, e, work, 30);
            break;
        case Kind::arc:
            append_planar(out, arc_points(e, work.points_left()), false, e, work, 30);
            break;
        case Kind::ellipse:
            append_ellipse(out, e, work);
            break;
        case Kind::spline: {
            // Blocks may be walked repeatedly, so their splines come from the cache; model-space
            // ones are flattened directly. `pts` is a copy of the cached points, so moving it into
            // append leaves the cache intact.
            std::vector<Point> pts = depth == 0 ? spline_points(e) : work.block_spline(e);
            if (!pts.empty()) append(out, std::move(pts), closed_flag(e), e, work);
            break;
        }
        case Kind::other:
            work.ignore(e);
            break;
    }
}

void transf_in_place(std::vector<Point>& pts, double insert_x, double insert_y, double x_scale,
                     double y_scale, double rotation_rad) {
    const double c = std::cos(rotation_rad), s = std::sin(rotation_rad);
    for (Point& p : pts) {
        // Both scaled values are taken before p is overwritten. Scaling comes first: (1, 0) with x
        // scale 2 and a quarter turn ends at (0, 2) plus the insertion point.
        const double sx = p.x * x_scale, sy = p.y * y_scale;
        p = {sx * c - sy * s + insert_x, sx * s + sy * c + insert_y};
    }
}

}  // namespace dxfclean::dxf
