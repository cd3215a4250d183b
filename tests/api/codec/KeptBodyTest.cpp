// A frequent market-data message keeps its body and makes its records on first
// use. These tests hold such a message to what a message read record by record
// answers, and the decoder's failures to what they are for any other type.
#include "codec/wire/MessageDecoder.h"

#include "WireFrames.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/WireFields.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quantelo {
namespace {

using namespace test;

constexpr int16_t kKeptQuote = static_cast<int16_t>(MessageID::level1Quote);
constexpr int16_t kKeptPackage = static_cast<int16_t>(MessageID::level2QuoteAggregated);
constexpr int16_t kRecordType = 7; // a type read record by record
constexpr int16_t kAskedType = static_cast<int16_t>(MessageID::historyFilesResponse);

std::shared_ptr<Message> decodeKept(const Bytes& frame) {
    MessageDecoder decoder;
    auto result = decoder.decode(frame);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.messages.size(), 1u);
    return result.messages.empty() ? nullptr : result.messages.front();
}

std::optional<MessageCoderError> keptCoderError(const MessageDecoder::Result& result) {
    if (!result.error)
        return std::nullopt;
    const auto* error = std::get_if<MessageCoderError>(&*result.error);
    EXPECT_NE(error, nullptr);
    return error ? std::optional<MessageCoderError>(*error) : std::nullopt;
}

// A result's entries in stream order: a message, or null for the next record
// (a result of read frames alone has no message entries).
std::vector<std::shared_ptr<Message>> streamOf(const MessageDecoder::Result& result) {
    if (result.messages.empty())
        return std::vector<std::shared_ptr<Message>>(result.records.size());
    return result.messages;
}

// A reader of quote frames (and of kAskedType's) as a receiver writes one: the
// bid, found in the pass that checks the body.
using ReadBid = std::optional<double>;
ReadRecord readBidOf(std::span<const uint8_t> body) {
    constexpr auto kBid = static_cast<size_t>(rawValue(FieldID::bid));
    static const std::array<uint8_t, kBid + 1> slots = [] {
        std::array<uint8_t, kBid + 1> table{};
        table.fill(FieldOwner::kNoSlot);
        table[kBid] = 0;
        return table;
    }();
    const uint8_t* bid[1] = {};
    FieldIDCoders::BodyScan scan;
    if (!FieldIDCoders::shared().scanViewCollecting(body.data(), body.size(), scan, slots.data(),
                                                    slots.size(), bid) ||
        (scan.type != kKeptQuote && scan.type != kAskedType))
        return nullptr;
    return std::make_shared<ReadBid>(wire::wireValue<double>(wire::wireKind(kBid), bid[0]));
}

ReadBid bidOf(const ReadRecord& record) { return *std::static_pointer_cast<ReadBid>(record); }

// A result in stream order: "[bid]" for a record ("[-]" without a bid), the
// type of a message ("v" when it keeps its body), and "!error" for a failure.
std::string shapeOf(const MessageDecoder::Result& result) {
    std::string shape;
    size_t record = 0;
    for (const auto& message : streamOf(result)) {
        if (!message) {
            const ReadBid bid = bidOf(result.records.at(record++));
            shape += bid ? "[" + std::to_string(*bid).substr(0, 3) + "]" : std::string("[-]");
        } else {
            shape += std::to_string(message->type()) + (message->hasView() ? "v" : "") + " ";
        }
    }
    EXPECT_EQ(record, result.records.size());
    if (const auto error = keptCoderError(result))
        shape += std::string("!") + error->what() + " ";
    return shape;
}

std::shared_ptr<Message> quoteWithTexts() {
    auto m = makeMessage(kKeptQuote,
                         {Field(FieldID::tradableInstrumentId, int64_t{88'000'123}),
                          Field(FieldID::routeId, int32_t{7}), DateField(FieldID::date, 1'700'000'000'123),
                          Field(FieldID::bid, 1.08421), Field(FieldID::ask, 1.08424),
                          Field(FieldID::bidVolume, 1e6), Field(FieldID::subID, uint16_t{3}),
                          Field(FieldID::bidVenue, int16_t{11}), Field(FieldID::bidId, "LP1"),
                          PasswordField(FieldID::password, "secret"), Field(FieldID::isClosed, true),
                          Field(FieldID::side, int8_t{1}), Field(FieldID::couponRateValue, 2.5f),
                          Field(FieldID::bid, 1.5)}); // a repeated id: the last counts
    return m;
}

std::shared_ptr<Message> packageWithGroups() {
    auto m =
        makeMessage(kKeptPackage, {Field(FieldID::type, int8_t{1}), Field(FieldID::routeId, int32_t{7})});
    for (int i = 0; i < 3; ++i) {
        auto entry = m->addGroup(rawValue(GroupType::price));
        entry->addField(Field(FieldID::price, 1.5 + i));
        entry->addField(Field(FieldID::quoteId, "Q" + std::to_string(i)));
        entry->addField(Field(FieldID::side, int8_t{1}));
    }
    m->addGroup(rawValue(GroupType::crossRate))->addField(Field(FieldID::price, 9.0));
    m->addGroup(rawValue(GroupType::price)); // an empty group
    return m;
}

TEST(KeptBodyTest, AKeptMessageAnswersEveryReadAsTheMessageItCameFrom) {
    for (const auto& built : {quoteWithTexts(), packageWithGroups()}) {
        SCOPED_TRACE(built->type());
        const Bytes frame = frameOf(*built);
        auto received = decodeKept(frame);
        ASSERT_TRUE(received);
        EXPECT_TRUE(received->hasView());
        EXPECT_EQ(received->viewBody().size(), frame.size() - 4);
        EXPECT_EQ(received->type(), built->type());

        // An id the body does not hold is answered without making the records.
        EXPECT_EQ(received->fieldByID(FieldID::requestId), nullptr);
        EXPECT_TRUE(received->hasView());

        EXPECT_EQ(received->fullDescription(), built->fullDescription());
        EXPECT_FALSE(received->hasView());
        EXPECT_TRUE(received->viewBody().empty());
        EXPECT_EQ(received->description(), built->description());
        EXPECT_EQ(received->encode(909, startingProtocolVersion()), frame);
        ASSERT_EQ(received->fields().size(), built->fields().size());
        for (const IField& field : built->fields()) {
            const IField* mine = received->fieldByID(field.id());
            ASSERT_NE(mine, nullptr) << rawValue(field.id());
            EXPECT_EQ(mine->value(), built->fieldByID(field.id())->value());
            EXPECT_EQ(mine->kind(), built->fieldByID(field.id())->kind());
        }
        ASSERT_EQ(received->groupByID().size(), built->groupByID().size());
    }
}

TEST(KeptBodyTest, EveryKindOfReadOrChangeMakesTheRecordsFirst) {
    const Bytes frame = frameOf(*quoteWithTexts());
    const std::vector<std::pair<const char*, std::function<void(Message&)>>> uses = {
        {"a present id", [](Message& m) { EXPECT_EQ(m.getValue<double>(FieldID::bid), 1.5); }},
        {"the groups", [](Message& m) { EXPECT_TRUE(m.groupByID().empty()); }},
        {"a new field",
         [](Message& m) {
             m.addField(Field(FieldID::requestId, int32_t{5}));
             EXPECT_EQ(m.getValue<int32_t>(FieldID::requestId), 5);
             EXPECT_EQ(m.getValue<double>(FieldID::ask), 1.08424);
         }},
        {"a field beside the list",
         [](Message& m) {
             m.setFieldByID(Field(FieldID::requestId, int32_t{6}));
             EXPECT_EQ(m.getValue<int32_t>(FieldID::requestId), 6);
         }},
        {"a new group",
         [](Message& m) {
             m.addGroup(rawValue(GroupType::price));
             EXPECT_EQ(m.groupsForType(GroupType::price)->size(), 1u);
             EXPECT_EQ(m.getValue<int32_t>(FieldID::routeId), 7);
         }},
        {"encoding", [&](Message& m) { EXPECT_EQ(m.encode(909, startingProtocolVersion()), frame); }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        auto received = decodeKept(frame);
        ASSERT_TRUE(received && received->hasView());
        use(*received);
        EXPECT_FALSE(received->hasView());
    }
}

// Bodies a message of a frequent type does not keep: read record by record as
// before, including their failures.
TEST(KeptBodyTest, BodiesWithOtherLayoutsOrFailuresAreReadAsForAnyType) {
    const auto typeField = [](int16_t type) {
        return Bytes{0, 0, static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type)};
    };
    struct Case {
        const char* name;
        Bytes rest; // the body after the leading messageType field
        bool fails;
    };
    const Bytes goodGroup =
        concat({Bytes{0, 74}, bigEndian32(rawValue(GroupType::price)), Bytes{0, 3}, Bytes{0, 200, 1}});
    const std::vector<Case> cases = {
        {"a list of numbers", concat({Bytes{0x02, 0x76}, bigEndian32(1), bigEndian32(42)}), false},
        {"a group inside a group",
         concat({Bytes{0, 74}, bigEndian32(rawValue(GroupType::price)), Bytes{0, 11}, Bytes{0, 74},
                 bigEndian32(rawValue(GroupType::price)), Bytes{0, 0}, Bytes{0, 200, 1}}),
         false},
        {"a second type of another kind", Bytes{0, 0, 0, 7}, false},
        {"a text past the body", Bytes{0, 199, 0, 9, 'a'}, true},
        {"a number past the body", Bytes{0, 187, 1, 2, 3}, true},
        {"a half id", Bytes{0}, true},
        {"an id without a case", Bytes{0x03, 0x8D, 0, 0}, true},
        {"an id past the table", Bytes{0x7F, 0x00, 0}, true},
        {"a group past the body", concat({Bytes{0, 74}, bigEndian32(1), Bytes{0, 40}, Bytes{0, 200, 1}}),
         true},
        {"a group of negative length", concat({Bytes{0, 74}, bigEndian32(1), Bytes{0xFF, 0xFF}}), true},
        {"a long group past the body", concat({Bytes{0x01, 0xBE}, bigEndian32(1), bigEndian32(99)}), true},
        {"a group whose last field runs past it",
         concat({Bytes{0, 74}, bigEndian32(1), Bytes{0, 4}, Bytes{0, 187, 1, 2, 3, 4, 5, 6, 7, 8}}), true},
        {"a good group", goodGroup, false},
    };
    // A market-data type, and a type a decoder was asked to keep.
    for (const int16_t keptType : {kKeptQuote, kAskedType})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(keptType);
            MessageDecoder frequent;
            frequent.keepBodiesOf(kAskedType);
            MessageDecoder other;
            // A decoder whose receiver reads these types' frames itself.
            MessageDecoder reading;
            reading.readFramesOf(kKeptQuote, &readBidOf);
            reading.readFramesOf(kAskedType, &readBidOf);
            // Two frames: the one under test, then a good one that a failure drops.
            const Bytes good = frameOf(kKeptQuote, {Field(FieldID::bid, 1.0)});
            const Bytes tested = rawFrame(concat({typeField(keptType), c.rest}));
            auto mine = frequent.decode(concat({tested, good}));
            auto theirs = other.decode(concat({rawFrame(concat({typeField(kRecordType), c.rest})), good}));
            auto read = reading.decode(concat({tested, good}));
            EXPECT_EQ(mine.error.has_value(), c.fails);
            EXPECT_EQ(keptCoderError(mine), keptCoderError(theirs));
            EXPECT_EQ(keptCoderError(read), keptCoderError(theirs));
            // A reader takes only what would have been kept, and nothing of a
            // chunk that fails.
            const auto readStream = streamOf(read);
            ASSERT_EQ(readStream.size(), theirs.messages.size());
            if (c.fails) {
                EXPECT_TRUE(read.records.empty());
            } else {
                ASSERT_EQ(read.records.size(), c.rest == goodGroup ? 2u : 1u);
                EXPECT_EQ(readStream.front() == nullptr, c.rest == goodGroup);
                EXPECT_EQ(readStream.back(), nullptr);
                EXPECT_EQ(bidOf(read.records.back()), 1.0);
                if (readStream.front()) {
                    EXPECT_EQ(readStream.front()->fullDescription(),
                              mine.messages.front()->fullDescription());
                }
            }
            ASSERT_EQ(mine.messages.size(), theirs.messages.size());
            if (!c.fails) {
                ASSERT_EQ(mine.messages.size(), 2u);
                const Message& first = *mine.messages.front();
                const Message& same = *theirs.messages.front();
                // Only what the decoders read in place is kept.
                EXPECT_EQ(first.hasView(), c.rest == goodGroup);
                // The same records after the leading type, and the same groups.
                ASSERT_EQ(first.fields().size(), same.fields().size());
                for (size_t i = 1; i < first.fields().size(); ++i)
                    EXPECT_EQ(first.fields()[i].description(), same.fields()[i].description()) << i;
                ASSERT_EQ(first.groupByID().size(), same.groupByID().size());
                for (size_t i = 0; i < first.groupByID().size(); ++i)
                    EXPECT_EQ(first.groupByID()[i].fullDescription(), same.groupByID()[i].fullDescription());
            }
        }
}

// Frames a reader reads take their place among the messages, from whole chunks
// and from frames completed across chunks, but not from inside a container
// (nor from a container's content decoded on its own); paused, the reader
// reads nothing.
TEST(KeptBodyTest, AReadersFramesKeepTheirPlaceInTheStream) {
    const Bytes quote = frameOf(kKeptQuote, {Field(FieldID::bid, 2.5)});
    const Bytes stream = concat({frameOf(kRecordType), quote, frameOf(kKeptQuote, {Field(FieldID::ask, 1.0)}),
                                 containerOf(quote), frameOf(kRecordType)});
    MessageDecoder decoder;
    decoder.readFramesOf(kKeptQuote, &readBidOf);
    auto whole = decoder.decode(stream);
    EXPECT_FALSE(whole.error);
    EXPECT_EQ(shapeOf(whole), "7 [2.5][-]1 7 ");
    decoder.recycle(std::move(whole));

    // Byte by byte: every frame is completed from the tail.
    std::string pieces;
    for (const uint8_t byte : stream) {
        auto part = decoder.decode(&byte, 1);
        EXPECT_FALSE(part.error);
        pieces += shapeOf(part);
        decoder.recycle(std::move(part));
    }
    EXPECT_EQ(pieces, "7 [2.5][-]1 7 ");

    // A container's content decoded on its own is no chunk of the connection.
    auto content = decoder.decode(quote, true);
    EXPECT_EQ(shapeOf(content), "1v ");
    decoder.recycle(std::move(content));

    decoder.pauseFrameReaders(true);
    const auto paused = decoder.decode(stream);
    EXPECT_EQ(shapeOf(paused), "7 1v 1v 1 7 ");
}

// Counts the frames offered to it; declines a quote without a bid.
int offeredFrames = 0;
ReadRecord readBidDecliningNone(std::span<const uint8_t> body) {
    ++offeredFrames;
    ReadRecord record = readBidOf(body);
    return record && bidOf(record) ? record : nullptr;
}

TEST(KeptBodyTest, AReaderIsOfferedEachFrameOnce) {
    // Declined first, taken, declined after a taken one: each goes to the
    // reader once, the declined ones then the ordinary road, in their places.
    const Bytes stream = concat({frameOf(kKeptQuote, {Field(FieldID::ask, 1.0)}),
                                 frameOf(kKeptQuote, {Field(FieldID::bid, 2.5)}),
                                 frameOf(kKeptQuote, {Field(FieldID::ask, 3.0)})});
    MessageDecoder decoder;
    decoder.readFramesOf(kKeptQuote, &readBidDecliningNone);
    offeredFrames = 0;
    auto result = decoder.decode(stream);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(offeredFrames, 3);
    ASSERT_EQ(result.messages.size(), 3u);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(bidOf(result.records.front()), 2.5);
    ASSERT_NE(result.messages[0], nullptr);
    EXPECT_EQ(result.messages[0]->type(), kKeptQuote);
    EXPECT_EQ(result.messages[1], nullptr);
    ASSERT_NE(result.messages[2], nullptr);
    EXPECT_EQ(result.messages[2]->type(), kKeptQuote);
}

// A chunk of read frames alone has no message entries; once a message comes,
// the records before it get their places.
TEST(KeptBodyTest, AChunkOfReadFramesAloneHasNoMessageEntries) {
    const Bytes quote = frameOf(kKeptQuote, {Field(FieldID::bid, 2.5)});
    MessageDecoder decoder;
    decoder.readFramesOf(kKeptQuote, &readBidOf);
    const auto alone = decoder.decode(concat({quote, quote}));
    EXPECT_TRUE(alone.messages.empty());
    EXPECT_EQ(alone.records.size(), 2u);
    const auto mixed = decoder.decode(concat({quote, quote, frameOf(kRecordType), quote}));
    ASSERT_EQ(mixed.messages.size(), 4u);
    EXPECT_EQ(shapeOf(mixed), "[2.5][2.5]7 [2.5]");
}

// The connection's road (decodeReused, its result handed back and used again)
// gives what decode() gives, chunk by chunk, however the stream is cut: frames
// readers take or decline, ordinary messages, a container, frames split across
// chunks and a failure in the middle of a chunk.
TEST(KeptBodyTest, AReusedResultAgreesWithADecodedOne) {
    const Bytes taken = frameOf(kKeptQuote, {Field(FieldID::bid, 2.5)});
    const Bytes declined = frameOf(kKeptQuote, {Field(FieldID::ask, 1.0)});
    const Bytes ordinary = frameOf(kRecordType, {Field(FieldID::requestId, int32_t{3})});
    const Bytes failing = rawFrame(Bytes{0, 0, 0, kRecordType, 0x03, 0x8D, 0, 0}); // an id without a case
    const Bytes stream = concat({taken, taken, ordinary, declined, taken, containerOf(taken), failing, taken,
                                 ordinary, taken, taken, declined});
    std::vector<std::vector<size_t>> cuttings = {{stream.size()}, {1}, {7}, {taken.size()}, {3, 40, 1, 90}};
    for (const auto& cutting : cuttings) {
        SCOPED_TRACE(cutting.front());
        MessageDecoder general;
        MessageDecoder reusing;
        for (MessageDecoder* decoder : {&general, &reusing})
            decoder->readFramesOf(kKeptQuote, &readBidDecliningNone);
        std::string generalShape;
        std::string reusedShape;
        int generalOffers = 0;
        int reusedOffers = 0;
        size_t pos = 0;
        for (size_t n = 0; pos < stream.size(); ++n) {
            const size_t size = std::min(cutting[n % cutting.size()], stream.size() - pos);
            offeredFrames = 0;
            auto result = general.decode(stream.data() + pos, size);
            generalOffers += offeredFrames;
            generalShape += shapeOf(result) + "|";
            general.recycle(std::move(result));
            offeredFrames = 0;
            auto reused = reusing.decodeReused(stream.data() + pos, size);
            reusedOffers += offeredFrames;
            ASSERT_TRUE(reused);
            reusedShape += shapeOf(*reused) + "|";
            reusing.recycle(std::move(reused));
            EXPECT_EQ(reusing.tail(), general.tail());
            pos += size;
        }
        EXPECT_EQ(reusedShape, generalShape);
        EXPECT_EQ(reusedOffers, generalOffers);
        // Whole, the stream reads as its frames: the failure drops the rest of
        // its chunk.
        if (cutting.front() == stream.size()) {
            EXPECT_EQ(reusedShape, std::string("[2.5][2.5]7 1v [2.5]1 !") +
                                       MessageCoderError::invalidField(0x038D).what() + " |");
        }
    }

    // Two results of one decoder may be out at once: each holds its own chunk.
    MessageDecoder decoder;
    decoder.readFramesOf(kKeptQuote, &readBidOf);
    auto first = decoder.decodeReused(concat({taken, ordinary}));
    auto second = decoder.decodeReused(taken);
    EXPECT_EQ(shapeOf(*first), "[2.5]7 ");
    EXPECT_EQ(shapeOf(*second), "[2.5]");
    decoder.recycle(std::move(first));
    decoder.recycle(std::move(second));
    auto third = decoder.decodeReused(ordinary);
    EXPECT_EQ(shapeOf(*third), "7 ");
}

TEST(KeptBodyTest, OnlyTheDecoderAskedKeepsTheBodiesOfAnotherType) {
    const Bytes frame = frameOf(kAskedType, {Field(FieldID::requestId, int32_t{3})});
    MessageDecoder asked;
    asked.keepBodiesOf(kAskedType);
    MessageDecoder plain;
    const auto kept = asked.decode(frame);
    const auto made = plain.decode(frame);
    ASSERT_EQ(kept.messages.size(), 1u);
    ASSERT_EQ(made.messages.size(), 1u);
    EXPECT_TRUE(kept.messages.front()->hasView());
    EXPECT_FALSE(made.messages.front()->hasView());
    EXPECT_EQ(kept.messages.front()->type(), kAskedType);
    EXPECT_EQ(kept.messages.front()->getValue<int32_t>(FieldID::requestId), 3);
}

} // namespace
} // namespace quantelo
