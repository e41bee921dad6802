/*
 * Moves a cursor over the arguments and reads the one under it as a flag, an option or an operand.
 * A caller loops on next() and tries is_flag() and option() before operand(), which rejects any
 * dash word they left. They index args_ unchecked, so they need a next() that returned true.
 */
#include "cli/args.hpp"

#include "cli/usage.hpp"

namespace dxfclean::cli {

bool ArgReader::next() {
    if (started_) ++pos_;
    started_ = true;
    if (!options_ended_ && pos_ < args_.size() && args_[pos_] == "--") {
        options_ended_ = true;
        ++pos_;
    }
    return pos_ < args_.size();
}

bool ArgReader::is_flag(std::initializer_list<std::string_view> names) const {
    if (options_ended_) return false;
    for (const std::string_view name : names)
        if (args_[pos_] == name) return true;
    return false;
}

std::optional<std::string> ArgReader::option(std::initializer_list<std::string_view> names) {
    if (options_ended_) return std::nullopt;
    const std::string& arg = args_[pos_];
    for (const std::string_view name : names) {
        if (arg == name) {
            if (pos_ + 1 >= args_.size())
                throw UsageError("option " + std::string(name) + " needs a value");
            return args_[++pos_];
        }
        // "--gap=5" matches the prefix "--gap=" and gives "5"; "-n5" matches "-n" and gives "5". A
        // bare "--gap=" is no longer than its prefix, so it does not match.
        const bool long_form = name.size() > 2;
        const std::string prefix = std::string(name) + (long_form ? "=" : "");
        if (arg.size() > prefix.size() && arg.compare(0, prefix.size(), prefix) == 0)
            return arg.substr(prefix.size());
    }
    return std::nullopt;
}

std::string ArgReader::operand() const {
    const std::string& arg = args_[pos_];
    if (!options_ended_ && arg.size() > 1 && arg[0] == '-')
        throw UsageError("unknown option " + arg);
    return arg;
}

}  // namespace dxfclean::cli
