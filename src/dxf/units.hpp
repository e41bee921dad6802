#pragma once
// The length unit of a drawing, as the header variable $INSUNITS codes it (1 inches, 2 feet,
// 4 millimetres, 6 metres, ...), turned into millimetres for output that needs a physical size.

#include <cstdint>

namespace dxfclean::dxf {

// Millimetres per drawing unit. Unitless drawings (code 0) and codes not known are taken as
// millimetres, the unit laser and CNC software assumes for them.
double millimetres_per_unit(std::int64_t insunits);

// The $INSUNITS code a written file gets for a drawing read with code `insunits`: the same unit
// when it is one of the known codes, millimetres (4) for unitless drawings and unknown codes, so
// that a drawing in inches is not saved as one in millimetres.
std::int64_t written_insunits(std::int64_t insunits);

// Whether the code names an imperial unit (inches, feet, miles, yards and their survey forms),
// which the header's $MEASUREMENT says beside it.
bool is_imperial_unit(std::int64_t insunits);

}  // namespace dxfclean::dxf
