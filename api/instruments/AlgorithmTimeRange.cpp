#include "instruments/AlgorithmTimeRange.h"

#include "foundation/locale/LanguageSwitch.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace quantelo {

namespace {

AlgorithmTimeRangeType rangeTypeOfRaw(std::int8_t raw) {
    const auto known = fromRaw<AlgorithmTimeRangeType>(raw);
    return known ? *known : AlgorithmTimeRangeType::none;
}

constexpr const char* intradayRangeKey = "gainersLosers.timeRange.intraday";

} // namespace

AlgorithmTimeRange::AlgorithmTimeRange(std::int8_t rawType, std::int32_t count)
    : type(rangeTypeOfRaw(rawType)), number(count) {}

const AlgorithmTimeRange& AlgorithmTimeRange::intraday() {
    static const AlgorithmTimeRange shared;
    return shared;
}

std::string AlgorithmTimeRange::key() const {
    if (type == AlgorithmTimeRangeType::none) {
        return intradayRangeKey;
    }
    return std::to_string(number) + std::string(caseName(type));
}

std::string AlgorithmTimeRange::localizedName() const {
    if (type == AlgorithmTimeRangeType::none) {
        return localized(intradayRangeKey);
    }
    return std::to_string(number) + " " + localized(timeRangeTypeKey(type));
}

nlohmann::json AlgorithmTimeRange::toJson() const {
    return {{"type", static_cast<int>(rawValue(type))}, {"number", number}};
}

AlgorithmTimeRange AlgorithmTimeRange::fromJson(const nlohmann::json& value) {
    const auto typeField = value.is_object() ? value.find("type") : value.end();
    const auto numberField = value.is_object() ? value.find("number") : value.end();
    if (!value.is_object() || typeField == value.end() || numberField == value.end() ||
        !typeField->is_number_integer() || !numberField->is_number_integer()) {
        throw std::invalid_argument("a time range needs integer \"type\" and \"number\"");
    }
    const auto raw = typeField->get<std::int64_t>();
    AlgorithmTimeRange range;
    // A unit beyond Int8 names no unit either.
    range.type = raw >= INT8_MIN && raw <= INT8_MAX ? rangeTypeOfRaw(static_cast<std::int8_t>(raw))
                                                    : AlgorithmTimeRangeType::none;
    range.number = numberField->get<std::int64_t>();
    return range;
}

std::string timeRangeTypeKey(AlgorithmTimeRangeType type) {
    switch (type) {
    case AlgorithmTimeRangeType::none: return {};
    case AlgorithmTimeRangeType::day: return "gainersLosers.timeRange.Day";
    case AlgorithmTimeRangeType::week: return "gainersLosers.timeRange.Week";
    case AlgorithmTimeRangeType::month: return "gainersLosers.timeRange.Month";
    }
    return {};
}

} // namespace quantelo
