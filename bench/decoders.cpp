// Typed decoding of a level-1 quote and of a level-2 package of 50 entries,
// from the wire bytes to the typed message, and from a generic message alone.
// A level-1 quote takes the road of a quote connection: its decoder with the
// connection's frame readers (QuoteApi::frameReaders) cuts the frame and reads
// it into the typed message the quote store gets. The package takes the
// message road (frame cutting, field reading, catalogue look-up and typed
// decoder), as does …/level1Quote/messageRoad for comparison.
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
#include <string>
#include <vector>

namespace quantelo {
namespace {

void fillQuote(Message& m) {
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
    return message.encode(908);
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

// Wire bytes -> generic message -> typed message.
template <void (*Fill)(Message&)>
void BM_WireToTyped(benchmark::State& state) {
    const Bytes frame = frameOf<Fill>();
    MessageDecoder decoder;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto result = decoder.decode(frame);
        {
            auto message = typed(*result.messages.front());
            benchmark::DoNotOptimize(message.get());
        }
        // The connection hands each result back once delivered.
        decoder.recycle(std::move(result));
    }
    countPerMessage(state, before);
    state.counters["bytes"] = static_cast<double>(frame.size());
}

// Wire bytes -> typed message, as a quote connection reads a level-1 frame.
template <void (*Fill)(Message&)>
void BM_ConnectionRoad(benchmark::State& state) {
    const Bytes frame = frameOf<Fill>();
    MessageDecoder decoder;
    for (const QuoteApi::FrameReading& reader : QuoteApi::frameReaders())
        decoder.readFramesOf(reader.type, reader.read);
    {
        auto first = decoder.decode(frame);
        if (first.records.size() != 1) {
            state.SkipWithError("the frame was not read in place");
            return;
        }
        decoder.recycle(std::move(first));
    }
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto result = decoder.decode(frame);
        {
            // What the connection hands to Api, and Api to the stores.
            auto message = Api::typedMessageOf(std::move(result.records.front()));
            benchmark::DoNotOptimize(message.get());
        }
        decoder.recycle(std::move(result));
    }
    countPerMessage(state, before);
    state.counters["bytes"] = static_cast<double>(frame.size());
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

struct PlainQuote {
    int16_t type = -1;
    int64_t tradableInstrumentId = 0;
    int32_t routeId = 0;
    int64_t date = 0;
    double bid = 0, ask = 0, bidVolume = 0, askVolume = 0;
    uint16_t subID = 0;
    int16_t bidVenue = -1, askVenue = -1;
};

bool decodePlainQuote(const Bytes& frame, PlainQuote& quote) {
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

template <typename Plain, bool (*Decode)(const Bytes&, Plain&), void (*Fill)(Message&)>
void BM_Limit(benchmark::State& state) {
    const Bytes frame = frameOf<Fill>();
    Plain plain;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        if (!Decode(frame, plain)) {
            state.SkipWithError("malformed");
            break;
        }
        benchmark::DoNotOptimize(&plain);
    }
    countPerMessage(state, before);
}

BENCHMARK(BM_ConnectionRoad<fillQuote>)->Name("WireToTyped/level1Quote");
BENCHMARK(BM_Limit<PlainQuote, decodePlainQuote, fillQuote>)->Name("WireToTyped/level1Quote/limit");
BENCHMARK(BM_Typed<fillQuote>)->Name("Typed/level1Quote");
BENCHMARK(BM_WireToTyped<fillQuote>)->Name("WireToTyped/level1Quote/messageRoad");
BENCHMARK(BM_WireToTyped<fillPackage>)->Name("WireToTyped/level2Package50");
BENCHMARK(BM_Limit<PlainPackage, decodePlainPackage, fillPackage>)->Name("WireToTyped/level2Package50/limit");
BENCHMARK(BM_Typed<fillPackage>)->Name("Typed/level2Package50");

const std::vector<bench::RatioPair> kRatios = {
    {"WireToTyped/level1Quote", "WireToTyped/level1Quote/limit"},
    {"WireToTyped/level2Package50", "WireToTyped/level2Package50/limit"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kRatios)
