/*
 * Checks the undo and redo stacks of EditHistory and the Snapshot values that let entries share
 * unchanged data. The tests follow one protocol: push the live drawing before changing it, then
 * let undo or redo swap the live drawing with the newest entry of its stack, passing the replaced
 * one to the other stack. Small drawings from one helper make the stack order readable, while
 * large ones from the other exercise sharing. Further tests pin down when two drawings count as
 * equal, since an equal push is skipped, and how many entries are kept.
 */
#include "frame/edit_history.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace dxfclean;
using dxfclean::frame::EditHistory;
using dxfclean::frame::Snapshot;

namespace {

// One open path ending at (n, 1), so drawings with different n compare unequal and a failed check
// shows which entry came back.
PathList numbered(int n) {
    return {Path{{{0, 0}, {double(n), 1}}, false}};
}

// A drawing large enough to span many shared chunks.
PathList many_paths(int count) {
    PathList paths;
    for (int i = 0; i < count; ++i) {
        Path p;
        for (int k = 0; k < 10; ++k) p.points.push_back({double(i), double(k)});
        p.closed = i % 3 == 0;
        paths.push_back(p);
    }
    return paths;
}

}  // namespace

namespace dxfclean {
// Sits in the namespace of Path because GoogleTest finds PrintTo by argument-dependent lookup. A
// failed comparison then prints a short summary of each path.
void PrintTo(const Path& path, std::ostream* out) {
    *out << (path.closed ? "closed" : "open") << " path of " << path.points.size() << " points";
}
}  // namespace dxfclean

TEST(EditHistory, UndoAndRedoExchangeWholeDrawings) {
    EditHistory history;
    PathList live = numbered(1);
    history.push(live);
    live = numbered(2);
    history.push(live);
    live = numbered(3);

    // The live drawing 3 goes onto the redo stack here and 2 at the next undo, which leaves redo
    // holding [3, 2] and undo empty.
    EXPECT_TRUE(history.undo(live));
    EXPECT_EQ(live, numbered(2));
    EXPECT_TRUE(history.undo(live));
    EXPECT_EQ(live, numbered(1));
    EXPECT_FALSE(history.undo(live));  // empty: nothing changes
    EXPECT_EQ(live, numbered(1));
    EXPECT_EQ(history.undo_depth(), 0u);
    EXPECT_EQ(history.redo_depth(), 2u);

    EXPECT_TRUE(history.redo(live));
    EXPECT_EQ(live, numbered(2));
    EXPECT_TRUE(history.redo(live));
    EXPECT_EQ(live, numbered(3));
    EXPECT_FALSE(history.redo(live));
    EXPECT_EQ(live, numbered(3));
    EXPECT_EQ(history.undo_depth(), 2u);
}

TEST(EditHistory, NoPushOfADrawingEqualToTheNewestEntry) {
    EditHistory history;
    PathList live = numbered(1);
    history.push(live);
    history.push(live);
    EXPECT_EQ(history.undo_depth(), 1u);

    // An equal push leaves the redo stack alone.
    live = numbered(2);
    history.push(live);
    live = numbered(3);
    ASSERT_TRUE(history.undo(live));  // undo: [1], redo: [3]
    // Matches the entry left on the undo stack, not the drawing 2 that undo has just restored, so
    // the push is skipped and redo keeps 3.
    live = numbered(1);
    history.push(live);
    EXPECT_EQ(history.undo_depth(), 1u);
    EXPECT_EQ(history.redo_depth(), 1u);

    // Equality is exact, coordinate by coordinate: 0 and -0 are equal, a changed bit is not,
    // and neither is a flag.
    EditHistory exact;
    PathList a{Path{{{0.0, 1.0}, {2.0, 3.0}}, true}};
    exact.push(a);
    a[0].points[0].x = -0.0;
    exact.push(a);
    EXPECT_EQ(exact.undo_depth(), 1u);
    // The next double above 3.0, the smallest change possible, must already count as a difference.
    a[0].points[1].y = std::nextafter(3.0, 4.0);
    exact.push(a);
    EXPECT_EQ(exact.undo_depth(), 2u);
    a[0].closed = false;
    exact.push(a);
    EXPECT_EQ(exact.undo_depth(), 3u);
    a.push_back(Path{});
    exact.push(a);
    EXPECT_EQ(exact.undo_depth(), 4u);
}

TEST(EditHistory, ADrawingWithNotANumberNeverEqualsItself) {
    EditHistory history;
    // NaN compares unequal to itself, so the second push of the very same drawing is recorded too.
    const PathList live{Path{{{std::numeric_limits<double>::quiet_NaN(), 0}, {1, 1}}, false}};
    history.push(live);
    history.push(live);
    EXPECT_EQ(history.undo_depth(), 2u);
}

TEST(EditHistory, PushEmptiesRedo) {
    EditHistory history;
    PathList live = numbered(1);
    history.push(live);
    live = numbered(2);
    history.push(live);
    ASSERT_TRUE(history.undo(live));
    ASSERT_EQ(history.redo_depth(), 1u);
    live = numbered(5);
    history.push(live);
    EXPECT_EQ(history.redo_depth(), 0u);
    EXPECT_FALSE(history.redo(live));
}

TEST(EditHistory, KeepsTheNewestHundred) {
    EditHistory history;
    PathList live;
    // One push more than the limit: drawing 1 falls out and 2 to 101 stay.
    for (int i = 1; i <= 101; ++i) {
        live = numbered(i);
        history.push(live);
    }
    EXPECT_EQ(history.undo_depth(), 100u);
    live = numbered(102);
    for (int expected = 101; expected >= 2; --expected) {
        ASSERT_TRUE(history.undo(live));
        ASSERT_EQ(live, numbered(expected));
    }
    EXPECT_FALSE(history.undo(live));  // the first push was dropped
    EXPECT_EQ(history.redo_depth(), 100u);

    // All the way forward again: redo's append onto the undo stack keeps every entry.
    for (int expected = 3; expected <= 102; ++expected) {
        ASSERT_TRUE(history.redo(live));
        ASSERT_EQ(live, numbered(expected));
    }
    EXPECT_EQ(history.undo_depth(), 100u);
}

TEST(EditHistory, RestoredDrawingsAreCopiesOfTheirOwn) {
    EditHistory history;
    PathList live = many_paths(3000);
    const PathList original = live;
    history.push(live);
    live[1500].points[4].x += 1;
    history.push(live);
    live[2].points.clear();
    ASSERT_TRUE(history.undo(live));
    live[1500].points[0].y = 99;  // editing the restored drawing must not reach the history
    ASSERT_TRUE(history.undo(live));
    EXPECT_EQ(live, original);
    // This change goes onto the undo stack with the redo below, so it must not show up in the
    // restored drawing.
    live[0].closed = false;
    ASSERT_TRUE(history.redo(live));  // the drawing as it was before the second undo
    PathList edited = original;
    edited[1500].points[4].x += 1;
    edited[1500].points[0].y = 99;
    EXPECT_EQ(live, edited);
}

TEST(EditHistory, RestoresTheExactBits) {
    EditHistory history;
    PathList live = many_paths(3000);
    live[5].points[2].x = -0.0;
    history.push(live);
    live[5].points[2].x = 0.0;  // equal, yet not the same bits
    // A real difference elsewhere is needed for the second push to be recorded, as the change from
    // -0.0 to 0.0 alone compares equal. Data reused merely because it compares equal would bring
    // back the wrong sign of zero.
    live[2900].points[0].y = 7;
    history.push(live);
    ASSERT_TRUE(history.undo(live));
    ASSERT_TRUE(history.undo(live));
    EXPECT_TRUE(std::signbit(live[5].points[2].x));
    EXPECT_EQ(live[2900].points[0].y, 0.0);
    ASSERT_TRUE(history.redo(live));
    EXPECT_FALSE(std::signbit(live[5].points[2].x));
    EXPECT_EQ(live[2900].points[0].y, 7.0);
}

TEST(EditHistory, SmallEditsShareTheUnchangedPaths) {
    EditHistory history;
    PathList live = many_paths(20000);  // 200000 points, 3.2 MB of coordinates
    history.push(live);
    const std::size_t one = history.memory_bytes();
    for (int i = 0; i < 99; ++i) {
        // 997 shares no factor with 20000, so the 99 edits hit 99 different paths spread over the
        // drawing: i = 1 gives path 997, i = 21 gives 937.
        live[(i * 997) % live.size()].points[1].x += 0.5;
        history.push(live);
    }
    EXPECT_EQ(history.undo_depth(), 100u);
    EXPECT_LT(history.memory_bytes(), one * 3);  // a hundred copies would be a hundred times
    // The first undo returns a drawing equal to the live one, pushed after the last edit; the
    // hundredth returns the unedited drawing.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(history.undo(live));
    EXPECT_EQ(live, many_paths(20000));
}

TEST(Snapshot, EqualityIgnoresHowTheSnapshotsAreShared) {
    const PathList live = many_paths(5000);
    const Snapshot fresh = Snapshot::take(live, nullptr);
    const Snapshot shared = Snapshot::take(live, &fresh);
    EXPECT_EQ(shared.chunks(), fresh.chunks());  // every chunk reused
    PathList other = live;
    other.erase(other.begin());  // shifts every chunk boundary
    other.insert(other.begin(), live[0]);
    const Snapshot rechunked = Snapshot::take(other, nullptr);
    EXPECT_TRUE(rechunked == fresh);
    // Changes only the last point of the last path; a snapshot taken with the earlier one to share
    // from must still differ from it and give back the edited drawing.
    other[4999].points[9].y = -1;
    EXPECT_FALSE(Snapshot::take(other, &fresh) == fresh);
    EXPECT_EQ(Snapshot::take(other, &fresh).materialize(), other);
    EXPECT_TRUE(Snapshot::take({}, nullptr) == Snapshot::take({}, &fresh));
}
