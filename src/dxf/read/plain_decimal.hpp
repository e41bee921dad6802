#pragma once
// The decimal numbers DXF writers put in nearly every value ("-12.375", "0.5", "1e-05"), read
// exactly as std::from_chars reads them but several times faster, since a file is mostly such
// numbers. Anything else is left to std::from_chars.

#include <string_view>

namespace dxfclean::dxf {

// `text` of the form [-]digits[.digits][(e|E)[+|-]digits], at most 17 characters, whose digits
// make an integer below 2^53 and whose power of ten is at most 22 either way: true with the
// correctly rounded double in `out`. False for anything else; `out` is then unchanged.
bool read_plain_decimal(std::string_view text, double& out);

}  // namespace dxfclean::dxf
