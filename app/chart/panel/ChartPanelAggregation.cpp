/*
 * Turns the settings of a bar aggregation into a localized label, into JSON and back. encode
 * writes both enums as plain numbers, and decode maps them back through typeFromRaw and
 * styleFromRaw, so an unfamiliar number falls back to a default while a missing required key
 * throws. The label, the stored form and the comparison each list the fields by hand. A new field
 * therefore has to go into encode, decode and operator== together, or it is lost on reload or
 * ignored when two aggregations are compared.
 */
#include "chart/panel/ChartPanelAggregation.h"

#include "foundation/locale/LanguageSwitch.h"
#include "history/Periods.h"
#include "properties/model/EPropertyGroupID.h"

namespace quantelo {

namespace {

// The localized short suffix of a period code; empty outside the table.
std::string shortPeriodSuffix(std::int64_t period) {
    const char* key = nullptr;
    // Matches the unit alone, never a multiple of it: five minutes is value 5 with period
    // Periods::minute, and the caller puts the 5 in front of the suffix.
    switch (period) {
    case 0: key = "chart.shortPeriodName.ticks"; break;
    case 10093: key = "chart.shortPeriodName.s"; break;
    case Periods::minute: key = "chart.shortPeriodName.m"; break;
    case Periods::hour: key = "chart.shortPeriodName.H"; break;
    case Periods::day: key = "chart.shortPeriodName.D"; break;
    case Periods::week: key = "chart.shortPeriodName.W"; break;
    case Periods::month: key = "chart.shortPeriodName.M"; break;
    case Periods::year: key = "chart.shortPeriodName.Y"; break;
    default: return {};
    }
    return localized(key);
}

// These numbers must stay equal to the enumerator values that encode writes, or a stored
// aggregation comes back as another type.
ChartAggregationType typeFromRaw(std::int64_t raw) {
    switch (raw) {
    case 1: return ChartAggregationType::time;
    case 2: return ChartAggregationType::renko;
    default: return ChartAggregationType::tick;
    }
}

RenkoStyle styleFromRaw(std::int64_t raw) {
    // The range is checked before the cast, so 3 is taken as a style while -1 and 4 both give
    // classic. A style added after the fourth needs the upper bound raised.
    return raw >= 0 && raw <= 3 ? static_cast<RenkoStyle>(raw) : RenkoStyle::classic;
}

} // namespace

ChartPanelAggregation::ChartPanelAggregation(ChartAggregationType type, std::int64_t value,
                                             std::int64_t period)
    : type_(type), value_(value), period_(period) {}

std::string ChartPanelAggregation::displayName() const {
    switch (type_) {
    case ChartAggregationType::tick:
        return localized("aggregation.selector.controller.tick") + " - " + std::to_string(value_) + " " +
               localized("chart.shortPeriodName.ticks");
    case ChartAggregationType::time:
        return localized("aggregation.selector.controller.time") + " - " + std::to_string(value_) +
               shortPeriodSuffix(period_);
    case ChartAggregationType::renko: {
        // Box size, style and wicks join into one word: size 10, highLow and wicks give "10HL&W".
        std::string box = std::to_string(brickSize_);
        switch (style_) {
        case RenkoStyle::classic: box += "CL"; break;
        case RenkoStyle::highLow: box += "HL"; break;
        case RenkoStyle::advancedClassic: box += "ADV"; break;
        case RenkoStyle::advancedHighLow: box += "ADVHL"; break;
        }
        if (showWicks_) {
            box += "&W";
        }
        // The base bars come from buildsFrom_, not period_, which plays no part in a Renko name.
        // The default buildsFrom_ of 0 gets the ticks suffix.
        return localized("aggregation.selector.controller.renko") + " - " + box + " " +
               std::to_string(value_) + shortPeriodSuffix(buildsFrom_);
    }
    }
    return {};
}

void ChartPanelAggregation::encode(nlohmann::ordered_json& object) const {
    // ordered_json keeps insertion order, so the order of these statements is the order of the
    // keys in the written text.
    object["key"] = "";
    object["groupID"] = static_cast<std::int64_t>(EPropertyGroupID::general);
    object["type"] = static_cast<std::int64_t>(type_);
    object["value"] = value_;
    object["period"] = period_;
    object["brickSize"] = brickSize_;
    object["rExtension"] = rExtension_;
    object["inversion"] = inversion_;
    object["buildsFrom"] = buildsFrom_;
    object["showWicks"] = showWicks_;
    object["buildCurrent"] = buildCurrent_;
    object["style"] = static_cast<std::int64_t>(style_);
    object["newBoxOnBreak"] = newBoxOnBreak_;
}

nlohmann::ordered_json ChartPanelAggregation::encoded() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    encode(object);
    return object;
}

ChartPanelAggregation ChartPanelAggregation::decode(const nlohmann::json& object) {
    // at() and get() throw on a missing key or a value of another type.
    ChartPanelAggregation aggregation(typeFromRaw(object.at("type").get<std::int64_t>()),
                                      object.at("value").get<std::int64_t>(),
                                      object.at("period").get<std::int64_t>());
    aggregation.buildsFrom_ = object.at("buildsFrom").get<std::int64_t>();
    aggregation.showWicks_ = object.at("showWicks").get<bool>();
    aggregation.newBoxOnBreak_ = object.at("newBoxOnBreak").get<bool>();
    // Only an absent key takes the fallback; a key that is present with a null or a string still
    // throws. The fallbacks repeat the member defaults, so both places have to change together.
    const auto optionalInt = [&object](const char* key, std::int64_t fallback) {
        const auto found = object.find(key);
        return found == object.end() ? fallback : found->get<std::int64_t>();
    };
    aggregation.brickSize_ = optionalInt("brickSize", 10);
    aggregation.rExtension_ = optionalInt("rExtension", 50);
    aggregation.inversion_ = optionalInt("inversion", 50);
    aggregation.style_ = styleFromRaw(optionalInt("style", 0));
    if (const auto found = object.find("buildCurrent"); found != object.end()) {
        aggregation.buildCurrent_ = found->get<bool>();
    }
    (void)object.at("key").get<std::string>();
    (void)object.at("groupID").get<std::int64_t>();
    // "key" and "groupID" were read just above only to insist that they are present and of the
    // right type. Their values are dropped, as the object has no field for them.
    return aggregation;
}

bool operator==(const ChartPanelAggregation& a, const ChartPanelAggregation& b) {
    return a.type_ == b.type_ && a.value_ == b.value_ && a.period_ == b.period_ &&
           a.brickSize_ == b.brickSize_ && a.showWicks_ == b.showWicks_ && a.rExtension_ == b.rExtension_ &&
           a.inversion_ == b.inversion_ && a.buildsFrom_ == b.buildsFrom_ &&
           a.buildCurrent_ == b.buildCurrent_ && a.newBoxOnBreak_ == b.newBoxOnBreak_ && a.style_ == b.style_;
}

} // namespace quantelo
