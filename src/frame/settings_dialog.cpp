/*
 * Fills the controls from the settings passed in and reads them back when "OK" is pressed. The
 * radio buttons and the fitting check box switch their number fields on and off as the user
 * changes them. On "OK", entered() turns the controls into a new UserSettings, or shows one reason
 * and gives nothing. Only a complete result replaces settings_ and ends the dialog, so until then
 * settings_ holds the values it was opened with.
 */
#include "frame/settings_dialog.hpp"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace dxfclean::frame {
namespace {

wxString text(const char* utf8) {
    return wxString::FromUTF8(utf8);
}

wxStaticText* label(wxWindow* parent, const char* utf8) {
    return new wxStaticText(parent, wxID_ANY, text(utf8));
}

// The choices of the direction, in the order of the list.
constexpr cleanup::CutDirection directions[] = {cleanup::CutDirection::keep,
                                                cleanup::CutDirection::outer_cw,
                                                cleanup::CutDirection::outer_ccw};

}  // namespace

SettingsDialog::SettingsDialog(wxWindow* parent, const UserSettings& settings)
    : wxDialog(parent, wxID_ANY, text("設定")), settings_(settings) {
    // wxRB_GROUP starts a group that the radio button created next joins, so choosing one clears
    // the other. The two must stay together in this order of creation.
    auto_tolerance_ = new wxRadioButton(this, wxID_ANY, text("自動"), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
    given_tolerance_ = new wxRadioButton(this, wxID_ANY, text("指定:"));
    tolerance_field_ = new wxTextCtrl(this, wxID_ANY);
    gap_field_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(distance_text(settings.gap)));
    arcs_box_ = new wxCheckBox(this, wxID_ANY, text("保存時に円弧を円弧として書き出す"));
    fit_arcs_box_ = new wxCheckBox(this, wxID_ANY, text("曲線を円弧で近似"));
    fit_distance_field_ =
        new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(distance_text(settings.fit_distance)));
    cut_order_box_ = new wxCheckBox(this, wxID_ANY, text("切断順を整える"));
    // The items must be appended in the order of `directions`, as the position in the list is used
    // as the index into that array, both here and in entered().
    direction_choice_ = new wxChoice(this, wxID_ANY);
    direction_choice_->Append(text("変えない"));
    direction_choice_->Append(text("外形 時計回り・穴 反時計回り (プラズマ、ダウンカット)"));
    direction_choice_->Append(text("外形 反時計回り・穴 時計回り"));
    include_hidden_box_ = new wxCheckBox(this, wxID_ANY, text("非表示の図形も読み込む"));
    by_layer_box_ = new wxCheckBox(this, wxID_ANY, text("レイヤーごとに処理"));
    keep_layers_box_ = new wxCheckBox(this, wxID_ANY, text("保存時にレイヤーと色を保持"));
    problem_text_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_text_->SetForegroundColour(*wxRED);
    ok_button_ = new wxButton(this, wxID_OK, "OK");
    cancel_button_ = new wxButton(this, wxID_CANCEL, text("キャンセル"));

    (settings.tolerance ? given_tolerance_ : auto_tolerance_)->SetValue(true);
    // An automatic tolerance has no number of the user's to show, so the field starts empty.
    if (settings.tolerance)
        tolerance_field_->SetValue(wxString::FromUTF8(distance_text(*settings.tolerance)));
    // Setting a control's value from code sends no event, so the handlers that enable the number
    // fields would not run for the starting values. Their state is set directly here, and likewise
    // for the fitting distance below.
    tolerance_field_->Enable(settings.tolerance.has_value());
    arcs_box_->SetValue(settings.arcs);
    fit_arcs_box_->SetValue(settings.fit_arcs);
    fit_distance_field_->Enable(settings.fit_arcs);
    cut_order_box_->SetValue(settings.cut_order);
    // A direction that is not in the array leaves nothing selected, which entered() reads as
    // `keep`.
    for (int i = 0; i < 3; ++i)
        if (directions[i] == settings.direction) direction_choice_->SetSelection(i);
    include_hidden_box_->SetValue(settings.include_hidden);
    by_layer_box_->SetValue(settings.by_layer);
    keep_layers_box_->SetValue(settings.keep_layers);

    auto* tolerance_row = new wxBoxSizer(wxHORIZONTAL);
    tolerance_row->Add(auto_tolerance_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    tolerance_row->Add(given_tolerance_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    tolerance_row->Add(tolerance_field_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    tolerance_row->Add(label(this, "図面単位"), 0, wxALIGN_CENTER_VERTICAL);
    auto* gap_row = new wxBoxSizer(wxHORIZONTAL);
    gap_row->Add(gap_field_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    gap_row->Add(label(this, "図面単位 (結合・閉合する最大の隙間)"), 0, wxALIGN_CENTER_VERTICAL);

    auto* fit_row = new wxBoxSizer(wxHORIZONTAL);
    fit_row->Add(fit_arcs_box_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    fit_row->Add(label(this, "距離:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fit_row->Add(fit_distance_field_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    fit_row->Add(label(this, "図面単位"), 0, wxALIGN_CENTER_VERTICAL);

    // The grid has two columns and fills row by row, so each label must be added just before its
    // control.
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->Add(label(this, "許容差:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(tolerance_row);
    grid->Add(label(this, "隙間:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(gap_row);
    grid->Add(label(this, "切断方向:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(direction_choice_);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok_button_, 0, wxRIGHT, 8);
    buttons->Add(cancel_button_);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 12);
    column->Add(arcs_box_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    column->Add(fit_row, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    column->Add(cut_order_box_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    for (wxCheckBox* box : {include_hidden_box_, by_layer_box_, keep_layers_box_})
        column->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    column->Add(problem_text_, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    column->Add(buttons, 0, wxALL | wxEXPAND, 12);
    SetSizerAndFit(column);

    auto_tolerance_->Bind(wxEVT_RADIOBUTTON, &SettingsDialog::OnToleranceChoice, this);
    given_tolerance_->Bind(wxEVT_RADIOBUTTON, &SettingsDialog::OnToleranceChoice, this);
    fit_arcs_box_->Bind(wxEVT_CHECKBOX, &SettingsDialog::OnFitChoice, this);
    // OnOk does not skip the event, so the dialog's default handling of wxID_OK does not close it
    // when a number is refused.
    ok_button_->Bind(wxEVT_BUTTON, &SettingsDialog::OnOk, this);
    // Escape acts as the cancel button, which has no handler here: the dialog's default handling
    // closes it and settings_ stays as it was.
    SetEscapeId(wxID_CANCEL);
    ok_button_->SetDefault();
}

// Bound to both radio buttons. It reads the state of the button rather than the event, so it does
// not matter which of the two sent it.
void SettingsDialog::OnToleranceChoice(wxCommandEvent&) {
    tolerance_field_->Enable(given_tolerance_->GetValue());
}

void SettingsDialog::OnFitChoice(wxCommandEvent&) {
    fit_distance_field_->Enable(fit_arcs_box_->GetValue());
}

// Checks the numbers in the order fitting distance, tolerance, gap, and returns at the first one
// refused, so one reason shows at a time. The result starts from a fresh UserSettings, not from
// settings_, so a setting added later must be copied here too or "OK" puts it back to its default.
std::optional<UserSettings> SettingsDialog::entered() {
    UserSettings entered;
    entered.arcs = arcs_box_->GetValue();
    entered.fit_arcs = fit_arcs_box_->GetValue();
    entered.include_hidden = include_hidden_box_->GetValue();
    entered.by_layer = by_layer_box_->GetValue();
    entered.keep_layers = keep_layers_box_->GetValue();
    // The distance is kept as it was while fitting is off, whatever the field holds.
    entered.fit_distance = settings_.fit_distance;
    if (entered.fit_arcs) {
        const auto distance = parse_user_distance(fit_distance_field_->GetValue().utf8_string());
        if (!distance) {
            problem_text_->SetLabel(text("近似の距離には 0 より大きい数を入力してください"));
            // The dialog was sized while this text was empty, so it is fitted again to make room
            // for the message.
            Fit();
            return std::nullopt;
        }
        entered.fit_distance = *distance;
    }
    entered.cut_order = cut_order_box_->GetValue();
    // With nothing selected this is wxNOT_FOUND (-1), which the range test below keeps from
    // indexing the array.
    const int direction = direction_choice_->GetSelection();
    entered.direction = direction >= 0 && direction < 3 ? directions[direction]
                                                         : cleanup::CutDirection::keep;
    // With the automatic choice the field is not read, so unusable text left in it cannot hold up
    // "OK".
    if (given_tolerance_->GetValue()) {
        entered.tolerance = parse_user_distance(tolerance_field_->GetValue().utf8_string());
        if (!entered.tolerance) {
            problem_text_->SetLabel(text("許容差には 0 より大きい数を入力してください"));
            Fit();
            return std::nullopt;
        }
    }
    // The gap has no switch of its own, so it has to be usable on every "OK".
    const auto gap = parse_user_distance(gap_field_->GetValue().utf8_string());
    if (!gap) {
        problem_text_->SetLabel(text("隙間には 0 より大きい数を入力してください"));
        Fit();
        return std::nullopt;
    }
    entered.gap = *gap;
    // Removes the reason left by an earlier refused attempt.
    problem_text_->SetLabel(wxString());
    return entered;
}

// EndModal requires that the dialog was opened with ShowModal. When entered() gives nothing, the
// dialog just stays open with the reason on show.
void SettingsDialog::OnOk(wxCommandEvent&) {
    if (const auto values = entered()) {
        settings_ = *values;
        EndModal(wxID_OK);
    }
}

}  // namespace dxfclean::frame
