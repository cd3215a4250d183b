#pragma once

// What the terminal could not do with a file of the user's: a save the disk
// refused, or a file that is there but cannot be read. Each is written to the
// error log (standard error, which the run sends to the library's log file)
// and handed to the run's listener, which tells the user. Reports made before
// a listener is installed wait for it, so what the start-up found is told
// too. Any thread may report; the listener runs on the reporting thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

enum class FileTrouble {
    notSaved, // a save did not complete: the old file stays as it was
    notRead,  // a file exists but could not be read: defaults are used
};

// "### Save failed: <path>: <reason>", then the listener. The file is unsaved
// (unsavedFiles) until a save of it goes through.
void reportSaveFailure(const std::string& path, const std::string& reason);
// A file written whole: no longer unsaved.
void reportSaved(const std::string& path);
// A folder written whole (replaced by one made afresh): neither it nor
// anything in it is unsaved.
void reportFolderSaved(const std::string& folder);
// "### Cannot read: <path>: <reason>", then the listener; `toldElsewhere`:
// the caller tells the user in words of its own, the listener hears nothing.
void reportUnreadableFile(const std::string& path, const std::string& reason, bool toldElsewhere = false);

// A save failure as reported: the file and the system's reason.
struct SaveFailure {
    std::string path;
    std::string reason;
};

// Hears the save failures reported on the calling thread while it lives
// (the innermost one, when nested) and keeps the first: for a caller that
// tells the user in words of its own. With `tellsItself` the listener hears
// none of them; the error log has them all the same.
class SaveFailureCapture {
public:
    explicit SaveFailureCapture(bool tellsItself = false);
    ~SaveFailureCapture();
    SaveFailureCapture(const SaveFailureCapture&) = delete;
    SaveFailureCapture& operator=(const SaveFailureCapture&) = delete;

    const std::optional<SaveFailure>& first() const { return first_; }

private:
    friend void reportSaveFailure(const std::string& path, const std::string& reason);

    bool tellsItself_;
    SaveFailureCapture* outer_;
    std::optional<SaveFailure> first_;
};

// The files whose last save was refused and that were not written since, in
// the order they were first refused, each once with its latest reason.
std::vector<SaveFailure> unsavedFiles();
// Gives the unsaved file a way to be written again (a store that keeps the
// text it could not write); nothing when the file is not unsaved. The way
// goes with the file once it is written or refused anew.
void keepForAnotherTry(const std::string& path, std::function<bool()> writeAgain);
// Writes again each unsaved file that has a way to; each that goes through
// is no longer unsaved, each refused again is reported again. The caller's
// thread, the one the stores write from (the main thread).
void writeUnsavedFilesAgain();
// Empties the list: a run of the terminal starts and ends with its own.
void forgetUnsavedFiles();

using FileTroubleListener = std::function<void(FileTrouble trouble, const std::string& path)>;
// The same, with the reason in the system's words ("No space left on
// device", "File too large").
using FileTroubleReasonListener =
    std::function<void(FileTrouble trouble, const std::string& path, const std::string& reason)>;
// Installs the run's listener (none: reports wait again) and hands it the
// reports made while none was installed.
void setFileTroubleListener(FileTroubleListener listener);
void setFileTroubleReasonListener(FileTroubleReasonListener listener);

} // namespace quantelo
