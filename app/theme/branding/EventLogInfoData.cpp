/*
 * Ties the event log columns to the raw texts that name them in the branding, through one constant
 * table in enum order that the trait exposes as a span.
 */
#include "theme/branding/EventLogInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<EventLogInfoData> kEventLogInfoDataRows[] = {
    {EventLogInfoData::eventType, "EVENT_TYPE"},
    {EventLogInfoData::date, "DATE"},
    {EventLogInfoData::event, "EVENT"},
    {EventLogInfoData::message, "MESSAGE"},
};

constexpr auto kEventLogInfoDataRawValues = rawTextsInOrder(kEventLogInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<EventLogInfoData>::rawValues() noexcept {
    return kEventLogInfoDataRawValues;
}

} // namespace quantelo
