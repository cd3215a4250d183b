/*
 * Builds the scanner result messages by reading a few header fields and then filling lists through
 * the group decoders. Most results hold a real-time list and a delayed one, and the wire tells
 * them apart by group type rather than by a field in the records. Some records therefore get their
 * delayed flag here, after decoding, while other results leave the distinction to the list a
 * record sits in. Each call works on its own message and new result, so no order between messages
 * is needed.
 */
#include "decoders/scanners/ScannerMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/RecordLists.h"
#include "decoders/scanners/ScannerGroupDecoders.h"

namespace quantelo {

using namespace decoding;

namespace {

// Works for result types that store the id and name as plain values. The heatmap and consensus
// decoders read these fields themselves, because each keeps one of them absent when not sent,
// which this helper would turn into 0 or an empty name.
template <class Result>
void readHeader(const Message& message, Result& result) {
    result.algorithmId = readOr<std::int64_t>(message, FieldID::algorithmID, 0);
    result.algorithmName = readOr<std::string>(message, FieldID::algorithmName, {});
}

// The field is an Int32 on the wire and is widened on return; a missing one gives 0.
std::int64_t readTop(const Message& message) {
    return readOr<std::int32_t>(message, FieldID::algorithmTop, 0);
}

// Takes the list by value so that a freshly decoded one is moved in, marked and moved out again
// without copying its records. An empty list passes through unchanged.
template <class Record>
std::vector<Record> delayed(std::vector<Record> records) {
    for (auto& record : records)
        record.isDelayed = true;
    return records;
}

// One most-traded record per wrapper group of `wrapperType`.
std::vector<AlgorithmMostTradedGroup> mostTradedGroups(const Message& message, GroupType wrapperType,
                                                       bool isDelayed) {
    // The wrapper type and the flag are passed separately, so a caller must keep them matched:
    // nothing here derives one from the other.
    auto groups = decodeGroups(message, wrapperType, AlgorithmMostTradedGroupDecoder::decode);
    for (auto& group : groups)
        group.isDelayed = isDelayed;
    return groups;
}

} // namespace

std::shared_ptr<AlgorithmAvailableMessage> AlgorithmAvailableMessageDecoder::decode(const Message& message) {
    auto algorithm = std::make_shared<AlgorithmAvailableMessage>();
    algorithm->algorithmId = readOr<std::int64_t>(message, FieldID::algorithmID, 0);
    // A missing type is read as raw 0 and takes whatever case that number has; none is for numbers
    // that match no case. Status and container type below use their fallback for a missing field
    // as well.
    algorithm->algorithmType =
        fromRaw<AlgorithmType>(readOr<std::int32_t>(message, FieldID::algorithmType, 0))
            .value_or(AlgorithmType::none);
    algorithm->algorithmName = readOr<std::string>(message, FieldID::algorithmName, {});
    algorithm->algorithmStatus = readEnum<AlgorithmStatus, std::int32_t>(message, FieldID::algorithmStatus)
                                     .value_or(AlgorithmStatus::inactive);
    algorithm->countryID = readOr<std::int32_t>(message, FieldID::countryId, -1);
    algorithm->containerType =
        readEnum<AlgorithmContainerType, std::int8_t>(message, FieldID::algorithmContainerType)
            .value_or(AlgorithmContainerType::none);
    algorithm->filterName = readOr<std::string>(message, FieldID::algorithmFilterName, {});
    // Missing route and instrument group lists become empty ones, so the result does not show
    // whether an empty list was sent.
    algorithm->routeIDs = readOr<std::vector<std::int32_t>>(message, FieldID::routeIDs, {});
    algorithm->instrumentGroupIDs =
        readOr<std::vector<std::int32_t>>(message, FieldID::instrumentGroupIDs, {});
    // A range without its kind or its count yields no record, so the list may be shorter than the
    // group.
    algorithm->rangeGroups = directRecords(message, GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                           AlgorithmHistoricalGainerLoserTimeRangeGroupDecoder::decode);
    return algorithm;
}

std::shared_ptr<AlgorithmGainersLosersMessage>
AlgorithmGainersLosersMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmGainersLosersMessage>();
    readHeader(message, *result);
    result->algorithmTop = readTop(message);
    // Real-time exchanges sit directly in the message, while the delayed ones are nested one level
    // deeper in a wrapper group. Both use the same inner group type and decoder, so the two lists
    // differ in how they are reached.
    result->algorithmGainersLosersExchangeGroups =
        directRecords(message, GroupType::algorithmGainersLosersExchange,
                      AlgorithmGainersLosersExchangeGroupDecoder::decode);
    // The flag is set on the exchange records; the instrument rows inside them are not marked.
    result->algorithmGainersLosersDelayGroups = delayed(wrappedRecords(
        message, GroupType::algorithmGainersLosersDelayDataGroup, GroupType::algorithmGainersLosersExchange,
        AlgorithmGainersLosersExchangeGroupDecoder::decode));
    return result;
}

std::shared_ptr<AlgorithmHighLowMessage> AlgorithmHighLowMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmHighLowMessage>();
    readHeader(message, *result);
    result->algorithmHighLowGroups =
        directRecords(message, GroupType::algorithmHighLowInstrument, AlgorithmHighLowGroupDecoder::decode);
    // Here the flag lands on the instrument rows themselves, as this result has no exchange level.
    // Rows without an instrument key were already rejected by the row decoder.
    result->algorithmHighLowDelayGroups =
        delayed(wrappedRecords(message, GroupType::algorithmHighLowDelayDataGroup,
                               GroupType::algorithmHighLowInstrument, AlgorithmHighLowGroupDecoder::decode));
    return result;
}

std::shared_ptr<AlgorithmTopVolumeMessage> AlgorithmTopVolumeMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmTopVolumeMessage>();
    readHeader(message, *result);
    result->algorithmTop = readTop(message);
    result->instrumentId = readOr<std::int32_t>(message, FieldID::instrumentId, -1);
    // In this result the real-time rows are wrapped too. The inner group type is the same for both
    // lists, so the wrapper type alone decides which rows are real-time and which get the delayed
    // flag.
    result->algorithmGroups = wrappedRecords(message, GroupType::algorithmTopVolumeDataGroup,
                                             GroupType::algorithmTopVolumeInstrumentGroup,
                                             AlgorithmTopVolumeInstrumentGroupDecoder::decode);
    result->algorithmDelayGroups = delayed(wrappedRecords(
        message, GroupType::algorithmTopVolumeDelayDataGroup, GroupType::algorithmTopVolumeInstrumentGroup,
        AlgorithmTopVolumeInstrumentGroupDecoder::decode));
    return result;
}

std::shared_ptr<AlgorithmMostTradedMessage>
AlgorithmMostTradedMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmMostTradedMessage>();
    readHeader(message, *result);
    result->algorithmTop = readTop(message);
    // The wrappers are kept as records here, each with its own instrument list, instead of being
    // reduced to rows as in the top-volume result.
    result->algorithmRTGroups = mostTradedGroups(message, GroupType::algorithmMostTradedDataGroup, false);
    result->algorithmDelayGroups =
        mostTradedGroups(message, GroupType::algorithmMostTradedDelayDataGroup, true);
    return result;
}

std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>
AlgorithmHistoricalGainersLosersMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmHistoricalGainersLosersMessage>();
    readHeader(message, *result);
    result->algorithmTop = readTop(message);
    // These groups get no delayed flag; the list they are in is what tells real-time from delayed,
    // so keep that in mind before merging the two.
    result->algorithmRTGroups = decodeGroups(message, GroupType::algorithmHistoricalGainerLoserRTGroup,
                                             AlgorithmHistoricalGainerLoserGroupDecoder::decode);
    result->algorithmDelayGroups = decodeGroups(message, GroupType::algorithmHistoricalGainerLoserDelayGroup,
                                                AlgorithmHistoricalGainerLoserGroupDecoder::decode);
    return result;
}

std::shared_ptr<AlgorithmHeatmapMessage> AlgorithmHeatmapMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmHeatmapMessage>();
    result->algorithmId = readOr<std::int64_t>(message, FieldID::algorithmID, 0);
    result->algorithmName = read<std::string>(message, FieldID::algorithmName);
    result->instrumentListID = read<std::int32_t>(message, FieldID::instrumentListId);
    // A message without the flag counts as a snapshot; it takes an explicit false to mark it
    // otherwise.
    result->isSnapshot = readOr<bool>(message, FieldID::isSnapshot, true);
    // Cells come back for elements with an empty key as well, and neither list is flagged, so the
    // member name carries the real-time or delayed meaning.
    result->realtimeGroups =
        decodeGroups(message, GroupType::algorithmHeatmapRealtimeGroup, AlgorithmHeatmapGroupDecoder::decode);
    result->delayGroups =
        decodeGroups(message, GroupType::algorithmHeatmapDelayGroup, AlgorithmHeatmapGroupDecoder::decode);
    return result;
}

std::shared_ptr<AlgorithmMarketConsensusMessage>
AlgorithmMarketConsensusMessageDecoder::decode(const Message& message) {
    auto result = std::make_shared<AlgorithmMarketConsensusMessage>();
    // The id stays absent when not sent while the name becomes empty, the reverse of the heatmap
    // result, where the id falls back to 0 and the name stays absent.
    result->algorithmId = read<std::int64_t>(message, FieldID::algorithmID);
    result->algorithmName = readOr<std::string>(message, FieldID::algorithmName, {});
    // This result has a single list, with no delayed counterpart.
    result->algorithmLongShortGroups = decodeGroups(message, GroupType::algorithmTopLongShortInstrumentGroup,
                                                    AlgorithmTopLongShortRTDataGroupDecoder::decode);
    return result;
}

} // namespace quantelo
