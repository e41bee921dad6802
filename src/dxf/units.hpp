#pragma once
// The length unit of a drawing, as the header variable $INSUNITS codes it (1 inches, 2 feet,
// 4 millimetres, 6 metres, ...), turned into millimetres for output that needs a physical size.

#include <cstdint>
#include <string_view>

namespace dxfclean::dxf {

// Millimetres per drawing unit. Unitless drawings (code 0) and codes not known are taken as
// millimetres, the unit laser and CNC software assumes for them.
double millimetres_per_unit(std::int64_t insunits);

// The $INSUNITS code a written file gets for a drawing read with code `insunits`: the same unit
// when it is one of the known codes, millimetres (4) for unitless drawings and unknown codes, so
// that a drawing in inches is not saved as one in millimetres.
std::int64_t written_insunits(std::int64_t insunits);

// A short name of the unit the code gives ("mm", "in", "m", ...), for reports; empty for
// unitless drawings (code 0) and codes not known.
std::string_view unit_name(std::int64_t insunits);

// Whether the code names an imperial unit (inches, feet, miles, yards and their survey forms),
// which the header's $MEASUREMENT says beside it.
bool is_imperial_unit(std::int64_t insunits);

}  // namespace dxfclean::dxf
