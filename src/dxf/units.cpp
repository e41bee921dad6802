#include "dxf/units.hpp"

#include <array>

namespace dxfclean::dxf {
namespace {

// Indexed by the $INSUNITS code.
constexpr std::array<double, 25> millimetres = {
    1.0,                          //  0 unitless: taken as millimetres
    25.4,                         //  1 inch
    304.8,                        //  2 foot
    1609344.0,                    //  3 mile
    1.0,                          //  4 millimetre
    10.0,                         //  5 centimetre
    1000.0,                       //  6 metre
    1e6,                          //  7 kilometre
    25.4e-6,                      //  8 microinch
    0.0254,                       //  9 mil
    914.4,                        // 10 yard
    1e-7,                         // 11 ångström
    1e-6,                         // 12 nanometre
    1e-3,                         // 13 micrometre
    100.0,                        // 14 decimetre
    1e4,                          // 15 decametre
    1e5,                          // 16 hectometre
    1e12,                         // 17 gigametre
    1.495978707e14,               // 18 astronomical unit
    9.4607304725808e18,           // 19 light year
    3.0856775814913673e19,        // 20 parsec
    1200.0 / 3937.0 * 1000.0,     // 21 US survey foot
    1000.0 / 39.37,               // 22 US survey inch
    3600.0 / 3937.0 * 1000.0,     // 23 US survey yard
    6336000.0 / 3937.0 * 1000.0,  // 24 US survey mile
};

// Indexed by the $INSUNITS code, as above.
constexpr std::array<std::string_view, 25> names = {
    "",      "in",  "ft", "mi",  "mm", "cm", "m",  "km", "uin", "mil", "yd",  "angstrom", "nm",
    "um",    "dm",  "dam", "hm", "Gm", "au", "ly", "pc", "us_survey_ft", "us_survey_in",
    "us_survey_yd", "us_survey_mi",
};

}  // namespace

std::string_view unit_name(std::int64_t insunits) {
    if (insunits < 0 || insunits >= static_cast<std::int64_t>(names.size())) return {};
    return names[static_cast<std::size_t>(insunits)];
}

std::int64_t written_insunits(std::int64_t insunits) {
    constexpr std::int64_t millimetre_code = 4;
    const bool known = insunits >= 1 && insunits < static_cast<std::int64_t>(millimetres.size());
    return known ? insunits : millimetre_code;
}

bool is_imperial_unit(std::int64_t insunits) {
    switch (insunits) {
        case 1: case 2: case 3: case 8: case 9: case 10: case 21: case 22: case 23: case 24:
            return true;
        default:
            return false;
    }
}

double millimetres_per_unit(std::int64_t insunits) {
    if (insunits < 0 || insunits >= static_cast<std::int64_t>(millimetres.size())) return 1.0;
    return millimetres[static_cast<std::size_t>(insunits)];
}

}  // namespace dxfclean::dxf
