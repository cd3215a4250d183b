#pragma once

#include <string_view>

namespace quantelo {

// A text output stream over an open file descriptor, so that ordinary printing
// can go into a log file. Each write appends the text's bytes at the
// descriptor's current position with one write call and adds nothing (no line
// end, no time stamp). The stream does not own the descriptor.
class FileHandle {
public:
    explicit FileHandle(int fileDescriptor) : fd_(fileDescriptor) {}

    int fileDescriptor() const { return fd_; }
    // Answers whether every byte was written; an empty text writes nothing and
    // succeeds.
    bool write(std::string_view text) const;

private:
    int fd_;
};

} // namespace quantelo
