/*
 * Trims the ends of paths that other paths cover, one turn per path and iteration, and tells which
 * paths a repeated iteration can leave out. begin_iteration must come before the first turn, since
 * it creates the hash that every candidate search reads. With the grid enabled, each end keeps a
 * list of candidate paths and clock stamps show what changed lately; otherwise the hash alone
 * supplies candidates and dirty flags mark the paths to visit. In both modes a trim refreshes the
 * path's ends and reference box at once, so later tests read current geometry.
 */
#include "cleanup/trim/trim_turns.hpp"

#include <algorithm>
#include <limits>

#include "cleanup/pass3.hpp"
#include "common/error.hpp"

namespace dxfclean::cleanup {
namespace {

// Exact, without a tolerance: an end's candidate list is looked up from these values, so an end
// that compares equal can keep its list.
bool same_end(const TrimEnd& a, const TrimEnd& b) {
    return a.present == b.present && a.a1 == b.a1 && a.a2 == b.a2 && a.reach == b.reach;
}

}  // namespace

TrimTurns::TrimTurns(PathList& paths, double tol, double cell_size,
                     const std::vector<char>* part)
    : paths_(paths),
      part_(part),
      tol_(tol),
      cell_size_(cell_size),
      grid_(paths, tol, part),
      filter_(tol),
      probe_(tol),
      trimmed_at_(paths.size(), 0),
      trimmed_flag_(paths.size(), 0),
      dirty_(paths.size(), 1) {
    ref_boxes_.resize(paths.size());
    ends_.resize(paths.size());
    for (std::size_t j = 0; j < paths.size(); ++j) {
        // Such a path keeps default ends with neither present, so run returns 0 for it.
        if (part && !(*part)[j]) continue;  // never looked at
        ref_boxes_[j] = reference_box(paths[j].points);
        ends_[j] = find_ends(paths[j].points, tol);
    }
    if (grid_.enabled()) list_all_ends();
}

void TrimTurns::list_all_ends() {
    lists_.assign(paths_.size() * 2, Run{});
    struct Place {
        std::uint64_t key;
        std::uint32_t end;  // 2 x + 0 or 1
    };
    std::vector<Place> places;
    for (std::size_t x = 0; x < paths_.size(); ++x) {
        if (paths_[x].closed || paths_[x].points.size() < 2) continue;
        if (ends_[x].last.present)
            places.push_back({grid_.place(ends_[x].last.a2), static_cast<std::uint32_t>(2 * x)});
        if (ends_[x].first.present)
            places.push_back(
                {grid_.place(ends_[x].first.a2), static_cast<std::uint32_t>(2 * x + 1)});
    }
    std::sort(places.begin(), places.end(),
              [](const Place& p, const Place& q) { return p.key < q.key; });
    // Code 7 unpacks to path 3 and end 1, its first end. The sorting decides only where the runs
    // lie in the pool, not what each one holds.
    for (const Place& p : places) list_end(p.end / 2, static_cast<int>(p.end % 2));
}

// Appends a new run to the pool and points the end at it; a run from an earlier call stays behind
// unused.
void TrimTurns::list_end(std::size_t x, int end) {
    const TrimEnd& e = end == 0 ? ends_[x].last : ends_[x].first;
    Run& run = lists_[2 * x + static_cast<std::size_t>(end)];
    // Reset before the test, so that an end no longer present loses its old candidates.
    run = Run{};
    if (!e.present) return;
    found_.clear();
    grid_.near(e.a2, {e.a2.x - e.a1.x, e.a2.y - e.a1.y}, e.reach, found_);
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    // Begin and size are 32-bit, so the check has to come before anything is appended.
    if (pool_.size() + found_.size() >= std::numeric_limits<std::uint32_t>::max())
        throw Error("too many candidates for the end trimming");
    run.begin = static_cast<std::uint32_t>(pool_.size());
    for (std::size_t j : found_)
        if (j != x) pool_.push_back(static_cast<std::uint32_t>(j));
    run.size = static_cast<std::uint32_t>(pool_.size() - run.begin);
}

void TrimTurns::begin_iteration() {
    ++iteration_;
    // Each turn raises the clock before trimming, so a stamp above start_ belongs to this
    // iteration, and one above previous_start_ to this or the last. If the last began at clock 10,
    // its first turn stamps 11.
    previous_start_ = start_;
    start_ = clock_;
    was_trimmed_.swap(trimmed_);
    trimmed_.clear();
    // Paths are trimmed only in their own turns, so the list is in ascending order.
    if (hash_)
        hash_->refresh(paths_, was_trimmed_);
    else
        hash_.emplace(paths_, cell_size_, part_);
    for (std::size_t t : was_trimmed_) trimmed_flag_[t] = 0;
    if (iteration_ == 0 || grid_.enabled()) return;
    std::fill(dirty_.begin(), dirty_.end(), 0);
    // A path trimmed last time, and every path that now has it as a candidate.
    for (std::size_t t : was_trimmed_) {
        dirty_[t] = 1;
        hash_->candidates(t, found_);
        for (std::size_t x : found_)
            if (!dirty_[x] && may_be_trimmed_by(x, t)) dirty_[x] = 1;
    }
}

// Reads the stored ends of x and box of t, so both must be refreshed after a trim before this is
// called.
bool TrimTurns::may_be_trimmed_by(std::size_t x, std::size_t t) {
    if (x == t || paths_[x].closed || !probe_.set_ends(ends_[x])) return false;
    return probe_.may_trim(paths_[t].points, ref_boxes_[t]);
}

bool TrimTurns::needs_turn(std::size_t i) {
    if (iteration_ == 0) return true;
    if (!grid_.enabled()) return dirty_[i] != 0;
    if (!ends_[i].last.present && !ends_[i].first.present) return false;
    // Trimmed in the last iteration, or a path that may now cover one of its ends changed since
    // that iteration began: whether before or after this path's last turn, its end points, which
    // decide the hash candidates, have changed since.
    if (trimmed_at_[i] > previous_start_) return true;
    bool ends_set = false;
    for (std::size_t end = 0; end < 2; ++end) {
        const Run run = lists_[2 * i + end];
        for (std::uint32_t k = run.begin; k < run.begin + run.size; ++k) {
            const std::size_t j = pool_[k];
            // Path j has kept its shape since the last iteration began, so it gives no new reason
            // for a turn.
            if (trimmed_at_[j] <= previous_start_) continue;
            if (!ends_set) {
                probe_.set_ends(ends_[i]);
                ends_set = true;
            }
            if (probe_.may_trim(paths_[j].points, ref_boxes_[j])) return true;
        }
    }
    return false;
}

void TrimTurns::gather(std::size_t i, std::size_t from) {
    cands_.clear();
    if (!grid_.enabled()) {
        hash_->candidates(i, cands_);
    } else {
        for (std::size_t end = 0; end < 2; ++end) {
            const Run run = lists_[2 * i + end];
            for (std::uint32_t k = run.begin; k < run.begin + run.size; ++k)
                if (hash_->is_candidate(i, pool_[k])) cands_.push_back(pool_[k]);
        }
        // A path listed for both ends was added twice; the cut at `from` below also needs
        // ascending order.
        std::sort(cands_.begin(), cands_.end());
        cands_.erase(std::unique(cands_.begin(), cands_.end()), cands_.end());
    }
    if (from > 0)
        cands_.erase(cands_.begin(), std::lower_bound(cands_.begin(), cands_.end(), from));
}

long long TrimTurns::run(std::size_t i) {
    total_ = 0;
    ++clock_;
    if (!filter_.set_ends(ends_[i])) return 0;
    std::size_t from = 0;
    while (true) {
        gather(i, from);
        bool trimmed = false;
        for (std::size_t j : cands_) {
            const Outcome outcome = try_trim(i, j);
            if (outcome == Outcome::finished) return total_;
            // The hash's candidates do not depend on path i's ends; the lists do.
            if (outcome == Outcome::trimmed && grid_.enabled()) {
                // Path i's lists may have changed, so candidates are gathered again beyond j. With
                // 2, 5 and 9 and a trim by 5, from becomes 6: 9 stays, newly listed paths above 5
                // join, and none is tried twice.
                from = j + 1;
                trimmed = true;
                break;
            }
        }
        if (!trimmed) return total_;
    }
}

TrimTurns::Outcome TrimTurns::try_trim(std::size_t i, std::size_t j) {
    const unsigned attempts = filter_.attempts(paths_[j].points, ref_boxes_[j]);
    if (attempts == 0) return Outcome::kept;
    const std::size_t points_before = paths_[i].points.size();
    const int removed = trim_overlap(paths_, i, j, tol_, attempts);
    if (removed == 0) return Outcome::kept;
    total_ += removed;
    ++counts_.ends_trimmed;
    counts_.points_removed += points_before - paths_[i].points.size();
    ref_boxes_[i] = reference_box(paths_[i].points);
    const PathEnds before = ends_[i];
    ends_[i] = find_ends(paths_[i].points, tol_);
    trimmed_at_[i] = clock_;
    // Several trims in one turn list the path once, so the next hash refresh gets no duplicates.
    if (!trimmed_flag_[i]) {
        trimmed_flag_[i] = 1;
        trimmed_.push_back(i);
    }
    if (grid_.enabled()) {
        // Look up again the ends that moved (the trimmed one, and the other only on a path so
        // short that its end segment reached into what was cut).
        if (!same_end(before.last, ends_[i].last)) list_end(i, 0);
        if (!same_end(before.first, ends_[i].first)) list_end(i, 1);
    } else {
        mark_later_turns(i);
    }
    // The filter must hold the new ends before the next candidate is tested.
    return filter_.set_ends(ends_[i]) ? Outcome::trimmed : Outcome::finished;
}

// Relies on turns running in ascending order: a path below t has had its turn and is reconsidered
// when begin_iteration goes through the trimmed paths.
void TrimTurns::mark_later_turns(std::size_t t) {
    hash_->candidates(t, found_);
    for (std::size_t x : found_)
        if (x > t && !dirty_[x] && may_be_trimmed_by(x, t)) dirty_[x] = 1;
}

}  // namespace dxfclean::cleanup
