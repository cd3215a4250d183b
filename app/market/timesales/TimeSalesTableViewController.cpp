/*
 * Runs the time and sales panel: it takes quotes and prints, passes them to a feed and shows the
 * resulting rows in a table. Arrivals wait in a locked inbox until one posted main-queue task
 * gives them to the feed, and a timer then has the feed flush into the table. The feed also holds
 * the choices that menus and settings change, such as size unit, aggregation and whether quotes
 * are added. A change that already made records cannot follow ends in emptyTable, which starts the
 * tape over.
 */
#include "market/timesales/TimeSalesTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "market/timesales/TimeSalesTableAdapter.h"
#include "messages/QuoteMessages.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "settings/Settings.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

QString tapeText(const char* key) { return QString::fromStdString(localized(key)); }

// The row colours start as pairs, one colour per theme, so that every class
// of row stays readable on its own background under either theme.
KXColor tapePair(const QColor& light, const QColor& dark) {
    // The one-colour form comes first and its dark half is then replaced; currentColor picks
    // between the halves when a cell is drawn.
    KXColor pair(light);
    pair.dark = dark;
    return pair;
}

// Text on the strong tick colours: white on the light theme's deep greens and
// reds, the dark theme's row background on its bright ones.
KXColor tapeInkOnStrong() { return tapePair(Qt::white, themedColor(ColorEntry::quotesBackgrounColor).dark); }

// These three columns decide whether quotes are put on the tape. The two MPID columns are watched
// through tapeQuoteColumns but do not count here, so showing just one of those brings no quotes
// in.
const std::vector<std::string>& tapeLevel1Keys() {
    static const std::vector<std::string> keys{std::string(captionKey(TimeSalesInfoData::bid)),
                                               std::string(captionKey(TimeSalesInfoData::ask)),
                                               std::string(captionKey(TimeSalesInfoData::bidxAsk))};
    return keys;
}

// The columns whose own setting the panel follows.
const std::vector<TimeSalesInfoData>& tapeQuoteColumns() {
    static const std::vector<TimeSalesInfoData> fields{TimeSalesInfoData::bid, TimeSalesInfoData::ask,
                                                       TimeSalesInfoData::askMPID, TimeSalesInfoData::bidMPID,
                                                       TimeSalesInfoData::bidxAsk};
    return fields;
}

bool isLevel1Key(const std::string& identifier) {
    const auto& keys = tapeLevel1Keys();
    return std::find(keys.begin(), keys.end(), identifier) != keys.end();
}

void setCheckedQuietly(QAction* item, bool checked) {
    // Keeps the item from emitting toggled while its tick is set. The earlier block state is put
    // back rather than cleared, so a block the caller had already made survives.
    const bool blocked = item->blockSignals(true);
    item->setChecked(checked);
    item->blockSignals(blocked);
}

} // namespace

// Sets the starting colours and wires adapter and feed together. Members are initialised in the
// order of their declaration, so adapter_ has to stay declared ahead of feed_, which receives it,
// and feed_ ahead of weakFeed_.
TimeSalesTableViewController::TimeSalesTableViewController(const PanelContext& context,
                                                           TimeSalesPanelServices services)
    : TableViewController(context), level1QuoteKeys(tapeLevel1Keys()), aboveAskTextColor(tapeInkOnStrong()),
      aboveAskBackgroundColor(themedColor(ColorEntry::upStickColor)), upTickTextColor(tapeInkOnStrong()),
      upTickBackgroundColor(themedColor(ColorEntry::upStickColor)), downTickTextColor(tapeInkOnStrong()),
      downTickBackgroundColor(themedColor(ColorEntry::downStickColor)), quotesTextColor(Qt::red),
      quotesBackgroundColor(themedColor(ColorEntry::quotesBackgrounColor)),
      atAskTextColor(themedColor(ColorEntry::atAskTextColor)),
      atAskBackgroundColor(themedColor(ColorEntry::quotesBackgrounColor)),
      atBidTextColor(themedColor(ColorEntry::atBidTextColor)),
      atBidBackgroundColor(themedColor(ColorEntry::quotesBackgrounColor)),
      belowBidTextColor(themedColor(ColorEntry::textFieldTextColor)),
      belowBidBackgroundColor(themedColor(ColorEntry::quotesBackgrounColor)),
      betweenSpreadTextColor(tapePair(QColor(0xB9, 0x1C, 0x1C), QColor(0xF7, 0x7F, 0x7F))),
      betweenSpreadBackgroundColor(tapePair(QColor(0xE1, 0xE4, 0xE8), QColor(0x33, 0x39, 0x40))),
      services_(std::move(services)),
      adapter_(std::make_shared<TimeSalesTableAdapter>(services_.forbiddenColumns)),
      feed_(std::make_shared<TimeSalesFeed>(
          [this] {
              // The feed is shared and a task may hold it for a moment, so its sources reach the
              // panel through a guarded pointer and answer null once the panel is gone.
              const QPointer<TimeSalesTableViewController> weak(this);
              TimeSalesFeed::Sources sources;
              sources.selectedSymbol = [weak]() -> std::shared_ptr<const SymbolInfo> {
                  return weak ? weak->selectedSymbol() : nullptr;
              };
              sources.toolbarAccount = [weak]() -> std::shared_ptr<const Account> {
                  return weak ? weak->toolbarAccount() : nullptr;
              };
              // Captures the lookups themselves instead of the panel, so this source needs no
              // check for a panel that has gone.
              sources.dataCache = [lookups = panelContext().lookups]() -> std::shared_ptr<const DataCache> {
                  return lookups.dataCache();
              };
              // Without settings the sizes count as shown in lots; the size choice in
              // timeSalesProperties makes the same assumption.
              sources.showQuantityInLots = [settings = panelContext().settings] {
                  return !settings || settings->showQuantityInLots;
              };
              return sources;
          }(),
          adapter_)),
      weakFeed_(feed_) {
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
    resize(520, 360);
}

TimeSalesTableViewController::~TimeSalesTableViewController() {
    // No quote call reaches the panel from here on; a posted step finds the
    // feed gone.
    stopQuoteUpdates();
    // The settings callback captures this directly, so its handle is dropped while the feed and
    // table it uses still exist.
    observers_.clear();
    // The timer is made in viewDidLoad, so a panel that never loaded its view has none to stop.
    if (updateTimer_ != nullptr) {
        updateTimer_->stop();
    }
    feed_.reset();
}

// ---- View set-up

void TimeSalesTableViewController::viewDidLoad() {
    availableShowTotalDynProperty = false;
    availableAllowAutoResortingDynProperty = false;
    updateTimer_ = new QTimer(this);
    updateTimer_->setInterval(kFlushInterval);
    connect(updateTimer_, &QTimer::timeout, this, [this] { flushTimerFired(); });
    // From now on records reach the table on this beat and not one by one, so a burst of prints
    // costs one table update per interval.
    updateTimer_->start();

    groupByItem->setVisible(false);
    needFilter = false;
    toolBar()->showFilter = false;
    toolBar()->updateFilterVisibility();
    needCount = false;
    showTotalsItem->setVisible(false);

    quickTable()->allowRightMouseSelection = false;
    quickTable()->allowLeftMouseSelection = false;
    // Runs before the menus exist, so it sets the columns' availability and leaves the header menu
    // alone; buildMenus makes that menu further down from the columns as they then stand.
    updateCounterpartyAvailability(selectedSymbol());

    TableViewController::viewDidLoad();

    setName(tapeText(kIdentifier));

    auto* selector = new SelectInstrumentView(panelContext().lookups, this);
    selector->setObjectName(QStringLiteral("TimeSalesInstrumentView"));
    selector->setFixedSize(150, 20);
    const QPointer<TimeSalesTableViewController> weak(this);
    // Asks for the account at each call, so the selector follows a later change of account. No
    // panel or no account gives an empty answer.
    selector->accountIDClosure = [weak]() -> std::optional<std::int64_t> {
        if (!weak) {
            return std::nullopt;
        }
        const AccountPtr account = weak->selectedAccount();
        return account ? std::optional(account->accountID) : std::nullopt;
    };
    selector->setDelegate(this);
    instrumentView = selector;
    // The selector joins the list before layoutItems runs, so that this layout already includes
    // it.
    toolBar()->allViews.push_back(selector);
    toolBar()->hiddenAble = false;
    toolBar()->layoutItems();
    // Shows the instrument and reports it back as chosen.
    selector->setup(selectedSymbolID(), false);

    quickTable()->allowResortColumns = true;
    quickTable()->allowHeaderSelection = false;
    quickTable()->allowAlternativeRows = false;
    setShowTotals(false);
    if (QWidget* empty = quickTable()->emptyContentView()) {
        auto* layout = new QVBoxLayout(empty);
        auto* label = new QLabel(tapeText("panel.emptyText"), empty);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("TimeSalesEmptyLabel"));
        layout->addWidget(label);
    }

    for (const TimeSalesInfoData field : tapeQuoteColumns()) {
        // A column the branding forbids is missing from the dictionary and is passed over. The
        // others report a change of their hidden state to columnHiddenDidChange.
        if (const auto column = adapter_->columnsDictionary.column(std::string(captionKey(field)))) {
            column->setColumnItemDelegate(this, this);
        }
    }
    if (const SymbolPtr symbol = selectedSymbol()) {
        // Replaces the plain title set above, now that an instrument is known.
        setName(titleWithInstrument());
    }
    buildMenus();
    accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));

    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    observers_.push_back(observe(center, Settings::showQuantityDidChangedNotification(),
                                 [this](const Notification&) { quantytiInLotsChangedInPreferences(); }));
}

void TimeSalesTableViewController::buildMenus() {
    tableMenu = new QMenu(this);
    tableMenu->setObjectName(QStringLiteral("TimeSalesTableMenu"));
    aggregateItem = new QAction(tapeText(kAggregateItem), tableMenu);
    aggregateItem->setObjectName(QString::fromLatin1(kAggregateItem));
    aggregateItem->setCheckable(true);
    aggregateItem->setChecked(feed_->shoulAggregateColumns);
    // A click emits triggered, a call of setChecked does not, so copying the setting into the tick
    // cannot come back here as if the user had clicked.
    connect(aggregateItem, &QAction::triggered, this, [this] { aggregateMenuItemClicked(); });
    clearItem = new QAction(tapeText(kClearItem), tableMenu);
    clearItem->setObjectName(QString::fromLatin1(kClearItem));
    connect(clearItem, &QAction::triggered, this, [this] { clearTableViewMenuItemClicked(); });
    tableMenu->addAction(aggregateItem);
    tableMenu->addAction(clearItem);
    tableMenu->addSeparator();
    if (QAction* settings = settingsMenuItem()) {
        tableMenu->addAction(settings);
    }
    rebuildHeaderMenu();
}

// Clears and refills the header menu from the columns in their present order, and so has to run
// again whenever the availability of a column changes.
void TimeSalesTableViewController::rebuildHeaderMenu() {
    QMenu* header = quickTable()->headerMenu();
    header->clear();
    std::vector<std::string> identifiers;
    for (const auto& column : adapter_->columnsDictionary.orderedColumns()) {
        identifiers.push_back(column->identifier);
    }
    quickTable()->buildHeaderMenu(identifiers);
    for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
        // Adding an action that a menu already holds moves it to the end, so an item placed by
        // buildHeaderMenu is left where it is.
        if (item != nullptr && !header->actions().contains(item)) {
            header->addAction(item);
        }
    }
}

// Joins the panel's translated name and the instrument's full symbol name with a space; without an
// instrument the name stands alone.
QString TimeSalesTableViewController::titleWithInstrument() const {
    QString title = tapeText(kIdentifier);
    if (pSelectedSymbol) {
        title += QLatin1Char(' ') + QString::fromStdString(pSelectedSymbol->fullSymbolName());
    }
    return title;
}

void TimeSalesTableViewController::updateRowsCount() {
    TableViewController::updateRowsCount();
    // The title names the instrument, not a count.
    setName(titleWithInstrument());
}

BaseViewController::AccountPtr TimeSalesTableViewController::toolbarAccount() const {
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // The toolbar's account widget shows the main account until the user picks
    // another: without a widget choice the tape reads the main account.
    return workspace ? workspace->toolbarPreferences.widgetAccount(
                           {LocalAccountType::widget, LocalAccountType::primary}, cache.get())
                     : nullptr;
}

// ---- Feed

void TimeSalesTableViewController::flushTimerFired() {
    assertOnMainThread();
    feed_->flush(*quickTable());
}

// Starts the tape over; a new instrument, a reconnect and several settings all end here. The feed
// forgets its state along with the rows, so that both start empty together. The filter runs after
// the list is cleared and the reload after the filter, so the table draws from the emptied list.
void TimeSalesTableViewController::emptyTable() {
    assertOnMainThread();
    feed_->forgetTape();
    adapter_->arrayRowItems.clear();
    adapter_->applyFilter();
    quickTable()->reloadData(false, false, true);
}

void TimeSalesTableViewController::newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) {
    // Other subscription types and empty snapshots stop here, before they take the lock or wake
    // the main queue.
    if (type != KXSubscriptionType::quoteLevel1 || !quote) {
        return;
    }
    // An arrival without a trade is a plain quote; newTrade fills the second part, which is how
    // the two are told apart later.
    arrive({quote, std::nullopt});
}

void TimeSalesTableViewController::newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) {
    arrive({quote, trade});
}

void TimeSalesTableViewController::arrive(TimeSalesFeed::Arrival arrival) {
    // A busy tape brings thousands of prints a second: they wait together and
    // one task takes all that came before it runs.
    bool post = false;
    {
        MutexLock lock(inbox_->mutex);
        inbox_->arrivals.push_back(std::move(arrival));
        // Sets the flag and reads its old value in one step under the lock. If 1000 prints come
        // before the task runs, the first finds false and posts, and the other 999 find true and
        // just join the list.
        post = !std::exchange(inbox_->posted, true);
    }
    if (!post) {
        return;
    }
    // The task holds the inbox and a weak feed but not the panel, so it can still run after the
    // panel is destroyed; it then empties the inbox and does nothing more.
    MainQueue::async([weak = weakFeed_, inbox = inbox_] {
        std::vector<TimeSalesFeed::Arrival> arrivals;
        {
            // The list is taken and the flag cleared under one lock. Were the flag cleared in a
            // later step, a print arriving in between would see true, post no task and wait until
            // some further arrival came after the clearing.
            MutexLock lock(inbox->mutex);
            arrivals.swap(inbox->arrivals);
            inbox->posted = false;
        }
        // The lock is released by now, so callers can go on adding arrivals while the feed works
        // through this batch, which keeps the order of arrival.
        if (const std::shared_ptr<TimeSalesFeed> feed = weak.lock()) {
            feed->received(arrivals);
        }
    });
}

// ---- Instrument and account

void TimeSalesTableViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    // A null choice leaves the present instrument and its tape as they are.
    if (!symbol) {
        return;
    }
    // The old rows go before the new symbol is set, so prints of two instruments do not stand on
    // one tape.
    emptyTable();
    setSelectedSymbol(symbol);
    setName(titleWithInstrument());
    updateCounterpartyAvailability(symbol);
}

void TimeSalesTableViewController::updateSymbolSelector(const SymbolID& symbolID) {
    if (instrumentView) {
        instrumentView->setup(symbolID, false);
    }
}

void TimeSalesTableViewController::showInstrumentLookup() {
    if (instrumentView) {
        instrumentView->rightButtonPressed();
    }
}

// Looks the symbol's route up in the cache by its quoteRouteID and answers yes only for a
// clientShowMode of 1. A missing cache, a symbol without a route, an unknown id and a null entry
// all count as no.
bool TimeSalesTableViewController::counterpartiesReported(const SymbolInfo& symbol) const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!cache || !symbol.route()) {
        return false;
    }
    // Kept in a local because the iterator found below points into it.
    const auto routes = cache->routesDictionary.get();
    const auto found = routes.find(symbol.route()->quoteRouteID);
    return found != routes.end() && found->second && found->second->clientShowMode == 1;
}

// Switches between two layouts: buyer and seller where the route reports counterparties, source
// where it does not. The feed gets the same answer, so that records and columns agree. A null
// symbol changes nothing.
void TimeSalesTableViewController::updateCounterpartyAvailability(
    const std::shared_ptr<const SymbolInfo>& symbol) {
    if (!symbol) {
        return;
    }
    const bool reported = counterpartiesReported(*symbol);
    feed_->allowBuyerSeller = reported;
    const auto apply = [this](TimeSalesInfoData field, bool available) {
        const auto column = adapter_->columnsDictionary.column(std::string(captionKey(field)));
        if (!column) {
            return;
        }
        column->available = available;
        // An available column can still be hidden by its own hiddenCell. With counterparties
        // reported, buyer shows unless its hiddenCell is set, while source is hidden whatever its
        // hiddenCell says.
        column->setHidden(!available || column->hiddenCell);
    };
    apply(TimeSalesInfoData::buyer, reported);
    apply(TimeSalesInfoData::seller, reported);
    apply(TimeSalesInfoData::source, !reported);
    // Null while viewDidLoad makes its early call; after that the header menu has to list the new
    // set of columns.
    if (tableMenu != nullptr) {
        rebuildHeaderMenu();
    }
    quickTable()->layoutColumns();
    quickTable()->update();
}

void TimeSalesTableViewController::updateAfterReconnect() {
    TableViewController::updateAfterReconnect();
    emptyTable();
}

void TimeSalesTableViewController::accountLinkChanged() {
    TableViewController::accountLinkChanged();
    const AccountPtr account = toolbarAccount();
    if (account) {
        setSelectedAccount(account);
    }
    // Rows are kept when the new account has the spread plan the feed last used. If that was plan
    // 7, moving to another account on plan 7 keeps the tape, and moving to one on plan 9 empties
    // it, as does having no account.
    if (!account || account->spreadPlanID != feed_->lastSpreadPlanID) {
        emptyTable();
    }
}

void TimeSalesTableViewController::changeColorTheme() {
    TableViewController::changeColorTheme();
    if (instrumentView) {
        QPalette palette = instrumentView->palette();
        palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::ecBackgroundColor));
        instrumentView->setPalette(palette);
        instrumentView->update();
    }
}

// ---- Menus and columns

void TimeSalesTableViewController::aggregateMenuItemClicked() {
    // The item's own toggle has flipped its tick already.
    feed_->shoulAggregateColumns = aggregateItem->isChecked();
}

void TimeSalesTableViewController::clearTableViewMenuItemClicked() { emptyTable(); }

void TimeSalesTableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& /*rows*/,
                                                              const QInputEvent* /*event*/) {
    // The right selection is cleared first, so that no row stays marked under the menu, whose
    // entries concern the whole tape.
    table.renderer().clearRightSelection();
    tableMenu->popup(QCursor::pos());
}

void TimeSalesTableViewController::quickTableColumnVisibilityChanged(QuickTable& /*table*/, QAction* item) {
    // The item's data carries the column's identifier. Changes to columns other than bid, ask and
    // bidxAsk do not affect which records are taken in.
    if (item == nullptr || !isLevel1Key(item->data().toString().toStdString())) {
        return;
    }
    if (item->isChecked()) {
        // Applies to quotes the feed handles from here on; nothing here brings back earlier ones.
        feed_->shouldAddLevel1Quote = true;
        return;
    }
    // The items to compare are in the item's own submenu if it has one, otherwise in the header
    // menu.
    const QList<QAction*> items =
        item->menu() != nullptr ? item->menu()->actions() : quickTable()->headerMenu()->actions();
    // One ticked level 1 column is enough to keep the quotes: hiding bid while ask is still shown
    // changes nothing, and hiding ask as well goes on to remove them.
    const bool anyShown = std::any_of(items.begin(), items.end(), [](const QAction* other) {
        return isLevel1Key(other->data().toString().toStdString()) && other->isChecked();
    });
    if (anyShown) {
        return;
    }
    feed_->shouldAddLevel1Quote = false;
    // Quotes still waiting have to go as well as those in the table, or the next flush would add
    // them after the rows were cleaned out.
    std::erase_if(feed_->pendingRecords,
                  [](const TimeSales& record) { return record.type == TimeSalesType::quote; });
    // Removes quote rows only; prints stay, and so does a row that has no tape record.
    erase_if(adapter_->arrayRowItems, [](const RowItemPtr& row) {
        const TimeSales* record = TimeSalesRowItem::timeSalesOf(*row);
        return record != nullptr && record->type == TimeSalesType::quote;
    });
    adapter_->applyFilter();
    quickTable()->reloadData(false, false, true);
}

// Works the answer out from the columns themselves, not from menu ticks, so it also holds when a
// column is hidden by other means than the menu. It only sets what the feed adds next and leaves
// rows already on the tape in place.
void TimeSalesTableViewController::columnHiddenDidChange(ColumnItem& column, bool isHidden) {
    quickTable()->columnHiddenChanged(column, isHidden);
    bool shown = false;
    for (const std::string& key : level1QuoteKeys) {
        // A forbidden column is not found and so counts as not shown.
        if (const auto level1 = adapter_->columnsDictionary.column(key); level1 && !level1->hidden) {
            shown = true;
        }
    }
    feed_->shouldAddLevel1Quote = shown;
}

// Chooses the colours of one cell. A print is coloured by where it traded against the quote, the
// same in every column, while a quote stands out only in a bid or ask cell whose price has ticked.
TableViewController::CellColors
TimeSalesTableViewController::quickTableCellColors(QuickTable& /*table*/, ColumnItem& column, RowItem& row) {
    // The column's own colours are set to alpha 0 here; the colours meant for the cell are the
    // pair returned at the end.
    column.textColor = KXColor(QColor(0, 0, 0, 0));
    column.backgroundColor = KXColor(QColor(0, 0, 0, 0));
    // The quote pair is the fallback: it serves quotes without a tick, prints of type none and
    // rows without a tape record.
    const KXColor* text = &quotesTextColor;
    const KXColor* back = &quotesBackgroundColor;
    // Keeps the addresses of what it is given, so it may be passed the panel's colour fields but
    // not temporaries, which would be gone before the return reads them.
    const auto pick = [&](const KXColor& t, const KXColor& b) {
        text = &t;
        back = &b;
    };
    if (const TimeSales* record = TimeSalesRowItem::timeSalesOf(row)) {
        if (record->type == TimeSalesType::trade) {
            switch (record->tradePresentType) {
            case TimeSalesTradePresentType::none: break;
            case TimeSalesTradePresentType::aboveAsk: pick(aboveAskTextColor, aboveAskBackgroundColor); break;
            case TimeSalesTradePresentType::atAsk: pick(atAskTextColor, atAskBackgroundColor); break;
            case TimeSalesTradePresentType::atBid: pick(atBidTextColor, atBidBackgroundColor); break;
            case TimeSalesTradePresentType::belowBid: pick(belowBidTextColor, belowBidBackgroundColor); break;
            case TimeSalesTradePresentType::betweenSpread:
                pick(betweenSpreadTextColor, betweenSpreadBackgroundColor);
                break;
            }
        } else {
            // Stays empty in every column but bid and ask. An empty optional equals neither upTick
            // nor downTick, so those cells keep the quote pair.
            std::optional<TimeSalesQuotePresentType> tick;
            if (column.identifier == captionKey(TimeSalesInfoData::ask)) {
                tick = record->askPresentType;
            } else if (column.identifier == captionKey(TimeSalesInfoData::bid)) {
                tick = record->bidPresentType;
            }
            if (tick == TimeSalesQuotePresentType::upTick) {
                pick(upTickTextColor, upTickBackgroundColor);
            } else if (tick == TimeSalesQuotePresentType::downTick) {
                pick(downTickTextColor, downTickBackgroundColor);
            }
        }
    }
    // Resolved at each call, so a theme change shows at the next drawing without touching the
    // stored pairs.
    return {text->currentColor(), back->currentColor()};
}

// ---- Size unit

void TimeSalesTableViewController::applySizeUnitToRows() {
    // Puts shown and waiting records into the feed's present unit without emptying the tape. The
    // stored size does not change, only the flag: with a lot of 100, a print of 300 goes from 3 to
    // 300 when lots are turned off.
    const bool inLots = feed_->showInLots();
    const auto apply = [inLots](TimeSalesRowItem& row) {
        const TimeSales* record = row.timeSales();
        if (record == nullptr || record->showInLots == inLots) {
            return;
        }
        // Row records are shared and const, so the row gets a changed copy in place of the old one
        // and other holders of the old record see no change.
        auto copy = std::make_shared<TimeSales>(*record);
        copy->showInLots = inLots;
        row.setRecord(std::move(copy));
        // The cells still show the old unit until they read the new record.
        row.updateCells();
    };
    for (const RowItemPtr& row : adapter_->arrayRowItems) {
        if (auto* tape = dynamic_cast<TimeSalesRowItem*>(row.get())) {
            apply(*tape);
        }
    }
    // Waiting records are still the feed's own values and can be changed in place. Skipped here,
    // they would enter the table at the next flush in the old unit.
    for (TimeSales& record : feed_->pendingRecords) {
        record.showInLots = inLots;
    }
}

// Handles a change of the application-wide setting. Rows are converted and kept, unlike a change
// of the panel's own size choice, which also empties the tape.
void TimeSalesTableViewController::quantytiInLotsChangedInPreferences() {
    applySizeUnitToRows();
    quickTable()->reloadIfNeeded();
}

// ---- Settings

DynPropertyList TimeSalesTableViewController::timeSalesProperties(bool isDefault) {
    // Starts from the table's general properties, drops those the tape does not use and appends
    // its own. The handlers write straight to the panel or its feed, so an edit takes effect at
    // once.
    DynPropertyList properties = tableProperties(isDefault);
    QuickTable& table = *quickTable();
    const std::vector<std::shared_ptr<DynProperty>> unwanted{
        table.alternativeRowDynProperty, table.selectedRowDynProperty, table.rightClickColorsDynProperty,
        table.totalColorsDynProperty};
    // Null entries are dropped here too, which covers a general property that was not made.
    std::erase_if(properties, [&unwanted](const std::shared_ptr<DynProperty>& property) {
        return !property || std::find(unwanted.begin(), unwanted.end(), property) != unwanted.end() ||
               property->key == std::optional<std::string>("property.ShowTotals");
    });
    // Takes over the selector's instrument first, because the counterparties property further down
    // depends on the panel's symbol.
    if (instrumentView && instrumentView->selectedSymbol()) {
        setSelectedSymbol(instrumentView->selectedSymbol());
    }

    // The property handlers can outlive the panel, so each one checks this pointer before it
    // touches anything.
    const QPointer<TimeSalesTableViewController> weak(this);
    using G = EPropertyGroupID;
    using S = EPropertySubGroupID;
    const auto viewInit = [](const char* key) {
        return DynProperty::localizedInit(key, key, std::nullopt, G::view, S::view);
    };

    auto timeFormat = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{TimeSalesFeed::kTimeFormat, TimeSalesFeed::kTimeFormatWithMilliseconds},
        selectedTimeFormatIndex, viewInit("panel.time&sales.TimeFormat"), [weak](int position) {
            // The two positions match the two formats listed above; any other is ignored and the
            // present format stays.
            if (!weak || position < 0 || position > 1) {
                return;
            }
            weak->selectedTimeFormatIndex = position;
            weak->feed_->timeFormat =
                position == 0 ? TimeSalesFeed::kTimeFormat : TimeSalesFeed::kTimeFormatWithMilliseconds;
            // A record holds its time as finished text, so existing rows cannot be put into the
            // new format and the tape starts over.
            weak->emptyTable();
        });
    timeFormat->priority = 900;
    properties.push_back(timeFormat);

    const bool appInLots = !panelContext().settings || panelContext().settings->showQuantityInLots;
    // The first entry names what the general setting means at present, lots or real size. The
    // order has to match the numbers of SizeInType, because the current choice is cast to an index
    // and the chosen position is read back as a raw value.
    const std::vector<std::string> sizeKeys{appInLots ? "MDLotsMode.General.lots"
                                                      : "MDLotsMode.General.realSize",
                                            "panel.TimeSales.sizeIn.Lots", "panel.TimeSales.sizeIn.RealSize"};
    std::vector<std::string> sizeTexts;
    for (const std::string& key : sizeKeys) {
        sizeTexts.push_back(localized(key));
    }
    auto sizeIn = std::make_shared<PopUpDynProperty>(
        std::move(sizeTexts), static_cast<int>(feed_->currentSizeIn), viewInit("panel.TimeSales.sizeIn"),
        [weak](int position) {
            if (!weak) {
                return;
            }
            // A position that matches no size type falls back to the general setting.
            weak->feed_->currentSizeIn =
                TimeSalesFeed::sizeInTypeFromRaw(position).value_or(SizeInType::generalSettings);
            weak->applySizeUnitToRows();
            weak->emptyTable();
        });
    sizeIn->itemKeys = sizeKeys;
    sizeIn->priority = 900;
    properties.push_back(sizeIn);

    auto decimals = std::make_shared<BoolStripeDynProperty>(
        feed_->roundSizePrecision, feed_->sizePrecision, 0, viewInit("property.RoundedLotsPrecision"),
        [weak](bool checked, std::int64_t number) {
            if (!weak) {
                return;
            }
            weak->feed_->roundSizePrecision = checked;
            // Limited to 0 through 8 while still 64 bits wide, so the cast to int cannot cut off a
            // large number: 12 becomes 8 and -3 becomes 0. With the box cleared the precision is 0
            // whatever number was given.
            weak->feed_->sizePrecision =
                checked ? static_cast<int>(std::clamp<std::int64_t>(number, 0, 8)) : 0;
            // Each record carries its own precision, so rows made earlier would go on showing the
            // old decimals beside the new ones.
            weak->emptyTable();
        });
    decimals->maxValue = 8;
    decimals->priority = 900;
    properties.push_back(decimals);

    auto aggregate = std::make_shared<BoolDynProperty>(
        feed_->shoulAggregateColumns, viewInit("panel.time&sales.Aggregate"), [weak](bool value) {
            if (!weak) {
                return;
            }
            // The menu item and this property set the same flag. The property also updates the
            // item's tick, if the menu exists, and does so quietly so that the change is not
            // announced a second time.
            weak->feed_->shoulAggregateColumns = value;
            if (weak->aggregateItem != nullptr) {
                setCheckedQuietly(weak->aggregateItem, value);
            }
        });
    aggregate->priority = 900;
    properties.push_back(aggregate);

    // Holds properties by reference, so it may be used only within this call and must not be
    // stored in a handler.
    const auto label = [&properties](const char* key, int priority) {
        auto heading = std::make_shared<LabelDynProperty>(localized(key), G::colors, S::colors);
        heading->priority = priority;
        properties.push_back(heading);
    };
    label("panel.TimeSales.TableColors", 1000);
    label("panel.TimeSales.QuoteColors", 700);

    // Offered only for an instrument whose route reports counterparties, the same test that shows
    // the buyer and seller columns.
    if (pSelectedSymbol && counterpartiesReported(*pSelectedSymbol)) {
        auto counterparties = std::make_shared<BoolDynProperty>(
            feed_->shouldCheckCounterparties,
            viewInit("panel.TimeSales.ShowOnlyTradesWithDifferentCounterparties"), [weak](bool value) {
                if (!weak) {
                    return;
                }
                weak->feed_->shouldCheckCounterparties = value;
                weak->quickTable()->layoutColumns();
                weak->quickTable()->update();
            });
        counterparties->priority = 800;
        properties.push_back(counterparties);
    }

    // Pointers to members let one function serve all eight colour pairs: the same pointer reads
    // the starting colour here and names the field the handler writes later.
    const auto colours = [&](const char* key, KXColor TimeSalesTableViewController::*textField,
                             KXColor TimeSalesTableViewController::*backField) {
        auto property = std::make_shared<ColorDoubleDynProperty>(
            this->*textField, this->*backField, key, "property.textColor", "property.backColor", std::nullopt,
            G::colors, S::colors,
            [weak, textField](const std::optional<KXColor>& value) {
                // A cleared colour is ignored, so the field always keeps a usable one.
                if (!weak || !value) {
                    return;
                }
                weak->*textField = *value;
                weak->quickTable()->layoutColumns();
                weak->quickTable()->update();
            },
            [weak, backField](const std::optional<KXColor>& value) {
                if (!weak || !value) {
                    return;
                }
                weak->*backField = *value;
                weak->quickTable()->update();
            });
        property->priority = 700;
        properties.push_back(property);
    };
    using P = TimeSalesTableViewController;
    colours("panel.TimeSales.UpTick", &P::upTickTextColor, &P::upTickBackgroundColor);
    colours("panel.TimeSales.DownTick", &P::downTickTextColor, &P::downTickBackgroundColor);
    // This pair also colours prints whose type is none, since quickTableCellColors falls back to
    // it.
    colours("panel.TimeSales.Quotes", &P::quotesTextColor, &P::quotesBackgroundColor);
    label("panel.TimeSales.PrintColors", 700);
    colours("panel.TimeSales.AboveAsk", &P::aboveAskTextColor, &P::aboveAskBackgroundColor);
    colours("panel.TimeSales.AtAsk", &P::atAskTextColor, &P::atAskBackgroundColor);
    colours("panel.TimeSales.AtBid", &P::atBidTextColor, &P::atBidBackgroundColor);
    colours("panel.TimeSales.BelowBid", &P::belowBidTextColor, &P::belowBidBackgroundColor);
    colours("panel.TimeSales.BetweenSpread", &P::betweenSpreadTextColor, &P::betweenSpreadBackgroundColor);
    return properties;
}

// ---- Registration

bool registerTimeSalesPanel(PanelRegistry& registry) {
    PanelFactory factory;
    // Called for each panel, not once at registration, so a panel gets the forbidden columns as
    // the branding has them when the panel is made.
    const auto services = [] {
        TimeSalesPanelServices made;
        made.forbiddenColumns = KXBrandingSettings::shared().forbiddenTimeSalesColumns;
        return made;
    };
    factory.makeNew = [services](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        return std::make_unique<TimeSalesTableViewController>(context, services());
    };
    // A saved panel is built just like a new one and then handed to decodedPanel with its stored
    // object, so it has the same columns and defaults to start from.
    factory.decode = [services](const PanelContext& context,
                                const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<TimeSalesTableViewController>(context, services()), object);
    };
    return registry.registerPanel(TimeSalesTableViewController::kRegistryName, std::move(factory));
}

} // namespace quantelo
