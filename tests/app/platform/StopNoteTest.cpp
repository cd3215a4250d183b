// The stop's note as the next start reads it: a readable reason as it was
// left, and never the bytes of a note that holds no readable text; a stop
// that found no room even for the note is still known.

#include "platform/StopNote.h"

#include "support/FileSizeLimit.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

class StopNoteTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The note's file holding the bytes, then zeros to its room.
    void write(const std::string& bytes) const {
        std::string room(StopNote::kRoom, '\0');
        room.replace(0, bytes.size(), bytes);
        std::ofstream(note_.file(), std::ios::binary) << room;
    }

    const fs::path folder_ = test::makeTempDir("stop-note");
    const StopNote note_{folder_ / "LastStop.note"};
};

TEST_F(StopNoteTest, ANoteIsReadAsItsReasonOnlyWhenItIsReadableText) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> read;
    };
    const std::vector<Case> cases = {
        {"a reason", "Workspace/WorkspaceManager.json: No space left on device",
         "Workspace/WorkspaceManager.json: No space left on device"},
        {"a reason beyond ASCII", "Größe/Überlauf.json: Datei zu groß", "Größe/Überlauf.json: Datei zu groß"},
        {"random bytes", std::string("\x9f\xd3\x02\xff\xfe\x81 ok", 9), StopNote::kReasonUnknown},
        {"a terminal's escape sequence", "\x1b[2J\x1b[31mdone", StopNote::kReasonUnknown},
        {"a line break", "first\nsecond", StopNote::kReasonUnknown},
        {"an overlong slash", "\xc0\xaf", StopNote::kReasonUnknown},
        {"a surrogate", "\xed\xa0\x80", StopNote::kReasonUnknown},
        {"a cut character", "reason \xe2\x82", StopNote::kReasonUnknown},
        {"a C1 control",
         "\xc2\x9b"
         "31m",
         StopNote::kReasonUnknown},
        {"nothing", "", std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        write(each.bytes);
        EXPECT_EQ(note_.take(), each.read);
        EXPECT_EQ(note_.take(), std::nullopt) << "taken once";
        EXPECT_GE(fs::file_size(note_.file()), StopNote::kRoom) << "its room kept";
    }
}

// No room from the start: the note's room could not be made, nor its text
// written at the stop; an empty file beside it marks the stop, and the next
// start knows of it once.
TEST_F(StopNoteTest, AStopWithNoRoomForItsNoteIsStillKnownOnce) {
    {
        const test::FileSizeSignalAsTheTerminalSetsIt signal;
        const test::FileSizeLimit full(0);
        EXPECT_FALSE(note_.reserve());
        EXPECT_FALSE(note_.leave("Workspace: No space left on device"));
    }
    EXPECT_EQ(note_.take(), StopNote::kReasonUnknown);
    EXPECT_EQ(note_.take(), std::nullopt);
    EXPECT_TRUE(note_.reserve());
    EXPECT_TRUE(note_.leave("Workspace: File too large"));
    EXPECT_EQ(note_.take(), "Workspace: File too large");
}

} // namespace
} // namespace quantelo
