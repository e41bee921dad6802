#pragma once
// Undo and redo of whole drawings. A snapshot behaves as a deep copy of the drawing, but runs of
// paths that did not change since the previous snapshot are shared (immutable, reference counted),
// so a hundred small edits of a huge drawing do not hold a hundred copies of it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "model/geometry.hpp"

namespace dxfclean::frame {

// An immutable run of consecutive paths of one drawing, stored flat.
struct PathChunk {
    std::vector<Point> points;
    std::vector<std::size_t> ends;  // one past the last point of each path
    std::vector<unsigned char> closed;
    std::vector<std::uint32_t> styles;  // each path's layer and colour (Path::style)
    bool has_nan = false;  // such a chunk never equals itself
    std::size_t path_count() const { return ends.size(); }
    std::size_t begin_of(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
};

class Snapshot {
  public:
    Snapshot() = default;
    // Copies `live`, sharing every chunk of `hint` whose paths are bit for bit those of `live`
    // at the same positions.
    static Snapshot take(const PathList& live, const Snapshot* hint);

    PathList materialize() const;
    // The same drawing, built by moving out of `live` the runs of paths that `of_live` (a snapshot
    // of `live`, unchanged since) shares with this snapshot and copying the rest. `live` is left
    // untouched if this throws.
    PathList rebuild(const Snapshot& of_live, PathList& live) const;
    std::size_t path_count() const { return path_count_; }
    const std::vector<std::shared_ptr<const PathChunk>>& chunks() const { return chunks_; }

    // Exact equality, path by path and coordinate by coordinate; a chunk shared by both sides
    // is equal without looking at its points.
    friend bool operator==(const Snapshot& a, const Snapshot& b);

  private:
    std::vector<std::shared_ptr<const PathChunk>> chunks_;
    std::size_t path_count_ = 0;
};

class EditHistory {
  public:
    static constexpr std::size_t max_history = 100;

    // Records `live` unless it equals the newest undo entry; keeps at most max_history entries
    // and empties the redo stack. Throws only on allocation failure, then nothing has changed.
    void push(const PathList& live);
    // Each moves `live` onto the other stack and restores the newest entry of its own stack;
    // false, with nothing changed, when that stack is empty.
    bool undo(PathList& live);
    bool redo(PathList& live);

    std::size_t undo_depth() const { return undo_.size(); }
    std::size_t redo_depth() const { return redo_.size(); }
    // Bytes held by the snapshots (each shared chunk counted once).
    std::size_t memory_bytes() const;

  private:
    bool restore(std::deque<Snapshot>& from, std::deque<Snapshot>& to, PathList& live);

    std::deque<Snapshot> undo_;
    std::deque<Snapshot> redo_;
    // The snapshot the live drawing was last taken as or restored from: the best candidate for
    // sharing with the next snapshot.
    Snapshot hint_;
};

}  // namespace dxfclean::frame
