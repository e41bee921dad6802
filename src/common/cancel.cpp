/*
 * Keeps one watched stop flag per thread; each scope saves the flag it replaces and restores it,
 * so nested scopes must end in reverse order.
 */
#include "common/cancel.hpp"

namespace dxfclean {
namespace {

thread_local const std::atomic<bool>* stop_request = nullptr;

}  // namespace

CancelScope::CancelScope(const std::atomic<bool>& flag) : previous_(stop_request) {
    stop_request = &flag;
}

CancelScope::~CancelScope() {
    stop_request = previous_;
}

void cancel_point() {
    if (stop_request && stop_request->load(std::memory_order_relaxed)) throw RunCancelled{};
}

}  // namespace dxfclean
