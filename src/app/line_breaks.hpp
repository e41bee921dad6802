#pragma once
// Breaking a one-line text into lines no wider than a given width. Japanese text has no spaces, so
// a line may end between any two characters, except before those that must not start a line
// (small kana, the long-vowel mark, closing punctuation); where it can, a line ends after a space
// or where a run of hiragana (particles, endings) gives way to another script, so that words stay
// whole.

#include <functional>
#include <string>
#include <vector>

namespace dxfclean::app {

// `width_of` measures a piece of text in pixels. A character wider than `max_width` still gets a
// line of its own; spaces at a break are dropped.
std::vector<std::wstring> break_lines(const std::wstring& text, int max_width,
                                      const std::function<int(const std::wstring&)>& width_of);

}  // namespace dxfclean::app
