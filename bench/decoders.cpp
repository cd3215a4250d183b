// Typed decoding of a level-1 quote and of a level-2 package of 50 entries,
// from the wire bytes to the typed message, and from a generic message alone.
// A level-1 quote takes the road of a quote connection: its decoder with the
// connection's frame readers (QuoteApi::frameReaders) cuts the frame and reads
// it into the typed message the quote store gets. The package takes the
// message road (frame cutting, field reading, catalogue look-up and typed
// decoder), as does …/level1Quote/messageRoad for comparison.
// …/level1Stream takes the connection's road over a varied level-1 stream, one
// frame per iteration in turn: several instruments, fields present or absent,
// bodies of many lengths, some carrying a text (level1Quote repeats one frame,
// the best case of the readers' kept layouts).
// Reports messages per second and heap allocations per message. The anchors,
// …/limit, read the same frames with a decoder written for the one message
// into a plain struct (kept from one message to the next): the limit of what
// the work can cost.

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "messages/IMessage.h"
#include "session/connection/Api.h"
#include "session/connection/QuoteApi.h"

#include "BenchRatios.h"
#include "support/CountingAllocator.h"
#include "support/LimitWireReader.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace quantelo {
namespace {

void fillDecoderQuote(Message& m) {
    m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::level1Quote)));
    m.addField(Field(FieldID::tradableInstrumentId, int64_t{88'000'123}));
    m.addField(Field(FieldID::routeId, int32_t{7}));
    m.addField(DateField(FieldID::date, 1'700'000'000'123));
    m.addField(Field(FieldID::bid, 1.08421));
    m.addField(Field(FieldID::ask, 1.08424));
    m.addField(Field(FieldID::bidVolume, 1'000'000.0));
    m.addField(Field(FieldID::askVolume, 2'500'000.0));
    m.addField(Field(FieldID::subID, uint16_t{3}));
    m.addField(Field(FieldID::bidVenue, int16_t{11}));
    m.addField(Field(FieldID::askVenue, int16_t{12}));
}

void fillPackage(Message& m) {
    m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::level2QuoteAggregated)));
    m.addField(Field(FieldID::type, int8_t{1}));
    m.addField(Field(FieldID::tradableInstrumentId, int64_t{88'000'123}));
    m.addField(Field(FieldID::routeId, int32_t{7}));
    for (int i = 0; i < 50; ++i) {
        const auto entry = m.addGroup(static_cast<int32_t>(GroupType::price));
        const bool bid = i % 2 == 0;
        entry->addField(Field(FieldID::price, bid ? 1.0842 - i * 0.0001 : 1.0843 + i * 0.0001));
        entry->addField(Field(FieldID::volume, 100'000.0 + i));
        entry->addField(Field(FieldID::side, int8_t{bid ? int8_t{1} : int8_t{2}}));
        entry->addField(Field(FieldID::quoteId, "LP" + std::to_string(i)));
        entry->addField(DateField(FieldID::date, 1'700'000'000'000 + i));
        entry->addField(Field(FieldID::numberOfOrders, int32_t{3}));
        entry->addField(Field(FieldID::mdOrderId, int32_t{1000 + i}));
        entry->addField(Field(FieldID::source, "ECN"));
    }
}

template <void (*Fill)(Message&)>
Bytes frameOf() {
    Message message;
    Fill(message);
    return message.encode(908, startingProtocolVersion());
}

// The frames a row decodes, one per iteration in turn.
using Frames = std::vector<Bytes>;

template <void (*Fill)(Message&)>
Frames oneFrame() {
    return {frameOf<Fill>()};
}

// A level-1 stream as the simulated platform sends it, generated once from a
// fixed seed (std::mt19937's output is the same everywhere): eight instruments
// on two routes; each quote names its instrument and has a date; a bid, an ask
// or both, each with its size three times in four; a sub id now and then,
// venues a third of the time, and one quote in eight carries the bid's
// liquidity provider as a text of 1 to 12 letters.
Frames variedQuotes() {
    std::mt19937 random(20261218);
    const auto oneIn = [&random](unsigned n) { return random() % n == 0; };
    Frames frames;
    for (int n = 0; n < 512; ++n) {
        const auto instrument = static_cast<int>(random() % 8);
        const double price = 1.08 + instrument * 0.5 + static_cast<double>(random() % 200) * 1e-5;
        const auto sides = 1 + random() % 3; // 1: bid, 2: ask, 3: both
        Message m;
        m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::level1Quote)));
        m.addField(Field(FieldID::routeId, int32_t{7 + instrument % 2}));
        m.addField(Field(FieldID::tradableInstrumentId, int64_t{88'000'100 + instrument}));
        if (sides & 1) {
            m.addField(Field(FieldID::bid, price));
            if (!oneIn(4))
                m.addField(Field(FieldID::bidVolume, 100'000.0 * (1 + random() % 50)));
            if (oneIn(8))
                m.addField(
                    Field(FieldID::bidId, std::string(1 + random() % 12, static_cast<char>('A' + n % 26))));
        }
        if (sides & 2) {
            m.addField(Field(FieldID::ask, price + 0.00003));
            if (!oneIn(4))
                m.addField(Field(FieldID::askVolume, 100'000.0 * (1 + random() % 50)));
        }
        m.addField(DateField(FieldID::date, 1'700'000'000'000 + n));
        if (oneIn(4))
            m.addField(Field(FieldID::subID, static_cast<uint16_t>(random() % 4)));
        if (oneIn(3)) {
            m.addField(Field(FieldID::bidVenue, static_cast<int16_t>(random() % 20)));
            m.addField(Field(FieldID::askVenue, static_cast<int16_t>(random() % 20)));
        }
        frames.push_back(m.encode(908, startingProtocolVersion()));
    }
    return frames;
}

std::shared_ptr<IMessage> typed(const Message& message) {
    const auto type = messageIDFromRaw(static_cast<uint16_t>(message.type()));
    const auto match = findConnectionDecoder(ConnectionKind::quote, *type);
    return match->decode(message);
}

// Messages per second and heap allocations per message since `before`.
void countPerMessage(benchmark::State& state, uint64_t before) {
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}

double meanBytes(const Frames& frames) {
    double bytes = 0;
    for (const Bytes& frame : frames)
        bytes += static_cast<double>(frame.size());
    return bytes / static_cast<double>(frames.size());
}

// The message road: wire bytes -> generic message -> typed message.
struct MessageRoad {
    static constexpr bool kReaders = false;
    static MessageDecoder::Result decode(MessageDecoder& decoder, const Bytes& frame) {
        return decoder.decode(frame);
    }
    static MessageDecoder::Result& of(MessageDecoder::Result& result) { return result; }
    static bool tookOne(const MessageDecoder::Result& result) { return result.messages.size() == 1; }
    static std::shared_ptr<IMessage> take(MessageDecoder::Result& result) {
        return typed(*result.messages.front());
    }
};

// A quote connection's road: its frame readers (QuoteApi::frameReaders) read
// a level-1 frame straight into the typed message.
struct ConnectionRoad {
    static constexpr bool kReaders = true;
    // The connection's results are the decoder's kept ones (decodeReused).
    static std::unique_ptr<MessageDecoder::Result> decode(MessageDecoder& decoder, const Bytes& frame) {
        return decoder.decodeReused(frame);
    }
    static MessageDecoder::Result& of(std::unique_ptr<MessageDecoder::Result>& result) { return *result; }
    static bool tookOne(const MessageDecoder::Result& result) {
        // A chunk of read frames alone has no message entries.
        return result.records.size() == 1 && result.messages.empty();
    }
    // What the connection hands to Api, and Api to the stores.
    static std::shared_ptr<IMessage> take(MessageDecoder::Result& result) {
        return Api::typedMessageOf(std::move(result.records.front()));
    }
};

// Wire bytes -> typed message over the frames of `Make`, one per iteration in
// turn, on the road `Road`.
template <class Road, Frames (*Make)()>
void BM_Road(benchmark::State& state) {
    const Frames frames = Make();
    MessageDecoder decoder;
    if constexpr (Road::kReaders) {
        for (const QuoteApi::FrameReading& reader : QuoteApi::frameReaders())
            decoder.readFramesOf(reader.type, reader.read);
    }
    for (const Bytes& frame : frames) {
        auto first = Road::decode(decoder, frame);
        if (Road::of(first).error || !Road::tookOne(Road::of(first))) {
            state.SkipWithError("a frame did not take the road");
            return;
        }
        decoder.recycle(std::move(first));
    }
    size_t next = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto result = Road::decode(decoder, frames[next]);
        {
            auto message = Road::take(Road::of(result));
            benchmark::DoNotOptimize(message.get());
        }
        // The connection hands each result back once delivered.
        decoder.recycle(std::move(result));
        if (++next == frames.size())
            next = 0;
    }
    countPerMessage(state, before);
    state.counters["bytes"] = meanBytes(frames);
}

// Generic message -> typed message only.
template <void (*Fill)(Message&)>
void BM_Typed(benchmark::State& state) {
    MessageDecoder decoder;
    const auto source = decoder.decode(frameOf<Fill>()).messages.front();
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto message = typed(*source);
        benchmark::DoNotOptimize(message.get());
    }
    countPerMessage(state, before);
}

// ---- The limit: decoders written for these two messages alone.

constexpr uint16_t wire(FieldID id) { return static_cast<uint16_t>(rawValue(id)); }

using BigEndianReader = bench::LimitWireReader;

struct PlainDecoderQuote {
    int16_t type = -1;
    int64_t tradableInstrumentId = 0;
    int32_t routeId = 0;
    int64_t date = 0;
    double bid = 0, ask = 0, bidVolume = 0, askVolume = 0;
    uint16_t subID = 0;
    int16_t bidVenue = -1, askVenue = -1;
};

// Fields a frame lacks read as their defaults, as in the typed record.
bool decodePlainQuote(const Bytes& frame, PlainDecoderQuote& quote) {
    quote = PlainDecoderQuote{};
    BigEndianReader r{frame.data(), frame.data() + frame.size()};
    const auto length = static_cast<int32_t>(r.big<uint32_t>());
    if (!r.ok || length < 0 || r.end - r.p != length) {
        return false;
    }
    while (r.ok && r.p < r.end) {
        switch (r.big<uint16_t>()) {
        case wire(FieldID::messageType): quote.type = static_cast<int16_t>(r.big<uint16_t>()); break;
        case wire(FieldID::tradableInstrumentId):
            quote.tradableInstrumentId = static_cast<int64_t>(r.big<uint64_t>());
            break;
        case wire(FieldID::routeId): quote.routeId = static_cast<int32_t>(r.big<uint32_t>()); break;
        case wire(FieldID::date): quote.date = static_cast<int64_t>(r.big<uint64_t>()); break;
        case wire(FieldID::bid): quote.bid = r.float64(); break;
        case wire(FieldID::ask): quote.ask = r.float64(); break;
        case wire(FieldID::bidVolume): quote.bidVolume = r.float64(); break;
        case wire(FieldID::askVolume): quote.askVolume = r.float64(); break;
        case wire(FieldID::subID): quote.subID = r.big<uint16_t>(); break;
        case wire(FieldID::bidVenue): quote.bidVenue = static_cast<int16_t>(r.big<uint16_t>()); break;
        case wire(FieldID::askVenue): quote.askVenue = static_cast<int16_t>(r.big<uint16_t>()); break;
        case wire(FieldID::bidId): r.skipText(); break; // not kept, as in the typed record
        default: return false;
        }
    }
    return r.ok;
}

struct PlainEntry {
    double price = 0, volume = 0;
    int8_t side = 0;
    std::string quoteId;
    int64_t date = 0;
    int32_t numberOfOrders = 0, mdOrderId = 0;
    std::string source;
};

struct PlainPackage {
    int16_t type = -1;
    int8_t kind = 0;
    int64_t tradableInstrumentId = 0;
    int32_t routeId = 0;
    std::vector<PlainEntry> bids, asks;
};

bool decodePlainEntry(BigEndianReader& r, PlainEntry& entry) {
    while (r.ok && r.p < r.end) {
        switch (r.big<uint16_t>()) {
        case wire(FieldID::price): entry.price = r.float64(); break;
        case wire(FieldID::volume): entry.volume = r.float64(); break;
        case wire(FieldID::side): entry.side = static_cast<int8_t>(r.big<uint8_t>()); break;
        case wire(FieldID::quoteId): r.text(entry.quoteId); break;
        case wire(FieldID::date): entry.date = static_cast<int64_t>(r.big<uint64_t>()); break;
        case wire(FieldID::numberOfOrders):
            entry.numberOfOrders = static_cast<int32_t>(r.big<uint32_t>());
            break;
        case wire(FieldID::mdOrderId): entry.mdOrderId = static_cast<int32_t>(r.big<uint32_t>()); break;
        case wire(FieldID::source): r.text(entry.source); break;
        default: return false;
        }
    }
    return r.ok;
}

bool decodePlainPackage(const Bytes& frame, PlainPackage& package) {
    BigEndianReader r{frame.data(), frame.data() + frame.size()};
    const auto length = static_cast<int32_t>(r.big<uint32_t>());
    if (!r.ok || length < 0 || r.end - r.p != length) {
        return false;
    }
    size_t bids = 0;
    size_t asks = 0;
    while (r.ok && r.p < r.end) {
        switch (r.big<uint16_t>()) {
        case wire(FieldID::messageType): package.type = static_cast<int16_t>(r.big<uint16_t>()); break;
        case wire(FieldID::type): package.kind = static_cast<int8_t>(r.big<uint8_t>()); break;
        case wire(FieldID::tradableInstrumentId):
            package.tradableInstrumentId = static_cast<int64_t>(r.big<uint64_t>());
            break;
        case wire(FieldID::routeId): package.routeId = static_cast<int32_t>(r.big<uint32_t>()); break;
        case 74:    // a group, 2-byte length
        case 446: { // a group, 4-byte length
            const bool longForm = r.p[-1] == 446 % 256;
            r.big<uint32_t>(); // group type
            const uint32_t n = longForm ? r.big<uint32_t>() : r.big<uint16_t>();
            if (!r.ok || static_cast<size_t>(r.end - r.p) < n) {
                return false;
            }
            BigEndianReader group{r.p, r.p + n};
            PlainEntry entry;
            if (!decodePlainEntry(group, entry)) {
                return false;
            }
            std::vector<PlainEntry>& side = entry.side == 1 ? package.bids : package.asks;
            size_t& used = entry.side == 1 ? bids : asks;
            if (used < side.size()) {
                side[used] = std::move(entry);
            } else {
                side.push_back(std::move(entry));
            }
            ++used;
            r.p += n;
            break;
        }
        default: return false;
        }
    }
    package.bids.resize(bids);
    package.asks.resize(asks);
    return r.ok;
}

template <typename Plain, bool (*Decode)(const Bytes&, Plain&), Frames (*Make)()>
void BM_Limit(benchmark::State& state) {
    const Frames frames = Make();
    Plain plain;
    size_t next = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        if (!Decode(frames[next], plain)) {
            state.SkipWithError("malformed");
            break;
        }
        benchmark::DoNotOptimize(&plain);
        if (++next == frames.size())
            next = 0;
    }
    countPerMessage(state, before);
}

constexpr auto quote = oneFrame<fillDecoderQuote>;
constexpr auto package = oneFrame<fillPackage>;

BENCHMARK(BM_Road<ConnectionRoad, quote>)->Name("WireToTyped/level1Quote");
BENCHMARK(BM_Limit<PlainDecoderQuote, decodePlainQuote, quote>)->Name("WireToTyped/level1Quote/limit");
BENCHMARK(BM_Road<ConnectionRoad, variedQuotes>)->Name("WireToTyped/level1Stream");
BENCHMARK(BM_Limit<PlainDecoderQuote, decodePlainQuote, variedQuotes>)
    ->Name("WireToTyped/level1Stream/limit");
BENCHMARK(BM_Typed<fillDecoderQuote>)->Name("Typed/level1Quote");
BENCHMARK(BM_Road<MessageRoad, quote>)->Name("WireToTyped/level1Quote/messageRoad");
BENCHMARK(BM_Road<MessageRoad, package>)->Name("WireToTyped/level2Package50");
BENCHMARK(BM_Limit<PlainPackage, decodePlainPackage, package>)->Name("WireToTyped/level2Package50/limit");
BENCHMARK(BM_Typed<fillPackage>)->Name("Typed/level2Package50");

const std::vector<bench::RatioPair> kDecodersRatios = {
    {"WireToTyped/level1Quote", "WireToTyped/level1Quote/limit"},
    {"WireToTyped/level1Stream", "WireToTyped/level1Stream/limit"},
    {"WireToTyped/level2Package50", "WireToTyped/level2Package50/limit"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kDecodersRatios)
