#pragma once
// The cancel points of the cleanup run: common/cancel.hpp, which import shares.

#include "common/cancel.hpp"

namespace dxfclean::cleanup {

using dxfclean::CancelScope;
using dxfclean::cancel_point;
using dxfclean::RunCancelled;

}  // namespace dxfclean::cleanup
