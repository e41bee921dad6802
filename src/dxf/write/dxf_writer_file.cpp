/*
 * Writes data under a temporary name and moves it into place at commit, so the calls run
 * constructor, write() as often as needed, then commit() once. The descriptor and the temporary
 * path record what is left to clean up: each is reset once it no longer needs closing or removing,
 * and a failed write or commit step goes through discard() before the error is thrown.
 */
#include "dxf/write/dxf_writer_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/error.hpp"

namespace dxfclean::dxf {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> temp_counter{0};

// Saving through a symbolic link replaces the file it points to and keeps the link.
std::string resolve_link(const std::string& target) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    const fs::path real = fs::weakly_canonical(target, ec);
    return ec ? target : real.string();
}

// A bare name such as "plan.dxf" has an empty parent, which open() could not use, so it becomes
// ".".
std::string folder_of(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Best effort: the rename reaches the disk with the folder.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    if (target_.empty()) throw Error("cannot write a file without a name");
    final_path_ = resolve_link(target_);
    const fs::path final_path(final_path_);
    // Part of the name is enough to tell the temporary file apart; all of it could push the
    // temporary name past the file system's limit.
    const std::string base = final_path.filename().string().substr(0, 64);
    const std::string folder = folder_of(final_path_);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_path_ = (fs::path(folder) / ("." + base + "." + std::to_string(::getpid()) + "-" +
                                          std::to_string(temp_counter++) + ".tmp"))
                         .string();
        fd_ = ::open(temp_path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try, with the next counter value; attempts 0
        // to 100 make 101 names at most.
        if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
            const int err = errno;
            // The name may belong to a file this object did not create, so discard() must not
            // unlink it.
            temp_path_.clear();
            fail(err);
        }
    }
    // A replaced file keeps its permissions.
    struct stat st;
    // The mask drops the file type bits and keeps the permission bits.
    if (::stat(final_path_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
}

ReplacingFile::~ReplacingFile() {
    if (!committed_) discard();
}

void ReplacingFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
    temp_path_.clear();
}

void ReplacingFile::fail(int error_number) {
    discard();
    throw Error("cannot write " + target_ + ": " + std::system_category().message(error_number));
}

void ReplacingFile::write(std::string_view data) {
    while (!data.empty()) {
        // write() may take only part of the data; the rest goes round the loop again.
        const ssize_t n = ::write(fd_, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ReplacingFile::commit() {
    if (::fsync(fd_) != 0) fail(errno);
    // The descriptor is given up before close(), so that a failing close() does not lead discard()
    // to close the same number twice.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) fail(errno);
    committed_ = true;
    temp_path_.clear();
    sync_folder(folder_of(final_path_));
}

}  // namespace dxfclean::dxf
