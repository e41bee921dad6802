#pragma once
// How the C library's allocator keeps and returns freed memory. The optimisation run builds and
// frees tables of tens of megabytes step after step; served afresh by the system each time, their
// pages cost more than the steps' own work on a large drawing.

namespace dxfclean::memory {

// Makes memory freed by one step serve the next instead of going back to the system. Called once
// at start, before anything is allocated on other threads.
void keep_freed_memory();

// Lets every thread allocate from the one heap that keeps freed memory. A thread of its own
// otherwise gets heaps of at most 64 MB, from which larger blocks cannot be served or kept: a
// run on a worker thread would fault the pages of every large table in again. Called once at
// start, before any other thread exists; for programs whose heavy work runs on a worker thread.
void share_one_heap();

// Gives the freed memory kept so far back to the system: for a program that stays open when a
// burst of work has ended.
void give_back_freed_memory();

}  // namespace dxfclean::memory
