#pragma once
// A small pull reader over JSON text. The caller drives it along the shape it expects, so large
// drawings are read straight into their final vectors without an intermediate tree. Every error
// is a dxfclean::Error of the form "<source>: line N: expected ..., found ...".

#include <cstddef>
#include <string>
#include <string_view>

namespace dxfclean::dxf {

class JsonCursor {
public:
    JsonCursor(std::string_view text, std::string source_name);

    // Skips blanks and returns the next character, or '\0' at the end of the text.
    char peek();

    // Consumes `c` if it comes next (after blanks).
    bool consume(char c);

    // Consumes `c` or fails with "expected '<c>' <context>".
    void expect(char c, std::string_view context);

    // After a member or element: true when `more` follows (consumed), false when `close` follows
    // (consumed); fails otherwise.
    bool next_or_close(char close, std::string_view context);

    std::string read_string(std::string_view what);
    double read_number(std::string_view what);
    bool read_bool(std::string_view what);

    // Skips any one value (objects and arrays nested up to a fixed depth).
    void skip_value();

    // Fails unless only blanks remain.
    void expect_end();

    [[noreturn]] void fail(std::string_view message) const;
    [[noreturn]] void fail_expected(std::string_view expected) const;

private:
    void skip_blanks();
    void skip_value_at(int depth);
    void append_escape(std::string& out);
    unsigned read_hex4();
    std::string found() const;
    std::size_t line_at(std::size_t pos) const;

    std::string_view text_;
    std::string source_;
    std::size_t pos_ = 0;
};

}  // namespace dxfclean::dxf
