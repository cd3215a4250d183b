#pragma once

// The feed of the time and sales panel: turns the level 1 quotes and trade
// prints of the panel's instrument into tape rows. A quote row is ticked
// against the last quote seen (bid and ask up or down); a trade row is
// classified by where its price lies against the rounded spread of the
// toolbar account's plan; consecutive prints of one price and side may merge
// into one row; a counterparty filter may drop prints. New rows wait until the
// next flush, which puts them at the top of the table, newest first, and
// keeps the table at its row limit.
//
// Main thread only: the panel's quote callbacks post copies of what they
// receive here, and the flush timer runs on the main thread too.

#include "instruments/Quote.h"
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
class Level3QuoteMessage;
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
    // The newest row made, which a matching print merges into.
    std::shared_ptr<TimeSalesRowItem> lastRowItem;
    // Rows made since the last flush, oldest first.
    std::vector<std::shared_ptr<TimeSalesRowItem>> tempRowItems;
    bool rowItemUpdated = false;

    // ---- The steps
    // A level 1 quote of an instrument: a quote row when quote rows are on,
    // the quote is of the panel's instrument and differs from the newest row.
    void quoteReceived(const QuoteSnapshot& quote);
    // A trade print with the quote it changed: a trade row, or a merge into
    // the newest one.
    void tradeReceived(const QuoteSnapshot& quote, const Level3QuoteMessage& trade);
    // Classifies the record and makes its row (or merges it).
    void addRecord(TimeSales record);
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
    // Where a print lies against the spread: the bid and ask rounded to the
    // instrument's price precision, then the side table (NaN prices: none).
    static TimeSalesTradePresentType classify(double bid, double ask, int precision, TradeOperation side,
                                              double price);
    // The newest record of the tape: the last row made since the flush, else
    // the table's first row; none when both are empty.
    const TimeSales* newestRecord() const;

private:
    TimeSales newRecord() const;
    std::optional<std::string> sourceName(std::int32_t routeID, std::optional<std::int16_t> sourceID) const;
    bool mergeIntoLastRow(TimeSales& record);

    Sources sources_;
    std::shared_ptr<TimeSalesTableAdapter> adapter_;
};

} // namespace quantelo
