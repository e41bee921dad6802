/*
 * Reads a file into a string through a 64 KiB buffer until read returns 0, so the size need not be
 * known beforehand.
 */
#include "dxf/read/whole_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/error.hpp"

namespace dxfclean::dxf {
namespace {

[[noreturn]] void fail(const std::string& path, int err) {
    throw Error(path + ": cannot read: " + std::system_category().message(err));
}

}  // namespace

std::string read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path, errno);
    std::string content;
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal came before any data, so the read is repeated.
            if (errno == EINTR) continue;
            // close may overwrite errno, so the cause is saved first.
            const int err = errno;
            ::close(fd);
            fail(path, err);
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

}  // namespace dxfclean::dxf
