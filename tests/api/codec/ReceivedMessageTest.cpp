// Received messages keep their records in their own allocation, sized from the
// frame (or from the last frame of the same type and length), and look ids up
// directly or through an index built once. These tests hold that storage to
// the behaviour of a message built field by field.
#include "codec/wire/MessageDecoder.h"

#include "WireFrames.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

using namespace test;

constexpr FieldID kShortA = static_cast<FieldID>(82);  // int16
constexpr FieldID kShortB = static_cast<FieldID>(308); // int16
constexpr FieldID kShortC = static_cast<FieldID>(405); // int16
constexpr FieldID kIntA = FieldID::requestId;          // int32
constexpr FieldID kIntB = FieldID::instrumentId;       // int32

std::shared_ptr<Message> decodeOne(MessageDecoder& decoder, const Bytes& frame) {
    auto result = decoder.decode(frame);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.messages.size(), 1u);
    return result.messages.empty() ? nullptr : result.messages.front();
}

// The same records, ids, order and values, and the same answer to every lookup.
void expectSameAsBuilt(const Message& received, const Message& built) {
    ASSERT_EQ(received.fields().size(), built.fields().size());
    for (size_t i = 0; i < built.fields().size(); ++i) {
        EXPECT_EQ(received.fields()[i].id(), built.fields()[i].id()) << i;
        EXPECT_EQ(received.fields()[i].value(), built.fields()[i].value()) << i;
    }
    for (const IField& field : built.fields()) {
        const IField* mine = received.fieldByID(field.id());
        const IField* theirs = built.fieldByID(field.id());
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(mine->value(), theirs->value()) << rawValue(field.id());
    }
    EXPECT_EQ(received.fieldByID(FieldID::bid), nullptr);
}

// Many records out of id order, with repeated ids, on both sides of the size
// at which lookups switch from a direct search to an index.
TEST(ReceivedMessageTest, LookupsFindTheLastRecordOfEachIdAtEverySize) {
    for (int count : {1, 2, 31, 32, 33, 40, 200}) {
        SCOPED_TRACE(count);
        auto built = makeMessage(7);
        const FieldID ids[] = {kIntB, kShortC, kIntA, kShortA, kShortB};
        for (int i = 0; i < count; ++i) {
            const FieldID id = ids[(i * 3) % 5];
            if (id == kIntA || id == kIntB) {
                built->addField(Field(id, int32_t{1000 + i}));
            } else {
                built->addField(Field(id, static_cast<int16_t>(i)));
            }
        }
        MessageDecoder decoder;
        auto received = decodeOne(decoder, frameOf(*built));
        ASSERT_TRUE(received);
        EXPECT_EQ(received->type(), 7);
        expectSameAsBuilt(*received, *built);

        // Records added after reading are found as in a built message, also
        // when they carry the container past the direct-search size.
        for (int i = 0; i < 40; ++i) {
            received->addField(Field(kShortB, static_cast<int16_t>(-i)));
            built->addField(Field(kShortB, static_cast<int16_t>(-i)));
            ASSERT_EQ(received->getValue<int16_t>(kShortB), static_cast<int16_t>(-i));
        }
        received->setFieldByID(Field(kShortA, int16_t{4242}));
        EXPECT_EQ(received->getValue<int16_t>(kShortA), 4242);
        EXPECT_EQ(received->fields().size(), built->fields().size());
    }
}

// Frames of one type and length but with different numbers of records: the
// size kept from the last such frame is only a guess, never a limit.
TEST(ReceivedMessageTest, FramesOfOneTypeAndLengthWithDifferentRecordCounts) {
    auto three =
        makeMessage(11, {Field(kShortA, int16_t{1}), Field(kShortB, int16_t{2}), Field(kShortC, int16_t{3})});
    auto two = makeMessage(11, {Field(kIntA, int32_t{10}), Field(kIntB, int32_t{20})});
    ASSERT_EQ(frameOf(*three).size(), frameOf(*two).size());

    MessageDecoder decoder;
    std::vector<std::shared_ptr<Message>> kept;
    for (const auto* source : {three.get(), two.get(), three.get(), three.get(), two.get()}) {
        auto received = decodeOne(decoder, frameOf(*source));
        ASSERT_TRUE(received);
        expectSameAsBuilt(*received, *source);
        kept.push_back(received);
    }
    // Earlier messages are untouched by the later ones.
    expectSameAsBuilt(*kept[0], *three);
    expectSameAsBuilt(*kept[1], *two);
}

// Messages outlive their decoder and the result lists handed back to it.
TEST(ReceivedMessageTest, MessagesOutliveTheDecoderAndRecycledResults) {
    auto source = makeMessage(21, {Field(FieldID::bidId, std::string(100, 'x')), Field(kIntA, int32_t{5})});
    const Bytes stream = concat({frameOf(*source), frameOf(*source), frameOf(*source)});
    std::vector<std::shared_ptr<Message>> kept;
    {
        MessageDecoder decoder;
        for (size_t at = 0; at < stream.size(); at += 50) {
            const size_t end = std::min(stream.size(), at + 50);
            auto result = decoder.decode(stream.data() + at, end - at);
            ASSERT_FALSE(result.error);
            kept.insert(kept.end(), result.messages.begin(), result.messages.end());
            decoder.recycle(std::move(result));
        }
    }
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& message : kept) {
        expectSameAsBuilt(*message, *source);
    }
}

} // namespace
} // namespace quantelo
