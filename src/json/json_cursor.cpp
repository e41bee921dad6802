/*
 * Reads JSON from a text view by moving a single position forward, with each reader leaving it
 * just behind what it took. Structure is handled by consume, expect and next_or_close, which skip
 * blanks first; values are handled by the string, number and boolean readers. A mismatch throws
 * through fail, which works out the line from the current position, so the readers take care where
 * that position stands when they give up. The text is not copied and has to outlive the cursor.
 */
#include "json/json_cursor.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <system_error>

#include "common/error.hpp"

namespace dxfclean::dxf {
namespace {

// Deep enough for any sensible document, shallow enough that skipping cannot exhaust the stack.
constexpr int max_skip_depth = 256;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits the code point into groups of six bits from the low end: U+00E9 becomes C3 A9. Surrogates
// must have been combined before this.
void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

JsonCursor::JsonCursor(std::string_view text, std::string source_name)
    : text_(text), source_(std::move(source_name)) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a UTF-8 byte order mark
}

void JsonCursor::skip_blanks() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++pos_;
    }
}

// A NUL byte in the text gives '\0' as well, so callers that need to know the end compare pos_
// with the size.
char JsonCursor::peek() {
    skip_blanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
}

bool JsonCursor::consume(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {  // fast path: no blank before it
        ++pos_;
        return true;
    }
    // The position check keeps consume('\0') from matching the end of the text and stepping past
    // it.
    if (peek() != c || pos_ >= text_.size()) return false;
    ++pos_;
    return true;
}

void JsonCursor::expect(char c, std::string_view context) {
    if (consume(c)) return;
    std::string what = "'";
    what += c;
    what += "' ";
    what += context;
    fail_expected(what);
}

// After a comma the caller has to read another item, so a trailing comma as in [1,] fails in that
// reader. fail_expected never returns, hence no return at the end.
bool JsonCursor::next_or_close(char close, std::string_view context) {
    if (consume(',')) return true;
    if (consume(close)) return false;
    std::string what = "',' or '";
    what += close;
    what += "' ";
    what += context;
    fail_expected(what);
}

// Unescapes into a new string; bytes from 0x80 up are copied as they stand.
std::string JsonCursor::read_string(std::string_view what) {
    if (!consume('"')) fail_expected(what);
    std::string out;
    while (true) {
        if (pos_ >= text_.size()) fail("unterminated string");
        const char c = text_[pos_];
        if (c == '"') {
            ++pos_;
            return out;
        }
        // The cast matters where char is signed: bytes of UTF-8 sequences would be negative and be
        // taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20) fail("control character inside a string");
        ++pos_;
        if (c == '\\') {
            append_escape(out);
        } else {
            out += c;
        }
    }
}

// Called with the position just behind the backslash.
void JsonCursor::append_escape(std::string& out) {
    if (pos_ >= text_.size()) fail("unterminated string");
    const char c = text_[pos_++];
    switch (c) {
        case '"': out += '"'; return;
        case '\\': out += '\\'; return;
        case '/': out += '/'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'u': break;
        // Steps back onto the offending character, so that a line break there does not raise the
        // reported line number.
        default: --pos_; fail("invalid escape sequence in a string");
    }
    unsigned code = read_hex4();
    if (code >= 0xD800 && code < 0xDC00) {  // a surrogate pair encodes one code point
        if (text_.substr(pos_, 2) != "\\u") fail("unpaired surrogate in a string");
        pos_ += 2;
        const unsigned low = read_hex4();
        if (low < 0xDC00 || low >= 0xE000) fail("unpaired surrogate in a string");
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code < 0xE000) {
        fail("unpaired surrogate in a string");
    }
    append_utf8(out, code);
}

unsigned JsonCursor::read_hex4() {
    if (text_.size() - pos_ < 4) fail("invalid \\u escape in a string");
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
    // from_chars stops at the first character that is not a hex digit, so "12G4" is caught by the
    // end not being reached.
    if (ec != std::errc() || end != text_.data() + pos_ + 4)
        fail("invalid \\u escape in a string");
    pos_ += 4;
    return value;
}

// Walks the JSON number grammar by hand before converting, because from_chars alone would also
// take "inf", "nan", "1." or "012". The scan runs on `p`, and pos_ moves only once the value is
// good, so an error is reported at the start of the number.
double JsonCursor::read_number(std::string_view what) {
    skip_blanks();
    const std::size_t start = pos_;
    std::size_t p = pos_;
    const auto digits = [&] {
        const std::size_t first = p;
        while (p < text_.size() && is_digit(text_[p])) ++p;
        return p - first;
    };
    if (p < text_.size() && text_[p] == '-') ++p;
    // A leading zero is the whole integer part; further digits are left for the check below the
    // exponent.
    if (p < text_.size() && text_[p] == '0') {
        ++p;
    } else if (digits() == 0) {
        fail_expected(what);
    }
    if (p < text_.size() && text_[p] == '.') {
        ++p;
        if (digits() == 0) fail("malformed number: digits must follow '.'");
    }
    if (p < text_.size() && (text_[p] == 'e' || text_[p] == 'E')) {
        ++p;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (digits() == 0) fail("malformed number: digits must follow the exponent mark");
    }
    // For "012" the scan stopped behind the 0, and the 1 is found here.
    if (p < text_.size() && (is_digit(text_[p]) || text_[p] == '.'))
        fail("malformed number: no digit may follow a leading zero");
    double value = 0;
    const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + p, value);
    // Text that fits the grammar can still exceed a double, such as 1e999.
    if (ec != std::errc() || end != text_.data() + p || !std::isfinite(value))
        fail("number out of range: " + std::string(text_.substr(start, p - start)));
    pos_ = p;
    return value;
}

// Looks only at the word itself; in "truex" the x is left for the caller's next step to reject.
bool JsonCursor::read_bool(std::string_view what) {
    skip_blanks();
    if (text_.substr(pos_, 4) == "true") {
        pos_ += 4;
        return true;
    }
    if (text_.substr(pos_, 5) == "false") {
        pos_ += 5;
        return false;
    }
    fail_expected(what);
}

void JsonCursor::skip_value() { skip_value_at(0); }

// Runs the skipped value through the ordinary readers, so malformed JSON fails even inside a
// member nobody uses. The outermost value has depth 0, and each object or array adds one level of
// recursion.
void JsonCursor::skip_value_at(int depth) {
    if (depth > max_skip_depth) fail("values nested too deeply");
    // peek also moves past the blanks, so the steps below can work on pos_ directly.
    const char c = peek();
    if (c == '{') {
        ++pos_;
        // Empty containers are handled before the loop, which starts by reading an item.
        if (consume('}')) return;
        do {
            read_string("a member name in quotes");
            expect(':', "after a member name");
            skip_value_at(depth + 1);
        } while (next_or_close('}', "after an object member"));
    } else if (c == '[') {
        ++pos_;
        if (consume(']')) return;
        do {
            skip_value_at(depth + 1);
        } while (next_or_close(']', "after an array element"));
    } else if (c == '"') {
        read_string("a string");
    } else if (c == 't' || c == 'f') {
        read_bool("a value");
    } else if (text_.substr(pos_, 4) == "null") {
        pos_ += 4;
    } else {
        read_number("a value");
    }
}

void JsonCursor::expect_end() {
    // peek alone cannot tell a NUL byte from the end, so the position is checked too.
    if (peek() != '\0' || pos_ < text_.size()) fail_expected("the end of the text");
}

// Lines are counted only when an error is raised, which spares the readers any bookkeeping.
void JsonCursor::fail(std::string_view message) const {
    throw Error(source_ + ": line " + std::to_string(line_at(pos_)) + ": " + std::string(message));
}

void JsonCursor::fail_expected(std::string_view expected) const {
    fail("expected " + std::string(expected) + ", found " + found());
}

// Describes what stands at the position, for "expected ..., found ...". It skips no blanks itself.
std::string JsonCursor::found() const {
    if (pos_ >= text_.size()) return "the end of the text";
    const char c = text_[pos_];
    if (c == '"') return "a string";
    if (c == '-' || is_digit(c)) return "a number";
    // Control characters and single bytes of a UTF-8 sequence would garble the message, so they
    // are shown as numbers.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
        return "byte " + std::to_string(static_cast<unsigned char>(c));
    std::size_t end = pos_ + 1;
    const auto is_letter = [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; };
    if (is_letter(c))  // a word such as a misspelt true: show the word
        while (end < text_.size() && end - pos_ < 12 && is_letter(text_[end])) ++end;
    // A word is cut after 12 letters, any other character is quoted alone.
    std::string quoted(1, '\'');
    quoted.append(text_.substr(pos_, end - pos_));
    quoted += '\'';
    return quoted;
}

std::size_t JsonCursor::line_at(std::size_t pos) const {
    const std::size_t upto = std::min(pos, text_.size());
    return 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<long>(upto), '\n'));
}

}  // namespace dxfclean::dxf
