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

// Whether the text reads as a reason: UTF-8 without control characters.
bool readable(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (at + length > text.size()) {
            return false;
        }
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (byte & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode, and control
        // characters (C0, DEL, C1).
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code < 0x20 ||
            (code >= 0x7F && code < 0xA0)) {
            return false;
        }
        at += length;
    }
    return true;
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
        // No room for the text: an empty file takes none, and says that the
        // stop lost what it could not keep.
        Fd marked{::open(mark().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)};
        return false;
    }
    return true;
}

std::filesystem::path StopNote::mark() const {
    std::filesystem::path marked = file_;
    marked += ".unsaved";
    return marked;
}

std::optional<std::string> StopNote::take() const {
    const bool marked = ::unlink(mark().c_str()) == 0;
    Fd note{::open(file_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    std::string text;
    if (note.fd >= 0) {
        std::string room(kRoom, '\0');
        const ssize_t got = ::pread(note.fd, room.data(), room.size(), 0);
        if (got > 0) {
            room.resize(static_cast<std::size_t>(got));
            text = room.substr(0, room.find('\0'));
        }
        if (!text.empty()) {
            writeRoom(note.fd, std::string());
        }
    }
    if (!text.empty() && !readable(text)) {
        std::fprintf(stderr, "Stop note: %s holds no readable text\n", file_.c_str());
        return std::string(kReasonUnknown);
    }
    if (text.empty()) {
        return marked ? std::optional<std::string>(kReasonUnknown) : std::nullopt;
    }
    return text;
}

} // namespace quantelo
