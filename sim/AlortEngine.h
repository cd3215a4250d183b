#pragma once

#include "sim/OrderEngine.h"
#include "sim/PlatformScript.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
class Message;
} // namespace quantelo

namespace quantelo::sim {

class QuoteFeed;

// The trade node's price alerts: creates, replaces, starts, stops and deletes
// them, answering each request with an alert message (created, modified,
// restarted, deleted) on the connection that asked; an unknown alert id gets
// a business reject. Every value the terminal sends (importance, notify mask,
// expiry date, after-execution, action, message, panel) is kept and echoed.
// An active alert fires (executed) once when the quote node's price meets its
// condition: one that is removed afterwards then reports deleted and is gone,
// one that stops stays inactive until a restart arms it again. An active alert
// whose expiry has passed reports expired and stays inactive. The ask is watched for
// ask alerts, the bid (the price the feed's trades print at) for every other
// type. The transfer's alerts are adopted, so the user may command them.
//
// Runs on the simulator's thread only.
class AlortEngine {
public:
    explicit AlortEngine(const QuoteFeed& feed) : feed_(feed) {}

    // A create, replace or command request for an alert.
    static bool handles(const Message& request);
    Deliveries handle(const ConnectionState& connection, const std::shared_ptr<const Message>& request);
    // Fires the active alerts of the instrument its current prices meet, at
    // the instant given (milliseconds since 1970) for the expiry.
    Deliveries pricesChanged(int32_t route, int64_t tradableId, int64_t nowMilliseconds);
    // An alert of the initial transfer of `login`, known from its message.
    void adopt(const std::string& login, const Message& alort);
    // Where the alerts of `login` are reported until its next request (a
    // trade connection that logged on).
    void connected(const std::string& login, uint64_t connection);
    size_t count() const { return alorts_.size(); }
    // The orders of the notify-and-place alerts that fired since the last
    // call, one per firing: the request that carries the order and the
    // connection it came on. The caller hands them to the order engine.
    struct OrderToPlace {
        ConnectionState connection;
        std::shared_ptr<const Message> request;
    };
    std::vector<OrderToPlace> takeOrders();

private:
    struct Alort {
        uint64_t connection = 0;
        // The users the alert belongs to (the transfer's may go to several).
        std::set<std::string> logins;
        int32_t route = 0;
        int64_t tradableId = 0;
        int8_t type = 2;
        int8_t condition = 0;
        double value = 0;
        std::string text;
        int32_t accountId = -1;
        bool active = true;
        int8_t importance = 5;
        int8_t afterEx = 1;
        int8_t action = 1;
        int32_t notification = 3;
        // Expiry in milliseconds since 1970; none: never.
        std::optional<int64_t> date;
        std::optional<int8_t> panel;
        // The last create or replace that carried the alert's order, and
        // the connection it came on.
        std::shared_ptr<const Message> orderRequest;
        std::optional<ConnectionState> orderConnection;
    };

    void read(Alort& alort, const Message& request) const;
    std::shared_ptr<Message> report(int64_t id, const Alort& alort, int8_t event) const;

    const QuoteFeed& feed_;
    std::map<int64_t, Alort> alorts_;
    int64_t nextId_ = 9001;
    std::vector<OrderToPlace> toPlace_;
};

} // namespace quantelo::sim
