// Encoding and decoding cost of typical messages: a level-1 quote and a new
// order. Reports ns per message and heap allocations per message.

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<uint64_t> g_allocations{0};

} // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quantelo {
namespace {

constexpr int64_t kMaxFieldID = 908;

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

std::unique_ptr<Message> decodeFrame(const Bytes& frame) {
    DataScanner scanner(frame);
    const int32_t length = scanner.readInt32();
    const int64_t end = scanner.pointer() + length;
    auto message = std::make_unique<Message>();
    message->reserveFields(static_cast<size_t>(length) / 8 + 4);
    const FieldIDCoders& coders = FieldIDCoders::shared();
    while (scanner.pointer() < end)
        coders.readField(scanner, *message);
    message->type();
    return message;
}

template <void (*Fill)(Message&)>
void BM_Encode(benchmark::State& state) {
    Message message;
    Fill(message);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        Bytes frame = message.encode(kMaxFieldID);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
}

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

template <void (*Fill)(Message&)>
void BM_Decode(benchmark::State& state) {
    Message source;
    Fill(source);
    const Bytes frame = source.encode(kMaxFieldID);
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto message = decodeFrame(frame);
        benchmark::DoNotOptimize(message.get());
    }
    state.counters["allocs/msg"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                      static_cast<double>(state.iterations()));
    state.counters["bytes"] = static_cast<double>(frame.size());
}

BENCHMARK(BM_Build<fillQuote>)->Name("Build/level1Quote");
BENCHMARK(BM_Encode<fillQuote>)->Name("Encode/level1Quote");
BENCHMARK(BM_Decode<fillQuote>)->Name("Decode/level1Quote");
BENCHMARK(BM_Build<fillNewOrder>)->Name("Build/newOrder");
BENCHMARK(BM_Encode<fillNewOrder>)->Name("Encode/newOrder");
BENCHMARK(BM_Decode<fillNewOrder>)->Name("Decode/newOrder");

} // namespace
} // namespace quantelo
