// What one received frame may cost: its nested containers share one inflate
// budget, and the messages they carry one memory budget.
#include "WireFrames.h"
#include "codec/wire/CodecLimits.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"

#include <gtest/gtest.h>

#include <zstd.h>

#include <functional>

namespace quantelo {
namespace {

using namespace test;

const MessageCoderError* coderError(const MessageDecoder::Result& r) {
    return r.error ? std::get_if<MessageCoderError>(&*r.error) : nullptr;
}

// A container whose content is zstd-compressed (algorithm byte 1).
Bytes zstdContainerOf(const Bytes& content) {
    Bytes packed(ZSTD_compressBound(content.size()));
    const size_t size = ZSTD_compress(packed.data(), packed.size(), content.data(), content.size(), 1);
    EXPECT_FALSE(ZSTD_isError(size));
    packed.resize(size);
    // messageType 432, then compressedData (525): length, algorithm, bytes.
    return rawFrame(concat({Bytes{0x00, 0x00, 0x01, 0xB0, 0x02, 0x0D},
                            bigEndian32(static_cast<int32_t>(size)), Bytes{0x01}, packed}));
}

// Each inner container inflates to a little over half the frame limit: one
// fits, two inside one received frame do not, wherever they sit.
TEST(MessageDecoderBudgetTest, NestedContainersShareOneInflateBudget) {
    const auto half = static_cast<size_t>(kMaxFrameBytes / 2 + 1'000'000);
    const Bytes big = frameOf(5, {Field(FieldID::rawBytes, Bytes(half, 0))});
    const struct {
        const char* name;
        std::function<Bytes(const Bytes&)> wrap;
    } algorithms[] = {{"zlib", containerOf}, {"zstd", zstdContainerOf}};
    for (const auto& algorithm : algorithms) {
        SCOPED_TRACE(algorithm.name);
        const Bytes inner = algorithm.wrap(big);
        {
            MessageDecoder d;
            auto r = d.decode(concat({frameOf(10), algorithm.wrap(concat({inner, inner})), frameOf(11)}));
            ASSERT_NE(coderError(r), nullptr);
            EXPECT_EQ(coderError(r)->kind, MessageCoderError::Kind::incorrectDecompression);
            // As with any failure, what came before it is kept and the rest
            // of the chunk is dropped.
            ASSERT_EQ(r.messages.size(), 2u);
            EXPECT_EQ(r.messages[0]->type(), 10);
            EXPECT_EQ(r.messages[1]->type(), 5);
        }
        {
            // One level deeper still draws on the same budget.
            MessageDecoder d;
            auto r = d.decode(algorithm.wrap(concat({inner, algorithm.wrap(inner)})));
            ASSERT_NE(coderError(r), nullptr);
            EXPECT_EQ(coderError(r)->kind, MessageCoderError::Kind::incorrectDecompression);
        }
        {
            // Every received frame has a budget of its own.
            MessageDecoder d;
            auto r = d.decode(concat({algorithm.wrap(inner), algorithm.wrap(inner)}));
            EXPECT_FALSE(r.error);
            ASSERT_EQ(r.messages.size(), 2u);
            for (const auto& m : r.messages) {
                ASSERT_NE(m->getIf<Bytes>(FieldID::rawBytes), nullptr);
                EXPECT_EQ(m->getIf<Bytes>(FieldID::rawBytes)->size(), half);
            }
        }
    }
}

// A few hundred bytes of nested compressed tiny frames stand for millions of
// messages: decoding stops once their memory passes the limit, with the
// frame failed, instead of taking gigabytes.
TEST(MessageDecoderBudgetTest, NestedTinyMessagesStopAtTheMemoryLimit) {
    Bytes tiny;
    const Bytes one = frameOf(7);
    for (int i = 0; i < 100'000; ++i) {
        tiny.insert(tiny.end(), one.begin(), one.end());
    }
    // 800,000 bytes of content in each inner container, 2,000,000 messages in all.
    const Bytes inner = containerOf(tiny);
    Bytes inners;
    for (int i = 0; i < 20; ++i) {
        inners.insert(inners.end(), inner.begin(), inner.end());
    }
    const Bytes bomb = containerOf(inners);
    ASSERT_LT(bomb.size(), 4'000u);

    MessageDecoder d;
    auto r = d.decode(concat({frameOf(10), bomb, frameOf(11)}));
    ASSERT_NE(coderError(r), nullptr);
    EXPECT_EQ(coderError(r)->kind, MessageCoderError::Kind::incorrectDecompression);
    EXPECT_GT(r.messages.size(), 1u);
    EXPECT_LT(r.messages.size(), 200'000u);
    EXPECT_EQ(r.messages.front()->type(), 10);
    EXPECT_NE(r.messages.back()->type(), 11);
}

// A few bytes of compressed content can stand for millions of small messages;
// what they would take is counted as they are read. A small memory limit
// shows the rule: each kind of dense content fails once past it.
TEST(MessageDecoderBudgetTest, MessagesInContainersShareOneMemoryBudget) {
    const DecodeLimits limits{kMaxFrameBytes, 1'000'000};
    auto tinyFrames = [](int count) {
        Bytes content;
        const Bytes one = frameOf(7);
        for (int i = 0; i < count; ++i) {
            content.insert(content.end(), one.begin(), one.end());
        }
        return content;
    };
    auto manyFields = [](int count) {
        auto m = makeMessage(8);
        for (int i = 0; i < count; ++i) {
            m->addField(Field(FieldID::orderId, int64_t{i}));
        }
        return frameOf(*m);
    };
    auto manyGroups = [](int count) {
        auto m = makeMessage(9);
        for (int i = 0; i < count; ++i) {
            m->addGroup(3)->addField(Field(FieldID::orderId, int64_t{i}));
        }
        return frameOf(*m);
    };
    auto emptyTexts = [](int count) {
        return frameOf(6, {Field(FieldID::keyboardLetters, std::vector<std::string>(count))});
    };
    const struct {
        const char* name;
        Bytes within;
        Bytes past;
        size_t pastMessages;
    } cases[] = {
        {"tiny messages", tinyFrames(1'000), tinyFrames(20'000), 20'000},
        {"many fields", manyFields(2'000), manyFields(40'000), 1},
        {"many groups", manyGroups(1'000), manyGroups(20'000), 1},
        {"many empty texts", emptyTexts(5'000), emptyTexts(100'000), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDecoder d(limits);
        auto fits = d.decode(containerOf(c.within));
        EXPECT_FALSE(fits.error);
        EXPECT_FALSE(fits.messages.empty());

        auto refused = d.decode(concat({frameOf(10), containerOf(c.past)}));
        ASSERT_NE(coderError(refused), nullptr);
        EXPECT_EQ(coderError(refused)->kind, MessageCoderError::Kind::incorrectDecompression);
        ASSERT_FALSE(refused.messages.empty());
        EXPECT_EQ(refused.messages[0]->type(), 10);
        EXPECT_LT(refused.messages.size(), 1 + c.pastMessages);

        // The same frame sent plain is not a container's content: only the
        // frame size limit applies to it.
        auto plain = d.decode(c.past);
        EXPECT_FALSE(plain.error);
    }
}

} // namespace
} // namespace quantelo
