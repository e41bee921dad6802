/*
 * Runs the "optimize" command from its arguments to its exit status. The arguments are parsed, the
 * sources collected and planned, and the planned files worked on by several threads while the
 * calling thread prints the outcomes in plan order. Workers hand over each outcome in its file's
 * slot, under one mutex. A missing input or a failed file does not stop the others; it only shows
 * in the exit status.
 */
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "cleanup/cancel.hpp"
#include "cli/args.hpp"
#include "cli/clean_options.hpp"
#include "cli/commands.hpp"
#include "cli/interrupt.hpp"
#include "cli/optimize_file.hpp"
#include "cli/optimize_plan.hpp"
#include "cli/optimize_report.hpp"
#include "cli/usage.hpp"
#include "cli/verbosity.hpp"
#include "common/console.hpp"

namespace dxfclean::cli {
namespace fs = std::filesystem;

namespace {

struct OptimizeArgs {
    std::optional<std::string> out_dir;
    // 0 stands for "not given": parse_jobs refuses 0, so parse_optimize_args can replace it with
    // the number of hardware threads.
    unsigned jobs = 0;
    bool json = false;
    bool require_closed = false;
    std::vector<OutputFormat> formats;  // DXF alone unless --format says otherwise
    std::vector<std::string> inputs;
    CleanOptions clean;
};

unsigned parse_jobs(const std::string& text) {
    unsigned jobs = 0;
    // from_chars stops at the first character that does not fit, so "8x" yields 8 with `end`
    // before the "x" and is refused by the comparison with the end of the text. An empty text, a
    // sign or a number too large for `unsigned` is refused as well.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (ec != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 1024)
        throw UsageError("-j: expected a number of jobs from 1 to 1024, not \"" + text + "\"");
    return jobs;
}

std::optional<OptimizeArgs> parse_optimize_args(const std::vector<std::string>& args) {
    OptimizeArgs parsed;
    ArgReader reader(args);
    while (reader.next()) {
        // No value means help was asked for; the arguments after it are not read.
        if (reader.is_help()) return std::nullopt;
        if (read_clean_option(reader, parsed.clean)) continue;
        if (reader.is_flag({"--json"})) {
            parsed.json = true;
        } else if (reader.is_flag({"--verbose"})) {
            set_verbose(true);
        } else if (reader.is_flag({"--require-closed"})) {
            parsed.require_closed = true;
        } else if (auto layers = reader.option({"--require-closed"})) {
            // Only "--require-closed=PATTERN" gets here: the bare flag is taken above.
            parsed.require_closed = true;
            for (std::string& p : parse_patterns("--require-closed", *layers))
                parsed.clean.closed_layers.push_back(std::move(p));
        } else if (auto dir = reader.option({"-o", "--output"})) {
            if (dir->empty()) throw UsageError("-o: empty folder name");
            parsed.out_dir = *dir;
        } else if (auto jobs = reader.option({"-j", "--jobs"})) {
            parsed.jobs = parse_jobs(*jobs);
        } else if (auto formats = reader.option({"--format"})) {
            // A format named twice is kept once, at its first place: the output path depends on
            // source, folder and format, so a repeat would write the same file again.
            for (OutputFormat format : parse_formats(*formats))
                if (std::find(parsed.formats.begin(), parsed.formats.end(), format) ==
                    parsed.formats.end())
                    parsed.formats.push_back(format);
        } else {
            parsed.inputs.push_back(reader.operand());
        }
    }
    if (parsed.inputs.empty()) throw UsageError("optimize: no file or folder given");
    if (parsed.formats.empty()) parsed.formats = {OutputFormat::dxf};
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound.
    if (parsed.jobs == 0) parsed.jobs = std::max(1u, std::thread::hardware_concurrency());
    return parsed;
}

// Names that do not exist are errors of the command line's author, beyond the collection line.
bool all_inputs_exist(const std::vector<std::string>& inputs) {
    // Goes on after a missing name, so that one run reports all of them.
    bool all = true;
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (!fs::exists(input, ec)) {
            console::trace(input + ": no such file or folder");
            all = false;
        }
    }
    return all;
}

bool prepare_out_dir(const std::optional<std::string>& out_dir) {
    if (!out_dir) return true;
    std::error_code ec;
    fs::create_directories(*out_dir, ec);
    // is_directory reuses `ec`, so the message below carries the error of whichever call failed,
    // or none when the path is simply no folder.
    if (!ec && fs::is_directory(*out_dir, ec)) return true;
    console::trace(*out_dir + ": cannot use as output folder" + (ec ? ": " + ec.message() : ""));
    return false;
}

std::vector<Source> collect(const std::vector<std::string>& inputs, bool json) {
    std::vector<Source> found;
    // The lines are held back until the collection is done. The inner block ends the redirection
    // first, so the replay does not go into the capture again.
    OrderedCapture lines;
    {
        console::ScopedSink scope(lines);
        found = collect_sources(inputs);
    }
    lines.replay(json);
    return found;
}

// Works on the files on `jobs` threads and prints their outcomes in the files' order as they
// become available. Returns false when some file failed; counts in `not_closed` the files saved
// with open paths or overlaps left.
bool process_in_order(const std::vector<PlannedFile>& files, unsigned jobs, bool json,
                      const CleanOptions& options, std::size_t& not_closed) {
    const std::size_t n = files.size();
    // One slot per file, filled by a worker and emptied by the printing loop, both holding
    // `mutex`.
    std::vector<std::optional<FileOutcome>> finished(n);
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<std::size_t> next{0};
    std::size_t workers_running = std::min<std::size_t>(jobs, n);
    OutputClaims claims(files);

    const auto work = [&] {
        // The first signal stops the files in progress at their next cancel point.
        const cleanup::CancelScope cancel(stop_request());
        while (!interrupted()) {
            // Hands each index to one worker, in rising order, without the mutex. Each worker
            // counts past the end once before it stops.
            const std::size_t i = next.fetch_add(1);
            if (i >= n) break;
            // Runs without the lock, so that files are worked on side by side; only storing the
            // outcome needs it.
            FileOutcome outcome = optimize_file(files[i], i, claims, options);
            std::lock_guard lock(mutex);
            finished[i] = std::move(outcome);
            changed.notify_all();
        }
        // A worker signs off after storing its last outcome, under the same mutex, so a printing
        // loop that sees no worker left also sees every outcome.
        std::lock_guard lock(mutex);
        --workers_running;
        changed.notify_all();
    };
    // Declared after all that the workers refer to, so the threads are joined before any of it is
    // destroyed.
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < workers_running; ++t) workers.emplace_back(work);

    // Files are taken in order, so once every worker has stopped, a file not finished by then
    // was never started (the run was interrupted).
    bool all_ok = true;
    for (std::size_t i = 0; i < n; ++i) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return finished[i].has_value() || workers_running == 0; });
        if (!finished[i]) break;
        const FileOutcome outcome = std::move(*finished[i]);
        // A moved-from optional still holds a value; the reset empties the slot once its outcome
        // is taken.
        finished[i].reset();
        // Printing happens outside the lock, so a slow console does not keep workers from storing
        // outcomes.
        lock.unlock();
        emit_outcome(outcome, json);
        all_ok = all_ok && outcome.ok;
        // Adds 1 for a saved file with something left open. Failed files are left to `all_ok`.
        not_closed += outcome.ok && !closes_completely(outcome);
    }
    return all_ok;
}

}  // namespace

int optimize_command(const std::vector<std::string>& args) {
    const std::optional<OptimizeArgs> parsed = parse_optimize_args(args);
    if (!parsed) {
        print_help(optimize_help());
        return exit_ok;
    }
    // A missing input makes the run end as failed, but the files that were found are still worked
    // on.
    bool ok = all_inputs_exist(parsed->inputs);
    if (!prepare_out_dir(parsed->out_dir)) return exit_failed;
    const Plan plan =
        plan_outputs(collect(parsed->inputs, parsed->json), parsed->out_dir, parsed->formats);
    if (plan.files.empty() && plan.skipped.empty()) console::trace("no DXF file found");
    for (const Plan::Skipped& skipped : plan.skipped)
        console::line(parsed->json ? skipped_json(skipped) : skipped_text(skipped));
    std::size_t not_closed = 0;
    // The call stands left of `&&` so that the files are processed even when `ok` is already
    // false.
    ok = process_in_order(plan.files, parsed->jobs, parsed->json, parsed->clean, not_closed) && ok;
    // The order of these checks ranks the exit statuses: interruption before failure, failure
    // before open paths.
    if (interrupted()) {
        console::trace("interrupted: files not started were left alone");
        return interrupted_status();
    }
    if (!ok) return exit_failed;
    if (parsed->require_closed && not_closed > 0) {
        console::trace("--require-closed: " + std::to_string(not_closed) +
                       (not_closed == 1 ? " file still has" : " files still have") +
                       " open paths or overlaps");
        return exit_not_closed;
    }
    return exit_ok;
}

}  // namespace dxfclean::cli
