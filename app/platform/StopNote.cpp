#include "platform/StopNote.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace quantelo {

namespace {

// The whole room written from the start of an open file: the text, then
// zeros (a blank note is zeros only).
bool writeRoom(int fd, const std::string& text) {
    std::string room(StopNote::kRoom, '\0');
    room.replace(0, std::min(text.size(), StopNote::kRoom), text, 0, StopNote::kRoom);
    std::size_t done = 0;
    while (done < room.size()) {
        const ssize_t wrote = ::pwrite(fd, room.data() + done, room.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return ::fdatasync(fd) == 0;
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

StopNote::StopNote(std::filesystem::path file) : file_(std::move(file)) {}

bool StopNote::reserve() const {
    struct stat info {};
    if (::stat(file_.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) >= kRoom) {
        return true;
    }
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    Fd note{::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)};
    if (note.fd < 0 || !writeRoom(note.fd, std::string())) {
        std::fprintf(stderr, "Stop note: cannot make %s: %s\n", file_.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool StopNote::leave(const std::string& text) const {
    // In place when the room is there; else as a new file, which a disk
    // with some room left still takes.
    const bool roomMade = reserve();
    Fd note{::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (roomMade ? 0 : O_CREAT), 0600)};
    if (note.fd < 0 || !writeRoom(note.fd, text)) {
        std::fprintf(stderr, "Stop note: cannot write %s: %s\n", file_.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<std::string> StopNote::take() const {
    Fd note{::open(file_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    if (note.fd < 0) {
        return std::nullopt;
    }
    std::string room(kRoom, '\0');
    const ssize_t got = ::pread(note.fd, room.data(), room.size(), 0);
    if (got <= 0) {
        return std::nullopt;
    }
    room.resize(static_cast<std::size_t>(got));
    const std::string text = room.substr(0, room.find('\0'));
    if (text.empty()) {
        return std::nullopt;
    }
    writeRoom(note.fd, std::string());
    return text;
}

} // namespace quantelo
