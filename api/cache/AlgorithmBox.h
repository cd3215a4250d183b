#pragma once

#include "foundation/concurrency/ConcurrentArray.h"
#include "foundation/concurrency/ConcurrentDictionary.h"
#include "foundation/concurrency/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

// One algorithm-subscription request of the market scanner (message type 453).
struct AlgorithmSubscriptionRequest {
    static constexpr int kMessageType = 453;
    std::int32_t algorithmID = 0;
    bool subscribe = true; // false: unsubscribe
};

// Something that listens to the results of one algorithm.
class IAlgorithmListener {
public:
    virtual ~IAlgorithmListener() = default;
};

// The store of market-scanner algorithm results and listeners.
class AlgorithmBox {
public:
    // Sends one request through the session's current server connection.
    using RequestSender = std::function<void(const AlgorithmSubscriptionRequest&)>;

    AlgorithmBox() = default;
    AlgorithmBox(const AlgorithmBox&) = delete;
    AlgorithmBox& operator=(const AlgorithmBox&) = delete;

    // The algorithms that the store knows.
    void setAlgorithmIDs(std::vector<std::int32_t> ids) { algorithmIDs_.setElements(std::move(ids)); }
    std::vector<std::int32_t> algorithmIDs() const { return algorithmIDs_.elements(); }

    // The connection's way out; with none (no server connection) nothing is sent.
    void setRequestSender(RequestSender sender);

    // Sends a subscribe request for every known algorithm.
    void subscribeAllAlgorithms();
    // Sends an unsubscribe request for every known algorithm and drops every
    // per-algorithm listener list.
    void unsubscribeAllAlgorithms();

    void addListener(std::int32_t algorithmID, std::weak_ptr<IAlgorithmListener> listener);
    std::size_t listenerCount(std::int32_t algorithmID) const;

private:
    void sendToAll(bool subscribe);

    ConcurrentArray<std::int32_t> algorithmIDs_;
    ConcurrentDictionary<std::int32_t, std::vector<std::weak_ptr<IAlgorithmListener>>> listeners_;
    mutable Mutex senderMutex_;
    RequestSender sender_ GUARDED_BY(senderMutex_);
};

} // namespace quantelo
