#pragma once
// The reading of one drop in the background: the DXF files under the dropped names are collected,
// then read on every core, while the start window stays live. The window's thread polls how far
// the reading is, replays each file's console lines in collection order as soon as the files
// before it are done, may stop the reading, and takes the files read when it has ended.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/ordered_capture.hpp"
#include "dxf/import/import.hpp"

namespace dxfclean::app {

struct ReadFile {
    std::string path;
    dxf::ImportedDrawing drawing;  // its error says why a file could not be read
};

class IntakeJob {
  public:
    // Called on a reading thread before each file is read, with the file's index; lets a test slow
    // the reading down. Empty in normal use.
    using FileHook = std::function<void(std::size_t index)>;

    // Starts at once; `threads` 0 means one per core. `options` say what each file's import
    // leaves out.
    explicit IntakeJob(std::vector<std::string> names, unsigned threads = 0, FileHook hook = {},
                       dxf::ImportOptions options = {});
    // Stops the reading and waits for it: no reading outlives its job.
    ~IntakeJob();
    IntakeJob(const IntakeJob&) = delete;
    IntakeJob& operator=(const IntakeJob&) = delete;

    // Files being read go on to their end, none is started after this; returns at once.
    void cancel() { stop_.store(true); }

    // Once the collection is done: the DXF files found, in collection order.
    bool collected() const { return collected_.load(std::memory_order_acquire); }
    const std::vector<std::string>& files() const { return files_; }
    // Files read so far without a gap from the first; the reading has ended.
    std::size_t done_in_order();
    bool ended() const { return ended_.load(); }

    // Writes on the calling thread's console the lines of the collection and of every file done
    // in order that it has not written yet.
    void replay_ready();

    // After the end: the files read, in collection order (all of them, or those before the first
    // file the stop left unread). Call once.
    std::vector<ReadFile> take_files();

  private:
    void run(std::vector<std::string> names, unsigned threads);
    void read_files(unsigned threads);

    FileHook hook_;
    const dxf::ImportOptions options_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> collected_{false};
    std::atomic<bool> ended_{false};
    console::OrderedCapture collect_lines_;  // written before collected_ is set
    std::vector<std::string> files_;         // likewise

    std::mutex mutex_;  // guards the three below
    std::vector<ReadFile> read_;
    std::vector<console::OrderedCapture> lines_;
    std::vector<char> done_;

    bool collect_replayed_ = false;  // the window's thread only
    std::size_t replayed_ = 0;       // likewise
    std::thread thread_;
};

}  // namespace dxfclean::app
