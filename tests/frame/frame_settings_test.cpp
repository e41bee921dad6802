// "設定…": the settings dialog worked with real clicks and keys through the X server, its values
// applied to "最適化" and "保存" and kept for the next run of the program. Every test here has a
// settings file of its own (TempSettings), never the user's.

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "frame/settings_dialog.hpp"
#include "frame/user_settings.hpp"
#include "frame_test_support.hpp"

using namespace dxfclean;
using namespace dxfclean::test;

namespace {

// Works the settings dialog while it is shown modally: every tick does the next step once the
// dialog is up, and the dialog's own event loop then delivers the input the step sent. A dialog
// still open well after the last step is cancelled, so that no test hangs on it.
class DialogScript : public wxTimer {
  public:
    using Step = std::function<void(frame::SettingsDialog&)>;
    explicit DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) { Start(120); }
    ~DialogScript() override { Stop(); }

    bool all_done() const { return next_ == steps_.size(); }
    bool gave_up() const { return gave_up_; }

    void Notify() override {
        frame::SettingsDialog* dialog = nullptr;
        for (auto* d : open_windows<frame::SettingsDialog>())
            if (d->IsModal()) dialog = d;
        if (!dialog) return;
        if (next_ < steps_.size()) {
            steps_[next_++](*dialog);
        } else if (++waited_ > 25) {
            gave_up_ = true;
            dialog->EndModal(wxID_CANCEL);
        }
    }

  private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    bool gave_up_ = false;
};

// Real input: the pointer onto the middle of a control, a click, keys.
template <class Control>
DialogScript::Step move_to(Control* (frame::SettingsDialog::*control)() const) {
    return [control](frame::SettingsDialog& d) {
        wxWindow* w = (d.*control)();
        wxUIActionSimulator().MouseMove(
            w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)));
    };
}
const DialogScript::Step press = [](frame::SettingsDialog&) { wxUIActionSimulator().MouseClick(); };
DialogScript::Step type(const char* text) {
    return [text](frame::SettingsDialog&) {
        wxUIActionSimulator input;
        input.Char('A', wxMOD_CONTROL);  // everything in the field, replaced by what follows
        input.Text(text);
    };
}

// A square of side 10 open by 3 at its corner, and a circle as import flattens one.
PathList gap_and_circle() {
    Path circle{{}, true};
    for (int i = 0; i < 64; ++i) {
        const double t = 2.0 * std::numbers::pi * (i / 64.0);
        circle.points.push_back({30 + 5 * std::cos(t), 5 + 5 * std::sin(t)});
    }
    return {Path{{{0, 3}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, false}, circle};
}

std::string status_of(frame::DrawingFrame* f) {
    return f->GetStatusBar()->GetStatusText(0).utf8_string();
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool no_dialog() {
    return open_windows<frame::SettingsDialog>().empty();
}

class SettingsTest : public PreviewTest {};

}  // namespace

TEST_F(SettingsTest, DialogSetsTheGapForTheRunAndKeepsItForTheNextStart) {
    TempSettings settings;
    TempDir dir;
    ScriptedDialogs answers;
    frame::ScopedDialogs scoped(answers);
    frame::DrawingFrame* f = open({{"gap.dxf", gap_and_circle()}});
    wxButton* button = f->settings_btn();
    EXPECT_EQ(button->GetLabel().utf8_string(), "設定…");
    EXPECT_GT(button->GetPosition().x, f->save_btn()->GetPosition().x);

    // By default the 3-unit gap stays open and the summary reads as it always has.
    mouse_click(f->clean_btn());
    ASSERT_TRUE(pump_until([f] { return !f->clean_running(); }, 2000));
    EXPECT_FALSE(f->canvas()->path()[1].closed);
    EXPECT_EQ(status_of(f).find("隙間"), std::string::npos) << status_of(f);

    {
        DialogScript script({move_to(&frame::SettingsDialog::gap_field), press, type("5"),
                             move_to(&frame::SettingsDialog::arcs_box), press,
                             move_to(&frame::SettingsDialog::ok_button), press});
        mouse_click(button);
        ASSERT_TRUE(pump_until([&] { return script.all_done() && no_dialog(); }, 2000));
        EXPECT_FALSE(script.gave_up());
    }
    const frame::UserSettings chosen = frame::load_user_settings();
    EXPECT_EQ(chosen.gap, 5);
    EXPECT_TRUE(chosen.arcs);
    EXPECT_FALSE(chosen.tolerance);

    mouse_click(f->clean_btn());
    ASSERT_TRUE(pump_until([f] { return !f->clean_running(); }, 2000));
    const std::string status = status_of(f);
    EXPECT_EQ(status.rfind("最適化 ", 0), 0u) << status;
    EXPECT_NE(status.find(" 秒 (許容差 自動 0.0035, 隙間 5): 閉 2 · 開 0 · "), std::string::npos)
        << status;
    ASSERT_EQ(f->canvas()->path().size(), 2u);
    for (const Path& p : f->canvas()->path()) EXPECT_TRUE(p.closed);

    // "保存" writes the circle as arcs now: bulges (group 42) in the file.
    answers.save_answer = dir.file("saved.dxf");
    mouse_click(f->save_btn());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(slurp(*answers.save_answer).find("\n 42\n"), std::string::npos);

    // The next start of the program finds the gap in the dialog.
    close_all_windows();
    settings.restart();
    f = open({{"gap.dxf", gap_and_circle()}});
    std::string shown_gap;
    bool auto_tolerance = false, arcs = false;
    {
        DialogScript script({[&](frame::SettingsDialog& d) {
                                 shown_gap = d.gap_field()->GetValue().utf8_string();
                                 auto_tolerance = d.auto_tolerance()->GetValue();
                                 arcs = d.arcs_box()->GetValue();
                             },
                             move_to(&frame::SettingsDialog::cancel_button), press});
        mouse_click(f->settings_btn());
        ASSERT_TRUE(pump_until([&] { return script.all_done() && no_dialog(); }, 2000));
        EXPECT_FALSE(script.gave_up());
    }
    EXPECT_EQ(shown_gap, "5");
    EXPECT_TRUE(auto_tolerance);
    EXPECT_TRUE(arcs);
}

// "OK" takes only usable numbers; a tolerance is read only when "指定" is chosen.
TEST_F(SettingsTest, OkRefusesNumbersThatAreNotDistances) {
    TempSettings settings;
    frame::DrawingFrame* f = open({{"a.dxf", {square(0, 0, 10)}}});
    frame::SettingsDialog dialog(f, frame::UserSettings{});
    EXPECT_TRUE(dialog.auto_tolerance()->GetValue());
    EXPECT_FALSE(dialog.tolerance_field()->IsEnabled());
    EXPECT_EQ(dialog.gap_field()->GetValue(), "2");
    struct Case {
        bool given;
        const char* tolerance;
        const char* gap;
        const char* problem;  // nothing: accepted
    };
    const Case cases[] = {
        {false, "junk", "2", nullptr},
        {false, "", " 0.75 ", nullptr},
        {true, "0.5", "7", nullptr},
        {false, "", "0", "隙間には 0 より大きい数を入力してください"},
        {false, "", "-1", "隙間には 0 より大きい数を入力してください"},
        {false, "", "1,5", "隙間には 0 より大きい数を入力してください"},
        {false, "", "inf", "隙間には 0 より大きい数を入力してください"},
        {true, "", "2", "許容差には 0 より大きい数を入力してください"},
        {true, "nan", "2", "許容差には 0 より大きい数を入力してください"},
    };
    for (const Case& c : cases) {
        (c.given ? dialog.given_tolerance() : dialog.auto_tolerance())->SetValue(true);
        dialog.tolerance_field()->SetValue(c.tolerance);
        dialog.gap_field()->SetValue(c.gap);
        const auto entered = dialog.entered();
        EXPECT_EQ(entered.has_value(), c.problem == nullptr) << c.tolerance << " " << c.gap;
        EXPECT_EQ(dialog.problem_text()->GetLabel().utf8_string(), c.problem ? c.problem : "");
        if (entered) { EXPECT_EQ(entered->tolerance.has_value(), c.given); }
    }
}

// "曲線を円弧で近似": checked with a distance through real clicks and keys, kept, and used by
// "保存": the circle is written as a few arcs. Its distance is read only while it is checked.
TEST_F(SettingsTest, FittingCurvesWithArcsIsChosenKeptAndUsedBySave) {
    TempSettings settings;
    TempDir dir;
    ScriptedDialogs answers;
    frame::ScopedDialogs scoped(answers);
    frame::DrawingFrame* f = open({{"circle.dxf", gap_and_circle()}});
    {
        frame::SettingsDialog dialog(f, frame::UserSettings{});
        EXPECT_EQ(dialog.fit_arcs_box()->GetLabel().utf8_string(), "曲線を円弧で近似");
        EXPECT_FALSE(dialog.fit_arcs_box()->GetValue());
        EXPECT_FALSE(dialog.fit_distance_field()->IsEnabled());
        EXPECT_EQ(dialog.fit_distance_field()->GetValue(), "0.01");
        dialog.fit_distance_field()->SetValue("junk");
        EXPECT_TRUE(dialog.entered().has_value());  // not checked: the field is not read
        dialog.fit_arcs_box()->SetValue(true);
        for (const char* bad : {"0", "-2", "x"}) {
            dialog.fit_distance_field()->SetValue(bad);
            EXPECT_FALSE(dialog.entered().has_value()) << bad;
            EXPECT_EQ(dialog.problem_text()->GetLabel().utf8_string(),
                      "近似の距離には 0 より大きい数を入力してください");
        }
    }
    {
        DialogScript script({move_to(&frame::SettingsDialog::fit_arcs_box), press,
                             move_to(&frame::SettingsDialog::fit_distance_field), press,
                             type("0.05"), move_to(&frame::SettingsDialog::ok_button), press});
        mouse_click(f->settings_btn());
        ASSERT_TRUE(pump_until([&] { return script.all_done() && no_dialog(); }, 2000));
        EXPECT_FALSE(script.gave_up());
    }
    const frame::UserSettings chosen = frame::load_user_settings();
    EXPECT_TRUE(chosen.fit_arcs);
    EXPECT_EQ(chosen.fit_distance, 0.05);
    EXPECT_FALSE(chosen.arcs);

    answers.save_answer = dir.file("fitted.dxf");
    mouse_click(f->save_btn());
    ASSERT_EQ(answers.messages.size(), 1u);
    const std::string saved = slurp(*answers.save_answer);
    EXPECT_NE(saved.find("\n 42\n"), std::string::npos);
    // The circle of 64 points is now an LWPOLYLINE of at most 4 vertices.
    EXPECT_EQ(saved.find("\n 90\n64\n"), std::string::npos);

    close_all_windows();
    settings.restart();
    f = open({{"circle.dxf", gap_and_circle()}});
    bool fit = false;
    std::string distance;
    {
        DialogScript script({[&](frame::SettingsDialog& d) {
                                 fit = d.fit_arcs_box()->GetValue();
                                 distance = d.fit_distance_field()->GetValue().utf8_string();
                             },
                             move_to(&frame::SettingsDialog::cancel_button), press});
        mouse_click(f->settings_btn());
        ASSERT_TRUE(pump_until([&] { return script.all_done() && no_dialog(); }, 2000));
    }
    EXPECT_TRUE(fit);
    EXPECT_EQ(distance, "0.05");
}

// The layer choices (reading hidden geometry, cleaning by layer, keeping layers on saving): off
// by default, checked with real clicks, kept for the next start.
TEST_F(SettingsTest, LayerChoicesAreOffByDefaultAndCheckedAndKept) {
    TempSettings settings;
    EXPECT_FALSE(frame::load_user_settings().include_hidden);
    EXPECT_FALSE(frame::load_user_settings().by_layer);
    EXPECT_FALSE(frame::load_user_settings().keep_layers);
    frame::DrawingFrame* f = open({{"a.dxf", gap_and_circle()}});
    {
        frame::SettingsDialog dialog(f, frame::UserSettings{});
        EXPECT_EQ(dialog.include_hidden_box()->GetLabel().utf8_string(), "非表示の図形も読み込む");
        EXPECT_EQ(dialog.by_layer_box()->GetLabel().utf8_string(), "レイヤーごとに処理");
        EXPECT_EQ(dialog.keep_layers_box()->GetLabel().utf8_string(), "保存時にレイヤーと色を保持");
        for (wxCheckBox* box :
             {dialog.include_hidden_box(), dialog.by_layer_box(), dialog.keep_layers_box()})
            EXPECT_FALSE(box->GetValue());
    }
    struct Case {
        wxCheckBox* (frame::SettingsDialog::*box)() const;
        bool frame::UserSettings::*flag;
    };
    const Case cases[] = {
        {&frame::SettingsDialog::include_hidden_box, &frame::UserSettings::include_hidden},
        {&frame::SettingsDialog::by_layer_box, &frame::UserSettings::by_layer},
        {&frame::SettingsDialog::keep_layers_box, &frame::UserSettings::keep_layers},
    };
    for (const Case& c : cases) {
        const frame::UserSettings before = frame::load_user_settings();
        DialogScript script(
            {move_to(c.box), press, move_to(&frame::SettingsDialog::ok_button), press});
        mouse_click(f->settings_btn());
        ASSERT_TRUE(pump_until([&] { return script.all_done() && no_dialog(); }, 2000));
        EXPECT_FALSE(script.gave_up());
        frame::UserSettings expected = before;
        expected.*c.flag = true;
        EXPECT_EQ(frame::load_user_settings(), expected);
    }
    settings.restart();
    const frame::UserSettings kept = frame::load_user_settings();
    EXPECT_TRUE(kept.include_hidden && kept.by_layer && kept.keep_layers);
    frame::SettingsDialog dialog(f, kept);
    for (wxCheckBox* box :
         {dialog.include_hidden_box(), dialog.by_layer_box()})
        EXPECT_TRUE(box->GetValue());
}
