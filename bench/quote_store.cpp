// The quote store under load: level 1 quotes from wire bytes through the
// quote connection's road (its decoder's frame readers), the merge rules and
// the fan-out to the listeners (1,000 symbols × 10 listeners, each checked to
// have had every quote), the delay of the throttled update behind its 300 ms tick,
// and the churn of subscribing and unsubscribing 1,000 keys; and a reader
// of a symbol's live quote while the store writes it.
// Reports quotes per second, heap allocations per quote and the delay figures,
// and the live-quote read against an uncontended atomic shared_ptr load.

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/QuoteMessages.h"
#include "platform/SessionQueues.h"
#include "session/connection/Api.h"
#include "session/connection/QuoteApi.h"

#include "BenchRatios.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// The bench's own queues, as a session's owner would make them.
const quantelo::SessionQueues& quoteStoreQueues() {
    static const auto queues = quantelo::SessionQueues::create();
    return *queues;
}

using Clock = std::chrono::steady_clock;

constexpr int kSymbols = 1000;
constexpr int kListeners = 10;
constexpr std::int32_t kQuoteRoute = 10;
constexpr std::int32_t kRoute = 1;

// A quote connection that sends nothing.
class SilentConnection final : public QuoteApi {
public:
    static std::shared_ptr<SilentConnection> make() {
        return std::shared_ptr<SilentConnection>(new SilentConnection({}, ApiTimings{}));
    }
    void send(const std::shared_ptr<Message>&, ApiReplyHandler) override { sent.fetch_add(1); }
    std::atomic<std::uint64_t> sent{0};

private:
    using QuoteApi::QuoteApi;
};

class Environment final : public QuoteBoxEnvironment {
public:
    Environment() {
        for (const std::int32_t id : {kRoute, kQuoteRoute}) {
            auto route = std::make_shared<Route>();
            route->routeID = id;
            route->quoteRouteID = kQuoteRoute;
            cache->routesDictionary.modify([&](auto& routes) { routes[id] = route; });
        }
        cache->routeByInfoRouteDictionary.modify([](auto& routes) { routes[kQuoteRoute] = {kRoute}; });
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::askBid;
        instrument->type = KXInstrumentType::forex;
        for (int i = 0; i < kSymbols; ++i) {
            SymbolInfo::Fields fields;
            fields.symbolID = SymbolID(kRoute, 1000 + i);
            fields.instrument = instrument;
            cache->symbolsDictionary.get()->setValue(std::make_shared<const SymbolInfo>(fields, -1),
                                                     fields.symbolID);
        }
    }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    bool hasQuoteServer(std::int32_t) const override { return true; }
    std::shared_ptr<Api> quoteConnection(std::int32_t) const override { return connection; }
    void postSubscribeResponse(const std::shared_ptr<const SubscribeResponseMessage>&) const override {}

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<SilentConnection> connection = SilentConnection::make();
};

// Counts its calls and, when asked, keeps the time of each throttled one.
class CountingListener final : public IQuoteListener {
public:
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType) override {
        ++quotes;
        last = quote->realBid();
    }
    void quoteUpdated(const QuoteSnapshot&, KXSubscriptionType) override {
        ++updates;
        if (timing) {
            std::lock_guard lock(mutex);
            updateTimes.push_back(Clock::now());
        }
    }
    std::uint64_t quotes = 0;
    std::uint64_t updates = 0;
    double last = 0;
    bool timing = false;
    std::mutex mutex;
    std::vector<Clock::time_point> updateTimes;
};

void settle() {
    quoteStoreQueues().tradeQueue().sync([] {});
}

// The wire frames of level 1 quotes, round robin over the symbols.
std::vector<Bytes> frames(int count) {
    std::vector<Bytes> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Message m;
        m.addField(Field(FieldID::messageType, static_cast<int16_t>(MessageID::level1Quote)));
        m.addField(Field(FieldID::tradableInstrumentId, int64_t{1000 + i % kSymbols}));
        m.addField(Field(FieldID::routeId, kQuoteRoute));
        m.addField(DateField(FieldID::date, 1'700'000'000'000 + i));
        m.addField(Field(FieldID::bid, 1.08 + (i % 97) * 0.00001));
        m.addField(Field(FieldID::ask, 1.0801 + (i % 97) * 0.00001));
        m.addField(Field(FieldID::bidVolume, 1'000'000.0));
        m.addField(Field(FieldID::askVolume, 2'000'000.0));
        out.push_back(m.encode(908, startingProtocolVersion()));
    }
    return out;
}

struct Loaded {
    std::shared_ptr<Environment> env = std::make_shared<Environment>();
    std::unique_ptr<QuoteBox> box =
        std::make_unique<QuoteBox>(env, quoteStoreQueues().tradeQueue().shared_from_this());
    std::vector<std::shared_ptr<CountingListener>> listeners;

    Loaded() {
        for (int l = 0; l < kListeners; ++l) {
            listeners.push_back(std::make_shared<CountingListener>());
            for (int i = 0; i < kSymbols; ++i)
                box->changeSubscription(SymbolID(kRoute, 1000 + i), std::nullopt, false,
                                        KXSubscriptionType::quoteLevel1, listeners.back(), false);
        }
        settle();
    }
};

// CPU time of all the process's threads.
double quoteStoreCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A quote connection's decoder: its frame readers (QuoteApi::frameReaders)
// read level 1 frames straight into typed quotes, as on a QuoteApi's
// connection.
struct ConnectionDecoder {
    ConnectionDecoder() {
        for (const QuoteApi::FrameReading& reader : QuoteApi::frameReaders())
            decoder.readFramesOf(reader.type, reader.read);
    }
    MessageDecoder decoder;
};

// The frames in chunks of `perChunk`, as reads bring them.
std::vector<Bytes> chunks(const std::vector<Bytes>& frames, std::size_t perChunk) {
    std::vector<Bytes> out;
    for (std::size_t from = 0; from < frames.size(); from += perChunk) {
        Bytes& chunk = out.emplace_back();
        for (std::size_t i = from; i < std::min(frames.size(), from + perChunk); ++i)
            chunk.insert(chunk.end(), frames[i].begin(), frames[i].end());
    }
    return out;
}

// Decodes a chunk on the connection's road and applies its quotes as one item
// of "trade_queue", as a connection delivers what one read brought: the
// decoder's kept result (decodeReused), each record the typed quote the Api
// hands to the store, the result handed back once delivered. The quotes
// applied; -1 when a frame left the readers' road or failed.
std::int64_t applyChunk(QuoteBox& box, MessageDecoder& decoder, const Bytes& chunk) {
    std::int64_t applied = 0;
    quoteStoreQueues().tradeQueue().sync([&] {
        auto result = decoder.decodeReused(chunk);
        if (result->error || !result->messages.empty()) {
            applied = -1;
        } else {
            for (ReadRecord& record : result->records) {
                const auto typed =
                    std::static_pointer_cast<QuoteMessage>(Api::typedMessageOf(std::move(record)));
                box.applyQuoteMessage(*typed);
                ++applied;
            }
        }
        decoder.recycle(std::move(result));
    });
    return applied;
}

// Every listener is subscribed to every symbol: each must have had every
// quote applied.
bool everyListenerHadEvery(const Loaded& loaded, std::int64_t applied) {
    return std::all_of(loaded.listeners.begin(), loaded.listeners.end(), [&](const auto& listener) {
        return listener->quotes == static_cast<std::uint64_t>(applied);
    });
}

void BM_SocketToListener(benchmark::State& state) {
    Loaded loaded;
    constexpr std::size_t kBatch = 1000;
    const auto batches = chunks(frames(kSymbols * 10), kBatch);
    ConnectionDecoder connection;
    std::int64_t applied = 0;
    // Warm the live quotes and the scratch buffers.
    for (const Bytes& chunk : batches)
        applied += applyChunk(*loaded.box, connection.decoder, chunk);
    if (applied != kSymbols * 10) {
        state.SkipWithError("a frame left the frame readers' road");
        return;
    }
    std::size_t at = 0;
    bool offRoad = false;
    const uint64_t before = g_allocations.load();
    const double cpuBefore = quoteStoreCpuSeconds();
    for (auto _ : state) {
        const std::int64_t n = applyChunk(*loaded.box, connection.decoder, batches[at]);
        offRoad = offRoad || n != static_cast<std::int64_t>(kBatch);
        applied += n;
        at = (at + 1) % batches.size();
    }
    const double cpu = quoteStoreCpuSeconds() - cpuBefore;
    const uint64_t allocations = g_allocations.load() - before;
    settle();
    if (offRoad) {
        state.SkipWithError("a frame left the frame readers' road");
        return;
    }
    if (!everyListenerHadEvery(loaded, applied)) {
        state.SkipWithError("a listener missed quotes");
        return;
    }
    const double quotes = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(static_cast<int64_t>(quotes));
    state.counters["quotes/s"] = benchmark::Counter(quotes, benchmark::Counter::kIsRate);
    // The same per second of CPU of all the process's threads (the bench
    // thread waits while "trade_queue" works): the figure a loaded machine
    // does not bend.
    state.counters["quotes/cpu s"] = quotes / cpu;
    state.counters["allocs/quote"] = benchmark::Counter(static_cast<double>(allocations) / quotes);
    // Counted: the calls every listener got, over the quotes applied.
    std::uint64_t calls = 0;
    for (const auto& listener : loaded.listeners)
        calls += listener->quotes;
    state.counters["listener calls/quote"] = static_cast<double>(calls) / static_cast<double>(applied);
}

// Decode alone on the connection's road, for the share of the decoder in the
// figure above: a chunk of 1,000 frames per iteration, each record made the
// typed quote.
void BM_QuoteDecodeOnly(benchmark::State& state) {
    constexpr std::size_t kBatch = 1000;
    const auto batches = chunks(frames(kSymbols * 10), kBatch);
    ConnectionDecoder connection;
    std::size_t at = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        auto result = connection.decoder.decodeReused(batches[at]);
        if (result->error || !result->messages.empty() || result->records.size() != kBatch) {
            state.SkipWithError("a frame left the frame readers' road");
            return;
        }
        for (ReadRecord& record : result->records)
            benchmark::DoNotOptimize(Api::typedMessageOf(std::move(record)).get());
        connection.decoder.recycle(std::move(result));
        at = (at + 1) % batches.size();
    }
    const double quotes = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(static_cast<int64_t>(quotes));
    state.counters["allocs/quote"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / quotes);
}

// The throttled updates under a steady feed of 100,000 quotes per second
// (batches of 1,000 every 10 ms) over 6 seconds: the delay of each
// quoteUpdated call behind its tick, taking the ticks as 300 ms apart from the
// first one seen (an early first tick only makes the figures larger).
void BM_ThrottleDelay(benchmark::State& state) {
    for (auto _ : state) {
        Loaded loaded;
        for (auto& listener : loaded.listeners)
            listener->timing = true;
        const auto batches = chunks(frames(kSymbols * 10), 1000);
        ConnectionDecoder connection;
        const auto end = Clock::now() + std::chrono::seconds(6);
        std::size_t at = 0;
        auto next = Clock::now();
        while (Clock::now() < end) {
            if (applyChunk(*loaded.box, connection.decoder, batches[at]) != 1000) {
                state.SkipWithError("a frame left the frame readers' road");
                return;
            }
            at = (at + 1) % batches.size();
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        settle();
        std::vector<Clock::time_point> times;
        for (auto& listener : loaded.listeners) {
            std::lock_guard lock(listener->mutex);
            times.insert(times.end(), listener->updateTimes.begin(), listener->updateTimes.end());
        }
        std::sort(times.begin(), times.end());
        // Calls more than 100 ms after the previous one open a tick; its
        // deadline is the first tick's start plus whole periods.
        const auto first = times.front();
        auto ms = [&](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(t - first).count();
        };
        std::vector<double> delays;
        std::vector<double> spreads;
        delays.reserve(times.size());
        double tickStart = 0;
        double deadline = 0;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double at = ms(times[i]);
            if (i == 0 || at - ms(times[i - 1]) > 100.0) {
                tickStart = at;
                deadline = std::round(at / 300.0) * 300.0;
            }
            delays.push_back(at - deadline);
            spreads.push_back(at - tickStart);
        }
        std::sort(delays.begin(), delays.end());
        std::sort(spreads.begin(), spreads.end());
        auto percentile = [](const std::vector<double>& values, double p) {
            return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
        };
        state.counters["p50 delay ms"] = percentile(delays, 0.50);
        state.counters["p99 delay ms"] = percentile(delays, 0.99);
        state.counters["max delay ms"] = delays.back();
        state.counters["p99 within tick ms"] = percentile(spreads, 0.99);
        state.counters["updates"] = static_cast<double>(delays.size());
    }
}

// 1,000 keys subscribed and then unsubscribed by one listener: two
// requests per key (one subscribe, one unsubscribe). `purge`: purge gone
// listeners before every change, as the store does.
void subscribeChurn(benchmark::State& state, bool purge) {
    auto env = std::make_shared<Environment>();
    QuoteBox box(env, quoteStoreQueues().tradeQueue().shared_from_this());
    auto listener = std::make_shared<CountingListener>();
    for (auto _ : state) {
        for (int i = 0; i < kSymbols; ++i)
            box.changeSubscription(SymbolID(kRoute, 1000 + i), std::nullopt, false,
                                   KXSubscriptionType::quoteLevel1, listener, purge);
        for (int i = 0; i < kSymbols; ++i)
            box.changeSubscription(SymbolID(kRoute, 1000 + i), std::nullopt, true,
                                   KXSubscriptionType::quoteLevel1, listener, purge);
        settle();
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
    state.counters["keys/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSymbols, benchmark::Counter::kIsRate);
    state.counters["requests"] = static_cast<double>(env->connection->sent.load());
}

void BM_SubscribeChurn(benchmark::State& state) { subscribeChurn(state, true); }

// The same without purging first, to show what the purge of every change costs.
void BM_SubscribeChurnNoPurge(benchmark::State& state) { subscribeChurn(state, false); }

// SymbolInfo::quote() on a reader thread while the quote store writes that
// symbol's live quote at its full rate: a writer thread hands the store batch
// after batch of decoded level 1 quotes of the symbol (10 listeners on it,
// as in SocketToListener), without pause.
void BM_LiveQuoteReadUnderWriter(benchmark::State& state) {
    Loaded loaded;
    const SymbolID read(kRoute, 1000);
    const auto symbol = loaded.env->cache->symbolsDictionary.get()->valueForKey(read).value_or(nullptr);
    std::vector<QuoteMessage> messages(97);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        messages[i].symbolId = SymbolID(kQuoteRoute, 1000);
        messages[i].bid = 1.08 + static_cast<double>(i) * 0.00001;
        messages[i].ask = 1.0801 + static_cast<double>(i) * 0.00001;
        messages[i].date = 1'700'000'000'000 + static_cast<std::int64_t>(i);
    }
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> writes{0};
    std::thread writer([&] {
        std::uint64_t n = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            quoteStoreQueues().tradeQueue().sync([&] {
                for (const auto& message : messages) {
                    loaded.box->applyQuoteMessage(message);
                }
            });
            n += messages.size();
        }
        writes.store(n);
    });
    // The writer is running before the reads start.
    while (!symbol->liveQuote()->isLive()) {
        std::this_thread::yield();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(symbol->quote());
    }
    stop.store(true);
    writer.join();
    state.counters["writes/s"] =
        benchmark::Counter(static_cast<double>(writes.load()), benchmark::Counter::kIsRate);
}

// The anchor: a load of an std::atomic<std::shared_ptr> that nobody writes.
void BM_AtomicSharedPtrLoad(benchmark::State& state) {
    const std::atomic<QuoteSnapshot> slot{std::make_shared<const Quote>()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(slot.load(std::memory_order_acquire));
    }
}

BENCHMARK(BM_SocketToListener)->Name("SocketToListener/1000symbols_x_10listeners")->UseRealTime();
BENCHMARK(BM_LiveQuoteReadUnderWriter)->Name("LiveQuoteRead/underWriter");
BENCHMARK(BM_AtomicSharedPtrLoad)->Name("AtomicSharedPtrLoad/uncontended");
BENCHMARK(BM_QuoteDecodeOnly)->Name("DecodeOnly/level1Quote");
BENCHMARK(BM_ThrottleDelay)->Name("ThrottleDelay/100kQuotesPerSecond")->Iterations(1)->UseRealTime();
BENCHMARK(BM_SubscribeChurn)->Name("SubscribeChurn/1000keys")->UseRealTime();
BENCHMARK(BM_SubscribeChurnNoPurge)->Name("SubscribeChurn/1000keys_noPurge")->UseRealTime();

// Live-quote reads against the anchor.
const std::vector<bench::RatioPair> kQuoteStoreRatios = {
    {"LiveQuoteRead/underWriter", "AtomicSharedPtrLoad/uncontended"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kQuoteStoreRatios)
