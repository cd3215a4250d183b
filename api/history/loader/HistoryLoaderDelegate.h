#pragma once

#include "history/ReloadHistoryParams.h"
#include "history/bars/LoadedHistory.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quantelo {

class HistoryLoader;

// Receives the result of a history load, once, on the loader's queue. The
// history is never null: a load that brought nothing hands an empty one.
class HistoryLoaderDelegate {
public:
    virtual ~HistoryLoaderDelegate() = default;
    virtual void historyLoaded(const std::shared_ptr<const LoadedHistory>& history,
                               const HistoryLoader& loader, const ReloadHistoryParams& params,
                               std::optional<std::uint16_t> subID, std::int64_t subIDDate, bool failed) = 0;
};

} // namespace quantelo
