/*
 * Appends the list of step reports to a JSON object under construction, one object per step in the
 * order they ran.
 */
#include "cli/steps_json.hpp"

#include "cli/json_members.hpp"

namespace dxfclean::cli {

void add_steps(std::string& out, const std::vector<cleanup::StepReport>& steps) {
    add_member(out, "steps");
    out += '[';
    for (const cleanup::StepReport& step : steps) {
        // Comparing addresses finds the first element without a counter; this needs the loop
        // variable to be a reference into the vector.
        if (&step != &steps.front()) out += ", ";
        out += '{';
        add_string(out, "name", step.name);
        add_number(out, "seconds", step.seconds);
        add_count(out, "paths", step.paths);
        add_member(out, "changes");
        out += '{';
        for (const auto& [name, count] : step.changes) add_count(out, name, count);
        out += '}';
        if (step.failed) add_bool(out, "failed", true);
        out += '}';
    }
    out += ']';
}

}  // namespace dxfclean::cli
