#pragma once
// A check of a read document for the inconsistencies real files carry, with a repair step that
// mends what can be mended without inventing geometry:
// - declared counts (LWPOLYLINE 90, SPLINE 72/73/74) that disagree with the data: the count is
//   dropped (nothing reads it; the data wins);
// - SPLINE knot vectors that do not fit the control points and degree (n + p + 1 knots, or n + 1
//   for the periodic form of a closed spline), or that decrease: the knots are dropped, so the
//   curve is evaluated on a uniform clamped vector;
// - SPLINE weights whose number differs from that of the control points: the weights are dropped;
// - INSERTs of blocks that do not exist, and blocks that refer to themselves through INSERTs:
//   reported only (expansion yields nothing for the first and stops at its depth bound for the
//   second).

#include <cstddef>
#include <string>
#include <vector>

#include "dxf/read/document.hpp"

namespace dxfclean::dxf {

struct AuditIssue {
    std::string message;
    std::vector<std::size_t> tags_to_remove;  // empty: reported, not repairable
};

class Auditor {
  public:
    explicit Auditor(Document& doc);

    const std::vector<AuditIssue>& issues() const { return issues_; }

    // Applies every repair found; returns how many issues it mended.
    std::size_t repair();

  private:
    void check_entity(std::uint32_t index);
    void check_lwpolyline(std::uint32_t index);
    void check_spline(std::uint32_t index);
    void check_insert(std::uint32_t index);
    void check_block_cycles();
    void add(std::string message, std::vector<std::size_t> tags = {});

    Document& doc_;
    std::vector<AuditIssue> issues_;
    bool repaired_ = false;
};

// Audits `doc`; call repair() on the result to apply the fixes.
Auditor audit(Document& doc);

}  // namespace dxfclean::dxf
