#include "decoders/routes/RouteMessageDecoders.h"
#include "decoders/routes/TradeSessionDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;
using ValidityTable = std::map<OrderType, std::vector<OrderValidity>>;

TEST(RouteMessageDecoder, EveryFieldThroughTheWire) {
    const auto route = RouteMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::route)
             .int32(FieldID::routeId, 12)
             .int32(FieldID::clientShowMode, 2)
             .int32(FieldID::dayBarUpdateMode, 1)
             .int8(FieldID::activeFlag, 5)
             .int32(FieldID::quoteRouteId, 13)
             .text(FieldID::name, "NYSE")
             .boolean(FieldID::tifModification, true)
             .boolean(FieldID::amountModification, false)
             .boolean(FieldID::priceModification, true)
             .boolean(FieldID::isNewsRoute, false)
             .int8(FieldID::tradeMode, 3)
             .boolean(FieldID::sortedMd, true)
             .boolean(FieldID::allowFractionalTrading, true)
             .float64(FieldID::minimalLot, 0.01)
             .text(FieldID::tifsForOrderTypes, "1:3;3:1")
             .group(GroupType::clusterNode, [](MessageFactory& node) { node.int32(FieldID::nodeId, 7); })
             .build()));
    EXPECT_EQ(route->routeID, 12);
    EXPECT_EQ(route->clientShowMode, 2);
    EXPECT_EQ(route->dayBarUpdateMode, true);
    ASSERT_TRUE(route->routeFlag);
    EXPECT_EQ(route->routeFlag->rawValue(), 5u);
    EXPECT_TRUE(route->routeFlag->contains(RouteFlag::third));
    EXPECT_EQ(route->quoteRouteID, 13);
    EXPECT_EQ(route->name, "NYSE");
    EXPECT_EQ(route->allowsTifModification, true);
    EXPECT_EQ(route->amountModification, false);
    EXPECT_EQ(route->priceModification, true);
    EXPECT_EQ(route->isNewsRoute, false);
    ASSERT_TRUE(route->tradeMode);
    EXPECT_TRUE(route->tradeMode->contains(VendorTradeMode::trade));
    EXPECT_TRUE(route->tradeMode->contains(VendorTradeMode::info));
    EXPECT_EQ(route->isSortedMd, true);
    EXPECT_EQ(route->isFractionalTrading, true);
    EXPECT_EQ(route->minimalLot, 0.01);
    EXPECT_EQ(route->validitiesForOrderTypes, (ValidityTable{{OrderType::market, {OrderValidity::ioc}},
                                                             {OrderType::limit, {OrderValidity::day}}}));
    ASSERT_TRUE(route->nodes);
    ASSERT_EQ(route->nodes->size(), 1u);
    EXPECT_EQ(route->nodes->front().nodeId, 7);
}

TEST(RouteMessageDecoder, NothingSentLeavesEverythingButTheRouteAbsent) {
    const auto route = RouteMessageDecoder::decode(*MessageFactory(MessageID::route).build());
    EXPECT_EQ(route->routeID, 0);
    EXPECT_FALSE(route->nodes || route->routeFlag || route->tradeMode || route->quoteRouteID || route->name ||
                 route->validitiesForOrderTypes || route->amountModification ||
                 route->allowsTifModification || route->isNewsRoute || route->priceModification ||
                 route->dayBarUpdateMode || route->clientShowMode || route->isSortedMd ||
                 route->isFractionalTrading || route->minimalLot);

    // A node group that is present but empty is an empty list, not nothing.
    const auto empty = RouteMessageDecoder::decode(
        *MessageFactory(MessageID::route).emptyGroup(GroupType::clusterNode).build());
    ASSERT_TRUE(empty->nodes);
    EXPECT_TRUE(empty->nodes->empty());
}

TEST(RouteMessageDecoder, DayBarUpdateModeIsOnForAnyNonZeroNumber) {
    for (auto [raw, on] : {std::pair{0, false}, std::pair{5, true}, std::pair{-1, true}}) {
        EXPECT_EQ(RouteMessageDecoder::decode(
                      *MessageFactory(MessageID::route).int32(FieldID::dayBarUpdateMode, raw).build())
                      ->dayBarUpdateMode,
                  on)
            << raw;
    }
}

TEST(RouteMessageDecoder, NegativeFlagBytesKeepTheirBits) {
    const auto route = RouteMessageDecoder::decode(*MessageFactory(MessageID::route)
                                                        .int8(FieldID::activeFlag, -1)
                                                        .int8(FieldID::tradeMode, -128)
                                                        .build());
    EXPECT_EQ(route->routeFlag->rawValue(), 0xFFu);
    EXPECT_EQ(route->tradeMode->rawValue(), 0x80u);
}

TEST(RouteMessageDecoder, ValiditiesPerOrderType) {
    struct Case {
        const char* text;
        ValidityTable table;
    };
    const Case cases[] = {
        {"2:1;2:2;3:1;3:1;4:0",
         {{OrderType::stop, {OrderValidity::day, OrderValidity::gtc}},
          {OrderType::limit, {OrderValidity::day}},
          {OrderType::stopLimit, {}}}},
        // No piece is a pair.
        {"", {}},
        {"3", {}},
        {"3:1:2", {}},
        {";;", {}},
        // Lenient numbers: a blank before the digits, no digits at all (0, no validity).
        {" 3:x", {{OrderType::limit, {}}}},
        {"3:1abc;3:+2", {{OrderType::limit, {OrderValidity::day, OrderValidity::gtc}}}},
        // 100 is the stop-limit that replaces a stop; 7 and 99 name no order type.
        {"100:9;7:1;99:2;-1:-1",
         {{OrderType::stopLimitInsteadStop, {OrderValidity::gts}}, {OrderType::null, {OrderValidity::null}}}},
        {"1:10;1:0", {{OrderType::market, {}}}},
        // Far too long a number names nothing rather than wrapping onto a case.
        {"99999999999999999999999:1", {}},
    };
    for (const Case& c : cases) {
        const auto route = RouteMessageDecoder::decode(
            *MessageFactory(MessageID::route).text(FieldID::tifsForOrderTypes, c.text).build());
        ASSERT_TRUE(route->validitiesForOrderTypes) << c.text;
        EXPECT_EQ(*route->validitiesForOrderTypes, c.table) << c.text;
    }
}

TEST(TradeSessionMessageDecoder, EveryFieldThroughTheWire) {
    const auto session = TradeSessionMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::tradeSession)
                          .int32(FieldID::dayIndex, 1)
                          .int64(FieldID::id, 300)
                          .int32(FieldID::tradeSessionCurrentPeriodId, 4)
                          .boolean(FieldID::sessionIsIntaday, true)
                          .text(FieldID::name, "Main")
                          .date(FieldID::beginDayDate, 32'400'000)
                          .boolean(FieldID::blockTrading, false)
                          .int32(FieldID::timeOffset, -3'600'000)
                          .text(FieldID::timeZoneId, "Europe/Berlin")
                          .group(GroupType::session,
                                 [](MessageFactory& period) {
                                     period.int32(FieldID::tradeSessionStatusId, 2)
                                         .int64(FieldID::id, 41)
                                         .boolean(FieldID::sessionIsIntaday, true)
                                         .text(FieldID::name, "Continuous")
                                         .boolean(FieldID::isDecreaceOnlyPositionCount, true)
                                         .int8(FieldID::sessionSubPeriodType, 2)
                                         .int8(FieldID::sessionDayPeriod, 1)
                                         .int8(FieldID::sessionPeriodType, 17)
                                         .group(GroupType::tradeSessionPeriodTime,
                                                [](MessageFactory& time) {
                                                    time.int32(FieldID::dayIndex, 5)
                                                        .int64(FieldID::sessionBegin, 3'600'000)
                                                        .int64(FieldID::sessionEnd, 7'200'000);
                                                })
                                         .group(GroupType::tradeSessionPeriodTime, [](MessageFactory&) {});
                                 })
                          .group(GroupType::holiday,
                                 [](MessageFactory& holiday) {
                                     holiday.int8(FieldID::expDay, 25)
                                         .int8(FieldID::expMonth, 12)
                                         .int16(FieldID::expYear, 2025)
                                         .text(FieldID::name, "Christmas")
                                         .int8(FieldID::dayType, 1)
                                         .group(GroupType::session, [](MessageFactory& period) {
                                             period.text(FieldID::name, "Short day");
                                         });
                                 })
                          .build()));
    EXPECT_EQ(session->startOfWeek, 2);
    EXPECT_EQ(session->tradeSessionID, 300);
    EXPECT_EQ(session->currentTradeSessionPeriodID, 4);
    EXPECT_EQ(session->isIntraday, true);
    EXPECT_EQ(session->name, "Main");
    EXPECT_EQ(session->beginDayTime, 32'400'000);
    EXPECT_EQ(session->isBlockTrading, false);
    EXPECT_EQ(session->dayStartOffset, -3'600'000);
    EXPECT_EQ(session->currentTimeZone, "Europe/Berlin");
    EXPECT_FALSE(session->currentTradeSessionId);

    ASSERT_TRUE(session->tradeSessionPeriods);
    ASSERT_EQ(session->tradeSessionPeriods->size(), 1u);
    const TradeSessionPeriodGroup& period = session->tradeSessionPeriods->front();
    EXPECT_EQ(period.tradeSessionStatusID, 2);
    EXPECT_EQ(period.tradeSessionPeriodID, 41);
    EXPECT_TRUE(period.isIntraday);
    EXPECT_EQ(period.name, "Continuous");
    EXPECT_TRUE(period.isDecreaseOnlyPositionCount);
    EXPECT_EQ(period.subPeriodTyp, TradeSessionSubPeriodType::continuous);
    EXPECT_EQ(period.dayPeriodType, TradeSessionDayPeriodType::main);
    EXPECT_EQ(period.sessionPeriodType, TradeSessionPeriodType::afterMarketContinuous2);
    EXPECT_FALSE(period.currentTimeZone);
    ASSERT_EQ(period.periodTimes.size(), 2u);
    EXPECT_EQ(period.periodTimes[0].dayIndex, 5);
    EXPECT_EQ(period.periodTimes[0].beginInterval, 3'600'000);
    EXPECT_EQ(period.periodTimes[0].endInterval, 7'200'000);
    // A period time without fields is all zero.
    EXPECT_EQ(period.periodTimes[1].dayIndex, 0);
    EXPECT_EQ(period.periodTimes[1].beginInterval, 0);
    EXPECT_EQ(period.periodTimes[1].endInterval, 0);

    ASSERT_TRUE(session->holidays);
    ASSERT_EQ(session->holidays->size(), 1u);
    const HolidaysGroup& holiday = session->holidays->front();
    EXPECT_EQ(holiday.expDay, 25);
    EXPECT_EQ(holiday.expMonth, 12);
    EXPECT_EQ(holiday.expYear, 2025);
    EXPECT_EQ(holiday.name, "Christmas");
    EXPECT_EQ(holiday.dayType, HolidaysDayType::shorted);
    ASSERT_TRUE(holiday.tradeSessionPeriods);
    ASSERT_EQ(holiday.tradeSessionPeriods->size(), 1u);
    EXPECT_EQ(holiday.tradeSessionPeriods->front().name, "Short day");
}

TEST(TradeSessionMessageDecoder, NothingSentLeavesTheListsAbsentAndEmptyGroupsGiveEmptyLists) {
    const auto session = TradeSessionMessageDecoder::decode(*MessageFactory(MessageID::tradeSession).build());
    EXPECT_EQ(session->tradeSessionID, 0);
    EXPECT_FALSE(session->startOfWeek || session->currentTimeZone || session->holidays ||
                 session->tradeSessionPeriods || session->dayStartOffset || session->currentTradeSessionId);

    const auto empty = TradeSessionMessageDecoder::decode(
        *MessageFactory(MessageID::tradeSession).emptyGroup(GroupType::holiday).build());
    ASSERT_TRUE(empty->holidays);
    EXPECT_TRUE(empty->holidays->empty());
}

TEST(TradeSessionMessageDecoder, WeekStartIsTheDayIndexPlusOne) {
    for (auto [day, start] : {std::pair{0, 1LL}, std::pair{6, 7LL}, std::pair{2147483647, 2147483648LL}}) {
        EXPECT_EQ(TradeSessionMessageDecoder::decode(
                      *MessageFactory(MessageID::tradeSession).int32(FieldID::dayIndex, day).build())
                      ->startOfWeek,
                  start);
    }
}

TEST(TradeSessionMessageDecoder, UnknownTimeZoneIsAbsent) {
    for (const char* unknown : {"Mars/Olympus_Mons", ""}) {
        EXPECT_FALSE(TradeSessionMessageDecoder::decode(
                         *MessageFactory(MessageID::tradeSession).text(FieldID::timeZoneId, unknown).build())
                         ->currentTimeZone)
            << unknown;
    }
}

TEST(TradeSessionMessageDecoder, PeriodsCountAsSentOnlyWhenTheFirstElementCarriesAField) {
    // The first element carries no field: no periods, whatever follows.
    const auto none = TradeSessionMessageDecoder::decode(
        *MessageFactory(MessageID::tradeSession)
             .group(GroupType::session, [](MessageFactory&) {})
             .group(GroupType::session, [](MessageFactory& p) { p.text(FieldID::name, "Main"); })
             .build());
    EXPECT_FALSE(none->tradeSessionPeriods);

    // The first element carries a field: every element, later empty ones as records of defaults.
    const auto some = TradeSessionMessageDecoder::decode(
        *MessageFactory(MessageID::tradeSession)
             .group(GroupType::session, [](MessageFactory& p) { p.text(FieldID::name, "Main"); })
             .group(GroupType::session, [](MessageFactory&) {})
             .build());
    ASSERT_TRUE(some->tradeSessionPeriods);
    ASSERT_EQ(some->tradeSessionPeriods->size(), 2u);
    EXPECT_EQ((*some->tradeSessionPeriods)[1].name, "");

    // The same rule for the periods of a holiday.
    const auto holiday = HolidaysGroupDecoder::decode(
        *MessageFactory().group(GroupType::session, [](MessageFactory&) {}).build());
    EXPECT_FALSE(holiday.tradeSessionPeriods);
    EXPECT_FALSE(HolidaysGroupDecoder::decode(*MessageFactory().build()).tradeSessionPeriods);
}

TEST(HolidaysGroupDecoder, DayTypesWithoutACaseAreNotWorking) {
    for (std::int8_t raw : {std::int8_t{3}, std::int8_t{-1}}) {
        EXPECT_EQ(HolidaysGroupDecoder::decode(*MessageFactory().int8(FieldID::dayType, raw).build()).dayType,
                  HolidaysDayType::notWorking);
    }
    EXPECT_EQ(HolidaysGroupDecoder::decode(*MessageFactory().int8(FieldID::dayType, 2).build()).dayType,
              HolidaysDayType::working);
}

TEST(TradeSessionPeriodGroupDecoder, MissingKindsReadAsZeroAndUnknownOnesAsNull) {
    const auto missing = TradeSessionPeriodGroupDecoder::decode(*MessageFactory().build());
    EXPECT_EQ(missing.subPeriodTyp, TradeSessionSubPeriodType::auctionPreCross);
    EXPECT_EQ(missing.dayPeriodType, TradeSessionDayPeriodType::preOpen);
    EXPECT_EQ(missing.sessionPeriodType, TradeSessionPeriodType::auctionPreOpen);
    EXPECT_TRUE(missing.periodTimes.empty());

    for (std::int8_t raw : {std::int8_t{-1}, std::int8_t{18}, std::int8_t{-5}}) {
        const auto period =
            TradeSessionPeriodGroupDecoder::decode(*MessageFactory()
                                                        .int8(FieldID::sessionSubPeriodType, raw)
                                                        .int8(FieldID::sessionDayPeriod, raw)
                                                        .int8(FieldID::sessionPeriodType, raw)
                                                        .build());
        EXPECT_EQ(period.subPeriodTyp, TradeSessionSubPeriodType::null) << int{raw};
        EXPECT_EQ(period.dayPeriodType, TradeSessionDayPeriodType::null) << int{raw};
        EXPECT_EQ(period.sessionPeriodType, TradeSessionPeriodType::null) << int{raw};
    }
}

TEST(TradeSessionStatusMessageDecoder, AllowedListsArePositionsOfExactlyOne) {
    const auto status = TradeSessionStatusMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::tradeSessionStatus)
                          .int64(FieldID::id, 8)
                          .text(FieldID::name, "Pre-open")
                          .texts(FieldID::sessionAllowedOrderTypes, {"1", "0", "1", "1"})
                          .texts(FieldID::sessionAllowedOperations, {"0", "0", "0"})
                          .boolean(FieldID::isDecreaceOnlyPositionCount, true)
                          .build()));
    EXPECT_EQ(status->id, 8);
    EXPECT_EQ(status->name, "Pre-open");
    EXPECT_EQ(status->allowedOrderTypes, (std::vector<std::int64_t>{0, 2, 3}));
    EXPECT_TRUE(status->allowedOperations.empty());
    EXPECT_TRUE(status->isDecreaseOnlyPositionCount);

    const auto loose = TradeSessionStatusMessageDecoder::decode(
        *MessageFactory(MessageID::tradeSessionStatus)
             .texts(FieldID::sessionAllowedOrderTypes, {"true", "1 ", " 1", ""})
             .build());
    EXPECT_TRUE(loose->allowedOrderTypes.empty());

    // The decoder's id for a status without one is 0, not a new status's -100.
    const auto empty =
        TradeSessionStatusMessageDecoder::decode(*MessageFactory(MessageID::tradeSessionStatus).build());
    EXPECT_EQ(empty->id, 0);
    EXPECT_EQ(TradeSessionStatusMessage().id, -100);
    EXPECT_TRUE(empty->allowedOperations.empty());
}

TEST(TradeSessionSwitchMessageDecoder, FieldsStayAbsentWhenNotSent) {
    const auto change = TradeSessionSwitchMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::tradeSessionSwitch)
                          .int32(FieldID::tradeSessionId, 300)
                          .text(FieldID::exchangeSessionName, "Closing auction")
                          .build()));
    EXPECT_EQ(change->tradeSessionID, 300);
    EXPECT_FALSE(change->tradeSessionStatusID);
    EXPECT_EQ(change->currentSessionName, "Closing auction");
}

TEST(SourceListDecoder, OneSourcePerGroupInOrder) {
    const auto list =
        SourceListDecoder::decode(*throughWire(*MessageFactory(MessageID::sourceList)
                                                    .int32(FieldID::routeId, 4)
                                                    .group(GroupType::source,
                                                           [](MessageFactory& s) {
                                                               s.text(FieldID::source, "ARCA")
                                                                   .int16(FieldID::sourceId, 7)
                                                                   .text(FieldID::sourceExtId, "A1");
                                                           })
                                                    .group(GroupType::source, [](MessageFactory&) {})
                                                    .build()));
    EXPECT_EQ(list->routeID, 4);
    ASSERT_EQ(list->sourceList.size(), 2u);
    EXPECT_EQ(list->sourceList[0].source, "ARCA");
    EXPECT_EQ(list->sourceList[0].sourceID, 7);
    EXPECT_EQ(list->sourceList[0].extSourceID, "A1");
    EXPECT_EQ(list->sourceList[1].source, "");
    EXPECT_EQ(list->sourceList[1].sourceID, 0);

    const auto empty = SourceListDecoder::decode(*MessageFactory(MessageID::sourceList).build());
    EXPECT_EQ(empty->routeID, -1);
    EXPECT_TRUE(empty->sourceList.empty());
}

} // namespace
} // namespace quantelo
