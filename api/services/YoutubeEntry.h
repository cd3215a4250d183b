#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// What the library knows about the video behind a video link, read from the
// video's watch page. The page carries its data as two script objects
// ("ytInitialData": video id and channel; "ytInitialPlayerResponse": title,
// publish day, live broadcast and playability status).
//
// A reading overwrites a field only when the page gives a value of the right
// type for it; nothing is ever cleared. Shared by every record of its link:
// pages are read on the HTTP client's thread while the views and the refresh
// rule read the answers, so one lock covers a whole reading and each answer.
class YoutubeEntry {
public:
    struct Fields {
        std::string videoId;
        // As the page gives it; may still hold hexadecimal escapes.
        std::string videoTitle;
        // The thumbnail address, made from the video id.
        std::string videoScreenUrl;
        // The publish day, "yyyy-MM-dd".
        std::string videoCreateDate;
        std::string channelTitle;
        std::string channelImageUrl;
        bool streamOnline = false;
        // ISO 8601 times of the live broadcast.
        std::string streamStartDate;
        std::string streamEndDate;
        // The playability status, such as "LIVE_STREAM_OFFLINE".
        std::string status;
        // Kept for callers; a reading leaves it alone.
        bool lastStreamOnline = false;
        // The last page handed to parseHtml; none until one was read.
        std::optional<std::string> sourceHtml;
    };

    YoutubeEntry() = default;
    YoutubeEntry(const YoutubeEntry&) = delete;
    YoutubeEntry& operator=(const YoutubeEntry&) = delete;

    Fields fields() const;
    void setFields(Fields fields);

    // Reads the page into the fields. The thumbnail address is made on the
    // host handed (http, "/vi/<id>/default.jpg"). A page that is no HTML
    // document, or whose video data is not JSON, stops the reading with a line
    // on standard output; anything else missing skips only its part.
    void parseHtml(std::string_view html, std::string_view thumbnailHost);

    // The titles with their hexadecimal escapes turned into characters; none
    // when the transform is not available.
    std::optional<std::string> decodedVideoTitle() const;
    std::optional<std::string> decodedChannelTitle() const;
    // The addresses, when they are absolute addresses.
    std::optional<std::string> videoScreenURL() const;
    std::optional<std::string> channelImageURL() const;

    // The broadcast's start, to the minute; for a broadcast the page calls
    // offline and gives no times, a minute before now.
    std::optional<Date> streamStartTime(Date now = dateNow()) const;
    // The broadcast's end, to the minute.
    std::optional<Date> streamEndTime() const;
    // The publish day, at the start's hour and minute when there is a start.
    std::optional<Date> videoDate(Date now = dateNow()) const;
    // Started before now and not yet ended.
    bool isStreamLive(Date now = dateNow()) const;

private:
    void readVideoData(const std::string& script, std::string_view thumbnailHost, bool& fatal)
        REQUIRES(mutex_);
    void readPlayerData(const std::string& script) REQUIRES(mutex_);
    std::optional<Date> streamStartTimeLocked(Date now) const REQUIRES(mutex_);

    mutable Mutex mutex_;
    Fields fields_ GUARDED_BY(mutex_);
};

} // namespace quantelo
