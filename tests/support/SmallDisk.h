#pragma once

// A real disk that runs out of room, for a test of what the terminal does on
// one: the test runs again in a child process whose temporary folder (and so
// its home, its data and its sandboxes) is a small tmpfs of its own, mounted
// in a mount namespace the child alone sees (as root `unshare -m`; otherwise
// a user namespace, `unshare -rm`). Inside, a DiskFiller takes every block
// that is left. Where no namespace may be made (a container that forbids
// them), the test is told why and skips.

#include "support/ChildRun.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quantelo::test {

// The child's run of the current test on a small disk of `bytes`, or why it
// could not be made (none: the child ran).
struct SmallDiskRun {
    std::optional<std::string> unavailable;
    ChildRun child;
};
SmallDiskRun rerunOnASmallDisk(std::size_t bytes);

// Whether this process is that child: its temporary folder is the small
// disk.
bool onASmallDisk();

// Fills the disk that holds `file` to its last block while alive: the file
// takes every byte the disk still gives, so that a new file, a longer file
// or a new block of any file is refused with "No space left on device". The
// room comes back when it goes.
class DiskFiller {
public:
    explicit DiskFiller(std::filesystem::path file);
    ~DiskFiller();
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;

    // What the disk took before it was full.
    std::size_t taken() const { return taken_; }

private:
    const std::filesystem::path file_;
    std::size_t taken_ = 0;
};

} // namespace quantelo::test
