#pragma once

#include "instruments/Quote.h"

#include <chrono>
#include <functional>
#include <memory>

namespace quantelo {

// Hands a view the level 1 quotes of its instrument at most once a frame.
// Quotes offered (on any thread) before the next hand-over are merged into
// the latest, which the handler receives on the main thread: the last quote
// of a burst is always the one handed over, and the view repaints once for
// all of them. The first quote after a quiet frame is handed over at once.
// Made on the main thread; offered to and destroyed on any thread. Nothing is
// handed over once it is gone.
class QuoteFrameCoalescer {
public:
    using Handler = std::function<void(const QuoteSnapshot&)>;
    // About one frame of a 60 Hz screen.
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit QuoteFrameCoalescer(Handler handler, std::chrono::milliseconds frame = kFrame);
    ~QuoteFrameCoalescer();
    QuoteFrameCoalescer(const QuoteFrameCoalescer&) = delete;
    QuoteFrameCoalescer& operator=(const QuoteFrameCoalescer&) = delete;

    void offer(const QuoteSnapshot& quote);

    // How often the handler has run (main thread).
    long handedOver() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quantelo
