#pragma once

#include "sim/OrderEngine.h"

#include <cstdint>
#include <map>
#include <string>

namespace quantelo {
class Message;
} // namespace quantelo

namespace quantelo::sim {

class QuoteFeed;
struct ConnectionState;

// The trade node's price alerts: creates, replaces, starts, stops and deletes
// them, answering each request with an alert message (created, modified,
// restarted, deleted) on the connection that asked; an unknown alert id gets
// a business reject. An active alert fires (executed) once when the quote
// node's price meets its condition, and is stopped; a restart arms it again.
// The ask is watched for ask alerts, the bid for every other type.
//
// Runs on the simulator's thread only.
class AlortEngine {
public:
    explicit AlortEngine(const QuoteFeed& feed) : feed_(feed) {}

    // A create, replace or command request for an alert.
    static bool handles(const Message& request);
    Deliveries handle(const ConnectionState& connection, const Message& request);
    // Fires the active alerts of the instrument its current prices meet.
    Deliveries pricesChanged(int32_t route, int64_t tradableId);

private:
    struct Alort {
        uint64_t connection = 0;
        std::string login;
        int32_t route = 0;
        int64_t tradableId = 0;
        int8_t type = 2;
        int8_t condition = 0;
        double value = 0;
        std::string text;
        int32_t accountId = -1;
        bool active = true;
    };

    void read(Alort& alort, const Message& request) const;
    std::shared_ptr<Message> report(int64_t id, const Alort& alort, int8_t event) const;

    const QuoteFeed& feed_;
    std::map<int64_t, Alort> alorts_;
    int64_t nextId_ = 9001;
};

} // namespace quantelo::sim
