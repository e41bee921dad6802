/*
 * Moves UserSettings between memory and the application-wide wxConfigBase, one key per field.
 * Distances are written by distance_text and read back through parse_user_distance, so stored text
 * is held to the same rule as text typed by the user. Loading starts from the defaults of
 * UserSettings and replaces them only with usable values. Without a configuration object, loading
 * returns those defaults and saving does nothing.
 */
#include "frame/user_settings.hpp"

#include <wx/config.h>

#include <charconv>

namespace dxfclean::frame {
namespace {

// Numbers are kept as text written and read here, so that the locale never changes them.
const wxString tolerance_key = "/settings/tolerance";
const wxString gap_key = "/settings/gap";
const wxString arcs_key = "/settings/arcs";
const wxString fit_arcs_key = "/settings/fit_arcs";
const wxString fit_distance_key = "/settings/fit_arcs_distance";
const wxString cut_order_key = "/settings/cut_order";
const wxString direction_key = "/settings/direction";  // "outer-cw", "outer-ccw"; absent: keep
const wxString include_hidden_key = "/settings/include_hidden";
const wxString by_layer_key = "/settings/by_layer";
const wxString keep_layers_key = "/settings/keep_layers";

// An absent key leaves `flag` untouched, so the default already in the settings survives.
void read_flag(wxConfigBase& config, const wxString& key, bool& flag) {
    bool value = false;
    if (config.Read(key, &value)) flag = value;
}

// Missing and unusable text both come back as nothing; the caller picks the fallback.
std::optional<double> read_distance(wxConfigBase& config, const wxString& key) {
    wxString text;
    if (!config.Read(key, &text)) return std::nullopt;
    return parse_user_distance(text.utf8_string());
}

}  // namespace

std::optional<double> parse_user_distance(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse has to reach the last character, so "0.5 mm" is refused instead of being read as
    // 0.5.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !cleanup::valid_distance(value))
        return std::nullopt;
    return value;
}

std::string distance_text(double value) {
    char buffer[32];
    // 32 characters hold any double in shortest form; the longest, such as
    // -1.7976931348623157e+308, take 24.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

UserSettings load_user_settings() {
    UserSettings settings;
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return settings;
    // No fallback here, unlike the gap: an empty tolerance is itself a setting and means "derive
    // it from the drawing".
    settings.tolerance = read_distance(*config, tolerance_key);
    settings.gap = read_distance(*config, gap_key).value_or(cleanup::default_gap);
    bool arcs = false;
    if (config->Read(arcs_key, &arcs)) settings.arcs = arcs;
    bool fit = false;
    if (config->Read(fit_arcs_key, &fit)) settings.fit_arcs = fit;
    settings.fit_distance = read_distance(*config, fit_distance_key).value_or(default_fit_distance);
    bool cut_order = false;
    if (config->Read(cut_order_key, &cut_order)) settings.cut_order = cut_order;
    wxString direction;
    // A stored name that parse_cut_direction does not know counts as `keep`, like a missing key.
    if (config->Read(direction_key, &direction))
        settings.direction =
            cleanup::parse_cut_direction(direction.utf8_string()).value_or(cleanup::CutDirection::keep);
    read_flag(*config, include_hidden_key, settings.include_hidden);
    read_flag(*config, by_layer_key, settings.by_layer);
    read_flag(*config, keep_layers_key, settings.keep_layers);
    return settings;
}

void save_user_settings(const UserSettings& settings) {
    wxConfigBase* config = wxConfigBase::Get();
    if (!config) return;
    // Unset is stored as a missing key. The old entry has to be deleted, or the next load would
    // bring the previous tolerance back.
    if (settings.tolerance)
        config->Write(tolerance_key, wxString::FromUTF8(distance_text(*settings.tolerance)));
    else
        config->DeleteEntry(tolerance_key);
    config->Write(gap_key, wxString::FromUTF8(distance_text(settings.gap)));
    config->Write(arcs_key, settings.arcs);
    config->Write(fit_arcs_key, settings.fit_arcs);
    config->Write(fit_distance_key, wxString::FromUTF8(distance_text(settings.fit_distance)));
    config->Write(cut_order_key, settings.cut_order);
    // `keep` is likewise stored as a missing key, which removes a direction saved earlier.
    if (settings.direction == cleanup::CutDirection::keep)
        config->DeleteEntry(direction_key);
    else
        config->Write(direction_key,
                      wxString::FromUTF8(std::string(cleanup::cut_direction_name(settings.direction))));
    config->Write(include_hidden_key, settings.include_hidden);
    config->Write(by_layer_key, settings.by_layer);
    config->Write(keep_layers_key, settings.keep_layers);
    config->Flush();
}

}  // namespace dxfclean::frame
