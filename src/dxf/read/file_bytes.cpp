/*
 * Loads a regular file into a buffer sized from fstat, then calls read until the buffer is full or
 * the input ends. Each failure leaves as an Error whose reason is the system's message for errno
 * or a fixed phrase for the wrong kind of file.
 */
#include "dxf/read/file_bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/error.hpp"

namespace dxfclean::dxf {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw Error("cannot read '" + path + "': " + what);
}

std::string reason(int err) {
    return std::generic_category().message(err);
}

// Copying is deleted because two owners would close the same descriptor twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

ByteBuffer read_file_bytes(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(path, reason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail(path, reason(errno));
    if (S_ISDIR(st.st_mode)) fail(path, "it is a folder");
    if (!S_ISREG(st.st_mode)) fail(path, "it is not a regular file");
    // An empty file gives a buffer of size 0, so the loop below makes no read call.
    ByteBuffer out(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, reason(errno));
        }
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<std::size_t>(n);
    }
    out.shrink_to(done);
    return out;
}

}  // namespace dxfclean::dxf
