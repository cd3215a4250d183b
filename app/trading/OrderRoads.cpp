/*
 * Tracks requests under way so that a key has at most one, ended by its first answer or by a
 * time-out. start() numbers the road and arms its timer; timer, answer handlers and end() all lead
 * to arrived(), which acts only if that number is still current. start() has to come before
 * answerFor(), which gives an empty handler for a key without a road.
 */
#include "trading/OrderRoads.h"

#include "platform/MainQueue.h"

#include <QTimer>

namespace quantelo {

OrderRoads::OrderRoads(Ended ended, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), ended_(std::move(ended)), timeout_(timeout) {}

OrderRoads::~OrderRoads() = default;

bool OrderRoads::start(std::int64_t key) {
    if (isOnRoad(key)) {
        return false;
    }
    const std::uint64_t road = nextRoad_++;
    roads_[key] = road;
    // The timer is not stopped when an answer comes first. If key 7 ends road 1 and starts road 2,
    // road 1's timer finds number 2 and does nothing.
    QTimer::singleShot(timeout_, this, [this, key, road] { arrived(key, road, TradeAnswer::timedOut()); });
    return true;
}

TradeAnswerHandler OrderRoads::answerFor(std::int64_t key) {
    const auto found = roads_.find(key);
    if (found == roads_.end()) {
        return {};
    }
    return [alive = std::weak_ptr<bool>(alive_), this, key, road = found->second](const TradeAnswer& answer) {
        MainQueue::async([alive, this, key, road, answer] {
            // Tested on the main thread, just before `this` is used, since the object may have
            // gone while the call was queued.
            if (!alive.expired()) {
                arrived(key, road, answer);
            }
        });
    };
}

TradeAnswersHandler OrderRoads::answersFor(const std::vector<std::int64_t>& keys) {
    std::map<std::int64_t, std::uint64_t> roads;
    for (const std::int64_t key : keys) {
        if (const auto found = roads_.find(key); found != roads_.end()) {
            roads.emplace(key, found->second);
        }
    }
    return [alive = std::weak_ptr<bool>(alive_), this, roads](std::int64_t key, const TradeAnswer& answer) {
        const auto found = roads.find(key);
        if (found == roads.end()) {
            return;
        }
        MainQueue::async([alive, this, key, road = found->second, answer] {
            if (!alive.expired()) {
                arrived(key, road, answer);
            }
        });
    };
}

void OrderRoads::end(std::int64_t key, const TradeAnswer& answer) {
    if (const auto found = roads_.find(key); found != roads_.end()) {
        arrived(key, found->second, answer);
    }
}

// nextRoad_ keeps counting, so an answer to a forgotten road cannot match a later one.
void OrderRoads::clear() { roads_.clear(); }

void OrderRoads::arrived(std::int64_t key, std::uint64_t road, const TradeAnswer& answer) {
    const auto found = roads_.find(key);
    if (found == roads_.end() || found->second != road) {
        return;
    }
    // Erased before the handler runs, so that the handler can start the same key again without its
    // new road being removed.
    roads_.erase(found);
    if (ended_) {
        ended_(key, answer);
    }
}

} // namespace quantelo
