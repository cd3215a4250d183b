/*
 * Checks the fields MessageBuilder writes for a request for history files and for a check whether
 * history has changed. A SymbolID carries two instrument ids: the request picks one by the
 * continuous flag, while the change check writes the tradable one even for a continuous symbol.
 * Optional arguments add fields or leave them out, and numbers too wide for their wire field make
 * the builder throw instead of being cut.
 */
#include "MessageBuilderTestHelpers.h"

#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"

namespace quantelo {
namespace {

using namespace buildertest;

const Date kStart = dateFromMilliseconds(1'600'000'000'000);
// The trailing 999 milliseconds must come back in endTime, so rounding to whole seconds would fail
// the test.
const Date kEnd = dateFromMilliseconds(1'600'086'400'999);

TEST(MessageBuilderHistoryTest, ContinuousInstrumentWithEveryOption) {
    MessageBuilder builder;
    // Route 4 and instrument 77 reach the request; the tradable id 123456 is not among the
    // expected fields, because the symbol is continuous.
    const SymbolID continuous(4, 123456, true, 77);
    auto request = builder.historyFilesRequest(continuous, 31, 8, 3, kStart, kEnd, QuoteBarType::trade, 15,
                                               500, 2, true);
    expectFields(*request, {{FieldID::messageType, int16_t{403}},
                            {FieldID::sortOrder, int8_t{2}},
                            {FieldID::quotesLimit, int32_t{500}},
                            {FieldID::showExtendedSession, true},
                            {FieldID::maxFieldIndex, int32_t{908}},
                            {FieldID::protocolId, std::string("1.14")},
                            {FieldID::startTime, int64_t{1'600'000'000'000}},
                            {FieldID::endTime, int64_t{1'600'086'400'999}},
                            {FieldID::mode, int32_t{4}},
                            {FieldID::accountId, int32_t{31}},
                            {FieldID::userId, int32_t{8}},
                            {FieldID::barsType, int8_t{1}},
                            {FieldID::historyPeriodType, int16_t{3}},
                            {FieldID::clientType, int32_t{18}},
                            {FieldID::requestId, int32_t{15}},
                            {FieldID::routeId, int32_t{4}},
                            {FieldID::instrumentId, int32_t{77}}});
    expectRoundTrip(*request);
}

TEST(MessageBuilderHistoryTest, NoOptionsStartsWithMaxFieldIndexAndEndsWithTheTradable) {
    MessageBuilder builder;
    // The -1 leaves out requestId. With 0 for limit and sort order and no session flag, nothing
    // precedes maxFieldIndex. A null bar type is still written, as -1.
    auto request = builder.historyFilesRequest(SymbolID(4, 123456), 31, 8, 0, kStart, kEnd,
                                               QuoteBarType::null, -1, 0, 0, std::nullopt);
    const auto ids = fieldIDs(*request);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids.front(), FieldID::maxFieldIndex);
    EXPECT_EQ(ids.back(), FieldID::tradableInstrumentId);
    EXPECT_EQ(request->fieldByID(FieldID::requestId), nullptr);
    EXPECT_EQ(request->fieldByID(FieldID::instrumentId), nullptr);
    EXPECT_EQ(getInt8(*request, FieldID::barsType), -1);
    EXPECT_EQ(getInt64(*request, FieldID::tradableInstrumentId), 123456);
    expectRoundTrip(*request);
}

TEST(MessageBuilderHistoryTest, ValuesWiderThanTheirFieldsAreRefused) {
    MessageBuilder builder;
    const SymbolID symbol(4, 1);
    // 2^32 needs 33 bits; cut to 32 it would become a harmless-looking 0, so the builder has to
    // check before it narrows.
    const int64_t wide32 = int64_t{1} << 32;
    auto build = [&](int64_t account, int64_t user, int64_t period, int64_t requestID, int64_t limit,
                     int64_t sort) {
        return builder.historyFilesRequest(symbol, account, user, period, kStart, kEnd, QuoteBarType::bid,
                                           requestID, limit, sort, std::nullopt);
    };
    // Each call has one value out of range and 1 elsewhere, which ties the throw to that argument.
    // The period is an int16, so 40000 exceeds 32767; the sort order is an int8, so 128 exceeds
    // 127.
    EXPECT_THROW(build(wide32, 1, 1, 1, 1, 1), MessageBuilderError);
    EXPECT_THROW(build(1, wide32, 1, 1, 1, 1), MessageBuilderError);
    EXPECT_THROW(build(1, 1, 40000, 1, 1, 1), MessageBuilderError);
    EXPECT_THROW(build(1, 1, 1, wide32, 1, 1), MessageBuilderError);
    EXPECT_THROW(build(1, 1, 1, 1, wide32, 1), MessageBuilderError);
    EXPECT_THROW(build(1, 1, 1, 1, 1, 128), MessageBuilderError);
    // The limits themselves are accepted: -32768 is the lowest int16 and 127 the highest int8.
    EXPECT_NO_THROW(build(-1, -1, -32768, 0, 1, 127));
    EXPECT_THROW(builder.historyChangedRange(symbol, QuoteBarType::ask, wide32, 1, 0), MessageBuilderError);
}

TEST(MessageBuilderHistoryTest, ChangeCheckAlwaysNamesTheTradable) {
    MessageBuilder builder;
    // The same continuous symbol as in the first test, yet here 123456 is written and not 77.
    auto check =
        builder.historyChangedRange(SymbolID(4, 123456, true, 77), QuoteBarType::askBid, 31, 5, 9001);
    expectFields(*check, {{FieldID::messageType, int16_t{437}},
                          {FieldID::routeId, int32_t{4}},
                          {FieldID::tradableInstrumentId, int64_t{123456}},
                          {FieldID::barsType, int8_t{3}},
                          {FieldID::historyPeriodType, int16_t{5}},
                          {FieldID::accountId, int32_t{31}},
                          {FieldID::lastHistoryChangeSequenceNum, int64_t{9001}}});
    expectRoundTrip(*check);
}

} // namespace
} // namespace quantelo
