/*
 * Sends portfolio statistics requests, pairs each reply with the completion waiting for it, and
 * folds portfolio messages into the session cache. A request is stored under its number before it
 * is sent; a reply, a send error, a time-out or a newer request with the same number then takes it
 * out of the map, and whoever takes it out calls the completion. A monthly returns request fans
 * out into three server requests whose replies are merged by date into one result. The message
 * handlers below take another path: they change the cache first and post a notification
 * afterwards, so that listeners find the new state there.
 */
#include "stores/PortfolioBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/PortfolioMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "session/connection/SessionNotification.h"
#include "stores/StoreRequestNumbers.h"

#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Finds or creates the entry for a date. A new entry gets its own date field filled in, which a
// plain operator[] on the map would leave unset.
PortfolioMonthlyReturn& portfolioMonthEntry(PortfolioBox::MonthlyReturns& months, std::int64_t date) {
    auto found = months.find(date);
    if (found == months.end()) {
        PortfolioMonthlyReturn month;
        month.date = date;
        found = months.emplace(date, std::move(month)).first;
    }
    return found->second;
}

} // namespace

// The pending requests, shared with the time-outs and the send errors, which
// may come after the store has gone.
struct PortfolioBox::Shared {
    // Guards all fields below. Completions are moved out while it is held and called after it is
    // released, because a completion may start another request and that locks it again.
    mutable Mutex mutex;
    // Keyed by the caller's request number, not by the three numbers sent to the server; a reply
    // therefore has to be matched by scanning the blocks.
    std::unordered_map<std::int32_t, PortfolioReturnRequestBlock>
        monthlyReturnBlockByRequestIDs GUARDED_BY(mutex);
    // Keyed by the number that also goes to the server, so a reply finds its entry directly.
    std::unordered_map<std::int32_t, StatisticEntry> statisticDoneBlocks GUARDED_BY(mutex);
    // Incremented for every stored request of either kind. The token tells two requests with the
    // same number apart: if request 7 is stored with token 1 and replaced with token 2, the
    // time-out of the first finds token 2 and does nothing.
    std::uint64_t lastToken GUARDED_BY(mutex) = 0;

    // Tells whether a number is taken, either as a map key or as one of the three server numbers
    // inside a block. With a block under key 12 that uses 40, 41 and 42, the key lookups miss 41
    // and the scan finds it.
    bool isPending(std::int32_t number) const REQUIRES(mutex) {
        if (statisticDoneBlocks.count(number) != 0 || monthlyReturnBlockByRequestIDs.count(number) != 0) {
            return true;
        }
        for (const auto& [inner, block] : monthlyReturnBlockByRequestIDs) {
            (void)inner;
            if (block.monthlyReturnInstrumentRequestID == number ||
                block.monthlyCashReturnRequestID == number ||
                block.monthlyPortfolioReturnRequestID == number) {
                return true;
            }
        }
        return false;
    }
};

PortfolioBox::PortfolioBox(Dependencies dependencies)
    : deps_(std::move(dependencies)), shared_(std::make_shared<Shared>()) {}

// Releasing shared_ makes the weak pointers in time-outs and send errors fail to lock. Completions
// still pending at that point are dropped without being called.
PortfolioBox::~PortfolioBox() = default;

// A monthly returns request counts as one here, although it waits for three replies.
std::size_t PortfolioBox::pendingRequests() const {
    MutexLock lock(shared_->mutex);
    return shared_->statisticDoneBlocks.size() + shared_->monthlyReturnBlockByRequestIDs.size();
}

// ---- requests

void PortfolioBox::failStatistic(Shared& shared, std::int32_t requestID, std::uint64_t token,
                                 const RequestError& error) {
    // Filled under the lock and called after it, so the completion can use the store again without
    // blocking on the mutex.
    StatisticCompletion completion;
    {
        MutexLock lock(shared.mutex);
        const auto found = shared.statisticDoneBlocks.find(requestID);
        // A missing entry means the request was already answered or failed; another token means
        // the number now belongs to a newer request. Both make a late failure do nothing, which
        // keeps a completion from being called twice.
        if (found == shared.statisticDoneBlocks.end() || found->second.token != token) {
            return;
        }
        completion = std::move(found->second.completion);
        shared.statisticDoneBlocks.erase(found);
    }
    if (completion) {
        completion(nullptr, requestID, error);
    }
}

// Fails the whole monthly request at once, and months merged from replies that did arrive are
// discarded with the block. The three sends share this path: the first failure erases the block,
// and later ones find nothing to fail.
void PortfolioBox::failMonthly(Shared& shared, std::int32_t requestID, std::uint64_t token,
                               const RequestError& error) {
    MonthlyReturnsCompletion completion;
    {
        MutexLock lock(shared.mutex);
        const auto found = shared.monthlyReturnBlockByRequestIDs.find(requestID);
        if (found == shared.monthlyReturnBlockByRequestIDs.end() || found->second.token != token) {
            return;
        }
        completion = std::move(found->second.doneBlock);
        shared.monthlyReturnBlockByRequestIDs.erase(found);
    }
    if (completion) {
        completion({}, requestID, error);
    }
}

// The time-out is not cancelled when a reply arrives. It runs regardless, and the token check in
// failMonthly or failStatistic decides whether there is still something to fail. The flag selects
// the map, since the same number can be a key in both.
void PortfolioBox::scheduleTimeout(std::int32_t requestID, std::uint64_t token, bool monthly) const {
    const auto timeout = deps_.requestTimeout;
    // Holds the pending requests weakly, so a waiting time-out does not keep them alive after the
    // store is destroyed.
    deps_.context->tradeQueue().after(timeout, [weak = std::weak_ptr<Shared>(shared_), requestID, token,
                                                monthly, timeout] {
        const auto shared = weak.lock();
        if (!shared) {
            return;
        }
        const RequestError error{RequestError::Kind::connection, storeRequestTimeoutText(timeout.count())};
        if (monthly) {
            failMonthly(*shared, requestID, token, error);
        } else {
            failStatistic(*shared, requestID, token, error);
        }
    });
}

// Sends one request without storing anything, so the caller must have registered the number first.
// Must be called without the mutex: with no connection, onError runs before this returns and locks
// it.
void PortfolioBox::sendStatistic(std::int64_t accountID, const std::optional<SymbolID>& symbol,
                                 PortfolioRequestType type, std::int32_t number,
                                 std::function<void(const RequestError&)> onError) const {
    const auto requests = deps_.context->requests();
    if (!requests) {
        onError(RequestError{RequestError::Kind::noConnection, "No server"});
        return;
    }
    // The callback here passes on errors and ignores the message. Replies are handled in
    // handleStatisticsResponse, which matches them by number.
    requests->requestPortfolioStatistics(
        accountID, symbol, static_cast<std::int8_t>(type), std::nullopt, std::nullopt, number,
        [onError = std::move(onError)](const std::shared_ptr<Message>&,
                                       const std::optional<RequestError>& error) {
            if (error) {
                onError(*error);
            }
        });
}

// Common path of all single-reply requests. The completion gets either a reply and no error, or a
// null reply and an error.
void PortfolioBox::requestStatistic(PortfolioRequestType type, std::int64_t accountID, std::int32_t requestID,
                                    StatisticCompletion completion, const std::optional<SymbolID>& symbol) {
    // Checked before anything is stored, so a call without a connection leaves an older pending
    // request with the same number untouched.
    if (!deps_.context->requests()) {
        if (completion) {
            completion(nullptr, requestID, RequestError{RequestError::Kind::noConnection, "No server"});
        }
        return;
    }
    StatisticCompletion replaced;
    std::uint64_t token = 0;
    {
        MutexLock lock(shared_->mutex);
        token = ++shared_->lastToken;
        // Creates an empty entry if the number is new; replaced then stays empty and nobody is
        // told. Otherwise the older completion is taken out before the entry is overwritten, since
        // it would be lost with it.
        auto& entry = shared_->statisticDoneBlocks[requestID];
        replaced = std::move(entry.completion);
        entry = StatisticEntry{std::move(completion), token};
    }
    // Called after the new entry is in place, so a completion that looks at the pending requests
    // sees the newer one already counted.
    if (replaced) {
        replaced(
            nullptr, requestID,
            RequestError{RequestError::Kind::refused, "Replaced by a newer request with the same number"});
    }
    scheduleTimeout(requestID, token, false);
    // The entry must exist before this call, because a send that fails at once looks it up by
    // number and token to report the error.
    sendStatistic(accountID, symbol, type, requestID,
                  [weak = std::weak_ptr<Shared>(shared_), requestID, token](const RequestError& error) {
                      if (const auto shared = weak.lock()) {
                          failStatistic(*shared, requestID, token, error);
                      }
                  });
}

// Turns a whole-message completion into one that receives a single list. The member pointer names
// the message field to read, so one function serves every list request below.
template <typename Group>
void PortfolioBox::requestList(PortfolioRequestType type, std::int64_t accountID, std::int32_t requestID,
                               std::optional<std::vector<Group>> PortfolioStatisticsResponseMessage::*list,
                               ListCompletion<Group> completion) {
    requestStatistic(type, accountID, requestID,
                     [list, completion = std::move(completion)](const Reply& reply, std::int32_t number,
                                                                const std::optional<RequestError>& error) {
                         if (!completion) {
                             return;
                         }
                         // A null reply means failure, and the caller gets an empty list with the
                         // error. A reply without the list also gives an empty list but no error,
                         // so the error argument is what tells the two apart.
                         if (!reply) {
                             completion({}, number, error);
                             return;
                         }
                         completion(((*reply).*list).value_or(std::vector<Group>{}), number, error);
                     });
}

void PortfolioBox::requestMonthlyStatistics(std::int64_t accountID, std::int32_t requestID,
                                            ListCompletion<PortfolioMonthlyStatisticGroup> completion) {
    requestList(PortfolioRequestType::monthlyStatistics, accountID, requestID,
                &PortfolioStatisticsResponseMessage::portfolioMonthlyStatisticGroups, std::move(completion));
}

void PortfolioBox::requestMonthlyBestWorstInstrumentReturn(
    std::int64_t accountID, std::int32_t requestID,
    ListCompletion<PortfolioMonthlyInstrumentReturnStatisticEntryGroup> completion) {
    requestList(PortfolioRequestType::monthlyBestWorstInstrumentReturn, accountID, requestID,
                &PortfolioStatisticsResponseMessage::portfolioMonthlyInstrumentReturnStatistic,
                std::move(completion));
}

void PortfolioBox::requestMonthlyBestWorstCashReturn(std::int64_t accountID, std::int32_t requestID,
                                                     ListCompletion<PercentDayTypeEntryGroup> completion) {
    requestList(PortfolioRequestType::montylyBestWorstCashReturn, accountID, requestID,
                &PortfolioStatisticsResponseMessage::percentDayTypeEntryGroup, std::move(completion));
}

void PortfolioBox::requestInvestedAmount(std::int64_t accountID, std::int32_t requestID,
                                         ListCompletion<AbsoluteDayEntryGroup> completion) {
    requestList(PortfolioRequestType::investedAmount, accountID, requestID,
                &PortfolioStatisticsResponseMessage::absoluteDayEntryGroups, std::move(completion));
}

// Reads the same message field as requestInvestedAmount. The request type sent to the server
// differs, and the reply goes to the right caller by its number.
void PortfolioBox::requestPortfolioGrowth(std::int64_t accountID, std::int32_t requestID,
                                          ListCompletion<AbsoluteDayEntryGroup> completion) {
    requestList(PortfolioRequestType::portfolioGrowth, accountID, requestID,
                &PortfolioStatisticsResponseMessage::absoluteDayEntryGroups, std::move(completion));
}

void PortfolioBox::requestMaxDrawdown(std::int64_t accountID, std::int32_t requestID,
                                      ListCompletion<PercentDayEntryGroup> completion) {
    requestList(PortfolioRequestType::maxDrawdown, accountID, requestID,
                &PortfolioStatisticsResponseMessage::percentDayEntryGroups, std::move(completion));
}

// Hands the caller the whole message instead of one list, and restricts the request to one
// instrument.
void PortfolioBox::requestDailyInstrumentReturn(std::int64_t accountID, const SymbolID& symbol,
                                                std::int32_t requestID, StatisticCompletion completion) {
    requestStatistic(PortfolioRequestType::dailyInstrumentReturn, accountID, requestID, std::move(completion),
                     symbol);
}

void PortfolioBox::requestDailyCashReturn(std::int64_t accountID, std::int32_t requestID,
                                          StatisticCompletion completion) {
    requestStatistic(PortfolioRequestType::dailyCashReturn, accountID, requestID, std::move(completion));
}

// Asks for instrument, cash and portfolio returns separately and completes once, after all three
// replies are merged. The caller sees only its own number; the server gets three numbers chosen
// here.
void PortfolioBox::requestMonthlyReturns(std::int64_t accountID, std::int32_t requestID,
                                         MonthlyReturnsCompletion completion) {
    if (!deps_.context->requests()) {
        if (completion) {
            completion({}, requestID, RequestError{RequestError::Kind::noConnection, "No server"});
        }
        return;
    }
    MonthlyReturnsCompletion replaced;
    PortfolioReturnRequestBlock sent;
    {
        MutexLock lock(shared_->mutex);
        // Runs only inside the locked scope below. The analysis is switched off because it checks
        // a lambda body on its own and does not see that the enclosing function holds the mutex.
        const auto pending = [this](std::int32_t number)
                                 NO_THREAD_SAFETY_ANALYSIS { return shared_->isPending(number); };
        PortfolioReturnRequestBlock block;
        // This is the caller's number, kept to be handed back with the result. The three numbers
        // that follow are the ones the server sees.
        block.innerRequestID = requestID;
        block.monthlyReturnInstrumentRequestID = nextStoreRequestNumber(pending);
        // The block is not in the map yet, so pending does not know its numbers. Each choice must
        // also exclude the ones made just before, or two replies would match the same branch and
        // the block would never finish.
        block.monthlyCashReturnRequestID = nextStoreRequestNumber([&](std::int32_t number) {
            return number == block.monthlyReturnInstrumentRequestID || pending(number);
        });
        block.monthlyPortfolioReturnRequestID = nextStoreRequestNumber([&](std::int32_t number) {
            return number == block.monthlyReturnInstrumentRequestID ||
                   number == block.monthlyCashReturnRequestID || pending(number);
        });
        block.doneBlock = std::move(completion);
        block.token = ++shared_->lastToken;
        // The older block stays in the map while the new numbers are chosen, so they differ from
        // its numbers. A late reply to the replaced request then matches nothing instead of
        // filling the new block.
        if (const auto found = shared_->monthlyReturnBlockByRequestIDs.find(requestID);
            found != shared_->monthlyReturnBlockByRequestIDs.end()) {
            replaced = std::move(found->second.doneBlock);
        }
        // Keeps a copy of the numbers and token for the sends, because the block is moved into the
        // map and may be erased as soon as the mutex is released.
        sent.monthlyReturnInstrumentRequestID = block.monthlyReturnInstrumentRequestID;
        sent.monthlyCashReturnRequestID = block.monthlyCashReturnRequestID;
        sent.monthlyPortfolioReturnRequestID = block.monthlyPortfolioReturnRequestID;
        sent.token = block.token;
        shared_->monthlyReturnBlockByRequestIDs.insert_or_assign(requestID, std::move(block));
    }
    if (replaced) {
        replaced(
            {}, requestID,
            RequestError{RequestError::Kind::refused, "Replaced by a newer request with the same number"});
    }
    // One time-out covers all three replies, so the result fails as a whole if any of them is
    // still missing when it fires.
    scheduleTimeout(requestID, sent.token, true);
    const auto onError = [weak = std::weak_ptr<Shared>(shared_), requestID,
                          token = sent.token](const RequestError& error) {
        if (const auto shared = weak.lock()) {
            failMonthly(*shared, requestID, token, error);
        }
    };
    sendStatistic(accountID, std::nullopt, PortfolioRequestType::monthlyPortfolioReturn,
                  sent.monthlyPortfolioReturnRequestID, onError);
    sendStatistic(accountID, std::nullopt, PortfolioRequestType::monthlyCashReturn,
                  sent.monthlyCashReturnRequestID, onError);
    sendStatistic(accountID, std::nullopt, PortfolioRequestType::monthlyInstrumentReturn,
                  sent.monthlyReturnInstrumentRequestID, onError);
}

// Requests details for instruments the cache does not hold yet. Without a connection it does
// nothing and reports no error.
void PortfolioBox::requestUnknownInstruments(const std::vector<SymbolID>& symbols) const {
    if (symbols.empty()) {
        return;
    }
    const auto requests = deps_.context->requests();
    if (!requests) {
        return;
    }
    const auto known = deps_.context->setupDataCache()->symbolsDictionary.get();
    for (const auto& symbol : symbols) {
        // Skips the default symbol, which stands for a missing one in model messages. A dictionary
        // entry that holds null counts as unknown, and without a dictionary every other symbol is
        // requested.
        if (symbol == SymbolID() || (known && known->valueForKey(symbol).value_or(nullptr))) {
            continue;
        }
        requests->requestInstrumentByTradableId(symbol.tradableID());
    }
}

// ---- replies

void PortfolioBox::handleStatisticsResponse(const Reply& message) {
    queueChecker_.check();
    // Without a number the reply cannot be paired with a request, so it is ignored without an
    // error report.
    if (!message || !message->requestID) {
        return;
    }
    const std::int32_t number = *message->requestID;
    std::vector<SymbolID> instruments;
    MonthlyReturnsCompletion monthlyDone;
    MonthlyReturns monthly;
    std::int32_t innerRequestID = 0;
    StatisticCompletion statisticDone;
    // Kept apart from the completions because a reply can belong to a request and still have
    // nothing to call: a monthly block may be waiting for more replies, or the caller may have
    // passed no completion.
    bool matched = false;
    {
        MutexLock lock(shared_->mutex);
        for (auto it = shared_->monthlyReturnBlockByRequestIDs.begin();
             it != shared_->monthlyReturnBlockByRequestIDs.end(); ++it) {
            auto& block = it->second;
            if (number == block.monthlyReturnInstrumentRequestID) {
                // Set even if the reply carries no list, so an empty answer still counts towards
                // completion.
                block.monthlyReturnInstrumentFinished = true;
                for (const auto& group : message->percentInstrumentRouteDayEntryGroups.value_or(
                         std::vector<PercentInstrumentRouteDayEntryGroup>{})) {
                    // All three branches go through the same date lookup, so their order of
                    // arrival does not matter. For one date, the instrument reply may create the
                    // month, the cash reply then sets cashPercent on it and the portfolio reply
                    // sets percent.
                    auto& month = portfolioMonthEntry(block.portfolioMonthlyReturn, group.date);
                    instruments.push_back(group.symbolID);
                    month.instruments.insert_or_assign(group.symbolID,
                                                       PortfolioInstrument(group.symbolID, group.percent));
                }
            } else if (number == block.monthlyCashReturnRequestID) {
                block.monthlyCashReturnFinished = true;
                for (const auto& group :
                     message->percentDayEntryGroups.value_or(std::vector<PercentDayEntryGroup>{})) {
                    portfolioMonthEntry(block.portfolioMonthlyReturn, group.date).cashPercent = group.percent;
                }
            } else if (number == block.monthlyPortfolioReturnRequestID) {
                block.monthlyPortfolioReturnFinished = true;
                for (const auto& group : message->percentAbsoluteDayEntryGroups.value_or(
                         std::vector<PercentAbsoluteDayEntryGroup>{})) {
                    portfolioMonthEntry(block.portfolioMonthlyReturn, group.date).percent = group.percent;
                }
            } else {
                continue;
            }
            matched = true;
            if (block.monthlyReturnInstrumentFinished && block.monthlyCashReturnFinished &&
                block.monthlyPortfolioReturnFinished) {
                // Everything needed later is taken out of the block before the erase, which
                // destroys it. The erase also invalidates the iterator, so the loop must be left
                // by the break below without advancing.
                monthlyDone = std::move(block.doneBlock);
                monthly = std::move(block.portfolioMonthlyReturn);
                innerRequestID = block.innerRequestID;
                shared_->monthlyReturnBlockByRequestIDs.erase(it);
            }
            break;
        }
        // Monthly numbers are tried first; a single request is looked up only if no block claimed
        // the number.
        if (!matched) {
            const auto found = shared_->statisticDoneBlocks.find(number);
            if (found != shared_->statisticDoneBlocks.end()) {
                matched = true;
                statisticDone = std::move(found->second.completion);
                shared_->statisticDoneBlocks.erase(found);
            }
        }
    }
    // Runs with the mutex released, and after each instrument reply rather than at the end, so
    // unknown instruments are requested while the other monthly replies are still due.
    requestUnknownInstruments(instruments);
    // Replies that arrive after their request timed out or was replaced by one with other numbers
    // also end here.
    if (!matched) {
        if (deps_.reportError) {
            deps_.reportError("Portfolio statistics reply for unknown request " + std::to_string(number) +
                              ": dropped");
        }
        return;
    }
    if (monthlyDone) {
        monthlyDone(monthly, innerRequestID, std::nullopt);
    }
    if (statisticDone) {
        statisticDone(message, number, std::nullopt);
    }
}

// ---- portfolio messages

void PortfolioBox::handlePortfolioSystem(const std::shared_ptr<const PortfolioSystemMessage>& message) {
    queueChecker_.check();
    if (!message || !message->portfolioSystemID) {
        return;
    }
    const std::int32_t systemID = *message->portfolioSystemID;
    deps_.context->setupDataCache()->portfolioSystems.modify([&](auto& systems) {
        // Removing a system that is not in the cache has no effect.
        if (message->status == PortfolioSystemStatus::remove) {
            systems.erase(systemID);
            return;
        }
        const auto found = systems.find(systemID);
        // Builds a changed copy and swaps it in, so code that still holds the old pointer keeps
        // seeing unchanged data. Fields missing from the message keep their cached values.
        auto system = std::make_shared<PortfolioSystem>();
        if (found != systems.end() && found->second) {
            *system = *found->second;
        }
        system->systemID = systemID;
        if (message->name) {
            system->systemName = *message->name;
        }
        if (message->login) {
            system->managerLogin = *message->login;
        }
        systems.insert_or_assign(systemID, std::move(system));
    });
}

void PortfolioBox::handlePortfolioModel(const std::shared_ptr<const PortfolioModelMessage>& message) {
    queueChecker_.check();
    if (!message || !message->portfolioModelID) {
        return;
    }
    const std::int32_t modelID = *message->portfolioModelID;
    std::vector<SymbolID> instruments;
    // Returns the stored model so that the notification after the change can carry it.
    const auto model = deps_.context->setupDataCache()->portfolioModel.modify([&](auto& models) {
        const auto found = models.find(modelID);
        auto changed = found != models.end() && found->second
                           ? std::make_shared<PortfolioModel>(*found->second)
                           : std::make_shared<PortfolioModel>(modelID);
        if (message->name) {
            changed->name = *message->name;
        }
        if (message->portfolioSystemID) {
            changed->portfolioSystemID = *message->portfolioSystemID;
        }
        if (message->overview) {
            changed->overview = *message->overview;
        }
        // Unlike the name and overview, the instrument list is replaced as a whole. A message
        // without groups leaves the model with no instruments.
        changed->instruments.clear();
        for (const auto& group :
             message->modelGroups.value_or(std::vector<PortfolioModelInstrumentEntryGroup>{})) {
            const SymbolID symbol = group.symbolID.value_or(SymbolID());
            // A missing percent is stored as NaN, which differs from a real 0 percent. NaN is
            // unequal even to itself, so code that reads it must test with std::isnan.
            changed->instruments.emplace_back(
                symbol, group.percent.value_or(std::numeric_limits<double>::quiet_NaN()));
            instruments.push_back(symbol);
        }
        models.insert_or_assign(modelID, changed);
        return std::shared_ptr<const PortfolioModel>(changed);
    });
    requestUnknownInstruments(instruments);
    postNotificationWithObject(deps_.context->notifications(), SessionNotification::portfolioModelReceived(),
                               model);
}

void PortfolioBox::handlePortfolioInvestor(const std::shared_ptr<const PortfolioInsvestorMessage>& message) {
    queueChecker_.check();
    if (!message || !message->accountID) {
        return;
    }
    const std::int64_t accountID = *message->accountID;
    const auto cache = deps_.context->setupDataCache();
    // Yields whether the account already had an investor, which decides on the notification below.
    const bool existed = cache->portfolioInvestorByAccountID.modify([&](auto& investors) {
        const auto found = investors.find(accountID);
        const bool known = found != investors.end() && found->second;
        std::shared_ptr<PortfolioInvestor> investor;
        if (known) {
            investor = std::make_shared<PortfolioInvestor>(*found->second);
        } else {
            investor = std::make_shared<PortfolioInvestor>(accountID);
            // Only a default for new investors; a status in the message overrides it a few lines
            // down.
            investor->status = PortfolioInvestorStatus::assigned;
        }
        if (message->modelID) {
            investor->modelID = *message->modelID;
        }
        if (message->portfolioSystemID) {
            investor->portfolioSystemID = *message->portfolioSystemID;
        }
        if (message->status) {
            investor->status = message->status;
        }
        investors.insert_or_assign(accountID, std::move(investor));
        return known;
    });
    // The account store reads the ids of investing accounts.
    cache->portfolioInvestors.modify([accountID](auto& ids) { ids.insert(accountID); });
    // A newly added investor posts no update; only a change to a known one does.
    if (existed) {
        postNotification(deps_.context->notifications(), SessionNotification::portfolioInvestorUpdate());
    }
}

void PortfolioBox::handlePortfolioModelSubscribe(
    const std::shared_ptr<const PortfolioModelSubscribeMessage>& message) {
    queueChecker_.check();
    if (message && message->status && message->accountID) {
        const std::int64_t accountID = *message->accountID;
        deps_.context->setupDataCache()->portfolioInvestorByAccountID.modify([&](auto& investors) {
            const auto found = investors.find(accountID);
            // A subscription message changes a known investor and does not create one.
            if (found == investors.end() || !found->second) {
                return;
            }
            auto investor = std::make_shared<PortfolioInvestor>(*found->second);
            // Unassigning takes precedence over a model in the message: with status unassigned and
            // model 5, the stored model is -1, not 5.
            if (*message->status == PortfolioInvestorStatus::unassigned) {
                investor->modelID = -1;
            } else if (message->modelID) {
                investor->modelID = *message->modelID;
            }
            found->second = std::move(investor);
        });
    }
    // Posted for every call, including those where no investor was changed.
    postNotification(deps_.context->notifications(), SessionNotification::portfolioInvestorUpdate());
}

void PortfolioBox::handleCancelPortfolioModel(
    const std::shared_ptr<const CancelPortfolioModelMessage>& message) {
    queueChecker_.check();
    if (!message || !message->portfolioModelID) {
        return;
    }
    const std::int32_t modelID = *message->portfolioModelID;
    // The removed model is returned so that listeners can still be given it after it has left the
    // cache. An unknown number returns null and posts nothing.
    const auto removed = deps_.context->setupDataCache()->portfolioModel.modify(
        [modelID](auto& models) -> std::shared_ptr<const PortfolioModel> {
            const auto found = models.find(modelID);
            if (found == models.end()) {
                return nullptr;
            }
            auto model = found->second;
            models.erase(found);
            return model;
        });
    if (removed) {
        postNotificationWithObject(deps_.context->notifications(),
                                   SessionNotification::cancelPortfolioModel(), removed);
    }
}

void PortfolioBox::handleRealtimeStatistics(
    const std::shared_ptr<const PortfolioRealtimeStatisticsMessage>& message) {
    queueChecker_.check();
    if (!message || !message->accountID) {
        return;
    }
    const std::int32_t accountID = *message->accountID;
    // The total return and the allocation arrive in separate messages but share one entry, so each
    // message starts from a copy and changes its own part. Other types store the copy with the
    // rest of its data unchanged.
    deps_.context->setupDataCache()->portfolioRealtimeData.modify([&](auto& all) {
        const auto found = all.find(accountID);
        auto data = std::make_shared<PortfolioRealtimeData>();
        if (found != all.end() && found->second) {
            *data = *found->second;
        }
        data->accountID = accountID;
        if (message->type == PortfolioRequestType::totalReturn) {
            // Without a value the total (and its direction) stay.
            if (message->totalReturn) {
                data->setTotalReturn(*message->totalReturn);
            }
        } else if (message->type == PortfolioRequestType::portfolioAllocation &&
                   message->percentInstrumentRouteDayEntryGroups) {
            // Cleared only when the message brings a list, so instruments no longer in the
            // allocation disappear, while a message without a list keeps the previous one.
            data->instrumentDictionary.clear();
            for (const auto& group : *message->percentInstrumentRouteDayEntryGroups) {
                data->instrumentDictionary.insert_or_assign(
                    group.symbolID, PortfolioInstrument(group.symbolID, group.percent));
            }
        }
        all.insert_or_assign(accountID, std::move(data));
    });
    // Passes on the received message, not the merged entry; a listener that needs both the total
    // and the allocation has to read the cache.
    postNotificationWithObject(deps_.context->notifications(),
                               SessionNotification::portfolioRealtimeStatisticUpdate(), message);
}

} // namespace quantelo
