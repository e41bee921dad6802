#pragma once
// The length unit of a drawing, as the header variable $INSUNITS codes it (1 inches, 2 feet,
// 4 millimetres, 6 metres, ...), turned into millimetres for output that needs a physical size.

#include <cstdint>

namespace dxfclean::dxf {

// Millimetres per drawing unit. Unitless drawings (code 0) and codes not known are taken as
// millimetres, the unit laser and CNC software assumes for them.
double millimetres_per_unit(std::int64_t insunits);

}  // namespace dxfclean::dxf
