#pragma once

// Runs a store's entry on its "trade_queue", where the session calls it (the
// entries check it), and hands back what it answers.

#include "platform/SerialQueue.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quantelo::test {

// The "trade_queue" of the stores a test makes without a session (a store
// made by a session runs on that session's own queue: Session::queues()).
const std::shared_ptr<SerialQueue>& storeTradeQueue();

template <typename Work>
auto runOn(SerialQueue& queue, Work&& work) {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        queue.sync([&] { work(); });
    } else {
        std::optional<Result> result;
        queue.sync([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

template <typename Work>
auto runOnTradeQueue(Work&& work) {
    return runOn(*storeTradeQueue(), std::forward<Work>(work));
}

} // namespace quantelo::test
