#include "messages/news/RssFeedParser.h"

#include "foundation/dates/FormatType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QXmlStreamReader>

#include <array>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace quantelo {

namespace {

// The character data directly inside the element the reader stands on; the
// reader ends on its end tag. Nested elements are skipped with their text.
QString rssElementText(QXmlStreamReader& reader) {
    QString text;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters) {
            text += reader.text();
        } else if (token == QXmlStreamReader::StartElement) {
            reader.skipCurrentElement();
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    return text;
}

struct RssParsedItem {
    std::string pubDate;
    std::string subject;
    std::string content;
    std::optional<std::string> category;
    std::string link;
};

RssParsedItem rssReadItem(QXmlStreamReader& reader) {
    RssParsedItem item;
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == u"title") {
            item.subject = rssElementText(reader).toStdString();
        } else if (name == u"description") {
            item.content = rssElementText(reader).toStdString();
        } else if (name == u"pubDate") {
            item.pubDate = rssElementText(reader).toStdString();
        } else if (name == u"category") {
            QString text = rssElementText(reader);
            if (!item.category) {
                item.category = text.toStdString();
            }
        } else if (name == u"link") {
            item.link = rssElementText(reader).toStdString();
        } else {
            reader.skipCurrentElement();
        }
    }
    return item;
}

// Reads a number of `min` to `max` digits at `at`.
std::optional<int> rssDigits(std::string_view text, std::size_t& at, std::size_t min, std::size_t max) {
    int value = 0;
    std::size_t count = 0;
    while (at < text.size() && count < max && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++count;
    }
    if (count < min) {
        return std::nullopt;
    }
    return value;
}

bool rssExpect(std::string_view text, std::size_t& at, char wanted) {
    if (at < text.size() && text[at] == wanted) {
        ++at;
        return true;
    }
    return false;
}

// The index of the three-letter English name at `at` in the list.
template <std::size_t N>
std::optional<int> rssName(std::string_view text, std::size_t& at,
                           const std::array<std::string_view, N>& names) {
    if (at + 3 > text.size()) {
        return std::nullopt;
    }
    const std::string_view word = text.substr(at, 3);
    for (std::size_t index = 0; index < N; ++index) {
        if (word == names[index]) {
            at += 3;
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}

} // namespace

RssFeedParser::RssFeedParser(std::string feedName, std::string noDate)
    : feedName_(std::move(feedName)), noDate_(std::move(noDate)) {}

std::optional<Date> RssFeedParser::parseDate(std::string_view text) {
    static constexpr std::array<std::string_view, 7> days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::size_t at = 0;
    if (!rssName(text, at, days) || !rssExpect(text, at, ',') || !rssExpect(text, at, ' ')) {
        return std::nullopt;
    }
    const auto day = rssDigits(text, at, 1, 2);
    if (!day || !rssExpect(text, at, ' ')) {
        return std::nullopt;
    }
    const auto month = rssName(text, at, months);
    if (!month || !rssExpect(text, at, ' ')) {
        return std::nullopt;
    }
    const auto year = rssDigits(text, at, 4, 4);
    if (!year || !rssExpect(text, at, ' ')) {
        return std::nullopt;
    }
    const auto hour = rssDigits(text, at, 2, 2);
    if (!hour || !rssExpect(text, at, ':')) {
        return std::nullopt;
    }
    const auto minute = rssDigits(text, at, 2, 2);
    if (!minute || !rssExpect(text, at, ':')) {
        return std::nullopt;
    }
    const auto second = rssDigits(text, at, 2, 2);
    if (!second || !rssExpect(text, at, ' ')) {
        return std::nullopt;
    }
    int offsetMinutes = 0;
    const std::string_view zone = text.substr(at);
    if (zone == "GMT" || zone == "UTC" || zone == "Z") {
        offsetMinutes = 0;
    } else if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-')) {
        std::size_t digits = at + 1;
        const auto hhmm = rssDigits(text, digits, 4, 4);
        if (!hhmm || digits != text.size() || *hhmm % 100 >= 60) {
            return std::nullopt;
        }
        offsetMinutes = (*hhmm / 100) * 60 + *hhmm % 100;
        if (zone[0] == '-') {
            offsetMinutes = -offsetMinutes;
        }
    } else {
        return std::nullopt;
    }
    if (*hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month + 1)),
                              std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) {
        return std::nullopt;
    }
    const sys_seconds moment =
        sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second) - minutes(offsetMinutes);
    // The whole hour of the system's calendar.
    QDateTime local = QDateTime::fromSecsSinceEpoch(moment.time_since_epoch().count());
    local.setTime(QTime(local.time().hour(), 0));
    return Date(milliseconds(local.toMSecsSinceEpoch()));
}

std::string RssFeedParser::receivedText(std::string_view pubDate) const {
    const std::optional<Date> date = parseDate(pubDate);
    return date ? FormatType::stringFromDateShortDateMediumTime(*date) : noDate_;
}

std::vector<RssItem> RssFeedParser::parse(std::string_view body) const {
    const QByteArray data = QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()));
    QXmlStreamReader reader(data);
    // Names as written ("media:title" is not a title).
    reader.setNamespaceProcessing(false);
    if (!reader.readNextStartElement() || reader.name() != u"rss") {
        return {};
    }
    std::vector<RssParsedItem> parsed;
    std::string source;
    bool channelRead = false;
    bool titleRead = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"channel" || channelRead) {
            reader.skipCurrentElement();
            continue;
        }
        channelRead = true;
        while (reader.readNextStartElement()) {
            const auto name = reader.name();
            if (name == u"item") {
                parsed.push_back(rssReadItem(reader));
            } else if (name == u"title" && !titleRead) {
                source = rssElementText(reader).toStdString();
                titleRead = true;
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    while (!reader.atEnd()) {
        reader.readNext();
    }
    if (reader.hasError()) {
        return {};
    }
    std::vector<RssItem> items;
    items.reserve(parsed.size());
    // Dates cut to the hour repeat: each hour is written once.
    std::unordered_map<std::int64_t, std::string> written;
    for (RssParsedItem& item : parsed) {
        std::string received = noDate_;
        if (const std::optional<Date> date = parseDate(item.pubDate)) {
            const std::int64_t key = date->time_since_epoch().count();
            auto found = written.find(key);
            if (found == written.end()) {
                found = written.emplace(key, FormatType::stringFromDateShortDateMediumTime(*date)).first;
            }
            received = found->second;
        }
        items.emplace_back(std::move(received), feedName_, source, std::move(item.subject),
                           std::move(item.content), std::move(item.category).value_or(std::string()),
                           std::move(item.link));
    }
    return items;
}

} // namespace quantelo
