#include "dxf/import/expansion_estimate.hpp"

#include <array>
#include <exception>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dxf/curves/ellipse.hpp"
#include "dxf/import/entity_kind.hpp"
#include "dxf/import/entity_points.hpp"
#include "dxf/import/insert_placement.hpp"
#include "dxf/import/proc_entity.hpp"

namespace dxfclean::dxf {
namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    return b > kSaturated - a ? kSaturated : a + b;
}

std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    return a != 0 && b > kSaturated / a ? kSaturated : a * b;
}

// What one block reference adds to its caller: the visits and counted points of the walk inside
// it, and the points it passes up (each of which the caller counts once more).
struct Expansion {
    std::uint64_t visits = 0;
    std::uint64_t counted = 0;
    std::uint64_t passed_up = 0;
};

class Estimator {
  public:
    Estimator(const Document& doc, ImportWork& work) : doc_(doc), work_(work) {}

    // The expansion of the INSERT `e` standing at `depth`; nothing for any other entity.
    Expansion reference(const Entity& e, int depth) {
        const std::optional<std::size_t> target = block_of(e);
        // As in the walk: a missing block, or one whose entities would lie below the bound.
        if (!target || depth + 1 > kMaxNestingDepth) return {};
        return copied(block(*target, depth + 1), insert_copies(e));
    }

  private:
    struct Block {
        std::uint64_t entities = 0;
        std::uint64_t points = 0;          // of its entities that are no block reference
        struct Target {
            std::size_t block = 0;
            std::uint64_t copies = 1;  // of an array reference
        };
        std::vector<Target> targets;  // the blocks its references expand, in order
        std::array<std::optional<Expansion>, kMaxNestingDepth> at_depth;
    };

    std::optional<std::size_t> block_of(const Entity& e) const {
        if (kind_of(e) != Kind::insert) return std::nullopt;
        const Tag* name = e.find(2);
        const BlockRecord* block = name ? doc_.find_block(doc_.decode(*name)) : nullptr;
        if (!block) return std::nullopt;
        return static_cast<std::size_t>(block - doc_.blocks().data());
    }

    // Block `b` expanded with its entities at `depth` (1 to the bound).
    Expansion block(std::size_t b, int depth) {
        Block& contents = contents_of(b);
        std::optional<Expansion>& memo = contents.at_depth[static_cast<std::size_t>(depth - 1)];
        if (memo) return *memo;
        Expansion sum{contents.entities, contents.points, contents.points};
        if (depth + 1 <= kMaxNestingDepth) {
            // The map's nodes stay put while the recursion adds blocks to it.
            for (const Block::Target& target : contents.targets) {
                const Expansion inner = copied(block(target.block, depth + 1), target.copies);
                sum.visits = add(sum.visits, inner.visits);
                sum.counted = add(sum.counted, add(inner.counted, inner.passed_up));
                sum.passed_up = add(sum.passed_up, inner.passed_up);
            }
        }
        memo = sum;
        return sum;
    }

    // An array reference walks its block once and passes every copy up.
    static Expansion copied(Expansion x, std::uint64_t copies) {
        x.passed_up = times(x.passed_up, copies);
        return x;
    }

    // Read once per block, on first use: blocks no reference reaches cost nothing.
    Block& contents_of(std::size_t b) {
        const auto [it, inserted] = blocks_.try_emplace(b);
        Block& c = it->second;
        if (!inserted) return c;
        const BlockRecord& block = doc_.blocks()[b];
        c.entities = block.entities.size();
        for (std::uint32_t index : block.entities) {
            const Entity e = doc_.entity(index);
            if (const std::optional<std::size_t> target = block_of(e)) {
                c.targets.push_back({*target, insert_copies(e)});
            } else {
                c.points = add(c.points, points_of(e));
            }
        }
        return c;
    }

    // The points the walk appends for one entity inside a block. One that cannot be read counts
    // nothing: the walk fails on it by itself.
    std::uint64_t points_of(const Entity& e) {
        try {
            switch (kind_of(e)) {
                case Kind::line:
                    return 2;
                case Kind::circle:
                    return 64;
                case Kind::arc:
                    return arc_points(e, work_.limits().max_points).size();
                case Kind::ellipse:
                    return ellipse_points(e, work_.limits().max_points).points.size();
                case Kind::lwpolyline:
                    return lwpolyline_points(e).size();
                case Kind::polyline:
                    return polyline_points(e).size();
                case Kind::spline:
                    return work_.block_spline(e).size();
                case Kind::insert:
                case Kind::other:
                    return 0;
            }
        } catch (const std::exception&) {
        }
        return 0;
    }

    const Document& doc_;
    ImportWork& work_;
    std::unordered_map<std::size_t, Block> blocks_;
};

// The model space added up entity by entity; with `refuse`, the first entity that takes a total
// past its limit throws.
ExpansionCount add_up(const Document& doc, ImportWork& work, bool refuse) {
    Estimator estimator(doc, work);
    const ImportLimits& limits = work.limits();
    ExpansionCount total;
    for (std::uint32_t index : doc.modelspace()) {
        const Entity e = doc.entity(index);
        const Expansion x = estimator.reference(e, 0);
        total.visits = add(total.visits, add(1, x.visits));
        total.points = add(total.points, add(x.counted, x.passed_up));
        if (refuse && total.points > limits.max_points) work.refuse_points(e);
        if (refuse && total.visits > limits.max_entity_visits) work.refuse_visits(e);
    }
    return total;
}

}  // namespace

ExpansionCount estimate_expansion(const Document& doc, ImportWork& work) {
    return add_up(doc, work, false);
}

void refuse_oversized_expansion(const Document& doc, ImportWork& work) {
    add_up(doc, work, true);
}

}  // namespace dxfclean::dxf
