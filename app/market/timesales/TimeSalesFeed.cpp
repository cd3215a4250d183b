/*
 * Turns quotes and trade prints into waiting records and, at a flush, into rows at the top of the
 * table. A batch enters through received, which reads the instrument, account, cache and time
 * settings once into batch_ and sends its arrivals to quoteReceived or tradeReceived. Both build a
 * record and pass it to addRecord, which ticks quotes against the last one, classifies trades
 * against the spread, and then merges the record or appends it to pendingRecords. While batch_ is
 * set, the accessors answer from it, and the names and time of trade records may be put off until
 * the batch ends. flush then empties pendingRecords into rows and sets lastRowItem, the row that
 * later prints may merge into.
 */
#include "market/timesales/TimeSalesFeed.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "instruments/LiveQuote.h"
#include "instruments/SymbolInfo.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "market/timesales/TimeSalesTableAdapter.h"
#include "messages/QuoteMessages.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/view/QuickTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace quantelo {

namespace {

// Rounding a price by scaling and dividing can leave a double a hair away from the print's price,
// so prices closer than this count as equal.
constexpr double kTapeSamePrice = 1e-9;

bool tapeSamePrice(double a, double b) { return std::fabs(a - b) < kTapeSamePrice; }

// The whole seconds of a moment, rounded down.
std::int64_t tapeSecond(std::int64_t milliseconds) {
    // Plain division truncates toward zero, which would put -500 ms and 500 ms into the same
    // second 0. The negative branch rounds down instead: -1500 gives -(2499 / 1000) = -2, and
    // -1000 gives -1.
    return milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
}

// The first present number among the print's own and the quote's.
std::optional<double> tapeNumber(std::optional<double> own, double fallback) {
    // A NaN counts as absent, like an empty optional, but a zero is a present number and is kept.
    if (own && !std::isnan(*own)) {
        return own;
    }
    return std::isnan(fallback) ? std::nullopt : std::optional<double>(fallback);
}

} // namespace

std::optional<TimeSalesFeed::SizeInType> TimeSalesFeed::sizeInTypeFromRaw(int raw) {
    // The cast below checks nothing, so the range must be tested first: 3 or -1 would otherwise
    // become a value without an enumerator.
    if (raw < 0 || raw > 2) {
        return std::nullopt;
    }
    return static_cast<SizeInType>(raw);
}

TimeSalesFeed::TimeSalesFeed(Sources sources, std::shared_ptr<TimeSalesTableAdapter> adapter)
    : sources_(std::move(sources)), adapter_(std::move(adapter)) {}

TimeSalesFeed::~TimeSalesFeed() = default;

// ---- What the feed reads

std::shared_ptr<const SymbolInfo> TimeSalesFeed::selectedSymbol() const {
    // A null instrument read at the start of the batch is an answer too: the source is not asked
    // again until the batch ends.
    if (batch_) {
        return batch_->selected;
    }
    return sources_.selectedSymbol ? sources_.selectedSymbol() : nullptr;
}

// The reference points either into batch_ or at `held`, so the caller must keep `held` alive as
// long as it uses the result, and must not use it past the end of the batch. During a batch `held`
// stays untouched.
const std::shared_ptr<const SymbolInfo>&
TimeSalesFeed::selectedSymbol(std::shared_ptr<const SymbolInfo>& held) const {
    if (batch_) {
        return batch_->selected;
    }
    held = sources_.selectedSymbol ? sources_.selectedSymbol() : nullptr;
    return held;
}

std::shared_ptr<const Account> TimeSalesFeed::toolbarAccount() const {
    if (batch_) {
        return batch_->account;
    }
    return sources_.toolbarAccount ? sources_.toolbarAccount() : nullptr;
}

std::shared_ptr<const DataCache> TimeSalesFeed::dataCache() const {
    if (batch_) {
        return batch_->cache;
    }
    return sources_.dataCache ? sources_.dataCache() : nullptr;
}

std::string TimeSalesFeed::symbolName(const SymbolID& symbolID) {
    // One name is remembered per batch, which suits prints that mostly concern one instrument. An
    // empty name, from an instrument the cache does not know, is remembered as well.
    if (batch_ && batch_->namedID == symbolID) {
        return batch_->name;
    }
    const std::shared_ptr<const DataCache> cache = dataCache();
    const std::shared_ptr<const SymbolInfo> known = cache ? cache->symbolWithID(symbolID) : nullptr;
    std::string name = known ? known->fullSymbolName() : std::string();
    if (batch_) {
        batch_->namedID = symbolID;
        batch_->name = name;
    }
    return name;
}

// Gives the spread at the moment the print is handled, taken from the instrument's current quote
// and not from the quote that came with the print. Without a quote both numbers are NaN, which
// classify turns into none.
std::pair<double, double> TimeSalesFeed::accountSpread(const SymbolInfo& symbol, const Account& account) {
    if (batch_) {
        // A batch's prints mostly meet the same quote: while the slot has not
        // been written since, the figures read from it hold, and the quote
        // is not taken again (a copy of a shared snapshot per print). The
        // count is read before the quote, so a write between is seen next.
        const LiveQuote& live = *symbol.liveQuote();
        const std::uint64_t writes = live.writes();
        // All three must match: the same slot, no write since, and the same account, because the
        // bid and ask depend on the account. The slot pointer starts as null, so the first print
        // of a batch takes the quote.
        if (batch_->spreadLive == &live && batch_->spreadWrites == writes &&
            batch_->spreadAccountID == account.accountID) {
            return {batch_->bid, batch_->ask};
        }
        const QuoteSnapshot quote = live.quote();
        batch_->spreadLive = &live;
        batch_->spreadWrites = writes;
        batch_->spreadAccountID = account.accountID;
        batch_->bid = quote ? quote->bidForAccount(account.accountID) : Quote::kNaN;
        batch_->ask = quote ? quote->askForAccount(account.accountID) : Quote::kNaN;
        return {batch_->bid, batch_->ask};
    }
    const QuoteSnapshot quote = symbol.quote();
    if (!quote) {
        return {Quote::kNaN, Quote::kNaN};
    }
    return {quote->bidForAccount(account.accountID), quote->askForAccount(account.accountID)};
}

// Runs in two passes: the first turns arrivals into records, with merging and trimming on the way,
// and the second makes the texts of the records that are left.
void TimeSalesFeed::received(const std::vector<Arrival>& arrivals) {
    assertOnMainThread();
    if (arrivals.empty()) {
        return;
    }
    BatchLookups lookups;
    lookups.selected = sources_.selectedSymbol ? sources_.selectedSymbol() : nullptr;
    lookups.account = sources_.toolbarAccount ? sources_.toolbarAccount() : nullptr;
    lookups.cache = sources_.dataCache ? sources_.dataCache() : nullptr;
    lookups.locale = FormatType::currentLocale();
    lookups.zone = FormatType::globalTimeZone();
    // Records already waiting have their texts, so the batch's list starts behind them: texts[k]
    // belongs to pendingRecords[textsFrom + k]. With 3 records waiting, the first one added by the
    // batch is at index 3 and has entry 0.
    lookups.textsFrom = pendingRecords.size();
    batch_ = std::move(lookups);
    for (const Arrival& arrival : arrivals) {
        if (arrival.trade) {
            tradeReceived(arrival.quote, *arrival.trade);
        } else {
            quoteReceived(arrival.quote);
        }
    }
    // The texts of the records still waiting, in arrival order, with the
    // batch's lookups: the ones the trimming dropped cost none.
    for (std::size_t k = 0; k < batch_->texts.size(); ++k) {
        if (const std::optional<TradeTexts>& texts = batch_->texts[k]) {
            makeTexts(pendingRecords[batch_->textsFrom + k], *texts);
        }
    }
    // The reset comes after the texts because makeTexts still reads the cache, the locale, the
    // zone and the remembered name from the batch. From here on the accessors ask the sources
    // again.
    batch_.reset();
}

// ---- Rules

bool TimeSalesFeed::showInLots() const {
    switch (currentSizeIn) {
    case SizeInType::lots: return true;
    case SizeInType::realSize: return false;
    case SizeInType::generalSettings: return sources_.showQuantityInLots && sources_.showQuantityInLots();
    }
    return false;
}

int TimeSalesFeed::recordSizePrecision() const {
    // With rounding on, the panel's own number of decimals wins; otherwise the instrument's lot
    // step decides, and 0 is used when no instrument is selected.
    if (roundSizePrecision) {
        return sizePrecision;
    }
    std::shared_ptr<const SymbolInfo> held;
    const std::shared_ptr<const SymbolInfo>& symbol = selectedSymbol(held);
    return symbol ? symbol->lotStepPrecision() : 0;
}

std::string TimeSalesFeed::timeText(Date moment, const std::string& format) {
    // Any format other than kTimeFormat gives the text with milliseconds, so an unknown string
    // does not fail.
    const FormatType::DateFormat kind =
        format == kTimeFormat ? FormatType::DateFormat::HHmmss : FormatType::DateFormat::HHmmssSSS;
    return FormatType::stringFromDate(moment, kind, std::nullopt, FormatType::Style::none,
                                      FormatType::Style::none, FormatType::currentLocale(),
                                      FormatType::globalTimeZone());
}

// The returned reference is to the memo's text, which the next call may overwrite, so callers copy
// it into their record at once.
const std::string& TimeSalesFeed::tapeTimeText(Date moment) {
    const std::int64_t milliseconds = moment.time_since_epoch().count();
    // Without milliseconds the text changes once a second.
    const std::int64_t key = timeFormat == kTimeFormat ? tapeSecond(milliseconds) : milliseconds;
    // A batch's settings are read without a copy.
    std::string ownLocale;
    std::string ownZone;
    if (!batch_) {
        ownLocale = FormatType::currentLocale();
        ownZone = FormatType::globalTimeZone();
    }
    const std::string& locale = batch_ ? batch_->locale : ownLocale;
    const std::string& zone = batch_ ? batch_->zone : ownZone;
    TimeTextMemo& memo = timeMemo_;
    // The format, locale and zone are compared along with the key, since a changed setting would
    // otherwise keep showing the old text. With HH:mm:ss, prints at 1200 ms and 1900 ms both have
    // key 1 and share one text.
    if (!memo.valid || memo.key != key || memo.format != timeFormat || memo.locale != locale ||
        memo.zone != zone) {
        memo.text = timeText(moment, timeFormat);
        memo.valid = true;
        memo.key = key;
        memo.format = timeFormat;
        memo.locale = locale;
        memo.zone = zone;
    }
    return memo.text;
}

// The order of the tests decides the result. With bid 1.10004, ask 1.10016 and precision 4 the
// spread is 1.1000 to 1.1002: a price of 1.1001 is betweenSpread for any side, 1.1000 is atBid for
// a sell but atAsk for a buy, and 1.0999 is belowBid unless the side is buy, which again gives
// atAsk.
TimeSalesTradePresentType TimeSalesFeed::classify(double bid, double ask, int precision, TradeOperation side,
                                                  double price) {
    using T = TimeSalesTradePresentType;
    if (std::isnan(bid) || std::isnan(ask) || std::isnan(price)) {
        return T::none;
    }
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                              1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    // The range test guards the table index; a negative precision or one above 12 goes through
    // std::pow instead.
    const double scale =
        precision >= 0 && precision <= 12 ? kPowersOfTen[precision] : std::pow(10.0, precision);
    // std::round rounds halves away from zero.
    const double roundedBid = std::round(bid * scale) / scale;
    const double roundedAsk = std::round(ask * scale) / scale;
    const bool plainSide =
        side == TradeOperation::buy || side == TradeOperation::sell || side == TradeOperation::null;
    // The bid is tested before the ask, which matters when both round to the same price: a buy
    // there is atAsk, while a sell or a print without a side is atBid.
    if (tapeSamePrice(price, roundedBid)) {
        if (!plainSide) {
            return T::none;
        }
        return side == TradeOperation::buy ? T::atAsk : T::atBid;
    }
    if (tapeSamePrice(price, roundedAsk)) {
        if (!plainSide) {
            return T::none;
        }
        return side == TradeOperation::sell ? T::atBid : T::atAsk;
    }
    if (price > roundedBid && price < roundedAsk) {
        return T::betweenSpread;
    }
    if (!plainSide) {
        return T::none;
    }
    // If the bid lies above the ask, a price between the two fails the test for betweenSpread and
    // ends here: bid 6, ask 4 and price 5 give belowBid for a sell.
    if (price < roundedBid) {
        return side == TradeOperation::buy ? T::atAsk : T::belowBid;
    }
    if (price > roundedAsk) {
        return side == TradeOperation::sell ? T::atBid : T::aboveAsk;
    }
    return T::none;
}

// pendingRecords runs oldest first and the table newest first, hence back() for one and front()
// for the other. The pointer is borrowed and holds only until the records or rows change.
const TimeSales* TimeSalesFeed::newestRecord() const {
    if (!pendingRecords.empty()) {
        return &pendingRecords.back();
    }
    if (adapter_ && !adapter_->arrayRowItems.empty()) {
        return TimeSalesRowItem::timeSalesOf(*adapter_->arrayRowItems.front());
    }
    return nullptr;
}

// Stamps the instrument, the size decimals and the lots setting of this moment on the record, so a
// change of settings does not reach records already waiting.
TimeSales TimeSalesFeed::newRecord() const {
    TimeSales record;
    record.sizePrecision = recordSizePrecision();
    record.symbol = selectedSymbol();
    record.showInLots = showInLots();
    return record;
}

std::optional<std::string> TimeSalesFeed::sourceName(std::int32_t routeID,
                                                     std::optional<std::int16_t> sourceID) const {
    const std::shared_ptr<const DataCache> cache = dataCache();
    if (!cache || !sourceID) {
        return std::nullopt;
    }
    // The lookup goes by route first and then by source, and a miss at either step gives no name.
    // The name leaves the callback as its own string, so nothing points into the dictionary
    // afterwards.
    return cache->sourceDictionary.read([&](const auto& byRoute) -> std::optional<std::string> {
        const auto route = byRoute.find(routeID);
        if (route == byRoute.end()) {
            return std::nullopt;
        }
        const auto source = route->second.find(*sourceID);
        return source == route->second.end() ? std::nullopt
                                             : std::optional<std::string>(source->second.name());
    });
}

// ---- Quote rows

void TimeSalesFeed::quoteReceived(const QuoteSnapshot& quote) {
    assertOnMainThread();
    const std::shared_ptr<const SymbolInfo> quoted = quote ? quote->symbol() : nullptr;
    const std::shared_ptr<const Account> account = toolbarAccount();
    if (!shouldAddLevel1Quote || !quoted || !account) {
        return;
    }
    // Noted before the instrument is compared, so a quote of another instrument updates it too.
    lastSpreadPlanID = account->spreadPlanID;
    const std::shared_ptr<const SymbolInfo> selected = selectedSymbol();
    if (!selected || selected->symbolID() != quoted->symbolID()) {
        return;
    }
    TimeSales record = newRecord();
    record.type = TimeSalesType::quote;
    record.bid = quote->bidForAccount(account->accountID);
    record.ask = quote->askForAccount(account->accountID);
    record.bidSize = quote->bidSize;
    record.askSize = quote->askSize;
    if (const std::optional<SymbolID> source = quoted->dataSourceSymbolID()) {
        if (const QuoteSnapshot venues = quoted->quoteDataSource()) {
            record.bidsMPID = sourceName(source->routeID(), venues->bidVenue);
            record.asksMPID = sourceName(source->routeID(), venues->askVenue);
        }
    }
    record.time = tapeTimeText(quote->date);
    // Only the newest record is compared, so the same quote appears again once a trade row has
    // come between. A repeated quote returns before addRecord and leaves the tick reference as it
    // was.
    if (const TimeSales* newest = newestRecord(); newest != nullptr && *newest == record) {
        return;
    }
    addRecord(std::move(record));
}

// ---- Trade rows

void TimeSalesFeed::tradeReceived(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) {
    assertOnMainThread();
    std::shared_ptr<const SymbolInfo> held;
    const std::shared_ptr<const SymbolInfo>& selected = selectedSymbol(held);
    // A print of the panel's own record matches without locking the quote's
    // symbol (held here through `selected`, so it is alive); any other is
    // compared by id.
    if (!selected || !quote || !quote->belongsTo(selected)) {
        const std::shared_ptr<const SymbolInfo> quoted = quote ? quote->symbol() : nullptr;
        const std::optional<SymbolID> selectedID =
            selected ? std::optional(selected->symbolID()) : std::nullopt;
        const std::optional<SymbolID> quotedID = quoted ? std::optional(quoted->symbolID()) : std::nullopt;
        // Two absent ids are equal, so a print with no instrument on either side passes here;
        // addRecord drops it later because no instrument is selected.
        if (selectedID != quotedID) {
            return;
        }
    }
    if (shouldCheckCounterparties && trade.buyerID == trade.sellerID) {
        // Both absent, or one party on both sides.
        return;
    }
    if (!trade.symbolId) {
        return;
    }
    const double quotePrice = quote ? quote->tradePrice : Quote::kNaN;
    const double quoteSize = quote ? quote->tradeSize : Quote::kNaN;
    // Price and size fall back separately: a print with price 10.5 and no size, on a quote whose
    // trade size is 200, becomes 200 at 10.5.
    const std::optional<double> price = tapeNumber(trade.price, quotePrice);
    const std::optional<double> size = tapeNumber(trade.size, quoteSize);
    // A print without a price or a size is no trade to show.
    if (!price || !size) {
        return;
    }
    TimeSales record = newRecord();
    record.price = *price;
    record.size = *size;
    record.side = trade.side.value_or(TradeOperation::null);
    record.type = TimeSalesType::trade;
    // A date below zero stands for a missing time, and makeTexts then leaves the record's time
    // alone.
    const TradeTexts texts{*trade.symbolId, trade.lastVenue, trade.buyerID, trade.sellerID,
                           trade.date.value_or(quote ? quote->tradeDate : -1)};
    // In a batch the names and the time wait until the batch ends, so that
    // the records it drops make none; a merge by buyer and seller compares
    // them at once.
    if (batch_ && !allowBuyerSeller) {
        // `texts` is a local, so addRecord must copy whatever it keeps beyond this call.
        addRecord(std::move(record), &texts);
        return;
    }
    makeTexts(record, texts);
    addRecord(std::move(record), nullptr);
}

// The venue, buyer and seller are all looked up under the instrument's route. An unknown venue
// leaves the source as it is, and an unknown buyer or seller becomes an empty text.
void TimeSalesFeed::makeTexts(TimeSales& record, const TradeTexts& texts) {
    record.symbolName = symbolName(texts.symbolId);
    const std::int32_t route = texts.symbolId.routeID();
    if (std::optional<std::string> venue = sourceName(route, texts.lastVenue)) {
        record.source = std::move(*venue);
    }
    if (texts.buyerID) {
        record.buyer = sourceName(route, texts.buyerID).value_or(std::string());
    }
    if (texts.sellerID) {
        record.seller = sourceName(route, texts.sellerID).value_or(std::string());
    }
    if (texts.date >= 0) {
        record.time = tapeTimeText(dateFromMilliseconds(texts.date));
    }
}

// ---- The row step

bool TimeSalesFeed::mergeIntoLastRow(TimeSales& record, const TradeTexts* texts) {
    if (!shoulAggregateColumns || record.type != TimeSalesType::trade) {
        return false;
    }
    // The newest record: the last one waiting, else the table's newest row.
    TimeSales* waiting = pendingRecords.empty() ? nullptr : &pendingRecords.back();
    if (waiting == nullptr && !lastRowItem) {
        return false;
    }
    const TimeSales* last = waiting != nullptr ? waiting : lastRowItem->timeSales();
    // The last record must itself be a trade, so a quote row between two equal prints keeps them
    // in separate rows.
    if (last == nullptr || last->type != TimeSalesType::trade || !record.isSamePrice(last) ||
        last->side != record.side) {
        return false;
    }
    // The time is compared as text, so with HH:mm:ss prints of the same second can merge. A buy
    // needs the same buyer and a sell the same seller. A differing other party becomes "-", which
    // then stays, since it differs from the next name too.
    if (allowBuyerSeller) {
        if (last->time != record.time) {
            return false;
        }
        if (record.side == TradeOperation::buy && last->buyer == record.buyer) {
            if (last->seller != record.seller) {
                record.seller = "-";
            }
        } else if (record.side == TradeOperation::sell && last->seller == record.seller) {
            if (last->buyer != record.buyer) {
                record.buyer = "-";
            }
        } else {
            return false;
        }
    }
    // The new record takes over the old size and then replaces the old record, so 100 followed by
    // 50 shows 150 with the newer print's time and classification. The sum must come first,
    // because `last` may point at the very record that is overwritten below.
    record.size += last->size;
    if (waiting != nullptr) {
        *waiting = std::move(record);
        // The merged record shows the new print's texts.
        const std::size_t at = pendingRecords.size() - 1;
        // A record added by this batch has an entry in the list, which is replaced by the new
        // print's. One that was waiting before the batch has none, so its texts are made now: with
        // textsFrom 3, index 3 uses entry 0, while index 2 is done at once.
        if (batch_ && at >= batch_->textsFrom) {
            batch_->texts[at - batch_->textsFrom] =
                texts != nullptr ? std::optional<TradeTexts>(*texts) : std::nullopt;
        } else if (texts != nullptr) {
            makeTexts(*waiting, *texts);
        }
        return true;
    }
    // A row already in the table has no entry in the batch's list, so nothing later would make its
    // texts.
    if (texts != nullptr) {
        makeTexts(record, *texts);
    }
    lastRowItem->setRecord(std::make_shared<const TimeSales>(std::move(record)));
    // Lets the next flush reload the table even when no record is waiting.
    rowItemUpdated = true;
    // Cells not made yet need no update, as they will be built from the new record when the row is
    // first read.
    if (lastRowItem->cellsMade) {
        lastRowItem->updateCells();
    }
    return true;
}

void TimeSalesFeed::addRecord(TimeSales&& record) { addRecord(std::move(record), nullptr); }

void TimeSalesFeed::addRecord(TimeSales&& record, const TradeTexts* texts) {
    assertOnMainThread();
    if (record.type == TimeSalesType::quote) {
        // A quote without both prices makes no row but still becomes the reference. The NaN side
        // then compares false in the next quote's tick test, so that side gets no tick.
        if (std::isnan(record.bid) || std::isnan(record.ask)) {
            lastL1QuoteObject = std::make_shared<const TimeSales>(std::move(record));
            return;
        }
        if (lastL1QuoteObject) {
            const auto tick = [](double old, double now) {
                return old < now ? TimeSalesQuotePresentType::upTick : TimeSalesQuotePresentType::downTick;
            };
            // Bid and ask are ticked separately, and a side that did not move keeps its default:
            // 1.1000 / 1.1002 followed by 1.1001 / 1.1002 marks the bid upTick and leaves the ask
            // unmarked.
            if (std::fabs(lastL1QuoteObject->bid - record.bid) >= kTapeSamePrice) {
                record.bidPresentType = tick(lastL1QuoteObject->bid, record.bid);
            }
            if (std::fabs(lastL1QuoteObject->ask - record.ask) >= kTapeSamePrice) {
                record.askPresentType = tick(lastL1QuoteObject->ask, record.ask);
            }
        }
        // Copied rather than moved, because the record itself still has to join the waiting ones.
        lastL1QuoteObject = std::make_shared<const TimeSales>(record);
    } else {
        std::shared_ptr<const SymbolInfo> held;
        const std::shared_ptr<const SymbolInfo>& selected = selectedSymbol(held);
        const std::shared_ptr<const Account> account = toolbarAccount();
        if (!selected || !account) {
            return;
        }
        lastSpreadPlanID = account->spreadPlanID;
        // Classified before the merge, so that a merged row carries the newest print's position in
        // the spread.
        const auto [bid, ask] = accountSpread(*selected, *account);
        record.tradePresentType =
            classify(bid, ask, selected->fields().precisionForMinTickSize, record.side, record.price);
        if (mergeIntoLastRow(record, texts)) {
            return;
        }
    }
    // Outside a batch no later pass makes the texts, so they are made before the record is stored.
    if (texts != nullptr && !batch_) {
        makeTexts(record, *texts);
        texts = nullptr;
    }
    pendingRecords.push_back(std::move(record));
    // Every record appended during a batch gets an entry, quotes included with an empty one, to
    // keep the list in step with pendingRecords.
    if (batch_) {
        batch_->texts.push_back(texts != nullptr ? std::optional<TradeTexts>(*texts) : std::nullopt);
    }
    // The flush would cut the oldest: they go now, a limit's worth at a time,
    // before they cost a row (or, in a batch, their texts).
    const std::size_t limit = std::max<std::size_t>(maxNumberOfRows, 1);
    // Erasing from the front shifts all the records behind, so it is done once per limit's worth:
    // with a limit of 1000, reaching 2000 drops the oldest 1000. A limit of 0 counts as 1 here.
    if (pendingRecords.size() >= 2 * limit) {
        const std::size_t dropped = pendingRecords.size() - limit;
        pendingRecords.erase(pendingRecords.begin(),
                             pendingRecords.begin() + static_cast<std::ptrdiff_t>(dropped));
        if (batch_) {
            std::size_t& from = batch_->textsFrom;
            // Dropped records come first from those before the batch, which have no entries. With
            // 2000 records, 1000 dropped and textsFrom 300, the 300 older ones go along with the
            // first 700 entries, and textsFrom becomes 0; with textsFrom 1500 it just falls to
            // 500.
            if (dropped <= from) {
                from -= dropped;
            } else {
                batch_->texts.erase(batch_->texts.begin(),
                                    batch_->texts.begin() + static_cast<std::ptrdiff_t>(dropped - from));
                from = 0;
            }
        }
    }
}

// ---- Flush and emptying

bool TimeSalesFeed::flush(QuickTable& table) {
    assertOnMainThread();
    if (pendingRecords.empty() && !rowItemUpdated) {
        return false;
    }
    RowItems& rows = adapter_->arrayRowItems;
    // Records beyond the limit would be cut at once: only the newest make rows.
    const std::size_t taken = std::min(pendingRecords.size(), maxNumberOfRows);
    std::vector<RowItemPtr> made;
    made.reserve(taken);
    // Walking backwards gives the rows newest first, and the first one made becomes the new merge
    // target. The records are moved from, so pendingRecords is of no use until it is cleared
    // below.
    for (auto record = pendingRecords.rbegin(); record != pendingRecords.rend() && made.size() < taken;
         ++record) {
        // Its cells are made when the table first reads it (draws it).
        std::shared_ptr<TimeSalesRowItem> row =
            adapter_->makeRow(std::make_shared<const TimeSales>(std::move(*record)));
        if (made.empty()) {
            lastRowItem = row;
        }
        made.push_back(std::move(row));
    }
    // The rows the new ones push out go before the new ones come in.
    const std::size_t kept = std::min(rows.size(), maxNumberOfRows - made.size());
    rows.resize(kept);
    rows.insert(rows.begin(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    pendingRecords.clear();
    rowItemUpdated = false;
    // The filter is applied once the rows are in their final order and before the reload, so the
    // table is redrawn from the new content.
    adapter_->applyFilter();
    table.setEmptyContentIsHidden(!rows.empty());
    table.reloadData(false, false, true);
    return true;
}

// Leaves the adapter's rows alone. Without the reset of lastRowItem the next matching print would
// merge into a row the table no longer holds. The time memo may stay, since it depends on the
// moment and the settings and not on the tape.
void TimeSalesFeed::forgetTape() {
    pendingRecords.clear();
    lastRowItem.reset();
    lastL1QuoteObject.reset();
    rowItemUpdated = false;
}

} // namespace quantelo
