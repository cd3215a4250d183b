/*
 * Decodes the single records that make up market scanner results: instrument rows, exchange
 * groups, time ranges and heatmap cells. Container decoders hand their nested groups to row
 * decoders, while the row decoders read plain fields from one element. Some decoders return an
 * optional and give nothing when the element lacks what identifies it; others return a record for
 * any element. Defaults differ between similar rows, so a fallback should not be copied from one
 * decoder to another without checking.
 */
#include "decoders/scanners/ScannerGroupDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/RecordLists.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

namespace {

// The instrument key of a result row; nothing when it is empty.
std::optional<SymbolID> rowKey(const FieldOwner& element) {
    // The key is compared with the one value that stands for an empty instrument. This relies on
    // SymbolIDDecoder producing exactly these four parts when nothing was sent; if its defaults
    // change, this test must change with it, or empty rows would be kept. A key with a route id
    // but no tradable id differs from it and is accepted.
    const SymbolID key = SymbolIDDecoder::decode(element);
    if (key == SymbolID(0, 0, false, -1))
        return std::nullopt;
    return key;
}

} // namespace

AlgorithmGainersLosersExchangeGroup
AlgorithmGainersLosersExchangeGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmGainersLosersExchangeGroup exchange;
    exchange.mdExchangeName = readOr<std::string>(element, FieldID::mdExchangeName, {});
    // The instrument decoder may return nothing, so an exchange can hold fewer rows than the
    // elements it was sent with, even none.
    exchange.algorithmGainersLosersInstrumentGroups =
        directRecords(element, GroupType::algorithmGainersLosersInstrument,
                      AlgorithmGainersLosersInstrumentGroupDecoder::decode);
    return exchange;
}

std::optional<AlgorithmGainersLosersInstrumentGroup>
AlgorithmGainersLosersInstrumentGroupDecoder::decode(const FieldOwner& element) {
    // The key is tested before the other fields are read, so a row without an instrument is
    // rejected whatever prices it carries.
    const auto key = rowKey(element);
    if (!key)
        return std::nullopt;
    AlgorithmGainersLosersInstrumentGroup row;
    row.instrumentName = readOr<std::string>(element, FieldID::name, {});
    row.lastPrice = readOr<double>(element, FieldID::lastPrice, 0);
    row.behavior = fromRaw<GainerLoserBehavior>(readOr<std::int32_t>(element, FieldID::behavior, 0))
                       .value_or(GainerLoserBehavior::none);
    row.interestChange = readOr<double>(element, FieldID::interestChange, 0);
    // Two marks for a missing id meet in this row: rowKey compares with 0, while this member falls
    // back to -1.
    row.tradableInstrumentId = readOr<std::int64_t>(element, FieldID::tradableInstrumentId, -1);
    // The optional itself is stored; after the test above it always holds a key.
    row.symbolID = key;
    row.instrumentID = readOr<std::int32_t>(element, FieldID::instrumentId, -1);
    row.instrumentGroupID = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    row.tradingExchange = readOr<std::string>(element, FieldID::tradingExchange, {});
    row.marketDataExchange = readOr<std::string>(element, FieldID::marketDataExchange, {});
    return row;
}

std::optional<AlgorithmHighLowGroup> AlgorithmHighLowGroupDecoder::decode(const FieldOwner& element) {
    const auto key = rowKey(element);
    if (!key)
        return std::nullopt;
    AlgorithmHighLowGroup row;
    // A 0 in these numbers can be a sent zero or a missing field, and the row does not tell which.
    row.high = readOr<double>(element, FieldID::high, 0);
    row.low = readOr<double>(element, FieldID::low, 0);
    row.lastPrice = readOr<double>(element, FieldID::lastPrice, 0);
    row.lastSize = readOr<double>(element, FieldID::lastSize, 0);
    row.volumeTotal = readOr<double>(element, FieldID::volumeTotal, 0);
    row.lastTradeDate = readOr<std::int64_t>(element, FieldID::lastTradeDate, 0);
    row.interestChange = readOr<double>(element, FieldID::interestChange, 0);
    row.absoluteChange = readOr<double>(element, FieldID::absoluteChange, 0);
    // Unlike the behaviour of a gainers/losers row, a missing event is none and not raw 0, because
    // readEnum gives nothing without the field.
    row.highLowEvent =
        readEnum<HighLowType, std::int32_t>(element, FieldID::highLowEvent).value_or(HighLowType::none);
    row.mdExchangeName = readOr<std::string>(element, FieldID::mdExchangeName, {});
    row.tradingExchange = readOr<std::string>(element, FieldID::tradingExchange, {});
    row.instrumentName = readOr<std::string>(element, FieldID::name, {});
    row.symbolID = key;
    row.instrumentID = readOr<std::int32_t>(element, FieldID::instrumentId, -1);
    row.instrumentGroupID = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    return row;
}

// There is no key test here: an element without ids still becomes a row, with -1 for the tradable,
// route and instrument ids.
AlgorithmTopVolumeInstrumentGroup
AlgorithmTopVolumeInstrumentGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmTopVolumeInstrumentGroup row;
    row.tradableId = readOr<std::int64_t>(element, FieldID::tradableInstrumentId, -1);
    row.routeId = readOr<std::int32_t>(element, FieldID::routeId, -1);
    // The price is the one number here that stays absent when not sent; the volume falls back to
    // -1.
    row.lastPrice = read<double>(element, FieldID::lastPrice);
    row.volumeTotal = readOr<double>(element, FieldID::volumeTotal, -1);
    row.instrumentId = readOr<std::int32_t>(element, FieldID::instrumentId, -1);
    row.instrumentGroupId = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    row.tradingExchange = readOr<std::string>(element, FieldID::tradingExchange, {});
    return row;
}

AlgorithmMostTradedInstrumentGroup
AlgorithmMostTradedInstrumentGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmMostTradedInstrumentGroup row;
    row.routeId = readOr<std::int32_t>(element, FieldID::routeId, -1);
    row.tradableId = readOr<std::int64_t>(element, FieldID::tradableInstrumentId, -1);
    row.instrumentId = readOr<std::int32_t>(element, FieldID::instrumentId, -1);
    // The name comes from the instrumentName field, whereas the gainers/losers and high/low rows
    // take theirs from the name field.
    row.instrumentName = readOr<std::string>(element, FieldID::instrumentName, {});
    row.instrumentGroupId = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    row.tradingExchange = readOr<std::string>(element, FieldID::tradingExchange, {});
    row.lastPrice = readOr<double>(element, FieldID::lastPrice, -1);
    row.ticks = readOr<std::int64_t>(element, FieldID::ticks, -1);
    // The percentage is filled from the interestChange field.
    row.changeInPercent = readOr<double>(element, FieldID::interestChange, -1);
    return row;
}

AlgorithmMostTradedGroup AlgorithmMostTradedGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmMostTradedGroup group;
    group.instrumentGroups = directRecords(element, GroupType::algorithmMostTradedInstrumentDataGroup,
                                           AlgorithmMostTradedInstrumentGroupDecoder::decode);
    return group;
}

AlgorithmHistoricalGainerLoserGroup
AlgorithmHistoricalGainerLoserGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmHistoricalGainerLoserGroup group;
    // Both lists come from the same element, and each leaves out incomplete entries on its own.
    // Positions in one therefore say nothing about positions in the other.
    group.rangeGroups = directRecords(element, GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                      AlgorithmHistoricalGainerLoserTimeRangeGroupDecoder::decode);
    group.instrumentGroups = directRecords(element, GroupType::algorithmGainersLosersInstrument,
                                           AlgorithmGainersLosersInstrumentGroupDecoder::decode);
    return group;
}

std::optional<AlgorithmHistoricalGainerLoserTimeRangeGroup>
AlgorithmHistoricalGainerLoserTimeRangeGroupDecoder::decode(const FieldOwner& element) {
    const auto type = read<std::int8_t>(element, FieldID::timeRangeType);
    const auto number = read<std::int32_t>(element, FieldID::timeRangeNumber);
    // Presence is what counts, not the value: a sent kind of 0 or a count of 0 still makes a
    // range.
    if (!type || !number)
        return std::nullopt;
    return AlgorithmHistoricalGainerLoserTimeRangeGroup{*type, *number};
}

AlgorithmHeatmapGroup AlgorithmHeatmapGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmHeatmapGroup cell;
    // The key is stored without the rowKey test, so code using the cells has to deal with an empty
    // key itself.
    cell.symbolID = SymbolIDDecoder::decode(element);
    // The last price of a cell is read from the price field, not from lastPrice as in the other
    // records.
    cell.lastPrice = read<double>(element, FieldID::price);
    cell.absoluteChange = read<double>(element, FieldID::absoluteChange);
    cell.interestChange = read<double>(element, FieldID::interestChange);
    return cell;
}

AlgorithmTopLongShortRTDataGroup AlgorithmTopLongShortRTDataGroupDecoder::decode(const FieldOwner& element) {
    AlgorithmTopLongShortRTDataGroup row;
    row.tradableId = read<std::int64_t>(element, FieldID::tradableInstrumentId);
    // The route is taken from the tradeRouteID field, while the top-volume and most-traded rows
    // use routeId.
    row.tradableRouteId = read<std::int32_t>(element, FieldID::tradeRouteID);
    row.instrumentName = read<std::string>(element, FieldID::instrumentName);
    row.instrumentGroupId = read<std::int32_t>(element, FieldID::instrumentTypeId);
    row.percent = read<double>(element, FieldID::percent);
    // The kind of percentage is kept as its raw number, so an unknown one passes through
    // unchanged.
    row.percentType = read<std::int32_t>(element, FieldID::marketConsensusPercentType);
    row.expertChoice = read<bool>(element, FieldID::algorithmTopLongShortExpertChoice);
    return row;
}

} // namespace quantelo
