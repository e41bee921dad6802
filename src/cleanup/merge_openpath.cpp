#include <cmath>
#include <memory>

#include "cleanup/cancel.hpp"
#include "cleanup/index/endpoint_grid.hpp"
#include "cleanup/join/chain.hpp"
#include "cleanup/join/chain_crossings.hpp"
#include "cleanup/pass5.hpp"
#include "model/primitives.hpp"

namespace dxfclean::cleanup {
namespace {

using detail::AddedPart;
using detail::Chain;
using detail::ChainCrossings;
using detail::EndpointGrid;

// The plain crossing test compares every tested chain segment's box with the added part's box
// and tests the near ones against every added segment. While the chain is short and that work
// small, it is cheaper than keeping an index of the chain.
constexpr std::size_t plain_chain_segments = 4096;
constexpr std::size_t plain_test_pairs = 16384;

constexpr int max_cross = 3;

// Crossing tests of one chain: plain for small cases, indexed once the chain is long.
class CrossingTests {
  public:
    CrossingTests(const PathList& paths, const std::vector<std::size_t>& open,
                  std::unique_ptr<detail::CrossingScale>& scale, bool always_index)
        : paths_(paths), open_(open), scale_(scale), always_index_(always_index) {}

    bool refuses(const Chain& chain, const std::vector<Point>& new_pts, bool prepend) {
        if (chain.size() < 2 || new_pts.size() < 2) return false;
        const std::size_t segs = chain.size() - 1, skip = std::min<std::size_t>(2, segs);
        const std::size_t begin = prepend ? skip : 0, end = prepend ? segs : segs - skip;
        const AddedPart add{new_pts.data(), new_pts.size(), prepend ? chain.front() : chain.back(),
                            prepend};
        if (!index_ && !always_index_ && end - begin <= plain_chain_segments) {
            const detail::Box nb = add.box();
            std::size_t near = 0;
            for (std::size_t c = begin; c < end; ++c)
                near += !detail::boxes_apart(detail::box_of(chain[c], chain[c + 1]), nb);
            if (near * new_pts.size() <= plain_test_pairs)
                return detail::crossings_exceed([&](std::size_t k) { return chain[k]; }, begin, end,
                                                add, max_cross);
        }
        if (!index_) {
            if (!scale_)
                scale_ =
                    std::make_unique<detail::CrossingScale>(detail::crossing_scale(paths_, open_));
            index_ = std::make_unique<ChainCrossings>(*scale_);
        }
        return index_->exceed(chain, begin, end, add, max_cross);
    }

  private:
    const PathList& paths_;
    const std::vector<std::size_t>& open_;
    std::unique_ptr<detail::CrossingScale>& scale_;
    bool always_index_;
    std::unique_ptr<ChainCrossings> index_;
};

struct ChainResult {
    std::size_t seed;           // position among the open paths
    std::vector<Point> points;  // only when the chain was edited
    bool edited = false;
    bool closed = false;
    bool drop_last = false;  // closing an unedited chain whose ends coincide
};

// Closes a chain whose ends (first, last) meet within tol, unless it runs like an arc.
void close_if_ends_meet(const std::vector<Point>& pts, const Point& first, const Point& last,
                        double tol, ChainResult& out) {
    if (pts.size() < 3) return;
    const double d = std::hypot(first.x - last.x, first.y - last.y);
    if (!(d <= tol)) return;
    if (d > 1e-9 && polyline_len(pts) > 5 * d && is_arc(pts)) return;
    out.drop_last = d < 1e-9 && pts.size() > 3;
    out.closed = true;
}

// One call of merge_openpath: the open paths it searches from, the end-point grid and the used
// flags. `all_open` (every open path of the drawing) only gives the crossing index its box.
class JoiningRound {
  public:
    JoiningRound(const PathList& paths, const std::vector<std::size_t>& open,
                 const std::vector<std::size_t>& all_open, double tol, bool always_index)
        : paths_(paths),
          open_(open),
          all_open_(all_open),
          tol_(tol),
          always_index_(always_index),
          open_pts_(points_of(paths, open)),
          grid_(open_pts_, tol),
          used_(open.size(), 0),
          active_(open.size(), 0) {}

    // One chain per open path not absorbed into an earlier chain, in the order of their seeds.
    std::vector<ChainResult> chains() {
        std::vector<ChainResult> out;
        out.reserve(open_.size());
        for (std::size_t i = 0; i < open_.size(); ++i) {
            if (i % 256 == 0) cancel_point();
            if (used_[i]) continue;
            used_[i] = 1;
            grid_.take(i, i);
            chain_.reset(*open_pts_[i]);
            CrossingTests crossing(paths_, all_open_, scale_, always_index_);
            extend(chain_, i, crossing, false);
            extend(chain_, i, crossing, true);
            out.push_back(finish(chain_, i));
        }
        return out;
    }

    // Per seed (position among the open paths), whether the next round at this tolerance has to
    // search from its chain. Any join of the next round joins two chains of this one whose ends
    // lie within tol. When the later of the two ended its search at that end, it found nothing:
    // the other chain's path there had been taken before (which the search meets and reports),
    // or had been set aside after a refusal (both chains are then marked). A chain marked by
    // neither can join nothing next round; nor does it close, its ends having been tried at this
    // tolerance already.
    std::vector<char> next_round_active() const {
        std::vector<char> active = active_;
        if (everything_active_) std::fill(active.begin(), active.end(), 1);
        for (std::size_t j : refused_) active[grid_.taker(j)] = 1;
        return active;
    }

  private:
    static std::vector<const std::vector<Point>*> points_of(const PathList& paths,
                                                            const std::vector<std::size_t>& open) {
        std::vector<const std::vector<Point>*> pts(open.size());
        for (std::size_t j = 0; j < open.size(); ++j) pts[j] = &paths[open[j]].points;
        return pts;
    }

    // Joins paths at the chain's end (or start) until none is near. A path refused by the
    // crossing test is only set aside: the other end, or a later chain, may take it.
    void extend(Chain& chain, std::size_t seed, CrossingTests& crossing, bool prepend) {
        if (chain.size() == 0) return;  // a path without points has no end to join at
        skipped_.clear();
        bool ended = false;
        for (std::size_t attempt = 0; attempt < open_.size(); ++attempt) {
            std::optional<Point> chain_dir;
            Point end;
            const std::size_t n = chain.size();
            if (!chain.edited()) {
                // Still the seed path, whose ends the grid holds: a path that joins nothing is
                // not read again, which on a large drawing would miss the caches a second time.
                const EndpointGrid::Ends& e = grid_.ends(seed);
                end = prepend ? e.first : e.last;
                const Point& inner = prepend ? e.second : e.before_last;
                if (n >= 2) chain_dir = Point{end.x - inner.x, end.y - inner.y};
            } else {
                end = prepend ? chain.front() : chain.back();
                if (n >= 2) {
                    const Point& inner = prepend ? chain[1] : chain[n - 2];
                    chain_dir = Point{end.x - inner.x, end.y - inner.y};
                }
            }
            const auto next = grid_.find_nearest(end, chain_dir, seed);
            if (!next.index) {
                ended = true;
                for (std::size_t other : grid_.chains_met()) active_[seed] = active_[other] = 1;
                break;
            }
            const std::size_t j = *next.index;
            take_piece(j, next.reversed, prepend);
            grid_.set_aside(j);
            if (crossing.refuses(chain, piece_, prepend)) {
                skipped_.push_back(j);
                active_[seed] = 1;
                refused_.push_back(j);
                continue;
            }
            used_[j] = 1;
            grid_.take(j, seed);
            if (prepend)
                chain.prepend(piece_);
            else
                chain.append(piece_);
        }
        if (!ended) everything_active_ = true;
        for (std::size_t j : skipped_) grid_.put_back(j);
    }

    // Path j's points oriented away from the joint, without its point at the joint: the chain's
    // own end point becomes the joint.
    void take_piece(std::size_t j, bool reversed, bool prepend) {
        const auto& p = *open_pts_[j];
        if (!prepend) {  // near end first, then dropped
            if (reversed)
                piece_.assign(p.rbegin() + 1, p.rend());
            else
                piece_.assign(p.begin() + 1, p.end());
        } else {  // near end last, then dropped
            if (reversed)
                piece_.assign(p.begin(), p.end() - 1);
            else
                piece_.assign(p.rbegin(), p.rend() - 1);
        }
    }

    ChainResult finish(Chain& chain, std::size_t seed) const {
        ChainResult result;
        result.seed = seed;
        if (!chain.edited()) {
            const EndpointGrid::Ends& e = grid_.ends(seed);
            close_if_ends_meet(*open_pts_[seed], e.first, e.last, tol_, result);
            return result;
        }
        result.points = chain.take();
        result.edited = true;
        close_if_ends_meet(result.points, result.points.front(), result.points.back(), tol_,
                           result);
        if (result.drop_last) result.points.pop_back(), result.drop_last = false;
        return result;
    }

    const PathList& paths_;
    const std::vector<std::size_t>& open_;
    const std::vector<std::size_t>& all_open_;
    double tol_;
    bool always_index_;
    std::vector<const std::vector<Point>*> open_pts_;
    EndpointGrid grid_;
    Chain chain_;  // the chain being grown, reset for each seed
    std::vector<char> used_;
    std::unique_ptr<detail::CrossingScale> scale_;
    std::vector<Point> piece_;
    std::vector<std::size_t> skipped_;
    std::vector<char> active_;          // per seed, see next_round_active
    std::vector<std::size_t> refused_;  // paths refused by a crossing test
    bool everything_active_ = false;
};

}  // namespace

void detail::merge_openpath(PathList& paths, double tol, bool always_index,
                            std::vector<char>* focus) {
    // The round searches from the open paths in focus; the others stay chains of their own.
    std::vector<std::size_t> closed, open, searched;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        (paths[k].closed ? closed : open).push_back(k);
        if (!paths[k].closed && (!focus || focus->empty() || (*focus)[k])) searched.push_back(k);
    }
    if (open.empty()) {
        if (focus) focus->assign(paths.size(), 0);
        return;
    }
    JoiningRound round(paths, searched, open, tol, always_index);
    std::vector<ChainResult> chains = round.chains();
    const std::vector<char> active = round.next_round_active();

    // Everything that can fail has happened; from here on only moves. Closed paths come first,
    // the same records in their order, then the chains in the order of their seeds, the paths
    // not searched from among them as they were.
    PathList merged;
    std::vector<char> next_focus;
    merged.reserve(closed.size() + chains.size() + (open.size() - searched.size()));
    next_focus.reserve(merged.capacity());
    for (std::size_t k : closed) merged.push_back(std::move(paths[k]));
    next_focus.assign(merged.size(), 0);
    std::size_t next_searched = 0, next_chain = 0;
    for (std::size_t k : open) {
        if (next_searched == searched.size() || searched[next_searched] != k) {
            merged.push_back(std::move(paths[k]));
            next_focus.push_back(0);
            continue;
        }
        const std::size_t position = next_searched++;
        if (next_chain == chains.size() || chains[next_chain].seed != position) continue;
        ChainResult& c = chains[next_chain++];
        next_focus.push_back(active[position]);
        // A chain keeps the layer and colour of the path it grew from.
        if (c.edited) {
            merged.push_back({std::move(c.points), c.closed, paths[k].style});
            continue;
        }
        merged.push_back({std::move(paths[k].points), c.closed, paths[k].style});
        if (c.drop_last) merged.back().points.pop_back();
    }
    paths = std::move(merged);
    if (focus) *focus = std::move(next_focus);
}

void merge_openpath(PathList& paths, double tol) {
    detail::merge_openpath(paths, tol, false, nullptr);
}

}  // namespace dxfclean::cleanup
