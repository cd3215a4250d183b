/*
 * Connects the open positions table to trading commands: clicks on cells, toolbar buttons and menu
 * entries become close, reverse, cancel, modify and exercise requests. Cache and session
 * notifications travel the other way, as row notes for the adapter and as a scheduled button pass
 * that works out again what is enabled. A bulk command gathers position copies, asks through
 * confirmPositionAction, and ends in closeList or reverseList, which leave out positions that
 * roads_ already counts as started. The enabling code shares the trading permission and the last
 * seen selection size, so handlers that change either must also record it or schedule a pass. The
 * constructor makes the controls and the adapter before it starts observing, and viewDidLoad
 * places them later.
 */
#include "trading/positions/PositionsTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/DoubleClickGuard.h"
#include "controls/views/TooltipMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/Colors.h"
#include "trading/NotLiveBanner.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/positions/ExercisePositionViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/positions/PositionsRowItem.h"
#include "trading/positions/PositionsTableAdapter.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QCheckBox>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <typeinfo>
#include <utility>

namespace quantelo {

namespace {

// A result within one billionth of zero counts as neither a loss nor a profit. A net result of
// 0.0000000005 is therefore flat, while -0.01 is losing, so a rounding remainder alone does not
// light the close-negative or close-positive controls.
constexpr double kPnLBand = 1e-9;
// The confirmation writes false under one of these two keys when the user ticks its check box and
// then confirms, which stops later questions of that kind.
constexpr const char* kClosingKey = "general.settings.confirm.PositionClosing";
constexpr const char* kReversingKey = "general.settings.confirm.PositionReversing";
// The library's literal name of an account's trading rule change.
constexpr const char* kTradingRulesChanged = "FUNCTION_TRADING_DID_CHANGED";
// The columns a click acts on: the close button's (by its localization key)
// and the stop-loss and take-profit cells (by identifier).
constexpr const char* kCloseColumnKey = "panel.positions.close";
constexpr const char* kStopLossColumn = "panel.positions.SL";
constexpr const char* kTakeProfitColumn = "panel.positions.TP";

// The result is a fresh QString on each call, so text is looked up again whenever a caption is
// rebuilt.
QString text(const char* key) { return QString::fromStdString(localized(key)); }

// The text with each "%@" in turn replaced by the next argument.
QString formatted(const char* key, std::initializer_list<QString> arguments) {
    QString result = text(key);
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        const qsizetype at = result.indexOf(QStringLiteral("%@"), from);
        if (at < 0) {
            // Arguments beyond the last placeholder are dropped. In the opposite case,
            // placeholders beyond the last argument stay in the text as they are.
            break;
        }
        result.replace(at, 2, argument);
        // The search goes on behind the inserted text, so a "%@" inside an argument is not filled
        // in turn. With "Close %@ on %@" and the arguments "A%@" and "B" the result is "Close A%@
        // on B"; searching from the start again would give "Close AB on %@".
        from = at + argument.size();
    }
    return result;
}

// Null comes back for a null row, for a row of another kind and for the totals row, so callers can
// use one null test for "no position here". The pointer does not own the record: code that waits
// for the user's answer copies the position first.
const Position* positionOfRow(const RowItem* item) {
    // Nearly every row is a plain positions row: an exact type check spares
    // the cast in the passes over every row.
    const auto* positions = item != nullptr && typeid(*item) == typeid(PositionsRowItem)
                                ? static_cast<const PositionsRowItem*>(item)
                                : dynamic_cast<const PositionsRowItem*>(item);
    // The totals row is a PositionsRowItem as well, so it passes the type check and has to be
    // turned away by its flag. Without this test it would be counted, closed or reversed like a
    // position.
    return positions == nullptr || positions->isTotal ? nullptr : positions->position();
}

const Position* positionOf(const RowItemPtr& row) { return positionOfRow(row.get()); }

// Copies the records in row order and skips rows without a position. The copies matter because a
// list is often held while an alert is open, when the table may remake its rows. The order matters
// because several actions take front() as their reference.
std::vector<Position> positionsOf(std::span<const RowItemPtr> rows) {
    std::vector<Position> positions;
    for (const auto& row : rows) {
        if (const Position* position = positionOf(row)) {
            positions.push_back(*position);
        }
    }
    return positions;
}

// Either step may be absent: a position may have no symbol, and a symbol no instrument. Both give
// null, which the predicates below read as "has none of the special traits". The pointer is
// borrowed from the symbol.
const Instrument* instrumentOf(const Position& position) {
    const auto& symbol = position.symbol();
    return symbol ? symbol->instrument().get() : nullptr;
}

bool isCorporateAction(const Position& position) {
    return position.productType == ProductType::corporateAction;
}

// A position without a net result is neither losing nor profitable, so it is left out of both the
// close-negative and the close-positive lists.
bool isLosing(const Position& position) { return position.netPnL && *position.netPnL < -kPnLBand; }
bool isProfitable(const Position& position) { return position.netPnL && *position.netPnL > kPnLBand; }

// Takes the common base type, so one reference position can be matched against positions and
// against orders. The CLX actions need both, and using one test keeps the cancelled orders and the
// closed positions within the same scope.
bool sameInstrumentAndAccountAs(const MarketOperation& candidate, const Position& reference) {
    return candidate.symbolID == reference.symbolID && candidate.accountID == reference.accountID;
}

// Enables the item, or disables it with the refusal as its tool tip.
void enableItemOrExplain(TooltipMenuItem* item, const std::optional<std::string>& refusal) {
    // An empty refusal text means the same as no refusal; closeRefusal follows the same rule.
    // Without it an item could be off with nothing to explain why.
    const bool refused = refusal && !refusal->empty();
    item->setToolTip(refused ? QString::fromStdString(*refusal) : QString());
    item->setEnabled(!refused);
}

// Writes only a real change, because the button pass runs again after each valuation and usually
// finds the same state. A null item is accepted and ignored.
void setEnabledIfChanged(TooltipMenuItem* item, bool enabled) {
    if (item != nullptr && item->isEnabled() != enabled) {
        item->setEnabled(enabled);
    }
}

void setEnabledIfChanged(QWidget* control, bool enabled) {
    if (control != nullptr && control->isEnabled() != enabled) {
        control->setEnabled(enabled);
    }
}

} // namespace

PositionsTableViewController::PositionsTableViewController(const PanelContext& context,
                                                           TradingTableContext tables,
                                                           PositionsPanelServices services)
    : KeyedRowsTableViewController(context), tables_(std::move(tables)), services_(std::move(services)) {
    createButtons();
    createMenuItems();
    // Both alerts are made once and reused for each question or error. Whoever opens one must set
    // every field it shows, or the text, check box or handlers of the previous use would remain.
    confirmationAlert = new Alert(AlertStyle::confirmationStyle, context.alertEnvironment, this);
    errorAlert = new Alert(AlertStyle::errorStyle, context.alertEnvironment, this);
    pendingExerciseColor = Colors::shared().pendingExerciseColor();
    // Read before the adapter and the observers exist, so the first enabling pass already finds a
    // valid permission. Later changes go through refreshTradingPermission.
    allowTrading_ = isTradingAllowed();
    adapter_ = std::make_shared<PositionsTableAdapter>(tables_);
    adapter_->setUp();
    quickTable()->setAdapter(adapter_);
    // Comes last, because the handlers use adapter_ and the controls created above, and a
    // notification may arrive as soon as they are registered.
    observe();
}

PositionsTableViewController::~PositionsTableViewController() { stopObserving(); }

// ---- Set-up

void PositionsTableViewController::createButtons() {
    // The button member is taken by reference, so one call fills the member, names the widget
    // after its key and connects the press to the given method. The pointer to member lets all
    // twelve buttons share the not-live test instead of repeating it in each action.
    const auto make = [this](AlternativeButton*& button, const char* key,
                             void (PositionsTableViewController::*action)()) {
        button = new AlternativeButton(text(key), this);
        button->setObjectName(QString::fromLatin1(key));
        // Not live, a press says why and does nothing else.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (!tellsNotLive()) {
                (this->*action)();
            }
        });
        DoubleClickGuard::install(button);
    };
    make(closeSelectedButton, "panels.positions.buttons.closeSelected",
         &PositionsTableViewController::closeSelectedAction);
    make(reverseSelectedButton, "panels.positions.buttons.reverseSelected",
         &PositionsTableViewController::reverseSelectedAction);
    make(closeForInstrumentButton, "panels.positions.buttons.closeForInstrument",
         &PositionsTableViewController::closeForInstrumentBtnAction);
    make(reverseForInstrumentButton, "panels.positions.buttons.reverseForInstrument",
         &PositionsTableViewController::reverseForInstrumentBtnAction);
    make(clxForInstrumentButton, "panels.positions.buttons.clxForInstrument",
         &PositionsTableViewController::clxForInstrumentBtnAction);
    make(closeAllButton, "panels.positions.buttons.closeAll",
         &PositionsTableViewController::closeAllBtnAction);
    make(closeNegativeButton, "panels.positions.buttons.closeNegative",
         &PositionsTableViewController::closeNegativeBtnAction);
    make(closePositiveButton, "panels.positions.buttons.closePositive",
         &PositionsTableViewController::closePositiveBtnAction);
    make(reverseAllButton, "panels.positions.buttons.reverseAll",
         &PositionsTableViewController::reverseAllBtnAction);
    make(closeLongButton, "panels.positions.buttons.closeLong",
         &PositionsTableViewController::closeLongBtnAction);
    make(closeShortButton, "panels.positions.buttons.closeShort",
         &PositionsTableViewController::closeShortBtnAction);
    make(clxAllButton, "panels.positions.buttons.clxAll", &PositionsTableViewController::clxAllBtnAction);
}

void PositionsTableViewController::createMenuItems() {
    // Same pattern as for the buttons. An empty key gives an item without text: the captions of
    // those items depend on the clicked rows, and updateContextMenu writes them before the menu
    // opens.
    const auto make = [this](TooltipMenuItem*& item, const char* key,
                             void (PositionsTableViewController::*action)()) {
        item = new TooltipMenuItem(key[0] == '\0' ? QString() : text(key), this);
        QObject::connect(item, &QAction::triggered, this, [this, action] {
            if (!tellsNotLive()) {
                (this->*action)();
            }
        });
    };
    using Self = PositionsTableViewController;
    make(modifyItem, "panel.positions.menu.Modify", &Self::modifyMenuAction);
    make(closeSelectedPositionItem, "", &Self::closeForSelectedPositionMenuAction);
    make(closeSymbolForAccountItem, "", &Self::closeSymbolForAccountMenuAction);
    make(closeAllLongItem, "panel.positions.menu.closeAllLong", &Self::closeLongAction);
    make(closeAllShortItem, "panel.positions.menu.closeAllShort", &Self::closeShortAction);
    make(closeAllNegativeItem, "panel.positions.menu.closeAllNegative", &Self::closeNegativeAction);
    make(closeAllPositiveItem, "panel.positions.menu.closeAllPositive", &Self::closePositiveAction);
    make(closeAllItem, "panel.positions.menu.closeAll", &Self::closeAllAction);
    make(clxSymbolForAccountItem, "", &Self::clxSymbolForAccountMenuAction);
    make(clxAllItem, "panel.positions.menu.clxAll", &Self::clxAllAction);
    make(reverseForSelectedPositionItem, "", &Self::reverseForSelectedPositonMenuAction);
    make(reverseSymbolForAccountItem, "", &Self::reverseSymbolForAccountMenuAction);
    make(reverseAllItem, "panel.positions.menu.reverseAll", &Self::reverseAllAction);
    make(modifyProductTypeItem, "panel.positions.menu.modifyProductType", &Self::modifyProductType);
    make(exerciseItem, "panel.positions.menu.exercise", &Self::exerciseAction);
    // These three have no triggered handler. They are only the parents of submenus, which
    // setupMenus attaches, so disabling one of them blocks every entry beneath it.
    closeItem = new QAction(text("panel.positions.menu.Close"), this);
    clxItem = new QAction(text("panel.positions.buttons.clx"), this);
    reverseItem = new QAction(text("panel.positions.menu.reverse"), this);
    clxMenu = new QMenu(this);
}

void PositionsTableViewController::viewDidLoad() {
    // The base class goes first, since the toolbar, the table and the menus used below belong to
    // the base controller.
    TableViewController::viewDidLoad();
    setName(text(kIdentifier));
    tableIdentifierPanel = kIdentifier;
    // Group by the columns the branding does not forbid.
    const std::pair<const char*, PositionInfoData> groupings[] = {
        {"panel.positions.Account", PositionInfoData::accountName},
        {"panel.positions.Login", PositionInfoData::login},
        {"panel.positions.ExpirationDate", PositionInfoData::expirationDate},
        {"panel.positions.type", PositionInfoData::symbolType},
        {"panel.positions.Operation", PositionInfoData::side},
        {"panel.positions.Symbol", PositionInfoData::fullSymbolName},
        {"panel.positions.Asset", PositionInfoData::asset},
        {"panel.positions.leverage", PositionInfoData::leverage},
    };
    const auto& forbidden = tables_.forbiddenPositionColumns;
    for (const auto& [key, column] : groupings) {
        if (std::find(forbidden.begin(), forbidden.end(), column) == forbidden.end()) {
            addGroupByItem(key);
        }
    }
    // The line is added only when the panel has a vertical layout, and only once: a second load
    // finds messageLine_ set and does not add another.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()); column != nullptr && !messageLine_) {
        messageLine_ = new TradingMessageLine(this);
        column->addWidget(messageLine_);
    }
    setSelectionButtonsEnabled(false);
    placeButtons();
    updateBulkControls();
    // Repeated on purpose after updateBulkControls. That call can reach updateSelectionControls
    // when the CLX all state changes, and the panel has to start with its selection buttons off.
    setSelectionButtonsEnabled(false);
    addNotLiveBanner({closeSelectedButton, reverseSelectedButton, closeForInstrumentButton,
                      reverseForInstrumentButton, clxForInstrumentButton, closeAllButton, closeNegativeButton,
                      closePositiveButton, reverseAllButton, closeLongButton, closeShortButton,
                      clxAllButton});
    // The header's menu also offers restoring the panel and its settings.
    for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
        // An action that is already in the header menu is not added again, and an item the base
        // class does not offer is passed over.
        if (item != nullptr && !quickTable()->headerMenu()->actions().contains(item)) {
            quickTable()->headerMenu()->addAction(item);
        }
    }
    // The label is added only while the view has no layout. Qt does not replace a widget's
    // existing layout, so a second one would be rejected.
    if (QWidget* empty = quickTable()->emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        auto* label = new QLabel(text("panel.positions.noPositions"), empty);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("PositionsEmptyLabel"));
        layout->addWidget(label);
    }
    // The sort order, the menus and the totals row are settled before the reload below, so the
    // first fill already uses them and the table need not be built twice.
    quickTable()->sortByColumn("panel.positions.date_time", false);
    setupMenus();
    quickTable()->setShowTotal(true);
    quickTable()->reloadData(true, false, true);
}

void PositionsTableViewController::placeButtons() {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    std::vector<AlternativeButton*> order;
    // A back office administrator gets four buttons, those for chosen positions or for their
    // instrument. Everyone else gets all twelve, and so does a panel whose cache or main account
    // is not known yet. The list also fixes the order in which the buttons reach the toolbar.
    if (main && main->rules.functionBOAdmin) {
        order = {closeSelectedButton, closeForInstrumentButton, reverseSelectedButton,
                 reverseForInstrumentButton};
    } else {
        order = {closeAllButton,           closeLongButton,       closeShortButton,
                 closeNegativeButton,      closePositiveButton,   closeSelectedButton,
                 closeForInstrumentButton, clxAllButton,          clxForInstrumentButton,
                 reverseAllButton,         reverseSelectedButton, reverseForInstrumentButton};
    }
    // Handed over shown: the toolbar's menu starts with every one ticked.
    for (AlternativeButton* button : order) {
        toolBar()->appendMenuItemForControl(button);
    }
    for (AlternativeButton* button :
         {closeSelectedButton, reverseSelectedButton, closeForInstrumentButton, reverseForInstrumentButton,
          clxForInstrumentButton, closeAllButton, closeNegativeButton, closePositiveButton, reverseAllButton,
          closeLongButton, closeShortButton, clxAllButton}) {
        // Buttons left out of the toolbar are still children of this panel and could show up loose
        // on it, so they are hidden. For the administrator that is eight of the twelve.
        if (std::find(order.begin(), order.end(), button) == order.end()) {
            button->hide();
        }
    }
    toolBar()->layoutItems();
}

void PositionsTableViewController::observe() {
    // Adding, changing and removing share one handler, because noting a row needs only its id and
    // not what happened to it.
    for (std::string name : {StoreNotification::positionAdd(), StoreNotification::positionChange(),
                             StoreNotification::positionRemove()}) {
        observeNotification(std::move(name),
                            [this](const Notification& notification) { notePosition(notification); });
    }
    // Orders are not shown here, but updateClxAllState looks at the cached orders, so a changed
    // order can switch CLX all on or off.
    observeNotification(StoreNotification::orderChange(),
                        [this](const Notification&) { scheduleButtonPass(); });
    observeNotification(SessionNotification::profitsUpdated(), [this](const Notification&) {
        // Each valuation pass republishes the positions it values (current
        // price, profits) without a notification of their own.
        noteRows(adapter_->revaluedRows());
        // The repaint is asked for explicitly, since the table has been told about rows and not
        // about the prices in them.
        quickTable()->update();
        // This also schedules the button pass. A new valuation can turn a loss into a profit, and
        // the close-negative and close-positive controls have to follow it.
        refreshTradingPermission();
    });
    observeNotification(SessionNotification::tradingLockStatusChanged(),
                        [this](const Notification&) { refreshTradingPermission(); });
    observeNotification(kTradingRulesChanged, [this](const Notification&) { refreshTradingPermission(); });
}

// ---- Notifications

void PositionsTableViewController::notePosition(const Notification& notification) {
    const auto* position = notification.objectAs<std::shared_ptr<const Position>>();
    // Without a usable record there is no id to note, so the whole table is reloaded rather than
    // leaving an outdated row on screen.
    if (position == nullptr || !*position) {
        noteReload();
        return;
    }
    const Position& shown = **position;
    // Rows are keyed by the main position. A change in sub-position 71 of position 70 is therefore
    // noted on row 70, which shows 71 beneath it. The dereference relies on every position that is
    // not a super position having a superPositionID.
    noteRow(shown.isSuperPosition() ? shown.positionID : *shown.superPositionID);
}

KeyedRowsTableAdapter& PositionsTableViewController::keyedRows() { return *adapter_; }

// Brings every trading control up to date in one go. Handlers schedule this pass instead of
// enabling controls themselves, so the rules stay in the methods called here. The selection comes
// last, because its buttons also depend on the permission used by the earlier steps.
void PositionsTableViewController::buttonPass() {
    // Not live, the menu's items stay as explainNotLive left them, off: a
    // pass while the menu is up offers none of them.
    setEnabledIfChanged(closeAllItem, allowTrading() && !isNotLive());
    updateBulkControls();
    // updateBulkControls may pass false when its scan met no position. Passing true here lets the
    // answer rest on the permission and on there being any rows or orders: with no position but
    // two cached orders, CLX all stays available.
    updateClxAllState(true);
    followSelection();
}

void PositionsTableViewController::followSelection() {
    const std::vector<RowItemPtr> rows = quickTable()->renderer().selectedRowItems();
    // Only the number of selected rows is compared. It catches rows that leave the selection by
    // themselves, for example when one of two selected positions closes and the count falls from 2
    // to 1. A selection made by the user is handled in quickTableDidSelectRows, which also records
    // the count.
    if (rows.size() == selectionShown_) {
        return;
    }
    selectionShown_ = rows.size();
    resetInstrumentButtons();
    updateSelectionControls(rows);
}

void PositionsTableViewController::quickTableDidReload(QuickTable& table) {
    TableViewController::quickTableDidReload(table);
    // A reload may change which rows exist and which are selected, so both the controls and an
    // open context menu are checked against the new rows.
    scheduleButtonPass();
    closeMenuIfPositionGone();
}

void PositionsTableViewController::quickTableRowsRightClicked(QuickTable& /*table*/, const Rows& rows,
                                                              const QInputEvent* /*event*/) {
    // The entries are prepared before the menu is shown, because the captions, tool tips and
    // visibility all depend on the rows under the cursor.
    prepareContextMenu(rows);
    // Cleared first, so that a click on the totals row does not leave the id of an earlier click
    // behind. The loop then keeps the first clicked row that has a position.
    menuPositionID_.reset();
    for (const RowItemPtr& row : rows) {
        if (const Position* position = positionOf(row)) {
            menuPositionID_ = position->positionID;
            break;
        }
    }
    // popup returns at once, so the table can go on reloading while the menu is up. This is why
    // the id is remembered and checked by closeMenuIfPositionGone after each reload.
    tableViewMenu->popup(QCursor::pos());
}

// ---- The context menu

void PositionsTableViewController::setupMenus() {
    // The positions entries go before whatever the base menu already holds. In an empty menu first
    // is null, and Qt then appends, which gives the same order.
    QAction* first = tableViewMenu->actions().isEmpty() ? nullptr : tableViewMenu->actions().front();
    auto* separator = new QAction(tableViewMenu);
    separator->setSeparator(true);
    for (QAction* item :
         {static_cast<QAction*>(modifyItem), closeItem, clxItem, reverseItem,
          static_cast<QAction*>(modifyProductTypeItem), static_cast<QAction*>(exerciseItem), separator}) {
        tableViewMenu->insertAction(first, item);
    }
    if (QAction* hotKeys = showHotKeysMenuItem()) {
        const QList<QAction*> items = tableViewMenu->actions();
        const auto filter = std::find(items.begin(), items.end(), toolBar()->filterItem());
        // The hot keys entry belongs right after the filter entry. When the filter entry is absent
        // or last there is no following action, and the null makes insertAction append.
        QAction* before =
            filter == items.end() || std::next(filter) == items.end() ? nullptr : *std::next(filter);
        tableViewMenu->insertAction(before, hotKeys);
    }
    auto* closeMenu = new QMenu(this);
    closeMenu->addAction(closeSelectedPositionItem);
    closeMenu->addSeparator();
    closeMenu->addAction(closeSymbolForAccountItem);
    closeMenu->addSeparator();
    for (TooltipMenuItem* item :
         {closeAllLongItem, closeAllShortItem, closeAllNegativeItem, closeAllPositiveItem, closeAllItem}) {
        closeMenu->addAction(item);
    }
    closeItem->setMenu(closeMenu);
    closeAllItem->setEnabled(allowTrading());
    clxMenu->addAction(clxSymbolForAccountItem);
    clxMenu->addSeparator();
    clxMenu->addAction(clxAllItem);
    clxItem->setMenu(clxMenu);
    // The submenus are children of the panel, because QAction::setMenu does not take ownership of
    // the menu it is given.
    auto* reverseMenu = new QMenu(this);
    reverseMenu->addAction(reverseForSelectedPositionItem);
    reverseMenu->addSeparator();
    reverseMenu->addAction(reverseSymbolForAccountItem);
    reverseMenu->addSeparator();
    reverseMenu->addAction(reverseAllItem);
    reverseItem->setMenu(reverseMenu);
    // The back office administrator's menu acts on chosen positions only.
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (main && main->rules.functionBOAdmin) {
        for (QAction* item :
             {static_cast<QAction*>(closeAllItem), static_cast<QAction*>(closeAllLongItem),
              static_cast<QAction*>(closeAllShortItem), static_cast<QAction*>(closeAllNegativeItem),
              static_cast<QAction*>(closeAllPositiveItem), static_cast<QAction*>(reverseAllItem),
              static_cast<QAction*>(clxAllItem), static_cast<QAction*>(clxSymbolForAccountItem), clxItem}) {
            item->setVisible(false);
        }
    }
}

void PositionsTableViewController::prepareContextMenu(const std::vector<RowItemPtr>& rows) {
    // The shared table entries are set first and the positions entries second. explainNotLive has
    // to come after both, since updateContextMenu would otherwise switch the items on again.
    updateMenuItemsVisibility(*quickTable(), rows);
    updateContextMenu(rows);
    explainNotLive({modifyItem, closeSelectedPositionItem, closeSymbolForAccountItem, closeAllLongItem,
                    closeAllShortItem, closeAllNegativeItem, closeAllPositiveItem, closeAllItem,
                    clxSymbolForAccountItem, clxAllItem, reverseForSelectedPositionItem,
                    reverseSymbolForAccountItem, reverseAllItem, modifyProductTypeItem, exerciseItem});
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    if (symbolInfoItem != nullptr) {
        // Symbol information is hidden only when a known main account forbids it; without a known
        // account it stays. It can describe just one instrument, so it is enabled for exactly one
        // row, and the tool tip tells too many rows from none.
        symbolInfoItem->setVisible(!(main && !main->rules.allowSymbolInfo));
        symbolInfoItem->setEnabled(rows.size() == 1);
        symbolInfoItem->setToolTip(rows.size() == 1  ? QString()
                                   : rows.size() > 1 ? text("panel.positions.menu.moreOne.tooltip")
                                                     : text("panel.positions.menu.noPositions.tooltip"));
    }
}

std::optional<std::string>
PositionsTableViewController::checkPosition(const Position& position,
                                            PositionsPanelServices::PositionCheck check) const {
    // A check supplied by the services replaces the Validator entirely. Either way the result is a
    // text saying why the action is refused, or no value when it may go ahead.
    if (services_.positionCheck) {
        return services_.positionCheck(position, check);
    }
    switch (check) {
    case PositionsPanelServices::PositionCheck::close:
        return Validator::checkClosePosition(*TradingContext::of(position), position, true);
    case PositionsPanelServices::PositionCheck::reverse:
        return Validator::checkReversePosition(*TradingContext::of(position), position, true);
    case PositionsPanelServices::PositionCheck::orderEntry:
        return Validator::checkPositionOrderEntry(*TradingContext::of(position), position, true);
    }
    return std::nullopt;
}

void PositionsTableViewController::updateContextMenu(std::span<const RowItemPtr> rows) {
    using Check = PositionsPanelServices::PositionCheck;
    const std::vector<Position> clicked = rightSelectedPositions();
    const bool anyCorporateAction = std::any_of(clicked.begin(), clicked.end(), isCorporateAction);
    // One corporate action among the clicked positions switches off the whole close, CLX and
    // reverse submenus. This runs before the test for empty rows, so a click without positions
    // turns the three back on.
    for (QAction* item : {closeItem, clxItem, reverseItem}) {
        item->setEnabled(!anyCorporateAction);
    }
    if (rows.empty()) {
        return;
    }
    const bool trading = allowTrading();
    if (rows.size() == 1) {
        const Position* found = positionOf(rows.front());
        // The totals row has nothing to check or to name. Only the CLX entries are arranged, so
        // the menu does not keep the layout of an earlier click on several rows.
        if (found == nullptr) {
            arrangeClxItems(rows.size());
            return;
        }
        const Position position = *found;
        if (!position.symbol()) {
            return;
        }
        setSelectedSymbol(position.symbol());
        const bool topLevel = position.isSuperPosition();
        // Only a main position shows its number in the captions; for a sub-position the
        // placeholder is filled with nothing.
        const QString number = topLevel ? QString::number(position.positionID) : QString();
        modifyItem->setVisible(true);
        const std::optional<std::string> modifyRefusal =
            services_.modifyCheck
                ? services_.modifyCheck(position)
                : Validator::checkModifyPosition(*TradingContext::of(position), position, true);
        if (modifyRefusal && !modifyRefusal->empty()) {
            enableItemOrExplain(modifyItem, modifyRefusal);
        } else {
            // The first call clears an old tool tip and enables the item, and the second narrows
            // that to main positions. In the opposite order, enableItemOrExplain would switch the
            // item on again for a sub-position.
            enableItemOrExplain(modifyItem, std::nullopt);
            modifyItem->setEnabled(topLevel);
        }
        reverseItem->setEnabled(!anyCorporateAction && topLevel);
        reverseForSelectedPositionItem->setVisible(true);
        reverseSymbolForAccountItem->setVisible(true);
        const std::optional<std::string> reverseRefusal = checkPosition(position, Check::reverse);
        // One check serves both reverse entries. The position under the cursor stands for its
        // symbol, so a refusal for it also blocks the entry for the whole symbol.
        enableItemOrExplain(reverseForSelectedPositionItem, reverseRefusal);
        enableItemOrExplain(reverseSymbolForAccountItem, reverseRefusal);
        closeSelectedPositionItem->setText(formatted("panel.positions.menu.closeForPosition", {number}));
        closeSymbolForAccountItem->setVisible(true);
        const std::optional<std::string> closeRefusal = checkPosition(position, Check::close);
        enableItemOrExplain(closeSelectedPositionItem, closeRefusal);
        enableItemOrExplain(closeSymbolForAccountItem, closeRefusal);
        clxSymbolForAccountItem->setVisible(true);
        clxSymbolForAccountItem->setToolTip(QString());
        clxSymbolForAccountItem->setEnabled(trading);
        reverseForSelectedPositionItem->setText(
            formatted("panel.positions.menu.reverseForPosition", {number}));
        const QString name = QString::fromStdString(position.symbol()->fullSymbolName());
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        const auto title = [&](const char* shortKey, const char* namedKey) {
            // The account is named only when the cache holds at least two. With one account the
            // short text with just the symbol is enough. An account that cannot be found leaves
            // its place empty.
            if (cache && cache->accountsDictionary.count() >= 2) {
                const auto account = panelContext().lookups.account(position.accountID);
                return formatted(namedKey,
                                 {name, account ? QString::fromStdString(account->name) : QString()});
            }
            return formatted(shortKey, {name});
        };
        closeSymbolForAccountItem->setText(
            title("panel.positions.menu.closeForSymbol", "panel.positions.menu.closeForSymbolName"));
        clxSymbolForAccountItem->setText(
            title("panel.positions.menu.clxForAccount", "panel.positions.menu.clxForAccountName"));
        reverseSymbolForAccountItem->setText(
            title("panel.positions.menu.reverseForSymbol", "panel.positions.menu.reverseForSymbolName"));
        const std::vector<ProductType> types = allowedProductTypes(position);
        modifyProductTypeItem->setToolTip(QString());
        // The product type is changed on a sub-position, and only if there is something to choose.
        // Two allowed types enable the entry and one does not.
        modifyProductTypeItem->setEnabled(!anyCorporateAction && !topLevel && types.size() > 1);
        // If general is the only type there is nothing to change, so the entry disappears instead
        // of standing there disabled.
        if (types.size() == 1 && types.front() == ProductType::general) {
            modifyProductTypeItem->setVisible(false);
        } else {
            // A main position with sub-positions also shows the entry, although it stays disabled
            // there by the test above. It becomes usable on one of the rows beneath it.
            modifyProductTypeItem->setVisible(!position.subPositions.empty() ||
                                              position.superPositionID.has_value());
        }
        const Instrument* instrument = instrumentOf(position);
        const bool american = instrument != nullptr && instrument->exerciseStyle == ExerciseStyle::american;
        // Exercising applies to the main position of an american option. For any other position
        // the entry is hidden, and its text and check are left untouched.
        exerciseItem->setVisible(american && topLevel);
        if (american && topLevel) {
            enableItemOrExplain(exerciseItem, checkPosition(position, Check::orderEntry));
            // The same entry works both ways: while an exercise is pending it offers to cancel it.
            // exerciseAction makes the same distinction when the entry is chosen.
            exerciseItem->setText(text(position.optionExerciseStatus == OptionExerciseStatus::pendingExercise
                                           ? "panel.positions.menu.cancelExercise"
                                           : "panel.positions.menu.exercise"));
        }
    } else {
        // With several rows the captions show how many are meant. The entries that need one
        // reference position, such as those for a symbol on an account, are hidden.
        const QString count = QString::number(rows.size());
        closeSelectedPositionItem->setText(formatted("panel.positions.menu.closeSelected", {count}));
        closeSymbolForAccountItem->setVisible(false);
        reverseForSelectedPositionItem->setText(formatted("panel.positions.menu.reverseSelected", {count}));
        reverseForSelectedPositionItem->setToolTip(QString());
        // A single position that cannot be reversed, by position type or as a spread bet, blocks
        // the reversal of the whole selection, since the command is sent for all of them together.
        reverseForSelectedPositionItem->setEnabled(trading &&
                                                   !containsMultiplePositionPerSideInstrument(clicked) &&
                                                   !containsSpreadBetInstrument(clicked));
        for (QAction* item :
             {static_cast<QAction*>(reverseSymbolForAccountItem),
              static_cast<QAction*>(clxSymbolForAccountItem), static_cast<QAction*>(modifyItem)}) {
            item->setVisible(false);
        }
        modifyProductTypeItem->setEnabled(false);
        // allowedProductTypes returns its types in ascending order, so front() is the lowest. If
        // that is general, only a sub-position counts as changeable; otherwise a main position
        // with sub-positions counts too. One such position is enough to show the entry, which
        // stays disabled for several rows.
        const bool anyChangeable = std::any_of(clicked.begin(), clicked.end(), [](const Position& position) {
            const std::vector<ProductType> types = allowedProductTypes(position);
            if (!types.empty() && types.front() == ProductType::general) {
                return position.superPositionID.has_value();
            }
            return !position.subPositions.empty() || position.superPositionID.has_value();
        });
        modifyProductTypeItem->setVisible(anyChangeable);
        // One option that is not american among the rows hides the entry. If none is found it is
        // shown but disabled, and the tool tip says that it works on one position only.
        if (containsNonAmericanExerciseInstrument(clicked)) {
            exerciseItem->setVisible(false);
        } else {
            exerciseItem->setVisible(true);
            exerciseItem->setEnabled(false);
            exerciseItem->setToolTip(text("panel.positions.menu.moreOne.tooltip"));
        }
    }
    arrangeClxItems(rows.size());
}

// For one row, CLX is a submenu with an entry for the symbol and one for everything. For several
// rows the symbol entry is hidden, so CLX all moves up and takes the submenu's place: close, clx,
// reverse becomes close, clx all, reverse. Each direction does its work only if the other
// arrangement is in place, so repeated calls change nothing.
void PositionsTableViewController::arrangeClxItems(std::size_t count) {
    if (count == 0) {
        return;
    }
    const QList<QAction*> top = tableViewMenu->actions();
    if (count == 1) {
        // An index of -1 means that the entry is not at the top level, so there is nothing to
        // swap. A real index is at least 1, because setupMenus puts the modify entry ahead of it.
        if (const qsizetype at = top.indexOf(clxAllItem); at > 0) {
            // The neighbour is taken from the list copied before the removal, so the index still
            // fits. When the entry was the last one, the null makes insertAction append.
            QAction* before = at + 1 < top.size() ? top.at(at + 1) : nullptr;
            tableViewMenu->removeAction(clxAllItem);
            tableViewMenu->insertAction(before, clxItem);
        }
        // addAction puts the entry at the end, behind the separator that setupMenus placed there.
        // The contains test leaves an entry that is already there in its place.
        if (clxItem->menu() != nullptr && !clxItem->menu()->actions().contains(clxAllItem)) {
            clxItem->menu()->addAction(clxAllItem);
        }
        return;
    }
    if (clxItem->menu() != nullptr && clxItem->menu()->actions().contains(clxAllItem)) {
        clxItem->menu()->removeAction(clxAllItem);
    }
    if (const qsizetype at = top.indexOf(clxItem); at > 0) {
        QAction* before = at + 1 < top.size() ? top.at(at + 1) : nullptr;
        tableViewMenu->removeAction(clxItem);
        tableViewMenu->insertAction(before, clxAllItem);
    }
}

void PositionsTableViewController::closeMenuIfPositionGone() {
    // Nothing to do unless the menu is open and was opened on a position.
    if (!menuPositionID_ || !tableViewMenu->isVisible()) {
        return;
    }
    const std::int64_t id = *menuPositionID_;
    const std::vector<Position> shown = displayedPositions();
    const bool kept = std::any_of(shown.begin(), shown.end(), [id](const Position& position) {
        // A sub-position has no entry of its own in the list and is looked for under its main
        // position. A menu opened on 71 stays while 70 is shown and still contains 71. Because the
        // list holds only rows that pass the filter, a position that gets filtered out closes the
        // menu too.
        return position.positionID == id || position.subPositions.count(id) != 0;
    });
    if (!kept) {
        tableViewMenu->close();
    }
}

// ---- Trading permission

bool PositionsTableViewController::isTradingAllowed() const {
    // All three conditions must hold. If the services supply no unlock callback, trading counts as
    // locked rather than open.
    return mainAccountAllowsTrading() && services_.isTradingUnlocked && services_.isTradingUnlocked();
}

void PositionsTableViewController::notLiveChanged(bool notLive) {
    // No real selection has the largest possible size, so followSelection cannot take its early
    // exit on the next pass and enables the buttons afresh even if the same rows are still
    // selected.
    if (!notLive) {
        // The next button pass takes the selection in anew.
        selectionShown_ = std::numeric_limits<std::size_t>::max();
    }
}

void PositionsTableViewController::selectionCleared() {
    setSelectionButtonsEnabled(false);
    // The recorded size must agree with the empty selection. Otherwise the next button pass would
    // see a difference and rebuild the instrument buttons again.
    selectionShown_ = 0;
}

void PositionsTableViewController::refreshTradingPermission() {
    // The permission is stored and then read through allowTrading by the enabling methods.
    // Changing it without scheduling the pass would leave the controls showing the old permission.
    allowTrading_ = isTradingAllowed();
    scheduleButtonPass();
}

// ---- Enabling

void PositionsTableViewController::setSelectionButtonsEnabled(bool enabled) {
    // True is only a request, which still needs the trading permission; false always switches the
    // five buttons off.
    const bool on = enabled && allowTrading();
    for (AlternativeButton* button : {closeSelectedButton, reverseSelectedButton, closeForInstrumentButton,
                                      reverseForInstrumentButton, clxForInstrumentButton}) {
        button->setEnabled(on);
    }
}

void PositionsTableViewController::updateBulkControls() {
    // Only rows that pass the filter count here, just as the bulk actions work on displayed rows
    // only. With none, every toolbar button goes off first. updateClxAllState then runs after the
    // loop, because CLX all may still be on for cached orders.
    if (adapter_->filteredArrayRowItems.empty()) {
        for (QAbstractButton* button : toolBar()->allButtons()) {
            button->setEnabled(false);
        }
        updateClxAllState(true);
        return;
    }
    bool hasNegative = false;
    bool hasPositive = false;
    bool hasLong = false;
    bool hasShort = false;
    bool anySpreadBet = false;
    bool anyMultiplePerSide = false;
    bool hasPositions = false;
    for (const auto& row : adapter_->filteredArrayRowItems) {
        const Position* position = positionOf(row);
        if (position == nullptr) {
            continue;
        }
        if (isCorporateAction(*position)) {
            break;
        }
        hasPositions = true;
        hasNegative = hasNegative || isLosing(*position);
        hasPositive = hasPositive || isProfitable(*position);
        hasLong = hasLong || position->isBuy();
        hasShort = hasShort || position->isSell();
        if (const Instrument* instrument = instrumentOf(*position)) {
            anySpreadBet = anySpreadBet || instrument->isSpreadBet();
            anyMultiplePerSide = anyMultiplePerSide || instrument->tradingPositionType ==
                                                           TradingPositionType::multiplePositionPerSide;
        }
        // Nothing further can change the result once these flags are set. The flag for several
        // positions per side need not be awaited, since a spread bet alone already switches
        // reverse all off.
        if (hasNegative && hasPositive && hasLong && hasShort && anySpreadBet) {
            break;
        }
    }
    const bool trading = allowTrading();
    setEnabledIfChanged(closeNegativeButton, hasNegative && trading);
    setEnabledIfChanged(closePositiveButton, hasPositive && trading);
    setEnabledIfChanged(closeLongButton, hasLong && trading);
    setEnabledIfChanged(closeShortButton, hasShort && trading);
    // Menu items need a live connection as well, but the buttons do not: a pressed button explains
    // through tellsNotLive why nothing happens, and it could not do that while disabled.
    const bool offered = trading && !isNotLive();
    setEnabledIfChanged(closeAllNegativeItem, hasNegative && offered);
    setEnabledIfChanged(closeAllPositiveItem, hasPositive && offered);
    setEnabledIfChanged(closeAllLongItem, hasLong && offered);
    setEnabledIfChanged(closeAllShortItem, hasShort && offered);
    // One spread bet or one instrument with several positions per side among the scanned rows is
    // enough to turn reverse all off, since it would be part of the list that is sent.
    setEnabledIfChanged(reverseAllButton, hasPositions && !anySpreadBet && !anyMultiplePerSide && trading);
    setEnabledIfChanged(closeAllButton, hasPositions && trading);
    // The CLX all state depends on the trading permission, and so do the selection buttons. When
    // it changes they are worked out again; when it does not, the selection is left alone.
    if (updateClxAllState(hasPositions)) {
        updateSelectionControls(quickTable()->renderer().selectedRowItems());
    }
}

bool PositionsTableViewController::dragTradingAllowed(const Position& position) const {
    // A check supplied by the services takes precedence. The caller, updateSelectionControls, has
    // already made sure that the position has a symbol.
    if (services_.dragTradingCheck) {
        return services_.dragTradingCheck(position);
    }
    return Validator::canReversePosition(*TradingContext::of(position.symbol().get()),
                                         position.symbol().get(), position.account.get(), true,
                                         position.productType);
}

bool PositionsTableViewController::updateClxAllState(bool hasPositions) {
    bool state = hasPositions && allowTrading();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // With neither rows nor cached orders there is nothing to cancel or close, whatever the caller
    // passed. Either of them alone is enough, and an unknown cache counts as having no orders.
    if (adapter_->arrayRowItems.empty() && (!cache || cache->ordersDictionary.isEmpty())) {
        state = false;
    }
    const bool offered = state && !isNotLive();
    // Button and menu item are compared separately, because they differ while the panel is not
    // live. The return value tells the caller whether anything was switched.
    if (clxAllButton->isEnabled() == state && clxAllItem->isEnabled() == offered) {
        return false;
    }
    clxAllButton->setEnabled(state);
    clxAllItem->setEnabled(offered);
    return true;
}

void PositionsTableViewController::updateSelectionControls(std::span<const RowItemPtr> rows) {
    // An empty selection, a first row without a position or one without a symbol leaves the
    // controls as they are. followSelection and quickTableDidSelectRows therefore reset the
    // buttons first; otherwise the previous selection's captions and states would remain.
    if (rows.empty()) {
        return;
    }
    const Position* first = positionOf(rows.front());
    if (first == nullptr || !first->symbol()) {
        return;
    }
    const std::vector<Position> selection = selectedPositions();
    bool anyCorporateAction = false;
    for (const Position& position : selection) {
        anyCorporateAction = anyCorporateAction || isCorporateAction(position);
    }
    // Gives all five buttons the general answer first. The lines below only adjust it, so this has
    // to stay ahead of them.
    setSelectionButtonsEnabled(!anyCorporateAction);
    // The drag-trading check: an opening order of the position's product type
    // may be placed, and its instrument keeps one position per side.
    const bool canReverse = !first->symbol()->isSpreadBet() &&
                            !containsMultiplePositionPerSideInstrument(selection) && allowTrading() &&
                            !isCorporateAction(*first) && dragTradingAllowed(*first) &&
                            first->isSuperPosition();
    // Replaces the general answer given above: the reverse buttons also depend on the instrument,
    // on the product type and on the first row being a main position.
    reverseSelectedButton->setEnabled(canReverse);
    reverseForInstrumentButton->setEnabled(canReverse);
    reverseAllItem->setEnabled(canReverse);
    // The instrument buttons act on the symbol of one position. With two or more rows there is no
    // single one to name, so they are switched off and their captions go back to the general text.
    if (rows.size() >= 2) {
        for (AlternativeButton* button :
             {clxForInstrumentButton, closeForInstrumentButton, reverseForInstrumentButton}) {
            button->setEnabled(false);
        }
        clxForInstrumentButton->setText(text("panels.positions.buttons.clxForInstrument"));
        closeForInstrumentButton->setText(text("panels.positions.buttons.closeForInstrument"));
        reverseForInstrumentButton->setText(text("panels.positions.buttons.reverseForInstrument"));
    } else {
        // While an exercise is pending, the position should not be closed or reversed from the
        // bar, so these four buttons go off. CLX for the instrument is not in the list and keeps
        // its state.
        if (first->optionExerciseStatus == OptionExerciseStatus::pendingExercise) {
            for (AlternativeButton* button : {closeSelectedButton, reverseSelectedButton,
                                              closeForInstrumentButton, reverseForInstrumentButton}) {
                button->setEnabled(false);
            }
        }
        clxForInstrumentButton->setText(instrumentTitle("panels.positions.buttons.clxForInstrument", first));
        closeForInstrumentButton->setText(
            instrumentTitle("panels.positions.buttons.closeForInstrument", first));
        reverseForInstrumentButton->setText(
            instrumentTitle("panels.positions.buttons.reverseForInstrument", first));
    }
    // A symbol name changes the length of a caption. Each button is resized first and the bar laid
    // out afterwards, because the layout needs the new widths.
    for (QAbstractButton* button : toolBar()->allButtons()) {
        if (auto* alternative = dynamic_cast<AlternativeButton*>(button)) {
            alternative->sizeToFit();
        }
    }
    toolBar()->layoutItems();
}

void PositionsTableViewController::resetInstrumentButtons() {
    // Puts the selection buttons back to their neutral state: off, and without a symbol name. It
    // runs before updateSelectionControls, which may return without touching them.
    setSelectionButtonsEnabled(false);
    clxForInstrumentButton->setText(text("panels.positions.buttons.clxForInstrument"));
    closeForInstrumentButton->setText(text("panels.positions.buttons.closeForInstrument"));
    reverseForInstrumentButton->setText(text("panels.positions.buttons.reverseForInstrument"));
    for (QAbstractButton* button : toolBar()->allButtons()) {
        if (auto* alternative = dynamic_cast<AlternativeButton*>(button)) {
            alternative->sizeToFit();
        }
    }
    toolBar()->layoutItems();
}

QString PositionsTableViewController::instrumentTitle(const char* key, const Position* position) const {
    QString title = text(key);
    // Appends the symbol after a space, so "Close" for the symbol ABC reads "Close ABC". Without a
    // position or a symbol the general caption remains.
    if (position != nullptr && position->symbol()) {
        title += QLatin1Char(' ') + QString::fromStdString(position->symbol()->fullSymbolName());
    }
    return title;
}

// ---- Table hooks

void PositionsTableViewController::quickTableDidSelectRows(QuickTable& table, const Rows& rows) {
    TableViewController::quickTableDidSelectRows(table, rows);
    // The reset comes before the update, so that clicking the totals row clears the captions of
    // the position selected earlier.
    resetInstrumentButtons();
    updateSelectionControls(rows);
    // Recorded so that the next button pass finds the same size and does not repeat this work.
    selectionShown_ = rows.size();
}

void PositionsTableViewController::quickTableClickedOutsideRows(QuickTable& /*table*/) {
    setSelectionButtonsEnabled(false);
    selectionShown_ = 0;
}

void PositionsTableViewController::quickTableDidFilterRows(QuickTable& /*table*/,
                                                           std::span<const RowItemPtr> /*rows*/) {
    // Bulk actions now work on the rows the filter lets through only: they
    // carry the filter image, and CLX all (every row) is off.
    if (closeAllButton->image().isNull()) {
        setFilterImage(namedImage(std::string_view("filterTableIconLight")));
    }
    clxAllButton->setEnabled(false);
    clxAllItem->setEnabled(false);
}

void PositionsTableViewController::quickTableDidClearFilter(QuickTable& /*table*/) {
    // A null image removes the filter mark from the buttons and the menu entries. CLX all,
    // switched off by the filter, is then worked out again from rows, orders and permission.
    setFilterImage(QImage());
    updateClxAllState(true);
}

void PositionsTableViewController::setFilterImage(const QImage& image) {
    for (AlternativeButton* button : {closeAllButton, closePositiveButton, closeNegativeButton,
                                      closeLongButton, closeShortButton, reverseAllButton}) {
        // Image and image position change together, so an emptied button does not keep room for a
        // picture. The sizes are adjusted before the toolbar is laid out at the end.
        button->setImage(image);
        button->setImagePosition(image.isNull() ? ImagePosition::noImage : ImagePosition::imageLeft);
        button->sizeToFit();
    }
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    for (QAction* item : {closeAllItem, closeAllPositiveItem, closeAllNegativeItem, closeAllLongItem,
                          closeAllShortItem, reverseAllItem}) {
        item->setIcon(icon);
    }
    toolBar()->layoutItems();
}

std::optional<std::string> PositionsTableViewController::closeRefusal(const Position& position) const {
    std::optional<std::string> refusal =
        checkPosition(position, PositionsPanelServices::PositionCheck::close);
    // An empty text becomes no value, so callers can simply test the optional and do not open an
    // alert or popover with nothing in it.
    if (refusal && refusal->empty()) {
        refusal.reset();
    }
    return refusal;
}

void PositionsTableViewController::quickTableDoubleClickRow(QuickTable& /*table*/, RowItem& row) {
    const Position* found = positionOfRow(&row);
    // The order of the tests matters: a row without a position does nothing quietly, and the
    // not-live explanation comes before the silent exit for forbidden trading.
    if (found == nullptr || tellsNotLive() || !allowTrading()) {
        return;
    }
    if (const auto refusal = closeRefusal(*found)) {
        errorAlert->setTitle(QString());
        errorAlert->setMessage(QString::fromStdString(*refusal));
        // The alert only informs. Both handlers do nothing, so whichever button is pressed, no
        // order follows.
        errorAlert->configureButtons([] {}, [] {}, {});
        errorAlert->setWindowModality(Qt::WindowModal);
        errorAlert->open();
        return;
    }
    Position position = *found;
    // closePositionWithConfirmation passes the id stamped on the position on to closeList, so it
    // must be set before the call.
    position.clientPanelID = KXPanelId::desktop_Positions_DC;
    closePositionWithConfirmation(position);
}

void PositionsTableViewController::quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) {
    const auto column = cell.columnItem.lock();
    const RowItemPtr row = cell.rowItem.lock();
    // The cell holds weak links to its column and its row, either of which may be gone by now.
    // Image clicks in columns other than the close column are ignored.
    if (!column || !row || column->localizabeStringKey != kCloseColumnKey) {
        return;
    }
    const Position* found = positionOf(row);
    if (found == nullptr) {
        return;
    }
    // The button closes whatever the trading permission: the check decides.
    // Not live, it says why.
    std::optional<std::string> refusal = isNotLive() ? std::optional(notLiveText()) : closeRefusal(*found);
    if (refusal) {
        // A mouse or touch event carries the exact point. For other input, or none, the cursor's
        // position is used, and the popover opens on a rectangle of one pixel there.
        const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event);
        const QPoint at = quickTable()->mapFromGlobal(pointer != nullptr ? pointer->globalPosition().toPoint()
                                                                         : QCursor::pos());
        // Only one refusal is shown at a time, so the popover of an earlier click goes first.
        // Deleting a null pointer does nothing, which covers the first click.
        delete closePopover_.data();
        closePopover_ = InfoPopoverViewController::showPopover(
            *quickTable(), QRect(at, QSize(1, 1)), QString::fromStdString(*refusal), PopoverEdge::maxY);
        return;
    }
    // The copy can carry its own panel id, while the table's record remains as it is.
    Position closing = *found;
    closing.clientPanelID = KXPanelId::desktop_Positions_DC;
    closePositionWithConfirmation(closing);
}

void PositionsTableViewController::quickTableButtonCellClicked(RowItem& row) {
    if (tellsNotLive()) {
        return;
    }
    if (const Position* found = positionOfRow(&row)) {
        Position position = *found;
        // The dialog's road stamps its own id once the check lets it open.
        position.clientPanelID = KXPanelId::desktop_Positions_HotBtn;
        openModifyPositionDialog(position, std::nullopt);
    }
}

void PositionsTableViewController::quickTableComboBoxCellClicked(QuickTable& /*table*/, CellItem& cell,
                                                                 const QRectF& /*rect*/) {
    const auto column = cell.columnItem.lock();
    const RowItemPtr row = cell.rowItem.lock();
    if (column && row && !tellsNotLive()) {
        // Without a stamp the position keeps the panel id it has. The result is not used: if the
        // column or the position does not allow the dialog, nothing opens, whereas
        // quickTableStopCellPressed falls back to the general modify dialog.
        openStopLevelDialog(*row, *column, std::nullopt);
    }
}

void PositionsTableViewController::quickTableStopCellPressed(RowItem& row, const ColumnItem* column) {
    // The second call is the fallback for a missing column, for a column other than stop-loss and
    // take-profit, and for a position on which these levels may not be set. The row's general
    // modify dialog then opens without a chosen field.
    if (column == nullptr || !openStopLevelDialog(row, *column, KXPanelId::desktop_Positions_HotBtn)) {
        quickTableButtonCellClicked(row);
    }
}

bool PositionsTableViewController::openStopLevelDialog(RowItem& row, const ColumnItem& column,
                                                       std::optional<KXPanelId> stamp) {
    const Position* found = positionOfRow(&row);
    // False means that the request does not belong here, and the caller may try something else.
    // True means that it was handled, even if openModifyPositionDialog then finds a reason not to
    // open.
    if (found == nullptr || !found->account || !found->symbol() || !found->account->rules.allowSLTP ||
        !allowTrading()) {
        return false;
    }
    const bool stopLoss = column.identifier == kStopLossColumn;
    if (!stopLoss && column.identifier != kTakeProfitColumn) {
        return false;
    }
    // The dialog edits a copy: the table's position keeps its own levels.
    Position copy = *found;
    if (stamp) {
        copy.clientPanelID = *stamp;
    }
    const SymbolInfo& symbol = *found->symbol();
    // A level is proposed only where no order for it exists. Clicking the stop-loss cell of a
    // position without a stop-loss order fills in a default price and leaves the take-profit
    // alone. An existing order keeps its own price, so the dialog opens with what is really set.
    if (stopLoss && !copy.stopLossOrder()) {
        copy.stopLossPrice = MarketOperationUtils::defaultSlPrice(copy, Decimal::one(), true, symbol);
        copy.slPriceType = PriceType::price;
    } else if (!stopLoss && !copy.takeProfitOrder()) {
        copy.takeProfitPrice = MarketOperationUtils::defaultTpPrice(copy, Decimal::one(), true, symbol);
        copy.tpPriceType = PriceType::price;
    }
    // The clicked column decides which field the dialog starts on.
    openModifyPositionDialog(copy, stopLoss ? PropertyType::slPrice : PropertyType::tpPrice);
    return true;
}

QuickTableDelegate::CellColors PositionsTableViewController::quickTableCellColors(QuickTable& /*table*/,
                                                                                  ColumnItem& /*column*/,
                                                                                  RowItem& row) {
    const Position* position = positionOfRow(&row);
    if (position == nullptr) {
        return {};
    }
    const auto pending = [](const Position& p) {
        return p.optionExerciseStatus == OptionExerciseStatus::pendingExercise;
    };
    if (pending(*position)) {
        // The first colour is left unset and only the second is given, so the cell otherwise keeps
        // the table's own colouring.
        return {std::nullopt, pendingExerciseColor};
    }
    if (position->isSuperPosition()) {
        return {};
    }
    // A sub-position of an american option waits with its super position.
    const Instrument* instrument = instrumentOf(*position);
    if (instrument == nullptr || instrument->exerciseStyle != ExerciseStyle::american) {
        return {};
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // A sub-position knows its main position only by id, so the record is fetched from the cache.
    // The lookup may find nothing or an empty pointer, and both must be excluded before the status
    // is read.
    const auto super =
        cache ? cache->positionsDictionary.valueForKey(*position->superPositionID) : std::nullopt;
    if (super && *super && pending(**super)) {
        return {std::nullopt, pendingExerciseColor};
    }
    return {};
}

// ---- Predicates

bool PositionsTableViewController::containsMultiplePositionPerSideInstrument(
    const std::vector<Position>& positions) {
    for (const Position& position : positions) {
        const Instrument* instrument = instrumentOf(position);
        // A position whose instrument is unknown does not count, so it does not block a reversal
        // by itself.
        if (instrument != nullptr &&
            instrument->tradingPositionType == TradingPositionType::multiplePositionPerSide) {
            return true;
        }
    }
    return false;
}

bool PositionsTableViewController::containsSpreadBetInstrument(const std::vector<Position>& positions) {
    for (const Position& position : positions) {
        const Instrument* instrument = instrumentOf(position);
        if (instrument != nullptr && instrument->isSpreadBet()) {
            return true;
        }
    }
    return false;
}

bool PositionsTableViewController::containsNonAmericanExerciseInstrument(
    const std::vector<Position>& positions) {
    for (const Position& position : positions) {
        const Instrument* instrument = instrumentOf(position);
        // An unknown instrument does not count as non-american. An empty result therefore means
        // that no other style was found, and not that each position is a known american option.
        if (instrument != nullptr && instrument->exerciseStyle != ExerciseStyle::american) {
            return true;
        }
    }
    return false;
}

// ---- Lists

std::vector<Position> PositionsTableViewController::displayedPositions() const {
    // These are the rows the filter lets through. The "all" actions for closing and reversing use
    // this list, so a hidden position is not touched by them.
    return positionsOf(adapter_->filteredArrayRowItems);
}

std::vector<Position> PositionsTableViewController::selectedPositions() const {
    // The ordinary selection, used by the toolbar buttons. The context menu works on the rows
    // marked by the right click instead, and the two can differ.
    return positionsOf(quickTable()->renderer().selectedRowItems());
}

std::vector<Position> PositionsTableViewController::rightSelectedPositions() const {
    return positionsOf(quickTable()->renderer().selectedRightRowItems());
}

std::vector<Position> PositionsTableViewController::allPositions() const {
    std::vector<Position> positions;
    // Reads the cache and not the table, so the filter has no effect. CLX all and the actions for
    // an instrument use it, and they therefore reach positions that are not on display.
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        for (const auto& [id, position] : cache->positionsDictionary.elements()) {
            if (position) {
                positions.push_back(*position);
            }
        }
    }
    return positions;
}

std::vector<Position>
PositionsTableViewController::sameInstrumentAndAccount(const Position& reference) const {
    std::vector<Position> positions;
    // allPositions returns fresh copies, and the loop keeps that temporary list alive until it
    // ends. Moving a match out of it is therefore allowed and leaves the cache untouched.
    for (Position& position : allPositions()) {
        if (sameInstrumentAndAccountAs(position, reference)) {
            positions.push_back(std::move(position));
        }
    }
    return positions;
}

std::vector<Position> PositionsTableViewController::sameInstrument(const Position& reference) const {
    std::vector<Position> positions;
    // Two absent symbol ids compare equal. Without this test a reference that has no symbol would
    // collect every other position that has none.
    if (!reference.symbolID) {
        return positions;
    }
    for (Position& position : allPositions()) {
        // The account is not compared, so the result covers the instrument on every account,
        // unlike sameInstrumentAndAccount.
        if (position.symbolID == reference.symbolID) {
            positions.push_back(std::move(position));
        }
    }
    return positions;
}

// ---- Sending

std::vector<Position> PositionsTableViewController::takeNotInFlight(std::vector<Position> positions) {
    std::vector<Position> taken;
    for (Position& position : positions) {
        // start both tests and marks: it refuses a position whose command is still under way. If
        // 11 is already closing and the user closes 11 and 12, only 12 is taken. Because of the
        // marking, the returned positions must really be sent.
        if (roads_.start(position.positionID)) {
            taken.push_back(std::move(position));
        }
    }
    return taken;
}

void PositionsTableViewController::closeList(std::vector<Position> positions, KXPanelId panel) {
    PanelOrderCommands* commands = panelContext().orders.get();
    // Tested before the positions are marked. Otherwise they would count as under way although no
    // command goes out, and later attempts would be dropped.
    if (commands == nullptr) {
        return;
    }
    positions = takeNotInFlight(std::move(positions));
    if (!positions.empty()) {
        // The ids are copied first, because the list is moved into the same call that needs them.
        // C++ does not fix the order in which arguments are evaluated, so reading the ids from the
        // list there could find it empty.
        std::vector<std::int64_t> keys;
        for (const Position& position : positions) {
            keys.push_back(position.positionID);
        }
        commands->closePositionList(std::move(positions), panel, roads_.answersFor(keys));
    }
}

void PositionsTableViewController::reverseList(std::vector<Position> positions, KXPanelId panel) {
    PanelOrderCommands* commands = panelContext().orders.get();
    if (commands == nullptr) {
        return;
    }
    // Closing and reversing share the same marks, so a position that is being closed is not
    // reversed at the same time, and the other way round.
    positions = takeNotInFlight(std::move(positions));
    if (!positions.empty()) {
        std::vector<std::int64_t> keys;
        for (const Position& position : positions) {
            keys.push_back(position.positionID);
        }
        commands->reversePositionList(std::move(positions), panel, roads_.answersFor(keys));
    }
}

void PositionsTableViewController::cancelOrdersWhere(const std::function<bool(const Order&)>& matches,
                                                     KXPanelId panel) {
    PanelOrderCommands* commands = panelContext().orders.get();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (commands == nullptr || !cache) {
        return;
    }
    std::vector<Order> orders;
    for (const auto& [id, order] : cache->ordersDictionary.elements()) {
        // Only open orders are cancelled. Empty cache entries are skipped, and if nothing matches
        // no command is sent.
        if (order && order->isOpen && matches(*order)) {
            orders.push_back(*order);
        }
    }
    if (!orders.empty()) {
        commands->cancelOrderList(std::move(orders), panel);
    }
}

// ---- Confirmation

bool PositionsTableViewController::asks(Kind kind) const {
    // A setting that the services do not supply counts as "do not ask", and the action then runs
    // at once. With closing set to ask and reversing not, a close and a CLX ask, but a reverse
    // does not.
    const bool closing = services_.confirmPositionClosing && services_.confirmPositionClosing();
    const bool reversing = services_.confirmPositionReversing && services_.confirmPositionReversing();
    switch (kind) {
    case Kind::close: return closing;
    case Kind::reverse: return reversing;
    case Kind::clx:
        // A CLX closes as well as cancels: either confirmation asks.
        return closing || reversing;
    }
    // No listed kind gets here; an unknown one would ask rather than trade without a question.
    return true;
}

void PositionsTableViewController::confirmPositionAction(Ask ask, std::function<void()> perform) {
    // perform runs either right now or after the user confirms, and not at all after a cancel. The
    // callbacks passed in must therefore own copies of what they need and hold the panel weakly.
    if (!asks(ask.kind)) {
        perform();
        return;
    }
    QString errorText;
    // Only a question about a particular position gets texts and a quantity check from here. Bulk
    // actions pass no position and bring their own title and message.
    if (ask.position && ask.position->symbolID) {
        const Position& position = *ask.position;
        // If the account or the symbol can no longer be looked up, the action is dropped: neither
        // the question nor perform follows.
        if (!panelContext().lookups.account(position.accountID) ||
            !panelContext().lookups.symbol(*position.symbolID)) {
            return;
        }
        std::optional<PositionsPanelServices::Texts> texts;
        if (services_.positionTexts) {
            texts = services_.positionTexts(position, ask.kind == Kind::reverse);
        } else if (const auto builder = builderFor(position)) {
            // The order forms' words for the position's close or reverse.
            const auto account = panelContext().lookups.account(position.accountID);
            const auto symbol = panelContext().lookups.symbol(*position.symbolID);
            if (account && symbol) {
                const auto made = MarketOperationUtils::positionConfirmationText(
                    *builder, *symbol, *account,
                    ask.kind == Kind::reverse ? PositionAction::reverse : PositionAction::close);
                texts = PositionsPanelServices::Texts{made.title, made.message};
            }
        }
        if (texts) {
            // Only blank fields are filled. "Close for symbol" on the context menu passes both a
            // title and a position, so it keeps its own title and takes the message from the
            // position.
            if (ask.title.isEmpty()) {
                ask.title = QString::fromStdString(texts->title);
            }
            if (ask.message.isEmpty()) {
                ask.message = QString::fromStdString(texts->message);
            }
        }
        if (services_.closeQuantityCheck) {
            if (const auto check = services_.closeQuantityCheck(position)) {
                const bool warn =
                    services_.warnIfQtyToCloseMoreMaxLot && services_.warnIfQtyToCloseMoreMaxLot();
                // An error about the quantity is always shown. A mere warning appears only if the
                // user's setting asks for it, so with the setting off a warning leaves the error
                // line empty.
                if (check->isError || warn) {
                    errorText = QString::fromStdString(check->text);
                }
            }
        }
    }
    // The check box writes its setting only when the user confirms.
    const std::string key = ask.kind == Kind::close ? kClosingKey : kReversingKey;
    // Shared by two callbacks that both outlive this call: the check box writes the flag, and the
    // completion reads it once the user confirms. A local variable would be gone by then.
    auto ticked = std::make_shared<bool>(false);
    Alert& alert = *confirmationAlert;
    alert.setMessage(ask.message);
    alert.setTitle(ask.title);
    alert.setErrorText(errorText);
    // Set on each use, because exerciseAction hides the check box of this same alert.
    alert.checkBox->setVisible(true);
    alert.checkBox->setChecked(false);
    alert.propertykey = key;
    alert.checkBoxHandler = [ticked](bool checked) { *ticked = checked; };
    const QPointer<PositionsTableViewController> weak(this);
    auto completion = [weak, ticked, key, perform = std::move(perform)] {
        // The panel may have been closed while the question was open. Nothing is then written or
        // sent.
        if (!weak) {
            return;
        }
        // The setting is written only on this path, after the confirmation. Ticking the box and
        // then cancelling leaves it as it was.
        if (*ticked) {
            if (weak->services_.writeSetting) {
                weak->services_.writeSetting(key, false);
            }
        }
        perform();
    };
    // The empty cancel handler means that cancelling simply lets perform go unused.
    alert.configureButtons(std::move(completion), [] {}, {});
    // A presenter from the services takes over showing the alert, which is already fully
    // configured at this point.
    if (services_.presentConfirmation) {
        services_.presentConfirmation(alert);
        return;
    }
    alert.setWindowModality(Qt::WindowModal);
    alert.open();
}

QString PositionsTableViewController::symbolAccountTitle(const char* shortKey, const char* namedKey,
                                                         const Position& position) const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const QString name =
        position.symbol() ? QString::fromStdString(position.symbol()->fullSymbolName()) : QString();
    // Same rule as for the menu captions: the account is named from two accounts on. The question
    // mark turns the caption into a question for the alert's title.
    if (cache && cache->accountsDictionary.count() >= 2) {
        const std::shared_ptr<const Account> account = panelContext().lookups.account(position.accountID);
        const QString accountName = account ? QString::fromStdString(account->name) : QString();
        return formatted(namedKey, {name, accountName}) + QLatin1Char('?');
    }
    return formatted(shortKey, {name}) + QLatin1Char('?');
}

// ---- Bar actions: each asks as the context menu does, then stamps the bar's id.

void PositionsTableViewController::closeAllBtnAction() {
    const QString title = text("panel.positions.alert.cloaseAllPositions");
    confirmPositionAction(
        {Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak = QPointer(this)] {
            if (weak) {
                // The list is read after the confirmation, not at the press. Positions that
                // arrived or left, or a filter changed in the meantime, are therefore taken into
                // account.
                weak->closeList(weak->displayedPositions(), KXPanelId::desktop_Positions_HotBtn);
                weak->resetSelection();
            }
        });
}

namespace {
template <typename Predicate>
std::vector<Position> keep(std::vector<Position> positions, Predicate predicate) {
    // Takes the list by value and moves the matches out, so the order is kept and no record is
    // copied again.
    std::vector<Position> kept;
    for (Position& position : positions) {
        if (predicate(position)) {
            kept.push_back(std::move(position));
        }
    }
    return kept;
}
} // namespace

void PositionsTableViewController::closeLongBtnAction() {
    const QString title = text("panel.positions.alert.cloaseAllLong");
    confirmPositionAction(
        {Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak = QPointer(this)] {
            if (weak) {
                // The side is tested on the rows on display at the time of the confirmation, so a
                // filter narrows this action too.
                weak->closeList(keep(weak->displayedPositions(), [](const Position& p) { return p.isBuy(); }),
                                KXPanelId::desktop_Positions_HotBtn);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::closeShortBtnAction() {
    const QString title = text("panel.positions.alert.cloaseAllShort");
    confirmPositionAction({Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak =
                                                                                             QPointer(this)] {
        if (weak) {
            // The counterpart of closing the long positions, with the same filter and the same
            // late reading of the rows.
            weak->closeList(keep(weak->displayedPositions(), [](const Position& p) { return p.isSell(); }),
                            KXPanelId::desktop_Positions_HotBtn);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::closeNegativeBtnAction() {
    const QString title = text("panel.positions.alert.cloaseAllNegative");
    confirmPositionAction({Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak =
                                                                                             QPointer(this)] {
        if (weak) {
            // The loss is judged when the user confirms. A position that turned profitable while
            // the question was open is no longer in the list and stays open.
            weak->closeList(keep(weak->displayedPositions(), isLosing), KXPanelId::desktop_Positions_HotBtn);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::closePositiveBtnAction() {
    const QString title = text("panel.positions.alert.cloaseAllPositive");
    confirmPositionAction({Kind::close, std::nullopt, title, title + QLatin1Char('?')},
                          [weak = QPointer(this)] {
                              if (weak) {
                                  // As with the losses, the current figure decides. Positions
                                  // within the small band around zero belong to neither list.
                                  weak->closeList(keep(weak->displayedPositions(), isProfitable),
                                                  KXPanelId::desktop_Positions_HotBtn);
                                  weak->resetSelection();
                              }
                          });
}

void PositionsTableViewController::closeSelectedAction() {
    // Captured at the press, unlike in the "all" actions: the question is about these rows, so a
    // selection changed while it is open must not change what is closed.
    const std::vector<Position> selected = selectedPositions();
    if (selected.empty()) {
        return;
    }
    Ask ask{Kind::close, std::nullopt, {}, {}};
    if (selected.size() == 1) {
        // With a single position, confirmPositionAction can describe it in detail. Several
        // positions get a general question instead.
        ask.position = selected.front();
    } else {
        ask.title = text("panel.positions.alert.closeSelected");
        ask.message = ask.title + QLatin1Char('?');
    }
    confirmPositionAction(std::move(ask), [weak = QPointer(this), selected] {
        if (weak) {
            weak->closeList(selected, KXPanelId::desktop_Positions_HotBtn);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::closeForInstrumentBtnAction() {
    const std::vector<Position> selected = selectedPositions();
    if (selected.empty()) {
        return;
    }
    // The first selected position supplies the symbol and the account. Everything in the cache
    // that matches both is closed, including positions hidden by the filter.
    const Position reference = selected.front();
    confirmPositionAction({Kind::close,
                           std::nullopt,
                           symbolAccountTitle("panel.positions.menu.closeForSymbol",
                                              "panel.positions.menu.closeForSymbolName", reference),
                           {}},
                          [weak = QPointer(this), reference] {
                              if (weak) {
                                  weak->closeList(weak->sameInstrumentAndAccount(reference),
                                                  KXPanelId::desktop_Positions_HotBtn);
                                  weak->resetSelection();
                              }
                          });
}

void PositionsTableViewController::clxAllBtnAction() {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // These counts serve only the message. The orders and positions themselves are read again
    // after the confirmation, so the figures describe the moment of the press.
    std::size_t orders = 0;
    if (cache) {
        for (const auto& [id, order] : cache->ordersDictionary.elements()) {
            orders += order && order->isOpen ? 1 : 0;
        }
    }
    const std::vector<Position> positions = allPositions();
    // A set, so that an account with several positions or orders counts once. Positions on
    // accounts 1, 1 and 2 and an open order on account 3 make three accounts.
    std::set<std::int64_t> accounts;
    for (const Position& position : positions) {
        accounts.insert(position.accountID);
    }
    if (cache) {
        for (const auto& [id, order] : cache->ordersDictionary.elements()) {
            if (order && order->isOpen) {
                accounts.insert(order->accountID);
            }
        }
    }
    const QString title = text("panel.positions.alert.clxAll");
    const QString message = formatted(
        "panel.positions.alert.clxAllCounts",
        {QString::number(orders), QString::number(positions.size()), QString::number(accounts.size())});
    confirmPositionAction({Kind::clx, std::nullopt, title, message}, [weak = QPointer(this)] {
        if (weak) {
            // The cancel request goes out ahead of the close request. The filter is ignored for
            // both: every open order and every cached position is included.
            weak->cancelOrdersWhere([](const Order&) { return true; }, KXPanelId::desktop_Positions_HotBtn);
            weak->closeList(weak->allPositions(), KXPanelId::desktop_Positions_HotBtn);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::clxForInstrumentBtnAction() {
    const std::vector<Position> selected = selectedPositions();
    if (selected.empty()) {
        return;
    }
    const Position reference = selected.front();
    confirmPositionAction(
        {Kind::clx,
         std::nullopt,
         symbolAccountTitle("panel.positions.menu.clxForAccount", "panel.positions.menu.clxForAccountName",
                            reference),
         {}},
        [weak = QPointer(this), reference] {
            if (weak) {
                // Orders and positions are matched against the same captured reference, so both
                // lists cover the same symbol on the same account.
                weak->cancelOrdersWhere(
                    [reference](const Order& order) { return sameInstrumentAndAccountAs(order, reference); },
                    KXPanelId::desktop_Positions_HotBtn);
                weak->closeList(weak->sameInstrumentAndAccount(reference),
                                KXPanelId::desktop_Positions_HotBtn);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::reverseAllBtnAction() {
    confirmPositionAction(
        {Kind::reverse, std::nullopt, text("panel.positions.alert.reverseAllPositions"), {}},
        [weak = QPointer(this)] {
            if (weak) {
                // Like closing all, this takes the rows on display at the time of the
                // confirmation.
                weak->reverseList(weak->displayedPositions(), KXPanelId::desktop_Positions_HotBtn);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::reverseSelectedAction() {
    const std::vector<Position> selected = selectedPositions();
    if (selected.empty()) {
        return;
    }
    Ask ask{Kind::reverse, std::nullopt, {}, {}};
    if (selected.size() == 1) {
        ask.position = selected.front();
    } else {
        // Only a title is given, so for several positions the message stays empty.
        ask.title = text("alert.reverseSelected");
    }
    confirmPositionAction(std::move(ask), [weak = QPointer(this), selected] {
        if (weak) {
            weak->reverseList(selected, KXPanelId::desktop_Positions_HotBtn);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::reverseForInstrumentBtnAction() {
    const std::vector<Position> selected = selectedPositions();
    // A symbol id is required as well, since it is the only thing sameInstrument compares.
    if (selected.empty() || !selected.front().symbolID) {
        return;
    }
    const Position reference = selected.front();
    const QString name =
        reference.symbol() ? QString::fromStdString(reference.symbol()->fullSymbolName()) : QString();
    confirmPositionAction({Kind::reverse,
                           std::nullopt,
                           formatted("panel.positions.menu.reverseForSymbol", {name}) + QLatin1Char('?'),
                           {}},
                          [weak = QPointer(this), reference] {
                              if (weak) {
                                  // This button reverses the instrument on every account, which is
                                  // why its title names the symbol alone. The matching menu entry
                                  // limits itself to the clicked position's account.
                                  weak->reverseList(weak->sameInstrument(reference),
                                                    KXPanelId::desktop_Positions_HotBtn);
                                  weak->resetSelection();
                              }
                          });
}

// ---- Context-menu actions

void PositionsTableViewController::closeSymbolForAccountMenuAction() {
    // Menu actions start from the rows marked by the right click and send a different panel id
    // from the one the toolbar buttons use.
    const std::vector<Position> clicked = rightSelectedPositions();
    if (clicked.empty()) {
        return;
    }
    const Position reference = clicked.front();
    // Here the reference is passed along as the position, so besides the given title the question
    // also gets that position's message and quantity check.
    confirmPositionAction({Kind::close,
                           reference,
                           symbolAccountTitle("panel.positions.menu.closeForSymbol",
                                              "panel.positions.menu.closeForSymbolName", reference),
                           {}},
                          [weak = QPointer(this), reference] {
                              if (weak) {
                                  weak->closeList(weak->sameInstrumentAndAccount(reference),
                                                  KXPanelId::desktop_Positions_DC);
                                  weak->resetSelection();
                              }
                          });
}

void PositionsTableViewController::closeForSelectedPositionMenuAction() {
    const std::vector<Position> clicked = rightSelectedPositions();
    if (clicked.empty()) {
        return;
    }
    Ask ask{Kind::close, std::nullopt, {}, {}};
    if (clicked.size() == 1) {
        ask.position = clicked.front();
    } else {
        ask.title = text("panel.positions.alert.closeSelected");
        ask.message = ask.title + QLatin1Char('?');
    }
    // The clicked rows are captured now, because closing the menu or reloading the table may
    // change the marked rows before the user answers.
    confirmPositionAction(std::move(ask), [weak = QPointer(this), clicked] {
        if (weak) {
            weak->closeList(clicked, KXPanelId::desktop_Positions_DC);
            weak->resetSelectionLater();
        }
    });
}

void PositionsTableViewController::reverseSymbolForAccountMenuAction() {
    const std::vector<Position> clicked = rightSelectedPositions();
    if (clicked.empty()) {
        return;
    }
    const Position reference = clicked.front();
    confirmPositionAction({Kind::reverse,
                           std::nullopt,
                           symbolAccountTitle("panel.positions.menu.reverseForSymbol",
                                              "panel.positions.menu.reverseForSymbolName", reference),
                           {}},
                          [weak = QPointer(this), reference] {
                              if (weak) {
                                  // Limited to the symbol on the account of the clicked position,
                                  // in keeping with the title, which may name that account.
                                  weak->reverseList(weak->sameInstrumentAndAccount(reference),
                                                    KXPanelId::desktop_Positions_DC);
                                  weak->resetSelection();
                              }
                          });
}

void PositionsTableViewController::reverseForSelectedPositonMenuAction() {
    const std::vector<Position> clicked = rightSelectedPositions();
    if (clicked.empty()) {
        return;
    }
    Ask ask{Kind::reverse, std::nullopt, {}, {}};
    if (clicked.size() == 1) {
        // One position gets its own texts from confirmPositionAction, and several share the
        // general title.
        ask.position = clicked.front();
    } else {
        ask.title = text("alert.reverseSelected");
    }
    confirmPositionAction(std::move(ask), [weak = QPointer(this), clicked] {
        if (weak) {
            weak->reverseList(clicked, KXPanelId::desktop_Positions_DC);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::clxSymbolForAccountMenuAction() {
    const std::vector<Position> clicked = rightSelectedPositions();
    if (clicked.empty()) {
        return;
    }
    const Position reference = clicked.front();
    confirmPositionAction(
        {Kind::clx,
         std::nullopt,
         symbolAccountTitle("panel.positions.menu.clxForAccount", "panel.positions.menu.clxForAccountName",
                            reference),
         {}},
        [weak = QPointer(this), reference] {
            if (weak) {
                // Cancels the matching orders first and then closes the matching positions, as the
                // toolbar's version does; only the panel id differs.
                weak->cancelOrdersWhere(
                    [reference](const Order& order) { return sameInstrumentAndAccountAs(order, reference); },
                    KXPanelId::desktop_Positions_DC);
                weak->closeList(weak->sameInstrumentAndAccount(reference), KXPanelId::desktop_Positions_DC);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::reverseAllAction() {
    confirmPositionAction(
        {Kind::reverse, std::nullopt, text("panel.positions.alert.reverseAllPositions"), {}},
        [weak = QPointer(this)] {
            if (weak) {
                // Works on the displayed rows at the time of the confirmation, as the toolbar
                // button does.
                weak->reverseList(weak->displayedPositions(), KXPanelId::desktop_Positions_DC);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::closeShortAction() {
    const QString title = text("panel.positions.alert.cloaseAllShort");
    confirmPositionAction({Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak =
                                                                                             QPointer(this)] {
        if (weak) {
            // The short positions are picked from the filtered rows only after the user has
            // confirmed.
            weak->closeList(keep(weak->displayedPositions(), [](const Position& p) { return p.isSell(); }),
                            KXPanelId::desktop_Positions_DC);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::closeLongAction() {
    const QString title = text("panel.positions.alert.cloaseAllLong");
    confirmPositionAction(
        {Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak = QPointer(this)] {
            if (weak) {
                weak->closeList(keep(weak->displayedPositions(), [](const Position& p) { return p.isBuy(); }),
                                KXPanelId::desktop_Positions_DC);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::closeNegativeAction() {
    const QString title = text("panel.positions.alert.cloaseAllNegative");
    confirmPositionAction(
        {Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak = QPointer(this)] {
            if (weak) {
                // Uses the same loss test as the button's enabling, so the entry is offered for
                // the positions it would close.
                weak->closeList(keep(weak->displayedPositions(), isLosing), KXPanelId::desktop_Positions_DC);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::closePositiveAction() {
    const QString title = text("panel.positions.alert.cloaseAllPositive");
    confirmPositionAction({Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak =
                                                                                             QPointer(this)] {
        if (weak) {
            weak->closeList(keep(weak->displayedPositions(), isProfitable), KXPanelId::desktop_Positions_DC);
            weak->resetSelection();
        }
    });
}

void PositionsTableViewController::closeAllAction() {
    const QString title = text("panel.positions.alert.cloaseAllPositions");
    confirmPositionAction(
        {Kind::close, std::nullopt, title, title + QLatin1Char('?')}, [weak = QPointer(this)] {
            if (weak) {
                // The request carries a panel id of its own, apart from the other menu entries.
                // The list is still limited to the rows on display.
                weak->closeList(weak->displayedPositions(), KXPanelId::server_CloseAllPositions);
                weak->resetSelection();
            }
        });
}

void PositionsTableViewController::clxAllAction() {
    confirmPositionAction(
        {Kind::clx, std::nullopt, text("panel.positions.alert.clxAll"), {}}, [weak = QPointer(this)] {
            if (weak) {
                // Cancelling and closing are stamped with two different panel ids here, while the
                // toolbar's version uses one for both. The message is left empty, without the
                // counts the toolbar shows.
                weak->cancelOrdersWhere([](const Order&) { return true; }, KXPanelId::server_CancelAllOrders);
                weak->closeList(weak->allPositions(), KXPanelId::server_CloseAllPositions);
                weak->resetSelection();
            }
        });
}

// The panel id comes from the position, so callers stamp clientPanelID before they call. The
// position is captured by value, since the row may be remade while the question is open.
void PositionsTableViewController::closePositionWithConfirmation(const Position& position) {
    confirmPositionAction({Kind::close, position, {}, {}}, [weak = QPointer(this), position] {
        if (weak) {
            weak->closeList({position}, position.clientPanelID);
        }
    });
}

// ---- The position dialogs and the product type

std::shared_ptr<MarketOperationsBuilder>
PositionsTableViewController::builderFor(const Position& position) const {
    const auto environment =
        services_.orderEntryEnvironment ? services_.orderEntryEnvironment() : std::nullopt;
    // Without an order entry environment there is no builder. Callers read null as "cannot be
    // opened now" and stop, or do without the detailed texts.
    if (!environment) {
        return nullptr;
    }
    // The builder gets a record of its own, so later changes to the caller's copy do not reach it.
    return std::make_shared<MarketOperationsBuilder>(MarketOperationsBuilder::initWithPosition(
        *environment, std::make_shared<const Position>(position), false));
}

void PositionsTableViewController::presentDialog(CommonPositionOperationViewController* dialog) {
    // Remembered before it is shown, so openDialog_ is set whichever of the two ways presents the
    // dialog.
    openDialog_ = dialog;
    if (services_.presentDialog) {
        services_.presentDialog(*dialog);
        return;
    }
    dialog->presentAsModalWindow(this);
}

void PositionsTableViewController::exerciseAction() {
    const std::vector<Position> rows = rightSelectedPositions();
    if (rows.empty()) {
        return;
    }
    // Exercising applies to one position, so the first clicked one is used. The stamp goes on a
    // copy and not on the table's record.
    Position position = rows.front();
    position.clientPanelID = KXPanelId::desktop_Positions_DC;
    if (position.optionExerciseStatus == OptionExerciseStatus::pendingExercise) {
        // Cancelling a pending exercise is always asked, whatever the settings.
        const auto account = panelContext().lookups.account(position.accountID);
        const auto& symbol = position.symbol();
        const auto builder = builderFor(position);
        // All three are needed to word the question. If one is absent, nothing is asked and
        // nothing is sent.
        if (!account || !symbol || !builder) {
            return;
        }
        const auto texts = MarketOperationUtils::positionConfirmationText(*builder, *symbol, *account,
                                                                          PositionAction::cancelExercise);
        Alert& alert = *confirmationAlert;
        alert.setMessage(QString::fromStdString(texts.message));
        alert.setTitle(QString::fromStdString(texts.title));
        alert.setErrorText(QString());
        // No setting can silence this question, so the check box is hidden. Its handler is cleared
        // too, because this alert is shared with confirmPositionAction and would otherwise keep
        // the previous one.
        alert.checkBox->setVisible(false);
        alert.checkBoxHandler = nullptr;
        auto completion = [weak = QPointer(this), position] {
            // The order of the tests matters: start marks the position, so it must run last, when
            // a command can really be sent. It also drops a second request while the first is
            // under way.
            if (weak && weak->panelContext().orders && weak->roads_.start(position.positionID)) {
                weak->panelContext().orders->exercisePosition(position,
                                                              weak->roads_.answerFor(position.positionID));
            }
        };
        alert.configureButtons(std::move(completion), [] {}, {});
        if (services_.presentConfirmation) {
            services_.presentConfirmation(alert);
        } else {
            alert.setWindowModality(Qt::WindowModal);
            alert.open();
        }
        // The selection is reset as soon as the question is up, without waiting for the answer.
        // The completion holds its own copy and does not need the selection.
        resetSelection();
        return;
    }
    if (const auto builder = builderFor(position)) {
        auto shared = std::make_shared<const Position>(position);
        // The dialog gets the same stamped position that the builder was made from.
        presentDialog(new ExercisePositionViewController(panelContext(), shared, builder, services_.dialogs));
    }
    resetSelection();
}

void PositionsTableViewController::modifyMenuAction() {
    const std::vector<Position> rows = rightSelectedPositions();
    // Only a main position can be modified. The menu disables the entry for sub-positions, and
    // this test repeats the rule for the action itself.
    if (!rows.empty() && rows.front().isSuperPosition()) {
        openModifyPositionDialog(rows.front(), std::nullopt);
    }
}

void PositionsTableViewController::modifyBtnAction() {
    const std::vector<Position> rows = selectedPositions();
    if (!rows.empty() && rows.front().isSuperPosition()) {
        openModifyPositionDialog(rows.front(), std::nullopt);
    }
}

void PositionsTableViewController::openModifyPositionDialog(const Position& source,
                                                            std::optional<PropertyType> selection) {
    // Checked here as well as in the menu, because clicks in cells reach this method without going
    // through the menu.
    const auto refusal = services_.modifyCheck
                             ? services_.modifyCheck(source)
                             : Validator::checkModifyPosition(*TradingContext::of(source), source, true);
    if (refusal) {
        // The reason is reported as an error event, if the services take them, and not as an
        // alert. The dialog does not open.
        if (services_.addErrorEvent) {
            services_.addErrorEvent(*refusal);
        }
        return;
    }
    Position position = source;
    // Replaces whatever id the caller stamped. The check above still sees the caller's id, while
    // the builder and the dialog work with this one.
    position.clientPanelID = KXPanelId::desktop_Positions_DC;
    const auto builder = builderFor(position);
    if (!builder) {
        return;
    }
    // Set before the dialog is made, because the dialog is built around this builder. No value
    // means that no particular field is chosen.
    builder->currentSelection = selection;
    auto shared = std::make_shared<const Position>(position);
    presentDialog(new ModifyPositionViewController(panelContext(), shared, builder, services_.dialogs));
    resetSelection();
}

std::vector<ProductType> PositionsTableViewController::allowedProductTypes(const Position& position) {
    std::vector<ProductType> types;
    // The risk plan is looked up by symbol and account, so without both of them there are no types
    // to offer.
    if (!position.symbol() || !position.account) {
        return types;
    }
    // The set removes duplicates and sorts. Raw values that the enum does not know all become
    // null, so several of them leave one entry; productTypeTarget never chooses it.
    std::set<ProductType> found;
    for (const auto& [raw, entry] : position.symbol()->riskPlanEntries(position.account->accountID)) {
        (void)entry;
        const auto type = EnumTraits<ProductType>::fromRaw(raw);
        found.insert(type ? *type : ProductType::null);
    }
    // The ascending order of the set is kept, and updateContextMenu relies on it when it looks at
    // the first type.
    types.assign(found.begin(), found.end());
    return types;
}

ProductType PositionsTableViewController::productTypeTarget(ProductType current,
                                                            const std::vector<ProductType>& allowed) {
    // Of the other allowed types the lowest: with two types the other one,
    // with more a fixed choice rather than whichever the set gave last.
    std::optional<ProductType> lowest;
    // Looks for the smallest raw value that is neither the current type nor null. With allowed
    // values 2, 5 and 7, a position of type 5 goes to 2 and one of type 2 goes to 5. The order of
    // the list does not matter.
    for (const ProductType type : allowed) {
        if (type != current && type != ProductType::null &&
            (!lowest || static_cast<std::int64_t>(type) < static_cast<std::int64_t>(*lowest))) {
            lowest = type;
        }
    }
    // When no other type is allowed, the current one comes back, so a caller can tell that there
    // is no change by comparing the two.
    return lowest.value_or(current);
}

void PositionsTableViewController::modifyProductType() {
    std::optional<Position> chosen;
    // Takes the first clicked sub-position and passes over main positions, in line with the menu
    // entry, which is enabled for sub-positions only.
    for (const Position& position : rightSelectedPositions()) {
        if (!position.isSuperPosition()) {
            chosen = position;
            break;
        }
    }
    // The symbol names the position in the question, and the instrument's type decides how the
    // product types are worded, so both must exist.
    if (!chosen || !chosen->symbol() || !chosen->symbol()->instrument()) {
        return;
    }
    const Position position = *chosen;
    const ProductType target = productTypeTarget(position.productType, allowedProductTypes(position));
    const KXInstrumentType instrumentType = position.symbol()->instrument()->type;
    const auto productText = [instrumentType](ProductType type) {
        return LocalizationUtils::productTypeText(static_cast<std::int64_t>(type), instrumentType);
    };
    // The question names both product types and then the position. For the symbol ABC with amount
    // 2 and price 101.5 it ends in " ABC, 2, 101.5?".
    const std::string message = localizedFormat("general.settings.confirm.ChangeProductType",
                                                {productText(position.productType), productText(target)}) +
                                " " + position.symbol()->fullSymbolName() + ", " +
                                position.amount().description() + ", " + position.price().description() + "?";
    // Held as a member because the alert has to live on after this method returns. A new request
    // replaces the previous alert.
    productTypeAlert_ =
        std::make_unique<Alert>(AlertStyle::confirmationStyle, panelContext().alertEnvironment);
    productTypeAlert_->setTitle(QString());
    productTypeAlert_->setMessage(QString::fromStdString(message));
    productTypeAlert_->checkBox->setVisible(false);
    auto completion = [weak = QPointer(this), position, target] {
        // Both are tested when the user confirms, since the panel or its order commands may be
        // gone by then.
        if (!weak || !weak->panelContext().orders) {
            return;
        }
        // Only the product type differs in what is sent. The captured position is constant inside
        // the callback, so the change needs a copy.
        Position copy = position;
        copy.productType = target;
        weak->panelContext().orders->modifyPosition(copy);
    };
    productTypeAlert_->configureButtons(std::move(completion), [] {}, {});
    if (services_.presentConfirmation) {
        services_.presentConfirmation(*productTypeAlert_);
        return;
    }
    // Shows the alert with the handlers that configureButtons has just stored in it, so that call
    // must come first.
    productTypeAlert_->show(this, productTypeAlert_->completionHandler, productTypeAlert_->cancelHandler);
}

// ---- Settings

DynPropertyList PositionsTableViewController::getProperties() {
    DynPropertyList properties = tableProperties(false);
    auto init = DynProperty::localizedInit(kDisplayTradesKey, kDisplayTradesKey,
                                           std::string(kDisplayTradesKey) + ".tooltip",
                                           EPropertyGroupID::view, EPropertySubGroupID::view);
    // The settings view may keep the property longer than the panel exists, so the setter holds
    // the panel weakly and does nothing once it is gone.
    const QPointer<PositionsTableViewController> weak(this);
    auto display = std::make_shared<BoolDynProperty>(quickTable()->displayTrades, init, [weak](bool value) {
        if (!weak) {
            return;
        }
        // The table's flag, its picture and the menu's tick all show the same choice. Updating
        // only one of them would let the settings and the menu disagree.
        weak->quickTable()->displayTrades = value;
        weak->quickTable()->update();
        if (weak->displayTradesItem != nullptr) {
            weak->displayTradesItem->setChecked(value);
        }
    });
    display->priority = 887;
    // Has to stay the last property added, because getDefaultProperties picks it up with back().
    properties.push_back(display);
    return properties;
}

DynPropertyList PositionsTableViewController::getDefaultProperties() {
    DynPropertyList properties = getProperties();
    DynPropertyList defaults = tableProperties(true);
    defaults.push_back(properties.back());
    return defaults;
}

} // namespace quantelo
