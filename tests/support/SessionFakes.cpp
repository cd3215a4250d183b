/*
 * Records what the code under test asks of its connections, stores and event log instead of
 * carrying it out. The stores and the event log write text lines into a StoreJournal; given the
 * same journal, their lines show the order of calls across both. Replies and the end of a symbol
 * build happen when the test says so: it takes the stored reply handlers, or releases the held
 * build. The recorded lists are guarded by mutexes and handed out as copies, so a test can read
 * them while other threads add to them.
 */
#include "support/SessionFakes.h"

#include "trading/AlortModel.h"

#include "cache/DataCache.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/InstrumentMessages.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/PlanMessages.h"
#include "messages/ProductMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/RouteMessages.h"
#include "messages/SessionMessages.h"

#include <utility>

namespace quantelo::test {

std::shared_ptr<RecordingApi> RecordingApi::make(std::string label, bool connected) {
    // The delegate is an empty weak pointer, so locking it gives null.
    std::shared_ptr<RecordingApi> api(new RecordingApi(std::weak_ptr<ApiDelegate>(), ApiTimings{}));
    api->label_ = std::move(label);
    api->connected_.store(connected);
    return api;
}

// Nothing goes out and the handler is not called: it is kept until the test takes it with
// takeHandlers() and plays the reply.
void RecordingApi::send(const std::shared_ptr<Message>& message, ApiReplyHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A null message is recorded as type -1 and as a null entry in messages_, so both lists keep
    // the same length and index.
    sent_.push_back(message ? message->type() : std::int16_t{-1});
    messages_.push_back(message);
    // Only sends with a handler add one, so the positions can differ from those in messages_:
    // after a send without a handler and one with, the first handler belongs to the second
    // message.
    if (handler) {
        handlers_.push_back(std::move(handler));
    }
}

std::vector<std::int16_t> RecordingApi::sentTypes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

std::vector<std::shared_ptr<Message>> RecordingApi::sentMessages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<ApiReplyHandler> RecordingApi::takeHandlers() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Empties the list, so a handler is handed out once. The caller runs it after the lock is
    // gone, and it may call send() again.
    return std::exchange(handlers_, {});
}

// An account without an entry gives null. The pointer is copied under the lock, so the result
// stays valid if the test replaces the entry afterwards.
std::shared_ptr<Api> FakeServer::tradeApiForAccount(std::int64_t accountID) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = tradeApis.find(accountID);
    return found == tradeApis.end() ? nullptr : found->second;
}

std::shared_ptr<Api> FakeServer::anyTradeApi() const {
    std::lock_guard<std::mutex> lock(mutex);
    // Takes whichever entry the container puts first; null when there is none.
    return tradeApis.empty() ? nullptr : tradeApis.begin()->second;
}

std::shared_ptr<Api> FakeServer::quoteApiForRoute(std::int32_t routeID) const {
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = quoteApis.find(routeID);
    return found == quoteApis.end() ? nullptr : found->second;
}

std::shared_ptr<Api> FakeServer::firstQuoteApi() const {
    std::lock_guard<std::mutex> lock(mutex);
    return quoteApis.empty() ? nullptr : quoteApis.begin()->second;
}

std::shared_ptr<Api> FakeServer::entryPointApi() const {
    std::lock_guard<std::mutex> lock(mutex);
    return entryPoint;
}

void FakeServer::logout(const std::optional<std::string>& reason) {
    std::lock_guard<std::mutex> lock(mutex);
    logouts.push_back(reason);
}

std::optional<std::int64_t> FakeServer::refreshTokenLifeTimeSeconds() const {
    // Read once, so the value tested is the value returned. A negative number stands for no
    // lifetime: -1 gives nullopt, while 0 is returned as a lifetime of 0.
    const std::int64_t lifetime = tokenLifetime.load();
    return lifetime < 0 ? std::nullopt : std::optional<std::int64_t>(lifetime);
}

void StoreJournal::add(std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> StoreJournal::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void StoreJournal::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

void StoreJournal::holdSymbolBuilds(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Turning the hold off does not run a build that is already held; that one still waits for
    // releaseSymbolBuild().
    holdSymbolBuilds_ = hold;
}

bool StoreJournal::releaseSymbolBuild() {
    std::function<void()> then;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but called after it: the continuation may write to this
        // journal, and add() locks the same non-recursive mutex. The slot is left empty, so a
        // second release returns false.
        then = std::exchange(heldSymbolBuild_, nullptr);
    }
    if (!then) {
        return false;
    }
    then();
    return true;
}

// Runs the continuation at once on the caller's thread, or keeps it while the hold is on. There is
// one slot, so a later held build takes the place of an earlier one.
void StoreJournal::endSymbolBuild(std::function<void()> then) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (holdSymbolBuilds_) {
            heldSymbolBuild_ = std::move(then);
            return;
        }
    }
    then();
}

namespace {

// The leading space joins it to the line before it: position 7 with notify gives "position 7
// notify".
std::string flag(bool notify) { return notify ? " notify" : " silent"; }

// One object plays all six stores, so calls to different stores land in one journal in the order
// they were made. Most calls leave just a line; routes and accounts are also put into the cache,
// where other code can look them up.
class RecordingStores final : public ISymbolBox,
                              public IQuoteSubscriptions,
                              public IAccountBox,
                              public IPositionBox,
                              public IOrderBox,
                              public IAlortBox {
public:
    RecordingStores(std::shared_ptr<StoreJournal> journal, std::shared_ptr<DataCache> cache)
        : journal_(std::move(journal)), cache_(std::move(cache)) {}

    void applyRoute(const std::shared_ptr<const RouteMessage>& message) override {
        journal_->add("route " + std::to_string(message->routeID));
        // Stores a default-made Route: the id can be found in the cache, but the message's other
        // fields are not carried over.
        cache_->routesDictionary.modify(
            [&](auto& routes) { routes[message->routeID] = std::make_shared<Route>(); });
    }
    void applyInstrument(const std::shared_ptr<const InstrumentMessage>& message,
                         bool finishLoading) override {
        // The suffix tells the two ways in apart: instrument 5 gives "instrument 5 live" when
        // finishLoading is set and "instrument 5 transfer" when not.
        journal_->add("instrument " + std::to_string(message->instrumentID) +
                      (finishLoading ? " live" : " transfer"));
    }
    void finishInstrumentTransfer(std::function<void()> then) override {
        // Written before the continuation runs or is held, so the line is there even while the
        // build is held back.
        journal_->add("finishInstrumentTransfer");
        journal_->endSymbolBuild(std::move(then));
    }
    void indexRoutesByInfoRoute() override { journal_->add("indexRoutesByInfoRoute"); }
    void sendSubscriptionsAsync() override { journal_->add("sendSubscriptionsAsync"); }
    std::shared_ptr<const Account>
    applyAccountMessage(const std::shared_ptr<const AccountMessage>& message) override {
        // Has to be asked before setValue below, after which the account is always known. The
        // first message for account 12 writes "account 12", the next one "updateAccount 12".
        const bool known = cache_->accountsDictionary.containsKey(message->accountId);
        journal_->add((known ? "updateAccount " : "account ") + std::to_string(message->accountId));
        // An update makes a new object too and replaces the cached one; a pointer returned earlier
        // keeps showing the old account.
        auto account = std::make_shared<Account>();
        account->accountID = message->accountId;
        cache_->accountsDictionary.setValue(account, account->accountID);
        // The first account applied becomes the main one; later ones leave it as it is.
        if (!cache_->mainUsersAccount()) {
            cache_->setMainUsersAccount(account);
        }
        return account;
    }
    void applyPammStatusMessage(const std::shared_ptr<const PammAccountStatusMessage>&) override {
        journal_->add("pamm");
    }
    void updateFundStartCapital() override { journal_->add("updateFundStartCapital"); }
    void applyMamGroupMessage(const std::shared_ptr<const MamGroupMessage>&) override {
        journal_->add("mam");
    }
    void finishTransfer() override { journal_->add("finishAccountTransfer"); }
    void applyUserGroupMessage(const std::shared_ptr<const UserGroupMessage>& message) override {
        journal_->add("userGroup " + std::to_string(message->groupID));
    }
    void
    applyInterestPlanMessage(const std::shared_ptr<const InterestsOnBalancePlanMessage>& message) override {
        journal_->add("interestPlan " + std::to_string(message->interestsOnBalanceId));
    }
    void
    applyAccountOperationMessage(const std::shared_ptr<const AccountOperationMessage>& message) override {
        journal_->add("accountOperation " + std::to_string(message->id));
    }
    void
    applyCloseAccountResponse(const std::shared_ptr<const CloseAccountResponseMessage>& message) override {
        journal_->add("closeAccountResponse " + std::to_string(message->userID));
    }
    void applyAssetTypeMessage(const std::shared_ptr<const AssetTypeMessage>& message) override {
        journal_->add("assetType " + std::to_string(message->assetId));
    }
    void applyPositionMessage(const std::shared_ptr<const PositionMessage>& message, bool notify) override {
        journal_->add("position " + std::to_string(message->positionID) + flag(notify));
    }
    void removePosition(std::int64_t positionID) override {
        journal_->add("removePosition " + std::to_string(positionID));
    }
    void applyOrderMessage(const std::shared_ptr<const OrderMessage>& message, bool notify) override {
        journal_->add("order " + std::to_string(message->orderId) + flag(notify));
    }
    void applyOperationUpdate(const std::shared_ptr<const OrderMessage>& message) override {
        journal_->add("operation " + std::to_string(message->orderId));
    }
    void applyTradeMessage(const std::shared_ptr<const TradeMessage>&) override { journal_->add("trade"); }
    void applyAlortMessage(const std::shared_ptr<const AlortMessage>&, bool notify) override {
        journal_->add("alort" + flag(notify));
    }

private:
    std::shared_ptr<StoreJournal> journal_;
    std::shared_ptr<DataCache> cache_;
};

} // namespace

SessionStores makeRecordingStores(const std::shared_ptr<StoreJournal>& journal,
                                  const std::shared_ptr<DataCache>& setupCache) {
    // The six members of the result share ownership of this one object, which lives until the last
    // of them is dropped.
    auto stores = std::make_shared<RecordingStores>(journal, setupCache);
    SessionStores result;
    result.symbolBox = stores;
    result.quoteSubscriptions = stores;
    result.accountBox = stores;
    result.positionBox = stores;
    result.orderBox = stores;
    result.alortBox = stores;
    return result;
}

SessionParts recordingParts(const std::shared_ptr<StoreJournal>& journal,
                            std::shared_ptr<RecordingEventLog> eventLog) {
    SessionParts parts;
    parts.eventLog = std::move(eventLog);
    // The journal is captured by value, as the function runs later, when the cache exists, and may
    // outlast this call.
    parts.stores = [journal](const std::shared_ptr<DataCache>& setupCache) {
        return makeRecordingStores(journal, setupCache);
    };
    return parts;
}

void RecordingEventLog::addEvent(const SessionEvent& event, bool notify) {
    // The journal line is written before mutex_ is taken, so the journal's lock and this one are
    // never held together. The line has only the title and the notify flag; events() gives the
    // whole event.
    journal_->add("event " + event.title + flag(notify));
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
}

void RecordingEventLog::addTradingDisabledEvent(const Account& account) {
    journal_->add("tradingDisabledEvent " + std::to_string(account.accountID));
}

void RecordingEventLog::addAccountOperationEvent(const AccountOperationMessage& message) {
    journal_->add("accountOperationEvent " + std::to_string(message.id));
}

void RecordingEventLog::addCloseAccountEvent(const CloseAccountResponseMessage& message) {
    journal_->add("closeAccountEvent " + std::to_string(message.userID));
}

void RecordingEventLog::addRiskRuleWarningEvent(const RiskWarnMessage& message) {
    // A message without an account is written as -1, which keeps the line's form the same.
    journal_->add("riskWarningEvent " + std::to_string(message.accountId.value_or(-1)));
}

void RecordingEventLog::addProductSubscriptionEvent(
    const ProductSubscriptionManagementResponseMessage& message) {
    journal_->add("productSubscriptionEvent " + std::to_string(message.requestID.value_or(-1)));
}

void RecordingEventLog::addAlortEvent(const AlortModel& alort) {
    // The event is written as its enum number, or -1 when there is none: alort 4 without an event
    // gives "alortEvent 4 -1".
    journal_->add("alortEvent " + std::to_string(alort.alortID) + " " +
                  std::to_string(alort.event ? static_cast<int>(*alort.event) : -1));
}

void RecordingEventLog::addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>&) {
    journal_->add("marginCall");
}

void RecordingEventLog::handleBusinessReject(const std::shared_ptr<const RejectMessage>& message) {
    journal_->add("reject " + message->comment);
}

std::vector<SessionEvent> RecordingEventLog::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

NotificationLog::NotificationLog(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        // The callback captures `this`, so the log must stay at its address while the
        // registrations live. They are kept as members for that time.
        registrations_.push_back(
            observe(NotificationCenter::defaultCenter(), name, [this](const Notification& notification) {
                std::lock_guard<std::mutex> lock(mutex_);
                entries_.push_back({notification.name, notification.object});
            }));
    }
}

std::vector<NotificationLog::Entry> NotificationLog::entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

std::vector<std::string> NotificationLog::names() const {
    std::vector<std::string> names;
    // entries() locks and returns a copy, so this method must not hold mutex_ itself: locking it
    // twice on one thread would deadlock.
    for (const auto& entry : entries()) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<NotificationLog::Entry> NotificationLog::named(const std::string& name) const {
    std::vector<Entry> found;
    // Works on a copy as well: a notification that arrives during the loop is not in the result.
    // The order of arrival is kept, and a name that was not seen gives an empty list.
    for (const auto& entry : entries()) {
        if (entry.name == name) {
            found.push_back(entry);
        }
    }
    return found;
}

void NotificationLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The registrations stay, so notifications after this are recorded again from an empty list.
    entries_.clear();
}

} // namespace quantelo::test
