/*
 * Checks how quote messages become typed structs: day prices with a nested bar, instrument prices,
 * subscription responses, cross rates and snapshots. Messages are built with MessageFactory, in
 * the full-field cases sent through throughWire, then decoded and compared value by value. Much of
 * the work is in the defaults, because a missing field may turn out absent, 0, -1 or a fallback
 * enumerator depending on the message and the field. Two decoders also fill in a date that the
 * message does not carry, so those results depend on the clock as well as on the input.
 */
#include "decoders/quotes/PriceMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Compares a symbol id part by part, with the tradable id given before the route. The instrument
// id is expected to be -1 and the id not continuous, whatever ids the message had. The helper
// returns void because ASSERT needs that, and a failed ASSERT leaves the helper but not the test
// that called it.
void expectSymbol(const std::optional<SymbolID>& id, std::int64_t tradable, std::int32_t route) {
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->tradableID(), tradable);
    EXPECT_EQ(id->instrumentID(), -1);
    EXPECT_EQ(id->routeID(), route);
    EXPECT_FALSE(id->isContinuous());
}

TEST(InstrumentDayPricesMessageDecoder, EveryFieldThroughTheWire) {
    // The day prices and the nested bar use some of the same field ids, such as open, high, low
    // and ticks, with different numbers: open is 1.1 outside and 2.1 in the bar. If values leaked
    // from one level to the other, the checks would show it.
    MessageFactory m(MessageID::instrumentDayPrices);
    m.float64(FieldID::open, 1.1)
        .float64(FieldID::high, 1.3)
        .float64(FieldID::low, 1.0)
        .float64(FieldID::todayClosePrice, 1.2)
        .float64(FieldID::previousClosePrice, 1.05)
        .int64(FieldID::ticks, 900)
        .float64(FieldID::volume, 12'000)
        .int64(FieldID::openInterest, 77)
        .float64(FieldID::settlementPrice, 1.15)
        .float64(FieldID::prevSettlementPrice, 1.14)
        .float64(FieldID::lastPrice, 1.19)
        .float64(FieldID::lastSize, 3)
        .date(FieldID::lastTradeDate, 1'700'000'000'123)
        .int16(FieldID::venue, 12)
        .int8(FieldID::instrumentBarType, 3)
        .int64(FieldID::tradableInstrumentId, 4400)
        .int32(FieldID::routeId, 9)
        .float64(FieldID::fiftyTwoWeekLowPrice, 0.8)
        .float64(FieldID::fiftyTwoWeekHighPrice, 1.6)
        .float64(FieldID::referencePrice, 1.17)
        .group(GroupType::quoteBar, [](MessageFactory& bar) {
            // The sizes are sent as integers of different widths, size as int64 and askSize as
            // int32, and bidSize is left out on purpose.
            bar.date(FieldID::timestamp, 1'700'000'000'000)
                .float64(FieldID::open, 2.1)
                .float64(FieldID::high, 2.4)
                .float64(FieldID::low, 2.0)
                .float64(FieldID::previousClosePrice, 2.05)
                .float64(FieldID::ask, 2.31)
                .float64(FieldID::bid, 2.29)
                .float64(FieldID::price, 2.3)
                .int64(FieldID::size, 12)
                .int32(FieldID::askSize, 3)
                .int8(FieldID::barsType, 2)
                .int32(FieldID::sessionType, 1)
                .int64(FieldID::ticks, 40);
        });
    const auto prices = InstrumentDayPricesMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(prices->open, 1.1);
    EXPECT_EQ(prices->high, 1.3);
    EXPECT_EQ(prices->low, 1.0);
    EXPECT_EQ(prices->todayClosePrice, 1.2);
    EXPECT_EQ(prices->previousClosePrice, 1.05);
    EXPECT_EQ(prices->ticks, 900);
    EXPECT_EQ(prices->volume, 12'000);
    EXPECT_EQ(prices->openInterest, 77);
    EXPECT_EQ(prices->settlementPrice, 1.15);
    EXPECT_EQ(prices->prevSettlementPrice, 1.14);
    EXPECT_EQ(prices->lastPrice, 1.19);
    EXPECT_EQ(prices->lastSize, 3);
    EXPECT_EQ(prices->lastTradeDate, 1'700'000'000'123);
    // The venue field of the message is read back as lastVenue.
    EXPECT_EQ(prices->lastVenue, 12);
    // Raw 3 is the highest bar type tested that has a case; 4 is used further down as an unknown
    // one.
    EXPECT_EQ(prices->instrumentBarType, QuoteBarType::askBid);
    expectSymbol(prices->symbolId, 4400, 9);
    EXPECT_EQ(prices->fiftyTwoWeekLowPrice, 0.8);
    EXPECT_EQ(prices->fiftyTwoWeekHighPrice, 1.6);
    EXPECT_EQ(prices->referencePrice, 1.17);

    // Guards the dereference on the next line.
    ASSERT_TRUE(prices->quoteBarMessage);
    const QuoteBarGroup& bar = *prices->quoteBarMessage;
    EXPECT_EQ(bar.timestamp, 1'700'000'000'000);
    EXPECT_EQ(bar.open, 2.1);
    EXPECT_EQ(bar.high, 2.4);
    EXPECT_EQ(bar.low, 2.0);
    // The same field id feeds previousClosePrice in the outer message and prevClose in the bar.
    EXPECT_EQ(bar.prevClose, 2.05);
    EXPECT_EQ(bar.ask, 2.31);
    EXPECT_EQ(bar.bid, 2.29);
    EXPECT_EQ(bar.price, 2.3);
    // Whole-number sizes become doubles; a size not sent stays absent.
    EXPECT_EQ(bar.size, 12.0);
    EXPECT_EQ(bar.askSize, 3.0);
    EXPECT_FALSE(bar.bidSize);
    // The bar keeps its barsType as the raw number, unlike instrumentBarType above, which becomes
    // an enumerator.
    EXPECT_EQ(bar.barsType, 2);
    EXPECT_EQ(bar.sessionType, 1);
    EXPECT_EQ(bar.ticks, 40);
}

TEST(InstrumentDayPricesMessageDecoder, OnlyTheFirstBarIsKept) {
    const auto prices = InstrumentDayPricesMessageDecoder::decode(
        *MessageFactory(MessageID::instrumentDayPrices)
             .group(GroupType::quoteBar, [](MessageFactory& bar) { bar.float64(FieldID::open, 1.0); })
             .group(GroupType::quoteBar, [](MessageFactory& bar) { bar.float64(FieldID::open, 2.0); })
             .build());
    ASSERT_TRUE(prices->quoteBarMessage);
    EXPECT_EQ(prices->quoteBarMessage->open, 1.0);

    // A bar group without elements gives no bar, so the decoder must not reach for a first element
    // before it knows there is one.
    const auto none = InstrumentDayPricesMessageDecoder::decode(
        *MessageFactory(MessageID::instrumentDayPrices).emptyGroup(GroupType::quoteBar).build());
    EXPECT_FALSE(none->quoteBarMessage);
}

// With no fields at all, the checked values are absent, yet symbolId is still set, with 0 for both
// ids. A set symbolId therefore doesn't prove that an instrument was sent.
TEST(InstrumentDayPricesMessageDecoder, NothingSentGivesNothingButTheInstrument) {
    const auto prices =
        InstrumentDayPricesMessageDecoder::decode(*MessageFactory(MessageID::instrumentDayPrices).build());
    EXPECT_FALSE(prices->open || prices->high || prices->low || prices->ticks || prices->lastTradeDate ||
                 prices->lastVenue || prices->instrumentBarType || prices->quoteBarMessage ||
                 prices->referencePrice);
    expectSymbol(prices->symbolId, 0, 0);

    // -2 and 4 lie outside the known bar types. -1 is left out of this loop because it does have a
    // case, tested below.
    for (std::int8_t unknown : {std::int8_t{4}, std::int8_t{-2}}) {
        const auto bars =
            InstrumentDayPricesMessageDecoder::decode(*MessageFactory(MessageID::instrumentDayPrices)
                                                           .int8(FieldID::instrumentBarType, unknown)
                                                           .build());
        // Converted to int because an int8_t would be printed as a character in the failure text.
        EXPECT_FALSE(bars->instrumentBarType) << int{unknown};
    }
    const auto null = InstrumentDayPricesMessageDecoder::decode(
        *MessageFactory(MessageID::instrumentDayPrices).int8(FieldID::instrumentBarType, -1).build());
    // The enumerator null is a value in its own right: sending -1 gives a set optional that holds
    // null, not an empty optional.
    EXPECT_EQ(null->instrumentBarType, QuoteBarType::null);
}

TEST(InstrumentPricesMessageDecoder, EveryFieldThroughTheWire) {
    MessageFactory m(MessageID::instrumentPrices);
    // Nearly every number differs from the others, so two fields swapped by the decoder would be
    // noticed.
    m.date(FieldID::date, 1'700'000'000'000)
        .float64(FieldID::indicativeAuctionPrice, 10.5)
        .float64(FieldID::indicativeAccountVolume, 300)
        .float64(FieldID::remainingQty, 40)
        .int32(FieldID::remainingQtySide, 1)
        .date(FieldID::lastTradedTime, 1'700'000'000'500)
        .float64(FieldID::avgTradedPrice, 10.2)
        .float64(FieldID::totalBuyQty, 1000)
        .float64(FieldID::totalSellQty, 900)
        .int16(FieldID::auctionNumber, 2)
        .int16(FieldID::auctionStatus, 3)
        .int16(FieldID::initiatorType, 4)
        .float64(FieldID::initiatorPrice, 10.4)
        .int64(FieldID::initiatorQty, 55)
        .float64(FieldID::tradeValue, 9000)
        .float64(FieldID::offExchangeVolume, 20)
        .float64(FieldID::offExchangeValue, 200)
        .int64(FieldID::hiOpenInterest, 70)
        .int64(FieldID::lowOpenInterest, 60)
        .float64(FieldID::priceHighLimit, 11)
        .float64(FieldID::priceLowLimit, 9)
        .int64(FieldID::tradableInstrumentId, 31)
        .int32(FieldID::routeId, 4)
        .text(FieldID::auctionEndTime, "15:30:00")
        .float64(FieldID::fundingRate, 0.0001)
        .float64(FieldID::markPrice, 10.3)
        .date(FieldID::nextFundingTime, 1'700'003'600'000);
    const auto prices = InstrumentPricesMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(prices->date, 1'700'000'000'000);
    EXPECT_EQ(prices->indicativeAuctionPrice, 10.5);
    EXPECT_EQ(prices->indicativeAccountVolume, 300);
    EXPECT_EQ(prices->remainingQty, 40);
    // Raw 1 is the sell side; the next test shows that 2 has no case.
    EXPECT_EQ(prices->remainingQtySide, MarketOperationType::sell);
    EXPECT_EQ(prices->lastTradedTime, 1'700'000'000'500);
    EXPECT_EQ(prices->avgTradedPrice, 10.2);
    EXPECT_EQ(prices->totalBuyQty, 1000);
    EXPECT_EQ(prices->totalSellQty, 900);
    EXPECT_EQ(prices->auctionNumber, 2);
    EXPECT_EQ(prices->auctionStatus, 3);
    EXPECT_EQ(prices->initiatorType, 4);
    EXPECT_EQ(prices->initiatorPrice, 10.4);
    EXPECT_EQ(prices->initiatorQty, 55);
    // Some members have names other than their fields, so the pairs are worth checking when either
    // side changes: tradeValue goes to tradedValue, hiOpenInterest to dayHighOpenInterest, and
    // priceHighLimit to highExecBand.
    EXPECT_EQ(prices->tradedValue, 9000);
    EXPECT_EQ(prices->offExchangeVolume, 20);
    EXPECT_EQ(prices->offExchangeValue, 200);
    EXPECT_EQ(prices->dayHighOpenInterest, 70);
    EXPECT_EQ(prices->dayLowOpenInterest, 60);
    EXPECT_EQ(prices->highExecBand, 11);
    EXPECT_EQ(prices->lowExecBand, 9);
    expectSymbol(prices->symbolId, 31, 4);
    // The end time is kept as the text that was sent; it is not parsed into a date.
    EXPECT_EQ(prices->auctionEndTime, "15:30:00");
    EXPECT_EQ(prices->fundingRate, 0.0001);
    EXPECT_EQ(prices->markPrice, 10.3);
    EXPECT_EQ(prices->nextFundingTime, 1'700'003'600'000);
}

// Three rules for values that are missing or make no sense: the date falls back to 0, an empty
// text counts as not sent, and a side with no enumerator is dropped.
TEST(InstrumentPricesMessageDecoder, MissingTimeIsZeroAndEmptyOrUnknownValuesStayAbsent) {
    const auto prices = InstrumentPricesMessageDecoder::decode(*MessageFactory(MessageID::instrumentPrices)
                                                                    .text(FieldID::auctionEndTime, "")
                                                                    .int32(FieldID::remainingQtySide, 2)
                                                                    .build());
    // Of the two, date is a plain 0 when missing, while fundingRate below stays absent.
    EXPECT_EQ(prices->date, 0);
    EXPECT_FALSE(prices->auctionEndTime);
    EXPECT_FALSE(prices->remainingQtySide);
    EXPECT_FALSE(prices->fundingRate);
    expectSymbol(prices->symbolId, 0, 0);
}

// The response gets its date at the moment of decoding, so it can't be compared with a fixed
// number. Reading the clock before and after gives a range it must fall into.
TEST(SubscribeResponseMessageDecoder, FieldsResultsAndTheTimeOfDecoding) {
    // Has to be read before decode runs; taken later, it could exceed the date in the response.
    const auto before = dateNow();
    const auto response = SubscribeResponseMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::subscribeResponse)
                          .int32(FieldID::requestId, -7)
                          .int32(FieldID::delayPeriod, 15)
                          .boolean(FieldID::isDataSource, true)
                          .group(GroupType::fieldSubscribe,
                                 [](MessageFactory& g) {
                                     g.int32(FieldID::groupId, 3)
                                         .int32(FieldID::subscriptionType, 2)
                                         .int16(FieldID::errorCode, 4)
                                         .boolean(FieldID::isSnapshot, true);
                                 })
                          .group(GroupType::fieldSubscribe,
                                 [](MessageFactory& g) { g.int32(FieldID::subscriptionType, 1); })
                          .build()));
    EXPECT_EQ(response->requestId, -7);
    EXPECT_EQ(response->quoteDelay, 15);
    EXPECT_TRUE(response->isDataSource);
    // No ids were sent and symbolID is absent here, whereas the price messages above give an id of
    // zeros in the same case.
    EXPECT_FALSE(response->symbolID);
    ASSERT_EQ(response->group.size(), 2u);
    EXPECT_EQ(response->group[0].groupId, 3);
    // Kind and status come from separate fields: subscriptionType 2 gives quoteLevel2, and
    // errorCode 4 gives level2Denied.
    EXPECT_EQ(response->group[0].subscriptionType, KXSubscriptionType::quoteLevel2);
    EXPECT_EQ(response->group[0].status, KXSubscriptionStatus::level2Denied);
    EXPECT_TRUE(response->group[0].enableSnapshot);
    EXPECT_EQ(response->group[1].subscriptionType, KXSubscriptionType::quoteLevel1);
    // This element carried no error code, which counts as success.
    EXPECT_EQ(response->group[1].status, KXSubscriptionStatus::ok);
    ASSERT_TRUE(response->date);
    // Both bounds include equality, since the clock may not advance between the readings.
    EXPECT_GE(*response->date, before);
    EXPECT_LE(*response->date, dateNow());

    const auto empty =
        SubscribeResponseMessageDecoder::decode(*MessageFactory(MessageID::subscribeResponse).build());
    // Missing numbers become 0 in this message, and the group is an empty list instead of an unset
    // one, so callers can loop over it without a check.
    EXPECT_EQ(empty->requestId, 0);
    EXPECT_EQ(empty->quoteDelay, 0);
    EXPECT_FALSE(empty->isDataSource);
    EXPECT_TRUE(empty->group.empty());
    EXPECT_TRUE(empty->date);
}

// Unknown input falls back to a fixed enumerator here instead of an empty optional: ok for the
// status and none for the kind.
TEST(SubscribeResponseGroupDecoder, StatusAndKindFallBackToOkAndNone) {
    struct Case {
        std::optional<std::int16_t> errorCode;
        KXSubscriptionStatus status;
    };
    // Code 0 means denied, so it must not be read as "no error". No code, -1 and the unlisted 9
    // all end up as ok.
    for (const Case& c : {Case{std::nullopt, KXSubscriptionStatus::ok}, Case{-1, KXSubscriptionStatus::ok},
                          Case{0, KXSubscriptionStatus::denied}, Case{4, KXSubscriptionStatus::level2Denied},
                          Case{6, KXSubscriptionStatus::optionsDenied}, Case{9, KXSubscriptionStatus::ok}}) {
        // Made without a message id, because the group decoder takes a single element and not a
        // whole message.
        MessageFactory element;
        if (c.errorCode)
            element.int16(FieldID::errorCode, *c.errorCode);
        // In the failure text 999 stands for the case where no error code was set.
        EXPECT_EQ(SubscribeResponseGroupDecoder::decode(*element.build()).status, c.status)
            << c.errorCode.value_or(999);
    }
    struct Kind {
        std::int32_t raw;
        KXSubscriptionType type;
    };
    // The kinds that match are 4, 16 and 32, but the number is not treated as a set of flags: 3 is
    // not split into levels 1 and 2, it gives none. The power of two 8 has no case either.
    for (const Kind& k : {Kind{4, KXSubscriptionType::quoteLevel3}, Kind{16, KXSubscriptionType::price},
                          Kind{32, KXSubscriptionType::idbm}, Kind{3, KXSubscriptionType::none},
                          Kind{8, KXSubscriptionType::none}, Kind{-1, KXSubscriptionType::none}}) {
        EXPECT_EQ(SubscribeResponseGroupDecoder::decode(
                      *MessageFactory().int32(FieldID::subscriptionType, k.raw).build())
                      .subscriptionType,
                  k.type)
            << k.raw;
    }
}

// The array follows the order of the elements in the message, and an element with missing fields
// is kept with zeros instead of being skipped.
TEST(CrossRatesMessageDecoder, OneRatePerElementInOrder) {
    const auto rates = CrossRatesMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::crossRatesMessage)
             .group(
                 GroupType::crossRate,
                 [](MessageFactory& r) {
                     // The field assetId becomes assetID1. The second asset is negative, which
                     // checks that the sign survives the wire.
                     r.float64(FieldID::price, 1.09).int32(FieldID::assetId, 2).int32(FieldID::assetID2, -3);
                 })
             .group(GroupType::crossRate, [](MessageFactory& r) { r.int32(FieldID::assetId, 5); })
             .build()));
    ASSERT_EQ(rates->crossRatesArray.size(), 2u);
    EXPECT_EQ(rates->crossRatesArray[0].price, 1.09);
    EXPECT_EQ(rates->crossRatesArray[0].assetID1, 2);
    EXPECT_EQ(rates->crossRatesArray[0].assetID2, -3);
    // A missing price is 0 and so looks like a real rate; code that divides by it has to check
    // first.
    EXPECT_EQ(rates->crossRatesArray[1].price, 0);
    EXPECT_EQ(rates->crossRatesArray[1].assetID1, 5);
    EXPECT_EQ(rates->crossRatesArray[1].assetID2, 0);
    // Without the group the array is empty, and can be read directly because it is not optional.
    EXPECT_TRUE(CrossRatesMessageDecoder::decode(*MessageFactory(MessageID::crossRatesMessage).build())
                    ->crossRatesArray.empty());
}

// Missing ids are -1 in a snapshot, where the price messages use 0, so a check for "no instrument"
// can't be shared between them. Prices and volume that were not sent stay absent.
TEST(SnapshotMessageDecoder, EveryFieldAndMinusOneForAMissingInstrument) {
    const auto snapshot =
        SnapshotMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::snapshotResponse)
                                                         .int64(FieldID::tradableInstrumentId, 8)
                                                         .int32(FieldID::routeId, 2)
                                                         .int32(FieldID::requestId, 11)
                                                         .float64(FieldID::ask, 1.2)
                                                         .float64(FieldID::bid, 1.1)
                                                         .float64(FieldID::bidVolume, 5)
                                                         .float64(FieldID::askVolume, 6)
                                                         .float64(FieldID::lastSize, 1)
                                                         .float64(FieldID::lastPrice, 1.15)
                                                         .float64(FieldID::high, 1.3)
                                                         .float64(FieldID::low, 1.0)
                                                         .float64(FieldID::volume, 500)
                                                         .float64(FieldID::previousClosePrice, 1.05)
                                                         .build()));
    EXPECT_EQ(snapshot->tradableInstrumentId, 8);
    EXPECT_EQ(snapshot->routeID, 2);
    EXPECT_EQ(snapshot->requestID, 11);
    // ask and bid are read back as realAsk and realBid, and the volume fields as sizes: bidVolume
    // 5 becomes bidSize and askVolume 6 becomes askSize.
    EXPECT_EQ(snapshot->realAsk, 1.2);
    EXPECT_EQ(snapshot->realBid, 1.1);
    EXPECT_EQ(snapshot->bidSize, 5);
    EXPECT_EQ(snapshot->askSize, 6);
    EXPECT_EQ(snapshot->lastSize, 1);
    EXPECT_EQ(snapshot->lastPrice, 1.15);
    EXPECT_EQ(snapshot->high, 1.3);
    EXPECT_EQ(snapshot->low, 1.0);
    EXPECT_EQ(snapshot->volume, 500);
    EXPECT_EQ(snapshot->prevClosePrice, 1.05);
    // No date was put into the message, so decoding itself supplies it. The check asks whether it
    // is set, not for its value, which changes from run to run.
    EXPECT_TRUE(snapshot->date);

    const auto empty = SnapshotMessageDecoder::decode(*MessageFactory(MessageID::snapshotResponse).build());
    EXPECT_EQ(empty->tradableInstrumentId, -1);
    EXPECT_EQ(empty->routeID, -1);
    EXPECT_EQ(empty->requestID, -1);
    EXPECT_FALSE(empty->realAsk || empty->realBid || empty->volume);
    // Even a message without any fields gets a date, so a set date says nothing about whether the
    // snapshot has content.
    EXPECT_TRUE(empty->date);
}

} // namespace
} // namespace quantelo
