// Typed decoding of a level-1 quote and of a level-2 package of 50 entries,
// from the wire bytes to the typed message (frame cutting, field reading,
// catalogue look-up and typed decoder), and from a generic message alone.
// Reports messages per second and heap allocations per message.

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "messages/IMessage.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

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

// Wire bytes -> generic message -> typed message.
template <void (*Fill)(Message&)>
void BM_WireToTyped(benchmark::State& state) {
    const Bytes frame = frameOf<Fill>();
    MessageDecoder decoder;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto result = decoder.decode(frame);
        auto message = typed(*result.messages.front());
        benchmark::DoNotOptimize(message.get());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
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
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}

BENCHMARK(BM_WireToTyped<fillQuote>)->Name("WireToTyped/level1Quote");
BENCHMARK(BM_Typed<fillQuote>)->Name("Typed/level1Quote");
BENCHMARK(BM_WireToTyped<fillPackage>)->Name("WireToTyped/level2Package50");
BENCHMARK(BM_Typed<fillPackage>)->Name("Typed/level2Package50");

} // namespace
} // namespace quantelo
