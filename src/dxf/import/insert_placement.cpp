/*
 * Reads the numbers of a block reference into an InsertPlacement and applies them to the paths of
 * the block, one array copy at a time. insert_placement does the reading once per reference;
 * place_copy then works from that result alone and changes the path it is given. Numbers that
 * decide x and y raise an error when readable but not finite, whereas z values are treated
 * leniently.
 */
#include "dxf/import/insert_placement.hpp"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "common/error.hpp"
#include "dxf/import/entity_points.hpp"
#include "dxf/import/proc_entity.hpp"
#include "dxf/read/tag_values.hpp"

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
    // An unreadable coordinate discards both, but an absent one just keeps its default while the
    // other is still used.
    if ((tx && !e.tag_real(*tx, p.x)) || (ty && !e.tag_real(*ty, p.y))) return {};
    if (tx && !std::isfinite(p.x)) throw_not_finite(e, *tx);
    if (ty && !std::isfinite(p.y)) throw_not_finite(e, *ty);
    return p;
}

std::uint64_t count_of(const Entity& e, int code) {
    const Tag* tag = e.find(code);
    std::int64_t value = 1;
    // Rejecting values below 1 before the cast keeps a negative count from becoming a huge
    // unsigned one: -3 counts as 1.
    if (!tag || !tag_int(*tag, e.doc().format(), value) || value < 1) return 1;
    return static_cast<std::uint64_t>(value);
}

std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Divides to test for overflow before multiplying. Without it, 2^40 columns by 2^40 rows would
    // wrap to 0 and look like no work at all.
    return a != 0 && b > kMax / a ? kMax : a * b;
}

}  // namespace

std::uint64_t InsertPlacement::copies() const {
    return times(columns, rows);
}

// Reads just the two counts, so it gives a number even for a reference whose placement would
// throw.
std::uint64_t insert_copies(const Entity& e) {
    return times(count_of(e, 70), count_of(e, 71));
}

InsertPlacement insert_placement(const Entity& e, const BlockRecord* block) {
    InsertPlacement p;
    const Point at = insertion_point(e);
    // z only matters out of the xy plane: a value there that cannot be used counts as absent,
    // as it always did.
    p.at = {at.x, at.y, lenient_number(e, 30)};
    p.x_scale = insert_number(e, 41, 1.0);
    p.y_scale = insert_number(e, 42, 1.0);
    const Tag* z_scale = e.find(43);
    double value;
    // Unlike the x and y scales, a z scale that is not finite leaves the default of 1 instead of
    // failing the import.
    if (z_scale && e.tag_real(*z_scale, value) && std::isfinite(value)) p.z_scale = value;
    p.rotation = insert_number(e, 50, 0.0) * kDegToRad;
    if (block) {
        // The error surfaces when a reference uses the block, so a bad base point in a block that
        // is not referenced does not stop the import here.
        if (block->base_not_finite) throw_not_finite(e, *block->base_not_finite);
        p.base = {block->base.x, block->base.y, block->base.z};
    }
    p.ocs = ocs_of_extrusion(extrusion_of(e));
    p.columns = count_of(e, 70);
    p.rows = count_of(e, 71);
    // Spacings are read only where they have an effect; a spacing that is not finite does not fail
    // a reference with a single column or row.
    if (p.columns > 1) p.column_spacing = insert_number(e, 44, 0.0);
    if (p.rows > 1) p.row_spacing = insert_number(e, 45, 0.0);
    return p;
}

// The order of steps matters. With base (1, 0), scales 2, rotation 90 degrees and insertion (10,
// 5), point (3, 0) becomes (2, 0), then (4, 0), then (0, 4), and ends at (10, 9). In column 1 with
// spacing 5 the offset turns to (0, 5), giving (10, 14).
void place_copy(WorkingPath& path, const InsertPlacement& p, std::uint64_t column,
                std::uint64_t row, bool keep_z) {
    std::vector<Point>& pts = path.points;
    std::vector<double>& z = path.z;
    const bool has_base = p.base.x != 0 || p.base.y != 0 || p.base.z != 0;
    if (has_base) {
        for (Point& q : pts) q = {q.x - p.base.x, q.y - p.base.y};
        if (p.base.z != 0) {
            // An empty z list means all zeros, so it is written out before the base is subtracted.
            z.resize(pts.size(), 0.0);
            for (double& v : z) v -= p.base.z;
        }
    }
    double at_x = p.at.x, at_y = p.at.y;
    if (column != 0 || row != 0) {
        // The array's offset turns with the reference but is not scaled.
        const double ox = static_cast<double>(column) * p.column_spacing;
        const double oy = static_cast<double>(row) * p.row_spacing;
        const double c = std::cos(p.rotation), s = std::sin(p.rotation);
        at_x += ox * c - oy * s;
        at_y += ox * s + oy * c;
    }
    transf_in_place(pts, at_x, at_y, p.x_scale, p.y_scale, p.rotation);
    // z matters if an enclosing reference asks for it or if this reference's own tilt is about to
    // mix it into x and y.
    const bool needs_z = keep_z || !p.ocs.world;
    if (needs_z && (!z.empty() || p.at.z != 0)) {
        z.resize(pts.size(), 0.0);
        for (double& v : z) v = v * p.z_scale + p.at.z;
    }
    if (!p.ocs.world) {
        // Without keep_z an empty z list stays empty, so z[i] must not be read; `flat` supplies 0
        // instead.
        const bool flat = z.empty();
        if (keep_z) z.resize(pts.size(), 0.0);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec3 w = p.ocs.to_world(pts[i].x, pts[i].y, flat ? 0.0 : z[i]);
            pts[i] = {w.x, w.y};
            if (keep_z) z[i] = w.z;
        }
    }
    // Swapping with an empty vector releases the storage, which clear() would keep.
    if (!keep_z) std::vector<double>().swap(z);
}

}  // namespace dxfclean::dxf
