// Starts the toolkit once for the whole test program (GTK needs its display before the first
// window), unless another part of the program has started it already.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

class WxEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (wxTheApp) return;
        wxApp::SetInstance(new wxApp);
        static char name[] = "test_gui";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        ASSERT_TRUE(wxTheApp->CallOnInit());
        started_ = true;
    }
    void TearDown() override {
        if (!started_) return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

  private:
    bool started_ = false;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
