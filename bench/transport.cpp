// Stream decoder throughput.
//  - LargeFrame/1024 against LargeFrame/0: one ~10 MB frame fed in 1 KiB chunks
//    or in one piece; the chunked run should cost under 1.2 times the other.
//  - Level1QuoteStream: level-1 quote frames in 1 KiB chunks, messages/s.
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/TypedFieldAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace quantelo;

// Times the message decoder on bytes encoded beforehand. Two builders make the input once per
// process, one as a single large frame and one as 20,000 small frames laid end to end. Both
// benchmarks hand it to a shared feeding routine, which cuts it into chunks and adds up the
// messages that the decode calls return. Each iteration starts with a new decoder, so no half-read
// frame passes from one iteration to the next.
Bytes largeFrame() {
    Message m;
    addMessageType(m, 2);
    const std::string text(40, 'q');
    // 10 + 10 + 44 bytes per round: about 10 MB in all.
    for (int i = 0; i < 164'000; ++i) {
        setInt64(m, FieldID::orderId, i);
        setDouble(m, FieldID::price, i * 0.25);
        setString(m, FieldID::comment, text);
    }
    return m.encode(909, startingProtocolVersion());
}

Bytes quoteStream(int count) {
    Bytes stream;
    for (int i = 0; i < count; ++i) {
        Message m;
        addMessageType(m, 1);
        // Both ids wrap after 500 quotes: i = 500 gives 100000 and 1000 again.
        setInt64(m, FieldID::tradableInstrumentId, 100000 + i % 500);
        setInt32(m, FieldID::instrumentId, 1000 + i % 500);
        setInt32(m, FieldID::routeId, 3);
        setDouble(m, FieldID::bid, 1.1000 + i * 1e-5);
        setDouble(m, FieldID::ask, 1.1002 + i * 1e-5);
        setInt32(m, FieldID::bidSize, 100);
        setInt32(m, FieldID::askSize, 200);
        setDouble(m, FieldID::volume, 12345.0);
        setInt64(m, FieldID::date, 1'700'000'000'000 + i);
        const Bytes f = m.encode(909, startingProtocolVersion());
        stream.insert(stream.end(), f.begin(), f.end());
    }
    return stream;
}

// A chunk of 0 means one piece, and must be caught first because the loop below would never
// advance. Otherwise the last chunk is cut short: 2,500 bytes at 1024 go in as 1024, 1024 and 452.
// The chunks must go in order to the same decoder, since a frame may span several of them.
std::size_t feed(MessageDecoder& decoder, const Bytes& bytes, std::size_t chunk) {
    if (chunk == 0) {
        return decoder.decode(bytes).messages.size();
    }
    std::size_t messages = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += chunk) {
        messages += decoder.decode(bytes.data() + pos, std::min(chunk, bytes.size() - pos)).messages.size();
    }
    return messages;
}

void LargeFrame(benchmark::State& state) {
    static const Bytes frame = largeFrame();
    const auto chunk = static_cast<std::size_t>(state.range(0));
    std::size_t messages = 0;
    for (auto _ : state) {
        MessageDecoder decoder;
        messages += feed(decoder, frame, chunk);
    }
    // A total over all iterations, so it grows with the iteration count.
    state.counters["messages"] = static_cast<double>(messages);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
}
BENCHMARK(LargeFrame)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond);

void Level1QuoteStream(benchmark::State& state) {
    static const Bytes stream = quoteStream(20'000);
    std::size_t messages = 0;
    for (auto _ : state) {
        MessageDecoder decoder;
        messages += feed(decoder, stream, 1024);
    }
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(Level1QuoteStream)->Unit(benchmark::kMillisecond);

} // namespace
