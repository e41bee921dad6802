#include "dxf/export.hpp"

#include <cmath>
#include <string>

#include "common/error.hpp"
#include "dxf/units.hpp"
#include "dxf/write/dxf_writer.hpp"
#include "dxf/write/dxf_writer_file.hpp"

namespace dxfclean::dxf {

namespace {

// A DXF file cannot hold NaN or infinities; refusing them beats writing a file no reader takes.
void check_finite(const std::string& filepath, const PathList& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].points.size() < 2) continue;
        for (const Point& p : paths[i].points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                throw Error("cannot write " + filepath + ": path " + std::to_string(i) +
                            " has a coordinate that is not a finite number");
    }
}

}  // namespace

void export2dxf(const std::string& filepath, const PathList& paths, std::int64_t insunits) {
    check_finite(filepath, paths);
    DxfDocument doc;
    doc.set_units(written_insunits(insunits));
    for (const Path& path : paths) {
        const std::vector<Point>& pts = path.points;
        if (pts.size() < 2) continue;
        if (pts.size() == 2 && !path.closed)
            doc.add_line({pts[0].x, pts[0].y, 0}, {pts[1].x, pts[1].y, 0});
        else
            doc.add_lwpolyline(pts, path.closed);
    }
    ReplacingFile file(filepath);
    TagWriter out([&file](std::string_view chunk) { file.write(chunk); });
    doc.write(out);
    out.finish();
    file.commit();
}

}  // namespace dxfclean::dxf
