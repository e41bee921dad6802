#include "cleanup/optimize.hpp"

#include <exception>
#include <string>

#include "cleanup/pass1.hpp"
#include "cleanup/pass2.hpp"
#include "cleanup/pass3.hpp"
#include "cleanup/pass4.hpp"
#include "cleanup/pass5.hpp"
#include "common/console.hpp"

namespace dxfclean::cleanup {

bool run_clean_steps(PathList& paths, const StepHook& hook) {
    using Step = void (*)(PathList&);
    static constexpr Step steps[] = {
        [](PathList& p) { pass1(p); },        [](PathList& p) { pass2(p); },
        [](PathList& p) { pass3(p); },        [](PathList& p) { pass4(p, true); },
        [](PathList& p) { pass5(p); },        [](PathList& p) { pass4(p, false); },
    };
    try {
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            if (hook) hook(clean_step_names[i], false);
            steps[i](paths);
            if (hook) hook(clean_step_names[i], true);
        }
        return true;
    } catch (const std::exception& e) {
        console::line(std::string("OnClean エラー: ") + e.what());
        console::trace_exception(e);
        return false;
    }
}

PathList closed_only(const PathList& paths) {
    PathList kept;
    for (const Path& path : paths)
        if (path.closed) kept.push_back(path);
    return kept;
}

}  // namespace dxfclean::cleanup
