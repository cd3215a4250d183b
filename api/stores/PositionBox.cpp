/*
 * Keeps the positions of the setup cache in step with the server's messages, and sends the close,
 * reverse, modify and exercise requests made on them. Records in the cache are shared and
 * constant: a change copies the stored record, edits the copy and passes it to publish(), which
 * carries it up the chain of super positions. Messages, removals and the recalculation of balances
 * belong to one queue, which the queue checker watches. Actions go through the Validator first,
 * then to the server or the order store. The amount look-ups read a sorted snapshot of the main
 * positions, rebuilt when the dictionary's version or the cache itself has changed.
 */
#include "stores/PositionBox.h"

#include "foundation/locale/LanguageSwitch.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/MarketOperationMessages.h"
#include "platform/NotificationPosting.h"
#include "protocol/PositionBalanceID.h"
#include "session/connection/SessionNotification.h"
#include "session/requests/ServerRequests.h"
#include "stores/OrderBox.h"
#include "trading/Position.h"
#include "trading/PositionBalance.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace quantelo {

// One main position as the look-ups scan it.
struct PositionBox::Row {
    std::int64_t accountID = 0;
    std::int64_t tradableID = 0;
    std::int32_t routeID = 0;
    // Decides the sign in netPositionAmount(): the amount of a sell row is subtracted, that of the
    // others added.
    bool sell = false;
    Decimal amount;
    Date createdDate{};
    // Shares the published record, so it outlives its removal from the cache for as long as a
    // reader holds these rows. Its positionID is the sort key in rowsOf().
    std::shared_ptr<const Position> position;
};

// The rows of one cache at one version of its main positions.
struct PositionBox::Rows {
    // Weak, so the snapshot does not keep a replaced cache alive. Once that cache is gone, lock()
    // gives null and the rows can no longer match.
    std::weak_ptr<const DataCache> cache;
    std::uint64_t version = 0;
    std::vector<Row> rows;
};

namespace {

void postPositionNotice(const std::shared_ptr<NotificationCenter>& center, std::string name,
                        const std::shared_ptr<const Position>& position) {
    // The record is missing when positionClosed() is called for an id the cache does not hold; the
    // notice then goes out without an object.
    if (position) {
        postNotificationWithObject(center, std::move(name), position);
    } else {
        postNotification(center, std::move(name));
    }
}

// -1 in a message stands for no super position.
std::optional<std::int64_t> superIDOfMessage(const PositionMessage& message) {
    // A message that names the position as its own super position gives that same id here, not
    // nullopt. applyPositionMessage() tests for it and treats such a position as a main one.
    if (!message.superPositionID || *message.superPositionID == -1) {
        return std::nullopt;
    }
    return message.superPositionID;
}

std::optional<Order> cachedOrder(const DataCache& cache, std::int64_t orderID) {
    // The result is a copy, so the position's protective order does not follow later changes of
    // the order in the cache. An id with no cached order gives nullopt.
    const auto found = cache.ordersDictionary.valueForKey(orderID).value_or(nullptr);
    return found ? std::optional<Order>(*found) : std::nullopt;
}

// The message's fields over the stored ones; an absent field keeps its value
// unless said otherwise.
void copyPositionMessage(Position& position, const PositionMessage& message, const DataCache& cache,
                         const std::shared_ptr<const Account>& account,
                         const std::shared_ptr<const SymbolInfo>& symbol) {
    // Written even when the message names none, so a former super position does not survive.
    // applyPositionMessage() writes the field again afterwards, because its loop check may have
    // turned the message's super position down.
    position.superPositionID = superIDOfMessage(message);
    if (message.optionExerciseStatus) {
        position.optionExerciseStatus = *message.optionExerciseStatus;
    }
    // Absence has a meaning here: a message without a stop-loss id resets the stored id to -1
    // instead of keeping the old one. The id is written after the setter, so the message's number
    // stays even when the order itself is not in the cache yet. The take-profit below works the
    // same way.
    const std::int64_t stopLossID = message.stopLossOrderId.value_or(-1);
    position.setStopLossOrder(cachedOrder(cache, stopLossID));
    position.stopLossOrderID = stopLossID;
    const std::int64_t takeProfitID = message.takeProfitOrderId.value_or(-1);
    position.setTakeProfitOrder(cachedOrder(cache, takeProfitID));
    position.takeProfitOrderID = takeProfitID;
    position.updateFromMessage(message);
    position.positionID = message.positionID;
    // An account the cache does not know leaves the former account in place rather than clearing
    // it; the same holds for the symbol below.
    if (account) {
        position.account = account;
    }
    if (message.openCrossPrice) {
        position.openCrossPrice = *message.openCrossPrice;
    }
    if (message.openPrice) {
        position.openPrice = *message.openPrice;
        // openPrice keeps the double as it came, while the decimal price is limited to ten places:
        // 1.23456789012 is stored as 1.2345678901.
        position.setPrice(Decimal::fromDouble(*message.openPrice).rounded(10, Decimal::RoundingMode::plain));
    }
    if (message.swap) {
        position.swap = *message.swap;
    }
    if (symbol) {
        position.setSymbol(symbol);
    }
    // setSymbol() writes the symbol id; the message's stays the one kept.
    position.symbolID = message.symbolId;
    if (message.commission) {
        position.commission = *message.commission;
    }
    if (message.closePrice) {
        position.closePrice = *message.closePrice;
    }
    if (message.caType) {
        position.caType = *message.caType;
    }
    if (message.uploadedAmount) {
        position.uploadedAmount = message.uploadedAmount;
    }
    if (message.modifiedAmount) {
        position.modifiedAmount = message.modifiedAmount;
    }
    if (message.comment) {
        position.comment = message.comment;
    }
    if (message.initMarginSize) {
        position.initMarginSize = message.initMarginSize;
    }
    if (message.leverageShort) {
        position.leverageShort = message.leverageShort;
    }
    if (message.orderGroupId) {
        position.orderGroupID = *message.orderGroupId;
    }
}

// The key is made of instrument and product type only. Account and route are not passed in, so
// positions of two accounts in the same instrument and product type share one balance. Without an
// instrument there is no key, and the callers leave the balances alone.
std::optional<PositionBalanceID> balanceKeyOf(const Position& position) {
    if (!position.symbolID) {
        return std::nullopt;
    }
    return PositionBalanceID(position.symbolID->tradableID(), position.productType);
}

// A protective order as the order store takes it: with the position's
// account when the order has none of its own.
std::optional<Order> protectiveOrder(const std::optional<Order>& order, const Position& position) {
    if (!order || order->account) {
        return order;
    }
    Order filled = *order;
    filled.account = position.account;
    return filled;
}

bool samePrice(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    // Two absent prices count as equal and one absent price as a change, so
    // applyProtectiveOrders() replaces a stop order that gains or loses its second price.
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

} // namespace

PositionBox::PositionBox(Dependencies dependencies) : deps_(std::move(dependencies)) {
    // The actions dereference deps_.trading for each validation without testing it, so it has to
    // point to something from here on.
    if (!deps_.trading) {
        deps_.trading = TradingContext::none();
    }
}

PositionBox::~PositionBox() = default;

// The look-ups and modifyPosition() read this cache, which the provider may switch between calls.
// The message handlers write to deps_.setupCache directly. Callers take the pointer once and keep
// it for the whole call, so they do not mix two caches.
std::shared_ptr<DataCache> PositionBox::dataCache() const {
    if (deps_.dataCache) {
        if (auto cache = deps_.dataCache()) {
            return cache;
        }
    }
    return deps_.setupCache;
}

std::shared_ptr<ServerRequests> PositionBox::server() const {
    return deps_.server ? deps_.server() : nullptr;
}

std::shared_ptr<IEventLogBox> PositionBox::eventLog() const {
    return deps_.eventLog ? deps_.eventLog() : nullptr;
}

void PositionBox::logError(const std::string& text) const {
    if (const auto log = eventLog()) {
        log->addErrorEvent(text);
    }
}

void PositionBox::report(const std::string& line) const {
    if (deps_.reportError) {
        deps_.reportError(line);
    }
}

// ---- the published records

std::shared_ptr<const Position> PositionBox::storedPosition(const DataCache& cache, std::int64_t positionID) {
    // Main positions stand in both dictionaries, sub-positions only in allPositionDictionary, so
    // the second look-up is the one that finds a sub-position or a position waiting there.
    if (auto main = cache.positionsDictionary.valueForKey(positionID).value_or(nullptr)) {
        return main;
    }
    return cache.allPositionDictionary.valueForKey(positionID).value_or(nullptr);
}

void PositionBox::publish(DataCache& cache, const std::shared_ptr<const Position>& position) {
    // Up the chain of super positions, each one republished with the new
    // record of the one below; a chain that comes back to a position it has
    // passed ends there.
    std::set<std::int64_t> visited;
    // Example: sub-position 7 under main position 3. The first pass stores 7 in
    // allPositionDictionary, takes it out of positionsDictionary and copies 3 with the new 7 in
    // its subPositions. The second pass stores that copy of 3 in both dictionaries and returns.
    std::shared_ptr<const Position> current = position;
    while (true) {
        const std::int64_t id = current->positionID;
        visited.insert(id);
        cache.allPositionDictionary.setValue(current, id);
        if (current->isSuperPosition()) {
            cache.positionsDictionary.setValue(current, id);
            return;
        }
        // A main position that has become a sub-position must leave this dictionary, or the
        // look-ups and the bulk actions would still count it beside its super position.
        cache.positionsDictionary.removeValue(id);
        // Relies on a position that is not a super position having a superPositionID. When the
        // super position is not stored the chain ends here, which is why applyPositionMessage()
        // publishes a placeholder first.
        const auto super = storedPosition(cache, *current->superPositionID);
        if (!super || visited.count(super->positionID) != 0) {
            return;
        }
        auto changed = std::make_shared<Position>(*super);
        changed->subPositions[id] = current;
        current = std::move(changed);
    }
}

std::vector<std::int64_t> PositionBox::superChainBackTo(const DataCache& cache, std::int64_t positionID,
                                                        std::int64_t superID) {
    std::vector<std::int64_t> chain;
    // Example: position 5 is to go under 8, and 8 is stored under 5. The walk adds 8 to the chain,
    // comes to 5, which is already in visited, and returns {8}; the position asked about is not in
    // the result. A chain that reaches a main position, an unknown id, or a loop that does not
    // pass through 5 gives an empty list.
    std::set<std::int64_t> visited{positionID};
    std::optional<std::int64_t> next = superID;
    while (next && visited.insert(*next).second) {
        const auto stored = storedPosition(cache, *next);
        if (!stored) {
            return {};
        }
        chain.push_back(*next);
        next = stored->isSuperPosition() ? std::nullopt : stored->superPositionID;
    }
    // Ended on a position passed before: a loop when that is the position.
    return next == positionID ? chain : std::vector<std::int64_t>{};
}

// ---- quotes and balances

void PositionBox::follow(const Position& position, const SymbolInfo* symbol) const {
    // Needs only positionID and symbolID, so applyPositionMessage() can call it before the other
    // fields are copied. For an option the quotes of its underlier are followed too, registered
    // under the same position id.
    if (!position.symbolID) {
        return;
    }
    if (deps_.quoteListeners) {
        deps_.quoteListeners->registerOrder(position.positionID, *position.symbolID);
    }
    if (symbol && symbol->isOption() && deps_.underlierQuoteListeners) {
        if (const auto underlier = symbol->underlierContract()) {
            deps_.underlierQuoteListeners->registerOrder(position.positionID, underlier->symbolID());
        }
    }
}

void PositionBox::unfollow(const Position& position) const {
    const SymbolID symbolID = position.symbolID.value_or(SymbolID());
    if (deps_.quoteListeners) {
        deps_.quoteListeners->unregisterOrder(position.positionID, symbolID);
    }
    if (deps_.underlierQuoteListeners) {
        deps_.underlierQuoteListeners->unregisterOrder(position.positionID, symbolID);
    }
}

void PositionBox::addToBalance(const std::shared_ptr<const Position>& position) const {
    const auto key = balanceKeyOf(*position);
    if (!key) {
        return;
    }
    const bool inServerCurrency = deps_.setupCache->calculatePositionBalancesInServerCurrency.get();
    deps_.setupCache->positionsBalanceDictionary.modify([&](auto& balances) {
        // The balance is copied, changed and put back, so a reader holding the former one sees no
        // half-made change. A missing or null entry starts from an empty balance.
        const auto found = balances.find(*key);
        auto balance = found != balances.end() && found->second
                           ? std::make_shared<PositionBalance>(*found->second)
                           : std::make_shared<PositionBalance>();
        balance->addPosition(position, inServerCurrency);
        balances[*key] = std::move(balance);
    });
}

void PositionBox::removeFromBalance(const Position& position) const {
    // The key comes from the record passed in, so this has to be the record as it was when added.
    // With an already changed product type the search would go to another balance and the position
    // would stay counted in the old one.
    const auto key = balanceKeyOf(position);
    if (!key) {
        return;
    }
    const bool inServerCurrency = deps_.setupCache->calculatePositionBalancesInServerCurrency.get();
    deps_.setupCache->positionsBalanceDictionary.modify([&](auto& balances) {
        const auto found = balances.find(*key);
        // Sub-positions, and positions kept without valuation, are in no balance. For them nothing
        // is changed, so callers need not test first.
        if (found == balances.end() || !found->second ||
            found->second->positions.count(position.positionID) == 0) {
            return;
        }
        auto balance = std::make_shared<PositionBalance>(*found->second);
        balance->removePosition(position, inServerCurrency);
        // The last position takes its balance with it, so no entry with an empty list of positions
        // is left behind.
        if (balance->positions.empty()) {
            balances.erase(found);
        } else {
            found->second = std::move(balance);
        }
    });
}

void PositionBox::recalculateBalances() {
    // The balances are read here and written back whole at the end. A position added or removed in
    // between would be lost by that write; running on the same queue as the message handlers
    // prevents it.
    queueChecker_.check();
    DataCache& cache = *deps_.setupCache;
    const bool inServerCurrency = cache.calculatePositionBalancesInServerCurrency.get();
    auto balances = cache.positionsBalanceDictionary.get();
    for (auto it = balances.begin(); it != balances.end();) {
        if (!it->second) {
            it = balances.erase(it);
            continue;
        }
        auto balance = std::make_shared<PositionBalance>(*it->second);
        // The figures the valuation wrote since: the records published now.
        for (auto entry = balance->positions.begin(); entry != balance->positions.end();) {
            // A balance holds the record that was current when the position was added, and
            // publish() replaces records instead of changing them. Without this exchange the sums
            // would be made from old figures. A position that is no longer a main one is dropped.
            if (auto current = cache.positionsDictionary.valueForKey(entry->first).value_or(nullptr)) {
                entry->second = std::move(current);
                ++entry;
            } else {
                entry = balance->positions.erase(entry);
            }
        }
        if (balance->positions.empty()) {
            it = balances.erase(it);
            continue;
        }
        balance->recalculate(inServerCurrency);
        it->second = std::move(balance);
        ++it;
    }
    cache.positionsBalanceDictionary.set(std::move(balances));
}

// ---- messages

void PositionBox::applyPositionMessage(const std::shared_ptr<const PositionMessage>& message, bool live) {
    // The order of the steps matters: drop what cannot be stored, treat a zero amount as a close,
    // break a loop of super positions, detach from the former super position, create a missing
    // one, then merge, move between balances and publish. The flag live only switches the opening
    // sound and the log entry for a pending exercise.
    queueChecker_.check();
    if (!message) {
        return;
    }
    DataCache& cache = *deps_.setupCache;
    // A message without a position id reads as position 0.
    const std::int64_t id = message->positionID;
    if (id == 0) {
        report("Position dropped: the message names no position id");
        return;
    }
    if (!message->symbolId) {
        report("Position " + std::to_string(id) + " dropped: the message names no instrument");
        return;
    }
    const auto account =
        cache.accountsDictionary.valueForKey(message->accountId.value_or(0)).value_or(nullptr);
    const auto symbols = cache.symbolsDictionary.get();
    const auto symbol = symbols ? symbols->valueForKey(*message->symbolId).value_or(nullptr) : nullptr;
    // Both are needed for a valuation. Without one of them the position is still stored and
    // announced, but it is not registered for quotes and enters no balance.
    const bool known = account && symbol;
    if (!known) {
        report("Position " + std::to_string(id) + " kept without valuation: unknown " +
               (account ? "instrument " + message->symbolId->description()
                        : "account " + std::to_string(message->accountId.value_or(0))));
    }

    // Only an amount that is present and zero closes the position; a message without an amount is
    // an ordinary update.
    if (message->amount && *message->amount == 0.0) {
        positionClosed(id);
        return;
    }

    auto newSuper = superIDOfMessage(*message);
    const auto existing = storedPosition(cache, id);
    // A super position whose own chain leads back here would make a loop:
    // the position and those on the loop stay as main positions.
    std::vector<std::int64_t> loop;
    // A position that names itself is a main position, not a loop, so it is left out of the
    // search.
    if (newSuper && *newSuper != id) {
        loop = superChainBackTo(cache, id, *newSuper);
    }
    if (!loop.empty()) {
        report("Position " + std::to_string(id) + " kept as a main position: its super position " +
               std::to_string(*newSuper) + " leads back to it");
        newSuper.reset();
        // Example: the message puts 5 under 8 while 8 is stored under 5, so loop is {8}. Here 8 is
        // republished with no super position and without 5 among its sub-positions; 5 itself goes
        // on below with newSuper cleared. Both end as main positions.
        for (const std::int64_t member : loop) {
            const auto stored = storedPosition(cache, member);
            auto plain = std::make_shared<Position>(*stored);
            plain->superPositionID.reset();
            plain->subPositions.erase(id);
            for (const std::int64_t other : loop) {
                plain->subPositions.erase(other);
            }
            std::shared_ptr<const Position> published = plain;
            publish(cache, published);
            // While it had a super position it was kept out of the balances; as a main position it
            // has to enter one.
            if (published->account && published->symbol()) {
                addToBalance(published);
            }
            postPositionNotice(deps_.notifications, StoreNotification::positionChange(), published);
        }
    }
    // A sub-position moving away from its super position leaves its list.
    if (existing && existing->superPositionID && *existing->superPositionID != id &&
        existing->superPositionID != newSuper) {
        // Example: 7 moves from 3 to 4. Here 3 is republished without 7, and the publish() at the
        // end adds 7 to 4. Without this step 7 would be listed under both. A position that becomes
        // a main one passes here too, since an empty newSuper differs from the stored id.
        if (const auto oldSuper = storedPosition(cache, *existing->superPositionID)) {
            auto changed = std::make_shared<Position>(*oldSuper);
            changed->subPositions.erase(id);
            publish(cache, changed);
        }
    }

    bool added = !existing;
    auto position = existing ? std::make_shared<Position>(*existing) : std::make_shared<Position>();
    // Both ids are set ahead of the full copy because follow() registers the quotes with them.
    position->positionID = id;
    position->symbolID = message->symbolId;
    if (added && known) {
        follow(*position, symbol.get());
    }
    const bool isMain = !newSuper || *newSuper == id;
    // publish() links a sub-position only to a super position it can find, so one has to exist
    // before the end of this method. The placeholder borrows instrument and account from its
    // sub-position.
    if (!isMain && !storedPosition(cache, *newSuper)) {
        // A placeholder until the super position's own message fills it in.
        auto placeholder = std::make_shared<Position>();
        placeholder->setSymbol(symbol);
        placeholder->symbolID = message->symbolId;
        placeholder->account = account;
        if (message->accountId) {
            placeholder->accountID = *message->accountId;
        }
        placeholder->positionID = *newSuper;
        publish(cache, placeholder);
        if (known) {
            follow(*placeholder, symbol.get());
        }
        // The add notice below is now posted even if the sub-position was known before; it carries
        // the sub-position, not the placeholder.
        added = true;
    }

    // Taken before the copy overwrites it; the comparison below logs the change to pendingExercise
    // once and not for each message that repeats the status.
    const OptionExerciseStatus previousStatus = position->optionExerciseStatus;
    copyPositionMessage(*position, *message, cache, account, symbol);
    // Replaces the value copied from the message, which still names the refused super position
    // when a loop was found.
    position->superPositionID = newSuper;
    for (const std::int64_t member : loop) {
        position->subPositions.erase(member);
    }

    // A position is in one balance at a time: the one of its product type,
    // while it is a main position on a known account and instrument.
    if (existing && existing->isSuperPosition()) {
        // Uses the record from before the message, whose product type leads to the balance that
        // holds it. When the product type changes the position leaves the old balance here and
        // enters the new one below; when it has become a sub-position it only leaves.
        removeFromBalance(*existing);
    }
    std::shared_ptr<const Position> published = position;
    if (isMain && known) {
        addToBalance(published);
    }
    const auto log = eventLog();
    if (log && live && position->optionExerciseStatus != previousStatus &&
        position->optionExerciseStatus == OptionExerciseStatus::pendingExercise) {
        log->addPositionAnswerEvent(*position, PositionAction::exercise);
    }
    if (added) {
        postPositionNotice(deps_.notifications, StoreNotification::positionAdd(), published);
        if (live) {
            postNotification(deps_.notifications, SessionNotification::soundPositionOpened());
        }
    }
    if (log && message->modifiedAmount) {
        log->addPositionAnswerEvent(*position, PositionAction::productTypeModified);
    }
    publish(cache, published);
    // Posted after publish(), so a listener that reads the cache on this notice finds the new
    // record and its super positions up to date.
    postPositionNotice(deps_.notifications, StoreNotification::positionChange(), published);
}

void PositionBox::removePosition(std::int64_t positionID) { positionClosed(positionID); }

void PositionBox::positionClosed(std::int64_t positionID) {
    queueChecker_.check();
    postNotification(deps_.notifications, SessionNotification::soundClosePosition());
    DataCache& cache = *deps_.setupCache;
    // Both dictionaries are cleared, as a main position stands in each. For a sub-position only
    // the second removal returns a record, and that one is used below.
    auto removed = cache.positionsDictionary.removeValue(positionID).value_or(nullptr);
    auto removedAll = cache.allPositionDictionary.removeValue(positionID).value_or(nullptr);
    if (!removed) {
        removed = std::move(removedAll);
    }
    if (removed) {
        // The super position still lists the closed one among its sub-positions, so it is
        // republished without it, along with those above it.
        if (removed->superPositionID && *removed->superPositionID != positionID) {
            if (const auto super = storedPosition(cache, *removed->superPositionID)) {
                auto changed = std::make_shared<Position>(*super);
                changed->subPositions.erase(positionID);
                publish(cache, changed);
            }
        }
        removeFromBalance(*removed);
    }
    // Posted for an unknown id too, then without a record. The remove notice and the end of the
    // quote registration need the record and are left out in that case.
    postPositionNotice(deps_.notifications, StoreNotification::positionChange(), removed);
    if (removed) {
        unfollow(*removed);
        postPositionNotice(deps_.notifications, StoreNotification::positionRemove(), removed);
    }
}

// ---- actions

std::optional<std::string> PositionBox::closePosition(const Position& position) {
    // The caller gets the text of the refusal. An empty result tells only that the checks passed,
    // not that the server has closed the position.
    if (auto refusal = Validator::checkClosePosition(*deps_.trading, position, true)) {
        logError(*refusal);
        return refusal;
    }
    if (const auto log = eventLog()) {
        log->addPositionRequestEvent(position, PositionAction::close);
    }
    if (const auto requests = server()) {
        requests->closePosition({position});
    }
    return std::nullopt;
}

void PositionBox::closePositions(const std::vector<Position>& positions,
                                 const std::function<bool(const Position&)>& filter,
                                 TradeAnswersHandler answers) {
    std::map<std::int64_t, std::vector<Position>> byAccount;
    const auto log = eventLog();
    for (const auto& position : positions) {
        // A position the filter rejects gets no answer at all, while one the Validator refuses is
        // answered with its refusal; the rest of the list goes on in both cases.
        if (filter && !filter(position)) {
            continue;
        }
        if (auto refusal = Validator::checkClosePosition(*deps_.trading, position, true)) {
            logError(*refusal);
            if (answers) {
                answers(position.positionID, TradeAnswer::refused(std::move(*refusal)));
            }
            continue;
        }
        if (log) {
            log->addPositionRequestEvent(position, PositionAction::close);
        }
        byAccount[position.accountID].push_back(position);
    }
    // One request per account, each on its account's connection.
    const auto requests = server();
    for (const auto& [account, group] : byAccount) {
        (void)account;
        std::vector<std::int64_t> ids;
        for (const auto& position : group) {
            ids.push_back(position.positionID);
        }
        // Holds its own copies of the handler and the ids, because the reply comes after this loop
        // has ended. Example: positions 11 and 12 on one account and 20 on another make two
        // requests, and the first reply answers both 11 and 12. It calls the handler untested, so
        // it is used only where answers is set.
        const auto answerAll = [answers, ids](const TradeAnswer& answer) {
            for (const std::int64_t id : ids) {
                answers(id, answer);
            }
        };
        if (!requests) {
            if (answers) {
                answerAll(TradeAnswer::refused(localized("alert.trading.notSent")));
            }
            continue;
        }
        if (!answers) {
            requests->closePosition(group);
            continue;
        }
        requests->closePosition(group, [answerAll](const std::shared_ptr<Message>& reply,
                                                   const std::optional<RequestError>& error) {
            answerAll(TradeAnswer::ofReply(reply, error));
        });
    }
}

std::vector<Position> PositionBox::mainPositionsOfSetupCache() const {
    std::vector<Position> result;
    for (const auto& position : deps_.setupCache->positionsDictionary.allValues()) {
        if (position) {
            result.push_back(*position);
        }
    }
    // Sorted by id, so the bulk actions take the positions in the same order whatever order the
    // dictionary returns.
    std::sort(result.begin(), result.end(),
              [](const Position& a, const Position& b) { return a.positionID < b.positionID; });
    return result;
}

namespace {

// The positions passing the predicate, as copies carrying the panel.
std::vector<Position> stampedSelection(std::vector<Position> positions,
                                       const std::function<bool(const Position&)>& predicate,
                                       std::optional<KXPanelId> panel) {
    std::vector<Position> selected;
    for (auto& position : positions) {
        if (predicate && !predicate(position)) {
            continue;
        }
        // The panel is written into the copy only; the record in the cache keeps its own. Without
        // a panel the copy keeps the one it has.
        if (panel) {
            position.clientPanelID = *panel;
        }
        selected.push_back(std::move(position));
    }
    return selected;
}

} // namespace

void PositionBox::closePositionsWhere(const std::function<bool(const Position&)>& predicate,
                                      std::optional<KXPanelId> panel, TradeAnswersHandler answers) {
    // The selection starts from the main positions, so sub-positions are not sent on their own.
    // The filter is empty because the predicate has been applied already.
    closePositions(stampedSelection(mainPositionsOfSetupCache(), predicate, panel), {}, std::move(answers));
}

void PositionBox::reversePositionsWhere(const std::function<bool(const Position&)>& predicate,
                                        std::optional<KXPanelId> panel) {
    reversePositions(stampedSelection(mainPositionsOfSetupCache(), predicate, panel));
}

void PositionBox::closeProfitablePositions(std::optional<KXPanelId> panel) {
    // Decided by grossPnL with a strict comparison: a position at exactly zero is taken neither
    // here nor by closeLosingPositions().
    closePositionsWhere([](const Position& p) { return p.grossPnL > 0.0; }, panel);
}

void PositionBox::closeLosingPositions(std::optional<KXPanelId> panel) {
    closePositionsWhere([](const Position& p) { return p.grossPnL < 0.0; }, panel);
}

void PositionBox::closeShortPositions(std::optional<KXPanelId> panel) {
    closePositionsWhere([](const Position& p) { return p.operationType == MarketOperationType::sell; },
                        panel);
}

void PositionBox::closeLongPositions(std::optional<KXPanelId> panel) {
    closePositionsWhere([](const Position& p) { return p.operationType == MarketOperationType::buy; }, panel);
}

void PositionBox::closePositionsForSymbol(const SymbolID& symbolID, std::optional<KXPanelId> panel) {
    closePositionsWhere([symbolID](const Position& p) { return p.symbolID && *p.symbolID == symbolID; },
                        panel);
}

void PositionBox::closePositionsForAccount(std::int64_t accountID, std::optional<KXPanelId> panel) {
    closePositionsWhere([accountID](const Position& p) { return p.accountID == accountID; }, panel);
}

void PositionBox::reversePositionsForSymbol(const SymbolID& symbolID, std::optional<KXPanelId> panel) {
    reversePositionsWhere([symbolID](const Position& p) { return p.symbolID && *p.symbolID == symbolID; },
                          panel);
}

void PositionBox::reversePositionsForAccount(std::int64_t accountID, std::optional<KXPanelId> panel) {
    reversePositionsWhere([accountID](const Position& p) { return p.accountID == accountID; }, panel);
}

void PositionBox::closeLongPositionsFrom(const std::vector<Position>& positions, KXPanelId panel) {
    closePositions(
        stampedSelection(
            positions, [](const Position& p) { return p.operationType == MarketOperationType::buy; }, panel),
        {});
}

void PositionBox::closeShortPositionsFrom(const std::vector<Position>& positions, KXPanelId panel) {
    closePositions(
        stampedSelection(
            positions, [](const Position& p) { return p.operationType == MarketOperationType::sell; }, panel),
        {});
}

void PositionBox::closeLosingPositionsFrom(const std::vector<Position>& positions, KXPanelId panel) {
    // Works on the caller's list and on netPnL, which may be absent; such a position is skipped.
    // The margin treats tiny remainders as zero: -0.0000000005 is not a loss, -0.01 is.
    closePositions(stampedSelection(
                       positions, [](const Position& p) { return p.netPnL && *p.netPnL < -1e-9; }, panel),
                   {});
}

void PositionBox::closeProfitablePositionsFrom(const std::vector<Position>& positions, KXPanelId panel) {
    closePositions(stampedSelection(
                       positions, [](const Position& p) { return p.netPnL && *p.netPnL > 1e-9; }, panel),
                   {});
}

namespace {

// Hands on one answer for `count` requests: the first refusal as soon as it
// comes, else the last answer once all have come. Any thread.
class JoinedAnswers {
public:
    // The count must be at least one: the handler runs only from take(), so with nothing to wait
    // for it would never be called. modifyPosition() answers that case itself.
    JoinedAnswers(int count, TradeAnswerHandler done) : left_(count), done_(std::move(done)) {}
    void take(const TradeAnswer& answer) {
        TradeAnswerHandler run;
        {
            MutexLock lock(mutex_);
            // An empty handler means the joined answer has been given, so answers that come later
            // are dropped.
            if (!done_) {
                return;
            }
            --left_;
            // Example with three requests: the first is accepted and two are left, the second is
            // refused and handed on at once, the third finds no handler. If all are accepted, the
            // third brings the count to zero and is the one handed on.
            if (!answer.isAccepted() || left_ <= 0) {
                run = std::move(done_);
                // A moved-from std::function has no specified state, so it is emptied explicitly
                // for the test above to work.
                done_ = {};
            }
        }
        // Runs outside the lock, so a handler that comes back into this object does not block on
        // the mutex.
        if (run) {
            run(answer);
        }
    }

private:
    Mutex mutex_;
    int left_ GUARDED_BY(mutex_);
    TradeAnswerHandler done_ GUARDED_BY(mutex_);
};

} // namespace

std::optional<std::string> PositionBox::reversePosition(const Position& position, TradeAnswerHandler answer) {
    // A position that may be closed may still not be reversed (a spread bet).
    auto refusal = Validator::checkClosePosition(*deps_.trading, position, true);
    if (!refusal) {
        refusal = Validator::checkReversePosition(*deps_.trading, position, true);
    }
    if (refusal) {
        logError(*refusal);
        answerNow(answer, TradeAnswer::refused(*refusal));
        return refusal;
    }
    // The reversal is sent as an order built from a copy with the opposite side, so a buy position
    // gives a sell. The caller's position stays unchanged and is the one written to the event log.
    Position reversing = Position::initCopy(position);
    reversing.operationType = position.operationType != MarketOperationType::buy ? MarketOperationType::buy
                                                                                 : MarketOperationType::sell;
    if (const auto requests = server()) {
        requests->sendPositionOrder(reversing, answeringCompletion(answer));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
    if (const auto log = eventLog()) {
        log->addPositionRequestEvent(position, PositionAction::reverse);
    }
    return std::nullopt;
}

void PositionBox::reversePositions(const std::vector<Position>& positions,
                                   const std::function<bool(const Position&)>& filter,
                                   TradeAnswersHandler answers) {
    for (const auto& position : positions) {
        if (filter && !filter(position)) {
            continue;
        }
        TradeAnswerHandler answer;
        if (answers) {
            // The id is captured by value because the answer may come after the list has gone.
            // Each position makes a request of its own here, unlike closePositions(), which groups
            // them by account.
            answer = [answers, id = position.positionID](const TradeAnswer& value) { answers(id, value); };
        }
        reversePosition(position, std::move(answer));
    }
}

void PositionBox::modifyPosition(const Position& edited, TradeAnswerHandler answer) {
    const auto cache = dataCache();
    const auto stored = cache ? storedPosition(*cache, edited.positionID) : nullptr;
    if (!stored) {
        answerNow(answer, TradeAnswer::refused(localized("alert.position.notOpen")));
        return;
    }
    // The edit is compared with the stored record, not with what the caller saw, so a product type
    // that already matches sends nothing.
    const bool productTypeChanges = stored->productType != edited.productType;
    if (answer) {
        // Every request of the change answers into one. The count is known
        // only once they are all sent: answers that come before wait behind
        // a gate.
        struct Gate {
            Mutex mutex;
            std::shared_ptr<JoinedAnswers> joined GUARDED_BY(mutex);
            std::vector<TradeAnswer> waiting GUARDED_BY(mutex);
        };
        auto gate = std::make_shared<Gate>();
        const TradeAnswerHandler each = [gate](const TradeAnswer& value) {
            std::shared_ptr<JoinedAnswers> target;
            {
                MutexLock lock(gate->mutex);
                // Choosing between the gate and the joined answer is done under the lock, the call
                // to take() outside it, since take() may run the caller's handler.
                target = gate->joined;
                if (!target) {
                    gate->waiting.push_back(value);
                    return;
                }
            }
            target->take(value);
        };
        int sent = 0;
        if (edited.isSuperPosition()) {
            sent += applyProtectiveOrders(edited, *stored, each);
        }
        if (productTypeChanges) {
            sendProductType(edited, each);
            ++sent;
        }
        // With no request on its way no answer would ever come, so an edit that changes nothing is
        // answered as accepted here.
        if (sent == 0) {
            answerNow(answer, TradeAnswer::accepted());
            return;
        }
        auto target = std::make_shared<JoinedAnswers>(sent, std::move(answer));
        std::vector<TradeAnswer> waiting;
        {
            MutexLock lock(gate->mutex);
            // Setting joined and emptying waiting under one lock means an answer either is in the
            // list or finds joined, so none is lost or counted twice. Example: of two requests one
            // answers early and waits; handed on below it leaves one, and the second then
            // completes the change.
            gate->joined = target;
            waiting.swap(gate->waiting);
        }
        for (const auto& value : waiting) {
            target->take(value);
        }
        return;
    }
    if (edited.isSuperPosition()) {
        applyProtectiveOrders(edited, *stored);
    }
    if (productTypeChanges) {
        sendProductType(edited, {});
    }
}

void PositionBox::sendProductType(const Position& edited, const TradeAnswerHandler& answer) {
    // With or without a connection a given handler gets an answer, at once with a refusal in the
    // second case, so modifyPosition() can count this as one request either way.
    if (const auto requests = server()) {
        requests->modifyPosition(edited, answeringCompletion(answer));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
    if (const auto log = eventLog()) {
        log->addPositionRequestEvent(edited, PositionAction::productTypeRequest);
    }
}

int PositionBox::applyProtectiveOrders(const Position& edited, const Position& stored,
                                       const TradeAnswerHandler& answer) {
    // Returns how many requests were handed to the order store; modifyPosition() waits for that
    // many answers, so each branch that passes on the handler must raise sent by one. The orders
    // are rebuilt on a copy because the edited position is constant.
    Position rebuilt = edited;
    rebuilt.rebuildSlTpOrders();
    const auto orders = deps_.orderBox ? deps_.orderBox() : nullptr;
    int sent = 0;
    if (orders) {
        const auto newStop = protectiveOrder(rebuilt.stopLossOrder(), edited);
        const auto oldStop = protectiveOrder(stored.stopLossOrder(), stored);
        // Presence decides the request: only the stored order exists, cancel; only the edited one,
        // place; both, replace if they differ. Example: a stored stop at 1.10 and an edited one at
        // 1.12 give one replace, while equal ones send nothing.
        if (!newStop && oldStop) {
            orders->cancelOrder(*oldStop, answer);
            ++sent;
        } else if (newStop && !oldStop) {
            orders->placeOrder(*newStop, answer);
            ++sent;
        } else if (newStop && oldStop) {
            // A trailing stop is sent again even when its prices are the same; other stops need a
            // changed price, second price or order type.
            if (newStop->orderType == OrderType::trailingStop || newStop->price() != oldStop->price() ||
                !samePrice(newStop->price2(), oldStop->price2()) ||
                newStop->orderType != oldStop->orderType) {
                orders->replaceOrder(*newStop, answer);
                ++sent;
            }
        }
        const auto newLimit = protectiveOrder(rebuilt.takeProfitOrder(), edited);
        const auto oldLimit = protectiveOrder(stored.takeProfitOrder(), stored);
        if (!newLimit && oldLimit) {
            orders->cancelOrder(*oldLimit, answer);
            ++sent;
        } else if (newLimit && !oldLimit) {
            orders->placeOrder(*newLimit, answer);
            ++sent;
        } else if (newLimit && oldLimit) {
            // The take-profit is compared by price and order type only; the second price plays no
            // part here.
            if (newLimit->price() != oldLimit->price() || newLimit->orderType != oldLimit->orderType) {
                orders->replaceOrder(*newLimit, answer);
                ++sent;
            }
        }
    }
    // Reached when the protective orders match the stored ones or when there is no order store.
    // The notice carries a copy of the edited position, so its listeners do not depend on the
    // caller's object.
    if (sent == 0) {
        postNotificationWithObject(deps_.notifications, StoreNotification::positionActionInnerRefuse(),
                                   std::make_shared<const Position>(edited));
    }
    return sent;
}

void PositionBox::exercisePosition(const Position& position, TradeAnswerHandler answer) {
    if (auto refusal = Validator::checkExercisePosition(*deps_.trading, position, true)) {
        logError(*refusal);
        answerNow(answer, TradeAnswer::refused(std::move(*refusal)));
        return;
    }
    // One action serves both directions, chosen by the status in the position passed in: with
    // pendingExercise it asks to cancel, otherwise to exercise. The log entry below follows the
    // same choice.
    const bool pending = position.optionExerciseStatus == OptionExerciseStatus::pendingExercise;
    // The request's flag cancels: clear to exercise, set to stop a pending
    // exercise.
    if (const auto requests = server()) {
        requests->exercisePosition(position, pending ? 1 : 0, answeringCompletion(answer));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
    if (const auto log = eventLog()) {
        log->addPositionRequestEvent(position,
                                     pending ? PositionAction::cancelExercise : PositionAction::exercise);
    }
}

bool PositionBox::canModifyPosition(const Position& position, bool logRefusal) {
    const auto refusal = Validator::checkModifyPosition(*deps_.trading, position, true);
    // With logRefusal off the question leaves no trace in the event log, so it can be asked
    // repeatedly.
    if (refusal && logRefusal) {
        logError(*refusal);
    }
    return !refusal;
}

// ---- look-ups

std::shared_ptr<const PositionBox::Rows> PositionBox::rowsOf(const std::shared_ptr<DataCache>& cache) const {
    // Read before the values: a write in between leaves the rows marked older
    // than they are, so the next call makes them again.
    const std::uint64_t version = cache->positionsDictionary.version();
    {
        MutexLock lock(rowsMutex_);
        // The version alone is not enough: after a switch of caches another one may stand at the
        // same number, so the cache is compared as well.
        if (rows_ && rows_->version == version && rows_->cache.lock() == cache) {
            return rows_;
        }
    }
    // Built without the lock, so other look-ups are not held up. Two threads may build at once;
    // each returns its own complete rows, and if older ones are stored last, their version makes
    // the next call build again.
    auto rows = std::make_shared<Rows>();
    rows->cache = cache;
    rows->version = version;
    for (auto& position : cache->positionsDictionary.allValues()) {
        if (!position || !position->symbolID) {
            continue;
        }
        Row row;
        row.accountID = position->accountID;
        row.tradableID = position->symbolID->tradableID();
        row.routeID = position->symbolID->routeID();
        row.sell = position->isSell();
        row.amount = position->amount();
        row.createdDate = position->createdDate;
        // Moved last, because the fields above are read through this pointer.
        row.position = std::move(position);
        rows->rows.push_back(std::move(row));
    }
    // The order by id makes the results repeatable, and positionsForInstrument() relies on it to
    // settle equal dates.
    std::sort(rows->rows.begin(), rows->rows.end(),
              [](const Row& a, const Row& b) { return a.position->positionID < b.position->positionID; });
    std::shared_ptr<const Rows> published = std::move(rows);
    std::shared_ptr<const Rows> replaced; // released after the lock
    MutexLock lock(rowsMutex_);
    replaced = std::exchange(rows_, published);
    return published;
}

std::optional<Decimal> PositionBox::netPositionAmount(std::int64_t accountID,
                                                      const SymbolInfo* symbol) const {
    if (!symbol) {
        return std::nullopt;
    }
    const auto cache = dataCache();
    if (!cache) {
        return std::nullopt;
    }
    const auto rows = rowsOf(cache);
    const std::int64_t tradableID = symbol->symbolID().tradableID();
    const std::int32_t routeID = symbol->symbolID().routeID();
    Decimal sum;
    for (const Row& row : rows->rows) {
        if (row.tradableID != tradableID || row.routeID != routeID || row.accountID != accountID) {
            continue;
        }
        // One amount that is not a number makes the whole sum so, whatever rows follow.
        if (sum.isNaN() || row.amount.isNaN()) {
            sum = Decimal::notANumber();
        } else {
            sum = row.sell ? sum.subtracting(row.amount) : sum.adding(row.amount);
        }
    }
    // Positions that cancel out look the same to the caller as no position: buys of 3 and a sell
    // of 1 give 2, a buy of 2 and a sell of 2 give nullopt.
    if (sum.isZero()) {
        return std::nullopt;
    }
    return sum;
}

std::optional<Decimal> PositionBox::positionsForInstrument(std::int64_t accountID,
                                                           const SymbolInfo* symbol) const {
    if (!symbol) {
        return std::nullopt;
    }
    const auto& instrument = symbol->instrument();
    if (instrument && instrument->tradingPositionType == TradingPositionType::onePosition) {
        // One position per account: the account's own, whichever account's
        // comes first.
        for (const auto& position : positionsForSymbol(symbol->symbolID())) {
            // positionsForSymbol() returns the positions of every account in the instrument, so
            // the account has to be tested here.
            if (position->accountID == accountID) {
                return position->amount();
            }
        }
        return std::nullopt;
    }
    const auto cache = dataCache();
    if (!cache) {
        return std::nullopt;
    }
    const auto rows = rowsOf(cache);
    const std::int64_t tradableID = symbol->symbolID().tradableID();
    const std::int32_t routeID = symbol->symbolID().routeID();
    const Row* latest = nullptr;
    for (const Row& row : rows->rows) {
        if (row.tradableID != tradableID || row.routeID != routeID || row.accountID != accountID) {
            continue;
        }
        // The newest position wins. The comparison is strict, so of two with the same date the one
        // with the lower id is kept. The pointer stays valid because the local rows keep the
        // vector alive.
        if (!latest || row.createdDate > latest->createdDate) {
            latest = &row;
        }
    }
    if (!latest) {
        return std::nullopt;
    }
    // This is the amount of one position and not a sum, and a sell is not negated as it is in
    // netPositionAmount().
    return latest->amount;
}

std::vector<std::shared_ptr<const Position>> PositionBox::positionsForSymbol(const SymbolID& symbolID) const {
    std::vector<std::shared_ptr<const Position>> result;
    const auto cache = dataCache();
    if (!cache) {
        return result;
    }
    const auto rows = rowsOf(cache);
    for (const Row& row : rows->rows) {
        // Instrument and route must both match. The shared records are returned in order of their
        // ids, and an empty list also stands for no cache.
        if (row.tradableID == symbolID.tradableID() && row.routeID == symbolID.routeID()) {
            result.push_back(row.position);
        }
    }
    return result;
}

} // namespace quantelo
