#pragma once
// The small modal dialog behind "設定…": the drawing tolerance ("自動", or a value), the largest
// gap that joining and closing bridge, whether "保存" writes arcs as arcs, whether it fits
// curves with lines and arcs ("曲線を円弧で近似") within a distance, the cut order of
// "最適化" ("切断順を整える") with the senses of closed paths, and the layer choices (hidden
// geometry read too, cleaning layer by layer, layers and colours kept on saving). "OK" closes it only when the
// numbers in use are usable; otherwise it says which one is not and stays open.

#include <wx/dialog.h>

#include <optional>

#include "frame/user_settings.hpp"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace dxfclean::frame {

class SettingsDialog : public wxDialog {
  public:
    SettingsDialog(wxWindow* parent, const UserSettings& settings);

    // The values entered, once "OK" has accepted them.
    const UserSettings& settings() const { return settings_; }

    // The values in the fields; nothing, with the reason shown in the dialog, when a number is
    // not usable.
    std::optional<UserSettings> entered();

    wxRadioButton* auto_tolerance() const { return auto_tolerance_; }
    wxRadioButton* given_tolerance() const { return given_tolerance_; }
    wxTextCtrl* tolerance_field() const { return tolerance_field_; }
    wxTextCtrl* gap_field() const { return gap_field_; }
    wxCheckBox* arcs_box() const { return arcs_box_; }
    wxCheckBox* fit_arcs_box() const { return fit_arcs_box_; }
    wxTextCtrl* fit_distance_field() const { return fit_distance_field_; }
    wxCheckBox* cut_order_box() const { return cut_order_box_; }
    // 0: every path keeps its sense; 1: outer contours clockwise; 2: counter-clockwise.
    wxChoice* direction_choice() const { return direction_choice_; }
    wxCheckBox* include_hidden_box() const { return include_hidden_box_; }
    wxCheckBox* by_layer_box() const { return by_layer_box_; }
    wxCheckBox* keep_layers_box() const { return keep_layers_box_; }
    wxButton* ok_button() const { return ok_button_; }
    wxButton* cancel_button() const { return cancel_button_; }
    wxStaticText* problem_text() const { return problem_text_; }

  private:
    void OnToleranceChoice(wxCommandEvent& event);
    void OnFitChoice(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    UserSettings settings_;
    wxRadioButton* auto_tolerance_ = nullptr;
    wxRadioButton* given_tolerance_ = nullptr;
    wxTextCtrl* tolerance_field_ = nullptr;
    wxTextCtrl* gap_field_ = nullptr;
    wxCheckBox* arcs_box_ = nullptr;
    wxCheckBox* fit_arcs_box_ = nullptr;
    wxTextCtrl* fit_distance_field_ = nullptr;
    wxCheckBox* cut_order_box_ = nullptr;
    wxChoice* direction_choice_ = nullptr;
    wxCheckBox* include_hidden_box_ = nullptr;
    wxCheckBox* by_layer_box_ = nullptr;
    wxCheckBox* keep_layers_box_ = nullptr;
    wxButton* ok_button_ = nullptr;
    wxButton* cancel_button_ = nullptr;
    wxStaticText* problem_text_ = nullptr;
};

}  // namespace dxfclean::frame
