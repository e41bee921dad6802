#pragma once
// Byte -> Unicode tables of the code pages that older DXF files use for their strings (generated
// by scripts/gen_codepage_tables.py). A 0 entry marks an undefined byte or byte pair.

#include <cstdint>

namespace dxfclean::dxf::tables {

// Bytes 0x80..0xFF of the single-byte code pages; 0x00..0x7F is ASCII in all of them.
extern const std::uint16_t kCp874High[128];
extern const std::uint16_t kCp1250High[128];
extern const std::uint16_t kCp1251High[128];
extern const std::uint16_t kCp1252High[128];
extern const std::uint16_t kCp1253High[128];
extern const std::uint16_t kCp1254High[128];
extern const std::uint16_t kCp1255High[128];
extern const std::uint16_t kCp1256High[128];
extern const std::uint16_t kCp1257High[128];
extern const std::uint16_t kCp1258High[128];
extern const std::uint16_t kCp437High[128];
extern const std::uint16_t kCp850High[128];
extern const std::uint16_t kMacRomanHigh[128];

// cp932 (Shift-JIS as Windows writes it): single bytes 0x80..0xFF (half-width katakana), and the
// byte pairs with a lead byte in 0x81..0x9F or 0xE0..0xFC and a trail byte in 0x40..0xFC, stored
// row by row in that order of lead bytes.
extern const std::uint16_t kCp932Single[128];
constexpr int kCp932TrailFirst = 0x40;
constexpr int kCp932TrailCount = 0xFC - 0x40 + 1;
extern const std::uint16_t kCp932Double[60 * kCp932TrailCount];

}  // namespace dxfclean::dxf::tables
