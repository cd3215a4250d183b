/*
 * Reruns the current test in a child process whose temporary folder is a size-limited tmpfs, and
 * fills that disk on demand. The parent first probes which kind of namespace it can make, then
 * hands the child a prepared environment and a small shell script that mounts the disk and turns
 * into the test binary. One environment variable ties the two runs together: the parent sets it,
 * and the child reads it to know that it is already on the small disk.
 */
#include "support/SmallDisk.h"

#include "support/Patience.h"
#include "support/ProcessDataHome.h"
#include "support/TestPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace quantelo::test {

namespace {

// Names the small disk's folder in the child.
constexpr const char* kSmallDiskVariable = "QUANTELO_TEST_SMALL_DISK";
constexpr const char* kUnshare = "/usr/bin/unshare";
// The child's answer when the namespace was made but the mount refused.
constexpr int kMountRefused = 77;

// The unshare flags that make a mount namespace here: a root process may
// make one of its own; another one needs a user namespace around it.
std::vector<std::string> namespaceFlags(bool root) {
    return root ? std::vector<std::string>{"--mount"}
                : std::vector<std::string>{"--map-root-user", "--mount"};
}

// A trial run of /bin/true shows whether the flags work, because the kernel or a container may
// refuse a namespace even where unshare is installed. What unshare prints stays in `output`, which
// the caller quotes when it gives up.
bool namespaceWorks(const std::vector<std::string>& flags, const std::filesystem::path& output) {
    std::vector<std::string> arguments = flags;
    arguments.emplace_back("/bin/true");
    return runChild(kUnshare, arguments, {}, output.string(), patience(std::chrono::seconds(30))).exitCode ==
           0;
}

std::string textOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// A variable that is set but empty counts as absent.
bool onASmallDisk() {
    const char* disk = std::getenv(kSmallDiskVariable);
    return disk != nullptr && *disk != '\0';
}

// `bytes` must be above zero, since tmpfs takes size=0 as no limit.
SmallDiskRun rerunOnASmallDisk(std::size_t bytes) {
    SmallDiskRun run;
    const std::string filter = currentTestFilter();
    if (filter.empty()) {
        run.unavailable = "no test runs now";
        return run;
    }
    if (::access(kUnshare, X_OK) != 0) {
        run.unavailable = std::string(kUnshare) + " is not here: no mount namespace can be made";
        return run;
    }
    const std::filesystem::path folder = makeTempDir("small-disk");
    const std::filesystem::path disk = folder / "disk";
    std::filesystem::create_directories(disk);
    const std::filesystem::path output = folder / "output.txt";
    std::vector<std::string> flags = namespaceFlags(::geteuid() == 0);
    // Root inside a container may lack the right to make a bare mount namespace, so it falls back
    // to the user namespace that other users start with.
    if (!namespaceWorks(flags, output) && ::geteuid() == 0) {
        flags = namespaceFlags(false);
    }
    if (!namespaceWorks(flags, output)) {
        run.unavailable =
            "neither a mount namespace nor a user namespace may be made here (" + textOf(output) + ")";
        return run;
    }
    // The parent's own values are dropped before the new ones are appended, so that no name stands
    // twice in the child's environment.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The child makes a home of its own, on the small disk.
        if (text.rfind(std::string(kProcessHomeVariable) + "=", 0) != 0 && text.rfind("TMPDIR=", 0) != 0 &&
            text.rfind(std::string(kSmallDiskVariable) + "=", 0) != 0) {
            environment.push_back(text);
        }
    }
    environment.push_back("TMPDIR=" + disk.string());
    environment.push_back(std::string(kSmallDiskVariable) + "=" + disk.string());
    std::vector<std::string> arguments = flags;
    // In the script $1 is the mount point, $2 the test binary and $3 the filter; "sh" only fills
    // $0. The binary's link is resolved here, as inside the shell /proc/self/exe would name the
    // shell. With exec the test replaces the shell, so its exit code becomes the child's.
    arguments.insert(arguments.end(),
                     {"--propagation", "private", "/bin/sh", "-c",
                      "mount -t tmpfs -o size=" + std::to_string(bytes) +
                          ",mode=0700 quantelo-small-disk \"$1\" || exit " + std::to_string(kMountRefused) +
                          "; exec \"$2\" \"$3\"",
                      "sh", disk.string(), std::filesystem::read_symlink("/proc/self/exe").string(), filter});
    run.child =
        runChild(kUnshare, arguments, environment, output.string(), patience(std::chrono::minutes(3)));
    // Any other exit code is left in `run.child` for the caller to judge.
    if (run.child.exitCode == kMountRefused) {
        run.unavailable = "the namespace may not mount a tmpfs (" + run.child.output + ")";
    }
    return run;
}

DiskFiller::DiskFiller(std::filesystem::path file) : file_(std::move(file)) {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ADD_FAILURE() << "cannot make " << file_ << ": " << std::strerror(errno);
        return;
    }
    // Large pieces while they go, then single bytes up to the last one.
    const std::string piece(64 * 1024, 'f');
    // The size halves from 65536 down to 1 and the loop ends when it reaches 0. A short write is
    // counted by what was really written, and the same size is tried again until it fails.
    for (std::size_t size = piece.size(); size > 0; size /= 2) {
        for (;;) {
            const ssize_t wrote = ::write(fd, piece.data(), size);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                break;
            }
            taken_ += static_cast<std::size_t>(wrote);
        }
    }
    // errno still comes from the single-byte write that ended the loop, so no call that may change
    // it belongs in between.
    EXPECT_EQ(errno, ENOSPC) << "the disk refused the filler otherwise than by being full";
    ::fsync(fd);
    ::close(fd);
}

// The constructor has closed the descriptor, so removing the name frees the blocks. The error code
// keeps a failed removal from throwing out of a destructor.
DiskFiller::~DiskFiller() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

} // namespace quantelo::test
