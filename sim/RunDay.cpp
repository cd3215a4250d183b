#include "sim/RunDay.h"

#include "foundation/dates/DateUtils.h"
#include "protocol/SearchCriteria.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace quantelo::sim {

namespace {

constexpr std::string_view kPrefix = "time.day";

// A name's parts: the days after the run's day and the time of day.
struct DayMoment {
    int days = 0;
    std::string time = "00:00:00";
};

bool twoDigits(std::string_view text, int limit) {
    if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])))
        return false;
    return (text[0] - '0') * 10 + (text[1] - '0') < limit;
}

std::optional<DayMoment> parse(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix)
        return std::nullopt;
    std::string_view rest = name.substr(kPrefix.size());
    DayMoment moment;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        const bool back = rest.front() == '-';
        rest.remove_prefix(1);
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), moment.days);
        if (error != std::errc() || end == rest.data() || moment.days > 3660)
            return std::nullopt;
        if (back)
            moment.days = -moment.days;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    }
    if (rest.empty())
        return moment;
    if (rest.front() != '@')
        return std::nullopt;
    rest.remove_prefix(1);
    // "HH:MM" or "HH:MM:SS".
    if ((rest.size() != 5 && rest.size() != 8) || rest[2] != ':' || !twoDigits(rest.substr(0, 2), 24) ||
        !twoDigits(rest.substr(3, 2), 60))
        return std::nullopt;
    if (rest.size() == 8 && (rest[5] != ':' || !twoDigits(rest.substr(6, 2), 60)))
        return std::nullopt;
    moment.time = std::string(rest);
    if (moment.time.size() == 5)
        moment.time += ":00";
    return moment;
}

// The text "dd.MM.yyyy HH:mm:ss" of a moment in the zone, and back.
std::string zoneText(int64_t milliseconds, const std::string& timeZone) {
    SearchCriteria criteria(timeZone);
    criteria.setFromDate(dateFromMilliseconds(milliseconds));
    return criteria.criteria().at(std::string(SearchCriteria::searchCriteriaFromDate));
}

std::optional<int64_t> zoneMoment(const std::string& text, const std::string& timeZone) {
    SearchCriteria criteria(timeZone);
    criteria.setCriteria(text, SearchCriteria::searchCriteriaFromDate);
    const auto date = criteria.fromDate();
    return date ? std::optional<int64_t>(millisecondsSince1970(*date)) : std::nullopt;
}

} // namespace

RunDay::RunDay(int64_t startMilliseconds, std::string timeZone, const std::vector<std::string>& scriptedNames,
               const std::optional<std::string>& terminalTimeZone)
    : timeZone_(std::move(timeZone)), day_(zoneText(startMilliseconds, timeZone_).substr(0, 10)) {
    constexpr int64_t kMinute = 60'000;
    std::optional<int64_t> latest;
    std::optional<int64_t> earliestOfTheDay;
    std::optional<int64_t> latestBefore;
    for (const std::string& name : scriptedNames) {
        // Moments of a day, not its start (which stays where it is).
        const auto parts = parse(name);
        const auto at = parts && name.find('@') != std::string::npos ? writtenMoment(name) : std::nullopt;
        if (!at)
            continue;
        latest = std::max(latest.value_or(*at), *at);
        if (parts->days == 0)
            earliestOfTheDay = std::min(earliestOfTheDay.value_or(*at), *at);
        if (parts->days < 0)
            latestBefore = std::max(latestBefore.value_or(*at), *at);
    }
    if (!latest)
        return;
    // The two days' starts: the platform's and the terminal's.
    const std::optional<int64_t> platformStart = zoneMoment(day_ + " 00:00:00", timeZone_);
    std::optional<int64_t> terminalStart = platformStart;
    if (terminalTimeZone && *terminalTimeZone != timeZone_) {
        const std::string terminalDay = zoneText(startMilliseconds, *terminalTimeZone).substr(0, 10);
        if (const auto start = zoneMoment(terminalDay + " 00:00:00", *terminalTimeZone))
            terminalStart = start;
    }
    if (!platformStart || !terminalStart)
        return;
    writtenDayStart_ = *platformStart;
    // The run's day begins with the later of them.
    const int64_t dayStart = std::max(*platformStart, *terminalStart);
    placeTheDay(startMilliseconds, dayStart, latest, earliestOfTheDay);
    // The days before end before either day begins: those the platform lists
    // as of the day before are so for the terminal too.
    if (latestBefore) {
        const int64_t limit = std::min(*platformStart, *terminalStart) - kMinute;
        earlierBack_ = std::max<int64_t>(0, *latestBefore - move_.back - limit);
    }
}

void RunDay::placeTheDay(int64_t startMilliseconds, int64_t dayStart, std::optional<int64_t> latest,
                         std::optional<int64_t> earliestOfTheDay) {
    constexpr int64_t kMinute = 60'000;
    const bool inTheDay = !earliestOfTheDay || *earliestOfTheDay >= dayStart;
    if (*latest <= startMilliseconds && inTheDay)
        return;
    // By whole minutes (back, or on when the terminal's day began after the
    // moments), to end in the minute before the start.
    const int64_t late = *latest - startMilliseconds;
    const int64_t back = (late >= 0 ? (late + kMinute - 1) / kMinute : -(-late / kMinute)) * kMinute;
    if (!earliestOfTheDay || *earliestOfTheDay - back >= dayStart) {
        move_ = Move{*latest, 0, back, 1, 1};
        return;
    }
    // The day has not gone on long enough: its moments share the last hour
    // gone by of it (a terminal in a zone whose day began less long ago
    // lists the later of them in its daily period), in their order, the
    // latest at the start; earlier ones keep their distance to the day's first.
    const int64_t from = std::max(dayStart, startMilliseconds - 60 * kMinute);
    move_ = Move{*earliestOfTheDay, from, *earliestOfTheDay - from, startMilliseconds - from,
                 std::max<int64_t>(*latest - *earliestOfTheDay, 1)};
}

int64_t RunDay::moved(int64_t written) const {
    if (written < writtenDayStart_)
        return written - move_.back - earlierBack_;
    if (written < move_.from)
        return written - move_.back;
    if (move_.spanGone == move_.spanWritten)
        return written - move_.back;
    // Rounded down: the last moment stands at the start, no later.
    __extension__ using Wide = __int128;
    const auto share = static_cast<Wide>(written - move_.from) * move_.spanGone / move_.spanWritten;
    return move_.to + static_cast<int64_t>(share);
}

bool RunDay::isPlaceholder(std::string_view name) { return parse(name).has_value(); }

std::optional<int64_t> RunDay::writtenMoment(std::string_view name) const {
    const auto moment = parse(name);
    if (!moment)
        return std::nullopt;
    std::string day = day_;
    if (moment->days != 0) {
        // From the day's noon, so that a change of summer time moves no day.
        const auto noon = zoneMoment(day_ + " 12:00:00", timeZone_);
        if (!noon)
            return std::nullopt;
        day = zoneText(*noon + int64_t{moment->days} * 86'400'000, timeZone_).substr(0, 10);
    }
    return zoneMoment(day + " " + moment->time, timeZone_);
}

std::optional<std::string> RunDay::placeholder(std::string_view name) const {
    const auto at = writtenMoment(name);
    if (!at)
        return std::nullopt;
    // A day's start stays the start of its day; moments of the day move.
    const bool timeOfDay = name.find('@') != std::string_view::npos;
    return std::to_string(timeOfDay ? moved(*at) : *at);
}

} // namespace quantelo::sim
