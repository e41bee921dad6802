#pragma once
// The batch tool keeps each file's console output with common/ordered_capture.hpp.

#include "common/ordered_capture.hpp"

namespace dxfclean::cli {

using console::OrderedCapture;

}  // namespace dxfclean::cli
