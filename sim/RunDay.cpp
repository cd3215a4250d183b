#include "sim/RunDay.h"

#include "foundation/dates/DateUtils.h"
#include "protocol/SearchCriteria.h"

#include <cctype>
#include <charconv>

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

RunDay::RunDay(int64_t startMilliseconds, std::string timeZone)
    : timeZone_(std::move(timeZone)), day_(zoneText(startMilliseconds, timeZone_).substr(0, 10)) {}

bool RunDay::isPlaceholder(std::string_view name) { return parse(name).has_value(); }

std::optional<std::string> RunDay::placeholder(std::string_view name) const {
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
    const auto at = zoneMoment(day + " " + moment->time, timeZone_);
    return at ? std::optional<std::string>(std::to_string(*at)) : std::nullopt;
}

} // namespace quantelo::sim
