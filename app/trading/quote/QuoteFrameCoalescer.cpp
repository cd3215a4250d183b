#include "trading/quote/QuoteFrameCoalescer.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/MainQueue.h"

#include <QTimer>

#include <atomic>
#include <utility>

namespace quantelo {

struct QuoteFrameCoalescer::State : std::enable_shared_from_this<State> {
    using Clock = std::chrono::steady_clock;

    State(Handler given, std::chrono::milliseconds length) : handler(std::move(given)), frame(length) {}

    // On the main thread: hands the latest over now, or at the end of the
    // frame of the last hand-over.
    void arrive() {
        if (!alive.load(std::memory_order_acquire) || waiting) {
            return;
        }
        const auto wait = frame - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
        if (wait <= std::chrono::milliseconds(0)) {
            handOver();
            return;
        }
        waiting = true;
        QTimer::singleShot(wait, Qt::PreciseTimer, [self = shared_from_this()] {
            self->waiting = false;
            if (self->alive.load(std::memory_order_acquire)) {
                self->handOver();
            }
        });
    }

    void handOver() {
        QuoteSnapshot quote;
        {
            MutexLock lock(mutex);
            quote = std::move(latest);
            latest.reset();
            posted = false;
        }
        last = Clock::now();
        if (quote) {
            ++count;
            handler(quote);
        }
    }

    const Handler handler;
    const std::chrono::milliseconds frame;
    std::atomic<bool> alive{true};

    Mutex mutex;
    // The quote not handed over yet, and whether a task that takes it is on
    // its way to the main thread.
    QuoteSnapshot latest GUARDED_BY(mutex);
    bool posted GUARDED_BY(mutex) = false;

    // Main thread only.
    Clock::time_point last{};
    bool waiting = false;
    long count = 0;
};

QuoteFrameCoalescer::QuoteFrameCoalescer(Handler handler, std::chrono::milliseconds frame)
    : state_(std::make_shared<State>(std::move(handler), frame)) {}

QuoteFrameCoalescer::~QuoteFrameCoalescer() { state_->alive.store(false, std::memory_order_release); }

void QuoteFrameCoalescer::offer(const QuoteSnapshot& quote) {
    if (!quote) {
        return;
    }
    bool post = false;
    {
        MutexLock lock(state_->mutex);
        state_->latest = quote;
        post = !std::exchange(state_->posted, true);
    }
    if (post) {
        MainQueue::async([state = state_] { state->arrive(); });
    }
}

long QuoteFrameCoalescer::handedOver() const { return state_->count; }

} // namespace quantelo
