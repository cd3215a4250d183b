#pragma once

// A file of another user's that this process can neither read, link nor
// copy, in a test that may run as root: while an UnreachableFile lives, the
// file at its path holds its text with mode 000 and belongs to "nobody", and
// a process running as root gives up, on the calling thread only, the
// capabilities that pass over file permissions (a FileModesBind), so that the kernel refuses it both the
// file's bytes and a hard link to it (fs.protected_hardlinks), as it refuses
// any other user. Without root no other user's file can be made: the path is
// then a folder of mode 000 holding the text, which a process can neither
// read, link nor copy either. The permissions and capabilities come back at
// the end, so the test's folder can be removed.

#include "support/FileModesBind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quantelo::test {

class UnreachableFile {
public:
    UnreachableFile(const std::filesystem::path& path, const std::string& text) : path_(path) {
        if (::geteuid() == 0) {
            std::ofstream(path, std::ios::binary) << text;
            EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
            EXPECT_EQ(::chmod(path.c_str(), 0), 0);
            EXPECT_TRUE(modesBind_.emplace().bound());
        } else {
            std::filesystem::create_directories(path);
            std::ofstream(path / "held.json", std::ios::binary) << text;
            EXPECT_EQ(::chmod(path.c_str(), 0), 0);
        }
    }
    ~UnreachableFile() {
        modesBind_.reset();
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    }
    UnreachableFile(const UnreachableFile&) = delete;
    UnreachableFile& operator=(const UnreachableFile&) = delete;

    // Whether the file is still there, as it was made.
    bool unchanged() const {
        struct stat info {};
        return ::lstat(path_.c_str(), &info) == 0 && (info.st_mode & 07777) == 0;
    }

private:
    static constexpr uid_t kNobody = 65534;
    std::filesystem::path path_;
    std::optional<FileModesBind> modesBind_;
};

} // namespace quantelo::test
