#include "decoders/portfolio/PortfolioStatisticsDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"
#include "decoders/framework/SymbolIDDecoder.h"
#include "decoders/portfolio/PortfolioDecoders.h"

namespace quantelo {

using namespace decoding;

namespace {

AbsoluteDayEntryGroup decodeAbsoluteDayEntry(const FieldOwner& element) {
    AbsoluteDayEntryGroup entry;
    entry.amount = readOr<double>(element, FieldID::amount, 0.0);
    entry.date = readOr<std::int64_t>(element, FieldID::date, 0);
    return entry;
}

PercentAbsoluteDayEntryGroup decodePercentAbsoluteDayEntry(const FieldOwner& element) {
    PercentAbsoluteDayEntryGroup entry;
    entry.amount = readOr<double>(element, FieldID::amount, 0.0);
    entry.percent = readOr<double>(element, FieldID::percent, 0.0);
    entry.date = readOr<std::int64_t>(element, FieldID::date, 0);
    return entry;
}

PercentAbsoluteEntryGroup decodePercentAbsoluteEntry(const FieldOwner& element) {
    PercentAbsoluteEntryGroup entry;
    entry.amount = readOr<double>(element, FieldID::amount, 0.0);
    entry.percent = readOr<double>(element, FieldID::percent, 0.0);
    return entry;
}

// Files `entry` as the best or the worst by its type; drops it without one.
template <class Entry>
void placeByType(Entry entry, std::optional<Entry>& best, std::optional<Entry>& worst) {
    if (!entry.type)
        return;
    switch (*entry.type) {
    case PortfolioStatisticType::best: best = std::move(entry); break;
    case PortfolioStatisticType::worst: worst = std::move(entry); break;
    }
}

} // namespace

std::shared_ptr<PortfolioStatisticsResponseMessage>
PortfolioStatisticsResponseMessageDecoder::decode(const Message& message) {
    auto response = std::make_shared<PortfolioStatisticsResponseMessage>();
    response->requestID = read<std::int32_t>(message, FieldID::requestId);
    response->absoluteDayEntryGroups =
        decodeGroupsIfPresent(message, GroupType::absoluteDayEntry, decodeAbsoluteDayEntry);
    response->percentDayEntryGroups =
        decodeGroupsIfPresent(message, GroupType::percentDayEntry, PercentDayEntryGroupDecoder::decode);
    response->percentAbsoluteDayEntryGroups =
        decodeGroupsIfPresent(message, GroupType::percentAbsoluteDayEntry, decodePercentAbsoluteDayEntry);
    response->percentInstrumentRouteDayEntryGroups =
        decodeGroupsIfPresent(message, GroupType::percentInstrumentRouteDayEntry,
                              PercentInstrumentRouteDayEntryGroupDecoder::decode);
    response->portfolioMonthlyStatisticGroups = decodeGroupsIfPresent(
        message, GroupType::portfolioMonthlyStatistic, PortfolioMonthlyStatisticGroupDecoder::decode);
    response->portfolioMonthlyInstrumentReturnStatistic =
        decodeGroupsIfPresent(message, GroupType::portfolioMonthlyInstrumentReturnStatisticEntry,
                              PortfolioMonthlyInstrumentReturnStatisticEntryGroupDecoder::decode);
    response->percentDayTypeEntryGroup = decodeGroupsIfPresent(message, GroupType::percentDayTypeEntry,
                                                               PercentDayTypeEntryGroupDecoder::decode);
    return response;
}

PortfolioMonthlyStatisticGroup PortfolioMonthlyStatisticGroupDecoder::decode(const FieldOwner& element) {
    PortfolioMonthlyStatisticGroup month;
    const auto totals = groupElements(element, GroupType::percentAbsoluteEntry);
    if (!totals.empty())
        month.percentAbsoluteEntryGroup = decodePercentAbsoluteEntry(*totals.front());
    for (const auto& day : groupElements(element, GroupType::percentAbsoluteDayTypeEntry)) {
        placeByType(PercentAbsoluteDayTypeEntryGroupDecoder::decode(*day), month.bestAbsoluteDayNameGroup,
                    month.worstAbsoluteDayNameGroup);
    }
    return month;
}

PortfolioMonthlyInstrumentReturnStatisticEntryGroup
PortfolioMonthlyInstrumentReturnStatisticEntryGroupDecoder::decode(const FieldOwner& element) {
    PortfolioMonthlyInstrumentReturnStatisticEntryGroup instrument;
    instrument.symbolID = SymbolIDDecoder::decode(element);
    for (const auto& day : groupElements(element, GroupType::percentDayTypeEntry))
        placeByType(PercentDayTypeEntryGroupDecoder::decode(*day), instrument.bestGroup,
                    instrument.worstGroup);
    return instrument;
}

PercentAbsoluteDayTypeGroup PercentAbsoluteDayTypeEntryGroupDecoder::decode(const FieldOwner& element) {
    PercentAbsoluteDayTypeGroup entry;
    entry.amount = readOr<double>(element, FieldID::amount, 0.0);
    entry.percent = readOr<double>(element, FieldID::percent, 0.0);
    entry.date = readOr<std::int64_t>(element, FieldID::date, 0);
    entry.type = readEnum<PortfolioStatisticType, std::int8_t>(element, FieldID::type);
    return entry;
}

PercentDayTypeEntryGroup PercentDayTypeEntryGroupDecoder::decode(const FieldOwner& element) {
    PercentDayTypeEntryGroup entry;
    entry.percent = readOr<double>(element, FieldID::percent, 0.0);
    entry.date = readOr<std::int64_t>(element, FieldID::date, 0);
    entry.type = readEnum<PortfolioStatisticType, std::int8_t>(element, FieldID::type);
    return entry;
}

} // namespace quantelo
