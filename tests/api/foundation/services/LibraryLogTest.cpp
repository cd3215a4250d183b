/*
 * Checks what reaches the log outputs, namely bytes written to a file descriptor and entries sent
 * to syslog, along with the raw strings of log types and the paths of the log files. The syslog
 * and folder tests change process-wide state (the syslog connection, standard error, an
 * environment variable) and undo it at their end.
 */
#include "foundation/services/LibraryLog.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace quantelo {
namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LibraryLogTest, FileHandleAppendsExactlyTheTextBytes) {
    std::string path = (test::makeTempDir("log") / "out.log").string();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    FileHandle handle(fd);
    EXPECT_TRUE(handle.write(""));
    EXPECT_TRUE(handle.write("line 100%\n"));
    EXPECT_TRUE(handle.write("\xE2\x82\xAC \xF0\x9F\x93\x88"));
    ::close(fd);
    EXPECT_EQ(contents(path), "line 100%\n\xE2\x82\xAC \xF0\x9F\x93\x88");
}

TEST(LibraryLogTest, FileHandleOnAClosedDescriptorFails) {
    // No open file has descriptor -1, so writing a byte must fail, while an empty text has nothing
    // to write and still succeeds.
    FileHandle handle(-1);
    EXPECT_FALSE(handle.write("x"));
    EXPECT_TRUE(handle.write(""));
}

TEST(LibraryLogTest, SystemLogTakesPercentSignsLiterally) {
    // LOG_PERROR copies every entry to standard error, where the test reads it.
    // Used as a format, the text would crash or come out garbled.
    ::openlog("quantelo-test", LOG_PERROR, LOG_USER);
    testing::internal::CaptureStderr();
    writeToSystemLog("quantelo test %s %n %d%%");
    const std::string copy = testing::internal::GetCapturedStderr();
    ::closelog();
    const std::string entry = "quantelo test %s %n %d%%\n";
    // The sizes are unsigned: with a shorter copy the subtraction below would wrap round, so the
    // test stops here first.
    ASSERT_GE(copy.size(), entry.size()) << copy;
    // Syslog puts its own prefix before the text, so only the tail is compared.
    EXPECT_EQ(copy.substr(copy.size() - entry.size()), entry) << copy;
    EXPECT_EQ(copy.find('\n'), copy.size() - 1) << "one entry: " << copy;
}

TEST(LibraryLogTest, LogTypeRawValues) {
    EXPECT_EQ(osLogTypeFromRawValue("COMMON"), OSLogType::common);
    EXPECT_EQ(osLogTypeFromRawValue("KXIX"), OSLogType::kxix);
    EXPECT_EQ(osLogTypeFromRawValue("common"), std::nullopt);
    EXPECT_EQ(osLogTypeFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(OSLogType::kxix), "KXIX");
}

TEST(LibraryLogTest, LogFilesLieInTheDocumentsFolder) {
    std::string folder = test::makeTempDir("docs").string();
    const char* former = std::getenv("XDG_DOCUMENTS_DIR");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = former ? former : "";
    ::setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    EXPECT_EQ(libraryErrorLogPath(), folder + "/errorLogs.log");
    EXPECT_EQ(libraryInfoLogPath(), folder + "/infoLogs.log");
    // An unset variable differs from an empty one, so it is unset again rather than set to "".
    if (former) {
        ::setenv("XDG_DOCUMENTS_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DOCUMENTS_DIR");
    }
}

} // namespace
} // namespace quantelo
