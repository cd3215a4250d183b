#pragma once

#include "sim/InstrumentCatalogue.h"

#include "sim/ScannerWalk.h"
#include "sim/SimRole.h"
#include "sim/UserBook.h"
#include "sim/WireTemplate.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

struct Scenario;
struct ScenarioUser;
class TokenStore;

// What the platform knows of one client connection.
struct ConnectionState {
    uint64_t id = 0;
    SimRole role = SimRole::entryPoint;
    bool loggedOn = false;
    std::string login;
    int32_t userId = 0;
    int32_t connectionMode = -1;
    // The highest field id the client knows (its hello); outgoing messages
    // leave out fields above it.
    int64_t maxFieldID = 909;
    // The listener speaks TLS.
    bool secure = false;
    // The one-time key the last trading-unlock request got.
    std::string oneTimePassword;
};

// The answers to one request.
struct ScriptOutput {
    std::vector<std::shared_ptr<Message>> replies;
    // Further replies after `replies`, made one at a time by index (0 up to
    // streamCount - 1) as they are sent: a long answer (the initial transfer)
    // goes out in slices, so that it holds up neither the other connections
    // nor, while it is built, the simulator's thread.
    std::function<std::shared_ptr<Message>(std::size_t index)> stream;
    std::size_t streamCount = 0;
    // End the connection once the replies are written.
    bool close = false;
    // The request subscribed its connection to a timed rule (by its index in
    // the scenario's replies), whose rounds then come at this period.
    struct TimedSubscription {
        std::size_t rule = 0;
        std::chrono::milliseconds period{0};
    };
    std::optional<TimedSubscription> subscribeTimed;
    // The timed rules the request ended for its connection.
    std::vector<std::size_t> unsubscribeTimed;
};

// What the trade node has made of the initial transfer by the time of a
// logon: which of its records are out of date, and what it tells instead of
// them for the accounts the logon's transfer lists.
struct LiveBook {
    std::function<bool(const WireTemplate& record)> replaced;
    std::function<std::vector<std::shared_ptr<Message>>(const std::set<int32_t>& accounts)> messages;
};

// The platform's side of the protocol, without any networking: given a
// received request and its connection, what to answer. Runs on the
// simulator's thread only.
class PlatformScript {
public:
    PlatformScript(const Scenario& scenario, TokenStore& tokens, Placeholders placeholders);

    // The book the initial transfer tells as it stands at each logon; without
    // one the transfer is the scenario's as written.
    void setLiveBook(LiveBook book) { liveBook_ = std::move(book); }

    ScriptOutput handle(ConnectionState& connection, const Message& request);

    // The messages of the next round of a timed rule (ScriptOutput::subscribeTimed):
    // its answers once more, after its walk, if any, has stepped at `nowMilliseconds`.
    std::vector<std::shared_ptr<Message>> timedRound(std::size_t rule, int64_t nowMilliseconds);

private:
    ScriptOutput answer(ConnectionState& connection, const Message& request);
    // The timed rules whose "until" the request matches.
    void endTimed(const ConnectionState& connection, const Message& request, ScriptOutput& out) const;
    // The answers of a rule as they stand: its walk's, else as written.
    const std::vector<WireTemplate>& answersOf(std::size_t rule) const;
    ScriptOutput hello(ConnectionState& connection, const Message& request) const;
    ScriptOutput logon(ConnectionState& connection, const Message& request);
    ScriptOutput credentialLogon(ConnectionState& connection, const Message& request);
    ScriptOutput tokenLogon(ConnectionState& connection, const Message& request, const std::string& token);
    ScriptOutput logonSucceeded(ConnectionState& connection, const Message& request, const std::string& login,
                                int32_t userId, bool passwordExpired);
    ScriptOutput refresh(const Message& request);
    ScriptOutput initialData(const ConnectionState& connection) const;
    ScriptOutput ping(const Message& request) const;
    // The requests an entry-point connection answers without a logon, over
    // TLS only: the change of an expired password and the two steps of a
    // recovery. A logged-on trade connection over TLS changes its own
    // user's password too.
    ScriptOutput changePassword(const ConnectionState& connection, const Message& request);
    ScriptOutput recoverPassword(const ConnectionState& connection, const Message& request) const;
    ScriptOutput changeRecoveryPassword(const ConnectionState& connection, const Message& request);
    // A logged-on trade connection's trading unlock: the one-time key, then
    // the trading password protected with it.
    ScriptOutput oneTimePassword(ConnectionState& connection, const Message& request);
    ScriptOutput tradingUnlock(ConnectionState& connection, const Message& request) const;
    // A logged-on trade connection's yield request: the instrument's yield on
    // the route, which starts from its transfer's yield rate and moves by
    // 0.05 with each request.
    ScriptOutput yieldToMaturity(const ConnectionState& connection, const Message& request);
    // 0, or 3 (too short) or 12 (too long) by the scenario's rules.
    int8_t lengthStatus(const std::string& password) const;
    bool servesWithoutLogon(const ConnectionState& connection) const;
    bool scriptedReplies(const ConnectionState& connection, const Message& request, ScriptOutput& out) const;

    static ScriptOutput logout(int16_t errorCode, const std::string& text);
    std::shared_ptr<Message> transferFinished() const;

    const Scenario& scenario_;
    InstrumentCatalogue catalogue_;
    TokenStore& tokens_;
    Placeholders placeholders_;
    uint64_t sessions_ = 0;
    uint64_t oneTimeKeys_ = 0;
    UserBook users_;
    // Yield requests answered, by instrument id.
    std::map<int32_t, int> yieldRequests_;
    // The walks of the timed rules whose answers change, by rule index.
    std::map<std::size_t, ScannerWalk> walks_;
    LiveBook liveBook_;
};

} // namespace quantelo::sim
