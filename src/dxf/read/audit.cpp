#include "dxf/read/audit.hpp"

#include <limits>

#include "dxf/read/entity.hpp"
#include "dxf/read/tag_values.hpp"

namespace dxfclean::dxf {
namespace {

// Tag indices of `code` within the entity, in order.
std::vector<std::size_t> tags_of(const Document& doc, std::uint32_t index, int code) {
    std::vector<std::size_t> out;
    const EntityRecord& r = doc.record(index);
    for (std::size_t i = r.first_tag + 1; i < r.end_tag; ++i) {
        if (doc.tags()[i].code == code) out.push_back(i);
    }
    return out;
}

std::size_t count_of(const Document& doc, std::uint32_t index, int code) {
    std::size_t n = 0;
    const EntityRecord& r = doc.record(index);
    for (std::size_t i = r.first_tag + 1; i < r.end_tag; ++i) n += doc.tags()[i].code == code;
    return n;
}

// The count declared by `code`, when it is present and readable.
bool declared(const Document& doc, const std::vector<std::size_t>& tags, std::int64_t& value) {
    return !tags.empty() && tag_int(doc.tags()[tags.front()], doc.format(), value);
}

std::vector<std::size_t> joined(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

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
    const auto count = tags_of(doc_, index, 90);
    const std::size_t vertices = count_of(doc_, index, 10);
    std::int64_t n;
    if (declared(doc_, count, n) && n != static_cast<std::int64_t>(vertices)) {
        add(doc_.entity(index).describe() + ": declares " + std::to_string(n) +
                " vertices, holds " + std::to_string(vertices),
            count);
    }
}

void Auditor::check_spline(std::uint32_t index) {
    const Entity e = doc_.entity(index);
    const auto knots = tags_of(doc_, index, 40);
    const auto weights = tags_of(doc_, index, 41);
    const std::size_t controls = count_of(doc_, index, 10);
    const std::size_t fits = count_of(doc_, index, 11);
    const struct {
        int code;
        std::size_t actual;
        const char* what;
    } counts[] = {
        {72, knots.size(), "knots"}, {73, controls, "control points"}, {74, fits, "fit points"}};
    for (const auto& c : counts) {
        const auto tag = tags_of(doc_, index, c.code);
        std::int64_t n;
        if (declared(doc_, tag, n) && n != static_cast<std::int64_t>(c.actual)) {
            add(e.describe() + ": declares " + std::to_string(n) + " " + c.what + ", holds " +
                    std::to_string(c.actual),
                tag);
        }
    }
    std::int64_t degree = 3;
    const auto degree_tag = tags_of(doc_, index, 71);
    if (!degree_tag.empty() && !declared(doc_, degree_tag, degree)) return;
    if (controls > 0 && !knots.empty()) {
        bool decreasing = false;
        double previous = -std::numeric_limits<double>::infinity();
        for (std::size_t t : knots) {
            double value;
            if (tag_real(doc_.tags()[t], doc_.format(), value)) {
                decreasing = decreasing || value < previous;
                previous = value;
            }
        }
        const auto count = static_cast<std::int64_t>(knots.size());
        const auto expected = static_cast<std::int64_t>(controls) + degree + 1;
        // A closed curve may be stored in its periodic form, one knot more than control points.
        std::int64_t flags = 0;
        const bool closed = declared(doc_, tags_of(doc_, index, 70), flags) && (flags & 3) != 0;
        const bool periodic_form = closed && count == static_cast<std::int64_t>(controls) + 1;
        if ((count != expected && !periodic_form) || decreasing) {
            add(e.describe() + ": " + std::to_string(knots.size()) + " knots" +
                    (decreasing ? " that decrease" : "") + " for " + std::to_string(controls) +
                    " control points of degree " + std::to_string(degree) + "; knots dropped",
                joined(knots, tags_of(doc_, index, 72)));
        }
    }
    if (!weights.empty() && weights.size() != controls) {
        add(e.describe() + ": " + std::to_string(weights.size()) + " weights for " +
                std::to_string(controls) + " control points; weights dropped",
            weights);
    }
}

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
            if (target) refs[b].push_back(static_cast<std::size_t>(target - blocks.data()));
        }
    }
    // Depth-first walk with an explicit stack; an edge back into the current path closes a cycle.
    enum Colour : unsigned char { unseen, on_path, done };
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
            const std::size_t target = refs[block][next++];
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
    if (repaired_) return 0;
    repaired_ = true;
    std::size_t mended = 0;
    for (const AuditIssue& issue : issues_) {
        for (std::size_t t : issue.tags_to_remove) doc_.remove_tag(t);
        if (!issue.tags_to_remove.empty()) ++mended;
    }
    return mended;
}

}  // namespace dxfclean::dxf
