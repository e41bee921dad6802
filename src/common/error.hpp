#pragma once
// The one exception type the core raises. It remembers where it arose so that the traces printed
// after an error line can say so.

#include <source_location>
#include <stdexcept>
#include <string>

namespace dxfclean {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message,
                   std::source_location where = std::source_location::current())
        : std::runtime_error(message), where_(where) {}

    const std::source_location& where() const noexcept { return where_; }

private:
    std::source_location where_;
};

}  // namespace dxfclean
