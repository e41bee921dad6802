#include "dxf/read/ascii_tokenizer.hpp"

#include <algorithm>

namespace dxfclean::dxf {

AsciiTokenizer::AsciiTokenizer(std::string_view text, const std::string& file_name)
    : p_(text.data()), end_(text.data() + text.size()), file_name_(file_name) {
    // The first line end decides how lines are split: CR alone (old Mac files) splits on CR,
    // LF followed by CR (LFCR) splits on LF and drops the CR that starts each line.
    for (const char* q = p_; q != end_; ++q) {
        if (*q == '\r') {
            if (q + 1 == end_ || q[1] != '\n') separator_ = '\r';
            break;
        }
        if (*q == '\n') {
            strip_leading_cr_ = q + 1 != end_ && q[1] == '\r';
            break;
        }
    }
}

std::size_t AsciiTokenizer::estimated_tags() const {
    constexpr std::size_t kSample = std::size_t{1} << 18;
    const auto size = static_cast<std::size_t>(end_ - p_);
    const std::size_t sample = std::min(size, kSample);
    const auto lines = static_cast<std::size_t>(std::count(p_, p_ + sample, separator_)) + 1;
    const std::size_t tags = sample == size ? lines / 2 + 1 : lines / 2 * (size / sample + 1);
    return tags + tags / 8;
}

bool AsciiTokenizer::rest_is_blank() const {
    return trim(std::string_view(p_, end_ - p_)).empty();
}

void AsciiTokenizer::bad_code_line(std::string_view text) const {
    throw Error(file_name_ + ": line " + std::to_string(line_) +
                ": expected a group code, found '" + printable(text) + "'");
}

void AsciiTokenizer::too_long_line() const {
    throw Error(file_name_ + ": line " + std::to_string(line_) + ": line too long");
}

}  // namespace dxfclean::dxf
