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
    // answer; answers whether it got there. Where the text finds no room, an
    // empty file beside the note (which takes no data room) still marks the
    // stop.
    bool leave(const std::string& text) const;
    // The note a quit left, if any; the file is blank after it. A note that
    // holds no readable text (bytes that are not UTF-8, control characters),
    // or a stop whose note found no room at all (marked by an empty file
    // beside it), answers kReasonUnknown: never the bytes themselves.
    std::optional<std::string> take() const;
    // What take() answers for a stop whose reason could not be kept.
    static constexpr const char* kReasonUnknown = "\x01unknown";

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path mark() const;

    const std::filesystem::path file_;
};

} // namespace quantelo
