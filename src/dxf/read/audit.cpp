/*
 * Looks for inconsistencies in a read document and removes the tags behind those it can mend. The
 * Auditor's constructor runs all the checks, entities first and then cycles among blocks, and
 * removes nothing yet. Findings gather in issues_ as a message and a list of tag indices. repair
 * later hands those indices to the document, so they must still be valid when it is called.
 */
#include "dxf/read/audit.hpp"

#include <limits>

#include "dxf/read/entity.hpp"
#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {
namespace {

// Tag indices of `code` within the entity, in order.
std::vector<std::size_t> tags_of(const Document& doc, std::uint32_t index, int code) {
    // The indices count from the start of the document's tags, as repair needs them; the entity's
    // first tag is left out.
    std::vector<std::size_t> out;
    const EntityRecord& r = doc.record(index);
    for (std::size_t i = r.first_tag + 1; i < r.end_tag; ++i) {
        if (doc.tags()[i].code == code) out.push_back(i);
    }
    return out;
}

std::vector<std::size_t> joined(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Keeps a reference, so the document must outlive the Auditor.
Auditor::Auditor(Document& doc) : doc_(doc) {
    for (std::uint32_t i = 0; i < doc_.entity_count(); ++i) check_entity(i);
    check_block_cycles();
}

Auditor audit(Document& doc) {
    return Auditor(doc);
}

void Auditor::add(std::string message, std::vector<std::size_t> tags) {
    issues_.push_back({std::move(message), std::move(tags)});
}

void Auditor::check_entity(std::uint32_t index) {
    const Entity e = doc_.entity(index);
    switch (e.known_type()) {
        case EntityType::lwpolyline:
            check_lwpolyline(index);
            break;
        case EntityType::spline:
            check_spline(index);
            break;
        case EntityType::insert:
            check_insert(index);
            break;
        default:
            break;
    }
}

void Auditor::check_lwpolyline(std::uint32_t index) {
    // The vertices were counted when read; the list of count tags is made only for an issue.
    const Entity e = doc_.entity(index);
    const std::size_t vertices = e.point_tags();
    const Tag* count = e.find(90);
    std::int64_t n;
    // An absent or unreadable count is no issue. With 5 declared and 4 vertices held, the 90 tags
    // are listed for removal and the vertices stay.
    if (count && tag_int(*count, doc_.format(), n) && n != static_cast<std::int64_t>(vertices)) {
        add(e.describe() + ": declares " + std::to_string(n) + " vertices, holds " +
                std::to_string(vertices),
            tags_of(doc_, index, 90));
    }
}

void Auditor::check_spline(std::uint32_t index) {
    const Entity e = doc_.entity(index);
    // One pass: the counts, and the first tag of each of the groups 70 to 74 (flags, degree and
    // the declared counts of knots, control points and fit points); the control points were
    // counted when read.
    const std::size_t controls = e.point_tags();
    std::size_t knots = 0, weights = 0, fits = 0;
    const Tag* first[5] = {};
    for (const Tag& tag : e.tags()) {
        switch (tag.code) {
            case 11:
                ++fits;
                break;
            case 40:
                ++knots;
                break;
            case 41:
                ++weights;
                break;
            case 70:
            case 71:
            case 72:
            case 73:
            case 74:
                // The first occurrence is the one compared; tags_of later gathers the repeats as
                // well.
                if (!first[tag.code - 70]) first[tag.code - 70] = &tag;
                break;
            default:
                break;
        }
    }
    const auto declared = [&](int code, std::int64_t& value) {
        const Tag* tag = first[code - 70];
        return tag && tag_int(*tag, doc_.format(), value);
    };
    const struct {
        int code;
        std::size_t actual;
        const char* what;
    } counts[] = {{72, knots, "knots"}, {73, controls, "control points"}, {74, fits, "fit points"}};
    for (const auto& c : counts) {
        std::int64_t n;
        if (declared(c.code, n) && n != static_cast<std::int64_t>(c.actual)) {
            add(e.describe() + ": declares " + std::to_string(n) + " " + c.what + ", holds " +
                    std::to_string(c.actual),
                tags_of(doc_, index, c.code));
        }
    }
    std::int64_t degree = 3;
    // Degree 3 stands in for an absent 71. One that is present but unreadable ends the checks
    // here, those of knots and weights included.
    if (first[71 - 70] && !declared(71, degree)) return;
    if (controls > 0 && knots > 0) {
        bool decreasing = false;
        // Starts at minus infinity so that the first knot cannot count as a decrease; equal
        // neighbours pass, as repeated knots are legitimate.
        double previous = -std::numeric_limits<double>::infinity();
        for (const Tag& tag : e.tags()) {
            double value;
            if (tag.code == 40 && tag_real(tag, doc_.format(), value)) {
                decreasing = decreasing || value < previous;
                previous = value;
            }
        }
        // Four control points of degree 3 call for 4 + 3 + 1 = 8 knots.
        const auto count = static_cast<std::int64_t>(knots);
        const auto expected = static_cast<std::int64_t>(controls) + degree + 1;
        // A closed curve may be stored in its periodic form, one knot more than control points.
        std::int64_t flags = 0;
        // Flag value 1 marks a closed and 2 a periodic spline; either allows the shorter form, so
        // 10 control points of degree 3 pass with 14 or 11 knots.
        const bool closed = declared(70, flags) && (flags & 3) != 0;
        const bool periodic_form = closed && count == static_cast<std::int64_t>(controls) + 1;
        if ((count != expected && !periodic_form) || decreasing) {
            // The 72 tags go with the knots they count. If the declared count was wrong too, the
            // same tag stands in two issues and repair passes it to remove_tag twice.
            add(e.describe() + ": " + std::to_string(knots) + " knots" +
                    (decreasing ? " that decrease" : "") + " for " + std::to_string(controls) +
                    " control points of degree " + std::to_string(degree) + "; knots dropped",
                joined(tags_of(doc_, index, 40), tags_of(doc_, index, 72)));
        }
    }
    // Having no weights is accepted; otherwise the numbers must match, and 3 weights for 4 control
    // points list all three for removal.
    if (weights > 0 && weights != controls) {
        add(e.describe() + ": " + std::to_string(weights) + " weights for " +
                std::to_string(controls) + " control points; weights dropped",
            tags_of(doc_, index, 41));
    }
}

// expand_insert looks its block up in the same way, by decoded name, so the INSERTs reported here
// expand to nothing.
void Auditor::check_insert(std::uint32_t index) {
    const Entity e = doc_.entity(index);
    const Tag* name = e.find(2);
    if (!name) {
        add(e.describe() + ": refers to no block");
    } else if (!doc_.find_block(doc_.decode(*name))) {
        add(e.describe() + ": refers to block '" + doc_.decode(*name) + "', which does not exist");
    }
}

void Auditor::check_block_cycles() {
    const auto blocks = doc_.blocks();
    std::vector<std::vector<std::size_t>> refs(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        for (std::uint32_t index : blocks[b].entities) {
            const Entity e = doc_.entity(index);
            const Tag* name = e.known_type() == EntityType::insert ? e.find(2) : nullptr;
            const BlockRecord* target = name ? doc_.find_block(doc_.decode(*name)) : nullptr;
            // The subtraction yields the block's index, which requires find_block to return
            // pointers into the storage that blocks() exposes. Unknown blocks add no edge; two
            // INSERTs of one block add two.
            if (target) refs[b].push_back(static_cast<std::size_t>(target - blocks.data()));
        }
    }
    // Depth-first walk with an explicit stack; an edge back into the current path closes a cycle.
    enum Colour : unsigned char { unseen, on_path, done };
    // A block that is done is not entered again, so one shared by several others is walked once.
    std::vector<Colour> colour(blocks.size(), unseen);
    for (std::size_t root = 0; root < blocks.size(); ++root) {
        if (colour[root] != unseen) continue;
        std::vector<std::pair<std::size_t, std::size_t>> stack{{root, 0}};
        colour[root] = on_path;
        while (!stack.empty()) {
            auto& [block, next] = stack.back();
            if (next == refs[block].size()) {
                colour[block] = done;
                stack.pop_back();
                continue;
            }
            // Advanced before the push below, which may move the stack's storage and leave the
            // references block and next dangling.
            const std::size_t target = refs[block][next++];
            // If A inserts B and B inserts A, the walk from A reports it once, at B: A refers to
            // itself through B.
            if (colour[target] == on_path) {
                add("block '" + blocks[target].name + "' refers to itself through block '" +
                    blocks[block].name + "'; its expansion stops at the nesting bound");
            } else if (colour[target] == unseen) {
                colour[target] = on_path;
                stack.push_back({target, 0});
            }
        }
    }
}

std::size_t Auditor::repair() {
    // A second call would count the same issues again; issues_ is kept and still lists them after
    // the repair.
    if (repaired_) return 0;
    repaired_ = true;
    std::size_t mended = 0;
    for (const AuditIssue& issue : issues_) {
        for (std::size_t t : issue.tags_to_remove) doc_.remove_tag(t);
        // Counts issues, not tags: a dropped knot vector is one mend, however many knots it had.
        if (!issue.tags_to_remove.empty()) ++mended;
    }
    return mended;
}

}  // namespace dxfclean::dxf
