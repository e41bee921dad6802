/*
 * Reads a file completely into a string and replaces one through a temporary file, using POSIX
 * calls directly. Both directions retry calls interrupted by a signal and report failures by
 * throwing through fail. In replace_file the order write, fsync, close, rename matters: the target
 * name is touched only once the new content is complete.
 */
#include "dxf/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/error.hpp"

namespace dxfclean::dxf {
namespace {

[[noreturn]] void fail(const std::string& path, const char* action, int err) {
    throw Error(path + ": cannot " + action + ": " + std::strerror(err));
}

// A name beside the target, hidden, unique within this process and among processes.
std::string temp_name_for(const std::string& path) {
    // The counter is atomic so that threads replacing the same path at once get different
    // temporary names.
    static std::atomic<unsigned> counter{0};
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than offered; the loop goes on with the remainder.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path, "read", errno);
    std::string content;
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close, which may overwrite errno.
            const int err = errno;
            ::close(fd);
            fail(path, "read", err);
        }
        if (n == 0) break;
        content.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

void replace_file(const std::string& path, std::string_view content) {
    const std::string temp = temp_name_for(path);
    // O_EXCL makes open fail if the name already exists, so another file is never overwritten;
    // that is also why this failure removes nothing.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) fail(path, "write", errno);
    int err = 0;
    if (!write_all(fd, content) || ::fsync(fd) != 0) err = errno;
    // The descriptor is closed even after a failed write, but the first error is the one reported.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        fail(path, "write", err);
    }
}

}  // namespace dxfclean::dxf
