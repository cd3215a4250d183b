/*
 * Runs a panel that shows an instrument's order book as a table, with a level 1 strip, a position
 * strip and an order bar around it. Quote callbacks and main-thread changes post work to one
 * serial queue, where BookState and its book live. While the panel is shown, a timer on that queue
 * refreshes the book, and a finished result returns over the main queue to applyBook, which feeds
 * the series and the renderer and redraws. The same class builds the settings list, the column
 * menu, the hot key orders and the Tab focus chain; the chain is rebuilt whenever the order bar's
 * rows are.
 */
#include "market/level2/MarketDepthTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/datasource/DataSourceParentView.h"
#include "controls/inputs/EventMonitor.h"
#include "controls/inputs/FocusChainLink.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/keys/HotKeyAction.h"
#include "controls/views/LabelWithViewStack.h"
#include "controls/views/OverflowRow.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthBook.h"
#include "market/level2/MarketDepthColoringSection.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "properties/editors/CustomizeControl.h"
#include "properties/editors/PopUpControl.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/PriceDynProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/PropertyType.h"
#include "protocol/PositionEnums.h"
#include "settings/CommonSettingsValues.h"
#include "settings/HotKeyManager.h"
#include "settings/Settings.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "theme/ThemedColor.h"
#include "trading/NotLiveBanner.h"
#include "trading/Order.h"
#include "trading/OrderPlacementQuestion.h"
#include "trading/TifPickerView.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/positions/PositionsBar.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/MarketDepthTestObject.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

// The view's allow flag of a kind's identifier; none for another text.
bool* allowFlagOf(MarketDepthView& view, const std::string& identifier) {
    // Pairs each column identifier with the address of its flag, so one lookup serves both reading
    // (viewDidLoad) and writing (setColumnAllowed). The addresses point into the view passed in
    // and are good only while it lives. A new column kind needs a row here, or ticking it in the
    // menu changes the column item while no allow flag follows.
    const std::pair<const std::string*, bool*> flags[] = {
        {&view.identifierTime, &view.allowTimeColumn},
        {&view.identifierPrice, &view.allowPriceColumn},
        {&view.identifierSize, &view.allowSizeColumn},
        {&view.identifierSource, &view._allowSourceColumn},
        {&view.identifierMpid, &view.allowMpidColumn},
        {&view.identifierTotalSize, &view.allowTotalSizeColumn},
        {&view.identifierVwap, &view.allowVwapColumn},
        {&view.identifierCounterCcy, &view.allowCounterCcyValueColumn},
        {&view.identifierCounterCcyTotal, &view.allowCounterCcyTotalValueColumn},
        {&view.idenrifierNumberOfOrders, &view.allowNumberOfOrdersColumn},
    };
    for (const auto& [name, flag] : flags) {
        if (*name == identifier) {
            return flag;
        }
    }
    // An unknown identifier is an ordinary outcome, so both callers test the pointer before using
    // it.
    return nullptr;
}

} // namespace

// The book and what its work needs to know of the panel's selection, as the
// update queue sees it: written and read on that queue only, the selection
// copied there by the main thread in order with the merges.
struct MarketDepthTableViewController::BookState {
    // Holds the merged levels. It has no lock of its own: the update queue running one task at a
    // time is what keeps merges, rebuilds and refreshes apart.
    MarketDepthBook book;
    // The instrument handed to the book with each merge; empty when nothing is selected.
    std::optional<SymbolID> selected;
    std::shared_ptr<const SymbolInfo> symbol;
    // Empty when no account is selected. It decides the spread applied in pricing() and is passed
    // on when the own orders are rebuilt.
    std::optional<std::int64_t> accountID;
    bool showOwnOrders = true;
    bool aggregate = false;
    SessionLookups lookups;
    // May be unset and may also return null; pricing() tests for both and then leaves the
    // positional order out.
    std::function<std::shared_ptr<QuoteBox>()> quoteBox;
    // Hands a finished book to the panel on the main queue (the panel held
    // weakly there).
    std::function<void(std::shared_ptr<const MDBookResult>)> deliver;
    // Seconds as a double. By default this is the steady clock, so the values serve for measuring
    // differences and say nothing about the time of day.
    std::function<double()> now;
    // Read by tests from the main thread.
    std::atomic<int> merges{0};

    // Gathers what the row build needs from the selection and the cache; empty when the symbol,
    // the cache or the quote route is missing.
    std::optional<MDBookPricing> pricing() const;
    void refresh();
    void rebuildOwnOrders();
};

namespace {

// The steady clock does not jump when the system time is changed, so a difference between two
// readings cannot turn negative.
double depthPanelSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Answers with nothing rather than half-filled pricing: without a symbol, a cache, the symbol's
// route or the quote route's entry there is no way to know how the levels are ordered. Runs on the
// update queue, called back from refreshBook.
std::optional<MDBookPricing> MarketDepthTableViewController::BookState::pricing() const {
    if (!symbol) {
        return std::nullopt;
    }
    const std::shared_ptr<DataCache> cache = lookups.dataCache();
    const std::shared_ptr<const Route>& own = symbol->route();
    if (!cache || !own) {
        return std::nullopt;
    }
    // A local value, so the iterator found below and the end it is compared with belong to the
    // same object for the rest of the method.
    const auto routes = cache->routesDictionary.get();
    // A non-zero quoteRouteID wins over the symbol's own route. With quoteRouteID 7 and routeID 3
    // the entry of route 7 is read; with quoteRouteID 0 it is that of route 3. sourceNames() picks
    // its route by the same rule, so the two should change together.
    const auto quoteRoute = routes.find(own->quoteRouteID != 0 ? own->quoteRouteID : own->routeID);
    if (quoteRoute == routes.end() || !quoteRoute->second) {
        return std::nullopt;
    }
    MDBookPricing given;
    given.symbol = symbol;
    given.isSortedMd = quoteRoute->second->_isSortedMd;
    given.clientShowMode = quoteRoute->second->clientShowMode;
    given.aggregate = aggregate;
    // One snapshot is read for both shifts and the auction price, so the three belong to the same
    // moment even if a newer quote arrives meanwhile.
    if (const QuoteSnapshot quote = symbol->quote()) {
        // Each shift is the distance from the raw quote to the account's quote, positive when the
        // account's spread is the wider one. With a raw bid of 100.00 shown to the account as
        // 99.98 the bid shift is 0.02; with a raw ask of 100.05 shown as 100.08 the ask shift is
        // 0.03.
        const double bidShift =
            quote->realBid() - quote->spreadBid(accountID, quote->realAsk(), quote->realBid());
        const double askShift =
            quote->spreadAsk(accountID, quote->realAsk(), quote->realBid()) - quote->realAsk();
        // A missing price makes the subtraction NaN, and NaN would spread into any price it is
        // combined with. Zero stands for no shift instead.
        given.bidShift = std::isnan(bidShift) ? 0 : bidShift;
        given.askShift = std::isnan(askShift) ? 0 : askShift;
        given.auctionPrice = quote->indicativeAuctionPrice;
    }
    // The first entry of the main user's row rule is the depth limit. With no main user or an
    // empty rule the field keeps the default it was constructed with.
    if (const auto main = cache->mainUsersAccount(); main && !main->rules.marketDepthPanelRows.empty()) {
        given.depthLimit = main->rules.marketDepthPanelRows.front();
    }
    // A positional route: the records in the order of the group's current
    // book, as the store last published it; the store's own numbering is
    // left alone.
    if (given.isSortedMd && quoteBox && selected) {
        if (const std::shared_ptr<QuoteBox> box = quoteBox()) {
            if (const auto published = box->level2Book(*selected)) {
                // Maps a record's address to its index within its side; both sides count from 0,
                // so a place is comparable only inside one side. The map sits behind a shared
                // pointer so that copies of the position function share it instead of copying
                // every entry.
                auto places = std::make_shared<std::unordered_map<const QuoteLevel2*, std::int64_t>>();
                for (const auto* side : {&published->bids, &published->asks}) {
                    for (std::size_t i = 0; i < side->size(); ++i) {
                        (*places)[(*side)[i].get()] = static_cast<std::int64_t>(i);
                    }
                }
                // The closure holds the published book as well as the map. The keys are bare
                // addresses, so the records must stay alive as long as the function does;
                // otherwise a new record at a reused address could be given an old one's place.
                given.position = [places, published](const QuoteLevel2& record) {
                    const auto found = places->find(&record);
                    // A record the published book does not contain gets the largest value, which
                    // sorts it after those that have a place.
                    return found == places->end() ? std::numeric_limits<std::int64_t>::max() : found->second;
                };
            }
        }
    }
    return given;
}

// The timer's tick. Pricing is passed as a callback, so its lookups run only if the book asks for
// them. A null result means there is nothing to hand over, and the panel keeps showing the last
// one. This is the one place that calls deliver, so merges and rebuild requests reach the screen
// through a later tick.
void MarketDepthTableViewController::BookState::refresh() {
    std::shared_ptr<const MDBookResult> result = book.refreshBook(now(), [this] { return pricing(); });
    if (result && deliver) {
        deliver(std::move(result));
    }
}

// Reads the orders from the cache only when they are to be shown. Otherwise the book gets an empty
// list together with the flag, as it also does when there is no cache.
void MarketDepthTableViewController::BookState::rebuildOwnOrders() {
    std::vector<std::shared_ptr<const Order>> orders;
    if (showOwnOrders) {
        if (const std::shared_ptr<DataCache> cache = lookups.dataCache()) {
            orders = cache->ordersDictionary.allValues();
        }
    }
    book.rebuildOwnOrders(orders, symbol, accountID, showOwnOrders);
}

// A function-local static is initialised once, even with several threads calling. Panels that were
// given no queue of their own share this one, so long work for one panel delays the others, and
// the synchronous calls below wait for that work too.
std::shared_ptr<SerialQueue> MarketDepthTableViewController::sharedUpdateQueue() {
    static const std::shared_ptr<SerialQueue> queue =
        std::make_shared<SerialQueue>("MarketDepthTableViewController.update");
    return queue;
}

// Registers two makers under one name. A panel from makeNew is marked as new, which stops
// showEvent from copying restored order fields into the order bar; a decoded panel is left
// unmarked so that it does.
bool MarketDepthTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<MarketDepthTableViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<MarketDepthTableViewController>(context);
        // Covers both the std::invalid_argument thrown by initFromDecoder and the exceptions of
        // the JSON library, which derive from std::exception. The half-read panel is destroyed on
        // return and the caller sees a null pointer.
        try {
            panel->initFromDecoder(object);
        } catch (const std::exception&) {
            return nullptr;
        }
        return panel;
    };
    return registry.registerPanel(registryName, std::move(factory));
}

// Sets up state and menu actions but builds no views; those come in viewDidLoad. Many methods can
// run in between, which is why they test the view pointers before use.
MarketDepthTableViewController::MarketDepthTableViewController(const PanelContext& context, Services services,
                                                               QWidget* parent)
    : BaseViewController(context, parent), availableControls{{true, ControlType::instrumentLookUp},
                                                             {true, ControlType::accountLookUp},
                                                             {true, ControlType::cancelAll},
                                                             {true, ControlType::buy},
                                                             {true, ControlType::sell},
                                                             {true, ControlType::closeAll},
                                                             {true, ControlType::quantity},
                                                             {true, ControlType::orderType},
                                                             {true, ControlType::tif},
                                                             {true, ControlType::stopPrice},
                                                             {true, ControlType::price},
                                                             {true, ControlType::productType}},
      responders(availableControls), services_(std::move(services)),
      updateQueue_(services_.updateQueue ? services_.updateQueue : sharedUpdateQueue()),
      state_(std::make_shared<BookState>()) {
    identifierPanel = registryName;
    marketDepthTitle = localized("panel.level2");
    if (context.settings && context.settings->commonSettings()) {
        showSizeInLots = context.settings->commonSettings()->showQuantityInLots();
    }
    // A default set of order fields, so the pointer is filled even for a panel that was never
    // saved. initFromDecoder replaces it when the saved object carries fields.
    marketOperationsBuilderRestored =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context));
    state_->lookups = context.lookups;
    state_->quoteBox = context.trading.quoteBox;
    // An injected clock replaces the default one. It must be in place before the next line, which
    // calls it.
    state_->now = services_.now ? services_.now : std::function<double()>(&depthPanelSeconds);
    // Starts the book's time at the panel's creation, on the same clock that refresh() passes in
    // later.
    state_->book.lastUpdate = state_->now();
    // A QPointer turns null when the panel is destroyed. The delivering closure runs on the update
    // queue but only copies the pointer there; it is tested and followed on the main queue, the
    // thread on which the panel lives.
    const QPointer<MarketDepthTableViewController> self(this);
    state_->deliver = [self](std::shared_ptr<const MDBookResult> result) {
        MainQueue::async([self, result = std::move(result)]() mutable {
            if (self) {
                self->applyBook(std::move(result));
            }
        });
    };
    level1MenuItem =
        new QAction(QString::fromStdString(localized("panel.Level2.context.menu.View.Level1")), this);
    positionBarMenuItem =
        new QAction(QString::fromStdString(localized("panel.Level2.context.menu.View.InstrInfo")), this);
    orderEntryBarMenuItem =
        new QAction(QString::fromStdString(localized("panel.Level2.context.menu.View.Order Entry")), this);
    toolBarItem = new QAction(QString::fromStdString(localized("chart.view.toolbar")), this);
    for (QAction* item : {level1MenuItem, positionBarMenuItem, orderEntryBarMenuItem, toolBarItem}) {
        item->setCheckable(true);
    }
    setName(QString::fromStdString(marketDepthTitle));
}

// Quote updates stop before the timer does. There is no wait for the queue: its tasks hold
// BookState or copied values, and the panel itself is reached only through the QPointer on the
// main queue.
MarketDepthTableViewController::~MarketDepthTableViewController() {
    stopQuoteUpdates();
    // Work still queued holds the book; its results find the panel gone.
    stopUpdateTimer();
}

// ---- Saved state

void MarketDepthTableViewController::encode(nlohmann::ordered_json& object) {
    BaseViewController::encode(object);
    // A part whose view was never built is written as an explicit null. initFromDecoder reads that
    // the same way as a missing key, so such a save can be loaded again.
    if (customizeControl) {
        nlohmann::json strip = nlohmann::json::object();
        customizeControl->encode(strip);
        object["customizeControl"] = strip;
    } else {
        object["customizeControl"] = nullptr;
    }
    if (simpleOE && simpleOE->builder()) {
        nlohmann::json fields = nlohmann::json::object();
        simpleOE->builder()->encodeFields(fields);
        object["marketOperationsBuilder"] = fields;
    } else {
        object["marketOperationsBuilder"] = nullptr;
    }
    if (dswView) {
        // Stored the other way round from the view's flag: a displayed widget is saved as false.
        // viewDidLoad turns it back when it calls setDisplayWidget.
        object["hideDataSourceWidget"] = !dswView->displayWidget();
    }
}

// Missing keys keep the defaults. Values of the wrong kind are treated unevenly on purpose of
// their weight: a strip that is not an object is skipped, while order fields that do not decode or
// a flag that is no boolean throw, and the registered decoder then gives up the whole panel.
// Nothing here touches a view; the values wait in members until viewDidLoad and the first
// showEvent.
void MarketDepthTableViewController::initFromDecoder(const nlohmann::json& object) {
    if (const auto found = object.find("customizeControl"); found != object.end() && found->is_object()) {
        // A strip that does not decode is left out.
        customizeControlResrored = CustomizeControl::decodeSlots(*found);
    }
    if (const auto found = object.find("marketOperationsBuilder");
        found != object.end() && !found->is_null()) {
        std::string error;
        auto restored = MarketOperationsBuilder::decodeFields(
            OrderEntryViewController::environmentOf(panelContext()), *found, &error);
        if (!restored) {
            throw std::invalid_argument("marketOperationsBuilder: " + error);
        }
        marketOperationsBuilderRestored = std::make_shared<MarketOperationsBuilder>(std::move(*restored));
    }
    if (const auto found = object.find("hideDataSourceWidget"); found != object.end()) {
        if (!found->is_boolean()) {
            throw std::invalid_argument("hideDataSourceWidget is not a flag");
        }
        hideDataSourceWidget = found->get<bool>();
    }
    // The base class reads its part after the panel's own keys have been accepted, so a throw
    // above leaves before the base has changed anything.
    BaseViewController::initFromDecoder(object);
}

// ---- Views

void MarketDepthTableViewController::buildViews() {
    // Top to bottom the panel stacks the tool bar, the not-live banner, the level 1 strip, the
    // positions bar, the body with the table and the data source widget side by side, and the
    // order bar's container. Only the body has a stretch factor, so it takes the spare height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("MarketDepthToolBar"));
    // Without this the tool bar would not paint the window colour that applyColorTheme puts in its
    // palette.
    toolBar->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(4, 2, 4, 2);
    // At a width too small for both fields the account goes to the row's
    // overflow.
    toolBarRow = new OverflowRow(toolBar);
    toolBarRow->setObjectName(QStringLiteral("MarketDepthToolBarRow"));
    // The ignored width policy keeps the row's size hint from setting a minimum width for the
    // panel. The two fields are fixed at 140 each, so it is a row narrower than their 280 that
    // brings the overflow into play.
    toolBarRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    toolBarRow->setFixedHeight(20);
    bar->addWidget(toolBarRow, 1);
    selectInstrumentView = new SelectInstrumentView(panelContext().lookups, toolBar);
    selectInstrumentView->setFixedSize(140, 20);
    toolBarRow->addView(selectInstrumentView);
    AccountSelectorServices accounts;
    accounts.lookups = panelContext().lookups;
    accounts.notifications = panelContext().notifications;
    if (const std::shared_ptr<Settings> settings = panelContext().settings) {
        // The closure owns a reference to the settings, so the selector may call it at any later
        // time. Without settings the service stays unset.
        accounts.tradingAccount = [settings] { return settings->tradingAccount(); };
    }
    selectAccountView = new SelectAccountView(std::move(accounts), toolBar);
    selectAccountView->setFixedSize(140, 20);
    toolBarRow->addView(selectAccountView);
    // This menu's one action hides the tool bar, and the menu opens from the tool bar itself. The
    // way back is the tool bar entry in the settings list, which drives the same action.
    auto* toolBarMenu = new QMenu(toolBar);
    toolBarMenu->addAction(toolBarItem);
    toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolBar, &QWidget::customContextMenuRequested, this,
            [this, toolBarMenu](const QPoint& at) { toolBarMenu->popup(toolBar->mapToGlobal(at)); });
    layout->addWidget(toolBar);

    // What the depth shows once the session has ended is not live.
    notLiveBanner = new NotLiveBanner(panelContext(), this);
    layout->addWidget(notLiveBanner);

    customizeControl = new CustomizeControl(this);
    // Asks for the cache on each call instead of keeping one, so the strip follows whatever cache
    // the lookups return at that time.
    customizeControl->quoteInfoMaker.dataCache =
        [lookups = panelContext().lookups]() -> std::shared_ptr<const DataCache> {
        return lookups.dataCache();
    };
    customizeControl->quoteInfoMaker.wording = panelContext().lookups.localization;
    layout->addWidget(customizeControl);
    positionsBar = new PositionsBar(panelContext(), this);
    layout->addWidget(positionsBar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    marketDepthView = new MarketDepthView(body);
    // The kinds shown at the start: price, size, source and total size. The flags must be set
    // before createColumns, and any later change of a flag needs another call of it.
    marketDepthView->allowPriceColumn = marketDepthView->allowSizeColumn = true;
    marketDepthView->_allowSourceColumn = marketDepthView->allowTotalSizeColumn = true;
    marketDepthView->createColumns();
    marketDepthView->series->showSizeInLots = showSizeInLots;
    if (const std::shared_ptr<Settings> settings = panelContext().settings) {
        marketDepthView->series->commonSettings =
            std::shared_ptr<const ICommonSettings>(settings->commonSettings());
    }
    bodyLayout->addWidget(marketDepthView, 1);
    headerView = new QWidget(marketDepthView);
    // The header widget lies over the table, so mouse events have to pass through it. The table's
    // own handlers then receive them and choose the menu by the height of the click.
    headerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* dataSource = new DataSourceParentView(body);
    dataSource->setServices(panelContext().dataSource);
    dataSource->setDelegate(this);
    dswView = dataSource;
    bodyLayout->addWidget(dataSource);
    layout->addWidget(body, 1);

    // Stays empty until viewDidLoad puts the order bar in. Hiding this container is what hides the
    // order bar for the user.
    mainStack = new QWidget(this);
    auto* stack = new QVBoxLayout(mainStack);
    stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mainStack);
}

// The order matters. Views are built first because nearly everything after reads them; the account
// is settled before the order bar is made, because the bar's builder starts from it; menu ticks
// are set before their signals are connected; the theme comes near the end, when there are views
// to colour.
void MarketDepthTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildViews();
    // Account selector: one account, one subtype.
    selectAccountView->setDelegate(this);
    selectAccountView->type = AccountLookupType::singleSelect;
    selectAccountView->makeAccountItems();
    selectAccountView->subtype = AccountLookupSubType::noMam;
    selectAccountView->makeAccountItems();
    updateAccountSelectorState();
    selectInstrumentView->setDelegate(this);
    // With exactly one account there is nothing to choose, so the selector is left out of the row.
    // With none, or with two or more, it is shown.
    toolBarRow->setViewShown(selectAccountView, selectAccountView->allAvailableObjects().size() != 1);
    selectAccountView->setAccessibilityPrefix(QString::fromStdString(registryName));
    {
        AccountPtr account;
        if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
            account = cache->accountWithID(selectedAccountID);
        }
        if (account) {
            selectAccountView->showAccount(std::vector<std::int64_t>{account->accountID}, true, true);
        }
        // A null account is passed on purpose: applySelectedAccount then falls back to the cache's
        // account if there is just one.
        applySelectedAccount(account);
    }
    // Showing an account enables the selector: the linked-workspace rule
    // goes last.
    updateAccountSelectorState();
    marketDepthView->symbol = selectedSymbol();
    marketDepthView->account = selectedAccount();
    marketDepthView->setMarketDepthViewDelegate(this, this);
    fullRedraw();
    setPanelTitle(selectedSymbol());
    positionsBar->setSymbolAccount(selectedSymbol(), selectedAccount());

    // The order bar starts with fresh fields holding only the current instrument and account.
    // Saved fields are not applied here but at the first showEvent.
    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(panelContext()));
    if (const SymbolPtr symbol = selectedSymbol()) {
        builder->symbolID = symbol->symbolID();
    }
    if (dswView) {
        dswView->setDisplayWidget(!hideDataSourceWidget);
    }
    if (const AccountPtr account = selectedAccount()) {
        builder->accountID = account->accountID;
    }
    simpleOE = new SimpleOEController(panelContext(), builder, SimpleOEController::servicesOf(panelContext()),
                                      mainStack);
    simpleOE->clientPanelID = KXPanelId::desktop_MarketDepth;
    simpleOE->delegate = this;
    mainStack->layout()->addWidget(simpleOE);
    // The flag handed to the callback is not needed, since the banner is asked for its reason,
    // which the order bar then shows or clears.
    notLiveBanner->follow([this](bool) { simpleOE->setNotLive(notLiveBanner->reason()); });

    // These ticks are set before the toggled signals are connected below, so setting them does not
    // run the handlers that show or hide views.
    toolBarItem->setChecked(true);
    for (QAction* item : {level1MenuItem, positionBarMenuItem, orderEntryBarMenuItem}) {
        item->setChecked(true);
    }
    connect(level1MenuItem, &QAction::toggled, this, [this](bool on) { customizeControl->setVisible(on); });
    contextMenu = new QMenu(this);
    QMenu* viewMenu = contextMenu->addMenu(QString::fromStdString(localized("panel.Level2.menu.View")));
    viewMenu->addAction(level1MenuItem);
    viewMenu->addAction(positionBarMenuItem);
    viewMenu->addAction(orderEntryBarMenuItem);
    // The level 1 item follows the strip, also when the settings hid it.
    connect(viewMenu, &QMenu::aboutToShow, this,
            [this] { level1MenuItem->setChecked(!customizeControl->isHidden()); });
    if (QAction* hotKeys = showHotKeysMenuItem()) {
        contextMenu->addAction(hotKeys);
    }
    contextMenu->addSeparator();
    if (QAction* settings = settingsMenuItem()) {
        // A second action with the same text is put in the menu and forwards its trigger to the
        // base class's action, which can then appear in several menus under separate entries.
        QAction* copy = contextMenu->addAction(settings->text());
        connect(copy, &QAction::triggered, settings, &QAction::trigger);
    }
    headerMenu = new QMenu(this);
    // The offered kinds start drawn as their flags say.
    for (const auto& column : marketDepthView->columnsAll) {
        // Must run before rebuildHeaderMenu, which takes the ticks from the column items. Despite
        // its name, hidden is true here for a kind that is drawn.
        if (const bool* flag = allowFlagOf(*marketDepthView, column->identifier)) {
            column->hidden = *flag;
        }
    }
    rebuildHeaderMenu();
    marketDepthView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(marketDepthView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The header counts as the area above headerHeight. With a height of 20, a click at y 19
        // opens the column menu and one at y 20 the panel's menu.
        QMenu* menu = at.y() < marketDepthView->headerHeight ? headerMenu : contextMenu;
        menu->popup(marketDepthView->mapToGlobal(at));
    });
    connect(positionBarMenuItem, &QAction::toggled, this, [this](bool on) { positionsBar->setVisible(on); });
    connect(orderEntryBarMenuItem, &QAction::toggled, this, [this](bool on) { mainStack->setVisible(on); });
    connect(toolBarItem, &QAction::toggled, this, [this](bool on) { toolBar->setVisible(on); });

    const std::shared_ptr<NotificationCenter> center = panelContext().notifications;
    const QPointer<MarketDepthTableViewController> self(this);
    // The handlers passed in capture the panel's bare pointer, so each is wrapped in a QPointer
    // test and skipped once the panel is gone. The registrations are kept in observers_ together
    // with their centre.
    const auto observe = [&](const char* name, std::function<void()> handler) {
        observers_.emplace_back(center, center->addObserver(name, [self, handler](const Notification&) {
            if (self) {
                handler();
            }
        }));
    };
    observe("SettingsShowQuantityDidChangedNotification", [this] {
        // The common setting counts only while the panel's own choice stands at 0, the general
        // entry. With 1 or 2 the user has fixed lots or real sizes for this panel, and the
        // notification is ignored.
        if (selectedshowSizeInLotsDyProperty == 0 && panelContext().settings &&
            panelContext().settings->commonSettings()) {
            showSizeInLots = panelContext().settings->commonSettings()->showQuantityInLots();
            marketDepthView->series->showSizeInLots = showSizeInLots;
            refreshCustomizeControl();
            requestRebuild();
        }
    });
    for (const char* name :
         {"SettingsShowPriceInOffsetDidChangedNotification", "SettingsUseStopLimitInsteadStopNotification",
          "SettingsOffsetTypeChangedNotification"}) {
        observe(name, [this] { refreshOrderEntry(false); });
    }
    observe("timeZoneChanged", [this] { timeZoneChanged(); });
    observe("SettingsColorThemeNotification", [this] { applyColorTheme(); });
    observe("RESPONSE_TO_SUBSCRIBE", [this] {
        if (dswView && selectedSymbolID()) {
            dswView->updateWidget(*selectedSymbolID());
        }
    });
    // observeOrders registers nothing until the view is loaded, so a flag that was set earlier
    // takes effect with this call.
    observeOrders(showOwnOrders_);
    observers_.emplace_back(center, center->addObserver(FocusNotification::focusNextView(),
                                                        [self](const Notification& notification) {
                                                            if (self) {
                                                                self->focusNextView(notification);
                                                            }
                                                        }));
    responders.delegate = this;
    responders.allowReload = true;
    rebuildFocusChain();

    // Replaces the strip's default items with the saved ones. The member is empty for a new panel
    // and for a save whose strip did not decode.
    if (customizeControlResrored) {
        customizeControl->setQuoteInfoPanelItems(*customizeControlResrored);
    }
    marketDepthView->marketDepthTestObject = makeTestObject<MarketDepthTestObject>();
    if (accessControl()) {
        accessControl()->setAccessibleName(QString::fromStdString(registryName));
    }
    applyColorTheme();
    if (TestObject::snapshotsEnabled()) {
        // A disabled button of size zero: it takes no clicks and no room, and serves by its
        // accessible name when snapshots are enabled.
        auto* rows = new QPushButton(marketDepthView);
        rows->setEnabled(false);
        rows->setFlat(true);
        rows->setAccessibleName(QStringLiteral("MarketDepthRowsBtn"));
        rows->setObjectName(QStringLiteral("MarketDepthRowsBtn"));
        rows->resize(0, 0);
    }
}

// Runs at every show, so it mixes work done once with work repeated each time. The repeated part
// brings the selectors, the order bar, the observers and the timer up to date after a time in the
// background.
void MarketDepthTableViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    if (!appearedOnce_) {
        appearedOnce_ = true;
        // Saved fields go in at the first show only. Copying them again on a later show would
        // throw away what the user has typed into the order bar since.
        if (!isNewController && simpleOE && marketOperationsBuilderRestored) {
            *simpleOE->builder() = MarketOperationsBuilder::initCopy(*marketOperationsBuilderRestored);
        }
    }
    // Has to follow the copy above: it writes the currently selected instrument and account over
    // whatever the restored fields brought along.
    refreshOrderEntry(false);
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (const std::optional<SymbolID> symbolID = selectedSymbolID();
        symbolID && cache && cache->symbolWithID(*symbolID)) {
        selectInstrumentView->setup(*symbolID, false, false);
    }
    if (cache) {
        if (const AccountPtr account = cache->accountWithID(selectedAccountID)) {
            selectAccountView->showAccount(std::vector<std::int64_t>{account->accountID}, false);
        } else if (const auto first = cache->accountsDictionary.firstElement()) {
            // When the selected account is not in the cache, the selector shows the first one the
            // cache has; with an empty cache it is left as it was.
            selectAccountView->showAccount(std::vector<std::int64_t>{first->second->accountID}, false);
        }
    }
    const QPointer<MarketDepthTableViewController> self(this);
    // Lays the table out once more after this event has been handled, at the size it has by then.
    MainQueue::async([self] {
        if (self) {
            self->fullRedraw();
        }
    });
    const std::shared_ptr<NotificationCenter> center = panelContext().notifications;
    // Assigning to the member replaces the registration of the last show, so showing the panel
    // repeatedly does not pile up observers.
    profitsObserver_ =
        ObserverRegistration(center, center->addObserver("PROFITS_UPDATED", [self](const Notification&) {
            if (self && self->positionsBar) {
                self->positionsBar->setSymbolAccount(self->selectedSymbol(), self->selectedAccount());
            }
        }));
    eventMonitor =
        std::make_unique<EventMonitor>(EventMask::keyUp, nullptr, [self](QEvent* event) -> QEvent* {
            // A key released while no widget of the window has the focus marks the coming Tab move
            // as already done. The next focus step clears the mark and moves nothing. The event
            // itself is returned unchanged and goes on its way.
            if (self && self->window() && !self->window()->focusWidget()) {
                self->tabIsAlreadySelected = true;
            }
            return event;
        });
    eventMonitor->start();
    startUpdateTimer();
}

void MarketDepthTableViewController::hideEvent(QHideEvent* event) {
    BaseViewController::hideEvent(event);
    if (eventMonitor) {
        eventMonitor->stop();
        eventMonitor.reset();
    }
    // With the timer stopped no results are made or drawn while the panel is hidden. Changes
    // merged meanwhile stay in the book and appear with the first tick after the next show.
    stopUpdateTimer();
}

// ---- Timer and book

void MarketDepthTableViewController::startUpdateTimer() {
    // Cancels a timer that still runs; two shows without a hide between them would otherwise leave
    // two timers refreshing the same book.
    stopUpdateTimer();
    mdUpdateTimer_ = TimerSource::create(updateQueue_);
    // The handler holds the state weakly, so a timer does not keep the book alive after the panel
    // has let go of it.
    const std::weak_ptr<BookState> weak = state_;
    mdUpdateTimer_->setEventHandler([weak] {
        if (const auto state = weak.lock()) {
            state->refresh();
        }
    });
    // The first tick is due at once, so a panel just shown does not wait a whole interval for its
    // rows.
    mdUpdateTimer_->schedule(TimerSource::Clock::now(), std::chrono::milliseconds(interval));
    mdUpdateTimer_->resume();
    ++timersStarted_;
}

// Does nothing without a timer, so the destructor may call it after hideEvent already has.
void MarketDepthTableViewController::stopUpdateTimer() {
    if (mdUpdateTimer_) {
        mdUpdateTimer_->cancel();
        mdUpdateTimer_.reset();
    }
}

int MarketDepthTableViewController::levelChangesMerged() const {
    // Relaxed order is enough for a plain count. It promises nothing about the book's other data,
    // which has to be read through the queue.
    return state_->merges.load(std::memory_order_relaxed);
}

// Runs on the queue and waits, so the sizes include the work posted before the call. The reference
// to the local pair is sound because the method does not return until the task is done.
std::pair<std::size_t, std::size_t> MarketDepthTableViewController::bookSizes() {
    std::pair<std::size_t, std::size_t> sizes;
    const std::shared_ptr<BookState> state = state_;
    updateQueue_->sync([state, &sizes] {
        sizes = {state->book.arraySize(true), state->book.arraySize(false)};
    });
    return sizes;
}

void MarketDepthTableViewController::drainUpdateQueue() {
    // An empty task finishes only after those queued ahead of it. Results they delivered may still
    // be waiting on the main queue, so applyBook need not have run when this returns.
    updateQueue_->sync([] {});
}

// Reads the panel's members on the calling thread and sends copies of them, so the queue never
// looks into the panel. Because the queue keeps its order, work posted after this call sees the
// new selection, and work posted before it still runs with the old one. Methods whose queued work
// depends on the selection call this first.
void MarketDepthTableViewController::postSelection() {
    const std::weak_ptr<BookState> weak = state_;
    AccountPtr account = selectedAccount();
    std::optional<std::int64_t> accountID;
    if (account) {
        accountID = account->accountID;
    }
    updateQueue_->async([weak, selected = selectedSymbolID(), symbol = selectedSymbol(), accountID,
                         show = showOwnOrders_, aggregate = aggregateSize_] {
        if (const auto state = weak.lock()) {
            state->selected = selected;
            state->symbol = symbol;
            state->accountID = accountID;
            state->showOwnOrders = show;
            state->aggregate = aggregate;
        }
    });
}

// Unlike the other requests this one waits: when it returns, the old levels are gone and the new
// selection is in force. The price is that the caller is blocked until everything queued earlier
// has run.
void MarketDepthTableViewController::clearBookNow() {
    postSelection();
    const std::shared_ptr<BookState> state = state_;
    updateQueue_->sync([state] { state->book.clearBook(); });
}

// Draws nothing by itself. The new rows arrive with a later refresh, and for a hidden panel that
// is not before it is shown again and its timer runs.
void MarketDepthTableViewController::requestRebuild() {
    postSelection();
    const std::weak_ptr<BookState> weak = state_;
    updateQueue_->async([weak] {
        if (const auto state = weak.lock()) {
            state->book.requestRebuild();
        }
    });
}

// Posts the selection first, so the orders are rebuilt against the instrument, account and show
// flag of this moment.
void MarketDepthTableViewController::updateOwnOrders() {
    postSelection();
    const std::weak_ptr<BookState> weak = state_;
    updateQueue_->async([weak] {
        if (const auto state = weak.lock()) {
            state->rebuildOwnOrders();
        }
    });
}

// Runs on the main queue and may come after a change of the selection, as the result was made
// earlier on the update queue. Does nothing before the table exists.
void MarketDepthTableViewController::applyBook(std::shared_ptr<const MDBookResult> published) {
    if (!marketDepthView || !published) {
        return;
    }
    // Taken before the pointer is moved into the series. The object does not move with it, so the
    // reference stays good for the lines below while the series holds the result.
    const MDBookResult& result = *published;
    MarketDepthSeries& series = *marketDepthView->series;
    series.values = std::move(published);
    series.maxSizeBid = result.maxSizeBid;
    series.maxSizeAsk = result.maxSizeAsk;
    MarketDepthTableRenderer& renderer = *marketDepthView->marketDepthTableRenderer;
    // The extremes come from the same result as the rows. The colouring measures rows against
    // them, so leaving one out would judge new rows by the sizes or times of an older book.
    renderer.maxSizeBid = result.maxSizeBid;
    renderer.maxSizeAsk = result.maxSizeAsk;
    renderer.minTimeBid = result.minTimeBid;
    renderer.minTimeAsk = result.minTimeAsk;
    renderer.maxTimeBid = result.maxTimeBid;
    renderer.maxTimeAsk = result.maxTimeAsk;
    marketDepthView->redraw();
    ++booksApplied_;
}

// Computes the layout anew and marks the main layer before drawing. applyBook calls just the
// redraw, so a change of columns, fonts or colours needs this longer way. Harmless before the
// views are built.
void MarketDepthTableViewController::fullRedraw() {
    if (!marketDepthView) {
        return;
    }
    marketDepthView->calculateLayout();
    marketDepthView->setLayerNeedsDisplay(DepthView::Layer::main);
    marketDepthView->redraw();
}

// The panel and its tool bar take their background from the window role of their palettes, the
// table from colour fields of its own, so both have to be set. Called from viewDidLoad and again
// at every theme notification.
void MarketDepthTableViewController::applyColorTheme() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.tableBackgroundColor());
    setPalette(palette);
    setAutoFillBackground(true);
    if (toolBar) {
        QPalette bar = toolBar->palette();
        bar.setColor(QPalette::Window, colors.activeTabBackgroundColor());
        toolBar->setPalette(bar);
    }
    if (marketDepthView) {
        // The user's own colours stay; those still the palette's follow it.
        marketDepthView->backgroundColor =
            followingPalette(marketDepthView->backgroundColor, ColorEntry::tableBackgroundColor);
        marketDepthView->gridColor = followingPalette(marketDepthView->gridColor, ColorEntry::tableGridColor);
        marketDepthView->textColor = colors.columnTextColor();
        // The series keeps a text colour of its own; set only in the view, the rows would go on
        // using the former one.
        marketDepthView->series->textColor = marketDepthView->textColor;
        marketDepthView->marketDepthTableRenderer->followPaletteColors();
        marketDepthView->headerRendererBid->applyThemeColors();
        marketDepthView->headerRendererAsk->applyThemeColors();
        marketDepthView->createColumns();
    }
    fullRedraw();
}

void MarketDepthTableViewController::timeZoneChanged() {
    refreshCustomizeControl();
    // The time texts are made in the row build: a rebuild and a redraw.
    requestRebuild();
    fullRedraw();
}

// ---- Settings

void MarketDepthTableViewController::setShowOwnOrders(bool show) {
    // An unchanged flag does nothing here. applyShowOwnOrders, used by the settings list, does the
    // same work without this test.
    if (show == showOwnOrders_) {
        return;
    }
    showOwnOrders_ = show;
    observeOrders(show);
    updateOwnOrders();
    requestRebuild();
}

// Putting an empty registration into the member ends the one before it. Before the view is loaded
// a true flag registers nothing, and viewDidLoad makes the call again.
void MarketDepthTableViewController::observeOrders(bool observe) {
    if (!observe) {
        orderObserver_ = ObserverRegistration();
        return;
    }
    if (!isViewLoaded()) {
        return;
    }
    const std::shared_ptr<NotificationCenter> center = panelContext().notifications;
    const QPointer<MarketDepthTableViewController> self(this);
    orderObserver_ =
        ObserverRegistration(center, center->addObserver("ORDER_CHANGE", [self](const Notification&) {
            if (self) {
                self->updateOwnOrders();
            }
        }));
}

void MarketDepthTableViewController::setAggregateSize(bool aggregate) {
    // Compared before the member is overwritten. The columns, the menu and the rebuild follow in
    // any case; only the notification below depends on the answer.
    const bool changed = aggregate != aggregateSize_;
    aggregateSize_ = aggregate;
    if (marketDepthView) {
        marketDepthView->aggregatedSize = aggregate;
        marketDepthView->createColumns();
        fullRedraw();
        rebuildHeaderMenu();
    }
    // The settings list is told only of a real change. Building that list runs the aggregation
    // handler, which comes back here with the value already set; posting then as well could make
    // the list refresh itself over and over.
    if (changed) {
        panelContext().notifications->post("PropertiesViewControllerRefreshSettingsController");
    }
    requestRebuild();
}

// ---- Subscriptions

std::vector<KXSubscriptionType> MarketDepthTableViewController::subscriptionTypes() const {
    return {KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2,
            KXSubscriptionType::quoteLevel3};
}

// The book is emptied, and the emptying waited for, before the subscriptions move, so levels of
// the new instrument are not merged into rows of the old one.
void MarketDepthTableViewController::willUpdateSubscriptions() { clearBookNow(); }

// Brings the title, the bars and the order entry in line with the instrument once the
// subscriptions have moved. Without an instrument they stay as they are.
void MarketDepthTableViewController::didUpdateSubscriptions() {
    const SymbolPtr symbol = selectedSymbol();
    if (!symbol) {
        return;
    }
    setPanelTitle(symbol);
    if (positionsBar) {
        positionsBar->setSymbolAccount(symbol, selectedAccount());
    }
    refreshCustomizeControl();
    refreshOrderEntry(true);
}

void MarketDepthTableViewController::updateAfterReconnect() { updateSubscriptions(); }

void MarketDepthTableViewController::updateSubscriptions() {
    const std::optional<SymbolID> symbolID = selectedSymbolID();
    // Renews the kinds for the same instrument (the base's move with the
    // same id on both sides), which clears the book first.
    resubscribe(symbolID, symbolID);
    sourceRefresh(symbolID);
    updateOwnOrders();
    updateAccountSelectorState();
}

void MarketDepthTableViewController::updateSymbolSelector(const SymbolID& symbolID) {
    if (selectInstrumentView) {
        selectInstrumentView->setup(symbolID, false, false);
    }
}

void MarketDepthTableViewController::sourceRefresh(const std::optional<SymbolID>& symbolID) {
    if (dswView) {
        dswView->panelSymbolChanged(symbolID);
    }
}

// ---- Instrument and account

void MarketDepthTableViewController::selectInstrument(const SymbolPtr& symbol) {
    if (marketDepthView) {
        marketDepthView->symbol = symbol;
        marketDepthView->createColumns();
        fullRedraw();
        rebuildHeaderMenu();
    }
    // Comes before applyMaxVolume and updateOwnOrders, since both read the selected symbol and
    // would otherwise work with the previous one.
    setSelectedSymbol(symbol);
    sourceRefresh(symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt);
    applyMaxVolume();
    updateOwnOrders();
}

// The previous symbol is held before the base class replaces it, so the two can be compared
// afterwards. Two symbol objects with the same ID count as the same instrument and leave the strip
// alone. A null on either side counts as a change.
void MarketDepthTableViewController::setSelectedSymbol(const SymbolPtr& symbol) {
    const SymbolPtr previous = pSelectedSymbol;
    BaseViewController::setSelectedSymbol(symbol);
    const bool same = previous && symbol && previous->symbolID() == symbol->symbolID();
    if (!same) {
        refreshCustomizeControl();
    }
}

// Takes the account given, or the cache's account when there is exactly one. With several accounts
// and none given nothing is guessed, and selectedAccountID keeps its value.
void MarketDepthTableViewController::applySelectedAccount(const AccountPtr& account) {
    AccountPtr chosen = account;
    if (!chosen) {
        if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
            cache && cache->accountsDictionary.count() == 1) {
            chosen = cache->accountsDictionary.firstElement()->second;
        }
    }
    if (chosen) {
        setSelectedAccount(chosen);
        selectedAccountID = chosen->accountID;
    }
    if (marketDepthView) {
        marketDepthView->account = chosen;
    }
    updateOwnOrders();
    const QPointer<MarketDepthTableViewController> self(this);
    // The rest is posted because viewDidLoad calls this before the order bar exists. By the time
    // the closure runs the bar is there, and the selection is read anew.
    MainQueue::async([self] {
        if (!self) {
            return;
        }
        if (self->positionsBar) {
            self->positionsBar->setSymbolAccount(self->selectedSymbol(), self->selectedAccount());
        }
        self->refreshOrderEntry(true);
        self->refreshCustomizeControl();
    });
}

// Takes over the account of the workspace link, but only while the link is active. An account that
// is already selected ends the method early, so the order bar and the strips are not rebuilt for
// nothing.
void MarketDepthTableViewController::accountLinkChanged() {
    BaseViewController::accountLinkChanged();
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!workspace || !cache || !workspace->toolbarPreferences.linkActive(cache.get())) {
        return;
    }
    const std::int64_t linked = workspace->toolbarPreferences.widgetAccountID;
    if (linked == selectedAccountID) {
        return;
    }
    applySelectedAccount(cache->accountWithID(linked));
    if (selectAccountView) {
        selectAccountView->showAccount(std::vector<std::int64_t>{linked}, true, false);
    }
}

// The selector is enabled unless the main user's rules allow workspaces linked to an account.
// Without a cache or a main user it stays enabled.
void MarketDepthTableViewController::updateAccountSelectorState() {
    if (!selectAccountView) {
        return;
    }
    bool enabled = true;
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        if (const auto main = cache->mainUsersAccount(); main && main->rules.allowAccountLinkedWorkspace) {
            enabled = false;
        }
    }
    selectAccountView->setIsEnabled(enabled);
}

void MarketDepthTableViewController::setPanelTitle(const SymbolPtr& symbol) {
    std::string title = marketDepthTitle;
    if (symbol) {
        title += " " + symbol->fullSymbolName();
    }
    setName(QString::fromStdString(title));
}

// The strip is updated in a later turn of the main queue and reads the selection then, not now.
// Calls made in the middle of a change therefore show its outcome. It takes both an instrument and
// an account; lacking either, the strip keeps its last values.
void MarketDepthTableViewController::refreshCustomizeControl() {
    const QPointer<MarketDepthTableViewController> self(this);
    MainQueue::async([self] {
        if (!self || !self->customizeControl) {
            return;
        }
        const SymbolPtr symbol = self->selectedSymbol();
        const AccountPtr account = self->selectedAccount();
        if (symbol && account) {
            self->customizeControl->symbol = symbol;
            self->customizeControl->account = account;
            self->customizeControl->updateValues();
        }
    });
}

// The limit is set in lots for instruments that trade in lots and must match the unit of the
// sizes. A maxVolume of 500 with a lot size of 100 gives 50000; for other instruments it stays
// 500. It depends on the instrument, so selectInstrument calls this again.
void MarketDepthTableViewController::applyMaxVolume() {
    double scale = static_cast<double>(maxVolume);
    if (const SymbolPtr symbol = selectedSymbol(); symbol && symbol->isLotBased()) {
        scale *= symbol->lotSizeDoubleValue();
    }
    if (marketDepthView) {
        marketDepthView->marketDepthTableRenderer->maxSizeProperty = scale;
    }
}

// Copies the selection into the order bar and rebuilds its rows. Without an instrument the
// builder's symbol is cleared, but without an account the last account ID stays.
void MarketDepthTableViewController::refreshOrderEntry(bool updatePrices) {
    if (simpleOE && simpleOE->builder()) {
        const SymbolPtr symbol = selectedSymbol();
        simpleOE->builder()->symbolID =
            symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::optional<SymbolID>();
        if (const AccountPtr account = selectedAccount()) {
            simpleOE->builder()->accountID = account->accountID;
        }
        simpleOE->rebuildControls(updatePrices);
        // Rebuilding the rows may replace their editors, and the focus chain would then still
        // point at the old ones.
        rebuildFocusChain();
    }
    if (dswView) {
        dswView->refresh();
    }
}

// ---- Quote listener: queue work only

void MarketDepthTableViewController::level2Changed(const QuoteLevel2Ptr& entry) {
    // The panel itself is not touched here, so the call costs the quote source little more than
    // posting a task. The entry is merged against the selection in force when the task runs, not
    // the one at the time the quote came in.
    const std::weak_ptr<BookState> weak = state_;
    updateQueue_->async([weak, entry] {
        if (const auto state = weak.lock()) {
            state->book.mergeLevel2Quote(entry, state->selected);
            // Counts single-entry changes. Whole books, merged by level2Refreshed, do not add to
            // it.
            state->merges.fetch_add(1, std::memory_order_relaxed);
        }
    });
}

// A whole book goes through the same queue as the single changes, so the two are applied in the
// order they were posted. The task shares ownership of the book until it has been merged.
void MarketDepthTableViewController::level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) {
    if (!book) {
        return;
    }
    const std::weak_ptr<BookState> weak = state_;
    updateQueue_->async([weak, book] {
        if (const auto state = weak.lock()) {
            state->book.mergeLevel2Group(*book, state->selected);
        }
    });
}

// Takes only the symbol ID out of the quote and compares it on the main queue, where the selection
// may be read. The comparison uses the tradable ID, so symbol IDs that differ but share one
// tradable ID refresh the strip as well.
void MarketDepthTableViewController::quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
    (void)type;
    const std::shared_ptr<const SymbolInfo> owner = quote ? quote->symbol() : nullptr;
    if (!owner) {
        return;
    }
    const SymbolID quoted = owner->symbolID();
    const QPointer<MarketDepthTableViewController> self(this);
    MainQueue::async([self, quoted] {
        if (self) {
            const std::optional<SymbolID> selected = self->selectedSymbolID();
            if (selected && selected->tradableID() == quoted.tradableID()) {
                self->refreshCustomizeControl();
            }
        }
    });
}

void MarketDepthTableViewController::tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
    quoteUpdated(quote, type);
}

// The quote is merely the signal. The widget is updated for whichever instrument is selected when
// the posted task runs.
void MarketDepthTableViewController::dataSourceQuoteUpdated(const QuoteSnapshot& quote) {
    (void)quote;
    const QPointer<MarketDepthTableViewController> self(this);
    MainQueue::async([self] {
        if (self && self->dswView && self->selectedSymbolID()) {
            self->dswView->updateWidget(*self->selectedSymbolID());
        }
    });
}

void MarketDepthTableViewController::dataSourceTradeUpdated(const QuoteSnapshot& quote) {
    dataSourceQuoteUpdated(quote);
}

// ---- Delegates

void MarketDepthTableViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    selectInstrument(symbol);
}

void MarketDepthTableViewController::checkedInstrumentsChanged(
    const std::optional<std::unordered_set<SymbolID>>& symbols, bool flag) {
    (void)symbols;
    (void)flag;
}

void MarketDepthTableViewController::accountSelected(const std::shared_ptr<const Account>& account,
                                                     bool flag) {
    (void)flag;
    applySelectedAccount(account);
}

void MarketDepthTableViewController::accountsSelected(
    const std::optional<std::vector<std::int64_t>>& accountIDs) {
    (void)accountIDs;
}

std::optional<SymbolID> MarketDepthTableViewController::currentSymbolID() const { return selectedSymbolID(); }

std::shared_ptr<IQuoteListener> MarketDepthTableViewController::dataSourceQuoteListener() {
    return panelQuoteListener();
}

void MarketDepthTableViewController::didSelectPrice(double price) { prepareLimitOrderAtPrice(price); }

// Turns a clicked price into a limit order in the bar without sending it. The type is switched
// first, because the price row may not exist for the type chosen before; then the price row is
// looked up and filled.
void MarketDepthTableViewController::prepareLimitOrderAtPrice(double price) {
    if (!simpleOE) {
        return;
    }
    constexpr int limit = static_cast<int>(OrderType::limit);
    // The rows are held while they run: their closures may make the bar's
    // rows anew.
    const auto rowOf = [this](PropertyType kind) {
        const auto found = simpleOE->dynProperties.find(kind);
        return found == simpleOE->dynProperties.end() ? nullptr : found->second;
    };
    const std::shared_ptr<DynProperty> typeRow = rowOf(PropertyType::orderType);
    // A missing row and a row of another kind both give null here, since dynamic_cast of a null
    // pointer is null. A type list without a limit entry ends the method before anything has
    // changed.
    auto* type = dynamic_cast<IntPopUpDynProperty*>(typeRow.get());
    if (!type || std::none_of(type->items.begin(), type->items.end(),
                              [](const IntPopUpDynProperty::Item& item) { return item.first == limit; })) {
        return;
    }
    // Setting the value runs its closure (the builder's type) and selects
    // the item in the editor.
    type->setValue(limit);
    // Lets the bar make its rows for the new type. The price row is therefore looked up after this
    // point; one fetched earlier could belong to the former set.
    if (const std::shared_ptr<DynPropertyReloadDelegate> reload = type->reloadDelegate.lock()) {
        reload->reloadProperties();
    }
    const std::shared_ptr<DynProperty> priceRow = rowOf(PropertyType::price);
    auto* field = dynamic_cast<PriceDynProperty*>(priceRow.get());
    if (!field) {
        return;
    }
    field->valueChanged(Decimal::fromDouble(price));
    // Passes false for the price update, the same argument refreshOrderEntry names updatePrices,
    // so the price just chosen is not asked to give way to the quote's.
    simpleOE->rebuildControls(false);
    rebuildFocusChain();
}

// ---- Columns

void MarketDepthTableViewController::rebuildHeaderMenu() {
    if (!marketDepthView || !headerMenu) {
        return;
    }
    // Built from scratch each time, as titles, ticks and the offered kinds may all have changed.
    // QMenu::clear also deletes the actions the menu owns, so no pointer to an old item may be
    // kept.
    headerMenu->clear();
    for (const auto& column : marketDepthView->columnsAll) {
        // While sizes are aggregated the source kind is not offered. columnProperties leaves it
        // out under the same condition.
        if (column->identifier == marketDepthView->identifierSource && aggregateSize_) {
            continue;
        }
        QAction* item = headerMenu->addAction(QString::fromStdString(column->title));
        item->setCheckable(true);
        // The identifier travels with the item; menuItemSelected and setColumnVisible find the
        // column by it and not by the translated title.
        item->setData(QString::fromStdString(column->identifier));
        // The column item's flag holds whether the kind is drawn.
        item->setChecked(column->hidden);
        // Qt emits triggered for a user's choice but not for setChecked, so setColumnVisible can
        // change the ticks without ending up in this handler.
        connect(item, &QAction::triggered, this, [this, item] { menuItemSelected(item); });
        if (column->identifier == marketDepthView->identifierSource ||
            column->identifier == marketDepthView->identifierVwap) {
            headerMenu->addSeparator();
        }
    }
    headerMenu->addSeparator();
    for (QAction* base : {restoreMenuItem(), settingsMenuItem()}) {
        if (base) {
            QAction* copy = headerMenu->addAction(base->text());
            connect(copy, &QAction::triggered, base, &QAction::trigger);
        }
    }
    if (headerView) {
        headerView->setGeometry(headerView->x(), headerView->y(), headerView->width(),
                                static_cast<int>(marketDepthView->headerHeight));
    }
}

// Brings one column's item, flag and columns in line with its tick. Unticking the price, for
// example, sets hiddenCell to true, hidden to false and allowPriceColumn to false, and the new
// columns are then made without it.
void MarketDepthTableViewController::menuItemSelected(QAction* item) {
    if (!marketDepthView || !item) {
        return;
    }
    const std::string identifier = item->data().toString().toStdString();
    const auto found = std::find_if(marketDepthView->columnsAll.begin(), marketDepthView->columnsAll.end(),
                                    [&](const auto& column) { return column->identifier == identifier; });
    if (found == marketDepthView->columnsAll.end()) {
        return;
    }
    // A checkable action has flipped its state before it triggers.
    const bool drawn = item->isChecked();
    (*found)->hiddenCell = !drawn;
    (*found)->hidden = drawn;
    setColumnAllowed(identifier, drawn);
    fullRedraw();
}

// The settings list's way to show or hide a column. It also sets the tick in the header menu, so
// the menu and the list agree without the menu being rebuilt.
void MarketDepthTableViewController::setColumnVisible(ColumnItem& column, bool drawn) {
    if (headerMenu) {
        for (QAction* item : headerMenu->actions()) {
            if (item->data().toString().toStdString() == column.identifier) {
                item->setChecked(drawn);
            }
        }
    }
    setColumnAllowed(column.identifier, drawn);
    fullRedraw();
}

void MarketDepthTableViewController::setColumnAllowed(const std::string& identifier, bool allowed) {
    if (!marketDepthView) {
        return;
    }
    if (bool* flag = allowFlagOf(*marketDepthView, identifier)) {
        *flag = allowed;
        // The choice for the source column is remembered a second time, apart from the view's
        // flag.
        if (identifier == marketDepthView->identifierSource) {
            sourceColumnTrueState = allowed;
        }
    }
    // Runs even when no flag matched; the columns are then made again from unchanged flags.
    marketDepthView->createColumns();
}

// ---- Quick trading

namespace {

bool isBuy(MarketOperationType side) { return side == MarketOperationType::buy; }

} // namespace

// The quantity of the open position as a positive number. None is returned without a symbol, an
// instrument or order commands, and also for a position of zero or NaN, so the callers cannot
// build an order for nothing.
std::optional<Decimal> MarketDepthTableViewController::positionQuantity() {
    const SymbolPtr symbol = selectedSymbol();
    const std::shared_ptr<PanelOrderCommands> orders = panelContext().orders;
    if (!symbol || !symbol->instrument() || !orders) {
        return std::nullopt;
    }
    // For instruments that allow several positions per side the commands are asked for a net
    // quantity. A net of -300 comes out of this method as 300.
    const bool net =
        symbol->instrument()->tradingPositionType == TradingPositionType::multiplePositionPerSide;
    std::optional<Decimal> quantity = orders->openPositionsQuantity(selectedAccountID, *symbol, net);
    // A net of sells counts negative; an order's quantity never does.
    if (!quantity || quantity->isNaN() || quantity->isZero()) {
        return std::nullopt;
    }
    return quantity->absoluteValue();
}

// The sides are swapped in the price lookup, because a resting order joins its own side of the
// book. With a bid of 10.00 and an ask of 10.02, a buy asks for the price a seller would get and
// is placed at 10.00; a sell is placed at 10.02. Without an amount in the order bar or without a
// price there is no order.
std::optional<Order> MarketDepthTableViewController::limitOrderAtQuote(MarketOperationType side) {
    const SymbolPtr symbol = selectedSymbol();
    if (!symbol || !simpleOE || !simpleOE->builder()->amount) {
        return std::nullopt;
    }
    // A buy at the bid, a sell at the ask, through the account's spread.
    const std::optional<Decimal> price = OrderPlacementQuestion::sidePrice(
        *symbol, selectedAccountID, isBuy(side) ? MarketOperationType::sell : MarketOperationType::buy);
    if (!price) {
        return std::nullopt;
    }
    Order order;
    order.setAmount(*simpleOE->builder()->amount);
    order.orderType = OrderType::limit;
    order.validity = simpleOE->builder()->validity;
    order.setPrice(*price);
    return order;
}

// An order over the size of the open position. The side is given by the caller and not derived
// from the position, so the same amount can close it or add to it.
std::optional<Order> MarketDepthTableViewController::marketOrderByPositionAmount(MarketOperationType side) {
    const SymbolPtr symbol = selectedSymbol();
    if (!symbol || !simpleOE) {
        return std::nullopt;
    }
    const std::optional<Decimal> quantity = positionQuantity();
    if (!quantity) {
        return std::nullopt;
    }
    Order order;
    // The price is filled in when there is one, but a market order does not need it. Unlike in
    // limitOrderAtQuote, a missing quote does not stop the order here.
    if (const std::optional<Decimal> price =
            OrderPlacementQuestion::sidePrice(*symbol, selectedAccountID, side)) {
        order.setPrice(*price);
    }
    order.setAmount(*quantity);
    order.validity = simpleOE->builder()->validity;
    order.operationType = side;
    order.orderType = OrderType::market;
    return order;
}

// Uses the order bar's fields as they stand and replaces only the amount with the position's. The
// position is checked first, so without one the bar's fields are not even turned into an order.
std::optional<Order> MarketDepthTableViewController::orderWithPositionAmount() {
    const std::optional<Decimal> quantity = positionQuantity();
    if (!quantity || !simpleOE) {
        return std::nullopt;
    }
    std::optional<Order> order = simpleOE->builder()->makeOrder();
    if (order) {
        order->setAmount(*quantity);
    }
    return order;
}

std::optional<Order>
MarketDepthTableViewController::orderWithWorkingAmount(std::optional<std::int64_t> value) {
    // The amount comes from the hot key. An unset, zero or negative one gives no order.
    if (!value || *value <= 0 || !simpleOE) {
        return std::nullopt;
    }
    std::optional<Order> order = simpleOE->builder()->makeOrder();
    if (order) {
        order->setAmount(Decimal::fromSigned(*value));
    }
    return order;
}

// Completes the order and sends it, the order being the method's own copy. Panel, side, account
// and symbol are set here for each of the quick orders, so the methods that make them can leave
// these out.
void MarketDepthTableViewController::sendQuickOrder(Order order, MarketOperationType side) {
    if (!simpleOE || !simpleOE->builder()->symbolID) {
        return;
    }
    // Just after an instrument change the bar may still show the last one.
    const SymbolPtr symbol = selectedSymbol();
    if (!symbol || *simpleOE->builder()->symbolID != symbol->symbolID()) {
        return;
    }
    order.clientPanelID = simpleOE->clientPanelID;
    order.operationType = side;
    order.accountID = simpleOE->builder()->accountID;
    order.setSymbol(symbol);
    order.account = selectedAccount();
    const PanelContext& context = panelContext();
    // Where no unlock test was provided, trading counts as unlocked.
    const bool unlocked = !context.connection.isTradingUnlocked || context.connection.isTradingUnlocked();
    if (unlocked) {
        // The order bar's road: its line tells the order's refusal, and a
        // key repeated while the order waits for its first answer sends none.
        OrderRoads& roads = simpleOE->roads();
        // The order of the two tests matters: a road is started only when there are commands to
        // place the order with, because a started road waits for the answer that answerFor passes
        // on.
        if (context.orders && roads.start()) {
            simpleOE->messageLine->setHidden(true);
            context.orders->placeOrder(order, roads.answerFor());
        }
        return;
    }
    // While trading is locked nothing is sent. The validator is asked for the reason, which goes
    // to the error events if there is one and if somebody takes them.
    if (const Validator::Text refusal = Validator::checkCancelOrder(*TradingContext::of(order), order, true);
        refusal && context.trading.addErrorEvent) {
        context.trading.addErrorEvent(*refusal);
    }
}

// Writes the quantity into the builder and rebuilds the rows, so the amount field shows it.
// Without an open position the amount already entered stays.
void MarketDepthTableViewController::setQtyToOpenedPositions() {
    const std::optional<Decimal> quantity = positionQuantity();
    if (!quantity || !simpleOE) {
        return;
    }
    simpleOE->builder()->amount = *quantity;
    simpleOE->rebuildControls(false);
    rebuildFocusChain();
}

void MarketDepthTableViewController::prepareLMTOrder() {
    if (!simpleOE) {
        return;
    }
    simpleOE->builder()->orderType = OrderType::limit;
    simpleOE->rebuildControls(false);
    rebuildFocusChain();
    const auto found = simpleOE->dynProperties.find(PropertyType::price);
    if (found == simpleOE->dynProperties.end()) {
        return;
    }
    // Held weakly because the rows may be made anew before the timer fires. The old row is then
    // gone and the focus stays where it is.
    const std::weak_ptr<DynProperty> weak = found->second;
    // The price field takes the focus on the next turn of the main queue.
    QTimer::singleShot(0, this, [weak] {
        if (const std::shared_ptr<DynProperty> row = weak.lock()) {
            if (QWidget* editor = row->presentationView()) {
                // Picks the innermost widget that takes typing: a line edit inside the editor if
                // there is one, else the editor's focus proxy, else the editor.
                QWidget* field = editor->focusProxy() ? editor->focusProxy() : editor;
                if (auto* text = editor->findChild<QLineEdit*>()) {
                    field = text;
                }
                field->setFocus(Qt::OtherFocusReason);
            }
        }
    });
}

// The result says whether the text was handed to the order bar; without one the caller still has
// the refusal to tell.
bool MarketDepthTableViewController::tellTradeRefusal(const std::string& text) {
    if (!simpleOE) {
        return false;
    }
    simpleOE->tellRefusal(text);
    return true;
}

// True while the banner says the session is not live, whether or not there is an order bar to show
// it. Without a banner trading is not refused here.
bool MarketDepthTableViewController::refusesTradingNow() {
    if (!notLiveBanner || !notLiveBanner->isNotLive()) {
        return false;
    }
    if (simpleOE) {
        simpleOE->tellNotLive();
    }
    return true;
}

// Ordering keys go through the place closure below, which words the question and leaves the rule
// checks to runTradingAction. Keys this panel does not know are passed to the base class.
bool MarketDepthTableViewController::performHotKeyAction(HotKeyAction action,
                                                         std::optional<std::int64_t> value) {
    using A = HotKeyAction;
    const auto place = [this, action](std::optional<Order> order, MarketOperationType side) {
        const QPointer<MarketDepthTableViewController> self(this);
        std::string question;
        if (order) {
            const SymbolPtr symbol = selectedSymbol();
            const AccountPtr account = selectedAccount();
            std::string line = order->amount().stringValue();
            if (symbol) {
                // A market order is described without a price, since the one it may carry is just
                // the quote at that time. Without a symbol the question falls back to the bare
                // amount set above.
                line = MarketOperationUtils::orderLineText(
                    OrderEntryViewController::environmentOf(panelContext()), &*order, side, order->orderType,
                    order->validity, order->productType, order->amount().stringValue(), *symbol,
                    order->orderType == OrderType::market ? std::nullopt
                                                          : std::optional<Decimal>(order->price()),
                    std::nullopt, std::nullopt, std::nullopt);
            }
            QString text = QString::fromStdString(localized("panel.Level2.hotkeys.ask.placeOrder"));
            text.replace(text.indexOf(QStringLiteral("%@")), 2, QString::fromStdString(line));
            const int at = text.indexOf(QStringLiteral("%@"));
            if (at >= 0) {
                // Names the account, or its number when no account object is selected: ID 42 reads
                // as #42.
                text.replace(at, 2,
                             QString::fromStdString(account ? account->displayName()
                                                            : "#" + std::to_string(selectedAccountID)));
            }
            question = text.toStdString();
        }
        // The rules first (a refusal needs no order); a missing order then
        // sends nothing.
        return runTradingAction(action, question, [self, order, side] {
            // The closure holds its own copy of the order, made when the key was pressed. Edits in
            // the order bar while the question is open do not change the amount, type or price
            // that the user was asked about.
            if (self && order) {
                self->sendQuickOrder(*order, side);
            }
        });
    };
    const MarketOperationType buy = MarketOperationType::buy;
    const MarketOperationType sell = MarketOperationType::sell;
    switch (action) {
    // This action and the next one only prepare the order bar and send nothing, so they skip the
    // question and report the key as handled.
    case A::setQtyToOpenedPositions: setQtyToOpenedPositions(); return true;
    case A::prepareLMTOrder: prepareLMTOrder(); return true;
    case A::placeBuyOrderAmountPosition: return place(orderWithPositionAmount(), buy);
    case A::placeSellOrderAmountPosition: return place(orderWithPositionAmount(), sell);
    case A::placeBuyOrderWorkingAmount: return place(orderWithWorkingAmount(value), buy);
    case A::placeSellOrderWorkingAmount: return place(orderWithWorkingAmount(value), sell);
    case A::buyMarketByPositionAmount: return place(marketOrderByPositionAmount(buy), buy);
    case A::sellMarketByPositionAmount: return place(marketOrderByPositionAmount(sell), sell);
    case A::buyBid: return place(limitOrderAtQuote(buy), buy);
    case A::sellAsk: return place(limitOrderAtQuote(sell), sell);
    default: return BaseViewController::performHotKeyAction(action, value);
    }
}

} // namespace quantelo

namespace quantelo {

// ---- Settings list

namespace {

DynProperty::Init depthViewInit(const std::string& key, EPropertyGroupID group = EPropertyGroupID::view,
                                EPropertySubGroupID subGroup = EPropertySubGroupID::view) {
    return DynProperty::localizedInit(key, key, std::nullopt, group, subGroup);
}

// A part not hidden on purpose: before the panel first shows, its children
// all count as hidden.
bool isShownDepthPart(const QWidget& part) {
    // A widget hidden merely because its parent was not shown yet lacks the explicit attribute and
    // counts as shown. Without the second test, a settings list made before the first show would
    // report the bars as switched off.
    return !part.isHidden() || !part.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

std::shared_ptr<DynProperty> depthSectionCaption(const std::string& key) {
    return std::make_shared<LabelDynProperty>(DynProperty::Init{
        .key = std::string{},
        .label = localized(key),
        .descrip = std::string{},
        .descrip2 = std::string{},
        .groupID = EPropertyGroupID::colors,
        .subGroupId = EPropertySubGroupID::colors,
    });
}

} // namespace

// The names of the sources of the instrument's quote route; empty without a symbol, a route or a
// cache. They are copied while the dictionary is being read, so the result does not depend on it
// afterwards.
std::vector<std::string> MarketDepthTableViewController::sourceNames() {
    const SymbolPtr symbol = selectedSymbol();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!symbol || !symbol->route() || !cache) {
        return {};
    }
    const std::shared_ptr<const Route>& route = symbol->route();
    const std::int32_t routeID = route->quoteRouteID != 0 ? route->quoteRouteID : route->routeID;
    return cache->sourceDictionary.read([routeID](const auto& byRoute) {
        std::vector<std::pair<std::int16_t, std::string>> sources;
        if (const auto found = byRoute.find(routeID); found != byRoute.end()) {
            for (const auto& [id, source] : found->second) {
                sources.emplace_back(id, source.name());
            }
        }
        // Sorts by the numeric ID and then by name, so the order does not hang on how the
        // dictionary stores them. Sources 3 named B and 1 named Z come out as Z, B.
        std::sort(sources.begin(), sources.end());
        std::vector<std::string> names;
        names.reserve(sources.size());
        for (auto& source : sources) {
            names.push_back(std::move(source.second));
        }
        return names;
    });
}

// Colouring the whole row by source and by volume exclude each other, so switching one on disables
// the other. Called with true for the source option, it leaves that option enabled and disables
// the volume option; called with false, it enables both.
void MarketDepthTableViewController::updateWholeColoringOptions(bool value, bool bySourceChanged) {
    if (bySourceChanged) {
        if (wholeBySource) {
            wholeBySource->setEnable(true);
        }
        if (wholeByVolume) {
            wholeByVolume->setEnable(!value);
        }
        return;
    }
    if (wholeBySource) {
        // Aggregation has its own say: with aggregated sizes the source option stays disabled even
        // when colouring by volume is switched off.
        wholeBySource->setEnable(!value && !aggregateSize_);
    }
    if (wholeByVolume) {
        wholeByVolume->setEnable(true);
    }
}

// Stores the setting and then adjusts the colouring entries that depend on single sources. The
// settings list runs this while it is being built, so entries that do not exist yet are skipped.
void MarketDepthTableViewController::applyAggregationSetting(bool aggregate) {
    setAggregateSize(aggregate);
    if (sourceRulesTable) {
        sourceRulesTable->setEnable(!aggregate);
    }
    // Needs both conditions. Switching aggregation off does not enable the source option while the
    // rows are coloured by volume.
    if (wholeBySource && marketDepthView) {
        wholeBySource->setEnable(!aggregate && !marketDepthView->colorWholeByVolume);
    }
    requestRebuild();
    fullRedraw();
}

void MarketDepthTableViewController::applyShowOwnOrders(bool show) {
    // Set before updateOwnOrders, which sends this member to the queue with the selection.
    showOwnOrders_ = show;
    updateOwnOrders();
    // One observer at most: a new registration replaces the last.
    observeOrders(show);
    requestRebuild();
}

// Mode 0 shows the rows with their captions, any other mode without. hiddenTitles remembers the
// choice, and getProperties reads it back to select the entry; the loop applies it to the rows
// that are already there.
void MarketDepthTableViewController::setOrderEntryMode(int mode) {
    if (!simpleOE) {
        return;
    }
    simpleOE->hiddenTitles = mode != 0;
    for (QWidget* row : simpleOE->labelWIthStackViews) {
        if (auto* labelled = qobject_cast<LabelWithViewStack*>(row); labelled && labelled->labelView()) {
            labelled->labelView()->setHidden(mode != 0);
        }
    }
    simpleOE->rebuildControls(false);
    rebuildFocusChain();
}

// Makes a new list from the current values on each call. The handlers hold the panel through a
// QPointer and do nothing once it is gone, so a list may outlive the panel. Some handlers run
// while their entry is being made, which fixes the order in which certain entries are created.
DynPropertyList MarketDepthTableViewController::getProperties() {
    // Before the view, or before the stored values came back, the list would
    // only write the defaults over them.
    if (!marketDepthView || shoudLoadProperties) {
        return {};
    }
    const QPointer<MarketDepthTableViewController> weak(this);
    DynPropertyList list;
    list.push_back(std::make_shared<FontDynProperty>(marketDepthView->font, "property.Font", std::nullopt,
                                                     EPropertyGroupID::view, EPropertySubGroupID::view,
                                                     [weak](const QFont& font) {
                                                         if (weak && weak->marketDepthView) {
                                                             weak->marketDepthView->font = font;
                                                             weak->marketDepthView->rowFont = font;
                                                             weak->fullRedraw();
                                                             weak->requestRebuild();
                                                         }
                                                     }));
    list.push_back(std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{"property.gridType.none", "property.gridType.all",
                                 "property.gridType.vertical", "property.gridType.horisontal"},
        gridTypeDynProperty, depthViewInit("property.gridShow"), [weak](int index) {
            if (!weak || !weak->marketDepthView) {
                return;
            }
            // The index is cast straight to GridType, so the titles above have to stay in the
            // order of its values. An index outside 0 to 3 leaves the renderer's grid as it is.
            if (index >= 0 && index <= 3) {
                weak->marketDepthView->marketDepthTableRenderer->gridType = static_cast<GridType>(index);
            }
            weak->gridTypeDynProperty = index;
            weak->fullRedraw();
        }));
    list.push_back(std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{showSizeInLots ? "MDLotsMode.General.lots" : "MDLotsMode.General.realSize",
                                 "MDLotsMode.Lots", "MDLotsMode.RealSize"},
        selectedshowSizeInLotsDyProperty, depthViewInit("property.LotsMode"), [weak](int index) {
            if (!weak || !weak->marketDepthView) {
                return;
            }
            // Stays empty for an index the list does not know, and then the size mode is not
            // touched. Index 0 takes the common setting, which counts as real sizes when there are
            // no settings; 1 means lots and 2 real sizes.
            std::optional<bool> lots;
            if (index == 0) {
                const std::shared_ptr<Settings>& settings = weak->panelContext().settings;
                lots = settings && settings->commonSettings() &&
                       settings->commonSettings()->showQuantityInLots();
            } else if (index == 1 || index == 2) {
                lots = index == 1;
            }
            if (lots) {
                weak->showSizeInLots = *lots;
                weak->marketDepthView->series->showSizeInLots = *lots;
                weak->refreshCustomizeControl();
            }
            weak->selectedshowSizeInLotsDyProperty = index;
            weak->requestRebuild();
        }));
    {
        DynProperty::Init init = depthViewInit("property.RoundedLotsPrecision");
        auto rounding = std::make_shared<BoolStripeDynProperty>(
            roundSizePrecision, sizePrecision, std::int64_t{0}, std::move(init),
            [weak](bool on, std::int64_t number) {
                if (!weak || !weak->marketDepthView) {
                    return;
                }
                weak->roundSizePrecision = on;
                // Switching the rounding off also resets the number. On with 3 gives a precision
                // of 3; off with 3 gives 0.
                weak->sizePrecision = on ? static_cast<int>(number) : 0;
                weak->marketDepthView->series->roundSizePrecision = on;
                weak->marketDepthView->series->sizePrecision = weak->sizePrecision;
                weak->requestRebuild();
            });
        rounding->maxValue = 8;
        rounding->title = std::string();
        list.push_back(rounding);
    }
    list.push_back(std::make_shared<BoolDynProperty>(
        showOwnOrders_, depthViewInit("property.MD.ShowOwnOrders"), [weak](bool on) {
            if (weak) {
                weak->applyShowOwnOrders(on);
            }
        }));
    // The rule tables and the whole-row options come before the aggregation
    // entry, whose handler sets their enabled states as it is made.
    auto coloring = std::make_shared<MarketDepthColoringSection>(*this);
    if (simpleOE) {
        coloring->makeRuleEntries();
    }
    list.push_back(std::make_shared<BoolDynProperty>(
        aggregateSize_, depthViewInit("property.MarketDepth.AggregateMethod"), [weak](bool on) {
            if (weak) {
                weak->applyAggregationSetting(on);
            }
        }));
    // Works with pointers to members, so the handler looks up the widget and the action when it
    // runs and not when the list is made.
    const auto toggle = [weak](QWidget* MarketDepthTableViewController::*part,
                               QAction* MarketDepthTableViewController::*item) {
        return [weak, part, item](bool on) {
            if (!weak) {
                return;
            }
            if (QWidget* view = (*weak).*part) {
                view->setHidden(!on);
            }
            if (QAction* action = (*weak).*item) {
                // Setting the tick would emit toggled, whose handler sets the view's visibility.
                // The view was already changed above, so the signal is held back.
                const QSignalBlocker quiet(action);
                action->setChecked(on);
            }
        };
    };
    list.push_back(std::make_shared<BoolDynProperty>(
        isShownDepthPart(*toolBar), depthViewInit("property.ShowToolbar"),
        toggle(&MarketDepthTableViewController::toolBar, &MarketDepthTableViewController::toolBarItem)));
    if (positionsBar) {
        list.push_back(std::make_shared<BoolDynProperty>(
            isShownDepthPart(*positionsBar), depthViewInit("panel.Level2.menu.View.InstrInfo"),
            [weak](bool on) {
                if (!weak) {
                    return;
                }
                if (weak->positionsBar) {
                    weak->positionsBar->setHidden(!on);
                }
                const QSignalBlocker quiet(weak->positionBarMenuItem);
                weak->positionBarMenuItem->setChecked(on);
            }));
    }
    list.push_back(std::make_shared<BoolDynProperty>(
        isShownDepthPart(*customizeControl), depthViewInit("panel.Level2.menu.View.Level1"), [weak](bool on) {
            if (!weak) {
                return;
            }
            weak->customizeControl->setHidden(!on);
            const QSignalBlocker quiet(weak->level1MenuItem);
            weak->level1MenuItem->setChecked(on);
        }));
    // Without the order bar the list ends here; the table's colours, the colouring rules, the
    // columns and the focus order below are then not part of it.
    if (!simpleOE) {
        return list;
    }
    // The mode entry is made first so the order-bar entry's handler, run as
    // it is made, sets its enabled state.
    auto mode = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{"panel.Level2.oe.mode.fullSize",
                                 "panel.Level2.menu.View.ExtendedOrderEntry"},
        simpleOE->hiddenTitles ? 1 : 0, depthViewInit("panel.Level2.oe.mode"), [weak](int index) {
            if (weak) {
                weak->setOrderEntryMode(index);
            }
        });
    // The order bar entry's handler refers to the mode entry weakly, so it does not keep that
    // entry alive after the list is dropped.
    const std::weak_ptr<DynProperty> weakMode = mode;
    list.push_back(std::make_shared<BoolDynProperty>(
        isShownDepthPart(*mainStack), depthViewInit("panel.Level2.menu.View.Order Entry"),
        [weak, weakMode](bool on) {
            if (!weak) {
                return;
            }
            weak->mainStack->setHidden(!on);
            if (const std::shared_ptr<DynProperty> entry = weakMode.lock()) {
                // The mode can be chosen only while the order bar is shown.
                entry->setEnable(on);
            }
            const QSignalBlocker quiet(weak->orderEntryBarMenuItem);
            weak->orderEntryBarMenuItem->setChecked(on);
        }));
    list.push_back(mode);
    list.push_back(depthSectionCaption("screen.reports.table"));
    list.push_back(std::make_shared<BoolDynProperty>(
        marketDepthView->mirrorView, depthViewInit("md.property.mirrorView"), [weak](bool on) {
            if (weak && weak->marketDepthView) {
                weak->marketDepthView->mirrorView = on;
                weak->marketDepthView->createColumns();
                weak->fullRedraw();
            }
        }));
    // One maker serves every colour field of the view: the field is passed as a pointer to member,
    // and the handler writes it and redraws.
    const auto viewColour = [weak](KXColor MarketDepthView::*field) {
        return [weak, field](const KXColor& colour) {
            if (weak && weak->marketDepthView) {
                (*weak->marketDepthView).*field = colour;
                weak->fullRedraw();
            }
        };
    };
    list.push_back(std::make_shared<ColorDynProperty>(
        marketDepthView->backgroundColor, "property.backgroundColors", "property.backColor", std::nullopt,
        EPropertyGroupID::colors, EPropertySubGroupID::colors,
        viewColour(&MarketDepthView::backgroundColor)));
    list.push_back(std::make_shared<ColorDynProperty>(
        marketDepthView->gridColor, "property.gridColors", "property.backColor", std::nullopt,
        EPropertyGroupID::colors, EPropertySubGroupID::colors, viewColour(&MarketDepthView::gridColor)));
    list.push_back(depthSectionCaption("property.quotes.ownWorkingOrders"));
    MarketDepthTableRenderer& renderer = *marketDepthView->marketDepthTableRenderer;
    // The same for the renderer's fields, except that an empty colour is possible here and leaves
    // the field unchanged.
    const auto rendererColour = [weak](KXColor MarketDepthTableRenderer::*field) {
        return [weak, field](const std::optional<KXColor>& colour) {
            if (weak && weak->marketDepthView && colour) {
                (*weak->marketDepthView->marketDepthTableRenderer).*field = *colour;
                weak->fullRedraw();
            }
        };
    };
    list.push_back(std::make_shared<ColorDoubleDynProperty>(
        renderer.limitOrderBackgroundColor, renderer.limitOrderTextColor, "quotes.LimitOrderColor",
        "property.backColor", "property.textColor", std::nullopt, EPropertyGroupID::colors,
        EPropertySubGroupID::colors, rendererColour(&MarketDepthTableRenderer::limitOrderBackgroundColor),
        rendererColour(&MarketDepthTableRenderer::limitOrderTextColor)));
    list.push_back(std::make_shared<ColorDoubleDynProperty>(
        renderer.stopOrderBackgroundColor, renderer.stopOrderTextColor, "quotes.StopOrderColor",
        "property.backColor", "property.textColor", std::nullopt, EPropertyGroupID::colors,
        EPropertySubGroupID::colors, rendererColour(&MarketDepthTableRenderer::stopOrderBackgroundColor),
        rendererColour(&MarketDepthTableRenderer::stopOrderTextColor)));
    if (positionsBar) {
        const DynPropertyList bar = positionsBar->getProperties();
        list.insert(list.end(), bar.begin(), bar.end());
    }
    // The second half of the colouring section. Its rule entries were made further up, before the
    // aggregation entry, and are joined to the list here.
    coloring->makeEntries();
    const DynPropertyList section = coloring->entries();
    list.insert(list.end(), section.begin(), section.end());
    const DynPropertyList columns = columnProperties();
    list.insert(list.end(), columns.begin(), columns.end());
    list.push_back(std::make_shared<RespondersDynProperty>(responders.array, availableControls,
                                                           [weak](const std::vector<Control>& order) {
                                                               if (weak) {
                                                                   weak->responders.array = order;
                                                                   weak->rebuildFocusChain();
                                                               }
                                                           }));
    return list;
}

// One entry for each column kind, with its alignment as a nested property. The source kind is left
// out while sizes are aggregated, as in the header menu.
DynPropertyList MarketDepthTableViewController::columnProperties() {
    DynPropertyList list;
    if (!marketDepthView) {
        return list;
    }
    MarketDepthView& view = *marketDepthView;
    const auto sideColumn = [](const std::vector<std::shared_ptr<CustomColumnItem>>& side,
                               const std::string& identifier) -> std::shared_ptr<CustomColumnItem> {
        const auto found = std::find_if(side.begin(), side.end(),
                                        [&](const auto& column) { return column->identifier == identifier; });
        return found == side.end() ? nullptr : *found;
    };
    const QPointer<MarketDepthTableViewController> weak(this);
    for (const auto& column : view.columnsAll) {
        if (column->identifier == view.identifierSource && aggregateSize_) {
            continue;
        }
        // A kind not shown now stands in as available.
        const auto bid = sideColumn(view.columnsBid, column->identifier);
        const auto ask = sideColumn(view.columnsAsk, column->identifier);
        // It is enough for one side's column to be unavailable to leave the kind out.
        if ((bid && !bid->available) || (ask && !ask->available)) {
            continue;
        }
        const std::weak_ptr<CustomColumnItem> item = column;
        auto entry = std::make_shared<CheckListDynProperty>(
            column->hidden, column->identifier, column->title, EPropertyGroupID::column,
            EPropertySubGroupID::view, [weak, item](bool drawn) {
                // Both the panel and the column item must still exist. If the items have been
                // replaced since the list was made, the handler does nothing.
                const std::shared_ptr<CustomColumnItem> held = item.lock();
                if (weak && held) {
                    held->hidden = drawn;
                    weak->setColumnVisible(*held, drawn);
                }
            });
        entry->properties.push_back(std::make_shared<LabelDynProperty>(DynProperty::Init{
            .key = std::string{},
            .label = localized("property.ColumnIndex"),
            .descrip = std::string{},
            .descrip2 = std::string{},
            .groupID = EPropertyGroupID::general,
            .subGroupId = EPropertySubGroupID::view,
        }));
        // The alignment handler keeps the identifier instead of the item and searches the current
        // columns, so it reaches whichever item carries that identifier when the user makes the
        // choice.
        const std::string identifier = column->identifier;
        entry->properties.push_back(std::make_shared<AlignmentDynProperty>(
            textAlignment(column->alignment.value_or(Qt::AlignRight)), "property.ContentAlignment",
            std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::view,
            [weak, identifier](TextAlignment alignment) {
                if (!weak || !weak->marketDepthView) {
                    return;
                }
                for (const auto& held : weak->marketDepthView->columnsAll) {
                    if (held->identifier == identifier) {
                        held->alignment = qtAlignment(alignment);
                    }
                }
                weak->fullRedraw();
            }));
        list.push_back(std::move(entry));
    }
    return list;
}

// ---- Focus chain

namespace {

// The titles after which the focus goes back to the order-type pop-up, and
// to the validity pop-up.
constexpr const char* orderTypeTitleKeys[] = {"general.or_type_market",       "general.or_type_limit",
                                              "general.or_type_stop",         "general.or_type_stoplimit",
                                              "general.or_type_trailingstop", "general.or_type_oco"};
constexpr const char* tifTitleKeys[] = {"general.tif_day", "general.tif_gtc", "general.tif_ioc",
                                        "general.tif_fok", "general.tif_gtd"};

// The editor of an order bar row, made when it may be (when `make`).
QWidget* rowEditor(SimpleOEController& entry, PropertyType kind, bool make = true) {
    // With make false it returns the inner view as it stands, which may be null, and does not ask
    // for a presentation view. viewForControl and focusNextView use this for the validity row.
    const auto found = entry.dynProperties.find(kind);
    if (found == entry.dynProperties.end() || !found->second) {
        return nullptr;
    }
    return make ? found->second->presentationView() : found->second->innerView();
}

// The view of an editor that takes the focus: a numeric control's text
// field, a pop-up's button, the validity picker's list.
QWidget* focusableOf(QWidget* editor) {
    // Null comes back for an editor that is null, for one of another kind, and for a numeric
    // control without its text field. Callers can therefore chain this onto rowEditor without a
    // test.
    if (auto* numeric = dynamic_cast<LeftRightButtonNumericControl*>(editor)) {
        return numeric->leftRightButtonTextEdit ? numeric->leftRightButtonTextEdit->textEdit : nullptr;
    }
    if (auto* popUp = dynamic_cast<PopUpControl*>(editor)) {
        return popUp->popUpButton.data();
    }
    if (auto* tif = dynamic_cast<TifPickerView*>(editor)) {
        return tif->popUp;
    }
    return nullptr;
}

// The link to the next view is stored by each control class in its own way; widgets of other
// classes, such as plain combo boxes, carry it in a FocusChainLink. Null means the view has no
// successor.
QWidget* nextViewOf(QWidget* view) {
    if (auto* edit = dynamic_cast<KXTextEdit*>(view)) {
        return edit->nextView();
    }
    if (auto* button = dynamic_cast<QLButton*>(view)) {
        return button->nextView();
    }
    if (auto* popUp = dynamic_cast<KXPopUpButton*>(view)) {
        return popUp->nextView();
    }
    if (const FocusChainLink* link = FocusChainLink::find(view)) {
        return link->nextView();
    }
    return nullptr;
}

} // namespace

// A combo box counts only when its direct parent is one of the order bar's pop-up controls, so
// other lists in the panel are not drawn into the chain. Says nothing about enabled or visible,
// which focusControl looks at.
bool MarketDepthTableViewController::isFocusable(QWidget* view) const {
    if (!view) {
        return false;
    }
    if (dynamic_cast<QLButton*>(view) || dynamic_cast<KXPopUpButton*>(view) ||
        dynamic_cast<KXTextEdit*>(view)) {
        return true;
    }
    // The order bar's pop-ups are lists inside their controls.
    QWidget* parent = view->parentWidget();
    return qobject_cast<QComboBox*>(view) &&
           (dynamic_cast<PopUpControl*>(parent) || dynamic_cast<TifPickerView*>(parent));
}

// Climbs from the view through its parents up to the panel and gives the notification centre to
// every control it recognises. The focusable view is often an inner part, such as the text field
// of a numeric control, while an outer control may post as well. A null view is accepted and does
// nothing.
void MarketDepthTableViewController::connectFocusPosts(QWidget* view) {
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    // A row's plain pop-up list keeps Tab to the chain, as the styled
    // controls do: Qt's own order would move the focus on the press.
    if (view && qobject_cast<QComboBox*>(view) && isFocusable(view)) {
        FocusChainLink::of(*view).setNotifications(center);
    }
    for (QWidget* at = view; at && at != this; at = at->parentWidget()) {
        if (auto* edit = dynamic_cast<KXTextEdit*>(at)) {
            edit->setNotifications(center);
        } else if (auto* button = dynamic_cast<QLButton*>(at)) {
            button->setNotifications(center);
        } else if (auto* popUpButton = dynamic_cast<KXPopUpButton*>(at)) {
            popUpButton->setNotifications(center);
        } else if (auto* field = dynamic_cast<LeftRighthButtonTextEdit*>(at)) {
            field->setNotifications(center);
        } else if (auto* popUp = dynamic_cast<PopUpControl*>(at)) {
            popUp->setNotifications(center);
        } else if (auto* tif = dynamic_cast<TifPickerView*>(at)) {
            tif->setNotifications(center);
        }
    }
}

// Answers for the focus chain which widget stands for a control type, or null when there is none
// now. The two selector fields are found first; the order bar's views are looked up only if that
// gave nothing.
QWidget* MarketDepthTableViewController::viewForControl(ControlType type) {
    QWidget* view = nullptr;
    switch (type) {
    case ControlType::instrumentLookUp:
        view = selectInstrumentView ? selectInstrumentView->textEdit : nullptr;
        break;
    case ControlType::accountLookUp: view = selectAccountView ? selectAccountView->textEdit : nullptr; break;
    case ControlType::noType: return nullptr;
    default: break;
    }
    // The rows' editors are made on the main thread only.
    if (!view && simpleOE && !MainQueue::isOffInstalledThread()) {
        SimpleOEController& entry = *simpleOE;
        switch (type) {
        case ControlType::cancelAll: view = entry.cancelAllButton; break;
        case ControlType::buy: view = entry.buyButton(); break;
        case ControlType::sell: view = entry.sellButton(); break;
        case ControlType::closeAll: view = entry.closeAllButton; break;
        case ControlType::quantity: view = focusableOf(rowEditor(entry, PropertyType::quantity)); break;
        case ControlType::orderType: view = focusableOf(rowEditor(entry, PropertyType::orderType)); break;
        case ControlType::tif: view = focusableOf(rowEditor(entry, PropertyType::fullTif, false)); break;
        case ControlType::sl: view = focusableOf(rowEditor(entry, PropertyType::slPrice)); break;
        case ControlType::price:
            // Where the current order type has no price row, the trailing-stop row takes its place
            // in the chain.
            view = entry.dynProperties.count(PropertyType::price) != 0
                       ? focusableOf(rowEditor(entry, PropertyType::price))
                       : focusableOf(rowEditor(entry, PropertyType::trStop));
            break;
        case ControlType::stopPrice: view = focusableOf(rowEditor(entry, PropertyType::price2)); break;
        case ControlType::tp: view = focusableOf(rowEditor(entry, PropertyType::tpPrice)); break;
        case ControlType::productType: view = focusableOf(rowEditor(entry, PropertyType::productType)); break;
        default: break;
        }
    }
    connectFocusPosts(view);
    return view;
}

void MarketDepthTableViewController::rebuildFocusChain() { responders.rebuild(); }

// Goes one step along the chain from a view that cannot take the focus. It and focusControl call
// each other, so a run of disabled controls is skipped until one accepts. A view without a
// successor ends the walk.
void MarketDepthTableViewController::passFocusOn(QWidget* view) {
    QWidget* next = nextViewOf(view);
    if (!next) {
        return;
    }
    // The mark set by the event monitor counts once: it is cleared and this one step is left out.
    if (tabIsAlreadySelected) {
        tabIsAlreadySelected = false;
        return;
    }
    if (isFocusable(next)) {
        focusControl(next);
    }
}

// Decides by the group a view belongs to whether it may take the focus: the selectors need the
// tool bar to be ticked as shown, the order bar's controls need the order entry to be. A view of
// neither group is ignored.
void MarketDepthTableViewController::focusControl(QWidget* view) {
    if (!view) {
        return;
    }
    const bool toolBarShown = toolBarItem && toolBarItem->isChecked();
    const bool entryShown = orderEntryBarMenuItem && orderEntryBarMenuItem->isChecked();
    // Gives the focus for the reason a Tab key would, which Qt passes on to the widget's focus
    // event.
    const auto take = [view] { view->setFocus(Qt::TabFocusReason); };
    if (selectInstrumentView && view == selectInstrumentView->textEdit) {
        if (view->isEnabled() && toolBarShown) {
            take();
        }
        return;
    }
    if (selectAccountView && view == selectAccountView->textEdit) {
        if (view->isEnabled() && toolBarShown) {
            take();
        } else {
            passFocusOn(view);
        }
        return;
    }
    if (!simpleOE) {
        return;
    }
    for (QWidget* button :
         {static_cast<QWidget*>(simpleOE->buyButton()), static_cast<QWidget*>(simpleOE->sellButton()),
          static_cast<QWidget*>(simpleOE->cancelAllButton),
          static_cast<QWidget*>(simpleOE->closeAllButton)}) {
        if (button && view == button) {
            if (view->isEnabled() && entryShown) {
                take();
            } else {
                passFocusOn(view);
            }
            return;
        }
    }
    // The rows of the three stacks, captioned or not.
    for (QWidget* row : simpleOE->labelWIthStackViews) {
        // A captioned row wraps its editor, so the editor is taken out before its focusable part
        // is compared; a row without caption is the editor itself.
        auto* labelled = qobject_cast<LabelWithViewStack*>(row);
        if (focusableOf(labelled ? labelled->contentView() : row) == view) {
            if (view->isEnabled() && entryShown) {
                take();
            } else {
                passFocusOn(view);
            }
            return;
        }
    }
}

void MarketDepthTableViewController::focusIfFocusable(QWidget* view) {
    // The mark is used up here even if the view turns out not to be focusable.
    if (tabIsAlreadySelected) {
        tabIsAlreadySelected = false;
        return;
    }
    if (isFocusable(view)) {
        focusControl(view);
    }
}

// The notification reaches every panel that listens, so the panel acts only when it was the last
// to respond to keys and Tab handling is on. The message carries a view, a title or both, and the
// number of enabled controls decides which of them counts.
void MarketDepthTableViewController::focusNextView(const Notification& notification) {
    const std::shared_ptr<HotKeyManager>& hotKeys = panelContext().hotKeys;
    if (!tabItem || !hotKeys || hotKeys->lastResponder() != this) {
        return;
    }
    QWidget* const* objectView = notification.objectAs<QWidget*>();
    QWidget* object = objectView ? *objectView : nullptr;
    std::optional<std::string> title;
    if (const auto* text = notification.userInfoValue<std::string>(std::string())) {
        title = *text;
    }
    // A pop-up's choice may have made its row anew, and the button posted
    // with it gone: its title still names the pop-up to go back to.
    if (!object && !title) {
        return;
    }
    // Without one live, enabled and focusable control there is nowhere to go, and the notification
    // is dropped.
    const bool anyActive = std::any_of(
        responders.activeControls.begin(), responders.activeControls.end(),
        [this](const QPointer<QWidget>& view) { return view && view->isEnabled() && isFocusable(view); });
    if (!anyActive) {
        return;
    }
    const auto focusFirst = [this] {
        QWidget* first = responders.firstView;
        if (first && first->isEnabled() && isFocusable(first)) {
            focusIfFocusable(first);
        }
    };
    // The title is compared with the translated texts, so it has to come from the same language as
    // the one now in use. An order type's name leads back to the order-type pop-up and a
    // validity's name to the validity pop-up; a title that matches nothing does nothing.
    const auto titleRules = [&](const std::string& text) {
        const auto shownAs = [&text](const char* key) { return text == localized(key); };
        if (std::any_of(std::begin(orderTypeTitleKeys), std::end(orderTypeTitleKeys), shownAs)) {
            if (simpleOE) {
                focusIfFocusable(focusableOf(rowEditor(*simpleOE, PropertyType::orderType)));
            }
        } else if (std::any_of(std::begin(tifTitleKeys), std::end(tifTitleKeys), shownAs)) {
            if (simpleOE) {
                focusIfFocusable(focusableOf(rowEditor(*simpleOE, PropertyType::fullTif, false)));
            }
        } else if (text == "self") {
            focusFirst();
        } else if (text == "error") {
            logSystemLine(focusErrorLine);
        }
    };
    // With a single enabled control, no title means back to the first view. With none counted, the
    // posted view is tried unless the title is missing or is self. With several, an untitled post
    // focuses the view it names, and a titled one follows the rules above: of five enabled
    // controls, self leads to the first.
    const std::size_t enabled = responders.enabledControls;
    if (enabled == 1) {
        if (!title) {
            focusFirst();
        } else {
            titleRules(*title);
        }
    } else if (enabled == 0) {
        if (title && *title != "self") {
            focusIfFocusable(object);
        }
    } else if (!title) {
        focusIfFocusable(object);
    } else {
        titleRules(*title);
    }
}

} // namespace quantelo
