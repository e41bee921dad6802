#include "cli/progress.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dxfclean::cli;

namespace {

struct Fake {
    ProgressLines::Clock::time_point at{};
    std::string written;
};

// Steps starting at the given seconds since the file began; what the terminal shows.
std::string shown(bool terminal, const std::vector<std::pair<double, const char*>>& steps,
                  double end) {
    Fake fake;
    {
        ProgressLines progress(
            "a.dxf", terminal, [&](const std::string& line) { fake.written += line; },
            [&] { return fake.at; });
        const auto hook = progress.hook();
        for (const auto& [seconds, name] : steps) {
            fake.at = ProgressLines::Clock::time_point{} +
                      std::chrono::duration_cast<ProgressLines::Clock::duration>(
                          std::chrono::duration<double>(seconds));
            hook(name, false);
            hook(name, true);  // a step's end prints nothing
        }
        fake.at = ProgressLines::Clock::time_point{} +
                  std::chrono::duration_cast<ProgressLines::Clock::duration>(
                      std::chrono::duration<double>(end));
    }
    return fake.written;
}

}  // namespace

TEST(CliProgress, ALinePerStepAfterASecondOnATerminal) {
    const std::vector<std::pair<double, const char*>> long_run = {
        {0.0, "pass1"}, {0.99, "pass2"}, {1.0, "pass3"}, {6.44, "pass4_skip_tiny"}};
    EXPECT_EQ(shown(true, long_run, 8.31),
              "a.dxf: pass3 (1.0 s)\n"
              "a.dxf: pass4_skip_tiny (6.4 s)\n"
              "a.dxf: finished (8.3 s)\n");
    // Quick files, and anything not on a terminal, print nothing.
    EXPECT_EQ(shown(true, {{0.0, "pass1"}, {0.5, "pass2"}}, 3.0), "");
    EXPECT_EQ(shown(false, long_run, 8.31), "");
}

// Layer by layer the steps come round once per layer: each line names its layer, and the steps
// after the cleanup, which take every layer, none.
TEST(CliProgress, LinesNameTheLayerTheStepsAreCleaning) {
    Fake fake;
    {
        ProgressLines progress(
            "a.dxf", true, [&](const std::string& line) { fake.written += line; },
            [&] { return fake.at; });
        fake.at = ProgressLines::Clock::time_point{} + std::chrono::seconds(2);
        const auto hook = progress.hook();
        const auto each_layer = progress.layer_hook();
        for (const char* layer : {"CUT", "Tracé"}) {
            each_layer(layer);
            hook("pass1", false);
        }
        each_layer("");
        progress.step("check_overlap");
    }
    EXPECT_EQ(fake.written,
              "a.dxf: pass1 (layer CUT, 2.0 s)\n"
              "a.dxf: pass1 (layer Tracé, 2.0 s)\n"
              "a.dxf: check_overlap (2.0 s)\n"
              "a.dxf: finished (2.0 s)\n");
}
