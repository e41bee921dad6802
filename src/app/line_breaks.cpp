#include "app/line_breaks.hpp"

#include <string_view>

namespace dxfclean::app {
namespace {

bool is_hiragana(wchar_t c) {
    return c >= 0x3041 && c <= 0x309F;
}

bool may_not_start_line(wchar_t c) {
    static constexpr std::wstring_view closing =
        L"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶー、。，．・：；？！）」』】〕〉》ゝゞヽ"
        L"ヾ々";
    return closing.find(c) != std::wstring_view::npos;
}

// 2: after a space or at the end of a hiragana run; 1: between two characters; 0: not allowed.
int break_quality(const std::wstring& text, std::size_t at) {
    const wchar_t before = text[at - 1], after = text[at];
    if (before == L' ' || after == L' ') return 2;
    if (may_not_start_line(after)) return 0;
    if (is_hiragana(before) && !is_hiragana(after)) return 2;
    return 1;
}

// End of the longest piece from `start` that fits, at least one character.
std::size_t fitting_end(const std::wstring& text, std::size_t start, int max_width,
                        const std::function<int(const std::wstring&)>& width_of) {
    std::size_t end = start + 1;
    while (end < text.size() && width_of(text.substr(start, end + 1 - start)) <= max_width) ++end;
    return end;
}

// Where the line from `start` that could run to `end` should end: at the last good break in its
// second half, else at the last allowed one, else (nothing allowed) at `end`.
std::size_t best_break(const std::wstring& text, std::size_t start, std::size_t end) {
    std::size_t allowed = end;
    bool found = false;
    for (std::size_t at = end; at > start; --at) {
        const int quality = break_quality(text, at);
        if (quality == 2 && 2 * (at - start) >= end - start) return at;
        if (quality >= 1 && !found) {
            allowed = at;
            found = true;
        }
    }
    return allowed;
}

}  // namespace

std::vector<std::wstring> break_lines(const std::wstring& text, int max_width,
                                      const std::function<int(const std::wstring&)>& width_of) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = fitting_end(text, start, max_width, width_of);
        const std::size_t cut = end == text.size() ? end : best_break(text, start, end);
        std::size_t last = cut;
        while (last > start && text[last - 1] == L' ') --last;
        lines.push_back(text.substr(start, last - start));
        start = cut;
        while (start < text.size() && text[start] == L' ') ++start;
    }
    return lines;
}

}  // namespace dxfclean::app
