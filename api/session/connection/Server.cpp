/*
 * Carries a logon from the entry point to the trade, quote and history nodes of a cluster. connect
 * or reconnect opens the entry point; its reply brings the token and the nodes, from which
 * buildConnections makes the connections. The first trade connection logs on alone, then
 * handleFirstTradeLogon starts the others. Callbacks change the shared state under mutex_ and tell
 * the delegate or the sink after releasing it. Finished transfers are counted per cluster, with a
 * generation number that makes old time-outs stale. logout and disconnect close the connections
 * and drop them through resetConnections.
 */
#include "session/connection/Server.h"

#include "codec/transport/QLSocket.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/WipeSecret.h"
#include "messages/AccountMessages.h"
#include "messages/ConnectionMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "platform/SerialQueue.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/ServerDelegate.h"
#include "session/connection/TradeApi.h"

#include <algorithm>
#include <iostream>

namespace quantelo {

namespace {

// The message codes a fast reconnect asks the server to leave out: instrument,
// risk plan, commission plan, property.
const std::vector<std::int32_t> kFastReconnectCodes{2, 417, 409, 68};

ServerInfo serverInfoOf(const std::string& address, bool secure) { return ServerInfo(address, secure); }

} // namespace

std::shared_ptr<Server> Server::create(ServerInfo serverInfo, std::shared_ptr<ServerDelegate> delegate,
                                       std::shared_ptr<const MessageSink> sink, UserParams userParams,
                                       std::shared_ptr<ServerSessionContext> context, ServerTimings timings) {
    std::shared_ptr<Server> server(new Server(std::move(serverInfo), std::move(delegate), std::move(sink),
                                              std::move(userParams), std::move(context), timings));
    // The token needs a shared owner, which exists only once the constructor has returned and the
    // shared_ptr holds the server.
    server->token_->setOwner(server);
    MutexLock lock(server->historyMutex_);
    server->historyLoaderFactory_ = NullHistoryLoader::factory();
    return server;
}

// token_ is built from context_ and timings_, and members are initialised in the order of their
// declaration, so both must stay declared before it. The context must not be null, as it is
// dereferenced here. A null sink is replaced by a default MessageSink, which lets deliver call it
// without a check.
Server::Server(ServerInfo serverInfo, std::shared_ptr<ServerDelegate> delegate,
               std::shared_ptr<const MessageSink> sink, UserParams userParams,
               std::shared_ptr<ServerSessionContext> context, ServerTimings timings)
    : context_(std::move(context)), timings_(timings),
      token_(Token::create(context_->deliveryQueue().shared_from_this(), TokenTimings{timings.second},
                           context_->connectionObservers())),
      sink_(sink ? std::move(sink) : std::make_shared<const MessageSink>()), delegate_(std::move(delegate)),
      serverInfo_(std::move(serverInfo)), userParams_(std::move(userParams)) {}

// The server's weak pointers can no longer be locked here. The connections are copied under the
// mutex and closed after it is released, each one detached from its delegate first.
Server::~Server() {
    // As disconnect(true), without a shared_from_this.
    token_->clear();
    std::vector<std::shared_ptr<Api>> apis;
    std::shared_ptr<EntryPointApi> entry;
    {
        MutexLock lock(mutex_);
        apis = tradesCluster_.apis();
        apis.insert(apis.end(), infoCluster_.apis().begin(), infoCluster_.apis().end());
        entry = entryPointApi_;
    }
    for (auto& api : apis) {
        api->setDelegate({});
        api->disconnect();
    }
    if (entry) {
        entry->setDelegate({});
        entry->disconnect();
    }
}

// ---- state

ServerInfo Server::serverInfo() const {
    MutexLock lock(mutex_);
    return serverInfo_;
}

UserParams Server::userParams() const {
    MutexLock lock(mutex_);
    return userParams_;
}

void Server::wipePassword() {
    std::shared_ptr<EntryPointApi> entry;
    {
        MutexLock lock(mutex_);
        wipeSecret(userParams_.password);
        entry = entryPointApi_;
    }
    // Called after the lock, on a reference of its own, so the entry point stays alive even if
    // another thread replaces it meanwhile.
    if (entry)
        entry->wipePassword();
}

std::shared_ptr<ServerDelegate> Server::delegate() const {
    MutexLock lock(mutex_);
    return delegate_;
}

void Server::setDelegate(std::shared_ptr<ServerDelegate> delegate) {
    MutexLock lock(mutex_);
    // The replaced delegate stays in the parameter and goes after the lock.
    delegate_.swap(delegate);
}

std::vector<ClusterNodeGroup> Server::nodesArray() const {
    MutexLock lock(mutex_);
    return nodesArray_;
}

// Returns a copy, which stays valid when the next logon refills the dictionary.
std::optional<ClusterNodeGroup> Server::node(std::int64_t nodeId) const {
    MutexLock lock(mutex_);
    auto found = nodesDictionary_.find(nodeId);
    if (found == nodesDictionary_.end())
        return std::nullopt;
    return found->second;
}

std::shared_ptr<EntryPointApi> Server::entryPointApi() const {
    MutexLock lock(mutex_);
    return entryPointApi_;
}

std::shared_ptr<TradeApi> Server::firstTradeApi() const {
    MutexLock lock(mutex_);
    return firstTradeApi_;
}

// The choice is read off the server entry: an entry that is not secure counts as plain by the
// user's wish.
bool Server::isPlainChosenByUser() const {
    MutexLock lock(mutex_);
    return !serverInfo_.secure();
}

void Server::setUseNonSslConnectionsForQuotesAndHistory(bool use) {
    MutexLock lock(mutex_);
    useNonSslConnectionsForQuotesAndHistory_ = use;
}

bool Server::useNonSslConnectionsForQuotesAndHistory() const {
    MutexLock lock(mutex_);
    return useNonSslConnectionsForQuotesAndHistory_;
}

ClusterApi Server::tradesCluster() const {
    MutexLock lock(mutex_);
    return tradesCluster_;
}

ClusterApi Server::infoCluster() const {
    MutexLock lock(mutex_);
    return infoCluster_;
}

std::optional<ServerInfo> Server::historyServerInfo() const {
    MutexLock lock(mutex_);
    return historyServerInfo_;
}

// Trade connections come first, then the quote ones. The entry point is not in the list and has to
// be handled apart.
std::vector<std::shared_ptr<Api>> Server::allApis() const {
    MutexLock lock(mutex_);
    std::vector<std::shared_ptr<Api>> apis = tradesCluster_.apis();
    apis.insert(apis.end(), infoCluster_.apis().begin(), infoCluster_.apis().end());
    return apis;
}

// Called when a connection is made and again in connectApi, so the flag matches the server entry
// at the time of connecting.
void Server::prepareApi(Api& api) const { api.setPlainChosenByUser(isPlainChosenByUser()); }

void Server::reportFailure(const ServerFailure& failure) {
    // The strong reference keeps the delegate alive during the call, even if setDelegate replaces
    // it meanwhile.
    if (auto target = delegate())
        target->serverDidFailWithError(*this, failure);
}

void Server::deliver(const std::shared_ptr<IMessage>& message) const { sink_->deliver(message); }

// ---- node addresses

std::optional<Server::NodeAddress> Server::addressOf(const ClusterNodeGroup& node, NodeUse use,
                                                     bool secure) const {
    if (secure) {
        // A secure logon never falls back to plain: the token would travel in clear.
        if (node.adressKXIXS.empty() && use != NodeUse::trade)
            return std::nullopt;
        if (node.adressKXIXS.empty())
            return std::nullopt;
        return NodeAddress{node.adressKXIXS, true};
    }
    // A connection the user chose as plain runs its nodes in plain.
    return NodeAddress{node.adressKXIX, false};
}

std::optional<ServerInfo> Server::makeHistoryServerInfo(const ClusterNodeGroup& node) const {
    // A secure logon to a node without an encrypted address gives no history server;
    // buildConnections notes that as a refusal.
    const auto address = addressOf(node, NodeUse::history, serverInfo().secure());
    if (!address)
        return std::nullopt;
    std::vector<SupportedAggregation> aggregations;
    for (const SupportedAggregationsGroup& entry : node.supportedAggregations) {
        SupportedAggregation aggregation;
        // Numbers from 0 to 9 are cast. A missing value, -1 or 10 becomes time instead of an enum
        // value out of that range.
        aggregation.aggregationType =
            entry.aggregationType && *entry.aggregationType >= 0 && *entry.aggregationType < 10
                ? static_cast<ExtChartDataType>(*entry.aggregationType)
                : ExtChartDataType::time;
        // The same guard with 0 to 7: period 7 is cast, while 8 or a missing period becomes
        // minute.
        aggregation.period = entry.period && *entry.period >= 0 && *entry.period < 8
                                 ? static_cast<TimePeriods>(*entry.period)
                                 : TimePeriods::minute;
        aggregation.value = entry.value.value_or(0);
        aggregation.historyPeriodType = entry.historyPeriodType.value_or(0);
        aggregations.push_back(aggregation);
    }
    return ServerInfo(address->address, address->secure, std::move(aggregations));
}

// ---- logon through the entry point

void Server::connect() {
    // Starts without the token of an earlier logon, whereas reconnectThroughEntryPoint keeps it
    // and tries it first.
    token_->clear();
    std::shared_ptr<EntryPointApi> entry = EntryPointApi::create(weak_from_this(), timings_.api, context_);
    std::shared_ptr<EntryPointApi> replaced;
    ServerInfo info;
    UserParams user;
    {
        MutexLock lock(mutex_);
        startAutorizationTime_ = timings_.api.now();
        // The entry point must be installed before it connects, because the callbacks recognise it
        // by comparing addresses with entryPointApi_. The address list and the user are copied
        // under the same lock, so they belong to one state.
        replaced = std::exchange(entryPointApi_, entry);
        info = serverInfo_;
        user = userParams_;
        entry->setVerificationTexts(verificationTexts_);
    }
    // An entry point replaced goes after the lock.
    replaced.reset();
    prepareApi(*entry);
    if (!entry->connect(info, context_->needValidateSSL(), false))
        return;
    std::optional<std::string> code = context_->verificationPassword();
    entry->logon(user, code, context_->sourceIp(), token_->externalToken());
    // The local copy of the code is wiped as soon as the logon has been given it.
    wipeSecret(code);
}

// Renews the token first when there is an access token and a non-empty refresh token. Otherwise it
// goes straight to the entry point, where allowCredentials decides whether the password may be
// used.
void Server::reconnect(bool allowCredentials) {
    const auto refresh = token_->refreshToken();
    if (!token_->accessToken() || !refresh || refresh->empty()) {
        reconnectThroughEntryPoint(allowCredentials);
        return;
    }
    // The weak reference keeps a pending renewal from holding the server alive; once the server is
    // gone the outcome is dropped.
    token_->refresh([weak = weak_from_this()](Token::RefreshOutcome outcome) {
        auto self = weak.lock();
        if (!self)
            return;
        switch (outcome) {
        // A renewed token is at hand, so the password is not allowed as a fallback.
        case Token::RefreshOutcome::refreshed: self->reconnectThroughEntryPoint(false); return;
        case Token::RefreshOutcome::refused: return; // the token has ended the logon
        case Token::RefreshOutcome::failed:
            // The entry point did not answer (the platform is not back yet):
            // the session tries again after its next countdown, at once
            // rather than after the connection check's timeout.
            if (auto target = self->delegate())
                target->serverDidLogoutWithReason(*self, localized("connection.alert.unableToConnect"), false,
                                                  LogoutType::reconnect);
            return;
        }
    });
}

// Logs on with what is left of the earlier logon: the access token if there is one, else the
// credentials if they are allowed, else the session is ended with a reason. Unlike connect it does
// not clear the token.
void Server::reconnectThroughEntryPoint(bool allowCredentials) {
    std::shared_ptr<EntryPointApi> entry = EntryPointApi::create(weak_from_this(), timings_.api, context_);
    std::shared_ptr<EntryPointApi> replaced;
    ServerInfo info;
    UserParams user;
    {
        MutexLock lock(mutex_);
        replaced = std::exchange(entryPointApi_, entry);
        info = serverInfo_;
        user = userParams_;
        entry->setVerificationTexts(verificationTexts_);
    }
    // An entry point replaced goes after the lock.
    replaced.reset();
    prepareApi(*entry);
    if (!entry->connect(info, context_->needValidateSSL(), false))
        return;
    {
        MutexLock lock(mutex_);
        startAutorizationTime_ = timings_.api.now();
    }
    if (auto access = token_->accessToken()) {
        entry->logonWithToken(user, context_->sourceIp(), *access);
    } else if (allowCredentials) {
        std::optional<std::string> code = context_->verificationPassword();
        entry->logon(user, code, context_->sourceIp(), token_->externalToken());
        wipeSecret(code);
    } else {
        context_->disconnectWithReason(localized("br_access_token_invalidate"));
    }
}

// Three cases meet here. If the entry point fails and the list has another address, the logon
// starts over there. If it fails with none left, the failure is reported and a logon or reconnect
// in progress ends. The failure of another connection is reported and changes nothing else here.
void Server::apiDidFailConnectionWithError(Api& api, std::error_code error) {
    bool moved = false;
    std::shared_ptr<EntryPointApi> entry;
    {
        MutexLock lock(mutex_);
        // Only the current entry point may move the list on; a late failure of a replaced one
        // would otherwise skip an address that was not tried.
        if (entryPointApi_.get() == &api) {
            entry = entryPointApi_;
            if (!isActiveServerFinded_)
                moved = serverInfo_.nextServer();
        }
    }
    if (moved) {
        // Detached before it is closed, so that closing it cannot come back as a further failure.
        // disconnect(true) then drops connections and token, and connect reads serverInfo_, which
        // already stands at the next address.
        entry->setDelegate({});
        entry->disconnect();
        disconnect(true);
        connect();
        return;
    }
    if (entry) {
        // The list is exhausted: this entry point is done, and a second report
        // of the same failure (its unsent hello) must not reach the session.
        entry->setDelegate({});
        entry->disconnect();
    }
    reportFailure(ServerFailure{error});
    // No entry point of a first logon could be reached (refused, no route):
    // nothing will answer, so the logon ends at once and says so. A reconnect
    // that finds the platform still away tries again after the session's
    // next countdown.
    // The text says what the last entry point did: one that answered and then
    // ended the connection (its logon reply cut short), or ended it during the
    // secure handshake, closed the connection; one that answered with no TLS
    // gave no secure connection; one that took the connection and then said
    // nothing within the connection's time did not answer.
    const SessionStatus status = context_->sessionStatus();
    // entry is null when the failure came from a trade or quote connection or from a replaced
    // entry point, and such a failure ends no logon here.
    if (entry && (status == SessionStatus::connecting || status == SessionStatus::reconnecting)) {
        const bool answered = entry->hasHeardFromServer();
        const char* reason = "connection.alert.serverUnreachable";
        const char* said = "no entry point reached";
        // The order decides the text. Handshake and time-out errors are named first, because the
        // last branch would claim them as a closed connection whenever the server had been heard:
        // a connectTimeout after some answer still gives serverSilent.
        if (error == SocketErrc::handshakeFailed) {
            reason = "connection.alert.noSecureConnection";
            said = "no secure connection with the entry point";
        } else if (error == SocketErrc::connectTimeout) {
            reason = "connection.alert.serverSilent";
            said = "the entry point did not answer";
        } else if (answered || error == SocketErrc::endOfStream) {
            reason = "connection.alert.closedDuringLogon";
            said = "the entry point closed the connection";
        }
        std::cout << "Server: " << said << " (" << error.message() << ")" << std::endl;
        // A first logon passes needEvent true with the type disconnect; a reconnect passes false
        // with the type reconnect.
        const bool reconnecting = status == SessionStatus::reconnecting;
        if (auto target = delegate())
            target->serverDidLogoutWithReason(*this, localized(reason), !reconnecting,
                                              reconnecting ? LogoutType::reconnect : LogoutType::disconnect);
    }
}

void Server::apiDidReceiveCoderError(Api&, const CodingError& error) {
    // CodingError is a variant, and the generic lambda compiles only while each of its
    // alternatives has a what().
    std::visit([](const auto& failure) { std::cout << failure.what() << std::endl; }, error);
    reportFailure(ServerFailure{error});
}

void Server::apiDidDisconnect(Api&) {}

void Server::apiNeedVerificationWithId(Api& api, std::int64_t verificationId,
                                       VerificationType verificationType) {
    // The logon with the verification code names the verification by this
    // token (none when the answer names none), and sends the texts back.
    token_->setExternalToken(api.verificationTokenId());
    // Kept in the server rather than the connection, because connect and
    // reconnectThroughEntryPoint each make a new entry point and hand these texts to it.
    const VerificationTexts texts = api.verificationTexts();
    {
        MutexLock lock(mutex_);
        verificationTexts_ = texts;
    }
    auto request = std::make_shared<VerificationRequestMessage>();
    request->verificationId = verificationId;
    request->type = verificationType;
    request->verificationType = texts.type;
    request->verificationDescription = texts.description;
    deliver(request);
}

void Server::apiChangePasswordForUser(Api&, std::int64_t userId) {
    auto expired = std::make_shared<PasswordExpiredMessage>();
    expired->userId = userId;
    deliver(expired);
}

void Server::apiDidLogoutWithReason(Api&, const std::string& reason, bool needEvent, LogoutType type,
                                    std::int64_t /*errorCode*/) {
    if (auto target = delegate())
        target->serverDidLogoutWithReason(*this, reason, needEvent, type);
}

// Folds the silence of the single connections into one state. With two connections, the first to
// fall silent brings a call with true, the second brings none, and false follows when both have
// been heard again.
void Server::apiDidChangeSilence(Api& api, bool silent) {
    bool any = false;
    bool changed = false;
    {
        MutexLock lock(mutex_);
        // The set uses the pointers as identities and does not read through them. resetConnections
        // empties it when the connections are dropped.
        if (silent)
            silentApis_.insert(&api);
        else
            silentApis_.erase(&api);
        any = !silentApis_.empty();
        changed = any != anySilent_;
        anySilent_ = any;
    }
    if (changed) {
        if (auto target = delegate())
            target->serverDidChangeSilence(*this, any);
    }
}

void Server::didReceivedMessageApi(Api&) {
    if (auto target = delegate())
        target->serverDidReceiveMessage(*this);
}

// Routes are left to handleRoute, which decides on their delivery. An account is noted before it
// is delivered, so a receiver that asks tradeApiForAccount at once finds its connection.
void Server::apiDidReceiveMessage(Api& api, const std::shared_ptr<IMessage>& message) {
    if (auto route = std::dynamic_pointer_cast<RouteMessage>(message)) {
        handleRoute(api, route);
        return;
    }
    if (const auto* account = dynamic_cast<const AccountMessage*>(message.get()))
        noteAccount(api, *account);
    deliver(message);
}

// The meaning of a logon depends on who reports it. The entry point brings the token and the
// nodes, the first trade connection starts the others, a further trade connection asks for its
// initial data, and a quote connection may complete the quote group.
void Server::apiDidLogonUser(Api& api, const std::shared_ptr<LogonMessage>& message) {
    if (!message)
        return;
    std::shared_ptr<EntryPointApi> entry;
    std::shared_ptr<TradeApi> firstTrade;
    {
        MutexLock lock(mutex_);
        entry = entryPointApi_;
        firstTrade = firstTradeApi_;
    }
    if (entry && entry.get() == &api) {
        // A missing access token is stored as an empty string, which connectApi takes as a reason
        // not to log on.
        token_->update(message->accessToken.value_or(std::string()), message->refreshToken,
                       message->accessTokenLifeTime, message->refreshTokenLifeTime);
        std::vector<ClusterNodeGroup> nodes = message->nodes;
        if (nodes.empty()) {
            // A single-server cluster: every kind of connection on the entry
            // point's own address.
            const ServerInfo info = serverInfo();
            ClusterNodeGroup single;
            single.adressKXIX.clear();
            single.adressKXIXS.clear();
            single.nodeId = message->nodeID;
            // 7 is 1 + 2 + 4. In buildConnections bit 2 makes the node a trade connection and bit
            // 4 makes it the history server.
            single.connectionMode = 7;
            const std::string active = info.activeServerStr().value_or(std::string());
            // The address goes into the field that addressOf reads for this kind of logon; the
            // other field stays empty.
            if (info.secure())
                single.adressKXIXS = active;
            else
                single.adressKXIX = active;
            nodes.push_back(std::move(single));
        }
        {
            // Filled before the new connections exist, since handleRoute looks nodes up by id when
            // they report routes. If two nodes share an id, the dictionary keeps the last while
            // the array keeps both.
            MutexLock lock(mutex_);
            nodesDictionary_.clear();
            for (const auto& node : nodes)
                nodesDictionary_[node.nodeId] = node;
            nodesArray_ = nodes;
        }
        buildConnections(nodes);
        // Retire the entry point.
        entry->setDelegate({});
        entry->logout(localized("event_disconnect"));
        entry->disconnect();
        MutexLock lock(mutex_);
        // Compared again because the lock was free in between: an entry point that another connect
        // has installed meanwhile must stay.
        if (entryPointApi_ == entry)
            entryPointApi_.reset();
        return;
    }
    if (firstTrade && firstTrade.get() == &api) {
        handleFirstTradeLogon(api, message);
        return;
    }
    if (api.isTrade()) {
        requestInitialData(api);
        return;
    }
    const ClusterApi quotes = infoCluster();
    // all_of is true for an empty range, so the group must also be non-empty. With three quote
    // connections, the first two logons pass without a call and the third tells the delegate.
    const bool allLoggedOn =
        !quotes.apis().empty() && std::all_of(quotes.apis().begin(), quotes.apis().end(),
                                              [](const auto& q) { return q->isLoggedOn(); });
    if (allLoggedOn) {
        if (auto target = delegate())
            target->serverDidLogonQuoteConnections(*this);
    }
}

// Swaps the connections and maps into locals under the lock, so their destructors run after it is
// released. It closes nothing itself; logout and disconnect do that before they call it.
void Server::resetConnections() {
    std::shared_ptr<EntryPointApi> entry;
    // The dropped connections go after the locks, with all they hold.
    std::shared_ptr<TradeApi> firstTrade;
    std::map<std::int64_t, std::shared_ptr<Api>> tradeByAccount;
    std::map<std::int32_t, std::shared_ptr<Api>> quoteByRoute;
    ClusterApi trades;
    ClusterApi quotes;
    std::map<std::int64_t, std::shared_ptr<HistoryLoader>> loaders;
    {
        MutexLock lock(mutex_);
        firstTrade = std::move(firstTradeApi_);
        firstTradeApi_.reset();
        entry = entryPointApi_;
        tradeByAccount.swap(tradeApiByAccount_);
        quoteByRoute.swap(quoteApiByRoute_);
        historyServerInfo_.reset();
        trades = std::exchange(tradesCluster_, ClusterApi());
        quotes = std::exchange(infoCluster_, ClusterApi());
        startAutorizationTime_.reset();
        // A pending transfer time-out carries the former number and finds itself stale in
        // onTransferTimeout.
        ++transferGeneration_;
        // The dropped connections' silence goes with them; the session
        // forgets it at its next logon or reconnect.
        silentApis_.clear();
        anySilent_ = false;
    }
    // The entry point is detached but stays in entryPointApi_. apiDidLogonUser still logs it out
    // through its own reference, and a later connect replaces it.
    if (entry)
        entry->setDelegate({});
    // Taken after mutex_ has been released, so the two are not held together. Being declared after
    // loaders, this lock is also released first, and the loaders are destroyed without it.
    MutexLock lock(historyMutex_);
    loaders.swap(historyLoaders_);
}

// Makes the trade and quote connections from the nodes' mode bits and publishes them, but connects
// the first trade one alone. The others wait for its logon, which handleFirstTradeLogon answers by
// connecting them.
void Server::buildConnections(const std::vector<ClusterNodeGroup>& nodes) {
    resetConnections();
    std::vector<std::shared_ptr<Api>> trades;
    std::vector<std::shared_ptr<Api>> quotes;
    std::shared_ptr<TradeApi> first;
    std::optional<ServerInfo> history;
    bool historyRefused = false;
    for (const ClusterNodeGroup& node : nodes) {
        const std::int32_t mode = node.connectionMode;
        // Bit 2 wins over bit 1: mode 3 gives a trade connection, mode 1 a quote connection and
        // mode 4 neither.
        if (mode & 2) {
            auto trade = TradeApi::create(weak_from_this(), timings_.api, context_);
            trade->setNode(node);
            prepareApi(*trade);
            trades.push_back(trade);
            if (!first)
                first = trade;
        } else if (mode & 1) {
            auto quote = QuoteApi::create(weak_from_this(), timings_.api, context_);
            quote->setNode(node);
            prepareApi(*quote);
            quotes.push_back(quote);
        }
        // A node for history alone replaces an earlier choice, while a mixed node is taken when
        // none is held yet. Modes 6 and then 4 end with the second node, and modes 4 and then 6
        // keep the first, provided both have a usable address.
        if (mode == 4 || (!history && (mode & 4))) {
            auto info = makeHistoryServerInfo(node);
            if (info)
                history = std::move(info);
            else
                historyRefused = true;
        }
    }
    {
        // Published before anything connects, since the callbacks find the first trade connection
        // and the clusters through these members.
        MutexLock lock(mutex_);
        firstTradeApi_ = first;
        historyServerInfo_ = history;
        tradesCluster_ = ClusterApi(trades);
        infoCluster_ = ClusterApi(quotes);
    }
    // A refused node matters only if no other node gave a history address. The logon goes on after
    // the report.
    if (historyRefused && !history)
        reportFailure(ServerFailure{make_error_code(ServerErrc::noEncryptedHistoryAddress)});
    if (first) {
        const bool secure = serverInfo().secure();
        const auto node = first->node();
        const auto address = node ? addressOf(*node, NodeUse::trade, secure) : std::nullopt;
        if (!address) {
            reportFailure(ServerFailure{make_error_code(ServerErrc::noEncryptedTradeAddress)});
            return;
        }
        // Started before the connection, so the time allowed covers connecting and logging on as
        // well as the transfer.
        startTransferTimer();
        connectApi(first, serverInfoOf(address->address, address->secure));
    }
}

void Server::connectApi(const std::shared_ptr<Api>& api, const ServerInfo& info) {
    // The delegate is set before the connect call, so a callback during connecting finds the
    // server.
    api->setDelegate(weak_from_this());
    prepareApi(*api);
    if (!api->connect(info, context_->needValidateSSL(), false))
        std::cout << "-----> > > api.connectToServer Error" << std::endl;
    // A reply without an access token leaves an empty one: no logon then.
    if (auto access = token_->accessToken(); access && !access->empty())
        api->logonWithToken(userParams(), context_->sourceIp(), *access);
}

void Server::handleFirstTradeLogon(Api& api, const std::shared_ptr<LogonMessage>& message) {
    // A login named in the reply replaces the stored one before the other connections log on with
    // userParams.
    if (message->login && !message->login->empty()) {
        MutexLock lock(mutex_);
        userParams_.login = *message->login;
    }
    deliver(message);
    requestInitialData(api);

    // The remaining connections follow the channel that the first trade connection really uses.
    const auto firstInfo = api.serverInfo();
    const bool secure = firstInfo ? firstInfo->secure() : false;
    // The loops run over copies, so taking a quote connection out of infoCluster_ below does not
    // disturb them.
    const ClusterApi trades = tradesCluster();
    const ClusterApi quotes = infoCluster();
    for (const auto& trade : trades.apis()) {
        if (trade.get() == &api)
            continue;
        const auto node = trade->node();
        const auto address = node ? addressOf(*node, NodeUse::trade, secure) : std::nullopt;
        if (!address) {
            reportFailure(ServerFailure{make_error_code(ServerErrc::noEncryptedTradeAddress)});
            continue;
        }
        connectApi(trade, serverInfoOf(address->address, address->secure));
    }
    for (const auto& quote : quotes.apis()) {
        const auto node = quote->node();
        if (!node)
            continue;
        const auto address = addressOf(*node, NodeUse::quote, secure);
        if (!address) {
            // Never downgraded: the node leaves the quote group (so the transfer
            // does not wait for it) and the session hears why.
            quote->setDelegate({});
            {
                MutexLock lock(mutex_);
                infoCluster_.remove(*quote);
            }
            reportFailure(ServerFailure{make_error_code(ServerErrc::noEncryptedQuoteAddress)});
            continue;
        }
        connectApi(quote, serverInfoOf(address->address, address->secure));
    }
}

void Server::requestInitialData(Api& api) {
    // The short form needs all three conditions. A first logon, or a reconnect that is not allowed
    // it or finds no rules in the session, asks for the full data.
    const bool fast = context_->sessionStatus() == SessionStatus::reconnecting &&
                      context_->allowFastReconnect() && context_->hasRules();
    const auto instruments = context_->initialDataInstruments();
    if (fast)
        api.sendInitData(instruments.ids, instruments.names, kFastReconnectCodes, false);
    else
        api.sendInitData(instruments.ids, instruments.names, std::nullopt, false);
}

// ---- transfer bookkeeping

void Server::didFinishTransferApi(Api& api) {
    bool tradesNowComplete = false;
    bool allComplete = false;
    {
        MutexLock lock(mutex_);
        // Read before the mark is set, so that the end of the trade transfer is announced once, at
        // the change from unfinished to finished.
        const bool tradesWereComplete = tradesCluster_.isTransferFinished();
        bool counted = false;
        if (api.isTrade())
            counted = tradesCluster_.markTransferFinished(api);
        else
            counted = infoCluster_.markTransferFinished(api);
        // A report that the cluster does not count brings no call to the delegate.
        if (!counted)
            return;
        tradesNowComplete = !tradesWereComplete && tradesCluster_.isTransferFinished();
        allComplete = tradesCluster_.isTransferFinished() && infoCluster_.isTransferFinished();
        if (allComplete)
            ++transferGeneration_; // the transfer time-out has nothing left to watch
    }
    auto target = delegate();
    if (!target)
        return;
    // When the last trade connection finishes after all the quote ones, a single report brings
    // both calls, the trades call first.
    if (tradesNowComplete)
        target->serverDidFinishTradesTransfer(*this);
    if (allComplete)
        target->serverDidFinishTransfer(*this);
}

bool Server::isTransferComplete() const {
    MutexLock lock(mutex_);
    return tradesCluster_.isTransferFinished() && infoCluster_.isTransferFinished();
}

void Server::startTransferTimer() {
    std::uint64_t generation = 0;
    {
        MutexLock lock(mutex_);
        // Each start takes a new number. If the count was 4, this timer carries 5; a reset raises
        // the count to 6, and the timer then finds 5 and 6 unequal and does nothing.
        generation = ++transferGeneration_;
    }
    context_->deliveryQueue().after(timings_.transferTimeout, [weak = weak_from_this(), generation] {
        if (auto self = weak.lock())
            self->onTransferTimeout(generation);
    });
}

void Server::onTransferTimeout(std::uint64_t generation) {
    {
        MutexLock lock(mutex_);
        if (transferGeneration_ != generation)
            return;
        if (tradesCluster_.isTransferFinished() && infoCluster_.isTransferFinished())
            return;
    }
    std::cout << "Server: " << make_error_code(ServerErrc::transferTimedOut).message() << std::endl;
    reportFailure(ServerFailure{make_error_code(ServerErrc::transferTimedOut)});
    const std::string reason = localized("connection.alert.unableToConnect");
    // logout takes mutex_ itself, so it has to come after the block above. It also detaches the
    // connections, which is why the delegate is told directly below.
    logout(reason);
    if (auto target = delegate())
        target->serverDidLogoutWithReason(*this, reason, false, LogoutType::disconnect);
}

// ---- accounts and routes

void Server::noteAccount(Api& api, const AccountMessage& message) {
    MutexLock lock(mutex_);
    // The cluster's own pointer is preferred, and a connection outside the trade cluster is held
    // through shared_from_this. If two connections report the same account, the later one replaces
    // the earlier.
    std::shared_ptr<Api> reporting;
    for (const auto& trade : tradesCluster_.apis())
        if (trade.get() == &api)
            reporting = trade;
    if (!reporting)
        reporting = api.shared_from_this();
    tradeApiByAccount_[message.accountId] = reporting;
}

// Null when no connection has reported the account since the last reset.
std::shared_ptr<Api> Server::tradeApiForAccount(std::int64_t accountId) const {
    MutexLock lock(mutex_);
    auto found = tradeApiByAccount_.find(accountId);
    return found == tradeApiByAccount_.end() ? nullptr : found->second;
}

std::shared_ptr<Api> Server::quoteApiForRoute(std::int32_t routeId) const {
    MutexLock lock(mutex_);
    auto found = quoteApiByRoute_.find(routeId);
    return found == quoteApiByRoute_.end() ? nullptr : found->second;
}

// A route from a trade connection is delivered to the session, and until the trade transfer ends
// it also chooses the quote connection for that route. A route from a quote connection is not
// delivered but still takes part in the choice.
void Server::handleRoute(Api& api, const std::shared_ptr<RouteMessage>& message) {
    // Only the trade connections' routes are the session's.
    if (api.isTrade()) {
        deliver(message);
        // After the trade transfer an update from a trade connection is delivered but no longer
        // moves the route to another quote node.
        if (tradesCluster().isTransferFinished())
            return;
    }
    // A trade mode with bit 1 clear gets no quote connection: 6 stops here, while 5 goes on, as
    // does a route that names no mode.
    if (message->tradeMode && (message->tradeMode->rawValue() & 1) == 0)
        return;
    std::vector<ClusterNodeGroup> routeNodes = message->nodes.value_or(std::vector<ClusterNodeGroup>());
    if (routeNodes.empty()) {
        std::optional<ClusterNodeGroup> candidate;
        if (auto first = firstTradeApi())
            candidate = first->node();
        // For a route without nodes the last cluster node with bit 1 set is taken; the first trade
        // connection's node remains if there is none.
        for (const auto& node : nodesArray())
            if (node.connectionMode & 1)
                candidate = node;
        if (candidate)
            routeNodes.push_back(*candidate);
    }
    const bool secure = serverInfo().secure();
    std::vector<QuoteServerDetails> details;
    for (const auto& listed : routeNodes) {
        // Address and load come from the record kept at logon; the route's list supplies just the
        // node id.
        const auto clusterNode = node(listed.nodeId);
        if (!clusterNode)
            break;
        const auto address = addressOf(*clusterNode, NodeUse::quote, secure);
        if (!address)
            continue; // no encrypted address: never a candidate on a secure logon
        details.push_back(
            QuoteServerDetails{address->address, clusterNode->loadIndex, address->secure, clusterNode});
    }
    assignQuoteApi(message->routeID, std::move(details));
}

void Server::assignQuoteApi(std::int32_t routeId, std::vector<QuoteServerDetails> details) {
    MutexLock lock(mutex_);
    auto held = quoteApiByRoute_.find(routeId);
    if (held != quoteApiByRoute_.end()) {
        const auto info = held->second->serverInfo();
        if (!details.empty() && info && info->activeServerStr() == details.front().server)
            return;
        // Removed before the search, so a route that finds no new connection does not stay bound
        // to the old one.
        quoteApiByRoute_.erase(held);
    }
    // Lower load comes first, and the stable sort keeps the listed order among equals: with loads
    // 5, 2 and 2 the first of the two 2s leads.
    std::stable_sort(
        details.begin(), details.end(),
        [](const QuoteServerDetails& a, const QuoteServerDetails& b) { return a.load < b.load; });
    if (details.empty())
        return;
    // Connections are matched by their active address with the server of lowest load. If none
    // matches, the route has no entry and quoteApiForRoute returns null.
    for (const auto& quote : infoCluster_.apis()) {
        const auto info = quote->serverInfo();
        if (info && info->activeServerStr() == details.front().server) {
            quoteApiByRoute_[routeId] = quote;
            return;
        }
    }
}

// Translates the route into the one that supplies its quotes and returns that connection once its
// transfer has finished. In the other cases the result is null, which callers must expect.
std::shared_ptr<Api> Server::quoteApiForSymbol(std::int32_t routeId) const {
    const auto quoteRoute = context_->quoteRouteIdOfRoute(routeId);
    if (!quoteRoute)
        return nullptr;
    // No other route's connection stands in: data of one route never goes to
    // a node that does not serve it.
    auto api = quoteApiForRoute(*quoteRoute);
    if (!api || !api->isTransferFinished())
        return nullptr;
    return api;
}

std::shared_ptr<QuoteApi> Server::firstQuoteApi() const {
    for (const auto& api : allApis())
        if (auto quote = std::dynamic_pointer_cast<QuoteApi>(api))
            return quote;
    return nullptr;
}

// ---- logout and disconnect

void Server::logout(const std::optional<std::string>& reason) {
    // Without a reason the localized disconnect text is sent. The token is kept here, whereas
    // disconnect(true) clears it.
    const std::string text = reason.value_or(localized("event_disconnect"));
    for (const auto& api : allApis()) {
        // Detached first, so that ending the connection does not come back to the server as an
        // event.
        api->setDelegate({});
        api->logout(text);
        api->disconnect();
    }
    resetConnections();
}

// Closes the connections without sending a logout. With resetToken false the token stays for a
// later reconnect; with true it is cleared.
void Server::disconnect(bool resetToken) {
    std::map<std::int64_t, std::shared_ptr<HistoryLoader>> loaders;
    {
        MutexLock lock(historyMutex_);
        loaders.swap(historyLoaders_);
    }
    loaders.clear(); // the loaders go after the lock
    if (resetToken)
        token_->clear();
    // The list holds references of its own, so the connections live through the loop even though
    // resetConnections drops the members afterwards.
    for (const auto& api : allApis()) {
        api->setDelegate({});
        api->disconnect();
    }
    resetConnections();
}

// ---- token owner

ServerInfo Server::tokenServerInfo() const { return serverInfo(); }

bool Server::tokenPlainChosenByUser() const { return isPlainChosenByUser(); }

SessionStatus Server::tokenSessionStatus() const { return context_->sessionStatus(); }

// Ends the logon with needEvent true and the type disconnect, unlike a failed renewal in
// reconnect, which passes false and the type reconnect.
void Server::tokenEndsLogon(const std::string& reason) {
    if (auto target = delegate())
        target->serverDidLogoutWithReason(*this, reason, true, LogoutType::disconnect);
}

} // namespace quantelo
