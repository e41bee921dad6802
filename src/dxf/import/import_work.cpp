/*
 * Keeps the running totals of one import and stops it with an Error once a limit would be passed.
 * The walk reports entities through visit and generated points through add_points, while ignore
 * tallies what yields no geometry. InsideReference adjusts the shared state for the contents of a
 * block reference, so that one walk of a block stands for all its copies.
 */
#include "dxf/import/import_work.hpp"

#include <limits>
#include <string>

#include "common/error.hpp"
#include "dxf/import/entity_points.hpp"

namespace dxfclean::dxf {

void ImportWork::visit(const Entity& e) {
    // Tested before counting: with a limit of 3, three visits pass and the fourth throws.
    if (visits_ >= limits_.max_entity_visits) refuse_visits(e);
    ++visits_;
}

void ImportWork::add_points(std::uint64_t count, const Entity& e) {
    // Comparing with the remainder avoids a sum that could wrap. With a limit of 100 and 90 points
    // used, 10 more pass and 11 throw, so points_ stays within the limit.
    if (count > limits_.max_points - points_) refuse_points(e);
    points_ += count;
}

void ImportWork::refuse_visits(const Entity& e) const {
    throw Error(e.doc().file_name() + ": " + e.describe() +
                ": the block references of this file expand to more than " +
                std::to_string(limits_.max_entity_visits) +
                " entities; the file is too large to import");
}

void ImportWork::refuse_points(const Entity& e) const {
    throw Error(e.doc().file_name() + ": " + e.describe() + ": this file generates more than " +
                std::to_string(limits_.max_points) +
                " points (block references expanded); it is too large to import");
}

// Flattens a spline on first request and returns the stored points afterwards, keyed by entity
// index. Callers get a reference into the cache and must copy before changing or moving the
// points.
const std::vector<Point>& ImportWork::block_spline(const Entity& e) {
    const auto it = block_splines_.find(e.index());
    if (it != block_splines_.end()) return it->second;
    return block_splines_.emplace(e.index(), spline_points(e)).first->second;
}

}  // namespace dxfclean::dxf

namespace dxfclean::dxf {

void ImportWork::ignore(const Entity& e) {
    std::string type(e.type());
    for (char& c : type) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    ignore(type);
}

void ImportWork::ignore(const std::string& reason) {
    std::uint64_t& count = ignored_[reason];
    // Adds the current number of copies rather than 1, and stops at the maximum instead of
    // wrapping.
    count = copies_ > std::numeric_limits<std::uint64_t>::max() - count
                ? std::numeric_limits<std::uint64_t>::max()
                : count + copies_;
}

ImportWork::InsideReference::InsideReference(ImportWork& work, std::uint64_t copies, bool world,
                                             const WalkStyle& contents)
    : work_(work),
      outer_copies_(work.copies_),
      outer_z_needed_(work.z_needed_),
      outer_around_(work.around_) {
    work.around_ = contents;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Nested arrays multiply: a 4-copy reference inside a 3-copy one gives 12. The zero test
    // guards the division.
    work.copies_ =
        copies != 0 && outer_copies_ > kMax / copies ? kMax : outer_copies_ * copies;
    // Once a tilted reference encloses the contents, z stays needed at deeper levels too, since
    // that tilt turns z into x and y.
    work.z_needed_ = outer_z_needed_ || !world;
}

}  // namespace dxfclean::dxf
