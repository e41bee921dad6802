#pragma once
// The modal dialogs of the preview window, behind a small interface so that tests can answer them
// without a person at the screen. The toolkit's dialogs are used unless a test installs its own.

#include <optional>
#include <string>

class wxWindow;

namespace dxfclean::frame {

// What a save-file dialog is opened with; all texts UTF-8.
struct SaveFileRequest {
    std::string message;       // the dialog's title
    std::string default_dir;   // may be empty
    std::string default_file;  // proposed file name
    std::string wildcard;      // file type filter
};

enum class MessageIcon { information, error };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Runs a modal save-file dialog that asks before overwriting; the chosen full path, or nothing
    // when the user cancels.
    virtual std::optional<std::string> ask_save_path(wxWindow* parent,
                                                     const SaveFileRequest& request) = 0;
    // A modal message box with an OK button.
    virtual void show_message(wxWindow* parent, const std::string& text, const std::string& title,
                              MessageIcon icon) = 0;
};

// The dialogs in use: the toolkit's, or those of the innermost ScopedDialogs.
Dialogs& dialogs();

// Installs `replacement` for the lifetime of this object (tests).
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& replacement);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

}  // namespace dxfclean::frame
