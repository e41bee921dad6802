// Starts the toolkit once for the whole test program (GTK needs its display before the first
// window), unless another part of the program has started it already. The program's settings go
// to a file of the test program's own, so that no test reads or changes the user's.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>

#include <filesystem>
#include <string>

#include <unistd.h>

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
        delete wxConfigBase::Set(new wxFileConfig("dxfclean", wxEmptyString,
                                                  wxString::FromUTF8(config_file_),
                                                  wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
    }
    void TearDown() override {
        delete wxConfigBase::Set(nullptr);
        std::filesystem::remove(config_file_);
        if (!started_) return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

  private:
    bool started_ = false;
    const std::string config_file_ = (std::filesystem::temp_directory_path() /
                                      ("dxfclean-test-settings-" + std::to_string(::getpid())))
                                         .string();
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
