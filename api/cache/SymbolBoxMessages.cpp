// The symbol store's server messages (routes, instruments, yields, custom
// lists), its instrument searches and the requests it sends.
#include "cache/SymbolBox.h"

#include "cache/DataCache.h"
#include "cache/NewsFeed.h"
#include "cache/StoreContext.h"
#include "cache/StoreNotification.h"
#include "codec/requests/MessageBuilder.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/instruments/OptionChainDecoders.h"
#include "foundation/locale/AppLocale.h"
#include "instruments/SymbolEnvironment.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "messages/SessionMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "session/requests/ServerRequests.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>

namespace quantelo {

namespace {

// The shortest text that reads back as the same double, with ".0" for whole numbers.
std::string doubleText(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-1.7976931348623157e+308",
    // so 64 bytes can't run out and the error code needs no check.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 150 comes out as "150" and becomes "150.0", while 0.5 and 1e+23 already hold a mark and stay
    // as they are. The isfinite test keeps "inf" and "nan" from gaining a ".0".
    if (std::isfinite(value) && text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

void post(const std::shared_ptr<NotificationCenter>& center, std::string name, std::any object) {
    postNotificationWithObject(center, std::move(name), std::move(object));
}

// The directory the instruments of a session's store read; none without an
// environment (the empty one).
std::shared_ptr<const InstrumentDirectory>
directoryOf(const std::shared_ptr<const SymbolEnvironment>& environment) {
    return environment ? environment->directory() : nullptr;
}

} // namespace

// ---- routes

void SymbolBox::processRouteMessage(const RouteMessage& message) {
    // Applies a route message by copy and replace: the stored route is copied, the copy takes the
    // message's changes, and the new record goes into the id and name dictionaries.
    const std::int32_t id = message.routeID;
    const auto held = cache_->routesDictionary.read([&](const auto& all) {
        const auto found = all.find(id);
        return found == all.end() ? std::shared_ptr<const Route>() : found->second;
    });
    // A stored record is const and may be in use elsewhere, so the update goes into a copy.
    // Whoever still holds the old pointer keeps a consistent, if older, route.
    auto route = held ? std::make_shared<Route>(*held) : std::make_shared<Route>();
    route->updateFromMessage(message);
    std::shared_ptr<const Route> published = route;
    cache_->routesDictionary.modify([&](auto& all) { all[id] = published; });
    cache_->routeByNameDictionary.modify([&](auto& all) { all[published->name] = published; });
    // Only the first message for a news route creates a feed. Later ones find the id taken and
    // leave the existing feed object in place, even though the route record itself has been
    // replaced.
    if (published->isNewsRoute) {
        cache_->newsFeedByRouteID.modify([&](auto& feeds) {
            if (feeds.count(id) == 0) {
                feeds.emplace(id, std::make_shared<const NewsFeed>(published));
            }
        });
    }
    // The dictionaries are filled in either case; the notification goes out only when
    // finishLoading() is true, and after both dictionaries hold the new record.
    if (context_->finishLoading()) {
        post(context_->notifications(), StoreNotification::routeUpdate(), published);
    }
}

// Groups route ids under the quote route that serves them. With routes 7 and 3 both naming quote
// route 5, entry 5 becomes {3, 7}.
void SymbolBox::indexRoutesByQuoteRoute() {
    std::vector<std::shared_ptr<const Route>> routes;
    cache_->routesDictionary.read([&](const auto& all) {
        for (const auto& entry : all) {
            routes.push_back(entry.second);
        }
    });
    // Sorting by id makes the order of each newly built list independent of the order in which the
    // dictionary is walked.
    std::sort(routes.begin(), routes.end(),
              [](const auto& a, const auto& b) { return a->routeID < b->routeID; });
    cache_->routeByInfoRouteDictionary.modify([&](auto& byQuoteRoute) {
        for (const auto& route : routes) {
            auto& served = byQuoteRoute[route->quoteRouteID];
            // The index isn't cleared first, so this test is what lets the method run again
            // without listing a route twice.
            if (std::find(served.begin(), served.end(), route->routeID) == served.end()) {
                served.push_back(route->routeID);
            }
        }
    });
}

// ---- instruments

void SymbolBox::processInstrumentMessage(const InstrumentMessage& message, bool finishLoading) {
    // Merges a message into a copy of the held instrument, or into a fresh one for an unknown id,
    // and publishes the result. With finishLoading false it stops after storing; otherwise it also
    // builds the symbols and notifies.
    const std::int32_t id = message.instrumentID;
    const auto held = cache_->instrumentsDictionary.read([&](const auto& all) {
        const auto found = all.find(id);
        return found == all.end() ? InstrumentPtr() : found->second;
    });
    // Noted now because the id is in the dictionary a few steps later, when the choice of
    // notifications is made.
    const bool isNew = !held;
    auto instrument = held ? std::make_shared<Instrument>(*held) : std::make_shared<Instrument>();
    instrument->setDirectory(directoryOf(environment_));
    instrument->merge(message);
    updateTimeZone();
    for (auto& [contractID, group] : instrument->expirationGroupsByContractID) {
        // A month date of -1 marks a group without one, so no expiration date is worked out and
        // the group keeps the value it has.
        if (group.contractMonthDate != -1) {
            group.optionExpirationDate = optionExpirationDate(group);
        }
    }
    // From here on the record is shared through a pointer to const. Changes to the instrument
    // belong above this line, while the copy is still private to this call.
    InstrumentPtr published = instrument;
    cache_->instrumentsDictionary.modify([&](auto& all) { all[id] = published; });
    cache_->instrumentsByNameDictionary.modify([&](auto& all) { all[published->name] = published; });
    if (!finishLoading) {
        return;
    }
    // The symbols are built before either notification is posted, so a listener reacts to an
    // instrument whose build has already run. A new instrument gets both notifications, the "new"
    // one first.
    buildSymbols(published, true, false, false);
    if (isNew) {
        post(context_->notifications(), StoreNotification::instrumentNew(), published);
    }
    post(context_->notifications(), StoreNotification::instrumentUpdated(), published);
}

// Records the yield of one instrument on one route, again by replacing the instrument with a
// changed copy. No symbols are rebuilt here.
void SymbolBox::processYieldMessage(const YTMMessage& message) {
    // Without both ids the yield belongs nowhere.
    if (!message.instrumentID || !message.routeID) {
        return;
    }
    const auto held = cache_->instrumentsDictionary.read([&](const auto& all) {
        const auto found = all.find(*message.instrumentID);
        return found == all.end() ? InstrumentPtr() : found->second;
    });
    // A yield for an instrument that isn't held is dropped, not kept for later.
    if (!held) {
        return;
    }
    auto instrument = std::make_shared<Instrument>(*held);
    // Yields are kept per route: a second yield for the same route overwrites the first, and those
    // of other routes stay.
    instrument->ytmDictionary[*message.routeID] = message.yieldRate;
    InstrumentPtr published = instrument;
    cache_->instrumentsDictionary.modify([&](auto& all) { all[published->instrumentID] = published; });
    cache_->instrumentsByNameDictionary.modify([&](auto& all) {
        const auto found = all.find(published->name);
        // The name entry is replaced only if it still points at the very record that was copied.
        // If another instrument has since taken the same name, its entry is left alone.
        if (found != all.end() && found->second == held) {
            found->second = published;
        }
    });
    if (context_->finishLoading()) {
        post(context_->notifications(), StoreNotification::instrumentUpdated(), published);
    }
}

void SymbolBox::processCustomListMessage(const CustomListMessage& message) {
    auto list = std::make_shared<CustomListMessage>(message);
    // Lists that arrive without an id all share the key -1.
    const std::int64_t id = message.id.value_or(-1);
    cache_->customInstrumentsDictionary.get()->setValue(std::shared_ptr<const CustomListMessage>(list), id);
}

// Gives the title and tradable ids of the indices chart list. An answer exists only if exactly one
// stored list has that type.
std::pair<std::optional<std::string>, std::vector<std::int64_t>> SymbolBox::indicesChartList() const {
    std::vector<std::shared_ptr<const CustomListMessage>> lists;
    for (const auto& list : cache_->customInstrumentsDictionary.get()->allValues()) {
        if (list && list->type == CustomInstrumentListType::indicesChart) {
            lists.push_back(list);
        }
    }
    // With no such list, or with two or more, there is no single one to choose, so the result is
    // no title and no ids.
    if (lists.size() != 1) {
        return {std::nullopt, {}};
    }
    const auto& list = *lists.front();
    // The plain name is the fallback. It is replaced only when the list has a localization map
    // with an entry for the current locale's code.
    std::optional<std::string> title = list.name;
    if (list.localizationMap) {
        const auto found = list.localizationMap->find(std::string(AppLocale::current().code()));
        if (found != list.localizationMap->end()) {
            title = found->second.name();
        }
    }
    return {title, list.tradableIDs.value_or(std::vector<std::int64_t>{})};
}

// Turns the chart list's tradable ids into full symbol names. Ids without symbols yet are left out
// and requested, so the result can be shorter than the list and may grow on a later call.
std::pair<std::optional<std::string>, std::vector<std::string>> SymbolBox::indicesChartSymbols() {
    auto [title, tradableIDs] = indicesChartList();
    const auto cache = context_->dataCache();
    std::vector<std::string> names;
    for (const auto tradableID : tradableIDs) {
        const auto symbols = symbolsOfTradableID(*cache, tradableID);
        if (symbols.empty()) {
            // Asked for once; the answer arrives as an instrument message.
            bool ask = false;
            {
                // insert().second is true only for the first caller to add this id, which makes
                // test and mark one step under the lock. The lock ends with this block, so it
                // isn't held while the request is sent.
                MutexLock lock(chartMutex_);
                ask = requestedChartTradableIDs_.insert(tradableID).second;
            }
            if (ask) {
                requestInstrumentsByTradableID(tradableID);
            }
            continue;
        }
        // One tradable id can stand for several symbols, and each adds its own name.
        for (const auto& symbol : symbols) {
            names.push_back(symbol->fields().defaultFullSymbolName);
        }
    }
    return {title, names};
}

// ---- pseudo instruments and list answers

std::map<std::int32_t, std::shared_ptr<Instrument>>
SymbolBox::makePseudoInstruments(const InstrumentListResponseMessage& message, bool skipKnown) const {
    // Builds unpublished instruments from a list answer, keyed by instrument id. Records without
    // an id are skipped, and if an id occurs twice the later record wins.
    std::map<std::int32_t, std::shared_ptr<Instrument>> instruments;
    for (const auto& record : message.instrumentInfoGroups) {
        if (!record.instrumentID) {
            continue;
        }
        if (skipKnown && cache_->instrumentsDictionary.read(
                             [&](const auto& all) { return all.count(*record.instrumentID) != 0; })) {
            continue;
        }
        auto instrument = std::make_shared<Instrument>(Instrument::pseudo(record));
        instrument->setDirectory(directoryOf(environment_));
        for (const auto& group : record.expirationGroupBeans) {
            instrument->expirationGroupsByContractID.insert_or_assign(group.contractID, group);
        }
        // The answer carries its contracts in one flat list, so each instrument scans the whole
        // list and takes those whose contract id matches one of its groups. The groups must
        // therefore be in place before this loop.
        for (const auto& contract : message.optionContracts) {
            if (!contract) {
                continue;
            }
            const auto group = instrument->expirationGroupsByContractID.find(contract->contractID);
            if (group != instrument->expirationGroupsByContractID.end()) {
                // The key joins name and strike: a contract "ABC" at 150 is filed under
                // "ABC150.0". The strike keeps contracts of equal name apart; equal name and
                // strike replace each other.
                group->second.optionContractDictionaryListResponse.insert_or_assign(
                    contract->name + doubleText(contract->strikePrice), contract);
            }
        }
        // Going through a set drops repeated route ids and leaves the rest in ascending order.
        instrument->routeIDs = std::set<std::int32_t>(record.routeIDs.begin(), record.routeIDs.end());
        // Lot and tick values are set to one here, replacing whatever the instrument was created
        // with.
        instrument->iLotStep = 1.0;
        instrument->iLotSize = 1;
        instrument->iTickSize = 1.0;
        instrument->iTickCost = 1.0;
        instruments.insert_or_assign(*record.instrumentID, std::move(instrument));
    }
    return instruments;
}

std::vector<SymbolBox::SymbolPtr>
SymbolBox::makeSymbolsForInstrumentList(const InstrumentListResponseMessage& message, bool includeFakeSeries,
                                        bool skipKnown) {
    // All pseudo instruments are made before the loop starts, so an instrument can find its base
    // in the same answer even if the base comes later in it.
    const auto pseudo = makePseudoInstruments(message, skipKnown);
    std::vector<SymbolPtr> result;
    for (const auto& entry : pseudo) {
        const auto& instrument = entry.second;
        if (instrument->baseInstrumentID) {
            // A base held in the cache is preferred; the pseudo instruments of this answer are
            // tried only when the cache has none. If both fail, the instrument goes on without a
            // base.
            InstrumentPtr base = cache_->instrumentsDictionary.read([&](const auto& all) {
                const auto found = all.find(*instrument->baseInstrumentID);
                return found == all.end() ? InstrumentPtr() : found->second;
            });
            if (!base) {
                const auto found = pseudo.find(*instrument->baseInstrumentID);
                if (found != pseudo.end()) {
                    base = found->second;
                }
            }
            if (base) {
                instrument->setBaseInstrument(base);
            }
        }
        // The base is set before this call, so the build sees the complete instrument. Symbols are
        // gathered in ascending order of instrument id, the order of the map.
        auto symbols = buildSymbols(instrument, false, includeFakeSeries, true);
        result.insert(result.end(), symbols.begin(), symbols.end());
    }
    return result;
}

// ---- searches

void SymbolBox::requestInstrumentList(const InstrumentListRequestParams& params, ListCompletion completion) {
    // Answers a search from memory if the same parameters were answered before, and asks the
    // server otherwise. Either way the work is moved to the trade queue, so completion isn't
    // called from inside this method's own body.
    const auto cache = context_->dataCache();
    // An empty remembered list still counts as an answer: the optional is filled, so a search that
    // found nothing is replayed as nothing and not sent again.
    const auto remembered = cache->symbolUnfixMap.read([&](const auto& all) {
        const auto found = all.find(params);
        return found == all.end() ? std::optional<std::vector<DemoSymbolID>>() : found->second;
    });
    // The queued task holds the box weakly and doesn't extend its life. If the box is gone when
    // the task runs, the task ends there.
    const std::weak_ptr<SymbolBox> weak = weak_from_this();
    context_->tradeQueue().async([weak, params, remembered, completion = std::move(completion)] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (remembered) {
            self->replayInstrumentList(*remembered, completion, params);
        } else {
            self->sendInstrumentListRequest(params, completion);
        }
    });
}

void SymbolBox::sendInstrumentListRequest(const InstrumentListRequestParams& params,
                                          const ListCompletion& completion) {
    const StoreContext& session = *context_;
    const auto account = session.dataCache()->mainUsersAccount();
    const auto requests = session.requests();
    // Failures before sending reach the caller as an empty symbol list with an error text. The
    // lambda captures by reference, so it may be used only while this method runs and not in the
    // reply handler.
    const auto fail = [&](const std::string& error) {
        if (completion) {
            completion({}, params, error);
        }
    };
    if (!account) {
        fail("no main account");
        return;
    }
    if (!requests) {
        fail("no server");
        return;
    }
    std::vector<std::int8_t> types;
    if (params.instrumentTypeList) {
        for (const auto type : *params.instrumentTypeList) {
            types.push_back(static_cast<std::int8_t>(type));
        }
    }
    std::vector<std::string> exchanges;
    if (params.exchangeList) {
        exchanges.assign(params.exchangeList->begin(), params.exchangeList->end());
    }
    std::shared_ptr<Message> message;
    // An exception thrown while the message is built is caught here and passed on as the error
    // text, so it doesn't escape into the queue's task.
    try {
        const std::optional<std::int32_t> requestID =
            params.requestIdentifier ? std::optional<std::int32_t>(params.requestIdentifier->requestId)
                                     : std::nullopt;
        message = MessageBuilder().instrumentListRequest(params.searchText, types, exchanges, std::nullopt,
                                                         requestID, params.assetName);
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    const std::weak_ptr<SymbolBox> weak = weak_from_this();
    // The reply may come after this method has returned, so the handler keeps its own copies of
    // params and completion and reaches the box through a weak pointer.
    requests->send(
        ServerRequest::requestInstrumentList, account->accountID, message,
        [weak, params, completion](const std::shared_ptr<Message>& reply,
                                   const std::optional<RequestError>& error) {
            if (error) {
                if (completion) {
                    // An empty error text is replaced with "refused", so the caller is given a
                    // readable reason.
                    completion({}, params, error->text.empty() ? std::string("refused") : error->text);
                }
                return;
            }
            const auto self = weak.lock();
            // The type is checked before decoding, because the decoder is meant for list answers
            // alone.
            if (!self || !reply ||
                reply->type() != static_cast<std::int16_t>(MessageID::instrumentListResponse)) {
                return;
            }
            const auto response = InstrumentListResponseMessageDecoder::decode(*reply);
            if (response) {
                self->processInstrumentListResponse(*response, params, completion);
            }
        },
        true);
}

void SymbolBox::processInstrumentListResponse(const InstrumentListResponseMessage& response,
                                              const InstrumentListRequestParams& params,
                                              const ListCompletion& completion) {
    // Stores the answer's contracts, builds its symbols, files them as demo symbols and remembers
    // their ids under the search parameters, then hands the symbols to the caller.
    const StoreContext& session = *context_;
    const auto setup = session.setupDataCache();
    setup->fakeOptionSeriesByContractID.modify([&](auto& all) {
        for (const auto& contract : response.optionContracts) {
            if (contract) {
                all[contract->contractID].push_back(contract);
            }
        }
    });
    const auto symbols =
        makeSymbolsForInstrumentList(response, params.allowFakeOptionSeries, params.checkDataCache);
    std::vector<DemoSymbolID> ids;
    ids.reserve(symbols.size());
    setup->demoSymbols.modify([&](auto& all) {
        for (const auto& symbol : symbols) {
            // The contract id is part of the key only for options; other symbols get -1.
            // replayInstrumentList uses that -1 to tell a plain symbol from an option series.
            const std::int64_t contractID = symbol->fields().optionType == SymbolOptionType::option
                                                ? symbol->fields().contractID.value_or(-1)
                                                : -1;
            DemoSymbolID id(symbol->symbolID(), contractID);
            all.insert_or_assign(id, symbol);
            ids.push_back(id);
        }
    });
    // The ids are remembered only after their symbols are in demoSymbols, because a replay looks
    // each id up there and skips those it can't find.
    session.dataCache()->symbolUnfixMap.modify([&](auto& all) { all.insert_or_assign(params, ids); });
    if (completion) {
        completion(symbols, params, std::nullopt);
    }
}

void SymbolBox::replayInstrumentList(const std::vector<DemoSymbolID>& ids, const ListCompletion& completion,
                                     const InstrumentListRequestParams& params) const {
    // Rebuilds an earlier answer from its ids, preferring what has been loaded since. The demo and
    // option maps are local copies, so changes made during the loop don't disturb the iterators.
    const auto cache = context_->dataCache();
    const auto demo = cache->demoSymbols.get();
    const auto dictionary = cache->symbolsDictionary.get();
    const auto options = cache->optionSymbolsByContractID.get();
    const auto demoOptions = cache->demoOptionSymbolsByContractID.get();
    std::vector<SymbolPtr> result;
    for (const auto& id : ids) {
        const auto found = demo.find(id);
        if (found == demo.end()) {
            continue;
        }
        if (id.contractID() == -1) {
            // A plain symbol that has since entered the symbols dictionary is left out of the
            // replayed list.
            if (!dictionary->containsKey(found->second->symbolID())) {
                result.push_back(found->second);
            }
            continue;
        }
        // For an option id the loaded series comes first, then the demo series, and last the
        // remembered symbol itself. If contract 42 now has three loaded symbols, those three are
        // returned in place of the one.
        const auto series = options.find(id.contractID());
        if (series != options.end() && !series->second.empty()) {
            result.insert(result.end(), series->second.begin(), series->second.end());
            continue;
        }
        const auto demoSeries = demoOptions.find(id.contractID());
        if (demoSeries != demoOptions.end() && !demoSeries->second.empty()) {
            result.insert(result.end(), demoSeries->second.begin(), demoSeries->second.end());
            continue;
        }
        result.push_back(found->second);
    }
    if (completion) {
        completion(result, params, std::nullopt);
    }
}

// ---- single requests

void SymbolBox::sendInstrumentRequest(bool byTradableID, std::int64_t id) {
    // Common path of the two single-instrument requests. Without a server, without a user, or for
    // a user whose isUseUnfixedList is off, nothing is sent and the caller isn't told.
    const StoreContext& session = *context_;
    const auto requests = session.requests();
    const auto user = session.setupDataCache()->user.get();
    if (!requests || !user || !user->isUseUnfixedList) {
        return;
    }
    // Exactly one of the two ids is filled in. Narrowing to 32 bits loses nothing, since
    // requestInstrument passes an id that was 32 bits wide to begin with.
    const auto message =
        byTradableID ? MessageBuilder().instrumentRequest(std::nullopt, id)
                     : MessageBuilder().instrumentRequest(static_cast<std::int32_t>(id), std::nullopt);
    // The other requests of this store pass the main account's id in this place; this one passes 0
    // and needs no account.
    requests->send(byTradableID ? ServerRequest::requestInstrumentByTradableId
                                : ServerRequest::requestInstrumentById,
                   0, message);
}

void SymbolBox::requestInstrument(std::int32_t instrumentID) { sendInstrumentRequest(false, instrumentID); }

void SymbolBox::requestInstrumentsByTradableID(std::int64_t tradableID) {
    sendInstrumentRequest(true, tradableID);
}

// Sent without a reply handler, so nothing is reported back to the caller, not even a missing
// account or server.
void SymbolBox::requestYield(std::int32_t instrumentID, std::int32_t routeID) {
    const StoreContext& session = *context_;
    const auto account = session.dataCache()->mainUsersAccount();
    const auto requests = session.requests();
    if (!account || !requests) {
        return;
    }
    requests->send(ServerRequest::requestYieldToMaturity, account->accountID,
                   MessageBuilder().yieldToMaturityRequest(instrumentID, routeID));
}

void SymbolBox::loadOptionSeries(std::int64_t contractID, const InstrumentPtr& instrument,
                                 SeriesCompletion completion) {
    // The context is captured by itself because sending doesn't need the box. Only the reply
    // handler locks the box, to build the symbols. Completion is called only when the strikes
    // arrived and were decoded.
    const std::weak_ptr<SymbolBox> weak = weak_from_this();
    context_->tradeQueue().async(
        [weak, context = context_, contractID, instrument, completion = std::move(completion)] {
            const StoreContext& session = *context;
            const auto account = session.dataCache()->mainUsersAccount();
            const auto requests = session.requests();
            if (!account || !requests) {
                return;
            }
            requests->send(
                ServerRequest::requestInstrumentStrikes, account->accountID,
                MessageBuilder().instrumentStrikesRequest(contractID),
                [weak, context, instrument, completion](const std::shared_ptr<Message>& reply,
                                                        const std::optional<RequestError>& error) {
                    const auto self = weak.lock();
                    if (error || !self || !reply) {
                        return;
                    }
                    const auto answer = InstrumentStrikeResponseDecoder::decode(*reply);
                    if (!answer) {
                        return;
                    }
                    const StoreContext& session = *context;
                    // The strikes of the series, where the symbols of pseudo instruments find them.
                    session.setupDataCache()->optionSeriesByContractID.modify([&](auto& all) {
                        auto& contracts = all[answer->contractID];
                        // assign replaces the earlier contracts, so loading the same series twice
                        // doesn't double them.
                        contracts.assign(answer->optionContracts.begin(), answer->optionContracts.end());
                    });
                    const auto symbols = self->buildSymbols(instrument, false, false, true);
                    session.dataCache()->demoSymbols.modify([&](auto& all) {
                        for (const auto& symbol : symbols) {
                            // These symbols are filed with -1 as contract id, options included, so
                            // a lookup here needs the symbol id alone.
                            all.insert_or_assign(DemoSymbolID(symbol->symbolID(), -1), symbol);
                        }
                    });
                    if (completion) {
                        completion(symbols);
                    }
                },
                true);
        });
}

} // namespace quantelo
