// TABLES and BLOCKS of a written DXF file: the records every R2010 reader expects (layer "0",
// the standard line types, text style, dimension style, the application id ACAD) and the two
// layout blocks, all owned by their tables and block records.

#include "dxf/write/dxf_writer_handles.hpp"

#include <cstdlib>

#include "dxf/write/dxf_writer.hpp"

namespace dxfclean::dxf {

using namespace handles;

namespace {

// Opens a table; the caller writes the records and ENDTAB. The count must be kept in step with the
// records that follow, and the handle is the one those records name as their owner.
void table_head(TagWriter& out, const char* name, std::uint64_t handle, int count) {
    out.text(0, "TABLE");
    out.text(2, name);
    out.handle(5, handle);
    out.handle(330, 0);
    out.text(100, "AcDbSymbolTable");
    out.integer(70, count);
}

// Common start of a table record, up to its name and flags.
void record_head(TagWriter& out, const char* type, std::uint64_t handle, std::uint64_t table,
                 const char* subclass, std::string_view name, int handle_code = 5) {
    out.text(0, type);
    out.handle(handle_code, handle);
    out.handle(330, table);
    out.text(100, "AcDbSymbolTableRecord");
    out.text(100, subclass);
    out.text(2, name);
    out.integer(70, 0);
}

// Writes the single viewport "*Active", the one a reader opens the drawing with. Its view is
// fixed, centred on (5,5), and does not follow the extents of the drawing.
void vport_table(TagWriter& out) {
    table_head(out, "VPORT", kVportTable, 1);
    record_head(out, "VPORT", kVportActive, kVportTable, "AcDbViewportTableRecord", "*Active");
    out.point(10, 0.0, 0.0);       // lower left
    out.point(11, 1.0, 1.0);       // upper right
    out.point(12, 5.0, 5.0);       // view centre
    out.point(13, 0.0, 0.0);       // snap base
    out.point(14, 1.0, 1.0);       // snap spacing
    out.point(15, 1.0, 1.0);       // grid spacing
    out.point(16, 0.0, 0.0, 1.0);  // view direction
    out.point(17, 0.0, 0.0, 0.0);  // view target
    out.real(40, 12.0);
    out.real(41, 1.5);
    out.real(42, 50.0);
    for (int code : {43, 44, 50, 51}) out.real(code, 0.0);
    // Spelling out the first pair gives the list its element type; the bare braces after it
    // convert to that type.
    for (auto [code, value] :
         {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
        out.integer(code, value);
    out.text(0, "ENDTAB");
}

// Writes the three standard line types. Code 73 gives the number of dash elements, so with 0 no
// element follows it. A type added to the array also needs the count of 3 raised.
void ltype_table(TagWriter& out) {
    table_head(out, "LTYPE", kLtypeTable, 3);
    const struct {
        const char* name;
        std::uint64_t handle;
        const char* description;
    } types[] = {{"ByBlock", kLtypeByBlock, ""},
                 {"ByLayer", kLtypeByLayer, ""},
                 {"Continuous", kLtypeContinuous, "Solid line"}};
    for (const auto& t : types) {
        record_head(out, "LTYPE", t.handle, kLtypeTable, "AcDbLinetypeTableRecord", t.name);
        out.text(3, t.description);
        out.integer(72, 65);
        out.integer(73, 0);
        out.real(40, 0.0);
    }
    out.text(0, "ENDTAB");
}

void layer_table(TagWriter& out, const std::vector<WrittenLayer>& layers,
                 std::uint64_t first_handle) {
    table_head(out, "LAYER", kLayerTable, static_cast<int>(layers.size()));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const WrittenLayer& layer = layers[i];
        // Layer "0" keeps its fixed handle and the others follow on from first_handle. With 3
        // entities first_handle is 0x103, so the layer at index 1 gets 0x103 and the one at index
        // 2 gets 0x104.
        record_head(out, "LAYER", i == 0 ? kLayer0 : first_handle + i - 1, kLayerTable,
                    "AcDbLayerTableRecord", layer.name);
        // A true colour goes under 420, with index 7 under 62 for readers that know only indexed
        // colours. Otherwise the value is itself the index and 62 is enough.
        if (layer.color.is_true) {
            out.integer(62, 7);
            out.integer(420, static_cast<long long>(layer.color.value));
        } else {
            out.integer(62, static_cast<long long>(layer.color.value));
        }
        // The line type is referred to by name, so it must match a record of the LTYPE table.
        out.text(6, "Continuous");
        out.integer(370, -3);
    }
    out.text(0, "ENDTAB");
}

// Writes the one text style, "Standard". A height of 0 under code 40 means the style fixes no
// height, and code 3 names the font.
void style_table(TagWriter& out) {
    table_head(out, "STYLE", kStyleTable, 1);
    record_head(out, "STYLE", kStyleStandard, kStyleTable, "AcDbTextStyleTableRecord", "Standard");
    out.real(40, 0.0);
    out.real(41, 1.0);
    out.real(50, 0.0);
    out.integer(71, 0);
    out.real(42, 2.5);
    out.text(3, "txt");
    out.text(4, "");
    out.text(0, "ENDTAB");
}

// A table without records still gets its head, with count 0, and its ENDTAB, so its handle exists
// in the file.
void empty_table(TagWriter& out, const char* name, std::uint64_t handle) {
    table_head(out, name, handle, 0);
    out.text(0, "ENDTAB");
}

void appid_table(TagWriter& out) {
    table_head(out, "APPID", kAppidTable, 1);
    record_head(out, "APPID", kAppidAcad, kAppidTable, "AcDbRegAppTableRecord", "ACAD");
    out.text(0, "ENDTAB");
}

// This table differs from the others in two ways: a further subclass marker stands between the
// head and the first record, and the record has its handle under 105, because code 5 has another
// meaning inside a DIMSTYLE.
void dimstyle_table(TagWriter& out) {
    table_head(out, "DIMSTYLE", kDimstyleTable, 1);
    out.text(100, "AcDbDimStyleTable");
    record_head(out, "DIMSTYLE", kDimstyleStandard, kDimstyleTable, "AcDbDimStyleTableRecord",
                "Standard", 105);
    out.text(0, "ENDTAB");
}

// Writes the records that own the contents of the model and paper space. Each points to its layout
// with 340, and that layout points back with 330, so the two handles must be changed together.
void block_record_table(TagWriter& out) {
    table_head(out, "BLOCK_RECORD", kBlockRecordTable, 2);
    const struct {
        const char* name;
        std::uint64_t handle, layout;
    } records[] = {{"*Model_Space", kModelSpaceRecord, kModelLayout},
                   {"*Paper_Space", kPaperSpaceRecord, kPaperLayout}};
    for (const auto& r : records) {
        // The fields are written out here rather than through record_head(), which would put code
        // 70 straight after the name, where this record has its layout handle.
        out.text(0, "BLOCK_RECORD");
        out.handle(5, r.handle);
        out.handle(330, kBlockRecordTable);
        out.text(100, "AcDbSymbolTableRecord");
        out.text(100, "AcDbBlockTableRecord");
        out.text(2, r.name);
        out.handle(340, r.layout);
        out.integer(70, 0);
        out.integer(280, 1);
        out.integer(281, 0);
    }
    out.text(0, "ENDTAB");
}

// Writes a BLOCK and its ENDBLK with nothing between them; the drawing's entities go to the
// ENTITIES section and name the model space record as their owner. Both ends are owned by the
// block record, not by each other, and each has its own handle. The name must equal that of the
// block record.
void layout_block(TagWriter& out, const char* name, std::uint64_t record, std::uint64_t begin,
                  std::uint64_t end, bool paper) {
    out.text(0, "BLOCK");
    out.handle(5, begin);
    out.handle(330, record);
    out.text(100, "AcDbEntity");
    // Code 67 marks an object of the paper space; leaving it out means the model space. Both ends
    // of the block need it.
    if (paper) out.integer(67, 1);
    out.text(8, "0");
    out.text(100, "AcDbBlockBegin");
    out.text(2, name);
    out.integer(70, 0);
    out.point(10, 0.0, 0.0, 0.0);
    out.text(3, name);
    out.text(1, "");
    out.text(0, "ENDBLK");
    out.handle(5, end);
    out.handle(330, record);
    out.text(100, "AcDbEntity");
    if (paper) out.integer(67, 1);
    out.text(8, "0");
    out.text(100, "AcDbBlockEnd");
}

}  // namespace

// Writes the tables in a fixed order, with the line types ahead of the layers that name them. Only
// the layer table depends on the drawing, and first_layer_handle must lie past the last entity
// handle.
void write_tables(TagWriter& out, const std::vector<WrittenLayer>& layers,
                  std::uint64_t first_layer_handle) {
    out.text(0, "SECTION");
    out.text(2, "TABLES");
    vport_table(out);
    ltype_table(out);
    layer_table(out, layers, first_layer_handle);
    style_table(out);
    empty_table(out, "VIEW", kViewTable);
    empty_table(out, "UCS", kUcsTable);
    appid_table(out);
    dimstyle_table(out);
    block_record_table(out);
    out.text(0, "ENDSEC");
}

void write_blocks(TagWriter& out) {
    out.text(0, "SECTION");
    out.text(2, "BLOCKS");
    layout_block(out, "*Model_Space", kModelSpaceRecord, kModelSpaceBlock, kModelSpaceEnd, false);
    layout_block(out, "*Paper_Space", kPaperSpaceRecord, kPaperSpaceBlock, kPaperSpaceEnd, true);
    out.text(0, "ENDSEC");
}

}  // namespace dxfclean::dxf
