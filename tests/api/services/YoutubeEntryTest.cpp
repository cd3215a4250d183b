// Reading a video's watch page: the two script objects, what a missing or
// broken part leaves alone, the escapes decoded before the page is parsed and
// the broadcast times and live state derived from the fields.

#include "services/YoutubeEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quantelo {
namespace {

using namespace std::chrono;

constexpr const char* host = "img.example";

// A watch page with the video data (the text between the quotes) and the
// player data (a JSON object) in their script elements; either left out when
// empty.
std::string page(const std::string& videoData, const std::string& playerData) {
    std::string html = "<html><head><title>watch</title>";
    if (!videoData.empty()) {
        html += "<script>var ytInitialData = '" + videoData + "';</script>";
    }
    if (!playerData.empty()) {
        html += "<script nonce=\"n\">var ytInitialPlayerResponse = " + playerData + ";var meta = 1</script>";
    }
    return html + "</head><body><div>video</div></body></html>";
}

std::string renderer(const std::string& videoId, const std::string& owners) {
    return R"({"slimVideoMetadataSectionRenderer": {"videoId": ")" + videoId + R"(", "contents": [)" +
           owners + "]}}";
}

std::string owner(const std::string& channel, const std::string& thumbnails) {
    return R"({"slimOwnerRenderer": {"channelName": ")" + channel + R"(", "thumbnail": {"thumbnails": [)" +
           thumbnails + "]}}}";
}

std::string videoData(const std::string& contents) {
    return R"({"contents": {"singleColumnWatchNextResults": {"results": {"results": {"contents": [)" +
           contents + "]}}}}}";
}

std::string playerData(const std::string& broadcast, const std::string& status = "OK") {
    return R"({"microformat": {"playerMicroformatRenderer": {"title": {"runs": [{"text": "Morning call"}, {"text": "x"}]},
              "publishDate": "2024-03-05", "liveBroadcastDetails": {)" +
           broadcast + R"(}}}, "playabilityStatus": {"status": ")" + status + R"("}})";
}

// The day arithmetic of the current calendar, in UTC for the test.
class YoutubeEntryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(setSystemTimeZone("UTC")); }
};

TEST_F(YoutubeEntryTest, BothScriptsFillTheFieldsAndTheLaterRendererWins) {
    YoutubeEntry entry;
    const std::string owners =
        owner("First", R"({"url": "https://c.example/1.jpg"}, {"url": "https://c.example/2.jpg"})");
    const std::string second = owner("Desk", "");
    const std::string html =
        page(videoData(renderer("aaa", owners) + R"(, {"other": {}}, )" + renderer("abc", second)),
             playerData(R"("isLiveNow": true, "startTimestamp": "2024-03-05T14:07:59Z")", "LIVE"));
    entry.parseHtml(html, host);

    const auto fields = entry.fields();
    EXPECT_EQ(fields.sourceHtml, html);
    EXPECT_EQ(fields.videoId, "abc");
    EXPECT_EQ(fields.videoScreenUrl, "http://img.example/vi/abc/default.jpg");
    EXPECT_EQ(entry.videoScreenURL(), "http://img.example/vi/abc/default.jpg");
    EXPECT_EQ(fields.channelTitle, "Desk");
    // Only the first thumbnail counts, and an empty list changes nothing.
    EXPECT_EQ(fields.channelImageUrl, "https://c.example/1.jpg");
    EXPECT_EQ(fields.videoTitle, "Morning call");
    EXPECT_EQ(fields.videoCreateDate, "2024-03-05");
    EXPECT_TRUE(fields.streamOnline);
    EXPECT_EQ(fields.status, "LIVE");
    // Seconds dropped.
    EXPECT_EQ(entry.streamStartTime(), sys_days(2024y / 3 / 5) + hours(14) + minutes(7));
    EXPECT_EQ(entry.videoDate(), sys_days(2024y / 3 / 5) + hours(14) + minutes(7));
    EXPECT_FALSE(entry.streamEndTime());
}

TEST_F(YoutubeEntryTest, AMissingOrBrokenPartSkipsWhatItWouldHaveRead) {
    struct Case {
        const char* name;
        std::string html;
        std::string videoId;
        std::string title;
        std::string status;
    };
    const std::string player =
        playerData(R"("startTimestamp": "2024-03-05T14:07:59Z")", "LIVE_STREAM_OFFLINE");
    const Case cases[] = {
        {"no video data script", page("", player), "", "Morning call", "LIVE_STREAM_OFFLINE"},
        // Broken video data ends the whole reading, valid player data included.
        {"video data no JSON", page(R"({"contents": )", player), "", "", ""},
        {"video data no object", page(R"([1, 2])", player), "", "Morning call", "LIVE_STREAM_OFFLINE"},
        {"video data path missing", page(R"({"contents": {"results": {}}})", player), "", "Morning call",
         "LIVE_STREAM_OFFLINE"},
        {"player data no JSON", page(videoData(renderer("abc", "")), "{\"microformat\": "), "abc", "", ""},
        {"wrong types",
         page(
             videoData(R"({"slimVideoMetadataSectionRenderer": {"videoId": 7}})"),
             R"({"microformat": {"playerMicroformatRenderer": {"title": "t"}}, "playabilityStatus": {"status": 1}})"),
         "", "", ""},
        {"no scripts", "<html><body>nothing</body></html>", "", "", ""},
        {"no document", "", "", "", ""},
    };
    for (const Case& c : cases) {
        YoutubeEntry entry;
        entry.parseHtml(c.html, host);
        const auto fields = entry.fields();
        EXPECT_EQ(fields.sourceHtml, c.html) << c.name;
        EXPECT_EQ(fields.videoId, c.videoId) << c.name;
        EXPECT_EQ(fields.videoTitle, c.title) << c.name;
        EXPECT_EQ(fields.status, c.status) << c.name;
    }
}

TEST_F(YoutubeEntryTest, AReadingOverwritesOnlyWhatThePageGives) {
    YoutubeEntry entry;
    entry.parseHtml(page(videoData(renderer("abc", owner("Desk", R"({"url": "https://c.example/1.jpg"})"))),
                         playerData(R"("isLiveNow": true, "startTimestamp": "2024-03-05T14:07:59Z")")),
                    host);
    entry.parseHtml(page("", R"({"playabilityStatus": {"status": "OK"}})"), host);
    const auto fields = entry.fields();
    EXPECT_EQ(fields.videoId, "abc");
    EXPECT_EQ(fields.channelImageUrl, "https://c.example/1.jpg");
    EXPECT_TRUE(fields.streamOnline);
    EXPECT_EQ(fields.streamStartDate, "2024-03-05T14:07:59Z");
}

TEST_F(YoutubeEntryTest, EscapesAreDecodedBeforeThePageIsRead) {
    YoutubeEntry entry;
    // "\x7b" opens the video data's object, "\x3c" is a less-than sign and a
    // trailing "\x" stays as it is.
    const std::string html =
        page(
            R"(\x7b"contents": {"singleColumnWatchNextResults": {"results": {"results": {"contents": [)" +
                renderer("e\\x3cf", "") + "]}}}}}",
            R"({"microformat": {"playerMicroformatRenderer": {"title": {"runs": [{"text": "a\\u00e9b"}]}}}})") +
        "\\x";
    entry.parseHtml(html, host);
    EXPECT_EQ(entry.fields().sourceHtml, html);
    EXPECT_EQ(entry.fields().videoId, "e<f");
    EXPECT_EQ(entry.fields().videoTitle, "a\\u00e9b");
    EXPECT_EQ(entry.decodedVideoTitle(), "a\xC3\xA9"
                                         "b");
}

TEST_F(YoutubeEntryTest, BroadcastTimesGiveTheLiveState) {
    const Date now = sys_days(2024y / 3 / 5) + hours(10) + minutes(30) + seconds(20);
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        const char* status;
        std::optional<Date> startTime;
        bool live;
        std::optional<Date> videoDate;
    };
    const Date day = sys_days(2024y / 3 / 5);
    const Case cases[] = {
        // Offline without times: a minute before now, so live, and the day
        // carries that hour and minute.
        {"offline", "", "", "LIVE_STREAM_OFFLINE", now - seconds(60), true, day + hours(10) + minutes(29)},
        {"offline after an end", "", "2024-03-05T09:00:00Z", "LIVE_STREAM_OFFLINE", std::nullopt, false, day},
        {"no times", "", "", "OK", std::nullopt, false, day},
        {"future start", "2024-03-05T11:00:00Z", "", "OK", day + hours(11), false, day + hours(11)},
        {"past start, no end", "2024-03-05T08:15:00Z", "", "OK", day + hours(8) + minutes(15), true,
         day + hours(8) + minutes(15)},
        {"past start, past end", "2024-03-05T08:15:00Z", "2024-03-05T09:00:00Z", "OK",
         day + hours(8) + minutes(15), false, day + hours(8) + minutes(15)},
        {"past start, later end", "2024-03-05T08:15:00Z", "2024-03-05T12:00:00Z", "OK",
         day + hours(8) + minutes(15), true, day + hours(8) + minutes(15)},
        {"start no ISO date", "yesterday", "", "OK", std::nullopt, false, day},
    };
    for (const Case& c : cases) {
        YoutubeEntry entry;
        YoutubeEntry::Fields fields;
        fields.videoCreateDate = "2024-03-05";
        fields.streamStartDate = c.start;
        fields.streamEndDate = c.end;
        fields.status = c.status;
        entry.setFields(fields);
        EXPECT_EQ(entry.streamStartTime(now), c.startTime) << c.name;
        EXPECT_EQ(entry.isStreamLive(now), c.live) << c.name;
        EXPECT_EQ(entry.videoDate(now), c.videoDate) << c.name;
    }
}

TEST_F(YoutubeEntryTest, AnEntryThatReadNoPageHasNoDatesOrAddresses) {
    YoutubeEntry entry;
    EXPECT_FALSE(entry.fields().sourceHtml);
    EXPECT_FALSE(entry.streamStartTime());
    EXPECT_FALSE(entry.streamEndTime());
    EXPECT_FALSE(entry.videoDate());
    EXPECT_FALSE(entry.isStreamLive());
    EXPECT_FALSE(entry.videoScreenURL());
    EXPECT_FALSE(entry.channelImageURL());
}

} // namespace
} // namespace quantelo
