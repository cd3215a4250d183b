#include "decoders/scanners/ScannerGroupDecoders.h"
#include "decoders/scanners/ScannerMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// A gainers/losers or high/low row of the instrument `tradable` on route 1.
auto row(std::int64_t tradable) {
    return [tradable](MessageFactory& r) {
        r.int64(FieldID::tradableInstrumentId, tradable).int32(FieldID::routeId, 1);
    };
}

// An exchange block holding one row per tradable id.
auto exchange(std::string name, std::vector<std::int64_t> tradables) {
    return [name, tradables](MessageFactory& e) {
        e.text(FieldID::mdExchangeName, name);
        for (std::int64_t tradable : tradables)
            e.group(GroupType::algorithmGainersLosersInstrument, row(tradable));
    };
}

TEST(AlgorithmAvailableMessageDecoder, EveryFieldThroughTheWire) {
    const auto algorithm = AlgorithmAvailableMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::algorithmsAvailable)
                          .int64(FieldID::algorithmID, 17)
                          .int32(FieldID::algorithmType, 4)
                          .text(FieldID::algorithmName, "Movers")
                          .int32(FieldID::algorithmStatus, 0)
                          .int32(FieldID::countryId, 276)
                          .int8(FieldID::algorithmContainerType, 2)
                          .text(FieldID::algorithmFilterName, "DAX")
                          .int32s(FieldID::routeIDs, {3, 4})
                          .int32s(FieldID::instrumentGroupIDs, {9})
                          .group(GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                 [](MessageFactory& r) {
                                     r.int8(FieldID::timeRangeType, 1).int32(FieldID::timeRangeNumber, 3);
                                 })
                          .group(GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                 [](MessageFactory& r) { r.int8(FieldID::timeRangeType, 2); })
                          .group(GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                 [](MessageFactory& r) {
                                     r.int8(FieldID::timeRangeType, 0).int32(FieldID::timeRangeNumber, 5);
                                 })
                          .build()));
    EXPECT_EQ(algorithm->algorithmId, 17);
    EXPECT_EQ(algorithm->algorithmType, AlgorithmType::historicalGainersLosers);
    EXPECT_EQ(algorithm->algorithmName, "Movers");
    EXPECT_EQ(algorithm->algorithmStatus, AlgorithmStatus::running);
    EXPECT_EQ(algorithm->countryID, 276);
    EXPECT_EQ(algorithm->containerType, AlgorithmContainerType::custom);
    EXPECT_EQ(algorithm->filterName, "DAX");
    EXPECT_EQ(algorithm->routeIDs, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(algorithm->instrumentGroupIDs, (std::vector<std::int32_t>{9}));
    // A time range without its count is left out.
    ASSERT_EQ(algorithm->rangeGroups.size(), 2u);
    EXPECT_EQ(algorithm->rangeGroups[0].type, 1);
    EXPECT_EQ(algorithm->rangeGroups[0].number, 3);
    EXPECT_EQ(algorithm->rangeGroups[1].type, 0);
    EXPECT_EQ(algorithm->rangeGroups[1].number, 5);
}

TEST(AlgorithmAvailableMessageDecoder, MissingAndUnknownKinds) {
    const auto bare =
        AlgorithmAvailableMessageDecoder::decode(*MessageFactory(MessageID::algorithmsAvailable).build());
    EXPECT_EQ(bare->algorithmId, 0);
    EXPECT_EQ(bare->algorithmType, AlgorithmType::highLow);
    EXPECT_EQ(bare->algorithmStatus, AlgorithmStatus::inactive);
    EXPECT_EQ(bare->countryID, -1);
    EXPECT_EQ(bare->containerType, AlgorithmContainerType::none);
    EXPECT_EQ(bare->filterName, "");
    EXPECT_TRUE(bare->routeIDs.empty() && bare->instrumentGroupIDs.empty() && bare->rangeGroups.empty());

    const auto unknown =
        AlgorithmAvailableMessageDecoder::decode(*MessageFactory(MessageID::algorithmsAvailable)
                                                      .int32(FieldID::algorithmType, 7)
                                                      .int32(FieldID::algorithmStatus, 3)
                                                      .int8(FieldID::algorithmContainerType, -1)
                                                      .build());
    EXPECT_EQ(unknown->algorithmType, AlgorithmType::none);
    EXPECT_EQ(unknown->algorithmStatus, AlgorithmStatus::inactive);
    EXPECT_EQ(unknown->containerType, AlgorithmContainerType::none);
}

TEST(AlgorithmGainersLosersMessageDecoder, DelayedResultsOfEveryWrapperAreKeptAndFlagged) {
    const auto result = AlgorithmGainersLosersMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::algorithmGainersLosersKxix)
             .int64(FieldID::algorithmID, 5)
             .text(FieldID::algorithmName, "Gainers")
             .int32(FieldID::algorithmTop, 10)
             .group(GroupType::algorithmGainersLosersExchange, exchange("XETR", {1, 2}))
             .group(GroupType::algorithmGainersLosersDelayDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper.group(GroupType::algorithmGainersLosersExchange, exchange("XNAS", {3}))
                            .group(GroupType::algorithmGainersLosersExchange, exchange("XNYS", {4}));
                    })
             .group(GroupType::algorithmGainersLosersDelayDataGroup, [](MessageFactory&) {})
             .group(GroupType::algorithmGainersLosersDelayDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper.group(GroupType::algorithmGainersLosersExchange, exchange("ARCX", {5}));
                    })
             .build()));
    EXPECT_EQ(result->algorithmId, 5);
    EXPECT_EQ(result->algorithmName, "Gainers");
    EXPECT_EQ(result->algorithmTop, 10);
    // Not read from the wire.
    EXPECT_EQ(result->behavior, -1);
    EXPECT_EQ(result->lastPrice, -1.0);

    ASSERT_EQ(result->algorithmGainersLosersExchangeGroups.size(), 1u);
    const auto& live = result->algorithmGainersLosersExchangeGroups[0];
    EXPECT_EQ(live.mdExchangeName, "XETR");
    EXPECT_FALSE(live.isDelayed);
    ASSERT_EQ(live.algorithmGainersLosersInstrumentGroups.size(), 2u);
    EXPECT_EQ(live.algorithmGainersLosersInstrumentGroups[1].tradableInstrumentId, 2);

    const auto& delayed = result->algorithmGainersLosersDelayGroups;
    ASSERT_EQ(delayed.size(), 3u);
    EXPECT_EQ(delayed[0].mdExchangeName, "XNAS");
    EXPECT_EQ(delayed[1].mdExchangeName, "XNYS");
    EXPECT_EQ(delayed[2].mdExchangeName, "ARCX");
    for (const auto& block : delayed)
        EXPECT_TRUE(block.isDelayed) << block.mdExchangeName;
}

TEST(AlgorithmGainersLosersMessageDecoder, NoGroupsGiveEmptyListsAndTheDecodersZeroId) {
    const auto result = AlgorithmGainersLosersMessageDecoder::decode(
        *MessageFactory(MessageID::algorithmGainersLosersKxix).build());
    EXPECT_EQ(result->algorithmId, 0);
    EXPECT_EQ(result->algorithmTop, 0);
    EXPECT_TRUE(result->algorithmGainersLosersExchangeGroups.empty());
    EXPECT_TRUE(result->algorithmGainersLosersDelayGroups.empty());

    const auto bareExchange = AlgorithmGainersLosersExchangeGroupDecoder::decode(*MessageFactory().build());
    EXPECT_TRUE(bareExchange.algorithmGainersLosersInstrumentGroups.empty());
}

TEST(AlgorithmGainersLosersInstrumentGroupDecoder, EmptyKeyGivesNoRecord) {
    EXPECT_FALSE(AlgorithmGainersLosersInstrumentGroupDecoder::decode(*MessageFactory().build()));
    EXPECT_FALSE(AlgorithmGainersLosersInstrumentGroupDecoder::decode(
        *MessageFactory().int64(FieldID::tradableInstrumentId, 0).int32(FieldID::routeId, 0).build()));

    // The route alone is a key; the row's own tradable id is then -1.
    const auto routeOnly = AlgorithmGainersLosersInstrumentGroupDecoder::decode(
        *MessageFactory().int32(FieldID::routeId, 5).build());
    ASSERT_TRUE(routeOnly);
    EXPECT_EQ(routeOnly->symbolID->tradableID(), 0);
    EXPECT_EQ(routeOnly->symbolID->routeID(), 5);
    EXPECT_EQ(routeOnly->tradableInstrumentId, -1);
    EXPECT_EQ(routeOnly->behavior, GainerLoserBehavior::gainer);
    EXPECT_EQ(routeOnly->lastPrice, 0);
    EXPECT_EQ(routeOnly->interestChange, 0);
    EXPECT_EQ(routeOnly->instrumentID, -1);
    EXPECT_EQ(routeOnly->instrumentGroupID, 0);

    for (auto [raw, behavior] :
         {std::pair{-1, GainerLoserBehavior::none}, std::pair{1, GainerLoserBehavior::loser},
          std::pair{2, GainerLoserBehavior::none}}) {
        EXPECT_EQ(AlgorithmGainersLosersInstrumentGroupDecoder::decode(
                      *MessageFactory().int32(FieldID::routeId, 1).int32(FieldID::behavior, raw).build())
                      ->behavior,
                  behavior)
            << raw;
    }

    const auto full = AlgorithmGainersLosersInstrumentGroupDecoder::decode(
        *MessageFactory()
             .int64(FieldID::tradableInstrumentId, 88)
             .int32(FieldID::routeId, 2)
             .text(FieldID::name, "SAP")
             .float64(FieldID::lastPrice, 120.5)
             .int32(FieldID::behavior, 1)
             .float64(FieldID::interestChange, -2.5)
             .int32(FieldID::instrumentId, 9)
             .int32(FieldID::instrumentTypeId, 3)
             .text(FieldID::tradingExchange, "XETR")
             .text(FieldID::marketDataExchange, "XETR-MD")
             .build());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->instrumentName, "SAP");
    EXPECT_EQ(full->lastPrice, 120.5);
    EXPECT_EQ(full->behavior, GainerLoserBehavior::loser);
    EXPECT_EQ(full->interestChange, -2.5);
    EXPECT_EQ(full->tradableInstrumentId, 88);
    EXPECT_EQ(full->symbolID, SymbolID(2, 88, false, -1));
    EXPECT_EQ(full->instrumentID, 9);
    EXPECT_EQ(full->instrumentGroupID, 3);
    EXPECT_EQ(full->tradingExchange, "XETR");
    EXPECT_EQ(full->marketDataExchange, "XETR-MD");
    EXPECT_FALSE(full->isDelayed);
}

TEST(AlgorithmHighLowMessageDecoder, RowsWithoutAKeyAreLeftOutAndDelayedRowsFlagged) {
    const auto result = AlgorithmHighLowMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::algorithmHighLowKxix)
             .int64(FieldID::algorithmID, 6)
             .group(GroupType::algorithmHighLowInstrument,
                    [](MessageFactory& r) {
                        row(11)(r);
                        r.float64(FieldID::high, 10)
                            .float64(FieldID::low, 8)
                            .float64(FieldID::lastPrice, 9)
                            .float64(FieldID::lastSize, 100)
                            .float64(FieldID::volumeTotal, 5000)
                            .date(FieldID::lastTradeDate, 1'700'000'000'000)
                            .float64(FieldID::interestChange, 1.5)
                            .float64(FieldID::absoluteChange, 0.13)
                            .int32(FieldID::highLowEvent, 3)
                            .text(FieldID::mdExchangeName, "XNAS")
                            .text(FieldID::tradingExchange, "XNAS-T")
                            .text(FieldID::name, "AAPL")
                            .int32(FieldID::instrumentId, 4)
                            .int32(FieldID::instrumentTypeId, 2);
                    })
             .group(GroupType::algorithmHighLowInstrument, [](MessageFactory&) {})
             .group(GroupType::algorithmHighLowInstrument,
                    [](MessageFactory& r) {
                        row(12)(r);
                        r.int32(FieldID::highLowEvent, 7);
                    })
             .group(GroupType::algorithmHighLowDelayDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper.group(GroupType::algorithmHighLowInstrument, row(13))
                            .group(GroupType::algorithmHighLowInstrument, [](MessageFactory&) {});
                    })
             .group(GroupType::algorithmHighLowDelayDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper.group(GroupType::algorithmHighLowInstrument, row(14));
                    })
             .build()));
    EXPECT_EQ(result->algorithmId, 6);
    ASSERT_EQ(result->algorithmHighLowGroups.size(), 2u);
    const AlgorithmHighLowGroup& first = result->algorithmHighLowGroups[0];
    EXPECT_EQ(first.high, 10);
    EXPECT_EQ(first.low, 8);
    EXPECT_EQ(first.lastPrice, 9);
    EXPECT_EQ(first.lastSize, 100);
    EXPECT_EQ(first.volumeTotal, 5000);
    EXPECT_EQ(first.lastTradeDate, 1'700'000'000'000);
    EXPECT_EQ(first.interestChange, 1.5);
    EXPECT_EQ(first.absoluteChange, 0.13);
    EXPECT_EQ(first.highLowEvent, HighLowType::breakingHigh);
    EXPECT_EQ(first.mdExchangeName, "XNAS");
    EXPECT_EQ(first.tradingExchange, "XNAS-T");
    EXPECT_EQ(first.instrumentName, "AAPL");
    EXPECT_EQ(first.symbolID, SymbolID(1, 11, false, -1));
    EXPECT_EQ(first.instrumentID, 4);
    EXPECT_EQ(first.instrumentGroupID, 2);
    EXPECT_FALSE(first.isDelayed);
    const AlgorithmHighLowGroup& second = result->algorithmHighLowGroups[1];
    EXPECT_EQ(second.symbolID->tradableID(), 12);
    EXPECT_EQ(second.highLowEvent, HighLowType::none);
    EXPECT_EQ(second.high, 0);
    EXPECT_EQ(second.lastTradeDate, 0);
    EXPECT_EQ(second.instrumentID, -1);

    ASSERT_EQ(result->algorithmHighLowDelayGroups.size(), 2u);
    EXPECT_EQ(result->algorithmHighLowDelayGroups[0].symbolID->tradableID(), 13);
    EXPECT_EQ(result->algorithmHighLowDelayGroups[1].symbolID->tradableID(), 14);
    EXPECT_TRUE(result->algorithmHighLowDelayGroups[0].isDelayed);
    EXPECT_TRUE(result->algorithmHighLowDelayGroups[1].isDelayed);
}

TEST(AlgorithmTopVolumeMessageDecoder, WrappedRowsOfBothLists) {
    const auto result = AlgorithmTopVolumeMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::algorithmTopVolumeKxix)
             .int64(FieldID::algorithmID, 8)
             .text(FieldID::algorithmName, "Volume")
             .int32(FieldID::algorithmTop, 20)
             .int32(FieldID::instrumentId, 44)
             .group(GroupType::algorithmTopVolumeDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper
                            .group(GroupType::algorithmTopVolumeInstrumentGroup,
                                   [](MessageFactory& r) {
                                       r.int64(FieldID::tradableInstrumentId, 1)
                                           .int32(FieldID::routeId, 2)
                                           .float64(FieldID::lastPrice, 3.5)
                                           .float64(FieldID::volumeTotal, 1e6)
                                           .int32(FieldID::instrumentId, 4)
                                           .int32(FieldID::instrumentTypeId, 5)
                                           .text(FieldID::tradingExchange, "XLON");
                                   })
                            .group(GroupType::algorithmTopVolumeInstrumentGroup, [](MessageFactory&) {});
                    })
             .group(GroupType::algorithmTopVolumeDataGroup, [](MessageFactory&) {})
             .group(GroupType::algorithmTopVolumeDataGroup, [](MessageFactory&) {})
             .group(GroupType::algorithmTopVolumeDelayDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper.group(GroupType::algorithmTopVolumeInstrumentGroup,
                                      [](MessageFactory& r) { r.int64(FieldID::tradableInstrumentId, 9); });
                    })
             .build()));
    EXPECT_EQ(result->algorithmId, 8);
    EXPECT_EQ(result->algorithmName, "Volume");
    EXPECT_EQ(result->algorithmTop, 20);
    EXPECT_EQ(result->instrumentId, 44);
    ASSERT_EQ(result->algorithmGroups.size(), 2u);
    const AlgorithmTopVolumeInstrumentGroup& first = result->algorithmGroups[0];
    EXPECT_EQ(first.tradableId, 1);
    EXPECT_EQ(first.routeId, 2);
    EXPECT_EQ(first.lastPrice, 3.5);
    EXPECT_EQ(first.volumeTotal, 1e6);
    EXPECT_EQ(first.instrumentId, 4);
    EXPECT_EQ(first.instrumentGroupId, 5);
    EXPECT_EQ(first.tradingExchange, "XLON");
    EXPECT_FALSE(first.isDelayed);
    const AlgorithmTopVolumeInstrumentGroup& bare = result->algorithmGroups[1];
    EXPECT_FALSE(bare.lastPrice);
    EXPECT_EQ(bare.volumeTotal, -1);
    EXPECT_EQ(bare.tradableId, -1);
    EXPECT_EQ(bare.routeId, -1);
    EXPECT_EQ(bare.instrumentGroupId, 0);
    ASSERT_EQ(result->algorithmDelayGroups.size(), 1u);
    EXPECT_EQ(result->algorithmDelayGroups[0].tradableId, 9);
    EXPECT_TRUE(result->algorithmDelayGroups[0].isDelayed);

    EXPECT_EQ(
        AlgorithmTopVolumeMessageDecoder::decode(*MessageFactory(MessageID::algorithmTopVolumeKxix).build())
            ->instrumentId,
        -1);
}

TEST(AlgorithmMostTradedMessageDecoder, OneRecordPerWrapper) {
    const auto result = AlgorithmMostTradedMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::algorithmMostTraded)
             .int64(FieldID::algorithmID, 9)
             .int32(FieldID::algorithmTop, 5)
             .group(GroupType::algorithmMostTradedDataGroup,
                    [](MessageFactory& wrapper) {
                        wrapper
                            .group(GroupType::algorithmMostTradedInstrumentDataGroup,
                                   [](MessageFactory& r) {
                                       r.int32(FieldID::routeId, 1)
                                           .int64(FieldID::tradableInstrumentId, 2)
                                           .int32(FieldID::instrumentId, 3)
                                           .text(FieldID::instrumentName, "BMW")
                                           .int32(FieldID::instrumentTypeId, 4)
                                           .text(FieldID::tradingExchange, "XETR")
                                           .float64(FieldID::lastPrice, 90)
                                           .int64(FieldID::ticks, 1200)
                                           .float64(FieldID::interestChange, 0.7);
                                   })
                            .group(GroupType::algorithmMostTradedInstrumentDataGroup, [](MessageFactory&) {});
                    })
             .group(GroupType::algorithmMostTradedDataGroup, [](MessageFactory&) {})
             .group(GroupType::algorithmMostTradedDelayDataGroup, [](MessageFactory&) {})
             .build()));
    EXPECT_EQ(result->algorithmId, 9);
    EXPECT_EQ(result->algorithmTop, 5);
    ASSERT_EQ(result->algorithmRTGroups.size(), 2u);
    EXPECT_FALSE(result->algorithmRTGroups[0].isDelayed);
    ASSERT_EQ(result->algorithmRTGroups[0].instrumentGroups.size(), 2u);
    const AlgorithmMostTradedInstrumentGroup& first = result->algorithmRTGroups[0].instrumentGroups[0];
    EXPECT_EQ(first.routeId, 1);
    EXPECT_EQ(first.tradableId, 2);
    EXPECT_EQ(first.instrumentId, 3);
    EXPECT_EQ(first.instrumentName, "BMW");
    EXPECT_EQ(first.instrumentGroupId, 4);
    EXPECT_EQ(first.tradingExchange, "XETR");
    EXPECT_EQ(first.lastPrice, 90);
    EXPECT_EQ(first.ticks, 1200);
    EXPECT_EQ(first.changeInPercent, 0.7);
    const AlgorithmMostTradedInstrumentGroup& bare = result->algorithmRTGroups[0].instrumentGroups[1];
    EXPECT_EQ(bare.lastPrice, -1);
    EXPECT_EQ(bare.ticks, -1);
    EXPECT_EQ(bare.changeInPercent, -1);
    EXPECT_EQ(bare.instrumentGroupId, 0);
    // A wrapper without instruments is still a record.
    EXPECT_TRUE(result->algorithmRTGroups[1].instrumentGroups.empty());
    ASSERT_EQ(result->algorithmDelayGroups.size(), 1u);
    EXPECT_TRUE(result->algorithmDelayGroups[0].isDelayed);
    EXPECT_TRUE(result->algorithmDelayGroups[0].instrumentGroups.empty());
}

TEST(AlgorithmHistoricalGainersLosersMessageDecoder, RangesAndRowsOfBothLists) {
    const auto result = AlgorithmHistoricalGainersLosersMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::algorithmHistoricalGainersLosersKxix)
             .int64(FieldID::algorithmID, 10)
             .int32(FieldID::algorithmTop, 3)
             .group(GroupType::algorithmHistoricalGainerLoserRTGroup,
                    [](MessageFactory& g) {
                        g.group(GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                [](MessageFactory& r) {
                                    r.int8(FieldID::timeRangeType, 1).int32(FieldID::timeRangeNumber, 3);
                                })
                            .group(GroupType::algorithmHistoricalGainerLoserTimeRangeGroup,
                                   [](MessageFactory& r) { r.int32(FieldID::timeRangeNumber, 2); })
                            .group(GroupType::algorithmGainersLosersInstrument, row(21))
                            .group(GroupType::algorithmGainersLosersInstrument, [](MessageFactory&) {});
                    })
             .group(GroupType::algorithmHistoricalGainerLoserDelayGroup,
                    [](MessageFactory& g) { g.group(GroupType::algorithmGainersLosersInstrument, row(22)); })
             .build()));
    EXPECT_EQ(result->algorithmId, 10);
    EXPECT_EQ(result->algorithmTop, 3);
    ASSERT_EQ(result->algorithmRTGroups.size(), 1u);
    ASSERT_EQ(result->algorithmRTGroups[0].rangeGroups.size(), 1u);
    EXPECT_EQ(result->algorithmRTGroups[0].rangeGroups[0].type, 1);
    EXPECT_EQ(result->algorithmRTGroups[0].rangeGroups[0].number, 3);
    ASSERT_EQ(result->algorithmRTGroups[0].instrumentGroups.size(), 1u);
    EXPECT_EQ(result->algorithmRTGroups[0].instrumentGroups[0].tradableInstrumentId, 21);
    ASSERT_EQ(result->algorithmDelayGroups.size(), 1u);
    EXPECT_EQ(result->algorithmDelayGroups[0].instrumentGroups[0].tradableInstrumentId, 22);
    EXPECT_TRUE(result->algorithmDelayGroups[0].rangeGroups.empty());
}

TEST(AlgorithmHeatmapMessageDecoder, SnapshotUnlessSaidOtherwiseAndEveryCellKept) {
    const auto result = AlgorithmHeatmapMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::algorithmHeatmap)
                          .int64(FieldID::algorithmID, 11)
                          .text(FieldID::algorithmName, "Heat")
                          .int32(FieldID::instrumentListId, 70)
                          .boolean(FieldID::isSnapshot, false)
                          .group(GroupType::algorithmHeatmapRealtimeGroup,
                                 [](MessageFactory& c) {
                                     c.int64(FieldID::tradableInstrumentId, 5)
                                         .int32(FieldID::routeId, 6)
                                         .float64(FieldID::price, 100)
                                         .float64(FieldID::absoluteChange, 2)
                                         .float64(FieldID::interestChange, 2.04);
                                 })
                          .group(GroupType::algorithmHeatmapDelayGroup, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(result->algorithmId, 11);
    EXPECT_EQ(result->algorithmName, "Heat");
    EXPECT_EQ(result->instrumentListID, 70);
    EXPECT_FALSE(result->isSnapshot);
    ASSERT_EQ(result->realtimeGroups.size(), 1u);
    EXPECT_EQ(result->realtimeGroups[0].symbolID, SymbolID(6, 5, false, -1));
    EXPECT_EQ(result->realtimeGroups[0].lastPrice, 100);
    EXPECT_EQ(result->realtimeGroups[0].absoluteChange, 2);
    EXPECT_EQ(result->realtimeGroups[0].interestChange, 2.04);
    // A cell without fields is kept, keyed by the empty instrument.
    ASSERT_EQ(result->delayGroups.size(), 1u);
    EXPECT_EQ(result->delayGroups[0].symbolID, SymbolID(0, 0, false, -1));
    EXPECT_FALSE(result->delayGroups[0].lastPrice || result->delayGroups[0].absoluteChange ||
                 result->delayGroups[0].interestChange);

    const auto bare =
        AlgorithmHeatmapMessageDecoder::decode(*MessageFactory(MessageID::algorithmHeatmap).build());
    EXPECT_TRUE(bare->isSnapshot);
    EXPECT_FALSE(bare->algorithmName);
    EXPECT_FALSE(bare->instrumentListID);
    EXPECT_EQ(bare->algorithmId, 0);
}

TEST(AlgorithmMarketConsensusMessageDecoder, RowsAsReceivedAndNoIdWithoutOne) {
    const auto result = AlgorithmMarketConsensusMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::algorithmMarketConsensus)
                          .int64(FieldID::algorithmID, 12)
                          .text(FieldID::algorithmName, "Consensus")
                          .group(GroupType::algorithmTopLongShortInstrumentGroup,
                                 [](MessageFactory& r) {
                                     r.int64(FieldID::tradableInstrumentId, 3)
                                         .int32(FieldID::tradeRouteID, 4)
                                         .text(FieldID::instrumentName, "EURUSD")
                                         .int32(FieldID::instrumentTypeId, 1)
                                         .float64(FieldID::percent, 62.5)
                                         .int32(FieldID::marketConsensusPercentType, 0)
                                         .boolean(FieldID::algorithmTopLongShortExpertChoice, true);
                                 })
                          .group(GroupType::algorithmTopLongShortInstrumentGroup, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(result->algorithmId, 12);
    EXPECT_EQ(result->algorithmName, "Consensus");
    ASSERT_EQ(result->algorithmLongShortGroups.size(), 2u);
    const AlgorithmTopLongShortRTDataGroup& first = result->algorithmLongShortGroups[0];
    EXPECT_EQ(first.tradableId, 3);
    EXPECT_EQ(first.tradableRouteId, 4);
    EXPECT_EQ(first.instrumentName, "EURUSD");
    EXPECT_EQ(first.instrumentGroupId, 1);
    EXPECT_EQ(first.percent, 62.5);
    EXPECT_EQ(first.percentType, 0);
    EXPECT_EQ(first.expertChoice, true);
    const AlgorithmTopLongShortRTDataGroup& bare = result->algorithmLongShortGroups[1];
    EXPECT_FALSE(bare.tradableId || bare.tradableRouteId || bare.instrumentName || bare.percent ||
                 bare.expertChoice);

    EXPECT_FALSE(AlgorithmMarketConsensusMessageDecoder::decode(
                     *MessageFactory(MessageID::algorithmMarketConsensus).build())
                     ->algorithmId);
}

} // namespace
} // namespace quantelo
