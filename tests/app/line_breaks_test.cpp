// Breaking the start window's hint into lines.
#include "app/line_breaks.hpp"

#include <gtest/gtest.h>

using dxfclean::app::break_lines;

TEST(LineBreaks, LinesFitAndEndAtWordsWhereTheyCan) {
    struct Case {
        const wchar_t* text;
        int max_chars;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        // The hint itself: after the particle に rather than inside ドロップ.
        {L"ファイルまたはフォルダをここにドロップしてください",
         18,
         {L"ファイルまたはフォルダをここに", L"ドロップしてください"}},
        {L"ファイルまたはフォルダをここにドロップしてください",
         12,
         {L"ファイルまたは", L"フォルダをここに", L"ドロップしてください"}},
        {L"ファイルまたはフォルダ", 40, {L"ファイルまたはフォルダ"}},
        // Small kana and the long-vowel mark never start a line.
        {L"あいうえおっか", 5, {L"あいうえ", L"おっか"}},
        {L"カカカカーカ", 4, {L"カカカ", L"カーカ"}},
        // Spaces at a break are dropped; a word that fits stays whole.
        {L"ab cd ef", 5, {L"ab cd", L"ef"}},
        {L"ab  cd", 3, {L"ab", L"cd"}},
        // Nothing fits: one character per line rather than none.
        {L"abc", 0, {L"a", L"b", L"c"}},
        {L"", 10, {}},
    };
    // Ten pixels a character.
    const auto width_of = [](const std::wstring& s) { return static_cast<int>(s.size()) * 10; };
    for (const Case& c : cases) {
        EXPECT_EQ(break_lines(c.text, c.max_chars * 10, width_of), c.lines)
            << static_cast<int>(std::wstring(c.text).size()) << " chars, max " << c.max_chars;
    }
}
