#pragma once

// Runs a store's entry on "trade_queue", where the session calls it (the
// entries assert it), and hands back what it answers.

#include "platform/GlobalQueues.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace quantelo::test {

template <typename Work>
auto runOnTradeQueue(Work&& work) {
    using Result = decltype(work());
    SerialQueue& queue = GlobalQueues::shared().tradeQueue();
    if constexpr (std::is_void_v<Result>) {
        queue.sync([&] { work(); });
    } else {
        std::optional<Result> result;
        queue.sync([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

} // namespace quantelo::test
