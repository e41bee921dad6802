#pragma once
// The fixed objects of a written DXF file and their handles; entities follow from kFirstEntity.
// Internal to the DXF writer.

#include <cstdint>
#include <vector>

#include "dxf/write/dxf_writer_tags.hpp"

namespace dxfclean::dxf::handles {

constexpr std::uint64_t kBlockRecordTable = 0x1, kLayerTable = 0x2, kStyleTable = 0x3,
                        kLtypeTable = 0x5, kViewTable = 0x6, kUcsTable = 0x7, kVportTable = 0x8,
                        kAppidTable = 0x9, kDimstyleTable = 0xA;
constexpr std::uint64_t kRootDictionary = 0xC, kGroupDictionary = 0xD, kLayoutDictionary = 0x1A;
constexpr std::uint64_t kLayer0 = 0x10, kStyleStandard = 0x11, kAppidAcad = 0x12,
                        kLtypeByBlock = 0x14, kLtypeByLayer = 0x15, kLtypeContinuous = 0x16,
                        kDimstyleStandard = 0x27, kVportActive = 0x29;
constexpr std::uint64_t kPaperSpaceRecord = 0x1B, kPaperSpaceBlock = 0x1C, kPaperSpaceEnd = 0x1D,
                        kPaperLayout = 0x1E;
constexpr std::uint64_t kModelSpaceRecord = 0x1F, kModelSpaceBlock = 0x20, kModelSpaceEnd = 0x21,
                        kModelLayout = 0x22;
constexpr std::uint64_t kFirstEntity = 0x100;

}  // namespace dxfclean::dxf::handles

namespace dxfclean::dxf {

struct WrittenLayer;

// Sections that never change with the drawing, but for the layers: "0" first, the others with
// the handles from `first_layer_handle` on.
void write_classes(TagWriter& out);
void write_tables(TagWriter& out, const std::vector<WrittenLayer>& layers,
                  std::uint64_t first_layer_handle);
void write_blocks(TagWriter& out);
void write_objects(TagWriter& out);

}  // namespace dxfclean::dxf
