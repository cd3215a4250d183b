#include "cache/AlgorithmBox.h"

#include "foundation/concurrency/Mutex.h"

#include <utility>

namespace quantelo {

void AlgorithmBox::setRequestSender(RequestSender sender) {
    RequestSender previous;
    MutexLock lock(senderMutex_);
    previous = std::exchange(sender_, std::move(sender));
}

void AlgorithmBox::sendToAll(bool subscribe) {
    RequestSender sender;
    {
        MutexLock lock(senderMutex_);
        sender = sender_;
    }
    if (!sender) {
        return;
    }
    for (auto id : algorithmIDs_.elements()) {
        sender(AlgorithmSubscriptionRequest{id, subscribe});
    }
}

void AlgorithmBox::subscribeAllAlgorithms() { sendToAll(true); }

void AlgorithmBox::unsubscribeAllAlgorithms() {
    sendToAll(false);
    listeners_.removeAll();
}

void AlgorithmBox::addListener(std::int32_t algorithmID, std::weak_ptr<IAlgorithmListener> listener) {
    listeners_.update(algorithmID, [&](std::optional<std::vector<std::weak_ptr<IAlgorithmListener>>>& list) {
        if (!list) {
            list.emplace();
        }
        list->push_back(std::move(listener));
    });
}

std::size_t AlgorithmBox::listenerCount(std::int32_t algorithmID) const {
    auto list = listeners_.valueForKey(algorithmID);
    return list ? list->size() : 0;
}

} // namespace quantelo
