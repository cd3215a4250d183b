#pragma once

#include "protocol/ServerInfo.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class HistoryLoader;

// Told when a history loader has finished, so that its registry drops it.
class HistoryLoaderFinisherDelegate {
public:
    virtual ~HistoryLoaderFinisherDelegate() = default;
    virtual void historyLoaderDidFinish(const HistoryLoader& loader) = 0;
};

// What a bar series asks a history node for. The history subsystem adds its
// own details behind `details`.
struct HistoryLoadRequest {
    std::optional<SymbolID> symbol;
    std::shared_ptr<const void> details;
};

// One running fetch of chart history from a history node. The history
// subsystem provides the loaders; until it does, NullHistoryLoader stands in.
class HistoryLoader {
public:
    virtual ~HistoryLoader() = default;
    // The id its server registered it under.
    virtual std::int64_t uniqueID() const = 0;
    // Whether the bar series that asked for it still exists.
    virtual bool hasDelegate() const = 0;
    // Starts the fetch; called on "historyRequestQueue".
    virtual void start() = 0;
};

// Makes a loader for a request, to be started on "historyRequestQueue".
using HistoryLoaderFactory = std::function<std::shared_ptr<HistoryLoader>(
    std::int64_t uniqueID, const ServerInfo& address, const HistoryLoadRequest& request,
    std::weak_ptr<const void> delegate, std::weak_ptr<HistoryLoaderFinisherDelegate> finisher)>;

// A loader that fetches nothing.
class NullHistoryLoader final : public HistoryLoader {
public:
    NullHistoryLoader(std::int64_t uniqueID, std::weak_ptr<const void> delegate)
        : uniqueID_(uniqueID), delegate_(std::move(delegate)) {}
    std::int64_t uniqueID() const override { return uniqueID_; }
    bool hasDelegate() const override { return !delegate_.expired(); }
    void start() override {}

    static HistoryLoaderFactory factory() {
        return [](std::int64_t id, const ServerInfo&, const HistoryLoadRequest&,
                  std::weak_ptr<const void> delegate, std::weak_ptr<HistoryLoaderFinisherDelegate>) {
            return std::make_shared<NullHistoryLoader>(id, std::move(delegate));
        };
    }

private:
    const std::int64_t uniqueID_;
    const std::weak_ptr<const void> delegate_;
};

} // namespace quantelo
