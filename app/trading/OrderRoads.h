#pragma once

#include "stores/TradeAnswer.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {

// The trading requests a view has on their road, by key: an order or
// position id, or kForm for a form that sends one request at a time. A key on
// its road takes no second request until its request's first answer comes
// (accepted or refused) or the road's time-out passes, which ends it as
// timed out: one gesture, one request, however often Qt repeats the press.
// Each end reaches the view's handler on the main thread, once; an answer
// that comes after its road ended (timed out, cleared) is dropped.
//
// Main thread only; the answer handlers it makes may run on any thread.
class OrderRoads : public QObject {
public:
    static constexpr std::int64_t kForm = 0;
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

    using Ended = std::function<void(std::int64_t key, const TradeAnswer& answer)>;

    explicit OrderRoads(Ended ended, std::chrono::milliseconds timeout = kDefaultTimeout,
                        QObject* parent = nullptr);
    ~OrderRoads() override;

    // How long a road waits for its answer; a road already started keeps
    // its own.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    bool isOnRoad(std::int64_t key = kForm) const { return roads_.count(key) != 0; }
    bool empty() const { return roads_.empty(); }
    std::size_t size() const { return roads_.size(); }

    // Starts the key's road; false, and nothing started, while it is on one.
    bool start(std::int64_t key = kForm);
    // The handler the library answers the key's request through.
    TradeAnswerHandler answerFor(std::int64_t key = kForm);
    // The handler for a request about several keys, each answered by id.
    TradeAnswersHandler answersFor(const std::vector<std::int64_t>& keys);
    // Ends the key's road now with the answer (a refusal found before the
    // request left); nothing while it is on none.
    void end(std::int64_t key, const TradeAnswer& answer);
    // Forgets every road without telling the view (a new session).
    void clear();

private:
    void arrived(std::int64_t key, std::uint64_t road, const TradeAnswer& answer);

    Ended ended_;
    std::chrono::milliseconds timeout_;
    // The number of each key's current road, so that a late answer of an
    // earlier road ends nothing.
    std::map<std::int64_t, std::uint64_t> roads_;
    std::uint64_t nextRoad_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quantelo
