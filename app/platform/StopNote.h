#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quantelo {

// A short note a quit leaves for the next start where no file may grow (a
// full disk, a file-size limit): a file made beforehand with room for it,
// then written over in place, which takes no new room. Any thread: each
// call opens the file on its own.
class StopNote {
public:
    // The room of the note: a longer text is cut to it.
    static constexpr std::size_t kRoom = 2048;

    explicit StopNote(std::filesystem::path file);

    // Makes the file with its room, blank, when it is missing or shorter;
    // answers whether it has its room.
    bool reserve() const;
    // The text in place of what the file holds, on the disk before the
    // answer; answers whether it got there.
    bool leave(const std::string& text) const;
    // The note a quit left, if any; the file is blank after it.
    std::optional<std::string> take() const;

    const std::filesystem::path& file() const { return file_; }

private:
    const std::filesystem::path file_;
};

} // namespace quantelo
