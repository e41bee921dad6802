#include "dxf/read/ascii_tokenizer.hpp"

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
