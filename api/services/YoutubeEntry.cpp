#include "services/YoutubeEntry.h"

#include "foundation/text/HexEscapes.h"
#include "foundation/text/RegexMatches.h"
#include "platform/HttpClient.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

namespace quantelo {

namespace {

using Json = nlohmann::json;

// Recover, no errors, no warnings; and never the network.
constexpr int htmlOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct ContextDeleter {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct ObjectDeleter {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

// The text content of the first node the expression selects.
std::optional<std::string> firstNodeText(xmlDoc* document, const char* expression) {
    const std::unique_ptr<xmlXPathContext, ContextDeleter> context(xmlXPathNewContext(document));
    if (!context) {
        return std::nullopt;
    }
    const std::unique_ptr<xmlXPathObject, ObjectDeleter> selected(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context.get()));
    if (!selected || !selected->nodesetval || selected->nodesetval->nodeNr < 1) {
        return std::nullopt;
    }
    xmlChar* content = xmlNodeGetContent(selected->nodesetval->nodeTab[0]);
    if (!content) {
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

// Group 1 of the first match, "." matching line ends too.
std::optional<std::string> firstGroup(std::string_view pattern, const std::string& text) {
    const auto matches = regexMatches(pattern, text);
    if (matches.empty() || matches.front().size() < 2) {
        return std::nullopt;
    }
    return matches.front()[1];
}

// The JSON text read (any top-level value); none, with the parser's message
// on standard output, when it is not JSON.
std::optional<Json> parsedJson(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        std::cout << error.what() << std::endl;
        return std::nullopt;
    }
}

const Json* member(const Json& object, const char* key, Json::value_t type) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found != object.end() && found->type() == type ? &*found : nullptr;
}

const Json* objectAt(const Json& object, const char* key) {
    return member(object, key, Json::value_t::object);
}
const Json* arrayAt(const Json& object, const char* key) { return member(object, key, Json::value_t::array); }
const std::string* stringAt(const Json& object, const char* key) {
    const Json* value = member(object, key, Json::value_t::string);
    return value ? value->get_ptr<const std::string*>() : nullptr;
}

std::optional<std::string> absoluteAddress(const std::string& text) {
    return HttpClient::isAbsoluteURL(text) ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

YoutubeEntry::Fields YoutubeEntry::fields() const {
    MutexLock lock(mutex_);
    return fields_;
}

void YoutubeEntry::setFields(Fields fields) {
    MutexLock lock(mutex_);
    fields_ = std::move(fields);
}

void YoutubeEntry::parseHtml(std::string_view html, std::string_view thumbnailHost) {
    MutexLock lock(mutex_);
    fields_.sourceHtml = std::string(html);
    const std::string text = decodingHexEscapes(html);
    const std::unique_ptr<xmlDoc, DocumentDeleter> document(
        htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", htmlOptions));
    if (!document) {
        std::cout << "The video page is no HTML document" << std::endl;
        return;
    }
    if (const auto script = firstNodeText(document.get(), "//script[contains(.,'var ytInitialData')]")) {
        bool fatal = false;
        readVideoData(*script, thumbnailHost, fatal);
        if (fatal) {
            return;
        }
    }
    if (const auto script =
            firstNodeText(document.get(), "//script[contains(.,'var ytInitialPlayerResponse = {')]")) {
        readPlayerData(*script);
    }
}

void YoutubeEntry::readVideoData(const std::string& script, std::string_view thumbnailHost, bool& fatal) {
    const auto group = firstGroup("(?s)ytInitialData = '(.*)';", script);
    if (!group) {
        return;
    }
    const auto root = parsedJson(*group);
    if (!root) {
        fatal = true;
        return;
    }
    const Json* step = &*root;
    for (const char* key : {"contents", "singleColumnWatchNextResults", "results", "results"}) {
        step = objectAt(*step, key);
        if (!step) {
            return;
        }
    }
    const Json* contents = arrayAt(*step, "contents");
    if (!contents) {
        return;
    }
    for (const Json& element : *contents) {
        const Json* renderer = objectAt(element, "slimVideoMetadataSectionRenderer");
        if (!renderer) {
            continue;
        }
        if (const std::string* videoId = stringAt(*renderer, "videoId")) {
            fields_.videoId = *videoId;
            fields_.videoScreenUrl =
                "http://" + std::string(thumbnailHost) + "/vi/" + *videoId + "/default.jpg";
        }
        const Json* parts = arrayAt(*renderer, "contents");
        if (!parts) {
            continue;
        }
        for (const Json& part : *parts) {
            const Json* owner = objectAt(part, "slimOwnerRenderer");
            if (!owner) {
                continue;
            }
            if (const std::string* channel = stringAt(*owner, "channelName")) {
                fields_.channelTitle = *channel;
            }
            const Json* thumbnail = objectAt(*owner, "thumbnail");
            const Json* thumbnails = thumbnail ? arrayAt(*thumbnail, "thumbnails") : nullptr;
            if (thumbnails && !thumbnails->empty()) {
                if (const std::string* address = stringAt(thumbnails->front(), "url")) {
                    fields_.channelImageUrl = *address;
                }
            }
        }
    }
}

void YoutubeEntry::readPlayerData(const std::string& script) {
    const auto group = firstGroup("(?s)ytInitialPlayerResponse = (.*);", script);
    if (!group) {
        return;
    }
    const auto root = parsedJson(*group);
    if (!root || !root->is_object()) {
        return;
    }
    const Json* microformat = objectAt(*root, "microformat");
    const Json* renderer = microformat ? objectAt(*microformat, "playerMicroformatRenderer") : nullptr;
    if (renderer) {
        const Json* title = objectAt(*renderer, "title");
        const Json* runs = title ? arrayAt(*title, "runs") : nullptr;
        if (runs && !runs->empty()) {
            if (const std::string* text = stringAt(runs->front(), "text")) {
                fields_.videoTitle = *text;
            }
        }
        if (const std::string* day = stringAt(*renderer, "publishDate")) {
            fields_.videoCreateDate = *day;
        }
        if (const Json* broadcast = objectAt(*renderer, "liveBroadcastDetails")) {
            if (const Json* live = member(*broadcast, "isLiveNow", Json::value_t::boolean)) {
                fields_.streamOnline = live->get<bool>();
            }
            if (const std::string* start = stringAt(*broadcast, "startTimestamp")) {
                fields_.streamStartDate = *start;
            }
            if (const std::string* end = stringAt(*broadcast, "endTimestamp")) {
                fields_.streamEndDate = *end;
            }
        }
    }
    const Json* playability = objectAt(*root, "playabilityStatus");
    if (const std::string* status = playability ? stringAt(*playability, "status") : nullptr) {
        fields_.status = *status;
    }
}

std::optional<std::string> YoutubeEntry::decodedVideoTitle() const {
    MutexLock lock(mutex_);
    return hexAnyDecoded(fields_.videoTitle);
}

std::optional<std::string> YoutubeEntry::decodedChannelTitle() const {
    MutexLock lock(mutex_);
    return hexAnyDecoded(fields_.channelTitle);
}

std::optional<std::string> YoutubeEntry::videoScreenURL() const {
    MutexLock lock(mutex_);
    return absoluteAddress(fields_.videoScreenUrl);
}

std::optional<std::string> YoutubeEntry::channelImageURL() const {
    MutexLock lock(mutex_);
    return absoluteAddress(fields_.channelImageUrl);
}

std::optional<Date> YoutubeEntry::streamStartTimeLocked(Date now) const {
    if (auto start = dateFromISO8601String(fields_.streamStartDate)) {
        return start;
    }
    if (!dateFromISO8601String(fields_.streamEndDate) && fields_.status == "LIVE_STREAM_OFFLINE") {
        return now - std::chrono::seconds(60);
    }
    return std::nullopt;
}

std::optional<Date> YoutubeEntry::streamStartTime(Date now) const {
    MutexLock lock(mutex_);
    return streamStartTimeLocked(now);
}

std::optional<Date> YoutubeEntry::streamEndTime() const {
    MutexLock lock(mutex_);
    return dateFromISO8601String(fields_.streamEndDate);
}

std::optional<Date> YoutubeEntry::videoDate(Date now) const {
    MutexLock lock(mutex_);
    const auto day = dateFromDayString(fields_.videoCreateDate);
    if (!day) {
        return std::nullopt;
    }
    const auto start = streamStartTimeLocked(now);
    if (!start) {
        return day;
    }
    // The start's hour and minute in the current calendar.
    const Date startDay = dateFromMilliseconds(startOfDayPlusDaysMilliseconds(0, *start));
    return *day + std::chrono::floor<std::chrono::minutes>(*start - startDay);
}

bool YoutubeEntry::isStreamLive(Date now) const {
    MutexLock lock(mutex_);
    const auto start = streamStartTimeLocked(now);
    if (!start || now <= *start) {
        return false;
    }
    const auto end = dateFromISO8601String(fields_.streamEndDate);
    return !end || now <= *end;
}

} // namespace quantelo
