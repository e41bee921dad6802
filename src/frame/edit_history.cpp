/*
 * Keeps undo and redo states of a path list as snapshots built from chunks that are not changed
 * once made and can be shared between snapshots. A push or restore takes a snapshot of the live
 * list against hint_, the snapshot last pushed or restored, and copies just the chunks that differ
 * from it. Restoring works the other way round: paths in chunks common to the saved and the live
 * state are moved out of the live list, the rest are copied. The live list must therefore be
 * replaced by the result, as restore() does.
 */
#include "frame/edit_history.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace dxfclean::frame {

namespace {

// Small enough that an edit of one path copies little beside it, large enough that the list of
// chunks of a snapshot stays short.
constexpr std::size_t chunk_points = 2048;

using ChunkPtr = std::shared_ptr<const PathChunk>;

// Packs the paths [first, last) into flat arrays. `ends` holds running totals: paths of 3 and 2
// points give 3 and 5, so the second one occupies points 3 and 4.
ChunkPtr make_chunk(const PathList& live, std::size_t first, std::size_t last) {
    auto chunk = std::make_shared<PathChunk>();
    std::size_t total = 0;
    for (std::size_t i = first; i < last; ++i) total += live[i].points.size();
    chunk->points.reserve(total);
    chunk->ends.reserve(last - first);
    chunk->closed.reserve(last - first);
    chunk->styles.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const Path& path = live[i];
        chunk->points.insert(chunk->points.end(), path.points.begin(), path.points.end());
        chunk->ends.push_back(chunk->points.size());
        chunk->closed.push_back(path.closed ? 1 : 0);
        chunk->styles.push_back(path.style);
    }
    for (const Point& p : chunk->points) {
        // True only for NaN, the one value that differs from itself. The flag keeps operator==
        // from taking its shortcut on such a chunk.
        if (p.x != p.x || p.y != p.y) chunk->has_nan = true;
    }
    return chunk;
}

bool same_bits(const PathChunk& chunk, const PathList& live, std::size_t first) {
    for (std::size_t i = 0; i < chunk.path_count(); ++i) {
        const Path& path = live[first + i];
        const std::size_t begin = chunk.begin_of(i);
        const std::size_t n = chunk.ends[i] - begin;
        if (path.points.size() != n || (path.closed ? 1 : 0) != chunk.closed[i] ||
            path.style != chunk.styles[i])
            return false;
        // An empty vector may give a null pointer, which memcmp must not receive even for a length
        // of zero.
        if (n != 0 &&
            std::memcmp(path.points.data(), chunk.points.data() + begin, n * sizeof(Point)) != 0) {
            return false;
        }
    }
    return true;
}

// Walks the paths of a snapshot one at a time.
struct PathCursor {
    const std::vector<ChunkPtr>* chunks;
    std::size_t chunk = 0;
    std::size_t offset = 0;  // path within the chunk

    // Valid only while `chunk` is within the list; operator== ensures this by counting the paths
    // done.
    const PathChunk& current() const { return *(*chunks)[chunk]; }
    void advance_path() {
        if (++offset == current().path_count()) next_chunk();
    }
    void next_chunk() {
        ++chunk;
        offset = 0;
        // Chunks without paths are never built, but skipping them costs nothing.
        while (chunk < chunks->size() && (*chunks)[chunk]->path_count() == 0) ++chunk;
    }
};

// Compares by value, unlike same_bits(), and allows the two paths to stand at different places in
// differently divided chunks.
bool same_path(const PathChunk& a, std::size_t i, const PathChunk& b, std::size_t j) {
    if (a.closed[i] != b.closed[j] || a.styles[i] != b.styles[j]) return false;
    const std::size_t ab = a.begin_of(i), bb = b.begin_of(j);
    const std::size_t n = a.ends[i] - ab;
    if (b.ends[j] - bb != n) return false;
    return std::equal(a.points.begin() + ab, a.points.begin() + ab + n, b.points.begin() + bb);
}

}  // namespace

Snapshot Snapshot::take(const PathList& live, const Snapshot* hint) {
    Snapshot snap;
    snap.path_count_ = live.size();
    std::size_t next = 0;  // first path not yet in the snapshot
    if (hint) {
        for (const ChunkPtr& chunk : hint->chunks_) {
            if (next >= live.size()) break;
            // Keeps the hint's chunk boundaries. With chunks of 3 and 4 paths, an edit of path 5
            // shares the first and copies the second. If only 5 paths are left, the second chunk
            // covers 2, cannot match and is made anew.
            const std::size_t last = std::min(next + chunk->path_count(), live.size());
            if (last - next == chunk->path_count() && same_bits(*chunk, live, next)) {
                snap.chunks_.push_back(chunk);
            } else {
                snap.chunks_.push_back(make_chunk(live, next, last));
            }
            next = last;
        }
    }
    // Groups the paths beyond the hint, or all of them without one. At least one path is taken
    // each time, so a huge one cannot stall the loop. Paths of 1500, 1000 and 10 points give a
    // chunk of the first two, as 1500 is still below 2048, and another for the third.
    while (next < live.size()) {
        std::size_t last = next, points = 0;
        while (last < live.size() && (last == next || points < chunk_points)) {
            points += live[last].points.size();
            ++last;
        }
        snap.chunks_.push_back(make_chunk(live, next, last));
        next = last;
    }
    return snap;
}

PathList Snapshot::materialize() const {
    PathList paths;
    paths.reserve(path_count_);
    for (const ChunkPtr& chunk : chunks_) {
        for (std::size_t i = 0; i < chunk->path_count(); ++i) {
            const auto first = chunk->points.begin() + chunk->begin_of(i);
            const auto last = chunk->points.begin() + chunk->ends[i];
            paths.push_back(
                Path{std::vector<Point>(first, last), chunk->closed[i] != 0, chunk->styles[i]});
        }
    }
    return paths;
}

// `of_live` must be a snapshot of `live` as it stands, since a shared chunk is the only proof that
// the live paths can be reused. Those paths are left moved-from in `live`.
PathList Snapshot::rebuild(const Snapshot& of_live, PathList& live) const {
    PathList paths(path_count_);
    std::vector<std::pair<std::size_t, std::size_t>> from_live;  // [first, last) runs
    std::size_t first = 0, other_first = 0, other = 0;
    for (const ChunkPtr& chunk : chunks_) {
        const std::size_t last = first + chunk->path_count();
        // Advances to the first live chunk starting at or after this one. The same chunk at
        // another start would not do, because paths are moved between equal indices.
        while (other < of_live.chunks_.size() && other_first < first) {
            other_first += of_live.chunks_[other++]->path_count();
        }
        if (other < of_live.chunks_.size() && other_first == first &&
            of_live.chunks_[other] == chunk) {
            from_live.emplace_back(first, last);
        } else {
            for (std::size_t i = 0; i < chunk->path_count(); ++i) {
                const auto begin = chunk->points.begin() + chunk->begin_of(i);
                paths[first + i].points.assign(begin, chunk->points.begin() + chunk->ends[i]);
                paths[first + i].closed = chunk->closed[i] != 0;
                paths[first + i].style = chunk->styles[i];
            }
        }
        first = last;
    }
    // Nothing below can throw, so `live` is only touched once the copies are all made.
    for (const auto& [begin, end] : from_live) {
        for (std::size_t i = begin; i < end; ++i) paths[i] = std::move(live[i]);
    }
    return paths;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
    if (a.path_count_ != b.path_count_) return false;
    PathCursor ca{&a.chunks_}, cb{&b.chunks_};
    // The largest value wraps to 0 in next_chunk(), which thus also skips empty chunks at the
    // front.
    ca.chunk = cb.chunk = static_cast<std::size_t>(-1);
    ca.next_chunk();
    cb.next_chunk();
    for (std::size_t done = 0; done < a.path_count_;) {
        const PathChunk& x = ca.current();
        const PathChunk& y = cb.current();
        // The same chunk at the start of both cursors needs no look at its points, which makes
        // comparing mostly shared snapshots quick.
        if (ca.offset == 0 && cb.offset == 0 && &x == &y && !x.has_nan) {
            done += x.path_count();
            ca.next_chunk();
            cb.next_chunk();
            continue;
        }
        if (!same_path(x, ca.offset, y, cb.offset)) return false;
        ++done;
        ca.advance_path();
        cb.advance_path();
    }
    return true;
}

void EditHistory::push(const PathList& live) {
    Snapshot snap = Snapshot::take(live, &hint_);
    // An unchanged drawing adds no step and leaves the redo steps in place.
    if (!undo_.empty() && undo_.back() == snap) return;
    // Copied before either stack changes, so running out of memory here loses no history. The copy
    // shares the chunks and duplicates only the list of pointers.
    Snapshot hint = snap;
    undo_.push_back(std::move(snap));
    if (undo_.size() > max_history) undo_.pop_front();
    redo_.clear();
    hint_ = std::move(hint);
}

bool EditHistory::undo(PathList& live) {
    return restore(undo_, redo_, live);
}

bool EditHistory::redo(PathList& live) {
    return restore(redo_, undo_, live);
}

// Serves both directions. With A and B in `from` and C live, C goes onto `to`, B becomes live and
// A remains.
bool EditHistory::restore(std::deque<Snapshot>& from, std::deque<Snapshot>& to, PathList& live) {
    if (from.empty()) return false;
    // Moving onto the other stack applies no limit: the two stacks together never exceed it.
    to.push_back(Snapshot::take(live, &hint_));
    PathList restored = from.back().rebuild(to.back(), live);
    // The restored snapshot describes the new live list, so the next take() can share its chunks.
    hint_ = std::move(from.back());
    from.pop_back();
    live = std::move(restored);
    return true;
}

std::size_t EditHistory::memory_bytes() const {
    std::unordered_set<const PathChunk*> seen;
    std::size_t bytes = 0;
    auto count = [&](const Snapshot& snap) {
        bytes += sizeof(Snapshot) + snap.chunks().capacity() * sizeof(ChunkPtr);
        for (const ChunkPtr& chunk : snap.chunks()) {
            // A chunk shared by several snapshots is counted once, while each snapshot's own
            // pointer list is counted every time.
            if (!seen.insert(chunk.get()).second) continue;
            bytes += sizeof(PathChunk) + chunk->points.capacity() * sizeof(Point) +
                     chunk->ends.capacity() * sizeof(std::size_t) + chunk->closed.capacity() +
                     chunk->styles.capacity() * sizeof(std::uint32_t);
        }
    };
    for (const Snapshot& s : undo_) count(s);
    for (const Snapshot& s : redo_) count(s);
    count(hint_);
    return bytes;
}

}  // namespace dxfclean::frame
