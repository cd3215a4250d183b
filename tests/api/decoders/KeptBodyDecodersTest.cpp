// The market-data decoders read a received message's kept body in place. For
// every frame here, that reading must give what reading the message's records
// gives: the same fields, the last of a repeated id, absent values for fields
// of another layout, the empty text for bytes that are not UTF-8.
#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/quotes/QuoteMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace quantelo {
namespace {

using test::MessageFactory;

// The frame decoded twice: once kept as its body, once with its records made.
struct KeptReadings {
    std::shared_ptr<Message> kept;
    std::shared_ptr<Message> records;
};

KeptReadings decodeKeptTwice(const Bytes& frame) {
    KeptReadings out;
    for (auto* target : {&out.kept, &out.records}) {
        MessageDecoder decoder;
        auto result = decoder.decode(frame);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.messages.size(), 1u);
        if (!result.messages.empty())
            *target = result.messages.front();
    }
    if (out.kept && out.records) {
        EXPECT_TRUE(out.kept->hasView());
        (void)out.records->fields();
        EXPECT_FALSE(out.records->hasView());
    }
    return out;
}

auto keptMembersOf(const QuoteMessage& q) {
    return std::tuple(q.symbolId, q.bid, q.ask, q.bidSize, q.askSize, q.date, q.subID, q.bidVenue,
                      q.askVenue);
}

auto keptMembersOf(const Level2QuoteMessage& e) {
    return std::tuple(e.symbolId, e.price, e.size, e.side, e.source, e.quoteId, e.date, e.isClosed,
                      e.sourceID, e.numberOfOrders, e.mdOrderId, e.prevMDOrderID, e.quoteType);
}

void expectSameKeptPackages(const Level2QuotePackageMessage& a, const Level2QuotePackageMessage& b) {
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.symbolId, b.symbolId);
    ASSERT_EQ(a.bids.size(), b.bids.size());
    ASSERT_EQ(a.asks.size(), b.asks.size());
    for (size_t i = 0; i < a.bids.size(); ++i)
        EXPECT_EQ(keptMembersOf(a.bids[i]), keptMembersOf(b.bids[i])) << "bid " << i;
    for (size_t i = 0; i < a.asks.size(); ++i)
        EXPECT_EQ(keptMembersOf(a.asks[i]), keptMembersOf(b.asks[i])) << "ask " << i;
}

Bytes keptFrameOf(const MessageFactory& factory) { return factory.build()->encode(908); }

// A text field whose bytes are not UTF-8, appended to an encoded frame.
Bytes withBadKeptText(Bytes frame, FieldID id) {
    const Bytes field = {
        static_cast<uint8_t>(rawValue(id) >> 8), static_cast<uint8_t>(rawValue(id)), 0, 2, 0xC3, 0x28};
    frame.insert(frame.end(), field.begin(), field.end());
    const auto length = static_cast<uint32_t>(frame.size() - 4);
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return frame;
}

void fillKeptEntry(MessageFactory& entry, int n) {
    entry.float64(FieldID::price, 99.5 + n)
        .float64(FieldID::volume, 7)
        .text(FieldID::source, "NYSE")
        .text(FieldID::quoteId, "q-" + std::to_string(n))
        .date(FieldID::date, 1'700'000'000'000 + n)
        .boolean(FieldID::isClosed, n % 2 == 0)
        .int16(FieldID::sourceId, 42)
        .int8(FieldID::side, static_cast<std::int8_t>(n % 3))
        .int64(FieldID::tradableInstrumentId, 5)
        .int32(FieldID::routeId, 9)
        .int32(FieldID::numberOfOrders, 3)
        .int32(FieldID::mdOrderId, -8)
        .int32(FieldID::prevMdOrderId, 41)
        .int8(FieldID::quoteType, 1);
}

TEST(KeptBodyDecodersTest, QuotesReadInPlaceAsFromTheirRecords) {
    MessageFactory full(MessageID::level1Quote);
    full.float64(FieldID::bid, 1.1)
        .float64(FieldID::ask, 1.2)
        .float64(FieldID::bidVolume, 1000)
        .float64(FieldID::askVolume, 2000)
        .date(FieldID::date, 1'700'000'000'123)
        .uint16(FieldID::subID, 65535)
        .int64(FieldID::tradableInstrumentId, 5'000'000'001)
        .int32(FieldID::routeId, 3)
        .int16(FieldID::bidVenue, 11)
        .int16(FieldID::askVenue, -12);
    MessageFactory repeated(MessageID::level4Quote);
    repeated.float64(FieldID::bid, 1.1)
        .text(FieldID::bidId, "LP1")
        .float64(FieldID::bid, 2.2)
        .int32(FieldID::routeId, 4);
    const std::vector<std::pair<const char*, Bytes>> frames = {
        {"every field", keptFrameOf(full)},
        {"a repeated id and a text it does not read", keptFrameOf(repeated)},
        {"no field", keptFrameOf(MessageFactory(MessageID::level1Quote))},
    };
    for (const auto& [name, frame] : frames) {
        SCOPED_TRACE(name);
        const KeptReadings two = decodeKeptTwice(frame);
        ASSERT_TRUE(two.kept && two.records);
        const auto inPlace = QuoteMessageDecoder::decode(*two.kept);
        EXPECT_TRUE(two.kept->hasView()); // reading in place made no records
        EXPECT_EQ(keptMembersOf(*inPlace), keptMembersOf(*QuoteMessageDecoder::decode(*two.records)));
    }
    EXPECT_EQ(QuoteMessageDecoder::decode(*decodeKeptTwice(keptFrameOf(repeated)).kept)->bid, 2.2);
}

TEST(KeptBodyDecodersTest, DepthEntriesAndPackagesReadInPlaceAsFromTheirRecords) {
    MessageFactory entry(MessageID::level2Quote);
    fillKeptEntry(entry, 1);
    const Bytes badTexts =
        withBadKeptText(withBadKeptText(keptFrameOf(entry), FieldID::quoteId), FieldID::source);
    for (const Bytes& frame : {keptFrameOf(entry), badTexts}) {
        const KeptReadings two = decodeKeptTwice(frame);
        ASSERT_TRUE(two.kept && two.records);
        const auto inPlace = Level2QuoteMessageDecoder::decode(*two.kept);
        EXPECT_EQ(keptMembersOf(*inPlace), keptMembersOf(*Level2QuoteMessageDecoder::decode(*two.records)));
    }
    const auto bad = Level2QuoteMessageDecoder::decode(*decodeKeptTwice(badTexts).kept);
    EXPECT_EQ(bad->quoteId, "");
    EXPECT_EQ(bad->source, "");

    MessageFactory package(MessageID::level2QuoteAggregated);
    package.int8(FieldID::type, 0).int64(FieldID::tradableInstrumentId, 7).int32(FieldID::routeId, 3);
    for (int n = 0; n < 7; ++n) {
        package.group(GroupType::price, [n](MessageFactory& e) { fillKeptEntry(e, n); });
        if (n == 3) // a group of another type between the entries, and an empty entry
            package.group(GroupType::crossRate, [](MessageFactory& e) { e.int8(FieldID::side, 1); })
                .group(GroupType::price, [](MessageFactory&) {});
    }
    const Bytes empty = keptFrameOf(MessageFactory(MessageID::level2QuoteAggregated));
    for (const Bytes& frame : {keptFrameOf(package), empty}) {
        const KeptReadings two = decodeKeptTwice(frame);
        ASSERT_TRUE(two.kept && two.records);
        const auto inPlace = Level2QuotePackageMessageDecoder::decode(*two.kept);
        EXPECT_TRUE(two.kept->hasView());
        expectSameKeptPackages(*inPlace, *Level2QuotePackageMessageDecoder::decode(*two.records));
    }
    const auto decoded =
        Level2QuotePackageMessageDecoder::decode(*decodeKeptTwice(keptFrameOf(package)).kept);
    EXPECT_EQ(decoded->bids.size(), 2u); // entries 1 and 4
    EXPECT_EQ(decoded->asks.size(), 2u); // entries 2 and 5
}

// Groups with a 4-byte length, as older protocol versions send them.
TEST(KeptBodyDecodersTest, LongGroupsOfAPackageAreReadInPlace) {
    const Bytes body = {
        0,    0,    0, 111,                   // messageType level2QuoteAggregated
        0x01, 0xBE, 0, 0,   0, 7, 0, 0, 0, 7, // longGroup price, 7 bytes
        0,    200,  1,                        // side bid
        0,    199,  0, 0,                     // quoteId ""
        0,    74,   0, 0,   0, 7, 0, 3,       // group price, 3 bytes
        0,    200,  2,                        // side ask
    };
    Bytes frame = {0, 0, 0, static_cast<uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    const KeptReadings two = decodeKeptTwice(frame);
    ASSERT_TRUE(two.kept && two.records);
    const auto inPlace = Level2QuotePackageMessageDecoder::decode(*two.kept);
    EXPECT_EQ(inPlace->bids.size(), 1u);
    EXPECT_EQ(inPlace->asks.size(), 1u);
    expectSameKeptPackages(*inPlace, *Level2QuotePackageMessageDecoder::decode(*two.records));
}

} // namespace
} // namespace quantelo
