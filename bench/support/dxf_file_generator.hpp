#pragma once
// Large DXF files that look like a sheet of laser-cut parts, for import benchmarks: R2010 (AC1024)
// with handles, subclass markers and layers as CAD programs write them; part outlines as
// LWPOLYLINEs (some with bulges), holes as CIRCLEs, slots of LINEs and ARCs, engravings as SPLINEs,
// and repeated features as INSERTs of blocks (one of them nested). Deterministic for a seed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dxfclean::bench {

struct DxfFileOptions {
    std::size_t target_bytes = 50'000'000;  // the ASCII text stops growing once past this
    std::uint64_t seed = 1;
};

// The drawing as ASCII DXF text.
std::string generate_dxf_text(const DxfFileOptions& options);

// The same drawing as binary DXF.
std::string generate_dxf_binary(const DxfFileOptions& options);

}  // namespace dxfclean::bench
