#pragma once
// The one exception type the core raises. It remembers where it arose so that the traces printed
// after an error line can say so.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace dxfclean {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// clang 14 with libstdc++ 12 (the fuzz build) has no std::source_location; the same interface
// from the compiler builtins.
class SourceLocation {
  public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            std::uint_least32_t line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation here;
        here.file_ = file;
        here.line_ = line;
        here.function_ = function;
        return here;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr const char* function_name() const noexcept { return function_; }

  private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
    const char* function_ = "";
};
#endif

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, SourceLocation where = SourceLocation::current())
        : std::runtime_error(message), where_(where) {}

    const SourceLocation& where() const noexcept { return where_; }

  private:
    SourceLocation where_;
};

}  // namespace dxfclean
