/*
 * Lists the instruments of a data cache in a table and keeps their price cells current.
 * SymbolsAdapter builds the columns and rows, and the panel then subscribes the symbol of each
 * row, so only rows loaded by that time are covered. The quote side touches no row and no table:
 * it collects symbol IDs in arrived_ and posts a task to the main queue. That task takes the whole
 * set and looks up the matching rows. Both sides share arrived_ and wakeUpPosted_ under
 * arrivedMutex_.
 */
#include "TestSymbolsPanel.h"

#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/panel/PanelQuoteListener.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <cmath>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quantelo::test {

namespace {

class ListedSymbolRow : public RowItem {
public:
    using RowItem::RowItem;
    // loadRows builds these rows from SymbolInfo objects, which is what makes the unchecked cast
    // valid.
    const SymbolInfo* symbolObject() const override { return static_cast<const SymbolInfo*>(object.get()); }
};

const SymbolInfo& symbolOfRow(const RowItem& row) {
    return *static_cast<const SymbolInfo*>(row.object.get());
}

// The getter comes in as a member pointer, so one function serves all three price columns. A
// missing quote and a NaN price both give no value, while a price of 0 stays a value.
std::optional<double> symbolsPanelPrice(const RowItem& row, double (Quote::*price)() const) {
    const QuoteSnapshot quote = symbolOfRow(row).quote();
    if (!quote) {
        return std::nullopt;
    }
    const double value = ((*quote).*price)();
    return std::isnan(value) ? std::nullopt : std::optional(value);
}

} // namespace

void SymbolsAdapter::createColumns() {
    auto name = std::make_shared<ColumnItem>("panel.watchlist.Instrument", false, true, Qt::AlignLeft,
                                             ColumnFilterType::none, false);
    name->width = 160;
    name->stringValue = [](const RowItem& row) -> std::optional<std::string> {
        const auto& instrument = symbolOfRow(row).instrument();
        return instrument ? std::optional(instrument->name) : std::nullopt;
    };
    columnsDictionary.append(name);
    const std::pair<const char*, double (Quote::*)() const> prices[] = {
        {"panel.watchlist.Bid", &Quote::realBid},
        {"panel.watchlist.Ask", &Quote::realAsk},
        {"panel.watchlist.Last", &Quote::lastPrice},
    };
    for (const auto& [identifier, price] : prices) {
        auto column = std::make_shared<DecimalColumnItem>(identifier, false, true, Qt::AlignRight,
                                                          ColumnFilterType::none, false);
        column->width = 100;
        column->coloringMode = ColoringMode::difference;
        // The member pointer is copied into the lambda, because the column outlives the local
        // array it comes from.
        column->realValue = [price = price](const RowItem& row) { return symbolsPanelPrice(row, price); };
        columnsDictionary.append(column);
    }
}

void SymbolsAdapter::loadRows() {
    // Starting from empty makes a repeated load replace the list instead of extending it. Without
    // a cache or its dictionary the list stays empty, and the filter is still applied.
    arrayRowItems.clear();
    const std::shared_ptr<DataCache> cache = lookups_.dataCache();
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    if (symbols) {
        // A continuous key shares its symbol with the symbol's own key: each
        // instrument is listed once.
        std::set<const SymbolInfo*> listed;
        for (const auto& symbol : symbols->allValues()) {
            // Identity decides, not the name: insert reports false for a pointer seen before, so
            // the first key of an instrument sets its place. Null entries are passed over.
            if (symbol && listed.insert(symbol.get()).second) {
                arrayRowItems.push_back(RowItem::make<ListedSymbolRow>(&columnsDictionary, symbol));
            }
        }
    }
    applyFilter();
}

TestSymbolsPanel::TestSymbolsPanel(const PanelContext& context) : TableViewController(context) {
    adapter = std::make_shared<SymbolsAdapter>(context.lookups);
    adapter->setUp();
    quickTable()->setAdapter(adapter);
    resize(560, 360);
}

TestSymbolsPanel::~TestSymbolsPanel() {
    *alive_ = false;
    // The listener was built with a plain pointer to this panel, so it is detached while the panel
    // still exists. It is null when nothing was ever subscribed.
    if (listener_) {
        listener_->detach();
        quoteStore().scheduleSubscriptionUpdate();
    }
    stopQuoteUpdates();
}

void TestSymbolsPanel::viewDidLoad() {
    TableViewController::viewDidLoad();
    setName("Symbols");
    subscribeListedInstruments();
    quickTable()->reloadData(true, false, true);
}

void TestSymbolsPanel::subscribeListedInstruments() {
    // One listener serves the panel's whole life: later runs subscribe with the same object, and
    // the destructor has just one to detach.
    if (!listener_) {
        listener_ = std::make_shared<PanelQuoteListener>(this);
    }
    PanelQuoteStore& store = quoteStore();
    for (const auto& row : adapter->arrayRowItems) {
        store.subscribe(KXSubscriptionType::quoteLevel1, symbolOfRow(*row).symbolID(), listener_);
    }
}

void TestSymbolsPanel::updateSubscriptions() {
    ++subscriptionUpdates;
    TableViewController::updateSubscriptions();
    subscribeListedInstruments();
}

void TestSymbolsPanel::newQuote(const QuoteSnapshot& quote, KXSubscriptionType /*type*/) {
    quoteArrived(quote);
}

void TestSymbolsPanel::quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType /*type*/) {
    quoteArrived(quote);
}

void TestSymbolsPanel::quoteArrived(const QuoteSnapshot& quote) {
    ++quotesHeard;
    bool post = false;
    {
        MutexLock lock(arrivedMutex_);
        if (const std::shared_ptr<const SymbolInfo> symbol = quote ? quote->symbol() : nullptr) {
            // The set merges repeated quotes. If three quotes for two symbols arrive before the
            // main thread runs, two IDs are kept and only the first quote posts a task.
            arrived_.insert(symbol->symbolID());
        }
        // exchange returns the old flag, so post is true just for the call that turns it from
        // false to true. A quote without a symbol adds no ID but still passes through here.
        post = !std::exchange(wakeUpPosted_, true);
    }
    if (!post) {
        return;
    }
    // The panel goes on the main thread, where this runs: a live flag is enough.
    const std::weak_ptr<bool> alive = alive_;
    MainQueue::async([alive, this] {
        if (!alive.expired()) {
            applyArrivedQuotes();
        }
    });
}

void TestSymbolsPanel::applyArrivedQuotes() {
    assertOnMainThread();
    std::unordered_set<SymbolID> arrived;
    {
        MutexLock lock(arrivedMutex_);
        // The set is emptied and the flag cleared under one lock. A quote noted before this
        // belongs to the current batch, and one noted after it finds the flag false and posts
        // again. Clearing the flag in a separate, later step could leave an ID waiting with no
        // task posted.
        arrived.swap(arrived_);
        wakeUpPosted_ = false;
    }
    std::vector<RowItemPtr> changed;
    for (const auto& row : adapter->arrayRowItems) {
        if (arrived.contains(symbolOfRow(*row).symbolID())) {
            changed.push_back(row);
        }
    }
    // Quotes may concern symbols that no row shows; then the table is left alone.
    if (changed.empty()) {
        return;
    }
    // Counted before the vector is moved away in the next call.
    rowsRefreshed += static_cast<int>(changed.size());
    quickTable()->reloadRowsIfNeeded(std::move(changed));
    // A sort by a price column follows the new prices.
    if (!quickTable()->sortDescriptor().key.empty()) {
        quickTable()->reloadData(true, false, true);
    }
}

} // namespace quantelo::test
