/*
 * Collects file names on a background thread, then imports them on several workers while another
 * thread polls for results. Console output is captured per file and kept beside its result, so it
 * can be replayed in collection order whichever worker finishes first. The result lists are sized
 * before collected_ is set, and the polling methods return early until then. take_files comes
 * last, since it moves the results out.
 */
#include "app/intake_job.hpp"

#include <algorithm>
#include <exception>

#include "common/console.hpp"
#include "dxf/collect.hpp"

namespace dxfclean::app {
namespace {

dxf::ImportedDrawing import_file(const std::string& filename, const dxf::ImportOptions& options) {
    try {
        return dxf::import_drawing(filename, {}, options);
    } catch (const std::exception& e) {
        // Import reports its own failures; this only keeps one bad file from ending the drop.
        console::trace_exception(e);
        dxf::ImportedDrawing failed;
        failed.error = e.what();
        return failed;
    }
}

}  // namespace

IntakeJob::IntakeJob(std::vector<std::string> names, unsigned threads, FileHook hook,
                     dxf::ImportOptions options)
    : hook_(std::move(hook)), options_(options) {
    // Started in the body, once the other members are initialised, since run uses them at once.
    thread_ = std::thread(&IntakeJob::run, this, std::move(names), threads);
}

IntakeJob::~IntakeJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

void IntakeJob::run(std::vector<std::string> names, unsigned threads) {
    {
        console::ScopedSink recorded(collect_lines_);
        dxf::coll_dxf(names, files_);
    }
    {
        std::lock_guard lock(mutex_);
        read_.resize(files_.size());
        lines_.resize(files_.size());
        done_.assign(files_.size(), 0);
    }
    // The release pairs with the acquire in collected(), so a thread that sees true also sees the
    // finished files_ and collect_lines_, which have no lock.
    collected_.store(true, std::memory_order_release);
    read_files(threads);
    ended_.store(true);
}

void IntakeJob::read_files(unsigned threads) {
    const std::size_t n = files_.size();
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The stop is checked before a file is taken, so the files taken are always read: those
        // read form a run from the first file on.
        while (!stop_.load()) {
            const std::size_t i = next.fetch_add(1);
            if (i >= n) break;
            if (hook_) hook_(i);
            console::OrderedCapture lines;
            ReadFile file{files_[i], {}};
            {
                console::ScopedSink recorded(lines);
                file.drawing = import_file(files_[i], options_);
            }
            std::lock_guard lock(mutex_);
            read_[i] = std::move(file);
            lines_[i] = std::move(lines);
            done_[i] = 1;
        }
    };
    std::vector<std::thread> workers;
    const std::size_t count = std::min<std::size_t>(threads, n);
    // Starts at 1 because this thread works too: 8 threads and 3 files give count 3, so two extra
    // workers.
    for (std::size_t t = 1; t < count; ++t) workers.emplace_back(work);
    if (count > 0) work();
    for (std::thread& worker : workers) worker.join();
}

std::size_t IntakeJob::done_in_order() {
    if (!collected()) return 0;
    std::lock_guard lock(mutex_);
    // Files before replayed_ are known to be done; from 0, flags 1, 1, 0, 1 give 2, as counting
    // ends at the gap.
    std::size_t k = replayed_;
    while (k < done_.size() && done_[k]) ++k;
    return k;
}

void IntakeJob::replay_ready() {
    if (!collected()) return;
    if (!collect_replayed_) {
        collect_lines_.replay();
        collect_replayed_ = true;
    }
    std::vector<console::OrderedCapture> ready;
    {
        std::lock_guard lock(mutex_);
        while (replayed_ < done_.size() && done_[replayed_])
            ready.push_back(std::move(lines_[replayed_++]));
    }
    // Replayed after the lock is released, so console output does not hold up workers storing
    // results.
    for (const console::OrderedCapture& lines : ready) lines.replay();
}

std::vector<ReadFile> IntakeJob::take_files() {
    if (thread_.joinable()) thread_.join();
    replay_ready();
    std::lock_guard lock(mutex_);
    std::size_t k = 0;
    while (k < done_.size() && done_[k]) ++k;
    // Drops the entries from the first unread file on, which a stop left empty.
    read_.resize(k);
    return std::move(read_);
}

}  // namespace dxfclean::app
