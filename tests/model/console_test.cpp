/*
 * Checks that a console capture gathers ordinary lines, each ended by a newline, and exception
 * traces as separate texts, the trace naming exception type, message and source file.
 */
#include "common/console.hpp"

#include <gtest/gtest.h>

#include "common/error.hpp"

using namespace dxfclean;

TEST(Console, CaptureTakesLinesAndTraces) {
    console::Capture cap;
    console::line("parse: a.dxf → パス数=3");
    try {
        throw Error("boom");
    } catch (const std::exception& e) {
        console::trace_exception(e);
    }
    EXPECT_EQ(cap.lines(), "parse: a.dxf → パス数=3\n");
    EXPECT_NE(cap.traces().find("dxfclean::Error: boom"), std::string::npos);
    EXPECT_NE(cap.traces().find("console_test.cpp"), std::string::npos);
}
