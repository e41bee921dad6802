#pragma once
// Stopping work from another thread or a signal. The working thread names the flag it watches;
// the work checks it at safe points (between the cleanup's steps, inside a few long loops of the
// passes and of import, where a stop leaves nothing half done that anyone will see) and throws
// RunCancelled there. Whoever stopped the work throws its copy of the drawing away, so a stop
// never has to undo anything.

#include <atomic>

namespace dxfclean {

// Thrown at a safe point once the run was asked to stop. Deliberately not a std::exception: the
// failure guard of the run ("OnClean エラー: ...") lets it through, since a stop is no failure.
struct RunCancelled {};

// Makes `flag` the stop request that cancel_point() checks on this thread while alive.
class CancelScope {
  public:
    explicit CancelScope(const std::atomic<bool>& flag);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

  private:
    const std::atomic<bool>* previous_;
};

// Throws RunCancelled when this thread's work has been asked to stop; without a CancelScope (the
// tests of the passes, the reading of a drop) it never throws. Costs one thread-local read and one load.
void cancel_point();

}  // namespace dxfclean
