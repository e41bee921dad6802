#include <iconv.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "dxf/text/codepage.hpp"
#include "dxf/text/utf8.hpp"

namespace dxfclean::dxf {
namespace {

class IconvHandle {
  public:
    explicit IconvHandle(const char* charset) : cd_(iconv_open("UTF-8", charset)) {}
    ~IconvHandle() {
        if (ok()) iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// One converter per charset and thread, opened on first use and closed when the thread ends,
// instead of one per string: a file can hold hundreds of thousands of strings. A charset the
// library lacks is remembered as such.
const IconvHandle& converter(const char* charset) {
    thread_local std::map<std::string, IconvHandle, std::less<>> handles;
    const auto it = handles.find(std::string_view(charset));
    if (it != handles.end()) return it->second;
    return handles.try_emplace(charset, charset).first->second;
}

std::string ascii_only(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            append_utf8(out, kReplacementChar);
        }
    }
    return out;
}

}  // namespace

std::string decode_with_iconv(std::string_view bytes, const char* charset) {
    const IconvHandle& handle = converter(charset);
    if (!handle.ok()) return ascii_only(bytes);
    // A shared converter starts every string in its initial state.
    iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        const std::size_t rc = iconv(handle.get(), &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): skip one byte and go on.
        append_utf8(out, kReplacementChar);
        ++in;
        --in_left;
        iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace dxfclean::dxf
