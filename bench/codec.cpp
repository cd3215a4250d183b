// Encoding and decoding cost of typical messages: a level-1 quote and a new
// order. Reports ns per message and heap allocations per message.
//
// Decode/level1Quote/stream times the receive path of a connection: a stream of
// quote frames cut into the 1024-byte chunks the socket reads, fed chunk by
// chunk to one MessageDecoder, each chunk's messages released before the next.
// Its anchor, Decode/level1Quote/handWritten, reads the same bytes with a
// decoder written for this one message into a plain struct: the limit of what
// the work can cost.

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"

#include "BenchRatios.h"

#include "support/CountingAllocator.h"
#include "support/LimitWireReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace quantelo {
namespace {

// Builds messages field by field, encodes them to frames and decodes them back, timing these steps
// separately. The fill functions supply the contents and are passed as template arguments, so one
// benchmark body serves both messages. A further pair decodes one generated stream of quotes, once
// in chunks through MessageDecoder and once whole through a reader written as a switch. Allocation
// figures are the difference between two readings of the shared g_allocations counter, so set-up
// work has to come before the first reading.
constexpr int64_t kMaxFieldID = 908;

// The braces and casts fix the C++ type handed to Field: int32_t{7} and int64_t{7} would be
// different arguments. Keep a field's type when changing its sample value, or the benchmark
// measures another message.
void fillQuote(Message& m) {
    m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::level1Quote)));
    m.addField(Field(FieldID::instrumentId, int32_t{1042}));
    m.addField(Field(FieldID::routeId, int32_t{7}));
    m.addField(DateField(FieldID::date, 1'700'000'000'123));
    m.addField(Field(FieldID::bid, 1.08421));
    m.addField(Field(FieldID::ask, 1.08424));
    m.addField(Field(FieldID::bidSize, int32_t{1'000'000}));
    m.addField(Field(FieldID::askSize, int32_t{2'500'000}));
    m.addField(Field(FieldID::open, 1.08110));
    m.addField(Field(FieldID::high, 1.08530));
    m.addField(Field(FieldID::low, 1.07990));
    m.addField(Field(FieldID::lastPrice, 1.08422));
    m.addField(Field(FieldID::lastSize, 12.0));
    m.addField(Field(FieldID::volumeTotal, 154'321.0));
    m.addField(Field(FieldID::bidId, "LP1"));
    m.addField(Field(FieldID::askId, "LP2"));
    m.addField(Field(FieldID::tradableInstrumentId, int64_t{88'000'123}));
}

void fillNewOrder(Message& m) {
    m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::newOrder)));
    m.addField(Field(FieldID::accountId, int32_t{501}));
    m.addField(Field(FieldID::instrumentId, int32_t{1042}));
    m.addField(Field(FieldID::routeId, int32_t{7}));
    m.addField(Field(FieldID::tradableInstrumentId, int64_t{88'000'123}));
    m.addField(Field(FieldID::orderType, int8_t{4}));
    m.addField(Field(FieldID::operationType, int8_t{1}));
    m.addField(Field(FieldID::validity, int8_t{1}));
    m.addField(Field(FieldID::amount, 2.5));
    m.addField(Field(FieldID::price, 1.0815));
    m.addField(Field(FieldID::slPrice, 1.0790));
    m.addField(Field(FieldID::tpPrice, 1.0890));
    m.addField(Field(FieldID::isOpen, true));
    m.addField(Field(FieldID::clientOrderId, "client-0001"));
    m.addField(Field(FieldID::comment, "from the ladder"));
    m.addField(Field(FieldID::clientPanel, int32_t{3}));
    m.addField(Field(FieldID::sequenceId, int64_t{42}));
}

// Expects one complete frame: a 32-bit length, then that many bytes of fields. The end is worked
// out after the length has been read, so the length doesn't count its own four bytes.
std::unique_ptr<Message> decodeFrame(const Bytes& frame) {
    DataScanner scanner(frame);
    const int32_t length = scanner.readInt32();
    const int64_t end = scanner.pointer() + length;
    auto message = std::make_unique<Message>();
    // Estimates the field count from the size, at eight bytes a field plus four spare: a 160-byte
    // body reserves room for 24 fields.
    message->reserveFields(static_cast<size_t>(length) / 8 + 4);
    const FieldIDCoders& coders = FieldIDCoders::shared();
    while (scanner.pointer() < end)
        coders.readField(scanner, *message);
    // The result is dropped; the call puts the type lookup inside the measured decode.
    message->type();
    return message;
}

// The message is filled once, ahead of the first counter reading, so only what encode allocates is
// counted: 300 allocations over 100 iterations report 3 per message. The frame is destroyed inside
// the loop, so its release is timed too.
template <void (*Fill)(Message&)>
void BM_Encode(benchmark::State& state) {
    Message message;
    Fill(message);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        Bytes frame = message.encode(kMaxFieldID, startingProtocolVersion());
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}

// Construction, filling and destruction all happen inside the loop and are all timed. Both fill
// functions add 17 fields, which the reservation of 20 covers; a longer fill function needs a
// larger number here to stay within it.
template <void (*Fill)(Message&)>
void BM_Build(benchmark::State& state) {
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        Message message;
        message.reserveFields(20);
        Fill(message);
        benchmark::DoNotOptimize(&message);
    }
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}

// The frame is encoded once before counting starts, and every iteration decodes those same bytes
// into a new Message that is freed at the end of the iteration.
template <void (*Fill)(Message&)>
void BM_Decode(benchmark::State& state) {
    Message source;
    Fill(source);
    const Bytes frame = source.encode(kMaxFieldID, startingProtocolVersion());
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto message = decodeFrame(frame);
        benchmark::DoNotOptimize(message.get());
    }
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
    // Size of the whole frame, length prefix included.
    state.counters["bytes"] = static_cast<double>(frame.size());
}

// A stream of quote frames whose prices move from one quote to the next.
constexpr int kStreamQuotes = 64;
constexpr size_t kChunkBytes = 1024; // the socket's read size

// Frames are joined with nothing between them, so the length prefix alone marks where the next one
// starts. Values depend only on the index, which makes every run decode identical bytes: quote 6
// has instrument 1042 + 6 % 5 = 1043. The fields added here must keep to the ids and value widths
// that decodePlainQuotes handles, since it rejects a frame with an id it doesn't list.
Bytes quoteStream() {
    Bytes stream;
    for (int i = 0; i < kStreamQuotes; ++i) {
        Message m;
        m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::level1Quote)));
        m.addField(Field(FieldID::instrumentId, int32_t{1042 + i % 5}));
        m.addField(Field(FieldID::routeId, int32_t{7}));
        m.addField(DateField(FieldID::date, 1'700'000'000'123 + i));
        m.addField(Field(FieldID::bid, 1.08421 + i * 0.00001));
        m.addField(Field(FieldID::ask, 1.08424 + i * 0.00001));
        m.addField(Field(FieldID::bidSize, int32_t{1'000'000 + i}));
        m.addField(Field(FieldID::askSize, int32_t{2'500'000 - i}));
        m.addField(Field(FieldID::open, 1.08110));
        m.addField(Field(FieldID::high, 1.08530));
        m.addField(Field(FieldID::low, 1.07990));
        m.addField(Field(FieldID::lastPrice, 1.08422 + i * 0.00001));
        m.addField(Field(FieldID::lastSize, 12.0 + i));
        m.addField(Field(FieldID::volumeTotal, 154'321.0 + i));
        m.addField(Field(FieldID::bidId, "LP1"));
        m.addField(Field(FieldID::askId, "LP2"));
        m.addField(Field(FieldID::tradableInstrumentId, int64_t{88'000'123}));
        const Bytes frame = m.encode(kMaxFieldID, startingProtocolVersion());
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// Cuts by byte count without regard to frame boundaries, so a frame may begin in one chunk and end
// in the next. The last chunk takes what is left: 2,500 bytes give chunks of 1,024, 1,024 and 452.
// An empty stream gives no chunks.
std::vector<Bytes> chunksOf(const Bytes& stream) {
    std::vector<Bytes> chunks;
    for (size_t at = 0; at < stream.size(); at += kChunkBytes) {
        const size_t n = std::min(kChunkBytes, stream.size() - at);
        chunks.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    return chunks;
}

// One iteration handles the whole stream, so totals are divided by iterations times 64 to get a
// figure per message.
void perMessageCounters(benchmark::State& state, uint64_t allocations) {
    const double messages = static_cast<double>(state.iterations()) * kStreamQuotes;
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(allocations) / messages);
    // The rate flag gives messages per second and the invert flag turns that into time per
    // message: an iteration of 6.4 µs shows as 100 ns.
    state.counters["time/msg"] = benchmark::Counter(
        kStreamQuotes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Hands the result back as the connection does, where the decoder takes it.
template <typename Decoder>
auto recycleAs(Decoder& decoder, MessageDecoder::Result&& result, int)
    -> decltype(decoder.recycle(std::move(result))) {
    // A named rvalue reference is an lvalue, so it has to be moved again to reach recycle as an
    // rvalue.
    decoder.recycle(std::move(result));
}
// Fallback for a decoder without recycle. The caller passes 0, an int, so the overload above wins
// whenever its return type compiles; otherwise it drops out and the 0 converts to long here. The
// result then stays with the caller and is freed when its scope ends.
template <typename Decoder>
void recycleAs(Decoder&, MessageDecoder::Result&&, long) {}

// One decoder lives through all passes because it has to carry a frame cut by a chunk boundary
// over to the next call. Chunks must therefore be fed in stream order, and each pass must end on a
// whole frame so that the next can start at the first chunk.
void BM_DecodeStream(benchmark::State& state) {
    const std::vector<Bytes> chunks = chunksOf(quoteStream());
    MessageDecoder decoder;
    size_t decoded = 0;
    // One pass first, so that the decoder has seen the stream's sizes.
    for (const Bytes& chunk : chunks) {
        decoded += decoder.decode(chunk).messages.size();
    }
    // Read after the warm-up pass, so allocations made while the decoder first grows aren't
    // charged to the messages.
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        for (const Bytes& chunk : chunks) {
            MessageDecoder::Result result = decoder.decode(chunk);
            decoded += result.messages.size();
            // Has to come before the hand-back, which may move the messages out of the result.
            benchmark::DoNotOptimize(result.messages.data());
            recycleAs(decoder, std::move(result), 0);
        }
    }
    perMessageCounters(state, g_allocations.load() - before);
    // The extra one is the warm-up pass: 100 iterations must yield 101 × 64 = 6,464 messages. A
    // decoder that dropped some would otherwise look faster than it is.
    if (decoded != static_cast<size_t>(state.iterations() + 1) * kStreamQuotes) {
        state.SkipWithError("lost messages");
    }
}
BENCHMARK(BM_DecodeStream)->Name("Decode/level1Quote/stream");

// What a decoder written for the level-1 quote alone would fill.
struct PlainQuote {
    int16_t type = -1;
    int32_t instrumentId = 0;
    int32_t routeId = 0;
    int64_t date = 0;
    double bid = 0, ask = 0;
    int32_t bidSize = 0, askSize = 0;
    double open = 0, high = 0, low = 0, lastPrice = 0, lastSize = 0, volumeTotal = 0;
    std::string bidId, askId;
    int64_t tradableInstrumentId = 0;
};

using PlainReader = bench::LimitWireReader;

// Reads frames from the contiguous stream; false on a malformed frame.
bool decodePlainQuotes(const uint8_t* data, size_t size, PlainQuote& quote, size_t& count) {
    // Two readers work together: this one steps from frame to frame, and a second one reads the
    // fields inside the current frame. The count rises only after a whole frame has been read, so
    // on failure it holds the frames completed before the bad one.
    PlainReader frame{data, data + size};
    while (frame.p < frame.end) {
        const auto length = static_cast<int32_t>(frame.big<uint32_t>());
        // The read is checked first, since a length from a failed read means nothing. Comparing
        // with the bytes left avoids forming a pointer past the buffer: a length of 60 with 50
        // bytes left is rejected.
        if (!frame.ok || length < 0 || frame.end - frame.p < length) {
            return false;
        }
        // Ends at this frame's last byte, so the field loop stops there and doesn't run on into
        // the next frame.
        PlainReader r{frame.p, frame.p + length};
        while (r.ok && r.p < r.end) {
            // The id alone decides how wide the value is; the frame carries no separate width for
            // it. Fields may come in any order, but an unlisted id can't be stepped over, so it
            // ends the decode.
            switch (r.big<uint16_t>()) {
            case 0: quote.type = static_cast<int16_t>(r.big<uint16_t>()); break;
            case 25: quote.instrumentId = static_cast<int32_t>(r.big<uint32_t>()); break;
            case 85: quote.routeId = static_cast<int32_t>(r.big<uint32_t>()); break;
            case 12: quote.date = static_cast<int64_t>(r.big<uint64_t>()); break;
            case 187: quote.bid = r.float64(); break;
            case 188: quote.ask = r.float64(); break;
            case 189: quote.bidSize = static_cast<int32_t>(r.big<uint32_t>()); break;
            case 190: quote.askSize = static_cast<int32_t>(r.big<uint32_t>()); break;
            case 191: quote.open = r.float64(); break;
            case 192: quote.high = r.float64(); break;
            case 193: quote.low = r.float64(); break;
            case 195: quote.lastPrice = r.float64(); break;
            case 208: quote.lastSize = r.float64(); break;
            case 196: quote.volumeTotal = r.float64(); break;
            case 197: r.text(quote.bidId); break;
            case 198: r.text(quote.askId); break;
            case 655: quote.tradableInstrumentId = static_cast<int64_t>(r.big<uint64_t>()); break;
            default: return false;
            }
        }
        // The loop also stops when a read fails, so a value cut short by the frame's end is told
        // apart from a normal finish here.
        if (!r.ok) {
            return false;
        }
        benchmark::DoNotOptimize(&quote);
        frame.p += length;
        ++count;
    }
    return true;
}

void BM_DecodeStreamHandWritten(benchmark::State& state) {
    const Bytes stream = quoteStream();
    // Reused for all frames and never reset, so a field missing from a frame would keep the value
    // of the frame before.
    PlainQuote quote;
    size_t decoded = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        if (!decodePlainQuotes(stream.data(), stream.size(), quote, decoded)) {
            state.SkipWithError("malformed");
            // SkipWithError only marks the run as failed; without the break the loop body would go
            // on.
            break;
        }
    }
    perMessageCounters(state, g_allocations.load() - before);
    benchmark::DoNotOptimize(decoded);
}
BENCHMARK(BM_DecodeStreamHandWritten)->Name("Decode/level1Quote/handWritten");

BENCHMARK(BM_Build<fillQuote>)->Name("Build/level1Quote");
BENCHMARK(BM_Encode<fillQuote>)->Name("Encode/level1Quote");
BENCHMARK(BM_Decode<fillQuote>)->Name("Decode/level1Quote");
BENCHMARK(BM_Build<fillNewOrder>)->Name("Build/newOrder");
BENCHMARK(BM_Encode<fillNewOrder>)->Name("Encode/newOrder");
BENCHMARK(BM_Decode<fillNewOrder>)->Name("Decode/newOrder");

} // namespace
} // namespace quantelo

namespace {
// The measured benchmark comes first and its anchor second. Both strings must match the names
// given at registration exactly. No limit is set for this pair.
const std::vector<quantelo::bench::RatioPair> kCodecRatios = {
    {"Decode/level1Quote/stream", "Decode/level1Quote/handWritten"},
};
} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kCodecRatios)
