// CLASSES and OBJECTS of a written DXF file: the root dictionary with the group and layout
// dictionaries, and one layout for the model space and one for the paper space, each pointing
// back to its block record.

#include "dxf/write/dxf_writer_handles.hpp"

namespace dxfclean::dxf {

using namespace handles;

namespace {

// One name in a dictionary and the handle of the object it leads to.
struct Entry {
    const char* name;
    std::uint64_t handle;
};

// Writes a dictionary with its entries as pairs, each name (3) directly followed by its handle
// (350). An empty list leaves a valid dictionary with no names.
void dictionary(TagWriter& out, std::uint64_t handle, std::uint64_t owner,
                std::initializer_list<Entry> entries) {
    out.text(0, "DICTIONARY");
    out.handle(5, handle);
    out.handle(330, owner);
    out.text(100, "AcDbDictionary");
    out.integer(281, 1);
    for (const Entry& e : entries) {
        out.text(3, e.name);
        out.handle(350, e.handle);
    }
}

// Writes the plot settings part of a layout. The last two parameters come out in reverse order:
// plot_type under code 74, then paper_units under 75.
void plot_settings(TagWriter& out, int flags, int paper_units, int plot_type) {
    out.text(100, "AcDbPlotSettings");
    out.text(1, "");
    out.text(2, "none_device");
    out.text(4, "");
    out.text(6, "");
    for (int code = 40; code <= 49; ++code) out.real(code, 0.0);
    out.real(140, 0.0);
    out.real(141, 0.0);
    out.real(142, 1.0);
    out.real(143, 1.0);
    out.integer(70, flags);
    out.integer(72, 0);
    out.integer(73, 0);
    out.integer(74, plot_type);
    out.text(7, "");
    out.integer(75, paper_units);
    out.integer(76, 0);
    out.integer(77, 2);
    out.integer(78, 300);
    out.real(147, 1.0);
    out.real(148, 0.0);
    out.real(149, 0.0);
}

// Writes one layout in two parts, each opened by its subclass marker. Codes 1, 70 and 76 occur in
// both parts with different meanings, so the values must stay under their own marker. Code 330
// also comes twice: first the owning dictionary, at the end the block record.
void layout(TagWriter& out, std::uint64_t handle, const char* name, int tab, int flags,
            int paper_units, int plot_type, std::uint64_t block_record) {
    out.text(0, "LAYOUT");
    out.handle(5, handle);
    out.handle(330, kLayoutDictionary);
    plot_settings(out, flags, paper_units, plot_type);
    out.text(100, "AcDbLayout");
    out.text(1, name);
    out.integer(70, 1);
    out.integer(71, tab);
    out.point(10, 0.0, 0.0);  // limits
    out.point(11, 420.0, 297.0);
    out.point(12, 0.0, 0.0, 0.0);  // insertion base
    out.point(14, 0.0, 0.0, 0.0);  // extents
    out.point(15, 0.0, 0.0, 0.0);
    out.real(146, 0.0);            // elevation
    out.point(13, 0.0, 0.0, 0.0);  // UCS origin and axes
    out.point(16, 1.0, 0.0, 0.0);
    out.point(17, 0.0, 1.0, 0.0);
    out.integer(76, 0);
    out.handle(330, block_record);
}

}  // namespace

// The section is opened and closed with no class record between.
void write_classes(TagWriter& out) {
    out.text(0, "SECTION");
    out.text(2, "CLASSES");
    out.text(0, "ENDSEC");
}

void write_objects(TagWriter& out) {
    out.text(0, "SECTION");
    out.text(2, "OBJECTS");
    // The root dictionary comes first in the section, where readers look for it, and has owner 0
    // because nothing contains it.
    dictionary(out, kRootDictionary, 0,
               {{"ACAD_GROUP", kGroupDictionary}, {"ACAD_LAYOUT", kLayoutDictionary}});
    dictionary(out, kGroupDictionary, kRootDictionary, {});
    // These handles must be the ones the two layouts below are written with, and the ones their
    // block records point to.
    dictionary(out, kLayoutDictionary, kRootDictionary,
               {{"Model", kModelLayout}, {"Layout1", kPaperLayout}});
    layout(out, kModelLayout, "Model", 0, 1712, 0, 0, kModelSpaceRecord);
    layout(out, kPaperLayout, "Layout1", 1, 688, 16, 5, kPaperSpaceRecord);
    out.text(0, "ENDSEC");
}

}  // namespace dxfclean::dxf
