#include "cache/SymbolBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "cache/TradeSessionBox.h"
#include "foundation/collections/FlatHashMap.h"
#include "foundation/concurrency/ChunkArena.h"
#include "foundation/dates/DateIcu.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/numbers/SameBits.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionPeriod.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/RouteMessages.h"
#include "messages/SessionMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_set>

namespace quantelo {

// The calendar of the server's time zone: the day of the month of an instant.
struct SymbolBox::ZoneCalendar {
    std::string zoneID;
    std::unique_ptr<icu::TimeZone> zone;

    void setZone(const std::string& id) {
        if (zone && id == zoneID) {
            return;
        }
        zoneID = id;
        zone = dateicu::makeZone(id);
    }

    // None for an instant outside the calendar's range.
    std::optional<int> dayOfMonth(std::int64_t milliseconds) const {
        const double seconds = static_cast<double>(milliseconds) / 1000.0;
        if (!std::isfinite(seconds)) {
            return std::nullopt;
        }
        std::int32_t raw = 0;
        std::int32_t dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        if (zone) {
            zone->getOffset(static_cast<UDate>(milliseconds), false, raw, dst, status);
            if (U_FAILURE(status)) {
                raw = 0;
                dst = 0;
            }
        }
        const std::int64_t local = milliseconds + raw + dst;
        std::int64_t days = local / 86'400'000;
        if (local % 86'400'000 < 0) {
            --days;
        }
        // Civil date of a day count since 1970-01-01 (proleptic Gregorian).
        const std::int64_t z = days + 719468;
        const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
        const std::int64_t doe = z - era * 146097;
        const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const std::int64_t mp = (5 * doy + 2) / 153;
        return static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    }
};

// The work of one buildSymbols call: the instrument, what the symbols share,
// and the symbols made or changed, filed in the indexes at the end.
struct SymbolBox::Build {
    InstrumentPtr instrument;
    bool pseudo = false;
    bool hasSeveralRoutes = false;
    bool fromInstrumentList = false;
    std::string locale;
    // The empty build-time quote the new symbols share.
    QuoteSnapshot emptyQuote;
    // What the session's symbols read of it, handed to every symbol made.
    std::shared_ptr<const SymbolEnvironment> environment;
    // The instrument's names by language, shared by its symbols; made on first use.
    std::shared_ptr<const std::map<std::string, InstrumentLocalizationGroup>> localizationMap;
    // Symbols published by this build, by id, before they reach the dictionary.
    std::unordered_map<SymbolID, SymbolPtr> pending;
    // New symbols, in the order of creation.
    std::vector<SymbolPtr> added;
    // Changed symbols: the record they replace.
    std::vector<std::pair<SymbolPtr, SymbolPtr>> replaced;
    // Option symbols of regular instruments by contract id.
    std::map<std::int64_t, std::vector<SymbolPtr>> optionSymbols;
    std::map<std::int64_t, std::vector<SymbolPtr>> demoOptionSymbols;
    // The calendar of the build's dates.
    const ZoneCalendar* calendar = nullptr;
    // In a build made aside: the entry of the symbol being made in the aside
    // index (none when the index has none yet), and whether the build made
    // that entry for it.
    SymbolPtr* entry = nullptr;
    bool entryIsNew = false;
    // In a rebuild made aside: the published record of the symbol about to be
    // made, when it was looked up ahead (null: it has none).
    const SymbolPtr* publishedAhead = nullptr;
    // A whole build made aside: its inputs and the indexes it fills; none for
    // a build filed straight into the cache.
    Aside* aside = nullptr;
};

// A whole build made aside: a copy of its inputs taken on the writer's queue,
// and the indexes it fills, published into the cache in one step.
struct SymbolBox::Aside {
    using SymbolMap = DataCache::SymbolDictionary::Map;
    template <typename Key>
    using SymbolLists = std::unordered_map<Key, std::vector<SymbolPtr>>;

    // ---- inputs
    // The instruments, by id.
    std::vector<InstrumentPtr> instruments;
    std::unordered_map<std::int32_t, std::shared_ptr<const Route>> routes;
    std::shared_ptr<const UserMessage> user;
    std::string locale;
    ZoneCalendar calendar;
    // The symbols published before the build (none to look at when empty).
    std::shared_ptr<DataCache::SymbolDictionary> published;
    bool publishedEmpty = true;
    std::uint64_t instrumentsVersion = 0;
    std::uint64_t routesVersion = 0;
    std::uint64_t userVersion = 0;
    QuoteSnapshot emptyQuote;

    // ---- outputs
    // Every symbol made or changed, by id.
    SymbolMap symbols;
    // Published records the build replaces, with their successors.
    std::vector<std::pair<SymbolPtr, SymbolPtr>> replacedPublished;
    // Records of this build replaced later in it, with their successors.
    std::unordered_map<const SymbolInfo*, SymbolPtr> replacedAside;
    FlatHashMap<std::int64_t, std::vector<SymbolPtr>> byTradableID;
    SymbolLists<std::int32_t> byTradeSessionID;
    SymbolLists<std::int64_t> optionSymbols;
    SymbolLists<std::int64_t> demoOptionSymbols;
    FlatHashMap<std::string, SymbolPtr> byName;
    std::unordered_map<SymbolID, std::unordered_set<SymbolID>> dataSources;
    std::set<std::string> exchanges;
    std::set<KXInstrumentType> types;
    // Base instruments to ask the server for.
    std::vector<std::int32_t> requests;
    // The series text of each expiration date met (they repeat across instruments).
    std::unordered_map<std::int64_t, SharedText> seriesTexts;
    // Where a first build's records are made: a chunk holds dozens of them.
    ChunkArena records;

    bool knowsInstrument(std::int32_t id) const {
        const auto found = std::lower_bound(instruments.begin(), instruments.end(), id,
                                            [](const InstrumentPtr& instrument, std::int32_t value) {
                                                return instrument->instrumentID < value;
                                            });
        return found != instruments.end() && (*found)->instrumentID == id;
    }
};

// A record made in the chunks shares one with its neighbours only while it
// needs no more alignment than a chunk hands out.
static_assert(alignof(SymbolInfo) <= ChunkArena::kAlignment);

// A symbol being made: a copy of the published record on the stack (a
// rebuild mostly finds it unchanged and drops it), else a new record made in
// the block it is published in. Only a first build, which makes every record,
// makes them in its chunks: a rebuild replaces a few records here and there,
// and each would keep a whole chunk alive.
struct SymbolBox::Candidate {
    Candidate(const Build& build, const SymbolPtr& existing, const SymbolID& symbolID,
              const SharedText& overview)
        : arena(build.aside && build.aside->publishedEmpty ? &build.aside->records : nullptr) {
        const auto& inst = *build.instrument;
        if (existing) {
            copy.emplace(*existing);
        } else if (arena) {
            made = std::allocate_shared<SymbolInfo>(arena->allocator<SymbolInfo>(), symbolID,
                                                    inst.instrumentID, inst.name, overview, build.emptyQuote);
        } else {
            made = std::make_shared<SymbolInfo>(symbolID, inst.instrumentID, inst.name, overview,
                                                build.emptyQuote);
        }
        if (symbol().fields().environment != build.environment) {
            symbol().editFields().environment = build.environment;
        }
    }

    SymbolInfo& symbol() { return made ? *made : *copy; }
    // The record to publish.
    SymbolPtr take() {
        if (made) {
            return std::move(made);
        }
        if (arena) {
            return std::allocate_shared<SymbolInfo>(arena->allocator<SymbolInfo>(), std::move(*copy));
        }
        return std::make_shared<const SymbolInfo>(std::move(*copy));
    }

    ChunkArena* arena;
    std::shared_ptr<SymbolInfo> made;
    std::optional<SymbolInfo> copy;
};

namespace {

// The texts the symbols built one after another mostly share, by use.
enum class KeptText { groupOverview, underlier, contractSessionName, groupSessionName, isin, assetName };

// The shared text of a value: the last one made on this thread for the same
// use is kept while the values are equal, so that neighbours share it.
template <KeptText Use, typename Text>
SharedText keptText(const Text& value) {
    thread_local SharedText last;
    if (!(last == value)) {
        last = SharedText(value);
    }
    return last;
}

bool sameBuild(const SymbolInfo& a, const SymbolInfo& b) {
    const auto& x = a.fields();
    const auto& y = b.fields();
    // Every field the store writes derives from the instrument and route
    // records (immutable once published), the route count and the dates; the
    // rest is compared where a list answer or series can differ.
    return x.instrument == y.instrument && x.route == y.route && x.environment == y.environment &&
           x.name == y.name && x.routeAppendix == y.routeAppendix &&
           x.defaultFullSymbolName == y.defaultFullSymbolName && x.defaultSymbol == y.defaultSymbol &&
           x.optionExpirationDate == y.optionExpirationDate && x.expirationDate == y.expirationDate &&
           x.optionSerrie == y.optionSerrie && x.optionType == y.optionType && x.contractID == y.contractID &&
           x.tradeSessionStatusID == y.tradeSessionStatusID && x.defaultOverview == y.defaultOverview &&
           (x.strikePrice == y.strikePrice || (std::isnan(x.strikePrice) && std::isnan(y.strikePrice))) &&
           x.exchangeSessionName == y.exchangeSessionName;
}

std::optional<std::int32_t> asInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

template <typename Map>
void replaceRecords(Map& map, const typename Map::key_type& key,
                    const std::unordered_map<const SymbolInfo*, SymbolBox::SymbolPtr>& replacements) {
    const auto found = map.find(key);
    if (found == map.end()) {
        return;
    }
    for (auto& symbol : found->second) {
        const auto replacement = replacements.find(symbol.get());
        if (replacement != replacements.end()) {
            symbol = replacement->second;
        }
    }
}

// Puts each symbol in the array: in place of the one of the same id, else at the end.
void mergeBySymbolID(std::vector<SymbolBox::SymbolPtr>& into,
                     const std::vector<SymbolBox::SymbolPtr>& symbols) {
    std::unordered_map<SymbolID, std::size_t> positions;
    positions.reserve(into.size());
    for (std::size_t i = 0; i < into.size(); ++i) {
        positions.emplace(into[i]->symbolID(), i);
    }
    for (const auto& symbol : symbols) {
        const auto found = positions.find(symbol->symbolID());
        if (found != positions.end()) {
            into[found->second] = symbol;
        } else {
            positions.emplace(symbol->symbolID(), into.size());
            into.push_back(symbol);
        }
    }
}

} // namespace

SymbolBox::SymbolBox(std::shared_ptr<DataCache> cache, std::shared_ptr<const StoreContext> context)
    : cache_(std::move(cache)), context_(std::move(context)), environment_(context_->symbolEnvironment()),
      calendar_(std::make_unique<ZoneCalendar>()) {}

SymbolBox::~SymbolBox() = default;

void SymbolBox::applyRoute(const std::shared_ptr<const RouteMessage>& message) {
    queueChecker_.check();
    if (message) {
        processRouteMessage(*message);
    }
}

void SymbolBox::applyInstrument(const std::shared_ptr<const InstrumentMessage>& message, bool finishLoading) {
    queueChecker_.check();
    if (message) {
        processInstrumentMessage(*message, finishLoading);
    }
}

// ---- building

void SymbolBox::updateTimeZone() {
    const auto user = cache_->user.get();
    if (user && user->serverTimeZone && !user->serverTimeZone->empty()) {
        calendar_->setZone(*user->serverTimeZone);
    } else {
        calendar_->setZone(systemTimeZone());
    }
}

std::int64_t SymbolBox::optionExpirationDate(const ExpirationDateGroup& group) const {
    return optionExpirationDate(group, *calendar_);
}

std::int64_t SymbolBox::optionExpirationDate(const ExpirationDateGroup& group, const ZoneCalendar& calendar) {
    if (!group.isUseExpireDateOnTicker) {
        return group.maturityDate;
    }
    const auto contractDay = calendar.dayOfMonth(group.contractMonthDate);
    const auto maturityDay = calendar.dayOfMonth(group.maturityDate);
    if (!contractDay || !maturityDay) {
        return group.maturityDate;
    }
    const double seconds =
        static_cast<double>(group.maturityDate) / 1000.0 + (*contractDay - *maturityDay) * 24.0 * 60 * 60;
    const double milliseconds = seconds * 1000.0;
    // A date outside the millisecond range keeps the maturity.
    if (!std::isfinite(milliseconds) || milliseconds >= 9.2e18 || milliseconds <= -9.2e18) {
        return group.maturityDate;
    }
    return static_cast<std::int64_t>(milliseconds);
}

SerialQueue& SymbolBox::buildQueue() {
    static const auto queue = std::make_shared<SerialQueue>("symbol_build_queue");
    return *queue;
}

void SymbolBox::buildAllSymbols() {
    const auto aside = prepareAside();
    buildAside(*aside);
    publishAside(*aside);
    if (context_->refreshesSymbolStatuses()) {
        refreshSymbolStatuses();
    }
}

void SymbolBox::buildAllSymbolsAside(std::function<void()> then) {
    queueChecker_.check();
    auto aside = prepareAside();
    buildQueue().async(
        [self = shared_from_this(), aside = std::move(aside), then = std::move(then)]() mutable {
            self->buildAside(*aside);
            self->context_->tradeQueue().async([self, aside = std::move(aside),
                                                then = std::move(then)]() mutable {
                const bool inputsChanged = aside->routesVersion != self->cache_->routesDictionary.version() ||
                                           aside->userVersion != self->cache_->user.version();
                self->publishAside(*aside);
                // What is left of the build goes away off this queue.
                buildQueue().async([aside = std::move(aside)] {});
                if (inputsChanged) {
                    // Routes or the user changed under the build: every
                    // symbol may differ; a second build keeps what did not.
                    self->buildAllSymbolsAside(std::move(then));
                    return;
                }
                if (self->context_->refreshesSymbolStatuses()) {
                    self->refreshSymbolStatuses();
                }
                if (then) {
                    then();
                }
            });
        });
}

std::shared_ptr<SymbolBox::Aside> SymbolBox::prepareAside() const {
    auto aside = std::make_shared<Aside>();
    aside->instrumentsVersion = cache_->instrumentsDictionary.version();
    cache_->instrumentsDictionary.read([&](const auto& all) {
        aside->instruments.reserve(all.size());
        for (const auto& entry : all) {
            aside->instruments.push_back(entry.second);
        }
    });
    // In instrument id order, so that a build is repeatable.
    std::sort(
        aside->instruments.begin(), aside->instruments.end(),
        [](const InstrumentPtr& a, const InstrumentPtr& b) { return a->instrumentID < b->instrumentID; });
    aside->routesVersion = cache_->routesDictionary.version();
    aside->routes = cache_->routesDictionary.get();
    aside->userVersion = cache_->user.version();
    aside->user = cache_->user.get();
    aside->locale = std::string(AppLocale::current().code());
    if (aside->user && aside->user->serverTimeZone && !aside->user->serverTimeZone->empty()) {
        aside->calendar.setZone(*aside->user->serverTimeZone);
    } else {
        aside->calendar.setZone(systemTimeZone());
    }
    aside->published = cache_->symbolsDictionary.get();
    aside->publishedEmpty = !aside->published || aside->published->isEmpty();
    // One empty build-time quote for every symbol the build makes.
    aside->emptyQuote = std::make_shared<const Quote>();
    return aside;
}

void SymbolBox::buildAside(Aside& aside) const {
    // A rebuild mostly keeps what is published: its indexes stay small. A
    // first build makes room for what the instruments will give, so that no
    // index grows step by step: by id and by name, at most a symbol per
    // contract or strike and route; by tradable id, one entry per contract
    // or strike (its routes share it).
    if (aside.publishedEmpty) {
        std::size_t expected = 0;
        std::size_t tradableIDs = 0;
        for (const auto& instrument : aside.instruments) {
            if (!instrument) {
                continue;
            }
            std::size_t contracts = 1;
            for (const auto& [contractID, group] : instrument->expirationGroupsByContractID) {
                contracts += 1 + group.optionContractDictionary.size();
            }
            // Quote-only routes (trade mode exactly 1) mostly give no symbols.
            std::size_t routes = 0;
            for (const auto id : instrument->routeIDs) {
                const auto found = aside.routes.find(id);
                routes +=
                    found != aside.routes.end() && found->second && found->second->tradeMode != 1 ? 1 : 0;
            }
            tradableIDs += contracts;
            // A continuous futures group adds a second symbol on each route.
            expected += (contracts + instrument->expirationGroupsByContractID.size()) *
                        std::max<std::size_t>(1, routes);
        }
        aside.symbols.reserve(expected);
        aside.byName.reserve(expected);
        aside.byTradableID.reserve(tradableIDs);
    }
    for (const auto& instrument : aside.instruments) {
        if (!instrument) {
            continue;
        }
        Build build;
        build.instrument = instrument;
        build.aside = &aside;
        build.calendar = &aside.calendar;
        build.locale = aside.locale;
        build.emptyQuote = aside.emptyQuote;
        build.environment = environment_;
        const auto symbols = makeSymbols(build, false);
        fileAside(build, symbols);
    }
    if (!aside.replacedAside.empty()) {
        // Records replaced later in the build leave its lists (a chain ends
        // at the last record).
        const auto latest = [&](SymbolPtr& symbol) {
            for (auto found = aside.replacedAside.find(symbol.get()); found != aside.replacedAside.end();
                 found = aside.replacedAside.find(symbol.get())) {
                symbol = found->second;
            }
        };
        const auto latestOfLists = [&](auto& lists) {
            for (auto& [key, symbols] : lists) {
                std::for_each(symbols.begin(), symbols.end(), latest);
            }
        };
        latestOfLists(aside.byTradableID);
        latestOfLists(aside.optionSymbols);
        latestOfLists(aside.demoOptionSymbols);
        latestOfLists(aside.byTradeSessionID);
        for (auto& [name, symbol] : aside.byName) {
            latest(symbol);
        }
        for (auto& [old, fresh] : aside.replacedPublished) {
            latest(fresh);
        }
    }
    // Room reserved for symbols the instruments did not give goes back here,
    // off the writer's queue, when there is much of it: shrinking copies an
    // index, so a little spare room costs less than the copy.
    aside.symbols.shrinkIfSparse();
    aside.byName.shrinkIfSparse();
    aside.byTradableID.shrinkIfSparse();
}

// The indexes of a build are far larger than the caches: filing a run of
// symbols first asks for the table slots of the symbol this many places
// ahead, so that each insertion finds its slot loaded.
static constexpr std::size_t kFilingLookahead = 8;

void SymbolBox::fileAside(Build& build, const std::vector<SymbolPtr>& symbols) const {
    Aside& aside = *build.aside;
    const auto& inst = *build.instrument;
    aside.exchanges.insert(inst.tradingEx);
    aside.types.insert(inst.type);
    if (build.pseudo) {
        for (auto& [contractID, list] : build.demoOptionSymbols) {
            aside.demoOptionSymbols[contractID] = std::move(list);
        }
    } else {
        const auto& added = build.added;
        for (std::size_t i = 0; i < added.size(); ++i) {
            if (i + kFilingLookahead < added.size()) {
                aside.byTradableID.prefetch(added[i + kFilingLookahead]->symbolID().tradableID());
            }
            aside.byTradableID[added[i]->symbolID().tradableID()].push_back(added[i]);
        }
        // A session id outside the 32-bit range files nowhere.
        if (const auto tradeSession = asInt32(inst.tradeSessionID); tradeSession && !build.added.empty()) {
            auto& list = aside.byTradeSessionID[*tradeSession];
            list.insert(list.end(), build.added.begin(), build.added.end());
        }
        for (auto& [contractID, list] : build.optionSymbols) {
            if (!aside.publishedEmpty) {
                // A rebuild files only the records it made: the others are
                // filed already.
                std::erase_if(list, [&](const SymbolPtr& symbol) {
                    const auto found = aside.symbols.find(symbol->symbolID());
                    return found == aside.symbols.end() || found->second != symbol;
                });
                if (list.empty()) {
                    continue;
                }
            }
            auto& into = aside.optionSymbols[contractID];
            if (into.empty()) {
                into = std::move(list);
            } else {
                mergeBySymbolID(into, list);
            }
        }
    }
    // Each symbol under its short name, and under its full name when that differs.
    // Visits each symbol's names in order; `loadAhead` is given the names of
    // the symbol kFilingLookahead places on first, to ask for their slots.
    const auto forEachName = [&](const auto& visit, const auto& loadAhead) {
        const auto eachNameOf = [](const SymbolPtr& symbol, const auto& each) {
            const auto& fields = symbol->fields();
            each(fields.defaultSymbol);
            if (fields.defaultFullSymbolName != fields.defaultSymbol) {
                each(fields.defaultFullSymbolName);
            }
        };
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            if (i + kFilingLookahead < symbols.size()) {
                eachNameOf(symbols[i + kFilingLookahead], loadAhead);
            }
            eachNameOf(symbols[i], [&](const std::string& name) { visit(name, symbols[i]); });
        }
    };
    if (aside.publishedEmpty) {
        forEachName([&](const std::string& name,
                        const SymbolPtr& symbol) { aside.byName.insert_or_assign(name, symbol); },
                    [&](const std::string& name) { aside.byName.prefetch(name); });
    } else {
        // A rebuild files again only what the published index lacks, so that
        // its publication stays small. The published index is only looked at
        // under its lock (readers wait on it); the filing comes after.
        std::vector<bool> published;
        published.reserve(2 * symbols.size());
        cache_->symbolByName.read([&](const auto& all) {
            forEachName(
                [&](const std::string& name, const SymbolPtr& symbol) {
                    const auto found = all.find(name);
                    published.push_back(found != all.end() && found->second == symbol);
                },
                [&](const std::string& name) { all.prefetch(name); });
        });
        std::size_t next = 0;
        forEachName(
            [&](const std::string& name, const SymbolPtr& symbol) {
                // A name this build filed already takes the later symbol, as
                // the published index will.
                if (!published[next++] || aside.byName.count(name) != 0) {
                    aside.byName.insert_or_assign(name, symbol);
                }
            },
            [](const std::string&) {});
    }
    std::shared_ptr<ConcurrentDictionary<SymbolID, std::unordered_set<SymbolID>>> sources;
    for (const auto& symbol : symbols) {
        const auto dataSource = symbol->dataSourceSymbolID();
        if (!dataSource) {
            continue;
        }
        if (!aside.publishedEmpty) {
            if (!sources) {
                sources = cache_->dataSourceSymbolIDsDictionary.get();
            }
            const bool filed = sources->readValue(*dataSource, [&](const std::unordered_set<SymbolID>* ids) {
                return ids && ids->count(symbol->symbolID()) != 0;
            });
            if (filed) {
                continue;
            }
        }
        aside.dataSources[*dataSource].insert(symbol->symbolID());
    }
}

void SymbolBox::publishAside(Aside& aside) {
    // An index that was empty takes the built one whole; one that was not
    // takes what changed. Each index changes in one step under its lock.
    const auto dictionary = cache_->symbolsDictionary.get();
    if (!aside.symbols.empty()) {
        if (!dictionary->replaceIfEmpty(aside.symbols)) {
            for (const auto& [symbolID, symbol] : aside.symbols) {
                dictionary->setValue(symbol, symbolID);
            }
        }
    }
    // A rebuilt record is a copy of the one it replaces and shares its
    // live-quote slot; the live quotes now point at the new record.
    for (const auto& [old, fresh] : aside.replacedPublished) {
        fresh->liveQuote()->bind(fresh);
    }
    std::unordered_map<const SymbolInfo*, SymbolPtr> replacements;
    std::set<std::int64_t> tradableIDs;
    std::set<std::int32_t> sessions;
    for (const auto& [old, fresh] : aside.replacedPublished) {
        replacements.emplace(old.get(), fresh);
        tradableIDs.insert(old->symbolID().tradableID());
        if (old->instrument()) {
            if (const auto id = asInt32(old->instrument()->tradeSessionID)) {
                sessions.insert(*id);
            }
        }
    }
    const auto appendLists = [](auto& all, auto& built) {
        if (all.empty()) {
            all.swap(built);
            return;
        }
        for (auto& [key, symbols] : built) {
            auto& into = all[key];
            into.insert(into.end(), symbols.begin(), symbols.end());
        }
    };
    cache_->symbolsByTradableID.modify([&](auto& all) {
        for (const auto id : tradableIDs) {
            replaceRecords(all, id, replacements);
        }
        appendLists(all, aside.byTradableID);
    });
    cache_->symbolsByTradeSessionID.modify([&](auto& all) {
        for (const auto id : sessions) {
            replaceRecords(all, id, replacements);
        }
        appendLists(all, aside.byTradeSessionID);
    });
    cache_->symbolByName.modify([&](auto& all) {
        if (!replacements.empty()) {
            for (auto& [name, symbol] : all) {
                const auto found = replacements.find(symbol.get());
                if (found != replacements.end()) {
                    symbol = found->second;
                }
            }
        }
        if (all.empty()) {
            all.swap(aside.byName);
            return;
        }
        for (auto& [name, symbol] : aside.byName) {
            all.insert_or_assign(name, std::move(symbol));
        }
    });
    if (!aside.optionSymbols.empty()) {
        // The option symbols of every route stay under their contract.
        cache_->optionSymbolsByContractID.modify([&](auto& all) {
            if (all.empty()) {
                all.swap(aside.optionSymbols);
                return;
            }
            for (const auto& [contractID, symbols] : aside.optionSymbols) {
                mergeBySymbolID(all[contractID], symbols);
            }
        });
    }
    if (!aside.demoOptionSymbols.empty()) {
        cache_->demoOptionSymbolsByContractID.modify([&](auto& all) {
            for (auto& [contractID, symbols] : aside.demoOptionSymbols) {
                all[contractID] = std::move(symbols);
            }
        });
    }
    if (!aside.dataSources.empty()) {
        const auto sources = cache_->dataSourceSymbolIDsDictionary.get();
        if (!sources->replaceIfEmpty(aside.dataSources)) {
            for (const auto& entry : aside.dataSources) {
                const auto& symbolIDs = entry.second;
                sources->update(entry.first, [&](std::optional<std::unordered_set<SymbolID>>& slot) {
                    if (!slot) {
                        slot.emplace();
                    }
                    slot->insert(symbolIDs.begin(), symbolIDs.end());
                });
            }
        }
    }
    cache_->availableExchanges.modify(
        [&](auto& exchanges) { exchanges.insert(aside.exchanges.begin(), aside.exchanges.end()); });
    cache_->availableInstrumentTypes.modify(
        [&](auto& types) { types.insert(aside.types.begin(), aside.types.end()); });
    for (const auto id : aside.requests) {
        requestInstrument(id);
    }
    // Instruments that arrived or changed while the build ran are built over it.
    if (aside.instrumentsVersion != cache_->instrumentsDictionary.version()) {
        std::vector<InstrumentPtr> changed;
        cache_->instrumentsDictionary.read([&](const auto& all) {
            for (const auto& [id, instrument] : all) {
                const auto found = std::lower_bound(
                    aside.instruments.begin(), aside.instruments.end(), id,
                    [](const InstrumentPtr& held, std::int32_t value) { return held->instrumentID < value; });
                if (found == aside.instruments.end() || *found != instrument) {
                    changed.push_back(instrument);
                }
            }
        });
        std::sort(changed.begin(), changed.end(), [](const InstrumentPtr& a, const InstrumentPtr& b) {
            return a->instrumentID < b->instrumentID;
        });
        for (const auto& instrument : changed) {
            buildSymbols(instrument, false, false, false);
        }
    }
}

void SymbolBox::refreshSymbolStatuses() {
    // The symbols the application holds (those of the cache it reads), with
    // the status of their trade session's current period in this logon.
    const auto shown = context_->dataCache();
    const auto setup = context_->setupDataCache();
    if (!shown || !setup) {
        return;
    }
    std::map<std::int64_t, std::vector<SymbolPtr>> byStatus;
    for (const auto& symbol : shown->symbolsDictionary.get()->allValues()) {
        const auto& instrument = symbol ? symbol->instrument() : nullptr;
        if (!instrument) {
            continue;
        }
        const auto session =
            setup->tradeSessionsDictionary.valueForKey(instrument->tradeSessionID).value_or(nullptr);
        if (!session || !session->currentTradeSessionPeriod) {
            continue;
        }
        const std::int64_t status = session->currentTradeSessionPeriod->tradeSessionStatusID;
        if (symbol->fields().tradeSessionStatusID != status) {
            byStatus[status].push_back(symbol);
        }
    }
    for (const auto& [status, symbols] : byStatus) {
        TradeSessionBox::republishSessionStatus(*cache_, symbols, status);
    }
}

std::vector<SymbolBox::SymbolPtr> SymbolBox::buildSymbols(const InstrumentPtr& instrument, bool clearPseudo,
                                                          bool includeFakeSeries, bool fromInstrumentList) {
    // Instruments from the server are never pseudo once merged, so clearing
    // the flag has nothing to do for the published records.
    (void)clearPseudo;
    if (!instrument) {
        return {};
    }
    const auto& inst = *instrument;
    const auto user = cache_->user.get();

    if (inst.baseInstrumentID && *inst.baseInstrumentID >= 0) {
        const bool known = cache_->instrumentsDictionary.read(
            [&](const auto& all) { return all.count(*inst.baseInstrumentID) != 0; });
        if (!known && user && user->isUseUnfixedList && !fromInstrumentList) {
            requestInstrument(*inst.baseInstrumentID);
        }
    }
    cache_->availableExchanges.modify([&](auto& exchanges) { exchanges.insert(inst.tradingEx); });
    cache_->availableInstrumentTypes.modify([&](auto& types) { types.insert(inst.type); });
    updateTimeZone();

    Build build;
    build.instrument = instrument;
    build.fromInstrumentList = fromInstrumentList;
    build.locale = std::string(AppLocale::current().code());
    build.emptyQuote = std::make_shared<const Quote>();
    build.environment = environment_;
    build.calendar = calendar_.get();
    std::vector<SymbolPtr> result = makeSymbols(build, includeFakeSeries);

    fileIndexes(build);
    cache_->symbolByName.modify([&](auto& byName) {
        for (const auto& symbol : result) {
            byName[symbol->fields().defaultSymbol] = symbol;
            byName[symbol->fields().defaultFullSymbolName] = symbol;
        }
    });
    for (const auto& symbol : result) {
        registerDataSourceSymbol(*symbol);
    }
    return result;
}

std::vector<SymbolBox::SymbolPtr> SymbolBox::makeSymbols(Build& build, bool includeFakeSeries) const {
    const auto& inst = *build.instrument;
    const bool fromInstrumentList = build.fromInstrumentList;
    if (build.aside && inst.baseInstrumentID && *inst.baseInstrumentID >= 0) {
        const auto& user = build.aside->user;
        if (!build.aside->knowsInstrument(*inst.baseInstrumentID) && user && user->isUseUnfixedList) {
            build.aside->requests.push_back(*inst.baseInstrumentID);
        }
    }

    // The routes of the instrument, without a quote route (trade mode exactly
    // 1) that another of its trading routes is quoted through.
    std::map<std::int32_t, std::shared_ptr<const Route>> routes;
    std::set<std::int32_t> quoteOnly;
    const auto pickRoutes = [&](const auto& all) {
        for (const auto id : inst.routeIDs) {
            const auto found = all.find(id);
            if (found != all.end() && found->second) {
                routes.emplace(found->second->routeID, found->second);
            }
        }
        for (const auto& [id, route] : routes) {
            if ((route->tradeMode & Route::kTradingFlag) == 0) {
                continue;
            }
            const auto quoteRoute = all.find(route->quoteRouteID);
            if (quoteRoute != all.end() && quoteRoute->second && quoteRoute->second->tradeMode == 1) {
                quoteOnly.insert(quoteRoute->second->routeID);
            }
        }
    };
    if (build.aside) {
        pickRoutes(build.aside->routes);
    } else {
        cache_->routesDictionary.read(pickRoutes);
    }
    for (const auto id : quoteOnly) {
        routes.erase(id);
    }

    build.pseudo = inst.isPseudo;
    build.hasSeveralRoutes = routes.size() > 1;

    const bool derivative = inst.type == KXInstrumentType::futures ||
                            inst.type == KXInstrumentType::options ||
                            inst.type == KXInstrumentType::cfdFutures;
    // A derivative's base instrument is found through the instrument
    // directory, which reads this cache while the transfer is under way.

    std::vector<SymbolPtr> result;
    for (const auto& [routeID, route] : routes) {
        if (!derivative) {
            result.push_back(ordinarySymbol(build, *route, route));
            continue;
        }
        for (const auto& entry : inst.expirationGroupsByContractID) {
            const ExpirationDateGroup& group = entry.second;
            // A group without a contract month has no symbols; the others still do.
            if (group.contractMonthDate == -1) {
                continue;
            }
            const std::int64_t expiration = optionExpirationDate(group, *build.calendar);
            if (inst.type == KXInstrumentType::options) {
                std::vector<std::shared_ptr<OptionContractGroup>> contracts;
                if (!build.pseudo) {
                    if (fromInstrumentList) {
                        for (const auto& entry : group.optionContractDictionaryListResponse) {
                            contracts.push_back(entry.second);
                        }
                    } else {
                        for (const auto& entry : group.optionContractDictionary) {
                            contracts.push_back(entry.second);
                        }
                    }
                    auto symbols = optionSeriesSymbols(build, route, group, expiration, contracts, false);
                    auto& byContract = build.optionSymbols[group.contractID];
                    byContract.insert(byContract.end(), symbols.begin(), symbols.end());
                    result.insert(result.end(), symbols.begin(), symbols.end());
                    continue;
                }
                // A pseudo instrument: the strikes the server sent for the
                // series, else (when asked) those of the list answers.
                auto listResponse = group.optionContractDictionaryListResponse;
                if (group.optionContractDictionary.empty()) {
                    const auto loaded = cache_->optionSeriesByContractID.read([&](const auto& all) {
                        const auto found = all.find(group.contractID);
                        return found == all.end() ? std::vector<std::shared_ptr<const OptionContractGroup>>{}
                                                  : found->second;
                    });
                    for (const auto& contract : loaded) {
                        listResponse.insert_or_assign(contract->name,
                                                      std::make_shared<OptionContractGroup>(*contract));
                    }
                    if (includeFakeSeries) {
                        const auto fake = cache_->fakeOptionSeriesByContractID.read([&](const auto& all) {
                            const auto found = all.find(group.contractID);
                            return found == all.end()
                                       ? std::vector<std::shared_ptr<const OptionContractGroup>>{}
                                       : found->second;
                        });
                        for (const auto& contract : fake) {
                            listResponse.insert_or_assign(contract->name,
                                                          std::make_shared<OptionContractGroup>(*contract));
                        }
                    }
                }
                if (fromInstrumentList) {
                    for (const auto& entry : listResponse) {
                        contracts.push_back(entry.second);
                    }
                } else {
                    for (const auto& entry : group.optionContractDictionary) {
                        contracts.push_back(entry.second);
                    }
                }
                if (!group.optionContractDictionary.empty() || !listResponse.empty()) {
                    auto symbols = optionSeriesSymbols(build, route, group, expiration, contracts, false);
                    build.demoOptionSymbols[group.contractID] = symbols;
                    result.insert(result.end(), symbols.begin(), symbols.end());
                } else {
                    auto symbols = optionSeriesSymbols(build, route, group, expiration, {}, true);
                    result.insert(result.end(), symbols.begin(), symbols.end());
                }
                continue;
            }
            const auto markFutures = [](SymbolInfo::Fields& fields) {
                fields.optionType = SymbolOptionType::futures;
            };
            result.push_back(futuresContractSymbol(build, SymbolID(routeID, group.tradableID), route, group,
                                                   expiration, nullptr, group.name, markFutures));
            if (group.isContinious) {
                result.push_back(futuresContractSymbol(
                    build, SymbolID(routeID, group.tradableID, true, inst.instrumentID), route, group,
                    expiration, nullptr, "[" + group.name + "]", markFutures));
            }
        }
    }

    return result;
}

SymbolBox::SymbolPtr SymbolBox::publish(Build& build, const SymbolID& symbolID, Candidate&& candidate,
                                        const SymbolPtr& existing) const {
    Aside* aside = build.pseudo ? nullptr : build.aside;
    SymbolPtr* entry = std::exchange(build.entry, nullptr);
    if (existing && sameBuild(*existing, candidate.symbol())) {
        // Unchanged: the published record stays, the index gains nothing.
        return existing;
    }
    SymbolPtr published = candidate.take();
    if (build.pseudo) {
        return published;
    }
    if (aside) {
        // Filed at once: a later symbol of the same id in this build finds it.
        if (entry && !build.entryIsNew) {
            aside->replacedAside.emplace(entry->get(), published);
        } else if (existing) {
            aside->replacedPublished.emplace_back(existing, published);
        } else {
            build.added.push_back(published);
        }
        if (entry) {
            *entry = published;
        } else {
            aside->symbols.insert_or_assign(symbolID, published);
        }
        return published;
    }
    build.pending[symbolID] = published;
    if (existing) {
        build.replaced.emplace_back(existing, published);
    } else {
        build.added.push_back(published);
    }
    return published;
}

void SymbolBox::fileIndexes(Build& build) {
    if (build.pseudo) {
        if (!build.demoOptionSymbols.empty()) {
            cache_->demoOptionSymbolsByContractID.modify([&](auto& all) {
                for (auto& [contractID, symbols] : build.demoOptionSymbols) {
                    all[contractID] = symbols;
                }
            });
        }
        return;
    }
    if (build.added.empty() && build.replaced.empty()) {
        // Nothing new: the option indexes already hold these records.
        if (build.optionSymbols.empty()) {
            return;
        }
    }
    const auto dictionary = cache_->symbolsDictionary.get();
    for (const auto& [symbolID, symbol] : build.pending) {
        dictionary->setValue(symbol, symbolID);
        // A rebuilt record is a copy of the one it replaces and shares its
        // live-quote slot; the live quotes now point at the new record.
        symbol->liveQuote()->bind(symbol);
    }
    const auto& inst = *build.instrument;
    const auto tradeSession = asInt32(inst.tradeSessionID);
    if (!build.added.empty()) {
        cache_->symbolsByTradableID.modify([&](auto& all) {
            for (const auto& symbol : build.added) {
                all[symbol->symbolID().tradableID()].push_back(symbol);
            }
        });
        // A session id outside the 32-bit range files nowhere.
        if (tradeSession) {
            cache_->symbolsByTradeSessionID.modify([&](auto& all) {
                auto& symbols = all[*tradeSession];
                symbols.insert(symbols.end(), build.added.begin(), build.added.end());
            });
        }
    }
    if (!build.replaced.empty()) {
        std::unordered_map<const SymbolInfo*, SymbolPtr> replacements;
        std::set<std::int64_t> tradableIDs;
        std::set<std::int32_t> sessions;
        for (const auto& [old, fresh] : build.replaced) {
            replacements.emplace(old.get(), fresh);
            tradableIDs.insert(old->symbolID().tradableID());
            if (old->instrument()) {
                if (const auto id = asInt32(old->instrument()->tradeSessionID)) {
                    sessions.insert(*id);
                }
            }
        }
        cache_->symbolsByTradableID.modify([&](auto& all) {
            for (const auto id : tradableIDs) {
                replaceRecords(all, id, replacements);
            }
        });
        cache_->symbolsByTradeSessionID.modify([&](auto& all) {
            for (const auto id : sessions) {
                replaceRecords(all, id, replacements);
            }
        });
        cache_->symbolByName.modify([&](auto& all) {
            for (auto& [name, symbol] : all) {
                const auto found = replacements.find(symbol.get());
                if (found != replacements.end()) {
                    symbol = found->second;
                }
            }
        });
    }
    if (!build.optionSymbols.empty()) {
        // The option symbols of every route stay under their contract.
        cache_->optionSymbolsByContractID.modify([&](auto& all) {
            for (const auto& [contractID, symbols] : build.optionSymbols) {
                mergeBySymbolID(all[contractID], symbols);
            }
        });
    }
}

// The symbol a rebuild starts from: one built earlier in this build, else
// the published one; none for a pseudo build.
SymbolBox::SymbolPtr SymbolBox::existingSymbol(Build& build, const SymbolID& symbolID) const {
    const SymbolPtr* publishedAhead = std::exchange(build.publishedAhead, nullptr);
    if (build.pseudo) {
        return nullptr;
    }
    const auto pending = build.pending.find(symbolID);
    if (pending != build.pending.end()) {
        return pending->second;
    }
    if (Aside* aside = build.aside) {
        if (aside->publishedEmpty) {
            // A first build makes (nearly) every symbol: the symbol's entry in
            // the aside index, kept for publish(), costs one look-up per symbol.
            const auto [entry, isNew] = aside->symbols.try_emplace(symbolID);
            build.entry = &entry->second;
            build.entryIsNew = isNew;
            return entry->second;
        }
        // A rebuild mostly keeps the published record: the aside index gains
        // an entry only when publish() files a new one.
        const auto found = aside->symbols.find(symbolID);
        if (found != aside->symbols.end()) {
            build.entry = &found->second;
            build.entryIsNew = false;
            return found->second;
        }
        build.entry = nullptr;
        if (publishedAhead) {
            return *publishedAhead;
        }
        return aside->published->valueForKey(symbolID).value_or(nullptr);
    }
    return cache_->symbolsDictionary.get()->valueForKey(symbolID).value_or(nullptr);
}

SymbolBox::SymbolPtr SymbolBox::ordinarySymbol(Build& build, const Route& route,
                                               const std::shared_ptr<const Route>& routePtr) const {
    const auto& inst = *build.instrument;
    const SymbolID symbolID(route.routeID, inst.tradableID);
    const SymbolPtr existing = existingSymbol(build, symbolID);
    Candidate candidate(build, existing, symbolID, inst.overview);
    auto& fields = candidate.symbol().editFields();
    if (inst.localizationMap) {
        if (!build.localizationMap) {
            build.localizationMap =
                std::make_shared<const std::map<std::string, InstrumentLocalizationGroup>>(
                    *inst.localizationMap);
        }
        fields.localizationMap = build.localizationMap;
    } else {
        fields.localizationMap = nullptr;
    }
    fields.instrument = build.instrument;
    fields.route = routePtr;
    fields.priceLimitMeasure = inst.limitMeasure;
    fields.priceHighLimit = inst.highLimitPrice;
    fields.priceLowLimit = inst.lowLimitPrice;
    if (build.hasSeveralRoutes) {
        fields.routeAppendix = route.name;
        fields.defaultFullSymbolName = inst.name + ":" + fields.routeAppendix;
    } else {
        fields.defaultFullSymbolName = inst.name;
    }
    fields.defaultSymbol = inst.name;
    fillSymbolFromInstrument(candidate.symbol(), inst, nullptr, nullptr);
    return publish(build, symbolID, std::move(candidate), existing);
}

template <typename Finish>
SymbolBox::SymbolPtr SymbolBox::futuresContractSymbol(Build& build, const SymbolID& symbolID,
                                                      const std::shared_ptr<const Route>& route,
                                                      const ExpirationDateGroup& group,
                                                      std::int64_t optionExpirationDate,
                                                      const std::shared_ptr<OptionContractGroup>& contract,
                                                      const std::string& name, const Finish& finish) const {
    const auto& inst = *build.instrument;
    const SymbolPtr existing = existingSymbol(build, symbolID);
    Candidate candidate(build, existing, symbolID, keptText<KeptText::groupOverview>(group.overview));
    auto& fields = candidate.symbol().editFields();
    fields.instrument = build.instrument;
    if (build.hasSeveralRoutes) {
        fields.routeAppendix = route->name;
        fields.defaultFullSymbolName = name + ":" + route->name;
    } else {
        fields.defaultFullSymbolName = name;
    }
    fields.underlierDate = group.underlierDate;
    fields.isUseExpireDateOnTicker = group.isUseExpireDateOnTicker;
    fields.maturityDate = group.maturityDate;
    fields.deliveryStatus = group.deliveryStatus;
    fields.lastTradeDate = group.lastTradeDate;
    fields.firstTradeDate = group.firstTradeDate;
    fields.contractMonthDate = group.contractMonthDate;
    fields.noticeDate = group.noticeDate;
    fields.settlementDate = group.settlementDate;
    fields.optionExpirationDate = optionExpirationDate;
    fields.contractID = group.contractID;
    fields.underlierContractTradableID = group.underlierContractTradableID;
    fields.underlier = keptText<KeptText::underlier>(group.underlier);
    fields.route = route;
    fields.defaultSymbol = name;
    fillSymbolFromInstrument(candidate.symbol(), inst, &group, contract.get());
    finish(fields);
    return publish(build, symbolID, std::move(candidate), existing);
}

std::vector<SymbolBox::SymbolPtr>
SymbolBox::optionSeriesSymbols(Build& build, const std::shared_ptr<const Route>& route,
                               const ExpirationDateGroup& group, std::int64_t optionExpirationDate,
                               const std::vector<std::shared_ptr<OptionContractGroup>>& contracts,
                               bool makePlaceholder) const {
    SharedText series;
    if (build.aside) {
        auto& texts = build.aside->seriesTexts;
        const auto known = texts.find(optionExpirationDate);
        series =
            known != texts.end()
                ? known->second
                : texts.emplace(optionExpirationDate, contractDateText(optionExpirationDate, build.locale))
                      .first->second;
    } else {
        series = SharedText(contractDateText(optionExpirationDate, build.locale));
    }
    std::vector<SymbolPtr> symbols;
    if (contracts.empty()) {
        if (makePlaceholder) {
            const SymbolID symbolID(route->routeID, build.instrument->instrumentID);
            symbols.push_back(futuresContractSymbol(build, symbolID, route, group, optionExpirationDate,
                                                    nullptr, group.underlier.value_or(""),
                                                    [&](SymbolInfo::Fields& fields) {
                                                        fields.optionSerrie = series;
                                                        fields.optionExpirationDate = optionExpirationDate;
                                                        fields.optionType = SymbolOptionType::option;
                                                    }));
        }
        return symbols;
    }
    symbols.reserve(contracts.size());
    // A first build makes every strike's entry in the aside index by id: the
    // slot of the next strike is asked for while this one is made.
    const Aside* ahead = build.aside && !build.pseudo && build.aside->publishedEmpty ? build.aside : nullptr;
    // A rebuild starts each strike from its published record: the records
    // of the series are looked up together, under one lock.
    std::vector<SymbolPtr> published;
    if (build.aside && !build.pseudo && !build.aside->publishedEmpty) {
        published.resize(contracts.size());
        build.aside->published->read([&](const auto& all) {
            const auto idAt = [&](std::size_t i) -> std::optional<SymbolID> {
                if (!contracts[i] || !contracts[i]->tradableID) {
                    return std::nullopt;
                }
                return SymbolID(route->routeID, *contracts[i]->tradableID);
            };
            for (std::size_t i = 0; i < contracts.size(); ++i) {
                if (i + kFilingLookahead < contracts.size()) {
                    if (const auto next = idAt(i + kFilingLookahead)) {
                        all.prefetch(*next);
                    }
                }
                if (const auto id = idAt(i)) {
                    const auto found = all.find(*id);
                    if (found != all.end()) {
                        published[i] = found->second;
                    }
                }
            }
        });
    }
    for (std::size_t i = 0; i < contracts.size(); ++i) {
        const auto& contract = contracts[i];
        if (ahead && i + 1 < contracts.size() && contracts[i + 1] && contracts[i + 1]->tradableID) {
            ahead->symbols.prefetch(SymbolID(route->routeID, *contracts[i + 1]->tradableID));
        }
        if (!contract || !contract->tradableID) {
            continue;
        }
        if (!published.empty()) {
            build.publishedAhead = &published[i];
        }
        const SymbolID symbolID(route->routeID, *contract->tradableID);
        symbols.push_back(futuresContractSymbol(build, symbolID, route, group, optionExpirationDate, contract,
                                                contract->name, [&](SymbolInfo::Fields& fields) {
                                                    if (!contract->exchangeSessionName.empty()) {
                                                        fields.exchangeSessionName =
                                                            keptText<KeptText::contractSessionName>(
                                                                contract->exchangeSessionName);
                                                    }
                                                    fields.optionType = contract->optionType;
                                                    fields.strikePrice = contract->strikePrice;
                                                    fields.optionSerrie = series;
                                                    fields.expirationDate = optionExpirationDate;
                                                    fields.defaultOverview = contract->overview;
                                                }));
    }
    return symbols;
}

void SymbolBox::registerDataSourceSymbol(const SymbolInfo& symbol) {
    const auto dataSource = symbol.dataSourceSymbolID();
    if (!dataSource) {
        return;
    }
    const auto dictionary = cache_->dataSourceSymbolIDsDictionary.get();
    // One change under the write lock: the set gains the symbol once.
    dictionary->update(*dataSource, [&](std::optional<std::unordered_set<SymbolID>>& slot) {
        if (!slot) {
            slot.emplace();
        }
        slot->insert(symbol.symbolID());
    });
}

// ---- filling

namespace {

// The tick table last made on a thread and what it was made from: the
// symbols of one instrument or expiration, built one after another, share
// its bands instead of each carrying a copy of the numbers.
struct SymbolTickTableMemo {
    bool banded = false;
    std::vector<VariableTickGroupBean> beans;
    std::vector<VariableTickGroup> bands;
    VariableTickGroup smallestBand;

    bool single = false;
    double tickSize = 0;
    double tickCost = 0;
    VariableTickGroup singleGroup;
};

bool sameTickBeans(const std::vector<VariableTickGroupBean>& a, const std::vector<VariableTickGroupBean>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const VariableTickGroupBean& x, const VariableTickGroupBean& y) {
                          // What a band is made from, bit for bit, decides its decimals.
                          return sameBits(x.lowLimit, y.lowLimit) && sameBits(x.tickSize, y.tickSize) &&
                                 sameBits(x.tickCost, y.tickCost);
                      });
}

// The decimal of a value the symbols built one after another mostly share
// (their lot size, their lot step): the last one made on this thread is kept.
// Doubles are compared bit for bit.
template <typename Input, Decimal (*Make)(Input)>
Decimal keptDecimal(Input value) {
    thread_local std::optional<Input> last;
    thread_local Decimal lastDecimal;
    bool same = false;
    if (last) {
        if constexpr (std::is_floating_point_v<Input>)
            same = sameBits(*last, value);
        else
            same = *last == value;
    }
    if (!same) {
        lastDecimal = Make(value);
        last = value;
    }
    return lastDecimal;
}

Decimal lotSizeDecimal(std::int64_t lotSize) { return Decimal(lotSize); }

} // namespace

bool applyVariableTickSizes(double tickSize, double tickCost, SymbolInfo::Fields& fields,
                            const std::vector<VariableTickGroupBean>* beans) {
    thread_local SymbolTickTableMemo memo;
    if (beans && !beans->empty()) {
        if (!memo.banded || !sameTickBeans(memo.beans, *beans)) {
            memo.banded = false;
            memo.bands.clear();
            std::size_t smallest = 0;
            for (std::size_t i = 0; i < beans->size(); ++i) {
                const auto& bean = (*beans)[i];
                memo.bands.emplace_back(bean.lowLimit, bean.tickSize, bean.tickCost);
                if (bean.tickSize < (*beans)[smallest].tickSize) {
                    smallest = i;
                }
            }
            memo.smallestBand = memo.bands[smallest];
            memo.beans = *beans;
            memo.banded = true;
        }
        fields.variableTickSizes = memo.bands;
        fields.defaultTickGroup = memo.smallestBand;
        fields.precisionForMinTickSize = static_cast<std::int8_t>(memo.smallestBand.precision());
        return true;
    }
    if (std::isnan(tickSize)) {
        return false;
    }
    if (!memo.single || !sameBits(memo.tickSize, tickSize) || !sameBits(memo.tickCost, tickCost)) {
        memo.singleGroup = VariableTickGroup(0, tickSize, tickCost);
        memo.tickSize = tickSize;
        memo.tickCost = tickCost;
        memo.single = true;
    }
    fields.defaultTickGroup = memo.singleGroup;
    fields.precisionForMinTickSize = static_cast<std::int8_t>(memo.singleGroup.precision());
    return true;
}

void fillSymbolFromInstrument(SymbolInfo& symbol, const Instrument& instrument,
                              const ExpirationDateGroup* group, const OptionContractGroup* contract) {
    auto& fields = symbol.editFields();
    std::int64_t lotSize = instrument.iLotSize;
    double lotStep = instrument.iLotStep;
    PriceLimitMeasure limitMeasure = instrument.limitMeasure;
    std::optional<double> highLimit = instrument.highLimitPrice;
    std::optional<double> lowLimit = instrument.lowLimitPrice;
    for (const auto& [name, value] : instrument.extendedFields) {
        fields.extendedFields.set(name, value);
    }
    if (group) {
        if (!std::isnan(group->lotStep)) {
            lotStep = group->lotStep;
        }
        if (group->lotSize != -1) {
            lotSize = group->lotSize;
        }
        if (!group->exchangeSessionName.empty()) {
            fields.exchangeSessionName = keptText<KeptText::groupSessionName>(group->exchangeSessionName);
        }
        if (group->limitMeasure != PriceLimitMeasure::disable) {
            limitMeasure = group->limitMeasure;
            highLimit = group->highLimitPrice;
            lowLimit = group->lowLimitPrice;
        }
        for (const auto& [name, value] : group->extendedFields) {
            fields.extendedFields.set(name, value);
        }
    }
    if (contract) {
        if (contract->limitMeasure != PriceLimitMeasure::disable) {
            limitMeasure = contract->limitMeasure;
            highLimit = contract->highLimitPrice;
            lowLimit = contract->lowLimitPrice;
        }
        for (const auto& [name, value] : contract->extendedFields) {
            fields.extendedFields.set(name, value);
        }
    }
    // The first source that has the value, contract before group before instrument.
    const auto first = [&](auto contractValue, auto groupValue, auto instrumentValue) {
        if (contract && contractValue(*contract)) {
            return contractValue(*contract);
        }
        if (group && groupValue(*group)) {
            return groupValue(*group);
        }
        return instrumentValue;
    };
    const auto isin = first([](const OptionContractGroup& c) { return c.ISIN; },
                            [](const ExpirationDateGroup& g) { return g.ISIN; }, instrument.ISIN);
    if (isin && !isin->empty()) {
        fields.ISIN = keptText<KeptText::isin>(isin);
    }
    symbol.setMinimalLot(first([](const OptionContractGroup& c) { return c.minimalLot; },
                               [](const ExpirationDateGroup& g) { return g.minimalLot; },
                               instrument.minimalLot));
    symbol.setMaxLot(first([](const OptionContractGroup& c) { return c.maxLot; },
                           [](const ExpirationDateGroup& g) { return g.maxLot; }, instrument.maxLot));
    // Through the setters, which keep the units per lot and the quantity
    // precisions in step with the size and the step.
    symbol.setLotSize(keptDecimal<std::int64_t, lotSizeDecimal>(lotSize));
    symbol.setLotStep(keptDecimal<double, VariableTickGroup::decimalOf>(lotStep));
    fields.priceLimitMeasure = limitMeasure;
    fields.priceHighLimit = highLimit;
    fields.priceLowLimit = lowLimit;
    fields.enableHighLimit = *first([](const OptionContractGroup& c) { return c.enablePriceHighLimit; },
                                    [](const ExpirationDateGroup& g) { return g.enablePriceHighLimit; },
                                    std::optional<bool>(instrument.enablePriceHighLimit));
    fields.enableLowLimit = *first([](const OptionContractGroup& c) { return c.enablePriceLowLimit; },
                                   [](const ExpirationDateGroup& g) { return g.enablePriceLowLimit; },
                                   std::optional<bool>(instrument.enablePriceLowLimit));
    fields.assetName = keptText<KeptText::assetName>(
        first([](const OptionContractGroup& c) { return c.assetName; },
              [](const ExpirationDateGroup& g) { return g.assetName; }, instrument.assetName));
    fields.tradingMode = *first([](const OptionContractGroup& c) { return c.tradingMode; },
                                [](const ExpirationDateGroup& g) { return g.tradingMode; },
                                std::optional<TradeMode>(instrument.tradeMode));
    if (contract) {
        fields.tradeSessionStatusID = contract->tradeSessionStatusId;
    } else if (group) {
        fields.tradeSessionStatusID = group->tradeSessionStatusId;
    } else {
        fields.tradeSessionStatusID = instrument.tradeSessionStatusId;
    }
    if (group &&
        applyVariableTickSizes(group->tickSize, group->tickCost, fields, &group->variableTickSizes)) {
        return;
    }
    applyVariableTickSizes(instrument.iTickSize, instrument.iTickCost, fields,
                           instrument.iVariableTickSizes ? &*instrument.iVariableTickSizes : nullptr);
}

// ---- look-ups

SymbolID SymbolBox::marketDataSymbolID(const SymbolID& symbolID) const {
    return marketDataSymbolID(*context_, symbolID);
}

SymbolID SymbolBox::marketDataSymbolID(const StoreContext& session, const SymbolID& symbolID) {
    const auto findRoute = [&](const std::shared_ptr<DataCache>& cache) {
        return cache->routesDictionary.read([&](const auto& all) {
            const auto found = all.find(symbolID.routeID());
            return found == all.end() ? std::shared_ptr<const Route>() : found->second;
        });
    };
    auto route = findRoute(session.dataCache());
    if (!route) {
        route = findRoute(session.setupDataCache());
    }
    const std::int32_t routeID =
        route && route->routeID != route->quoteRouteID ? route->quoteRouteID : symbolID.routeID();
    return SymbolID(routeID, symbolID.tradableID(), false, -1);
}

SymbolBox::SymbolPtr SymbolBox::symbol(const DataCache& cache, const SymbolID& symbolID) {
    return cache.symbolsDictionary.get()->valueForKey(symbolID).value_or(nullptr);
}

SymbolBox::SymbolPtr SymbolBox::symbolForInstrument(const DataCache& cache, std::int32_t instrumentID,
                                                    std::int32_t routeID) {
    const auto instrument = cache.instrumentsDictionary.read([&](const auto& all) {
        const auto found = all.find(instrumentID);
        return found == all.end() ? InstrumentPtr() : found->second;
    });
    if (!instrument) {
        return nullptr;
    }
    return symbolForTradableID(cache, instrument->tradableID, routeID);
}

SymbolBox::SymbolPtr SymbolBox::symbolForTradableID(const DataCache& cache, std::int64_t tradableID,
                                                    std::int32_t routeID) {
    return symbol(cache, SymbolID(routeID, tradableID));
}

std::vector<SymbolBox::SymbolPtr> SymbolBox::symbolsOfTradableID(const DataCache& cache,
                                                                 std::int64_t tradableID) {
    return cache.symbolsByTradableID.read([&](const auto& all) {
        const auto found = all.find(tradableID);
        return found == all.end() ? std::vector<SymbolPtr>{} : found->second;
    });
}

SymbolBox::SymbolPtr SymbolBox::symbolNamed(const DataCache& cache, const std::string& name) {
    return cache.symbolByName.read([&](const auto& all) {
        const auto found = all.find(name);
        return found == all.end() ? SymbolPtr() : found->second;
    });
}

SymbolBox::SymbolPtr SymbolBox::symbol(const SymbolID& symbolID) const { return symbol(*cache_, symbolID); }

SymbolBox::SymbolPtr SymbolBox::symbolForInstrument(std::int32_t instrumentID, std::int32_t routeID) const {
    return symbolForInstrument(*cache_, instrumentID, routeID);
}

SymbolBox::SymbolPtr SymbolBox::symbolForTradableID(std::int64_t tradableID, std::int32_t routeID) const {
    return symbolForTradableID(*cache_, tradableID, routeID);
}

} // namespace quantelo
