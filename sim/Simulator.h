#pragma once

#include "sim/MessageMatch.h"
#include "sim/MessageRecorder.h"
#include "sim/SimControls.h"
#include "sim/SimRole.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

struct Scenario;

// Certificate chain (PEM, leaf first) and private key (PEM) of TLS listeners.
struct TlsFiles {
    std::filesystem::path certificateChain;
    std::filesystem::path privateKey;
};

struct SimulatorOptions {
    // Where the listeners bind; the simulator serves the loopback interface only.
    std::string bindHost = "127.0.0.1";
    // The host name in the addresses handed to clients (the cluster's nodes, the
    // entry address list); empty: bindHost. A TLS client checks its certificate
    // against this name.
    std::string advertisedHost;
    // Every listener speaks TLS when set, plain TCP otherwise.
    std::optional<TlsFiles> tls;
    // The moment the run starts, in milliseconds since 1970: what the
    // scenario names of the run's day is placed by it (RunDay). None: now.
    std::optional<int64_t> runStartMilliseconds;
    // The zone the terminal lists its days in, whose day the run's day also
    // is (RunDay). None: this machine's, where the demo's terminal and the
    // tests' run.
    std::optional<std::string> terminalTimeZone;
    // Listening ports; 0 takes any free port (see port()).
    uint16_t entryPort = 0;
    uint16_t tradePort = 0;
    uint16_t brandingPort = 0;
    uint16_t recoveryPort = 0;
    uint16_t quotePort = 0;
    uint16_t historyPort = 0;
    // Human-readable lines about connections, faults and received messages,
    // called on the simulator's thread. Passwords and tokens are masked.
    std::function<void(const std::string& line)> log;
    // Every received message, as it is recorded; called on the simulator's thread.
    std::function<void(const ReceivedMessage& received)> onReceived;
    // Where the issued tokens are kept, so that a simulator started again
    // with the same file and scope still takes them (see TokenStore); empty:
    // in memory only.
    std::filesystem::path tokenFile;
    // What the tokens belong to (the scenario); another scope starts afresh.
    std::string tokenScope;
};

// A connection the simulator has accepted.
struct ConnectionInfo {
    uint64_t id = 0;
    SimRole role = SimRole::entryPoint;
    bool open = false;
    bool loggedOn = false;
    std::string login;
    // The further node it reached (Scenario::nodes); empty for the entry
    // point and the trade node.
    std::string node;
};

// The simulated trading platform: one listening socket per role on the loopback
// interface, plain or TLS, speaking the protocol through the library's codec and
// following a scenario: the entry point answers hello and logon (verification,
// password change, failures), hands out the cluster's nodes and the access and
// refresh tokens and refreshes them; the trade node takes the token logon and
// plays the initial transfer and runs an order engine (OrderEngine): orders,
// replaces, cancels and margin checks against the quote node's prices, and the
// positions their fills open, change and close (PositionBook), with the
// position, product-type and exercise requests; the history node answers
// history requests in parts (HistoryNode) and the quote node the history
// change checks and the snapshot requests (QuoteFeed::handleSnapshot). Pings are echoed with the ping's
// sequence id. A scripted reply with a repeat (ReplyRule::every, a scanner's results, say) is sent again
// on its period to each connection that asked for it, until it unsubscribes or closes (TimedReplies).
//
// Every received message is recorded with its connection and time; faults
// (silence, a socket dropped mid-frame, repeated and delayed messages) can be
// switched on from any thread.
//
// The listeners are bound when the object is made (std::runtime_error when a
// port or the TLS files cannot be used) and served on a thread of the
// simulator's own until it is stopped or destroyed.
class Simulator {
public:
    Simulator(Scenario scenario, SimulatorOptions options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Closes every connection and listener and ends the thread. Idempotent.
    void stop();

    uint16_t port(SimRole role) const;
    bool isSecure() const;
    // "host:port" of a role, as clients are told.
    std::string address(SimRole role) const;
    // "host:port" of a further node of the scenario; empty for an unknown name.
    std::string nodeAddress(const std::string& node) const;
    // "http://host:port/news.rss": the scenario's news feed, served over plain
    // HTTP (NewsFeedServer); empty when the scenario has none.
    std::string newsFeedAddress() const;
    // The entry addresses a client is given: the refusing ones first (nothing
    // listens there), the entry point last.
    std::vector<std::string> entryAddresses() const;
    // The moment a "time.day…" name of the scenario stands for in this run
    // (RunDay), in milliseconds since 1970; none for another name.
    std::optional<int64_t> runDayMoment(std::string_view name) const;

    // The thread that serves every connection (a test watching the
    // terminal's threads leaves it out).
    std::thread::id threadId() const;

    // ---- what arrived
    std::vector<ReceivedMessage> received() const;
    std::optional<ReceivedMessage> waitForMessage(const MessageMatch& match,
                                                  std::chrono::milliseconds timeout,
                                                  std::optional<SimRole> role = std::nullopt) const;
    std::vector<ConnectionInfo> connections() const;

    // ---- faults
    SimControls& controls();

    // ---- scripted pushes
    // Sends a message on an open connection (a logout, a rule, ...), through
    // the controls like any reply. Unknown or closed connections are ignored.
    void send(uint64_t connection, std::shared_ptr<Message> message);
    // Ends a connection at once, without a logout.
    void closeConnection(uint64_t connection);
    // Stops holding (SimControls::hold) and sends every frame held so far,
    // on the simulator's thread: a frame made after it goes out after them.
    void releaseHeld();
    // Ends every issued token, so that the next token logon or refresh is refused.
    void expireTokens();
    // A short outage of the whole platform: every connection ends at once,
    // and each new one is ended as soon as it arrives until `duration` has
    // passed. The listeners, the tokens and the market go on.
    void outage(std::chrono::milliseconds duration);
    // The platform is back before its outage's end: new connections are
    // served again.
    void endOutage();

    // ---- the quote node
    // The quote connections subscribed to the instrument's data of the raw
    // subscription type (1 level 1, 2 level 2, 4 trades, 16 prices, 32 day prices).
    std::vector<uint64_t> quoteSubscribers(int32_t route, int64_t tradableId, int32_t type) const;
    // Sends the message to every quote connection subscribed to the instrument
    // and type, in order with everything else sent to them.
    void publishMarketData(int32_t route, int64_t tradableId, int32_t type, std::shared_ptr<Message> message);
    // Sends the message (cross rates, say) to every quote connection with a subscription.
    void publishToQuoteSubscribers(std::shared_ptr<Message> message);
    // The instrument's prices become bid and ask: a level 1 quote to its level
    // 1 subscribers, then the trade node's working orders are matched against
    // them, in order with everything else the simulator sends. Ignored for an
    // instrument the scenario does not quote.
    void setQuote(int32_t route, int64_t tradableId, double bid, double ask);
    // The instrument's last bid and ask as the quote node sent or set them,
    // and how many times they were set; none for an instrument the scenario
    // does not quote.
    struct LastQuote {
        double bid = 0;
        double ask = 0;
        uint64_t sequence = 0;
    };
    std::optional<LastQuote> lastQuote(int32_t route, int64_t tradableId) const;
    // Called on the simulator's thread as each quote of the round-robin feed
    // is handed to its connection: the instrument and the quote's sequence
    // number. None removes it.
    using QuoteSendObserver = std::function<void(int32_t route, int64_t tradableId, uint64_t sequence)>;
    void setQuoteSendObserver(QuoteSendObserver observer);
    // A burst of `count` level 1 quotes to the level 1 subscribers of the
    // instrument: bid firstBid + i × step and ask bid + spread for i = 0 … count - 1.
    void quoteBurst(int32_t route, int64_t tradableId, int count, double firstBid, double step,
                    double spread);

    // ---- history
    // The history change sequence number the quote node's historyChangedRange
    // answers give for the instrument from now on; none: answers without one.
    void setHistoryChangeSequence(int32_t route, int64_t tradableId, std::optional<int64_t> number);

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace quantelo::sim
