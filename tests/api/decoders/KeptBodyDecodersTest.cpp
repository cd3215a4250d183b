// The market-data decoders, and the history answer's reader, read a received
// message's kept body in place. For
// every frame here, that reading must give what reading the message's records
// gives: the same fields, the last of a repeated id, absent values for fields
// of another layout, the empty text for bytes that are not UTF-8.
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/quotes/PriceMessageDecoders.h"
#include "decoders/quotes/QuoteMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <span>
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

// A quote reader of `type` takes the frame when `reads` says so, and the quote
// it makes is the quote the message road decodes from the frame's message.
void expectReadsLikeMessageRoad(const char* name, const Bytes& frame, std::int16_t type, bool reads,
                                std::uint64_t leftIds = 0) {
    SCOPED_TRACE(name);
    const auto read = QuoteMessageDecoder::readFrame({frame.data() + 4, frame.size() - 4}, type, leftIds);
    EXPECT_EQ(read != nullptr, reads);
    if (!read)
        return;
    MessageDecoder decoder;
    auto result = decoder.decode(frame);
    ASSERT_FALSE(result.error);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(keptMembersOf(*read), keptMembersOf(*QuoteMessageDecoder::decode(*result.messages.front())));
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

Bytes keptFrameOf(const MessageFactory& factory) {
    return factory.build()->encode(908, startingProtocolVersion());
}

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
    MessageFactory full = test::fullQuote(MessageID::level1Quote);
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

// A quote connection reads level 1 and level 4 frames straight into quotes
// (readFrame). Each frame it reads must give the quote the message road gives;
// each it declines goes that road, where a broken one fails as for any type.
TEST(KeptBodyDecodersTest, QuotesReadFromTheirFramesAsFromTheirMessages) {
    constexpr auto kLevel1 = static_cast<std::int16_t>(MessageID::level1Quote);
    constexpr auto kLevel4 = static_cast<std::int16_t>(MessageID::level4Quote);
    constexpr std::uint64_t kLeftIds = FieldOwner::idMaskBit(rawValue(FieldID::requestId));
    MessageFactory full = test::fullQuote(MessageID::level1Quote);
    MessageFactory repeated(MessageID::level4Quote);
    repeated.float64(FieldID::bid, 1.1)
        .text(FieldID::bidId, "LP1")
        .secret(FieldID::password, "not read")
        .float64(FieldID::bid, 2.2)
        .boolean(FieldID::isClosed, true)
        .float32(FieldID::couponRateValue, 2.5f)
        .int32(FieldID::routeId, 4);
    MessageFactory answer(MessageID::level1Quote);
    answer.int32(FieldID::requestId, 12).float64(FieldID::bid, 1.5);
    MessageFactory retyped(MessageID::level1Quote);
    retyped.float64(FieldID::bid, 1.5).int16(FieldID::messageType, kLevel4);
    MessageFactory withGroup(MessageID::level1Quote);
    withGroup.float64(FieldID::bid, 1.5).group(GroupType::price, [](MessageFactory& g) {
        g.float64(FieldID::bid, 9.0);
    });
    MessageFactory withList(MessageID::level1Quote);
    withList.float64(FieldID::bid, 1.5).int32s(FieldID::messageCodes, {1, 2});
    // A text that runs past the body.
    Bytes pastTheEnd = keptFrameOf(MessageFactory(MessageID::level1Quote));
    const Bytes overlong = {0, 199, 0, 9, 'a'};
    pastTheEnd.insert(pastTheEnd.end(), overlong.begin(), overlong.end());
    pastTheEnd[3] = static_cast<std::uint8_t>(pastTheEnd.size() - 4);

    struct Case {
        const char* name;
        Bytes frame;
        std::int16_t type; // the reader's type
        bool read;
    };
    const std::vector<Case> cases = {
        {"every field", keptFrameOf(full), kLevel1, true},
        {"repeated ids and fields it does not read", keptFrameOf(repeated), kLevel4, true},
        {"a text that is not UTF-8", withBadKeptText(keptFrameOf(full), FieldID::bidId), kLevel1, true},
        {"no field", keptFrameOf(MessageFactory(MessageID::level1Quote)), kLevel1, true},
        {"an answer to a request", keptFrameOf(answer), kLevel1, false},
        {"a last type of another kind", keptFrameOf(retyped), kLevel1, false},
        {"a level 4 quote for a level 1 reader", keptFrameOf(repeated), kLevel1, false},
        {"a group", keptFrameOf(withGroup), kLevel1, true},
        {"a list of numbers", keptFrameOf(withList), kLevel1, false},
        {"a text past the body", pastTheEnd, kLevel1, false},
    };
    for (const Case& c : cases)
        expectReadsLikeMessageRoad(c.name, c.frame, c.type, c.read, kLeftIds);
}

// The reader keeps the layouts of bodies it checked and checks a body of a kept
// layout's length by that layout's words: every change of an id or of the type
// must still give what the message road gives.
TEST(KeptBodyDecodersTest, ABodyLikeAKeptOneIsCheckedByItsIds) {
    constexpr auto kLevel1 = static_cast<std::int16_t>(MessageID::level1Quote);
    MessageFactory quote(MessageID::level1Quote);
    quote.float64(FieldID::bid, 1.1).float64(FieldID::ask, 1.2).int32(FieldID::routeId, 3);
    const Bytes first = keptFrameOf(quote);
    // The bid's id follows the 4-byte frame length and the 4-byte type field.
    const auto withIdAt8 = [&first](std::uint16_t id) {
        Bytes frame = first;
        frame[8] = static_cast<std::uint8_t>(id >> 8);
        frame[9] = static_cast<std::uint8_t>(id);
        return frame;
    };
    Bytes retyped = first;
    retyped[7] = static_cast<std::uint8_t>(MessageID::level4Quote);
    struct Case {
        const char* name;
        Bytes frame;
        bool read;
    };
    const std::vector<Case> cases = {
        {"the first", first, true},
        {"the same ids, other values",
         keptFrameOf(MessageFactory(MessageID::level1Quote)
                         .float64(FieldID::bid, 2.1)
                         .float64(FieldID::ask, 2.2)
                         .int32(FieldID::routeId, 4)),
         true},
        {"an id without a case", withIdAt8(0x038D), false},
        {"another id of the same width", withIdAt8(static_cast<std::uint16_t>(FieldID::bidVolume)), true},
        {"the first again", first, true},
        {"an id of another width", withIdAt8(static_cast<std::uint16_t>(FieldID::subID)), false},
        {"another type", retyped, false},
    };
    for (const Case& c : cases)
        expectReadsLikeMessageRoad(c.name, c.frame, kLevel1, c.read);
    // The type is read again each time: the level 4 reader takes the last one.
    EXPECT_TRUE(QuoteMessageDecoder::readFrame({retyped.data() + 4, retyped.size() - 4},
                                               static_cast<std::int16_t>(MessageID::level4Quote)));
}

// The reader keeps the layouts of several recent bodies, texts included, and
// checks a body by the kept layout of its length: its ids and its texts'
// lengths. Frames of one length but other layouts, read in turn, must each
// give what the message road gives.
TEST(KeptBodyDecodersTest, BodiesLikeAnyKeptLayoutAreCheckedByTheirWords) {
    constexpr auto kLevel1 = static_cast<std::int16_t>(MessageID::level1Quote);
    const auto quote = [] { return MessageFactory(MessageID::level1Quote); };
    const Bytes bidSide = keptFrameOf(quote().float64(FieldID::bid, 1.1).float64(FieldID::bidVolume, 5));
    const Bytes askSide = keptFrameOf(quote().float64(FieldID::ask, 1.2).float64(FieldID::askVolume, 6));
    // A text of six letters, then the bid's id at body offset 14.
    const Bytes withText = keptFrameOf(quote().text(FieldID::bidId, "ABCDEF").float64(FieldID::bid, 1.5));
    const Bytes otherLetters = keptFrameOf(quote().text(FieldID::bidId, "UVWXYZ").float64(FieldID::bid, 2.5));
    // The same length and the bid's id at offset 14, inside a longer text.
    const Bytes longerText = keptFrameOf(quote().text(FieldID::bidId, std::string("ABCDEF\0\xBB"
                                                                                  "ABCDEFGH",
                                                                                  16)));
    // The first text's length word says 7: the walk would end inside the bid.
    Bytes lengthChanged = withText;
    lengthChanged[11] = 7;
    const Bytes shorterText = keptFrameOf(quote().text(FieldID::bidId, "ABC").float64(FieldID::bid, 1.5));
    struct Case {
        const char* name;
        const Bytes& frame;
        bool read;
    };
    const std::vector<Case> cases = {
        {"a bid and its size", bidSide, true},
        {"an ask and its size: the same length", askSide, true},
        {"the bid again", bidSide, true},
        {"the ask again", askSide, true},
        {"a text", withText, true},
        {"another text of the same length", otherLetters, true},
        {"a longer text with the bid's id where the bid was", longerText, true},
        {"a text's length changed", lengthChanged, false},
        {"a shorter text", shorterText, true},
        {"the first text again", withText, true},
        {"the bid again, after them all", bidSide, true},
    };
    for (const Case& c : cases)
        expectReadsLikeMessageRoad(c.name, c.frame, kLevel1, c.read);
}

// The kept layouts must never change what a body reads as. Over a generated
// stream of quotes (fields present or absent, in any order, repeated, texts of
// many lengths: bodies below, inside and above the lengths layouts are kept
// for) and copies of its frames with bytes changed or cut off, read in turn
// so that most bodies meet a kept layout of their length, the reader takes
// exactly the bodies the general check takes, each read as the message road
// reads it.
TEST(KeptBodyDecodersTest, GeneratedAndChangedBodiesReadAsTheGeneralCheckSays) {
    constexpr auto kLevel1 = static_cast<std::int16_t>(MessageID::level1Quote);
    std::mt19937 random(20261219);
    const auto oneIn = [&random](unsigned n) { return random() % n == 0; };
    const auto letters = [&random](std::size_t n) {
        std::string text(n, 'A');
        for (char& c : text)
            c = static_cast<char>('A' + random() % 26);
        return text;
    };
    std::vector<Bytes> frames;
    // Few enough that most bodies find their layout kept.
    for (int n = 0; n < 40; ++n) {
        MessageFactory quote(MessageID::level1Quote);
        const int fields = static_cast<int>(random() % 12);
        for (int f = 0; f < fields; ++f) {
            switch (random() % 11) {
            case 0: quote.float64(FieldID::bid, 1.08 + n); break;
            case 1: quote.float64(FieldID::ask, 1.09 + n); break;
            case 2: quote.float64(FieldID::bidVolume, 1e5 * n); break;
            case 3: quote.float64(FieldID::askVolume, 2e5 * n); break;
            case 4: quote.date(FieldID::date, 1'700'000'000'000 + n); break;
            case 5: quote.uint16(FieldID::subID, static_cast<std::uint16_t>(n)); break;
            case 6: quote.int64(FieldID::tradableInstrumentId, 88'000'100 + n % 8); break;
            case 7: quote.int32(FieldID::routeId, 7 + n % 2); break;
            case 8: quote.int16(FieldID::bidVenue, static_cast<std::int16_t>(n % 20)); break;
            case 9: quote.int16(FieldID::askVenue, static_cast<std::int16_t>(n % 19)); break;
            default: quote.text(FieldID::bidId, letters(oneIn(4) ? random() % 120 : random() % 13)); break;
            }
        }
        frames.push_back(keptFrameOf(quote));
    }
    // A frame with some bytes of its body changed, or with its body cut short.
    const auto changed = [&](Bytes frame) {
        const std::size_t body = frame.size() - 4;
        if (body > 0 && oneIn(5)) {
            frame.resize(frame.size() - 1 - random() % std::min<std::size_t>(body, 6));
        } else {
            for (unsigned k = 1 + random() % 2; k > 0 && body > 0; --k) {
                const std::size_t at = 4 + random() % body;
                const std::uint8_t values[] = {0, 1, 2, 3, 0xBB, static_cast<std::uint8_t>(random())};
                frame[at] = values[random() % std::size(values)];
            }
        }
        const auto length = static_cast<std::uint32_t>(frame.size() - 4);
        for (int i = 0; i < 4; ++i)
            frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        return frame;
    };
    int read = 0;
    int declined = 0;
    for (int step = 0; step < 6000; ++step) {
        const Bytes& base = frames[random() % frames.size()];
        const Bytes frame = oneIn(2) ? changed(base) : base;
        const std::span<const std::uint8_t> body(frame.data() + 4, frame.size() - 4);
        FieldIDCoders::BodyScan scan;
        const bool passes =
            FieldIDCoders::shared().scanView(body.data(), body.size(), scan) && scan.type == kLevel1;
        const auto quote = QuoteMessageDecoder::readFrame(body, kLevel1);
        ASSERT_EQ(quote != nullptr, passes) << "step " << step;
        if (!quote) {
            ++declined;
            continue;
        }
        ++read;
        MessageDecoder decoder;
        auto result = decoder.decode(frame);
        ASSERT_FALSE(result.error) << "step " << step;
        ASSERT_EQ(result.messages.size(), 1u);
        Message& message = *result.messages.front();
        (void)message.fields(); // read by its records, not in place
        ASSERT_FALSE(message.hasView());
        ASSERT_EQ(keptMembersOf(*quote), keptMembersOf(*QuoteMessageDecoder::decode(message)))
            << "step " << step;
    }
    // Both ways were taken often.
    EXPECT_GT(read, 2000);
    EXPECT_GT(declined, 500);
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

// A history answer as a history connection's decoder keeps it, and as any
// other decoder reads it.
KeptReadings decodeHistoryTwice(const Bytes& frame) {
    KeptReadings out;
    for (auto* target : {&out.kept, &out.records}) {
        MessageDecoder decoder;
        if (target == &out.kept)
            decoder.keepBodiesOf(static_cast<std::int16_t>(MessageID::historyFilesResponse));
        auto result = decoder.decode(frame);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.messages.size(), 1u);
        if (!result.messages.empty())
            *target = result.messages.front();
    }
    if (out.kept && out.records) {
        EXPECT_TRUE(out.kept->hasView());
        EXPECT_FALSE(out.records->hasView());
    }
    return out;
}

auto keptMembersOf(const QuoteBarGroup& b) {
    return std::tuple(b.timestamp, b.open, b.high, b.low, b.prevClose, b.ask, b.bid, b.price, b.size,
                      b.askSize, b.bidSize, b.barsType, b.sessionType, b.ticks, b.volume, b.bidVolume,
                      b.askVolume, b.tradeType, b.sessionPeriodType, b.openInterest, b.sourceBuyerSellerId,
                      b.subID, b.subIDDate);
}

auto keptMembersOf(const HistoryAnswerDecoder::Head& h) {
    return std::tuple(h.requestId, h.responceEnd, h.depthLimitReached);
}

std::vector<QuoteBarGroup> historyBarsOf(const Message& answer) {
    std::vector<QuoteBarGroup> bars;
    HistoryAnswerDecoder::forEachBar(answer, [&bars](const QuoteBarGroup& bar) { bars.push_back(bar); });
    return bars;
}

TEST(KeptBodyDecodersTest, HistoryAnswersReadInPlaceAsFromTheirRecords) {
    MessageFactory full(MessageID::historyFilesResponse);
    full.int32(FieldID::requestId, 7).boolean(FieldID::quoteHistoryDepthLimitReached, true);
    full.group(GroupType::quoteBar, [](MessageFactory& bar) {
        bar.date(FieldID::timestamp, 1'700'000'000'000)
            .float64(FieldID::open, 1.1)
            .float64(FieldID::high, 1.3)
            .float64(FieldID::low, 1.0)
            .float64(FieldID::previousClosePrice, 1.2)
            .float64(FieldID::ask, 1.25)
            .float64(FieldID::bid, 1.15)
            .float64(FieldID::price, 1.2)
            .int64(FieldID::size, 5'000'000'000)
            .int32(FieldID::askSize, 30)
            .int32(FieldID::bidSize, -40)
            .int8(FieldID::barsType, 2)
            .int32(FieldID::sessionType, 3)
            .int64(FieldID::ticks, 42)
            .float64(FieldID::volume, 1250)
            .float64(FieldID::bidVolume, 600)
            .float64(FieldID::askVolume, 650)
            .int8(FieldID::type, 4)
            .int8(FieldID::sessionPeriodType, -5)
            .int64(FieldID::openInterest, 77)
            .int32(FieldID::sourceBuyerSellerId, 0x00070009)
            .uint16(FieldID::subID, 65535)
            .date(FieldID::subIDDate, 1'700'000'060'000);
    });
    // A group of another type between the bars, a repeated id, a text the
    // reader does not know, and an empty bar.
    full.group(GroupType::crossRate, [](MessageFactory& other) { other.float64(FieldID::open, 9); })
        .group(GroupType::quoteBar,
               [](MessageFactory& bar) {
                   bar.float64(FieldID::open, 2.0)
                       .text(FieldID::quoteId, "q")
                       .float64(FieldID::open, 2.5)
                       .int64(FieldID::ticks, -1);
               })
        .group(GroupType::quoteBar, [](MessageFactory&) {})
        .boolean(FieldID::responceEnd, true);
    MessageFactory repeatedHead(MessageID::historyFilesResponse);
    repeatedHead.int32(FieldID::requestId, 1)
        .boolean(FieldID::responceEnd, true)
        .int32(FieldID::requestId, 2);
    const std::vector<std::pair<const char*, Bytes>> frames = {
        {"every bar field, other groups, a repeated id", keptFrameOf(full)},
        {"a repeated head field", keptFrameOf(repeatedHead)},
        {"no field", keptFrameOf(MessageFactory(MessageID::historyFilesResponse))},
    };
    for (const auto& [name, frame] : frames) {
        SCOPED_TRACE(name);
        const KeptReadings two = decodeHistoryTwice(frame);
        ASSERT_TRUE(two.kept && two.records);
        const auto inPlace = historyBarsOf(*two.kept);
        const auto fromRecords = historyBarsOf(*two.records);
        EXPECT_EQ(keptMembersOf(HistoryAnswerDecoder::decodeHead(*two.kept)),
                  keptMembersOf(HistoryAnswerDecoder::decodeHead(*two.records)));
        EXPECT_TRUE(two.kept->hasView()); // reading in place made no records
        ASSERT_EQ(inPlace.size(), fromRecords.size());
        for (size_t i = 0; i < inPlace.size(); ++i)
            EXPECT_EQ(keptMembersOf(inPlace[i]), keptMembersOf(fromRecords[i])) << "bar " << i;
    }
    const KeptReadings fullAnswer = decodeHistoryTwice(keptFrameOf(full));
    const auto bars = historyBarsOf(*fullAnswer.kept);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].size, 5e9);
    EXPECT_EQ(bars[0].subID, 65535);
    EXPECT_EQ(bars[1].open, 2.5);
    EXPECT_FALSE(bars[2].timestamp);
    EXPECT_EQ(keptMembersOf(HistoryAnswerDecoder::decodeHead(*fullAnswer.kept)), std::tuple(7, true, true));
    EXPECT_EQ(HistoryAnswerDecoder::decodeHead(*decodeHistoryTwice(keptFrameOf(repeatedHead)).kept).requestId,
              2);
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
