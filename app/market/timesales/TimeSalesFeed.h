#pragma once

// The feed of the time and sales panel: turns the level 1 quotes and trade
// prints of the panel's instrument into tape rows. A quote row is ticked
// against the last quote seen (bid and ask up or down); a trade row is
// classified by where its price lies against the rounded spread of the
// toolbar account's plan; consecutive prints of one price and side may merge
// into one row; a counterparty filter may drop prints. New rows wait until the
// next flush, which puts them at the top of the table, newest first, and
// keeps the table at its row limit. A record waits as a plain value: rows
// (and their cells) are made at the flush, and only for the records the
// table keeps.
//
// Main thread only: the panel's quote callbacks post copies of what they
// receive here, a batch at a time, and the flush timer runs on the main
// thread too.

#include "instruments/Quote.h"
#include "messages/QuoteMessages.h"
#include "trading/TimeSales.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class DataCache;
class LiveQuote;
class QuickTable;
class SymbolInfo;
class TimeSalesRowItem;
class TimeSalesTableAdapter;

class TimeSalesFeed {
public:
    // The unit of sizes: the application setting, lots or units (raw 0 to 2).
    enum class SizeInType : int { generalSettings = 0, lots = 1, realSize = 2 };
    // None for a raw value outside 0 to 2.
    static std::optional<SizeInType> sizeInTypeFromRaw(int raw);

    // The time formats offered, by position.
    static constexpr const char* kTimeFormat = "HH:mm:ss";
    static constexpr const char* kTimeFormatWithMilliseconds = "HH:mm:ss:ms";

    // What the feed reads of its panel and session. An empty member gives
    // nothing: no instrument, no account, no data cache, quantities in units.
    struct Sources {
        std::function<std::shared_ptr<const SymbolInfo>()> selectedSymbol;
        std::function<std::shared_ptr<const Account>()> toolbarAccount;
        std::function<std::shared_ptr<const DataCache>()> dataCache;
        // The application setting that shows quantities in lots.
        std::function<bool()> showQuantityInLots;
    };

    TimeSalesFeed(Sources sources, std::shared_ptr<TimeSalesTableAdapter> adapter);
    ~TimeSalesFeed();

    // ---- Settings the panel keeps here
    bool shouldAddLevel1Quote = false;
    bool shouldCheckCounterparties = false;
    bool shoulAggregateColumns = false;
    bool allowBuyerSeller = false;
    SizeInType currentSizeIn = SizeInType::generalSettings;
    bool roundSizePrecision = false;
    int sizePrecision = 0;
    std::string timeFormat = kTimeFormat;
    std::size_t maxNumberOfRows = 1000;

    // ---- State
    std::int64_t lastSpreadPlanID = 0;
    // The last quote seen, which the next quote row is ticked against.
    std::shared_ptr<const TimeSales> lastL1QuoteObject;
    // The newest row of the table, which a matching print merges into
    // while no record waits.
    std::shared_ptr<TimeSalesRowItem> lastRowItem;
    // Records made since the last flush, oldest first; never more than twice
    // the row limit (the flush keeps the newest, up to the limit: the others
    // would be cut all the same).
    std::vector<TimeSales> pendingRecords;
    bool rowItemUpdated = false;

    // ---- The steps
    // What the quote callbacks hand over: a level 1 quote, or a trade print
    // with the quote it changed.
    struct Arrival {
        QuoteSnapshot quote;
        std::optional<Level3QuoteMessage> trade;
    };
    // A batch of arrivals, oldest first, through quoteReceived and
    // tradeReceived; the panel's instrument, account and data cache are
    // read once for the batch.
    void received(const std::vector<Arrival>& arrivals);
    // A level 1 quote of an instrument: a quote row when quote rows are on,
    // the quote is of the panel's instrument and differs from the newest row.
    void quoteReceived(const QuoteSnapshot& quote);
    // A trade print with the quote it changed: a trade row, or a merge into
    // the newest one.
    void tradeReceived(const QuoteSnapshot& quote, const Level3QuoteMessage& trade);
    // Classifies the record and makes its row (or merges it).
    void addRecord(TimeSales&& record);
    // The rows made since the last flush go to the top of the table, newest
    // first, and the table is cut to its row limit; true when the table
    // changed (a merged row refreshed counts too).
    bool flush(QuickTable& table);
    // After the table was emptied: the rows made since the last flush, the
    // merge target and the tick reference go too, so that nothing of the
    // old tape reaches the new one.
    void forgetTape();

    // ---- Rules
    // Whether new records show sizes in lots.
    bool showInLots() const;
    // The size decimals of a new record.
    int recordSizePrecision() const;
    // The time text of a moment in the chosen format.
    static std::string timeText(Date moment, const std::string& format);
    // The same, remembering the last text: the prints of a second share it.
    const std::string& tapeTimeText(Date moment);
    // Where a print lies against the spread: the bid and ask rounded to the
    // instrument's price precision, then the side table (NaN prices: none).
    static TimeSalesTradePresentType classify(double bid, double ask, int precision, TradeOperation side,
                                              double price);
    // The newest record of the tape: the last row made since the flush, else
    // the table's first row; none when both are empty.
    const TimeSales* newestRecord() const;

private:
    // What a trade record's texts are made from: its names and time, made
    // only for the records the tape keeps (see received).
    struct TradeTexts {
        SymbolID symbolId;
        std::optional<std::int16_t> lastVenue;
        std::optional<std::int16_t> buyerID;
        std::optional<std::int16_t> sellerID;
        std::int64_t date = -1;
    };
    // What a batch reads once.
    struct BatchLookups {
        std::shared_ptr<const SymbolInfo> selected;
        std::shared_ptr<const Account> account;
        std::shared_ptr<const DataCache> cache;
        // The name of the last instrument named in the batch.
        std::optional<SymbolID> namedID;
        std::string name;
        // The settings the time texts depend on.
        std::string locale;
        std::string zone;
        // The account's bid and ask of the last quote read, and the slot's
        // count of writes before it was read.
        const LiveQuote* spreadLive = nullptr;
        std::uint64_t spreadWrites = 0;
        std::int64_t spreadAccountID = 0;
        double bid = Quote::kNaN;
        double ask = Quote::kNaN;
        // The texts still to make of the records waiting from index
        // `textsFrom` on, one entry each (none: made already). The records
        // the batch's own trimming drops never get theirs.
        std::size_t textsFrom = 0;
        std::vector<std::optional<TradeTexts>> texts;
    };
    // The last time text made and what it depends on.
    struct TimeTextMemo {
        bool valid = false;
        std::int64_t key = 0;
        std::string format;
        std::string locale;
        std::string zone;
        std::string text;
    };

    std::shared_ptr<const SymbolInfo> selectedSymbol() const;
    std::shared_ptr<const Account> toolbarAccount() const;
    std::shared_ptr<const DataCache> dataCache() const;
    std::string symbolName(const SymbolID& symbolID);
    // The account's bid and ask of the instrument's quote of the moment.
    std::pair<double, double> accountSpread(const SymbolInfo& symbol, const Account& account);
    TimeSales newRecord() const;
    std::optional<std::string> sourceName(std::int32_t routeID, std::optional<std::int16_t> sourceID) const;
    // `texts`: the record's texts, still to make (none: made).
    bool mergeIntoLastRow(TimeSales& record, const TradeTexts* texts);
    void addRecord(TimeSales&& record, const TradeTexts* texts);
    void makeTexts(TimeSales& record, const TradeTexts& texts);
    // The panel's instrument without a copy while a batch runs (else kept in `held`).
    const std::shared_ptr<const SymbolInfo>& selectedSymbol(std::shared_ptr<const SymbolInfo>& held) const;

    Sources sources_;
    std::shared_ptr<TimeSalesTableAdapter> adapter_;
    // Set while a batch runs.
    std::optional<BatchLookups> batch_;
    TimeTextMemo timeMemo_;
};

} // namespace quantelo
