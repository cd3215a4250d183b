/*
 * Runs the simulated platform on one asio thread. Listeners accept sockets, connections hand their
 * messages to messageReceived, and the script, the quote feed, the order and alert engines and the
 * history node make the replies. Timers on the same thread move prices, which can lead to order
 * reports, alert reports and account figures. Public methods may be called from other threads:
 * those that act on connections or prices post their work through onThread, while others read a
 * member directly. The registry of connections has a mutex of its own, since both sides use it.
 */
#include "sim/Simulator.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/MessageIDFwd.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"
#include "sim/AlortEngine.h"
#include "sim/HistoryNode.h"
#include "sim/NewsFeedServer.h"
#include "sim/OrderEngine.h"
#include "sim/PlatformScript.h"
#include "sim/QuoteFeed.h"
#include "sim/RunDay.h"
#include "sim/Scenario.h"
#include "sim/SimConnection.h"
#include "sim/TimedReplies.h"
#include "sim/TokenStore.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

namespace quantelo::sim {

using asio::ip::tcp;

namespace {

// A context for the TLS listeners, or an unused one for plain listeners.
std::unique_ptr<asio::ssl::context> makeContext(const std::optional<TlsFiles>& tls) {
    // A connection builds its TLS stream even when it speaks plainly, so a context is needed
    // without TLS files too.
    auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    if (!tls)
        return context;
    // Clients that offer nothing newer than TLS 1.1 fail the handshake. Certificate or key files
    // that do not load throw below, which stops the start of the simulator.
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    std::error_code error;
    context->use_certificate_chain_file(tls->certificateChain.string(), error);
    if (error)
        throw std::runtime_error("cannot use the certificate chain " + tls->certificateChain.string() + ": " +
                                 error.message());
    context->use_private_key_file(tls->privateKey.string(), asio::ssl::context::pem, error);
    if (error)
        throw std::runtime_error("cannot use the private key " + tls->privateKey.string() + ": " +
                                 error.message());
    return context;
}

tcp::endpoint endpointOf(const std::string& host, uint16_t port) {
    std::error_code error;
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (error)
        throw std::runtime_error("the simulator binds a numeric address, not \"" + host + "\"");
    if (!address.is_loopback())
        throw std::runtime_error("the simulator serves the loopback interface only, not " + host);
    return {address, port};
}

// The zone the platform's logon tells its clients, in which they write the
// dates of their report requests.
std::string platformTimeZone(const Scenario& scenario) {
    // The entry point's reply comes first; the node's is used when that one names no zone or an
    // empty one.
    for (const WireTemplate* reply : {&scenario.logonReply, &scenario.nodeLogonReply}) {
        if (auto zone = reply->value<std::string>(FieldID::timeZoneId); zone && !zone->empty())
            return *zone;
    }
    return "UTC";
}

} // namespace

// Holds the state behind the public class. It must be owned by a shared_ptr: the thread keeps one
// so that the state outlives io.run, and posted work holds a weak one. Connections get a plain
// reference to it as their host.
struct Simulator::Impl final : SimHost, std::enable_shared_from_this<Simulator::Impl> {
    // Members are built in the order of their declarations, not of this list. The scenario and
    // options must therefore be declared ahead of the parts made from them, and feed ahead of
    // orders.
    Impl(Scenario scenarioIn, SimulatorOptions optionsIn)
        : scenario(anchored(std::move(scenarioIn))), options(std::move(optionsIn)),
          tokens(scenario.tokens.accessLifetime, scenario.tokens.refreshLifetime, persistenceOf(options)),
          context(makeContext(options.tls)),
          script(scenario, tokens, [this](std::string_view name) { return placeholder(name); }),
          feed(scenario.quotes, scenario.history),
          orders(scenario.orders, feed, scenario.transfer, platformTimeZone(scenario)),
          history(scenario.history, scenario.quotes),
          runDay(options.runStartMilliseconds.value_or(nowMilliseconds()), platformTimeZone(scenario),
                 scenario.runDayNames, options.terminalTimeZone.value_or(systemTimeZone())) {
        // The advertised host is what addresses in replies carry, so it may differ from the one
        // that is bound.
        if (options.advertisedHost.empty())
            options.advertisedHost = options.bindHost;
        controlsState.apply(scenario.controls);
        adoptTransferAlorts();
        readAccountRecipients();
        script.setLiveBook(
            {[this](const WireTemplate& record) { return orders.replacedOnLogon(record); },
             [this](const std::set<int32_t>& accounts) { return orders.bookOnLogon(accounts); }});
        // The listeners are bound here, before run accepts anything, so the address placeholders
        // have their ports by the first message. Port 0 lets the system choose a free one; the
        // scenario's further nodes share the trade role and differ by name.
        listen(SimRole::entryPoint, options.entryPort);
        listen(SimRole::tradeNode, options.tradePort);
        for (const NodeListener& node : scenario.nodes)
            listen(SimRole::tradeNode, 0, node.name, node.plain);
        listen(SimRole::branding, options.brandingPort);
        listen(SimRole::recovery, options.recoveryPort);
        listen(SimRole::quoteNode, options.quotePort);
        listen(SimRole::historyNode, options.historyPort);
        if (scenario.news)
            news = std::make_unique<NewsFeedServer>(io, endpointOf(options.bindHost, 0), *scenario.news,
                                                    [this](const std::string& line) { note(line); });
        // Refusing addresses: ports that are bound but never listen, so that a
        // connection attempt is refused at once; kept bound so nobody takes them.
        for (int i = 0; i < scenario.refusingEntryAddresses; ++i) {
            tcp::acceptor refusing(io);
            const tcp::endpoint at = endpointOf(options.bindHost, 0);
            refusing.open(at.protocol());
            refusing.bind(at);
            refusingAcceptors.push_back(std::move(refusing));
        }
    }

    ~Impl() override = default;

    // The alerts of the initial transfer belong to their users (every user
    // for an item without "users"), who may then command them.
    void adoptTransferAlorts() {
        const auto alortType = static_cast<int32_t>(rawValue(MessageID::alort));
        // transferRecipients is keyed by the position of an item in the transfer, hence the loop
        // by index.
        for (size_t i = 0; i < scenario.transfer.size(); ++i) {
            if (scenario.transfer[i].type != alortType)
                continue;
            // The resolver offers no value for any placeholder name.
            const auto message = buildMessage(scenario.transfer[i],
                                              [](std::string_view) { return std::optional<std::string>(); });
            const auto recipients = scenario.transferRecipients.find(i);
            for (const ScenarioUser& user : scenario.users) {
                // An item without an entry goes to all users, whereas an entry with an empty set
                // goes to none.
                if (recipients == scenario.transferRecipients.end() ||
                    recipients->second.count(user.userId) != 0)
                    alorts.adopt(user.login, *message);
            }
        }
    }

    // The users each account of the transfer goes to (none listed: every
    // user), whom the account's figures are told as prices move.
    void readAccountRecipients() {
        const auto statusType = static_cast<int32_t>(rawValue(MessageID::accountStatus));
        for (size_t i = 0; i < scenario.transfer.size(); ++i) {
            const WireTemplate& record = scenario.transfer[i];
            // Records of another type, and status records without an account id, leave the account
            // empty and are skipped.
            const auto account =
                record.type == statusType ? record.value<int32_t>(FieldID::accountId) : std::nullopt;
            if (!account)
                continue;
            const auto recipients = scenario.transferRecipients.find(i);
            // Has to be read before the next line, which creates a missing entry. An empty
            // optional means all users, so a new account would look like one already open to all.
            // Records for {1} and {2} give {1, 2}, while a record for all users followed by one
            // for {2} stays open to all.
            const bool first = accountUsers.count(*account) == 0;
            std::optional<std::set<int32_t>>& users = accountUsers[*account];
            if (recipients == scenario.transferRecipients.end())
                users.reset();
            else if (first)
                users = recipients->second;
            else if (users)
                users->insert(recipients->second.begin(), recipients->second.end());
        }
    }

    // The logged-on trade connections whose user has the account.
    std::vector<std::shared_ptr<SimConnection>> tradeConnectionsOfAccount(int32_t account) {
        // Read without a lock, as the map is filled in the constructor and not changed afterwards.
        const auto users = accountUsers.find(account);
        std::vector<std::shared_ptr<SimConnection>> out;
        MutexLock lock(registryMutex);
        for (const auto& [id, info] : infos) {
            if (!info.open || !info.loggedOn || info.role != SimRole::tradeNode)
                continue;
            // An account that no transfer record names is treated like one open to all users. For
            // a limited account, a login unknown to the scenario gets nothing.
            if (users != accountUsers.end() && users->second) {
                const ScenarioUser* user = scenario.user(info.login);
                if (!user || users->second->count(user->userId) == 0)
                    continue;
            }
            if (auto found = connectionsById.find(id); found != connectionsById.end())
                out.push_back(found->second);
        }
        return out;
    }

    // ---- the account figures as prices move

    using AssetKey = std::pair<int32_t, int64_t>;
    static constexpr std::chrono::milliseconds kFiguresPeriod{1000};

    // The instrument's prices moved: the figures of the accounts with
    // positions in it are told now, or, when told less than a second ago, a
    // second after that.
    void figuresMoved(int32_t route, int64_t tradableId) {
        const auto now = std::chrono::steady_clock::now();
        for (const AssetKey& key : orders.accountsOf(route, tradableId)) {
            // Figures told at 0 ms with price moves at 300 and 700 ms are told once more, at 1000
            // ms: the first move enters that time and try_emplace leaves it alone on the second,
            // so steady moves do not push it back.
            const auto sent = figuresSentAt.find(key);
            if (sent == figuresSentAt.end() || now - sent->second >= kFiguresPeriod)
                tellFigures(key);
            else
                figuresDue.try_emplace(key, sent->second + kFiguresPeriod);
        }
        armFigures();
    }

    void tellFigures(const AssetKey& key) {
        const std::shared_ptr<Message> status = orders.movedStatus(key.first, key.second);
        // With no status to tell, the time is not stored either, so the next price move tries
        // again.
        if (!status)
            return;
        figuresSentAt[key] = std::chrono::steady_clock::now();
        // The connections share one message object; each encodes it for its own client in send.
        for (const auto& connection : tradeConnectionsOfAccount(key.first))
            connection->send(status);
    }

    void armFigures() {
        // One timer serves all accounts. It is set to the earliest due time, and its handler tells
        // the accounts whose time has come and then arms it for the rest. While a wait is pending,
        // nothing is armed.
        if (figuresDue.empty() || figuresArmed)
            return;
        auto first = figuresDue.begin()->second;
        for (const auto& [key, due] : figuresDue)
            first = std::min(first, due);
        figuresArmed = true;
        figuresTimer.expires_at(first);
        // A plain this is enough here and in the other timer handlers: they run inside io.run,
        // whose thread holds a shared pointer to this object.
        figuresTimer.async_wait([this](std::error_code error) {
            figuresArmed = false;
            if (error || stopped.load())
                return;
            const auto now = std::chrono::steady_clock::now();
            // tellFigures changes figuresSentAt but not figuresDue, so the loop can go on from the
            // iterator that erase returns.
            for (auto it = figuresDue.begin(); it != figuresDue.end();) {
                if (it->second <= now) {
                    tellFigures(it->first);
                    it = figuresDue.erase(it);
                } else {
                    ++it;
                }
            }
            armFigures();
        });
    }

    static std::optional<TokenStore::Persistence> persistenceOf(const SimulatorOptions& options) {
        if (options.tokenFile.empty())
            return std::nullopt;
        return TokenStore::Persistence{options.tokenFile, options.tokenScope};
    }

    // One listening socket. It lives behind a unique_ptr, so the reference an accept handler keeps
    // does not depend on the vector's storage.
    struct Listener {
        SimRole role;
        tcp::acceptor acceptor;
        // The port in use, which is not the requested one when that was 0.
        uint16_t port = 0;
        // A further node's name; empty for the entry point and the trade node.
        std::string node;
        // True when the simulator has TLS files and the node was not asked to be plain.
        bool secure = false;
    };

    // ---- set-up

    void listen(SimRole role, uint16_t port, std::string node = {}, bool plain = false) {
        tcp::acceptor acceptor(io);
        const tcp::endpoint at = endpointOf(options.bindHost, port);
        // Each step runs only if the ones before it worked, so the error reported is that of the
        // first failure.
        std::error_code error;
        acceptor.open(at.protocol(), error);
        // Lets a fixed port be bound again soon after an earlier run, while old connections are
        // still in TIME_WAIT.
        if (!error)
            acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (!error)
            acceptor.bind(at, error);
        if (!error)
            acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error)
            throw std::runtime_error("cannot listen for the " + std::string(toString(role)) + " role on " +
                                     options.bindHost + ":" + std::to_string(port) + ": " + error.message());
        // Has to be read before the acceptor is moved into the listener below.
        const uint16_t bound = acceptor.local_endpoint().port();
        const bool secure = options.tls.has_value() && !plain;
        listeners.push_back(
            std::make_unique<Listener>(Listener{role, std::move(acceptor), bound, std::move(node), secure}));
    }

    void run() {
        // The accepts are started ahead of the thread, because io.run returns as soon as it finds
        // no work left. This cannot be part of the constructor, where shared_from_this does not
        // work yet.
        for (auto& listener : listeners)
            accept(*listener);
        if (news)
            news->start();
        if (scenario.quotes.randomWalkMilliseconds)
            walk();
        // The rate feed runs without a rate too: it also sends the depth bursts and picks up a
        // rate that a test sets later.
        if (!scenario.quotes.instruments.empty()) {
            rateStart = std::chrono::steady_clock::now();
            rateFeed();
        }
        thread = std::thread([self = shared_from_this()] { self->io.run(); });
    }

    void accept(Listener& listener) {
        listener.acceptor.async_accept([this, &listener](std::error_code error, tcp::socket socket) {
            if (error) {
                // A closed acceptor ends the loop. Other errors concern a single attempt, so the
                // listener goes on accepting.
                if (error != asio::error::operation_aborted && listener.acceptor.is_open())
                    accept(listener);
                return;
            }
            if (isDown()) {
                // Down: the connection ends before a byte is read.
                std::error_code ignored;
                socket.close(ignored);
                accept(listener);
                return;
            }
            // Ids start at 1 and are not used twice, so a late message for a closed connection
            // cannot reach a newer one by its id.
            const uint64_t id = ++connectionCount;
            auto connection = std::make_shared<SimConnection>(*this, std::move(socket), *context,
                                                              listener.secure, id, listener.role);
            {
                // Entered before start, since the calls that follow look the connection up by id.
                // For a silent connection this entry is what keeps it alive.
                MutexLock lock(registryMutex);
                connectionsById[id] = connection;
                infos[id] = ConnectionInfo{id, listener.role, true, false, {}, listener.node};
            }
            note("connection " + std::to_string(id) + " accepted on the " +
                 std::string(toString(listener.role)) + " role" +
                 (listener.node.empty() ? std::string() : " (node " + listener.node + ")"));
            connection->start(controlsState.isSilent(listener.role));
            accept(listener);
        });
    }

    // The random-walk feed: one step per period while the simulator runs.
    void walk() {
        // The next wait is set at the end of a step, so steps cannot overlap and the period runs
        // from the end of one to the start of the next.
        walkTimer.expires_after(std::chrono::milliseconds(*scenario.quotes.randomWalkMilliseconds));
        walkTimer.async_wait([this](std::error_code error) {
            if (error || stopped.load())
                return;
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            // The feed names connections by id; one that has closed in the meantime is passed
            // over.
            for (auto& [connection, message] : feed.randomWalk(now)) {
                if (auto target = find(connection))
                    target->send(message);
            }
            for (auto& [connection, message] : feed.depthStep(now)) {
                if (auto target = find(connection))
                    target->send(message);
            }
            // Runs after the new prices were sent, so quotes go out ahead of the order and alert
            // reports they cause. All instruments are gone through, whether or not their price
            // moved.
            for (const QuoteInstrument& instrument : scenario.quotes.instruments) {
                deliver(orders.pricesChanged(instrument.route, instrument.tradableId));
                deliverAlorts(alorts.pricesChanged(instrument.route, instrument.tradableId, now));
                figuresMoved(instrument.route, instrument.tradableId);
            }
            walk();
        });
    }

    // The round-robin feed at the controls' rate, else the scenario's: every
    // 5 ms the quotes due since the rate began (at most one second's worth
    // at a time), so the rate holds on average whatever the timer's jitter.
    void rateFeed() {
        rateTimer.expires_after(std::chrono::milliseconds(5));
        rateTimer.async_wait([this](std::error_code error) {
            if (error || stopped.load())
                return;
            // Bursts are picked up here and not by the caller, so that the feed is worked on this
            // thread, normally within 5 ms of the request.
            for (const SimControls::DepthBurst& burst : controlsState.takeDepthBursts()) {
                const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
                for (auto& [connection, message] :
                     feed.depthBurst(burst.route, burst.tradableId, burst.count, now)) {
                    if (auto target = find(connection))
                        target->send(message);
                }
            }
            const std::optional<double> rate =
                controlsState.quoteRate() ? controlsState.quoteRate() : scenario.quotes.quotesPerSecond;
            const auto nowSteady = std::chrono::steady_clock::now();
            // A new rate starts a new count. Otherwise, going from 10 to 1000 quotes a second
            // after a minute would make 60,000 quotes due against 600 sent.
            if (rate != currentRate) {
                currentRate = rate;
                rateStart = nowSteady;
                rateSent = 0;
            }
            if (rate) {
                const double elapsed = std::chrono::duration<double>(nowSteady - rateStart).count();
                // Counts from the start of the rate, so fractions are not lost. At 300 a second,
                // 1.5 quotes are due after 5 ms and one is sent; after 10 ms 3 are due and two
                // more follow.
                const auto due = static_cast<uint64_t>(elapsed * *rate);
                // After a stall of 3 seconds at 300 a second, 900 are due but 301 are sent. The
                // added one lets a rate such as 0.5, which truncates to 0, send anything at all.
                const uint64_t count =
                    std::min<uint64_t>(due > rateSent ? due - rateSent : 0, static_cast<uint64_t>(*rate) + 1);
                // Set to what was due, not to what was sent, so quotes above the cap are skipped
                // and not caught up later.
                rateSent = due;
                if (count > 0) {
                    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
                    Simulator::QuoteSendObserver observer;
                    {
                        // The observer is copied under the lock and called without it, so it may
                        // itself call setQuoteSendObserver.
                        MutexLock lock(observerMutex);
                        observer = quoteSendObserver;
                    }
                    for (auto& [connection, message] : feed.roundRobin(now, static_cast<size_t>(count))) {
                        if (auto target = find(connection)) {
                            target->send(message);
                            // The observer is called after send has returned, even if the controls
                            // dropped, delayed or held the quote. A field missing from the message
                            // is passed as 0.
                            if (observer)
                                observer(getInt32(*message, FieldID::routeId).value_or(0),
                                         getInt64(*message, FieldID::tradableInstrumentId).value_or(0),
                                         static_cast<uint64_t>(
                                             getDouble(*message, FieldID::bidVolume).value_or(0)));
                        }
                    }
                }
            }
            rateFeed();
        });
    }

    // Order messages, each on its connection; when that one has closed, on
    // another logged-on trade connection of the order's login, if any.
    // The alerts' reports, then the orders of those that place one.
    void deliverAlorts(const Deliveries& reports) {
        deliver(reports);
        // An order placed by an alert goes through the order engine under the connection the alert
        // names, and its reports take the same way through deliver.
        for (const AlortEngine::OrderToPlace& order : alorts.takeOrders())
            deliver(orders.placeOrders(order.connection, *order.request));
    }

    void deliver(const Deliveries& deliveries) {
        // A closed connection's messages go where its order's report went:
        // the position and account messages of a fill name no login.
        std::map<uint64_t, std::shared_ptr<SimConnection>> instead;
        for (const auto& [id, message] : deliveries) {
            auto target = find(id);
            if (!target) {
                // Say an engine addresses three messages to closed connection 4. The report names
                // a login, which leads to connection 9, and that choice is remembered; the
                // position and account messages name none and follow to 9. This relies on the
                // report coming first: a message without a login ahead of it finds no entry and is
                // not sent.
                if (auto login = getString(*message, FieldID::login)) {
                    target = tradeConnectionOf(*login);
                    if (target)
                        instead.try_emplace(id, target);
                } else if (const auto other = instead.find(id); other != instead.end()) {
                    target = other->second;
                }
            }
            if (target) {
                // The log names the connection the engine addressed, which is not the one written
                // to when another takes its place.
                if (options.log)
                    options.log("connection " + std::to_string(id) + " -> " + message->fullDescription());
                target->send(message);
            }
        }
    }

    std::shared_ptr<SimConnection> tradeConnectionOf(const std::string& login) {
        MutexLock lock(registryMutex);
        // Walks from the highest id down, so the latest of several connections of the login is
        // taken.
        for (auto it = infos.rbegin(); it != infos.rend(); ++it) {
            const ConnectionInfo& info = it->second;
            if (info.open && info.loggedOn && info.role == SimRole::tradeNode && info.login == login) {
                if (auto found = connectionsById.find(info.id); found != connectionsById.end())
                    return found->second;
            }
        }
        return nullptr;
    }

    // The instrument's prices move: quoted to its level 1 subscribers, then
    // the working orders are matched against them.
    void movePrice(int32_t route, int64_t tradableId, double bid, double ask) {
        // When setPrice returns false, nothing follows: no quote is sent and no order or alert is
        // looked at.
        if (!feed.setPrice(route, tradableId, bid, ask))
            return;
        sendTo(feed.subscribers(route, tradableId, QuoteFeed::kLevel1),
               QuoteFeed::level1Quote(route, tradableId, bid, ask, 1, 1, nowMilliseconds()));
        // The feed already holds the new price at this point, and orders was built on that feed.
        // The quote is sent first, so a client sees the price ahead of the fill it causes.
        deliver(orders.pricesChanged(route, tradableId));
        deliverAlorts(alorts.pricesChanged(route, tradableId, nowMilliseconds()));
        figuresMoved(route, tradableId);
    }

    // Market walks pass through the quoted prices when the simulator starts,
    // unless the scenario fixes the instant.
    static Scenario anchored(Scenario scenario) {
        // The function is static because it runs in the initialiser list, before the scenario
        // member exists.
        if (!scenario.history.anchorMilliseconds)
            scenario.history.anchorMilliseconds = nowMilliseconds();
        return scenario;
    }

    // Wall-clock time since 1970, for the times that messages carry. Waits and rates use
    // steady_clock, which does not jump when the system clock is set.
    static int64_t nowMilliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void sendTo(const std::vector<uint64_t>& connections, const std::shared_ptr<Message>& message) {
        for (const uint64_t id : connections) {
            // Ids of connections that have closed since the list was made are passed over.
            if (auto target = find(id))
                target->send(message);
        }
    }

    // ---- placeholders

    const Listener* listenerOf(SimRole role, std::string_view node = {}) const {
        // An empty node name finds the main listener of a role, and a name finds the scenario's
        // further node. The pointer stays valid as long as this object, since listeners are not
        // removed.
        for (const auto& listener : listeners) {
            if (listener->role == role && listener->node == node)
                return listener.get();
        }
        return nullptr;
    }

    std::string addressOf(const Listener* listener) const {
        return listener ? options.advertisedHost + ":" + std::to_string(listener->port) : std::string();
    }

    std::string addressOf(SimRole role) const { return addressOf(listenerOf(role)); }

    std::optional<std::string> placeholder(std::string_view name) const {
        if (name == "host")
            return options.advertisedHost;
        // A moment a year from now, in milliseconds since 1970: what the
        // scenario offers stays available whenever it runs.
        if (name == "time.yearAhead")
            return std::to_string(nowMilliseconds() + 365LL * 86'400'000LL);
        if (auto moment = runDay.placeholder(name))
            return moment;
        // Fills the three forms of a name. With TLS, "entry" and "entry.tls" give the address and
        // "entry.plain" is empty; without TLS, "entry.plain" has the address and "entry.tls" is
        // empty. An empty text therefore means a known name that does not apply, while none means
        // the name is not one of these forms.
        auto forms = [&](const std::string& base, const Listener* listener) -> std::optional<std::string> {
            const bool secure = listener && listener->secure;
            if (name == base)
                return addressOf(listener);
            if (name == base + ".tls")
                return secure ? addressOf(listener) : std::string();
            if (name == base + ".plain")
                return secure ? std::string() : addressOf(listener);
            return std::nullopt;
        };
        for (SimRole role : kAllSimRoles) {
            if (auto filled = forms(std::string(toString(role)), listenerOf(role)))
                return filled;
        }
        // A node name that no listener has passes a null listener on, which gives an empty
        // address.
        const std::string node = nodeOfPlaceholder(name);
        if (!node.empty())
            return forms("node." + node, listenerOf(SimRole::tradeNode, node));
        return std::nullopt;
    }

    // ---- SimHost

    SimControls& controls() override { return controlsState; }

    void messageReceived(SimConnection& connection, std::shared_ptr<Message> message) override {
        message->type(); // read once here, so that later readers only read
        ReceivedMessage record{connection.id(), connection.role(), std::chrono::system_clock::now(), message};
        if (options.log)
            options.log("connection " + std::to_string(connection.id()) + " <- " +
                        message->fullDescription());
        if (options.onReceived)
            options.onReceived(record);
        // Recorded before any reply is made, so a test that sees the reply can already find the
        // request among the received messages.
        recorder.add(record);

        // The script may log the connection on in the next call; the earlier state is kept to
        // recognise that moment further down.
        const bool wasLoggedOn = connection.state().loggedOn;
        // The script has the first word. The feed, the history node and the engines below act only
        // when it made no replies, which lets a scenario override them.
        ScriptOutput out = script.handle(connection.state(), *message);
        // The trades and order book reports also list what the trade node did.
        orders.journal().completeReport(connection.state().login, *message, out.replies);
        // The timed subscriptions have to be taken from out here, as the assignments further down
        // replace it as a whole.
        for (const std::size_t rule : out.unsubscribeTimed)
            timed.unsubscribe(rule, connection.id());
        if (out.subscribeTimed)
            timed.subscribe(out.subscribeTimed->rule, out.subscribeTimed->period, connection.id());
        if (connection.role() == SimRole::quoteNode && out.replies.empty() && connection.state().loggedOn &&
            message->type() == static_cast<int16_t>(rawValue(MessageID::subscribe)))
            out = feed.handleSubscribe(connection.id(), *message, nowMilliseconds());
        if (connection.role() == SimRole::quoteNode && out.replies.empty() && connection.state().loggedOn &&
            message->type() == static_cast<int16_t>(rawValue(MessageID::snapshotRequest)))
            out = feed.handleSnapshot(connection.state(), *message);
        // A quote logon is told how many snapshot requests its login has left
        // and the cross rates.
        if (connection.role() == SimRole::quoteNode && !wasLoggedOn && connection.state().loggedOn) {
            // These go behind the script's own replies, so the answer to the logon is sent first.
            if (auto allowance = feed.snapshotAllowance(connection.state().login))
                out.replies.push_back(std::move(allowance));
            // The cross rates of the login, as a platform sends them.
            if (!feed.crossRates().empty())
                out.replies.push_back(QuoteFeed::crossRates(feed.crossRates()));
            // The venues of the routes.
            for (auto& list : feed.sourceLists())
                out.replies.push_back(std::move(list));
        }
        // History: the history node answers requests whether or not the
        // connection logged on (a history connection sends none); the quote
        // node answers the change checks of its logged-on connections.
        if (connection.role() == SimRole::historyNode && out.replies.empty() && !out.close &&
            message->type() == static_cast<int16_t>(rawValue(MessageID::historyFilesRequest)))
            out = history.answer(*message, nowMilliseconds());
        if (connection.role() == SimRole::quoteNode && out.replies.empty() && !out.close &&
            connection.state().loggedOn &&
            message->type() == static_cast<int16_t>(rawValue(MessageID::historyChangedRange)))
            out.replies.push_back(history.changedRange(*message));
        // Orders and margin checks of a logged-on trade connection, unless the
        // scenario answered them itself.
        Deliveries orderReplies;
        if (connection.role() == SimRole::tradeNode && out.replies.empty() && !out.close &&
            connection.state().loggedOn && OrderEngine::handles(*message))
            orderReplies = orders.handle(connection.state(), *message);
        else if (connection.role() == SimRole::tradeNode && out.replies.empty() && !out.close &&
                 connection.state().loggedOn && AlortEngine::handles(*message))
            orderReplies = alorts.handle(connection.state(), message);
        {
            // Updated before the replies go out: a client that has its logon reply is then already
            // listed as logged on, and deliver can find it by its login.
            MutexLock lock(registryMutex);
            ConnectionInfo& info = infos[connection.id()];
            // Compares with the registry's previous value, so it has to come before the assignment
            // below.
            const bool loggedOnNow = !info.loggedOn && connection.state().loggedOn;
            info.loggedOn = connection.state().loggedOn;
            info.login = connection.state().login;
            if (loggedOnNow && connection.role() == SimRole::tradeNode)
                alorts.connected(info.login, connection.id());
        }
        for (const auto& reply : out.replies) {
            if (options.log)
                options.log("connection " + std::to_string(connection.id()) + " -> " +
                            reply->fullDescription());
            connection.send(reply);
        }
        deliver(orderReplies);
        if (out.streamCount > 0) {
            // The output moves into shared ownership because later slices are sent after this call
            // has returned. Its close flag is then acted on by streamReplies.
            streamReplies(connection.shared_from_this(), std::make_shared<const ScriptOutput>(std::move(out)),
                          0);
            return;
        }
        if (out.close)
            connection.closeWhenSent();
    }

    // Sends a slice of the output's streamed replies from `from` on, and
    // leaves the rest for a later turn of the thread, after whatever the other
    // connections have waiting.
    void streamReplies(const std::shared_ptr<SimConnection>& connection,
                       const std::shared_ptr<const ScriptOutput>& out, std::size_t from) {
        constexpr std::size_t kSlice = 256;
        // For 600 replies the slices hold 256, 256 and 88.
        const std::size_t end = std::min(from + kSlice, out->streamCount);
        for (std::size_t index = from; index < end; ++index) {
            // The connection can end between slices or within one; the remaining replies are then
            // not even made.
            if (!connection->isOpen())
                return;
            const std::shared_ptr<Message> reply = out->stream(index);
            if (options.log)
                options.log("connection " + std::to_string(connection->id()) + " -> " +
                            reply->fullDescription());
            connection->send(reply);
        }
        if (end < out->streamCount) {
            onThread([connection, out, end](Impl& self) { self.streamReplies(connection, out, end); });
        } else if (out->close) {
            // The close waits for the last slice, since send ignores messages once closeWhenSent
            // has been called.
            connection->closeWhenSent();
        }
    }

    bool isDown() {
        MutexLock lock(registryMutex);
        // An outage that has run out needs no clean-up: its end simply lies in the past.
        return downUntil && std::chrono::steady_clock::now() < *downUntil;
    }

    void goDown(std::chrono::milliseconds duration) {
        std::map<uint64_t, std::shared_ptr<SimConnection>> open;
        {
            MutexLock lock(registryMutex);
            // A second outage replaces the end of the first, even with an earlier one.
            downUntil = std::chrono::steady_clock::now() + duration;
            // Works on a copy taken under the lock: abort leads to connectionEnded, which takes
            // the same lock and erases from the registry.
            open = connectionsById;
        }
        note("outage of " + std::to_string(duration.count()) + " ms");
        for (auto& [id, connection] : open)
            connection->abort();
    }

    void connectionEnded(SimConnection& connection) override {
        {
            MutexLock lock(registryMutex);
            // The info stays in the map with open set to false, so connections() lists closed
            // connections too.
            infos[connection.id()].open = false;
            // Dropped only after this call has returned: the handler that ended
            // the connection still holds it.
            connectionsById.erase(connection.id());
        }
        // The order engine is not told. What it later addresses to this id is led to another
        // connection of the login by deliver.
        feed.connectionEnded(connection.id());
        timed.connectionEnded(connection.id());
        note("connection " + std::to_string(connection.id()) + " closed");
    }

    void note(const std::string& line) override {
        if (options.log)
            options.log(line);
    }

    // ---- from other threads

    template <typename Work>
    void onThread(Work work) {
        // Weakly held: work that never runs (posted after the stop) is destroyed
        // with the context, which the simulator itself owns.
        asio::post(io, [weak = weak_from_this(), work = std::move(work)]() mutable {
            if (auto self = weak.lock())
                work(*self);
        });
    }

    // The connections open now, taken under the registry's lock.
    std::map<uint64_t, std::shared_ptr<SimConnection>> openConnections() {
        MutexLock lock(registryMutex);
        // A copy, so callers can end connections while they walk through it. Its pointers also
        // keep each connection alive until the walk is over.
        return connectionsById;
    }

    std::shared_ptr<SimConnection> find(uint64_t id) {
        MutexLock lock(registryMutex);
        // The caller gets shared ownership, so the connection stays valid through the call made on
        // it even if that call ends it.
        auto it = connectionsById.find(id);
        return it == connectionsById.end() ? nullptr : it->second;
    }

    void shutDown() {
        // Both stop and the destructor come here; the first call does the work. The flag also
        // keeps the timer handlers from setting a new wait.
        if (stopped.exchange(true))
            return;
        if (thread.joinable()) {
            // Closing is posted because the sockets are used on that thread without locks. The
            // acceptors go first, then the connections, and io.stop comes last because it makes
            // run return without running what is still queued.
            onThread([](Impl& self) {
                for (auto& listener : self.listeners) {
                    std::error_code ignored;
                    listener->acceptor.close(ignored);
                }
                if (self.news)
                    self.news->stop();
                for (auto& [id, connection] : self.openConnections())
                    connection->abort();
                self.timed.stop();
                self.io.stop();
            });
            // Called on the simulator's own thread, for instance from a callback, a join would
            // wait for itself. The detached thread still holds a shared pointer, so this object
            // lives until run has returned.
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach();
            else
                thread.join();
        }
        MutexLock lock(registryMutex);
        connectionsById.clear();
    }

    // Declared first, destroyed last: sockets and timers belong to it.
    asio::io_context io{1};
    Scenario scenario;
    SimulatorOptions options;
    TokenStore tokens;
    std::unique_ptr<asio::ssl::context> context;
    PlatformScript script;
    QuoteFeed feed;
    OrderEngine orders;
    HistoryNode history;
    // The day the scenario's "${time.day...}" moments are of.
    RunDay runDay;
    // Refers to feed, so it has to be declared after it.
    AlortEngine alorts{feed};
    // The rounds of the scenario's timed replies, each to the connections
    // that subscribed to it; like the market data, not logged.
    TimedReplies timed{io, [this](std::size_t rule) { return script.timedRound(rule, nowMilliseconds()); },
                       [this](uint64_t id, const std::shared_ptr<Message>& message) {
                           // Tells the timed replies whether the message could be handed to an
                           // open connection.
                           auto target = find(id);
                           if (!target || !target->isOpen())
                               return false;
                           target->send(message);
                           return true;
                       }};
    asio::steady_timer walkTimer{io};
    // The users of each account (none: every user).
    std::map<int32_t, std::optional<std::set<int32_t>>> accountUsers;
    // When each asset account's figures were last told as prices moved, and
    // the ones due again once their second is over.
    std::map<AssetKey, std::chrono::steady_clock::time_point> figuresSentAt;
    // The earliest time each account may be told again; an entry is there only while a price move
    // waits to be told.
    std::map<AssetKey, std::chrono::steady_clock::time_point> figuresDue;
    asio::steady_timer figuresTimer{io};
    // True while a wait on figuresTimer is pending. Like the maps above, it is used on the
    // simulator's thread without a lock.
    bool figuresArmed = false;
    asio::steady_timer rateTimer{io};
    Mutex observerMutex;
    Simulator::QuoteSendObserver quoteSendObserver GUARDED_BY(observerMutex);
    // The rate that rateStart and rateSent belong to; when it changes, both start again.
    std::optional<double> currentRate;
    std::chrono::steady_clock::time_point rateStart;
    // Quotes counted as due since rateStart, including those that the cap of about one second's
    // worth skipped.
    uint64_t rateSent = 0;
    SimControls controlsState;
    MessageRecorder recorder;
    // Filled in the constructor and not added to later, which is why other threads can look up
    // ports without a lock.
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<tcp::acceptor> refusingAcceptors;
    // The scenario's news feed over HTTP, when it has one.
    std::unique_ptr<NewsFeedServer> news;
    std::atomic<uint64_t> connectionCount{0};
    mutable Mutex registryMutex;
    std::map<uint64_t, std::shared_ptr<SimConnection>> connectionsById GUARDED_BY(registryMutex);
    // Grows by one entry per accepted connection; entries are not removed when connections close.
    std::map<uint64_t, ConnectionInfo> infos GUARDED_BY(registryMutex);
    // Until then every new connection is ended at once (an outage).
    std::optional<std::chrono::steady_clock::time_point> downUntil GUARDED_BY(registryMutex);
    std::thread thread;
    std::atomic<bool> stopped{false};
};

Simulator::Simulator(Scenario scenario, SimulatorOptions options)
    : impl_(std::make_shared<Impl>(std::move(scenario), std::move(options))) {
    // A separate step, as run needs the shared_ptr that make_shared has only now returned. A port
    // that cannot be bound has thrown before this, when no thread existed yet.
    impl_->run();
}

Simulator::~Simulator() { stop(); }

void Simulator::stop() { impl_->shutDown(); }

// After the thread was joined or detached, this is the id that stands for no thread and equals
// that of no running one.
std::thread::id Simulator::threadId() const { return impl_->thread.get_id(); }

uint16_t Simulator::port(SimRole role) const {
    // Without a node name this is the role's main listener; the scenario's further nodes are found
    // through nodeAddress.
    const auto* listener = impl_->listenerOf(role);
    return listener ? listener->port : 0;
}

bool Simulator::isSecure() const { return impl_->options.tls.has_value(); }

std::string Simulator::address(SimRole role) const { return impl_->addressOf(role); }

std::string Simulator::newsFeedAddress() const {
    return impl_->news ? impl_->news->address(impl_->options.bindHost) : std::string();
}

std::optional<int64_t> Simulator::runDayMoment(std::string_view name) const {
    // The moment comes as the text a template would be filled with and is turned back into a
    // number here. A name that runDay does not know gives none.
    const auto moment = impl_->runDay.placeholder(name);
    return moment ? std::optional<int64_t>(std::stoll(*moment)) : std::nullopt;
}

std::string Simulator::nodeAddress(const std::string& node) const {
    return impl_->addressOf(impl_->listenerOf(SimRole::tradeNode, node));
}

std::vector<std::string> Simulator::entryAddresses() const {
    std::vector<std::string> out;
    // Refusing addresses come first, so a client that tries the list in order is refused before it
    // reaches the working entry point. With two of them, the third address is the one that
    // answers.
    for (const tcp::acceptor& refusing : impl_->refusingAcceptors) {
        std::error_code error;
        const tcp::endpoint at = refusing.local_endpoint(error);
        if (!error)
            out.push_back(impl_->options.advertisedHost + ":" + std::to_string(at.port()));
    }
    out.push_back(address(SimRole::entryPoint));
    return out;
}

std::vector<ReceivedMessage> Simulator::received() const { return impl_->recorder.all(); }

std::optional<ReceivedMessage> Simulator::waitForMessage(const MessageMatch& match,
                                                         std::chrono::milliseconds timeout,
                                                         std::optional<SimRole> role) const {
    // Waits on the calling thread. On the simulator's own thread the wait would hold up the very
    // reads that could bring the message.
    return impl_->recorder.waitFor(match, timeout, role);
}

std::vector<ConnectionInfo> Simulator::connections() const {
    MutexLock lock(impl_->registryMutex);
    std::vector<ConnectionInfo> out;
    // Ordered by id, which is the order in which the connections were accepted.
    for (const auto& [id, info] : impl_->infos)
        out.push_back(info);
    return out;
}

// Handed out without posting, because SimControls has its own lock. A change applies from the next
// message that is planned.
SimControls& Simulator::controls() { return impl_->controlsState; }

void Simulator::send(uint64_t connection, std::shared_ptr<Message> message) {
    // Returns before the message is sent, and an id that is closed or unknown is ignored. The
    // message is shared with the simulator's thread, so the caller must not change it after the
    // call.
    impl_->onThread([connection, message = std::move(message)](Impl& self) {
        if (auto target = self.find(connection))
            target->send(message);
    });
}

void Simulator::closeConnection(uint64_t connection) {
    impl_->onThread([connection](Impl& self) {
        if (auto target = self.find(connection))
            target->abort();
    });
}

void Simulator::releaseHeld() {
    // On the thread that sends, and waited for: a frame made after the
    // holding stopped never goes out ahead of those held before it.
    auto done = std::make_shared<std::promise<void>>();
    // The promise is shared with the posted work, which may run after this call has given up. On
    // the simulator's own thread the wait is skipped, since the work could not run during it;
    // elsewhere it ends after ten seconds at the latest.
    std::future<void> released = done->get_future();
    impl_->onThread([done](Impl& self) {
        // Comes before the release, so that messages sent from here on are no longer set aside.
        self.controlsState.stopHolding();
        for (auto& [id, connection] : self.openConnections())
            connection->releaseHeld();
        done->set_value();
    });
    // A simulator that no longer runs sends nothing: the holding stops all the same.
    if (std::this_thread::get_id() == threadId() ||
        released.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        impl_->controlsState.stopHolding();
}

void Simulator::expireTokens() { impl_->tokens.expireAll(); }

void Simulator::outage(std::chrono::milliseconds duration) {
    impl_->onThread([duration](Impl& self) { self.goDown(duration); });
}

void Simulator::endOutage() {
    impl_->onThread([](Impl& self) {
        {
            // Ends the outage for new connections; those that were aborted when it began stay
            // closed.
            MutexLock lock(self.registryMutex);
            self.downUntil.reset();
        }
        self.note("outage ended");
    });
}

std::vector<uint64_t> Simulator::quoteSubscribers(int32_t route, int64_t tradableId, int32_t type) const {
    return impl_->feed.subscribers(route, tradableId, type);
}

void Simulator::publishMarketData(int32_t route, int64_t tradableId, int32_t type,
                                  std::shared_ptr<Message> message) {
    impl_->onThread([route, tradableId, type, message = std::move(message)](Impl& self) {
        // Subscribers are looked up when the work runs, not when the method is called, so a change
        // of subscription in between counts.
        self.sendTo(self.feed.subscribers(route, tradableId, type), message);
    });
}

void Simulator::publishToQuoteSubscribers(std::shared_ptr<Message> message) {
    impl_->onThread([message = std::move(message)](Impl& self) {
        self.sendTo(self.feed.subscribedConnections(), message);
    });
}

void Simulator::setQuote(int32_t route, int64_t tradableId, double bid, double ask) {
    // Returns before the price has moved, so lastQuote called straight after it may still give the
    // old one.
    impl_->onThread([=](Impl& self) { self.movePrice(route, tradableId, bid, ask); });
}

void Simulator::setQuoteSendObserver(QuoteSendObserver observer) {
    // A round of quotes already under way goes on with its copy of the old observer, so what that
    // one refers to must stay valid a little longer than this call.
    MutexLock lock(impl_->observerMutex);
    impl_->quoteSendObserver = std::move(observer);
}

std::optional<Simulator::LastQuote> Simulator::lastQuote(int32_t route, int64_t tradableId) const {
    const std::optional<QuoteFeed::Price> price = impl_->feed.price(route, tradableId);
    if (!price)
        return std::nullopt;
    return LastQuote{price->bid, price->ask, price->sequence};
}

void Simulator::quoteBurst(int32_t route, int64_t tradableId, int count, double firstBid, double step,
                           double spread) {
    impl_->onThread([=](Impl& self) {
        // The subscribers are read once. The whole burst is one piece of work on the thread, so no
        // subscription can change while it runs.
        const auto connections = self.feed.subscribers(route, tradableId, QuoteFeed::kLevel1);
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        for (int i = 0; i < count; ++i) {
            // Computed from the first bid each time, so rounding errors do not build up. A first
            // bid of 1.10, a step of 0.01 and a count of 3 give 1.10, 1.11 and 1.12, each ask
            // being the bid plus the spread.
            const double bid = firstBid + i * step;
            self.sendTo(connections, QuoteFeed::level1Quote(route, tradableId, bid, bid + spread, 1, 1, now));
            // The quote above has gone out whatever setPrice answers, unlike in movePrice. Orders,
            // alerts and figures follow for each step on its own, so an order can fill at a price
            // in the middle of the burst.
            if (self.feed.setPrice(route, tradableId, bid, bid + spread)) {
                self.deliver(self.orders.pricesChanged(route, tradableId));
                self.deliverAlorts(self.alorts.pricesChanged(route, tradableId, now));
                self.figuresMoved(route, tradableId);
            }
        }
    });
}

void Simulator::setHistoryChangeSequence(int32_t route, int64_t tradableId, std::optional<int64_t> number) {
    // Posted like the price changes, so that it takes its turn with the requests the history node
    // answers on that thread.
    impl_->onThread([=](Impl& self) { self.history.setChangeSequence(route, tradableId, number); });
}

} // namespace quantelo::sim
