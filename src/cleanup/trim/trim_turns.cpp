#include "cleanup/trim/trim_turns.hpp"

#include <algorithm>

#include "cleanup/pass3.hpp"

namespace dxfclean::cleanup {
namespace {

// A source this small is taken without looking at the others.
constexpr std::size_t small_enough = 64;

}  // namespace

TrimTurns::TrimTurns(PathList& paths, double tol, double cell_size)
    : paths_(paths),
      tol_(tol),
      cell_size_(cell_size),
      nearby_(paths, tol),
      filter_(tol),
      probe_(tol),
      dirty_(paths.size(), 1),
      trimmed_flag_(paths.size(), 0) {
    ref_boxes_.reserve(paths.size());
    ends_.reserve(paths.size());
    for (const Path& p : paths) {
        ref_boxes_.push_back(reference_box(p.points));
        ends_.push_back(find_ends(p.points, tol));
    }
}

void TrimTurns::begin_iteration() {
    was_trimmed_.swap(trimmed_);
    trimmed_.clear();
    // Paths are trimmed only in their own turns, so the list is in ascending order.
    if (hash_)
        hash_->refresh(paths_, was_trimmed_);
    else
        hash_.emplace(paths_, cell_size_);
    directions_.reset();
    if (was_trimmed_.empty()) return;  // the first iteration: every path takes its turn
    std::fill(dirty_.begin(), dirty_.end(), 0);
    // A path trimmed last time, and every path that now has it as a candidate.
    for (std::size_t t : was_trimmed_) {
        trimmed_flag_[t] = 0;
        dirty_[t] = 1;
        mark_neighbours_dirty(t, 0);
    }
}

void TrimTurns::mark_neighbours_dirty(std::size_t t, std::size_t above) {
    // Only paths whose end lies near a reference segment of t can now be trimmed by it, and of
    // those only the ones whose end segments t may cover.
    if (nearby_.enabled())
        nearby_.ends_near(paths_[t].points, neighbours_);
    else
        hash_->candidates(t, neighbours_);
    for (std::size_t x : neighbours_) {
        if (x < above || dirty_[x] || x == t) continue;
        if (paths_[x].closed || !probe_.set_ends(ends_[x])) continue;
        if (probe_.may_trim(paths_[t].points, ref_boxes_[t])) dirty_[x] = 1;
    }
}

TrimTurns::Source TrimTurns::choose(std::size_t i) {
    std::size_t best = static_cast<std::size_t>(-1);
    Source source = Source::hash;
    if (nearby_.enabled()) {
        best = nearby_.crowd(filter_.probes());
        source = Source::nearby;
        if (best <= small_enough) return source;
    }
    // Many reference segments near the ends: paths meeting at one point, perhaps from all sides.
    if (!directions_) directions_.emplace(paths_, tol_);
    if (directions_->enabled()) {
        const std::size_t crowd = directions_->crowd(filter_.directions());
        if (crowd < best) best = crowd, source = Source::parallel;
        if (best <= small_enough) return source;
    }
    return hash_->crowd(i) < best ? Source::hash : source;
}

void TrimTurns::gather(std::size_t i, Source source, std::size_t from) {
    if (source == Source::hash) {
        hash_->candidates(i, cands_);
    } else {
        if (source == Source::nearby)
            nearby_.collect(filter_.probes(), cands_);
        else
            directions_->collect(filter_.directions(), cands_);
        std::erase_if(cands_, [&](std::size_t j) { return !hash_->is_candidate(i, j); });
        std::sort(cands_.begin(), cands_.end());
        cands_.erase(std::unique(cands_.begin(), cands_.end()), cands_.end());
    }
    if (from > 0)
        cands_.erase(cands_.begin(), std::lower_bound(cands_.begin(), cands_.end(), from));
}

long long TrimTurns::run(std::size_t i) {
    total_ = 0;
    if (!filter_.set_ends(ends_[i])) return 0;
    std::size_t from = 0;
    while (true) {
        const Source source = choose(i);
        gather(i, source, from);
        bool trimmed = false;
        for (std::size_t j : cands_) {
            const Outcome outcome = try_trim(i, j);
            if (outcome == Outcome::finished) return total_;
            // The hash's candidates do not depend on path i's ends; the other sources do.
            if (outcome == Outcome::trimmed && source != Source::hash) {
                from = j + 1;
                trimmed = true;
                break;
            }
        }
        if (!trimmed) return total_;
    }
}

TrimTurns::Outcome TrimTurns::try_trim(std::size_t i, std::size_t j) {
    if (paths_[j].points.size() < 2 || !filter_.may_trim(paths_[j].points, ref_boxes_[j]))
        return Outcome::kept;
    const std::size_t points_before = paths_[i].points.size();
    const int removed = trim_overlap(paths_, i, j, tol_);
    if (removed == 0) return Outcome::kept;
    total_ += removed;
    ++counts_.ends_trimmed;
    counts_.points_removed += points_before - paths_[i].points.size();
    // Later turns look path i up through its new reference segments.
    if (directions_) directions_->add_path(i, paths_[i].points);
    nearby_.add_path(i, paths_[i].points);
    ref_boxes_[i] = reference_box(paths_[i].points);
    ends_[i] = find_ends(paths_[i].points, tol_);
    if (!trimmed_flag_[i]) {
        trimmed_flag_[i] = 1;
        trimmed_.push_back(i);
    }
    // Later turns of this iteration may now be trimmed by path i as it is now.
    mark_neighbours_dirty(i, i + 1);
    return filter_.set_ends(ends_[i]) ? Outcome::trimmed : Outcome::finished;
}

}  // namespace dxfclean::cleanup
