#pragma once
// Walking a command's arguments: options ("--name VALUE", "--name=VALUE", "-n VALUE", "-nVALUE",
// flags) mixed with operands, "--" ending the options.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxfclean::cli {

class ArgReader {
public:
    explicit ArgReader(std::vector<std::string> args) : args_(std::move(args)) {}

    // Moves to the next argument; false at the end.
    bool next();

    // True when the current argument is the flag (one of its spellings) or asks for help.
    bool is_flag(std::initializer_list<std::string_view> names) const;
    bool is_help() const { return is_flag({"-h", "--help"}); }

    // When the current argument is one of these options, its value (the rest of "--name=VALUE"
    // or "-nVALUE", else the next argument); throws UsageError when the value is missing.
    std::optional<std::string> option(std::initializer_list<std::string_view> names);

    // An operand (not an option). Throws UsageError for an unknown option.
    std::string operand() const;

private:
    std::vector<std::string> args_;
    std::size_t pos_ = 0;
    bool started_ = false;
    bool options_ended_ = false;
};

}  // namespace dxfclean::cli
