#pragma once
// Replacing a file safely: the content goes to a temporary file in the target's folder, which is
// flushed to disk and then renamed over the target. A failure at any step leaves any existing
// target untouched and removes the temporary file.

#include <string>
#include <string_view>

namespace dxfclean::dxf {

class ReplacingFile {
  public:
    // Creates the temporary file. Throws dxfclean::Error "cannot write <target>: <reason>".
    explicit ReplacingFile(std::string target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void write(std::string_view data);
    // Flushes, closes and renames the temporary file over the target.
    void commit();

  private:
    [[noreturn]] void fail(int error_number);
    void discard() noexcept;

    std::string target_;      // as given, for messages
    std::string final_path_;  // where the file lands (a symbolic link's destination)
    std::string temp_path_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace dxfclean::dxf
