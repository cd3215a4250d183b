// Submit-to-run latency of the library's queues: the time from async() on the
// submitting thread to the start of the item on the queue's thread, with the
// queue idle (the worst case: its thread has to be woken). The anchor is the
// same hop through asio::post to an idle io_context running on its own thread.
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"

#include "BenchRatios.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// The bench's own queues, as a session's owner would make them.
const quantelo::SessionQueues& benchQueues() {
    static const auto queues = quantelo::SessionQueues::create();
    return *queues;
}

using Clock = std::chrono::steady_clock;

template <typename Submit>
void measureHop(benchmark::State& state, Submit submit) {
    for (auto _ : state) {
        std::atomic<bool> done{false};
        Clock::time_point ranAt;
        auto start = Clock::now();
        submit([&] {
            ranAt = Clock::now();
            done.store(true, std::memory_order_release);
        });
        while (!done.load(std::memory_order_acquire)) {
        }
        state.SetIterationTime(std::chrono::duration<double>(ranAt - start).count());
    }
}

void BM_SerialQueueSubmitToRun(benchmark::State& state) {
    quantelo::SerialQueue queue("bench.serial");
    measureHop(state, [&](quantelo::Task task) { queue.async(std::move(task)); });
}
BENCHMARK(BM_SerialQueueSubmitToRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The anchor: an io_context kept running by a work guard on a thread of its own.
class AsioThread {
public:
    AsioThread() : thread_([this] { context_.run(); }) {}
    ~AsioThread() {
        guard_.reset();
        thread_.join();
    }
    asio::io_context& context() { return context_; }

private:
    asio::io_context context_{1};
    asio::executor_work_guard<asio::io_context::executor_type> guard_ = asio::make_work_guard(context_);
    std::thread thread_;
};

void BM_AsioPostSubmitToRun(benchmark::State& state) {
    AsioThread asio;
    measureHop(state, [&](quantelo::Task task) { asio::post(asio.context(), std::move(task)); });
}
BENCHMARK(BM_AsioPostSubmitToRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Many items queued back to back: cost per item when the queue is busy.
void BM_SerialQueueThroughput(benchmark::State& state) {
    quantelo::SerialQueue queue("bench.throughput");
    const auto batch = state.range(0);
    std::atomic<long> sink{0};
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i) {
            queue.async([&sink] { sink.fetch_add(1, std::memory_order_relaxed); });
        }
        queue.sync([] {});
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_SerialQueueThroughput)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AsioPostThroughput(benchmark::State& state) {
    AsioThread asio;
    const auto batch = state.range(0);
    std::atomic<long> sink{0};
    for (auto _ : state) {
        for (long i = 0; i < batch; ++i) {
            asio::post(asio.context(), [&sink] { sink.fetch_add(1, std::memory_order_relaxed); });
        }
        // Waits for the last item as SerialQueue::sync does.
        std::promise<void> done;
        asio::post(asio.context(), [&done] { done.set_value(); });
        done.get_future().get();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_AsioPostThroughput)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The hop to the main queue (the library's stand-in; the application's is Qt's
// event loop).
void BM_MainQueueHop(benchmark::State& state) {
    measureHop(state, [](quantelo::Task task) { quantelo::MainQueue::async(std::move(task)); });
}
BENCHMARK(BM_MainQueueHop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A notification posted from the bench thread until its observer runs on the
// main queue.
void BM_PostNotificationOnMain(benchmark::State& state) {
    std::atomic<bool> done{false};
    Clock::time_point ranAt;
    // The bench's own centre, as an owner hands one to what it makes.
    const auto center = std::make_shared<quantelo::NotificationCenter>();
    auto registration = quantelo::observe(center, "bench.notification", [&](const quantelo::Notification&) {
        ranAt = Clock::now();
        done.store(true, std::memory_order_release);
    });
    for (auto _ : state) {
        done.store(false);
        auto start = Clock::now();
        quantelo::MainQueue::postNotification(center, "bench.notification", quantelo::NotificationPointer());
        while (!done.load(std::memory_order_acquire)) {
        }
        state.SetIterationTime(std::chrono::duration<double>(ranAt - start).count());
    }
}
BENCHMARK(BM_PostNotificationOnMain)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From an item on "trade_queue" to the main queue: the path of a decoded message.
void BM_TradeQueueToMainHop(benchmark::State& state) {
    auto& trade = benchQueues().tradeQueue();
    for (auto _ : state) {
        std::atomic<bool> done{false};
        Clock::time_point postedAt;
        Clock::time_point ranAt;
        trade.async([&] {
            postedAt = Clock::now();
            quantelo::MainQueue::async([&] {
                ranAt = Clock::now();
                done.store(true, std::memory_order_release);
            });
        });
        while (!done.load(std::memory_order_acquire)) {
        }
        state.SetIterationTime(std::chrono::duration<double>(ranAt - postedAt).count());
    }
}
BENCHMARK(BM_TradeQueueToMainHop)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
const std::vector<quantelo::bench::RatioPair> kQueuesRatios = {
    {"BM_SerialQueueSubmitToRun/manual_time", "BM_AsioPostSubmitToRun/manual_time"},
    {"BM_SerialQueueThroughput/1000/real_time", "BM_AsioPostThroughput/1000/real_time"},
};
} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kQueuesRatios)
