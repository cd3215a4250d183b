// A short, bounded form of the decoder's fuzzing that runs with every build:
// damaged streams, random bytes and the fuzzing seeds, cut into random chunks
// with a fixed seed. Nothing may escape, hang or corrupt the decoder's state.
#include "WireFrames.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace quantelo {
namespace {

using namespace test;

// Feeds the bytes in random chunks and checks what must always hold.
void feedChecked(const Bytes& input, std::mt19937& random) {
    MessageDecoder decoder;
    std::size_t sinceFailure = 0;
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t n = std::min<std::size_t>(input.size() - pos, 1 + random() % 1500);
        MessageDecoder::Result r = decoder.decode(input.data() + pos, n);
        pos += n;
        sinceFailure += n;
        for (const auto& m : r.messages) {
            ASSERT_NE(m, nullptr);
            ASSERT_LE(static_cast<uint16_t>(m->type()), 1500);
            (void)m->description();
        }
        if (r.error) {
            sinceFailure = 0;
            ASSERT_FALSE(decoder.tail());
        } else {
            // Only bytes received since the last failure can be pending.
            ASSERT_LE(decoder.tailSize(), sinceFailure);
        }
    }
}

Bytes validStream(std::mt19937& random) {
    Bytes stream;
    for (int i = 0; i < 12; ++i) {
        const Bytes f = frameOf(static_cast<int16_t>(random() % 1501),
                                {Field(FieldID::orderId, int64_t{i}), Field(FieldID::price, 0.5 * i),
                                 Field(FieldID::comment, std::string(random() % 64, 'c'))});
        const Bytes piece = i % 4 == 3 ? containerOf(concat({f, frameOf(7)})) : f;
        stream.insert(stream.end(), piece.begin(), piece.end());
    }
    return stream;
}

TEST(MessageDecoderRobustnessTest, DamagedStreamsAreRefusedCleanly) {
    std::mt19937 random(5150);
    std::vector<Bytes> originals;
    for (int i = 0; i < 16; ++i) {
        originals.push_back(validStream(random));
    }
    for (int round = 0; round < 3000; ++round) {
        Bytes stream = originals[random() % originals.size()];
        switch (round % 4) {
        case 0: // flip a few bytes
            for (int k = 0; k < 1 + static_cast<int>(random() % 8); ++k) {
                stream[random() % stream.size()] ^= static_cast<uint8_t>(1 + random() % 255);
            }
            break;
        case 1: // cut it short
            stream.resize(random() % stream.size());
            break;
        case 2: // insert garbage somewhere
            stream.insert(stream.begin() + static_cast<long>(random() % stream.size()), 1 + random() % 16,
                          static_cast<uint8_t>(random()));
            break;
        default: // whole random bytes
            for (auto& b : stream) {
                b = static_cast<uint8_t>(random());
            }
            break;
        }
        SCOPED_TRACE(round);
        feedChecked(stream, random);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(MessageDecoderRobustnessTest, FuzzingSeeds) {
    std::mt19937 random(77);
    const auto corpus = sourceRoot() / "fuzz" / "corpus" / "message_decoder";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        feedChecked(bytes.size() > 2 ? Bytes(bytes.begin() + 2, bytes.end()) : bytes, random);
        ++files;
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace quantelo
