#include "decoders/information/ReportMessageDecoders.h"
#include "decoders/information/SignalMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;
using Values = std::map<std::string, std::string>;

TEST(ReportMessageDecoder, ParametersWithTheirValues) {
    const auto report = ReportMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::report)
             .text(FieldID::name, "Trades")
             .int64(FieldID::id, 4)
             .int8(FieldID::type, 2)
             .group(GroupType::reportParam,
                    [](MessageFactory& p) {
                        p.text(FieldID::name, "Types")
                            .int8(FieldID::type, 5)
                            .text(FieldID::params, "a:1,b:2,a:3");
                    })
             .group(GroupType::reportParam, [](MessageFactory& p) { p.text(FieldID::name, "fromDate"); })
             .build()));
    EXPECT_EQ(report->name, "Trades");
    EXPECT_EQ(report->reportID, 4);
    EXPECT_EQ(report->type, 2);
    ASSERT_EQ(report->groups.size(), 2u);
    EXPECT_EQ(report->groups[0].name, "Types");
    EXPECT_EQ(report->groups[0].type, 5);
    EXPECT_EQ(report->groups[0].params, (Values{{"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(report->groups[1].name, "fromDate");
    EXPECT_FALSE(report->groups[1].params);

    const auto bare = ReportMessageDecoder::decode(*MessageFactory(MessageID::report).build());
    EXPECT_EQ(bare->name, "");
    EXPECT_EQ(bare->reportID, 0);
    EXPECT_TRUE(bare->groups.empty());
}

TEST(ReportMessageDecoder, ParameterValueTexts) {
    struct Case {
        const char* text;
        std::optional<Values> values;
    };
    for (const Case& c : {
             Case{"from:1,to:2", Values{{"from", "1"}, {"to", "2"}}},
             Case{"a:1,,b", Values{{"a", "1"}}},
             Case{"nocolon", Values{}},
             Case{"x:", Values{}},
             Case{"::k::v::", Values{{"k", "v"}}},
             Case{"a:1:2", Values{}},
             Case{"", std::nullopt},
         }) {
        const auto report = ReportMessageDecoder::decode(
            *MessageFactory(MessageID::report)
                 .group(GroupType::reportParam, [&](MessageFactory& p) { p.text(FieldID::params, c.text); })
                 .build());
        EXPECT_EQ(report->groups.at(0).params, c.values) << c.text;
    }
}

TEST(ReportTableMessageDecoder, HeadersAndLinesOfEveryReportGroup) {
    auto header = [](std::vector<std::optional<std::string>> names) {
        return [names](MessageFactory& h) {
            for (const auto& name : names) {
                h.group(GroupType::reportColumnGroup, [&](MessageFactory& column) {
                    if (name)
                        column.text(FieldID::name, *name);
                });
            }
        };
    };
    const auto table = ReportTableMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::reportGroupResponse)
                          .int32(FieldID::requestId, 21)
                          .boolean(FieldID::responceEnd, true)
                          .group(GroupType::reportGroup,
                                 [&](MessageFactory& t) {
                                     t.group(GroupType::reportHeaderGroup,
                                             header({"Date", std::nullopt, "Amount", "Side"}))
                                         .group(GroupType::reportLineGroup,
                                                [](MessageFactory& l) {
                                                    l.texts(FieldID::content, {"d1", "10", "buy"});
                                                })
                                         .group(GroupType::reportLineGroup, [](MessageFactory&) {})
                                         .group(GroupType::reportLineGroup, [](MessageFactory& l) {
                                             l.texts(FieldID::content, {"d2", "20", "sell"});
                                         });
                                 })
                          .group(GroupType::reportGroup,
                                 [&](MessageFactory& t) {
                                     t.group(GroupType::reportHeaderGroup, header({"Fee"}))
                                         .group(GroupType::reportLineGroup,
                                                [](MessageFactory& l) { l.texts(FieldID::content, {}); });
                                 })
                          .build()));
    EXPECT_EQ(table->requestID, 21);
    EXPECT_TRUE(table->isLatestPart);
    EXPECT_EQ(table->headerRow, (std::vector<std::string>{"Date", "Amount", "Side", "Fee"}));
    EXPECT_EQ(table->tmpContentRows,
              (std::vector<std::vector<std::string>>{{"d1", "10", "buy"}, {"d2", "20", "sell"}, {}}));
    EXPECT_TRUE(table->mutableRows->empty());
    EXPECT_TRUE(table->currentRow.empty());

    const auto bare =
        ReportTableMessageDecoder::decode(*MessageFactory(MessageID::reportGroupResponse).build());
    EXPECT_EQ(bare->requestID, 0);
    EXPECT_FALSE(bare->isLatestPart);
    EXPECT_TRUE(bare->headerRow.empty() && bare->tmpContentRows.empty());
}

TEST(IPOsMessageDecoder, OfferingsWithTheirRankings) {
    const auto ipos = IPOsMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::IPOsResponse)
                          .int32(FieldID::requestId, 3)
                          .group(GroupType::ipoResponseGeneral,
                                 [](MessageFactory& g) {
                                     g.text(FieldID::description, "Listing")
                                         .text(FieldID::extName, "NEWCO")
                                         .int64(FieldID::tradableInstrumentId, 900)
                                         .text(FieldID::exchange, "XNAS")
                                         .float64(FieldID::high, 21)
                                         .float64(FieldID::low, 18)
                                         .text(FieldID::currency, "USD")
                                         .date(FieldID::date, 1'700'000'000'000)
                                         .group(GroupType::ipoResponseRanking,
                                                [](MessageFactory& r) {
                                                    r.int32(FieldID::routeId, 2)
                                                        .float64(FieldID::firstDayChange, 12.5)
                                                        .float64(FieldID::ranking30Day, 1)
                                                        .float64(FieldID::ranking60Day, 2)
                                                        .float64(FieldID::ranking120Day, 3);
                                                })
                                         .group(GroupType::ipoResponseRanking, [](MessageFactory&) {});
                                 })
                          .group(GroupType::ipoResponseGeneral, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(ipos->requestID, 3);
    ASSERT_EQ(ipos->generalGroups.size(), 2u);
    const IPOGeneralGroup& offering = ipos->generalGroups[0];
    EXPECT_EQ(offering.description, "Listing");
    EXPECT_EQ(offering.extName, "NEWCO");
    EXPECT_EQ(offering.tradableID, 900);
    EXPECT_EQ(offering.exchangeName, "XNAS");
    EXPECT_EQ(offering.high, 21);
    EXPECT_EQ(offering.low, 18);
    EXPECT_EQ(offering.currency, "USD");
    EXPECT_EQ(offering.listingDate, 1'700'000'000'000);
    ASSERT_EQ(offering.rankingGroups.size(), 2u);
    EXPECT_EQ(offering.rankingGroups[0].routeID, 2);
    EXPECT_EQ(offering.rankingGroups[0].firstDayChange, 12.5);
    EXPECT_EQ(offering.rankingGroups[0].ranking30Day, 1);
    EXPECT_EQ(offering.rankingGroups[0].ranking60Day, 2);
    EXPECT_EQ(offering.rankingGroups[0].ranking120Day, 3);
    EXPECT_FALSE(offering.rankingGroups[1].routeID);
    const IPOGeneralGroup& bare = ipos->generalGroups[1];
    EXPECT_FALSE(bare.description || bare.tradableID || bare.high || bare.listingDate);
    EXPECT_TRUE(bare.rankingGroups.empty());
}

TEST(DividendResponseMessageDecoder, EntriesThroughTheWire) {
    const auto dividends = DividendResponseMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::dividendResponse)
                          .group(GroupType::dividendCalendarGroup,
                                 [](MessageFactory& d) {
                                     d.int64(FieldID::announcementDate, 1)
                                         .int64(FieldID::declarationDate, 2)
                                         .int64(FieldID::recordDate, 3)
                                         .int64(FieldID::exDate, 4)
                                         .int64(FieldID::paymentDate, 5)
                                         .float64(FieldID::amount, 0.42)
                                         .text(FieldID::unit, "USD")
                                         .text(FieldID::name, "ACME")
                                         .text(FieldID::description, "quarterly")
                                         .int64(FieldID::tradableInstrumentId, 77)
                                         .text(FieldID::tradingExchange, "XNYS")
                                         .int32(FieldID::countryId, 840)
                                         .float64(FieldID::taxationDetailRate, 0.15);
                                 })
                          .group(GroupType::dividendCalendarGroup, [](MessageFactory&) {})
                          .build()));
    ASSERT_EQ(dividends->calendarGroups.size(), 2u);
    const DividendCalendarGroup& d = dividends->calendarGroups[0];
    EXPECT_EQ(d.announcementDate, 1);
    EXPECT_EQ(d.declarationDate, 2);
    EXPECT_EQ(d.recordDate, 3);
    EXPECT_EQ(d.exDividendDate, 4);
    EXPECT_EQ(d.paymentDate, 5);
    EXPECT_EQ(d.amount, 0.42);
    EXPECT_EQ(d.unit, "USD");
    EXPECT_EQ(d.instrumentName, "ACME");
    EXPECT_EQ(d.description, "quarterly");
    EXPECT_EQ(d.tradableInstrumentId, 77);
    EXPECT_EQ(d.exchange, "XNYS");
    EXPECT_EQ(d.country, 840);
    EXPECT_EQ(d.taxationDetailRate, 0.15);
    EXPECT_FALSE(dividends->calendarGroups[1].amount || dividends->calendarGroups[1].exDividendDate);
    EXPECT_TRUE(DividendResponseMessageDecoder::decode(*MessageFactory(MessageID::dividendResponse).build())
                    ->calendarGroups.empty());
}

TEST(TradingSignalMessageDecoder, EveryFieldThroughTheWire) {
    const auto signal = TradingSignalMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::tradingSignal)
                          .int64(FieldID::tradingSignalId, 61)
                          .int64(FieldID::tradingSystemId, 62)
                          .int64(FieldID::tradableInstrumentId, 63)
                          .int32(FieldID::routeId, 64)
                          .float64(FieldID::openPrice, 1.23456789012345)
                          .int8(FieldID::sLPriceType, -1)
                          .int8(FieldID::tPPriceType, 1)
                          .float64(FieldID::slPrice, 1.2)
                          .float64(FieldID::slLimitPrice, 1.19)
                          .float64(FieldID::tpPrice, 1.3)
                          .int64(FieldID::tradingSignalExpTime, 3'600'000)
                          .int64(FieldID::tradingSignalTime, 1'700'000'000'000)
                          .int8(FieldID::validity, 2)
                          .date(FieldID::expireAt, 1500)
                          .int8(FieldID::orderType, 100)
                          .int8(FieldID::operationType, 0)
                          .text(FieldID::tradingSignalScreenAddress, "https://ideas.example/s.png")
                          .text(FieldID::tradingSignalAttachmentAddress, "https://ideas.example/a.pdf")
                          .text(FieldID::tradingSignalTitle, "Long EUR")
                          .text(FieldID::comment, "breakout")
                          .boolean(FieldID::isTradingSignalNotSeen, true)
                          .int8(FieldID::productType, 2)
                          .build()));
    EXPECT_EQ(signal->signalID, 61);
    EXPECT_EQ(signal->strategyID, 62);
    ASSERT_TRUE(signal->symbolID);
    EXPECT_EQ(signal->symbolID->tradableID(), 63);
    EXPECT_EQ(signal->symbolID->routeID(), 64);
    EXPECT_EQ(signal->symbolID->instrumentID(), -1);
    EXPECT_EQ(signal->price, Decimal::fromString("1.2345678901"));
    EXPECT_EQ(signal->slPriceType, PriceType::null);
    EXPECT_EQ(signal->tpPriceType, PriceType::offset);
    EXPECT_EQ(signal->stopLossPrice, Decimal::fromString("1.2"));
    EXPECT_EQ(signal->slLimitPrice, Decimal::fromString("1.19"));
    EXPECT_EQ(signal->takeProfitPrice, Decimal::fromString("1.3"));
    EXPECT_EQ(signal->tradingSignalLifetime, 3'600'000);
    EXPECT_EQ(signal->tradingSignalTime, 1'700'000'000'000);
    EXPECT_EQ(signal->validity, OrderValidity::gtc);
    // 1500 ms after 1970: 1.5 seconds.
    EXPECT_EQ(signal->expireAtDate, Date(std::chrono::milliseconds(1500)));
    EXPECT_EQ(signal->orderType, OrderType::stopLimitInsteadStop);
    EXPECT_EQ(signal->operationType, MarketOperationType::buy);
    EXPECT_EQ(signal->screenAddress, "https://ideas.example/s.png");
    EXPECT_EQ(signal->attachmentAddress, "https://ideas.example/a.pdf");
    EXPECT_EQ(signal->title, "Long EUR");
    EXPECT_EQ(signal->comment, "breakout");
    EXPECT_EQ(signal->isNotSeen, true);
    EXPECT_EQ(signal->productType, ProductType::delivery);
}

TEST(TradingSignalMessageDecoder, MissingAndUnknownValues) {
    const auto bare = TradingSignalMessageDecoder::decode(*MessageFactory(MessageID::tradingSignal).build());
    EXPECT_EQ(bare->signalID, 0);
    EXPECT_EQ(bare->strategyID, 0);
    // An order type that is not sent is manual; the instrument is always there.
    EXPECT_EQ(bare->orderType, OrderType::manual);
    ASSERT_TRUE(bare->symbolID);
    EXPECT_EQ(bare->symbolID->tradableID(), 0);
    EXPECT_EQ(bare->symbolID->routeID(), 0);
    EXPECT_FALSE(bare->price || bare->slPriceType || bare->validity || bare->expireAtDate ||
                 bare->operationType || bare->productType || bare->isNotSeen);

    const auto unknown = TradingSignalMessageDecoder::decode(*MessageFactory(MessageID::tradingSignal)
                                                                  .int8(FieldID::orderType, 7)
                                                                  .int8(FieldID::sLPriceType, 4)
                                                                  .int8(FieldID::validity, 0)
                                                                  .int8(FieldID::operationType, 2)
                                                                  .int8(FieldID::productType, 5)
                                                                  .float64(FieldID::openPrice, 2.5)
                                                                  .build());
    EXPECT_FALSE(unknown->orderType);
    EXPECT_FALSE(unknown->slPriceType);
    EXPECT_FALSE(unknown->validity);
    EXPECT_FALSE(unknown->operationType);
    EXPECT_FALSE(unknown->productType);
    EXPECT_EQ(unknown->price, Decimal::fromString("2.5"));
}

TEST(StrategyMessageDecoders, IdsAreMinusOneWhenNotSent) {
    EXPECT_EQ(TradingStrategyMessageDecoder::decode(*MessageFactory(MessageID::tradingStrategy).build())
                  ->strategyID,
              -1);
    EXPECT_EQ(
        SubscriptionStrategyMessageDecoder::decode(*MessageFactory(MessageID::subscriptionStrategy).build())
            ->strategyID,
        -1);
    EXPECT_EQ(TradingSystemRemoveMessageDecoder::decode(
                  *MessageFactory(MessageID::tradingSystemRemoveMessage).build())
                  ->tradingSystemID,
              -1);
    EXPECT_EQ(
        SeenTradingSignalMessageDecoder::decode(*MessageFactory(MessageID::seenTradingSignalMessage).build())
            ->tradingSignalID,
        -1);
    // New messages start at 0.
    EXPECT_EQ(TradingStrategyMessage().strategyID, 0);
    EXPECT_EQ(SeenTradingSignalMessage().tradingSignalID, 0);

    EXPECT_EQ(
        TradingSystemRemoveMessageDecoder::decode(
            *MessageFactory(MessageID::tradingSystemRemoveMessage).int64(FieldID::tradingSystemId, 8).build())
            ->tradingSystemID,
        8);
    EXPECT_EQ(
        SeenTradingSignalMessageDecoder::decode(
            *MessageFactory(MessageID::seenTradingSignalMessage).int64(FieldID::tradingSignalId, 9).build())
            ->tradingSignalID,
        9);
}

TEST(CancelTradingSignalMessageDecoder, TheIdIsZeroUnlessSentAsANumber) {
    struct Case {
        const char* name;
        MessageFactory message;
        std::int64_t id;
    };
    const std::vector<Case> cases{
        {"sent", MessageFactory(MessageID::cancelTradingSignal).int64(FieldID::tradingSignalId, 12), 12},
        {"not sent", MessageFactory(MessageID::cancelTradingSignal), 0},
        {"sent as text", MessageFactory(MessageID::cancelTradingSignal).text(FieldID::tradingSignalId, "12"),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CancelTradingSignalMessageDecoder::decode(*c.message.build())->tradingSignalId, c.id);
    }
}

TEST(TradingStrategyMessageDecoder, AnalystFields) {
    const auto strategy = TradingStrategyMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::tradingStrategy)
                          .int64(FieldID::tradingSystemId, 5)
                          .text(FieldID::login, "analyst1")
                          .text(FieldID::name, "Ann Analyst")
                          .text(FieldID::tradingSystemCompanyName, "Ideas Ltd")
                          .text(FieldID::tradingSystemRiskDisclosure, "past results…")
                          .data(FieldID::rawBytes, Bytes{1, 2, 3})
                          .build()));
    EXPECT_EQ(strategy->strategyID, 5);
    EXPECT_EQ(strategy->analystLogin, "analyst1");
    EXPECT_EQ(strategy->analystFullName, "Ann Analyst");
    EXPECT_EQ(strategy->compatyName, "Ideas Ltd");
    EXPECT_EQ(strategy->riskDisclosure, "past results…");
    EXPECT_EQ(strategy->userLogo, (Bytes{1, 2, 3}));
}

TEST(SubscriptionStrategyMessageDecoder, StatusesWithoutACaseAreRemoved) {
    struct Case {
        std::optional<std::int8_t> raw;
        TradingStrategySubscriptionStatus status;
    };
    for (const Case& c : {Case{0, TradingStrategySubscriptionStatus::needConfirmation},
                          Case{1, TradingStrategySubscriptionStatus::needSubsribed},
                          Case{2, TradingStrategySubscriptionStatus::removed},
                          Case{3, TradingStrategySubscriptionStatus::removed},
                          Case{-1, TradingStrategySubscriptionStatus::removed},
                          Case{std::nullopt, TradingStrategySubscriptionStatus::removed}}) {
        MessageFactory m(MessageID::subscriptionStrategy);
        m.int64(FieldID::tradingSystemId, 4);
        if (c.raw)
            m.int8(FieldID::tradingStrategySubscriptionStatus, *c.raw);
        const auto subscription = SubscriptionStrategyMessageDecoder::decode(*m.build());
        EXPECT_EQ(subscription->strategyID, 4);
        EXPECT_EQ(subscription->subscriptionStatus, c.status) << int{c.raw.value_or(99)};
    }
}

} // namespace
} // namespace quantelo
