#include "platform/FileHandle.h"

#include <unistd.h>

#include <cerrno>

namespace quantelo {

bool FileHandle::write(std::string_view text) const {
    if (text.empty()) {
        return true;
    }
    // One write call per text; a short write (a full disk) is not retried so
    // that concurrent writers never interleave inside each other's text.
    ssize_t written;
    do {
        written = ::write(fd_, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(text.size());
}

} // namespace quantelo
