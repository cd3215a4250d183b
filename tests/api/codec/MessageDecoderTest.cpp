/*
 * Feeds hand-made frames to a MessageDecoder and checks which messages come out, which error kind
 * is reported and which bytes stay pending as the tail. Control runs the same way throughout:
 * bytes are built, decode() is called once or several times on one decoder, and the Result and
 * tail are compared. The tail is the state carried between calls, so the order of calls on one
 * decoder matters. An error does not empty the Result: messages decoded before it are still
 * delivered, and the tests check both together.
 */
#include "codec/wire/MessageDecoder.h"

#include "WireFrames.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "platform/QueueAffinity.h"

#include <gtest/gtest.h>

#include <random>

namespace quantelo {
namespace {

using namespace test;

// Keeps the decoding order, so one comparison covers the number of messages as well as their
// sequence.
std::vector<int16_t> typesOf(const MessageDecoder::Result& r) {
    std::vector<int16_t> types;
    for (const auto& m : r.messages) {
        types.push_back(m->type());
    }
    return types;
}

// Null means either no error or an error of another alternative, such as ZstdError, so callers
// assert non-null before reading the kind. The pointer refers into r and must not outlive it or
// survive a reassignment of it.
const MessageCoderError* resultCoderError(const MessageDecoder::Result& r) {
    return r.error ? std::get_if<MessageCoderError>(&*r.error) : nullptr;
}

// The range is half open, so slice(b, 0, k) and slice(b, k, b.size()) together give b with no byte
// lost or doubled.
Bytes slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(to));
}

TEST(MessageDecoderTest, CutsFramesAcrossChunks) {
    const Bytes a = frameOf(42, {Field(FieldID::orderId, int64_t{7})});
    const Bytes b = frameOf(43);
    const Bytes c = frameOf(44, {Field(FieldID::price, 1.25)});

    {
        SCOPED_TRACE("one whole frame");
        MessageDecoder d;
        auto r = d.decode(a);
        EXPECT_EQ(typesOf(r), std::vector<int16_t>{42});
        EXPECT_FALSE(r.error);
        EXPECT_FALSE(d.tail());
        ASSERT_NE(r.messages[0]->fieldByID(FieldID::orderId), nullptr);
        EXPECT_EQ(r.messages[0]->sequenceID(), 0);
    }
    {
        SCOPED_TRACE("split after 2 bytes of the length");
        MessageDecoder d;
        // Two bytes are less than the 4-byte length, so the decoder cannot yet know the frame's
        // size. It has to keep them without an error and join them with the next chunk.
        auto r = d.decode(slice(a, 0, 2));
        EXPECT_TRUE(r.messages.empty());
        EXPECT_FALSE(r.error);
        EXPECT_EQ(d.tail(), slice(a, 0, 2));
        r = d.decode(slice(a, 2, a.size()));
        EXPECT_EQ(typesOf(r), std::vector<int16_t>{42});
        EXPECT_FALSE(d.tail());
    }
    {
        SCOPED_TRACE("two and a half frames");
        MessageDecoder d;
        // Frame c takes 18 bytes: 4 of length, 4 of messageType and 10 of price. Half of it is 9
        // bytes, so the cut falls inside the price field's 2-byte id, after a complete length.
        const Bytes chunk = concat({a, b, slice(c, 0, c.size() / 2)});
        auto r = d.decode(chunk);
        EXPECT_EQ(typesOf(r), (std::vector<int16_t>{42, 43}));
        EXPECT_EQ(d.tail(), slice(c, 0, c.size() / 2));
        r = d.decode(slice(c, c.size() / 2, c.size()));
        EXPECT_EQ(typesOf(r), std::vector<int16_t>{44});
        EXPECT_FALSE(d.tail());
    }
    {
        SCOPED_TRACE("a lone zero length waits");
        MessageDecoder d;
        // The length alone is not judged. The same four bytes become an error in the next block,
        // once anything follows them.
        auto r = d.decode(bigEndian32(0));
        EXPECT_TRUE(r.messages.empty());
        EXPECT_FALSE(r.error);
        EXPECT_EQ(d.tailSize(), 4u);
    }
    {
        SCOPED_TRACE("a zero length followed by more bytes has no type");
        MessageDecoder d;
        auto r = d.decode(concat({bigEndian32(0), a}));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectParsingMsgFieldID);
        EXPECT_FALSE(d.tail());
    }
    {
        SCOPED_TRACE("a negative length fails even with bytes enough");
        MessageDecoder d;
        // 0x80000000 read as a signed length is -2147483648. The two whole frames behind it rule
        // out the other explanation, that the decoder is merely waiting for more input.
        auto r = d.decode(concat({Bytes{0x80, 0, 0, 0}, a, a}));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectParsingLenght);
    }
}

TEST(MessageDecoderTest, MessageTypeRange) {
    struct Case {
        int16_t type;
        bool passes;
    };
    // The accepted range is 0 to 1500 with both ends included. The cases sit on each edge and one
    // step outside it, plus the lowest int16 value.
    for (const Case c :
         {Case{0, true}, Case{1500, true}, Case{1501, false}, Case{-1, false}, Case{-32768, false}}) {
        SCOPED_TRACE(c.type);
        MessageDecoder d;
        auto r = d.decode(frameOf(c.type));
        if (c.passes) {
            EXPECT_EQ(typesOf(r), std::vector<int16_t>{c.type});
            EXPECT_FALSE(r.error);
        } else {
            EXPECT_TRUE(r.messages.empty());
            ASSERT_NE(resultCoderError(r), nullptr);
            EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectParsingMsgFieldID);
        }
    }
    // No messageType field at all.
    MessageDecoder d;
    // This message carries only orderId. A missing type is reported with the same kind as a type
    // out of range.
    auto m = std::make_shared<Message>();
    m->addField(Field(FieldID::orderId, int64_t{1}));
    auto r = d.decode(frameOf(*m));
    ASSERT_NE(resultCoderError(r), nullptr);
    EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectParsingMsgFieldID);
}

TEST(MessageDecoderTest, UnknownFieldIdsFailWithTheirId) {
    struct Case {
        uint16_t wire;
        int payload;
    };
    // The error carries the id as a signed 16-bit number, so 0x8000 comes back as -32768 and
    // 0xFFFF as -1. Having a FieldID enumerator does not make an id valid on the wire: 909 is
    // notSupportedIndex and -1 is undefined, and both are refused.
    const Case cases[] = {{905, 905}, {906, 906}, {909, 909}, {0x8000, -32768}, {0xFFFF, -1}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.wire);
        const Bytes body = {
            0x00, 0x00, 0x00, 0x2A, static_cast<uint8_t>(c.wire >> 8), static_cast<uint8_t>(c.wire),
            0x01, 0x02};
        MessageDecoder d;
        auto r = d.decode(rawFrame(body));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::invalidField);
        EXPECT_EQ(resultCoderError(r)->fieldId, c.payload);
        EXPECT_FALSE(d.tail());
    }
}

TEST(MessageDecoderTest, ValueRunningPastTheFrameFails) {
    // orderId (wire 18) is 8 bytes long; the frame says only 4 follow it.
    const Bytes body = {0x00, 0x00, 0x00, 0x2A, 0x00, 0x12, 1, 2, 3, 4};
    MessageDecoder d;
    // The buffer does hold four more bytes, but they belong to the next frame. The value must be
    // bounded by its own frame's length, not by the end of the chunk.
    auto r = d.decode(concat({rawFrame(body), frameOf(42)}));
    ASSERT_NE(resultCoderError(r), nullptr);
    EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectParsingLenght);
}

TEST(MessageDecoderTest, Containers) {
    const Bytes three = concat({frameOf(1), frameOf(2), frameOf(3)});
    {
        SCOPED_TRACE("three frames take the container's place");
        MessageDecoder d;
        auto r = d.decode(concat({frameOf(10), containerOf(three), frameOf(11)}));
        EXPECT_EQ(typesOf(r), (std::vector<int16_t>{10, 1, 2, 3, 11}));
        EXPECT_FALSE(r.error);
    }
    {
        SCOPED_TRACE("a container inside a container");
        MessageDecoder d;
        auto r = d.decode(
            containerOf(concat({frameOf(1), containerOf(concat({frameOf(2), frameOf(3)})), frameOf(4)})));
        EXPECT_EQ(typesOf(r), (std::vector<int16_t>{1, 2, 3, 4}));
        EXPECT_FALSE(r.error);
    }
    {
        SCOPED_TRACE("stray bytes at the end of the content");
        MessageDecoder d;
        d.setTail(std::nullopt);
        // Three bytes cannot hold a length. At the end of a received chunk they would wait as a
        // tail, but a container's content is complete, so nothing could ever finish them and they
        // count as a failure.
        auto r = d.decode(concat({frameOf(10), containerOf(concat({three, Bytes{0, 0, 1}})), frameOf(11)}));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::invalidTail);
        // What was decoded before the failure is kept; what follows is dropped.
        EXPECT_EQ(typesOf(r), (std::vector<int16_t>{10, 1, 2, 3}));
        EXPECT_FALSE(d.tail());
    }
    {
        SCOPED_TRACE("an incomplete frame in the content");
        MessageDecoder d;
        const Bytes f = frameOf(5, {Field(FieldID::orderId, int64_t{9})});
        // One byte is missing from the only frame inside. The decoder must not keep it as a tail,
        // because the next chunk continues the outer stream and not this content.
        auto r = d.decode(containerOf(slice(f, 0, f.size() - 1)));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::invalidTail);
    }
    {
        SCOPED_TRACE("a zstd failure is passed on as it is");
        MessageDecoder d;
        // The fields are messageType 432 and compressedData (525) with length 4 and algorithm byte
        // 1 for zstd. The four bytes after that do not form a zstd frame.
        const Bytes body = {0x00, 0x00, 0x01, 0xB0, 0x02, 0x0D, 0, 0, 0, 4, 0x01, 0xDE, 0xAD, 0xBE, 0xEF};
        auto r = d.decode(concat({frameOf(10), rawFrame(body)}));
        EXPECT_EQ(typesOf(r), std::vector<int16_t>{10});
        ASSERT_TRUE(r.error);
        // The error variant holds ZstdError here, so resultCoderError() would return null for this
        // result.
        EXPECT_TRUE(std::holds_alternative<ZstdError>(*r.error));
    }
    {
        SCOPED_TRACE("a container without content");
        MessageDecoder d;
        // A message of type 432 without compressedData is an error and is not handed out as an
        // ordinary message.
        auto r = d.decode(frameOf(432));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectDecompression);
    }
}

TEST(MessageDecoderTest, FailureKeepsEarlierMessagesAndDropsTheTail) {
    MessageDecoder d;
    const Bytes good = frameOf(42);
    const Bytes bad = rawFrame({0x00, 0x00, 0x05, 0xDD}); // type 1501
    auto r = d.decode(slice(good, 0, 3));
    EXPECT_TRUE(r.messages.empty());
    // The chunk completes the pending frame, then hits the bad one. The last good frame is
    // complete too, yet it is dropped with the rest, so 42 is expected once and not twice.
    r = d.decode(concat({slice(good, 3, good.size()), bad, good}));
    EXPECT_EQ(typesOf(r), std::vector<int16_t>{42});
    ASSERT_NE(resultCoderError(r), nullptr);
    EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::incorrectParsingMsgFieldID);
    EXPECT_FALSE(d.tail());
    // The next chunk starts afresh.
    r = d.decode(good);
    EXPECT_EQ(typesOf(r), std::vector<int16_t>{42});
    EXPECT_FALSE(r.error);
}

TEST(MessageDecoderTest, TailSizeLimit) {
    // A pending frame that claims more than it will ever get.
    Bytes pending = bigEndian32(60'000'000);
    // Resizing keeps the four length bytes and pads with zeros to exactly 50,000,000, the largest
    // tail still accepted. The claimed frame would need 60,000,004 bytes, so it stays incomplete
    // in every call below.
    pending.resize(50'000'000, 0);
    {
        MessageDecoder d;
        d.setTail(pending);
        auto r = d.decode(Bytes(10, 0));
        EXPECT_FALSE(r.error);
        EXPECT_EQ(d.tailSize(), 50'000'010u);
        // The limit is checked against the tail already held, before new bytes join it. The first
        // call started at 50,000,000 and passed, growing the tail to 50,000,010; this one starts
        // above the limit and fails without adding its ten bytes.
        r = d.decode(Bytes(10, 0));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::invalidTail);
        EXPECT_EQ(d.tailSize(), 50'000'010u);
    }
    {
        pending.push_back(0);
        MessageDecoder d;
        d.setTail(pending);
        auto r = d.decode(frameOf(42));
        ASSERT_NE(resultCoderError(r), nullptr);
        EXPECT_EQ(resultCoderError(r)->kind, MessageCoderError::Kind::invalidTail);
        EXPECT_TRUE(r.messages.empty());
        // Unlike a parsing failure, this one leaves the tail in place, so every later decode fails
        // too.
        EXPECT_EQ(d.tailSize(), 50'000'001u);
        // It stays so until the owner clears it.
        EXPECT_TRUE(d.decode(frameOf(42)).error);
        d.setTail(std::nullopt);
        EXPECT_EQ(typesOf(d.decode(frameOf(42))), std::vector<int16_t>{42});
    }
}

TEST(MessageDecoderTest, RandomChunkingGivesTheSameMessages) {
    std::mt19937 random(20261216);
    Bytes stream;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        // With i below 300 the types are 0 to 299, so none of these messages is taken for a
        // container (432).
        auto m = makeMessage(
            static_cast<int16_t>(i % 1500),
            {Field(FieldID::orderId, int64_t{i}), Field(FieldID::price, i * 0.5),
             Field(FieldID::comment, std::string(static_cast<std::size_t>(random() % 3000), 'x'))});
        const Bytes f = frameOf(*m);
        if (i % 50 == 7) {
            // Every so often the same message arrives inside a container.
            const Bytes c = containerOf(f);
            stream.insert(stream.end(), c.begin(), c.end());
        } else {
            stream.insert(stream.end(), f.begin(), f.end());
        }
        // The container itself is never expected, only the message inside it. The description
        // lists the type and fields, so comparing texts compares content as well as order.
        expected.push_back(m->description());
    }
    for (int round = 0; round < 5; ++round) {
        MessageDecoder d;
        std::vector<std::string> got;
        std::size_t pos = 0;
        while (pos < stream.size()) {
            // Round 0 uses chunks of 1 to 8 bytes, which often split the 4-byte length itself;
            // later rounds use up to 4000 bytes, enough for several frames at once. The minimum
            // keeps the last chunk inside the stream.
            const std::size_t n =
                std::min<std::size_t>(stream.size() - pos, 1 + random() % (round == 0 ? 8 : 4000));
            auto r = d.decode(stream.data() + pos, n);
            ASSERT_FALSE(r.error);
            for (const auto& m : r.messages) {
                got.push_back(m->description());
            }
            pos += n;
        }
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(d.tail());
    }
}

// A connection's decoder is bound to the connection's queue: decoding anywhere
// else stops the program in builds with queue checks.
TEST(MessageDecoderTest, BoundDecoderDecodesOnlyOnItsQueue) {
    if (!QUANTELO_QUEUE_CHECKS) {
        GTEST_SKIP() << "queue checks are compiled out";
    }
    // The threadsafe style runs the test binary again for the death check instead of relying on a
    // bare fork, which would copy only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Bytes frame = frameOf(42);
    auto queue = std::make_shared<SerialQueue>("test.receive");
    MessageDecoder d;
    EXPECT_EQ(typesOf(d.decode(frame)), std::vector<int16_t>{42}); // unbound: any thread

    d.bindToQueue(queue);
    MessageDecoder::Result onQueue;
    // The result is read right after this call, which relies on sync() returning only when the
    // block has finished.
    queue->sync([&] { onQueue = d.decode(frame); });
    EXPECT_EQ(typesOf(onQueue), std::vector<int16_t>{42});
    EXPECT_DEATH(d.decode(frame), "must run on queue \"test.receive\"");
}

} // namespace
} // namespace quantelo
