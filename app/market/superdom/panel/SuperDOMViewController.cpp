/*
 * Builds and runs a panel around a price ladder, with a toolbar, a positions bar, a data-source
 * widget, a message line and, where the context offers one, a trade column. Menu items, toolbar
 * switches and settings rows call the same setters, which change the ladder and then bring item
 * and button into step. A choice of instrument or account goes through applyInstrument or
 * applyAccount, which pass it to the ladder, the positions bar and the order builder. Quote
 * callbacks read atomics and ask the ladder for a redraw; centring is posted to the main queue.
 * The widgets exist from viewDidLoad on, hence the many null tests.
 */
#include "market/superdom/panel/SuperDOMViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "controls/buttons/QLButton.h"
#include "controls/datasource/DataSourceParentView.h"
#include "controls/inputs/EventMonitor.h"
#include "controls/views/ImageUtils.h"
#include "controls/views/OverflowRow.h"
#include "controls/views/TradeColumnHolder.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "protocol/KXPanelId.h"
#include "settings/CommonSettingsValues.h"
#include "settings/HotKeyManager.h"
#include "settings/Settings.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/NotLiveBanner.h"
#include "trading/RiskPlan.h"
#include "trading/TradingMessageLine.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/operations/ChartTradingDelegate.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/positions/PositionsBar.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

// The toolbar's row, its two fields and the square switches share this height. With the bar's
// margins of 2 above and 2 below, the toolbar comes to 24.
constexpr int kControlHeight = 20;
constexpr int kSelectorWidth = 120;

// The switch's picture, and its "Active" form while it is on.
// A switch of the toolbar shows its state in either theme: on, the active
// picture in the bar's own colour on the selection stroke's colour; off, the
// plain picture in the theme's grey text colour on the bar. Both glyphs
// stand 3:1 and more from what they lie on in both themes (the blue active
// picture on the selection colour did not: 1.33:1 in the light theme after
// a switch). Both of the button's pictures are the state's, as the dark
// theme would otherwise show the active one whether on or off; a checked
// switch draws its pressed look, so that look takes the same colours.
void showSwitchState(QLButton& button, bool on) {
    // The base name is the one buildViews stored on the button: "autoScale" shows the picture
    // "autoScale" while off and "autoScaleActive" while on.
    const QString base = button.property("switchPicture").toString();
    const Colors& colors = Colors::shared();
    const QImage picture =
        on ? tintedImage(namedImage(base + QStringLiteral("Active")), colors.activeTabBackgroundColor())
           : tintedImage(namedImage(base), colors.grayTextColor());
    button.setImage(picture);
    button.setAlternateImage(picture);
    button.backgroundColor = on ? colors.ecStrokeSelectColor() : colors.toolBarBackgroundColor();
    // Focus and highlight take the state's own background, so neither can make a switch that is
    // off look as if it were on.
    button.backgroundFocusedColor = button.backgroundColor;
    button.highlightedBackgroundColor = button.backgroundColor;
    // While off, the border has the bar's colour and cannot be told from it until focus gives it
    // the stroke colour. While on, both border colours are the same.
    button.hasBorder = true;
    button.borderColor = on ? colors.ecStrokeSelectColor() : colors.toolBarBackgroundColor();
    button.borderFocusedColor = colors.ecStrokeSelectColor();
    button.update();
}

// A toolbar switch: its state's colours again after every switch of the
// theme, which restyles a button to the plain button's colours.
class ToolbarSwitch final : public QLButton {
public:
    using QLButton::QLButton;
    // The base class must go first, as it puts back the plain button's colours that
    // showSwitchState then replaces. The picture name is set after construction, so a restyle
    // before that finds no valid property and keeps the plain look.
    void applyStyle() override {
        QLButton::applyStyle();
        if (property("switchPicture").isValid()) {
            showSwitchState(*this, isChecked());
        }
    }
};

} // namespace

// Hands the registry two ways to make the panel, one for a new panel and one for a saved one, and
// returns the registry's own answer. Both leave the widgets to viewDidLoad, so what decoding reads
// is merely stored until then.
bool SuperDOMViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<SuperDOMViewController>(context);
        // Set on the makeNew path alone; a panel made by decode keeps the member's default.
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<SuperDOMViewController>(context);
        // initFromDecoder throws on a bad flag, and the JSON library's exceptions derive from
        // std::exception too. Either one ends here as a null result, and the half-read panel goes
        // with its unique_ptr.
        try {
            panel->initFromDecoder(object);
        } catch (const std::exception&) {
            return nullptr;
        }
        return panel;
    };
    return registry.registerPanel(registryName, std::move(factory));
}

// Makes the checkable actions but no widgets. The actions are children of the panel, so Qt deletes
// them with it, and they exist before viewDidLoad connects them or puts them into menus.
SuperDOMViewController::SuperDOMViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent) {
    identifierPanel = registryName;
    superDOMTitle = localized("panel.superDOM");
    const auto item = [this](const char* key) {
        auto* action = new QAction(QString::fromStdString(localized(key)), this);
        action->setCheckable(true);
        return action;
    };
    toolBarItem = item("chart.view.toolbar");
    positionBarMenuItem = item("panel.Level2.context.menu.View.InstrInfo");
    compressSpreadMenuItem = item("panel.superDOM.menu.compressSpread");
    lastPriceIndicatorMenuItem = item("panel.superDOM.menu.lastPriceIndicator");
    autocenterMenuItem = item("panel.superDOM.menu.autoCentring");
    dayHighLowMenuItem = item("panel.superDOM.menu.dayHighLow");
    settlementMenuItem = item("panel.superDOM.menu.settlementPrice");
    prevSettlementMenuItem = item("panel.superDOM.menu.previousSettlementPrice");
    antagonisticSizeMenuItem = item("panel.superDOM.menu.antagonisticSizeBars");
    fullSizeBarsMenuItem = item("panel.superDOM.menu.fullSizeBars");
    // A menu item passes the opposite of its state before the click, that is
    // the state it toggled to.
    const std::pair<QAction*, void (SuperDOMViewController::*)(bool)> menu[] = {
        {compressSpreadMenuItem, &SuperDOMViewController::setCompressSpread},
        {lastPriceIndicatorMenuItem, &SuperDOMViewController::setShowLastPriceIndicator},
        {autocenterMenuItem, &SuperDOMViewController::setAutocentring},
        {dayHighLowMenuItem, &SuperDOMViewController::setShowDayHighLow},
        {settlementMenuItem, &SuperDOMViewController::setShowSettlementPrice},
        {prevSettlementMenuItem, &SuperDOMViewController::setShowPrevSettlementPrice},
        {antagonisticSizeMenuItem, &SuperDOMViewController::setAntagonisticSizeBars},
        {fullSizeBarsMenuItem, &SuperDOMViewController::setFullSizeBars},
    };
    // The connection is to triggered, which a user's click emits and setChecked does not. The
    // setters call setChecked through syncItem, so with toggled they would be entered again. The
    // setter is copied into the lambda because the table ends with the constructor.
    for (const auto& [action, setter] : menu) {
        connect(action, &QAction::triggered, this, [this, setter = setter](bool on) { (this->*setter)(on); });
    }
    setName(QString::fromStdString(superDOMTitle));
}

// The order matters. Quote updates are stopped before the ladder pointer they load is cleared, and
// both happen while the ladder still exists: it is a child widget, deleted later in ~QWidget. A
// redraw asked for after that finds a null pointer and does nothing.
SuperDOMViewController::~SuperDOMViewController() {
    // The window closes in ~QWidget, after this panel's parts are gone: the
    // focus change of that close must not reach the panel (Qt drops the
    // connection only in ~QObject).
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    shiftMonitor_.reset();
    stopQuoteUpdates();
    redrawTarget_.store(nullptr);
    // The column is tradeColumn_'s: the holder, a child that goes later,
    // must not delete it.
    if (tradeColumnHolder_) {
        tradeColumnHolder_->takeWidget();
    }
}

// ---- Saved state

void SuperDOMViewController::encode(nlohmann::ordered_json& object) {
    BaseViewController::encode(object);
    // The column's state once it exists, the stored one before.
    object["oeIsHidden"] = tradeColumn_.view ? tradeColumn_.view->isHidden() : oeIsHidden;
    // The key holds the opposite of what the widget reports: a widget on display is written as
    // false.
    if (dswView) {
        object["hideDataSourceWidget"] = !dswView->displayWidget();
    }
}

// Reads the state that encode writes. The trade column's flag is required and the data-source flag
// is optional. Both wait in members: createTradingController uses the first and viewDidLoad the
// second.
void SuperDOMViewController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    const auto hidden = object.find("oeIsHidden");
    // The value must be a JSON boolean. A number such as 0 or a null is refused like an absent
    // key, and the exception makes the decode factory return null.
    if (hidden == object.end() || !hidden->is_boolean()) {
        throw std::invalid_argument("oeIsHidden is missing or not a flag");
    }
    oeIsHidden = hidden->get<bool>();
    // A saved state without this key keeps the member's default; a key of the wrong type is still
    // an error.
    if (const auto found = object.find("hideDataSourceWidget"); found != object.end()) {
        if (!found->is_boolean()) {
            throw std::invalid_argument("hideDataSourceWidget is not a flag");
        }
        hideDataSourceWidget = found->get<bool>();
    }
}

// ---- Views

void SuperDOMViewController::buildViews() {
    // Stacks the parts from top to bottom: toolbar, banner, positions bar, body, message line. The
    // body alone has a stretch factor, so spare height goes to the ladder. Inside the body the
    // ladder stretches and the data-source widget follows it; the trade column is put between them
    // later.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbarStack = new QWidget(this);
    toolbarStack->setObjectName(QStringLiteral("SuperDOMToolBar"));
    toolbarStack->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(toolbarStack);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(0);
    // The fields, then the switches at the right end; at a width too small
    // for them the last ones go to the row's overflow.
    auto* row = new OverflowRow(toolbarStack);
    toolbarRow = row;
    row->setObjectName(QStringLiteral("SuperDOMToolBarRow"));
    // Ignored as the horizontal policy keeps the row's preferred width out of the layout's sums.
    // The panel can then be narrower than the fields and switches together, which is when the
    // row's overflow comes into use.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->setFixedHeight(kControlHeight);
    bar->addWidget(row, 1);
    selectInstrumentView = new SelectInstrumentView(panelContext().lookups, toolbarStack);
    selectInstrumentView->setFixedSize(kSelectorWidth, kControlHeight);
    row->addView(selectInstrumentView);
    AccountSelectorServices accounts;
    accounts.lookups = panelContext().lookups;
    accounts.notifications = panelContext().notifications;
    // Without settings the function stays unset. With them, the lambda owns a reference of its own
    // and asks for the trading account at the time of the call.
    if (const std::shared_ptr<Settings> settings = panelContext().settings) {
        accounts.tradingAccount = [settings] { return settings->tradingAccount(); };
    }
    selectAccountView = new SelectAccountView(std::move(accounts), toolbarStack);
    selectAccountView->setFixedSize(kSelectorWidth, kControlHeight);
    row->addView(selectAccountView);
    row->addStretch();
    // Makes one toolbar switch and ties it to its handler. The signal is clicked, which setChecked
    // does not emit, so syncButton can set the check without coming back through the handler.
    const auto toggle = [&](const char* picture, void (SuperDOMViewController::*clicked)(bool)) {
        QLButton* button = new ToolbarSwitch(toolbarStack);
        button->setButtonType(QLButtonType::checkBox);
        button->setCheckable(true);
        button->setFixedSize(kControlHeight, kControlHeight);
        // The name has to be on the button before showSwitchState runs, as that is where it looks
        // up the picture.
        button->setProperty("switchPicture", QString::fromLatin1(picture));
        showSwitchState(*button, false);
        connect(button, &QAbstractButton::clicked, this, [this, clicked](bool on) { (this->*clicked)(on); });
        row->addView(button);
        return button;
    };
    compressSpreadButton = toggle("collapseSpread", &SuperDOMViewController::compressSpreadButtonClicked);
    autocentringButton = toggle("autoScale", &SuperDOMViewController::autocentringButtonClicked);
    autocentringButton->setToolTip(
        QString::fromStdString(localized("panel.superDOM.menu.autoCentring.toolTip")));
    mouseTradingButton = toggle("mouseTradingIcon", &SuperDOMViewController::mouseTradingButtonClicked);
    mouseTradingButton->setAccessibleName(
        QString::fromStdString(localized("panel.superDOM.preferences.mouseTrading")));
    // This menu opens from the toolbar itself, so it is out of reach once the toolbar is hidden.
    // The "property.ShowToolbar" row of getProperties brings the toolbar back.
    auto* toolBarMenu = new QMenu(toolbarStack);
    toolBarMenu->addAction(toolBarItem);
    toolbarStack->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(toolbarStack, &QWidget::customContextMenuRequested, this,
            [this, toolBarMenu](const QPoint& at) { toolBarMenu->popup(toolbarStack->mapToGlobal(at)); });
    layout->addWidget(toolbarStack);

    // What the ladder shows once the session has ended is not live.
    notLiveBanner = new NotLiveBanner(panelContext(), this);
    layout->addWidget(notLiveBanner);

    positionsBar = new PositionsBar(panelContext(), this);
    layout->addWidget(positionsBar);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    contentStackView = body;
    superDOMView = new SuperDOMView(body);
    bodyLayout->addWidget(superDOMView, 1);
    auto* dataSource = new DataSourceParentView(body);
    dataSource->setServices(panelContext().dataSource);
    dataSource->setDelegate(this);
    dswView = dataSource;
    bodyLayout->addWidget(dataSource);
    layout->addWidget(body, 1);

    // Why a click on the ladder placed nothing.
    messageLine = new TradingMessageLine(this);
    layout->addWidget(messageLine);
    // Once live again, the reason a press gave no longer holds.
    notLiveBanner->changed = [this](bool notLive) {
        // The text is checked first because the line also carries other messages, such as answers
        // to orders and refused clicks. Those stay when the session comes back.
        if (!notLive && NotLiveBanner::isNoOrderText(messageLine->message())) {
            messageLine->clearMessage();
        }
    };
}

// Sets the panel up in an order the steps rely on: views first, then the ladder's services, then
// the pointer for quote callbacks and the trade column. Menus and selectors follow, then the
// account and the instrument. The notification observers and the Shift monitor come after those,
// and the theme's colours last.
void SuperDOMViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildViews();

    // The ladder's services from the context.
    LadderServices services;
    services.lookups = panelContext().lookups;
    services.notifications = panelContext().notifications;
    // The lambda keeps the function that finds the quote box, not the box, so a box replaced later
    // is picked up on the next call. An unset function or a null box both give no book.
    services.level2Book = [quoteBox = panelContext().trading.quoteBox](const SymbolID& symbolID) {
        const std::shared_ptr<QuoteBox> box = quoteBox ? quoteBox() : nullptr;
        return box ? box->level2Book(symbolID) : nullptr;
    };
    services.disableRegionalFormattingNumbers = panelContext().trading.disableRegionalFormattingNumbers;
    if (const std::shared_ptr<Settings> settings = panelContext().settings) {
        // The services hold the settings weakly and read them at each call, so a changed setting
        // takes effect without setting the services again. Once the settings or their common
        // values are gone, the answers are ticks for the offset type, false for both flags and
        // 1000 for the limit offset.
        const std::weak_ptr<Settings> weak = settings;
        const auto common = [weak]() -> std::shared_ptr<CommonSettingsValues> {
            const std::shared_ptr<Settings> shown = weak.lock();
            return shown ? shown->commonSettings() : nullptr;
        };
        services.offsetType = [common] {
            const auto values = common();
            return values ? values->offsetType() : OffsetType::ticks;
        };
        services.useStopLimitInsteadStop = [common] {
            const auto values = common();
            return values && values->useStopLimitInsteadStop();
        };
        services.showQuantityInLots = [common] {
            const auto values = common();
            return values && values->showQuantityInLots();
        };
        services.limitOffsetTicks = [common] {
            const auto values = common();
            return values ? values->limitOffsetTicks() : Decimal(std::int64_t{1000});
        };
    }
    // The environment is taken once, here, and copied into the function, unlike the settings
    // above, which are looked up at each call.
    services.isSlTpInOffset = [environment = OrderEntryViewController::environmentOf(panelContext())](
                                  const MarketOperation& operation, OrderType type) {
        return MarketOperationsBuilder::isSlTpInOffset(environment, &operation, type);
    };
    superDOMView->setServices(std::move(services));
    // From here on a quote callback can reach the ladder, so the pointer is stored after the
    // services are in place. The trade column comes next because it puts its delegate on the
    // ladder.
    redrawTarget_.store(superDOMView);
    createTradingController();

    // Both checks are set before the connections below, so they do not call setVisible. These two
    // actions use toggled, which fires for setChecked as well as for a click; code that sets them
    // without wanting the effect has to block their signals.
    toolBarItem->setChecked(true);
    positionBarMenuItem->setChecked(true);
    connect(toolBarItem, &QAction::toggled, this, [this](bool on) { toolbarStack->setVisible(on); });
    connect(positionBarMenuItem, &QAction::toggled, this, [this](bool on) { positionsBar->setVisible(on); });
    // The switches start as the ladder's.
    syncItem(compressSpreadMenuItem, superDOMView->compressSpread);
    syncItem(lastPriceIndicatorMenuItem, superDOMView->showLastPriceIndicator);
    syncItem(autocenterMenuItem, superDOMView->autocentring);
    syncItem(dayHighLowMenuItem, superDOMView->showDayHighLow);
    syncItem(settlementMenuItem, superDOMView->showSettlementPrice);
    syncItem(prevSettlementMenuItem, superDOMView->showPrevSettlementPrice);
    syncItem(antagonisticSizeMenuItem, superDOMView->antagonisticSizeBars);
    syncItem(fullSizeBarsMenuItem, superDOMView->fullCellSize);
    syncButton(compressSpreadButton, superDOMView->compressSpread);
    syncButton(autocentringButton, superDOMView->autocentring);
    syncButton(mouseTradingButton, superDOMView->mouseTradingEnabled);
    showMouseTradingState();
    superDOMView->refusedClick = [this](const std::string& key) { messageLine->showMessage(localized(key)); };
    // The switches' looks are the theme's.
    ThemeFollower::follow(*this, [this] {
        for (QLButton* button : {compressSpreadButton, autocentringButton, mouseTradingButton}) {
            showSwitchState(*button, button->isChecked());
        }
    });
    contextMenu = buildContextMenu();
    superDOMView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(superDOMView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu->popup(superDOMView->mapToGlobal(at)); });

    selectAccountView->setDelegate(this);
    selectAccountView->type = AccountLookupType::singleSelect;
    selectAccountView->makeAccountItems();
    selectAccountView->subtype = AccountLookupSubType::noMam;
    selectAccountView->makeAccountItems();
    selectInstrumentView->setDelegate(this);
    selectAccountView->setAccessibilityPrefix(QString::fromStdString(registryName));
    // Without a cache the number of accounts is unknown and the selector stays in the row. With a
    // cache it takes at least two accounts to show it.
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // One account: no selector.
    toolbarRow->setViewShown(selectAccountView, !cache || cache->accountsDictionary.count() >= 2);
    // The saved account id is tried first, then the account the panel already has. If both fail,
    // applyAccount still falls back to the sole account of the cache, where there is just one.
    AccountPtr account;
    if (cache) {
        account = cache->accountWithID(selectedAccountID);
    }
    if (!account) {
        account = selectedAccount();
    }
    if (account) {
        selectAccountView->showAccount(std::vector<std::int64_t>{account->accountID}, true, true);
    }
    // The account goes before the instrument, because applyInstrument reads selectedAccount() for
    // the positions bar and for the order builder.
    applyAccount(account);
    updateAccountSelectorEnabled();
    applyInstrument(selectedSymbol());
    if (dswView) {
        dswView->setDisplayWidget(!hideDataSourceWidget);
    }

    const std::shared_ptr<NotificationCenter> center = panelContext().notifications;
    const QPointer<SuperDOMViewController> self(this);
    // The handlers capture the bare this, so the QPointer is tested before one is called: a
    // notification that arrives after the panel has gone then does nothing. The observers are kept
    // in observers_.
    const auto observe = [&](const char* name, std::function<void()> handler) {
        observers_.emplace_back(center, center->addObserver(name, [self, handler](const Notification&) {
            if (self) {
                handler();
            }
        }));
    };
    observe("PROFITS_UPDATED",
            [this] { positionsBar->setSymbolAccount(selectedSymbol(), selectedAccount()); });
    // A change between lots and quantity alters the texts in the rows, so the series is cleared
    // before the update. The offset type below needs the update alone.
    observe("SettingsShowQuantityDidChangedNotification", [this] {
        superDOMView->series->clear(false);
        superDOMView->updateAll();
    });
    observe("SettingsOffsetTypeChangedNotification", [this] { superDOMView->updateAll(); });
    // Registered without the observe helper, which drops the notification: riskPlanUpdated needs
    // the object it carries.
    observers_.emplace_back(center,
                            center->addObserver("RISK_PLAN_UPDATE", [self](const Notification& notification) {
                                if (self) {
                                    self->riskPlanUpdated(notification);
                                }
                            }));
    observe("SettingsColorThemeNotification", [this] { applyColors(); });
    observe("RESPONSE_TO_SUBSCRIBE", [this] {
        if (dswView && selectedSymbolID()) {
            dswView->updateWidget(*selectedSymbolID());
        }
    });
    // Shift from the windows' key events; the application going inactive
    // (the global handler) or the focus leaving the panel lets it go.
    shiftMonitor_ = std::make_unique<EventMonitor>(
        EventMask::keyDown | EventMask::keyUp,
        [self](QEvent*) {
            if (self) {
                self->shiftChanged(false);
            }
        },
        [self](QEvent* event) -> QEvent* {
            // Qt sends ShortcutOverride ahead of a key press, and it counts as a press here, since
            // whatever is not a release passes true. One press can therefore report twice;
            // shiftChanged ignores the repeat. The event is returned as it came, so others still
            // get it.
            if (self && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                         event->type() == QEvent::ShortcutOverride)) {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Shift) {
                    self->shiftChanged(event->type() != QEvent::KeyRelease);
                }
            }
            return event;
        });
    shiftMonitor_->start();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Qt passes a null widget when the application loses the focus. The panel is compared by
        // itself because isAncestorOf is false for the widget it is called on. Without this, a
        // Shift released in another window would leave the ladder in its Shift state.
        if (now == nullptr || (now != this && !isAncestorOf(now))) {
            shiftChanged(false);
        }
    });
    applyColors();
}

// ---- Trade column

void SuperDOMViewController::createTradingController() {
    // Makes the trade column once: a later call finds the view and returns. Without a factory in
    // the context the panel is a ladder alone and builder_ stays null, which is why the methods
    // below test it.
    const PanelContext& context = panelContext();
    if (tradeColumn_.view || !context.tradeColumn) {
        return;
    }
    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context));
    // The builder is filled before the factory gets it, so the column starts on the panel's
    // instrument and account with a limit order and the default time in force.
    builder->orderType = OrderType::limit;
    builder->applyDefaultTif();
    builder->symbolID = selectedSymbolID();
    if (const AccountPtr account = selectedAccount()) {
        builder->accountID = account->accountID;
    }
    PanelContext::TradeColumn made =
        context.tradeColumn(context, builder, KXPanelId::desktop_SuperDOM, KXPanelId::desktop_SuperDOM);
    // The builder is still a local here. It and the column are stored together once there is a
    // view, so a builder in builder_ means that a column was made.
    if (!made.view) {
        return;
    }
    tradeColumn_ = std::move(made);
    builder_ = std::move(builder);
    // At the trailing side of the ladder, as high as the content stack, in a
    // holder that scrolls it where the window is lower: the window keeps the
    // size the user gave it. The data-source widget stays last.
    auto* bodyLayout = static_cast<QHBoxLayout*>(contentStackView->layout());
    auto* holder = new TradeColumnHolder(contentStackView);
    tradeColumnHolder_ = holder;
    // The holder gets a bare pointer. Ownership stays with tradeColumn_, so the destructor has to
    // take the view out of the holder before Qt deletes the holder.
    holder->hold(tradeColumn_.view.get());
    // With the ladder at index 0, the holder goes in at 1 and the data-source widget moves from 1
    // to 2.
    bodyLayout->insertWidget(bodyLayout->indexOf(superDOMView) + 1, holder);
    // View and holder are switched together. The view's own hidden flag is what encode saves and
    // the context menu reads, while hiding the holder frees the width beside the ladder.
    tradeColumn_.view->setVisible(!oeIsHidden);
    holder->setVisible(!oeIsHidden);
    superDOMView->tradingDelegate = tradeColumn_.delegate;
    // What became of the ladder's and the column's orders shows on the
    // panel's message line, as its own refused clicks do.
    if (tradeColumn_.tellAnswersOn) {
        // An answer to an order can arrive after the panel has closed, so the callback holds the
        // line through a QPointer and drops the text if it is gone.
        tradeColumn_.tellAnswersOn(
            [line = QPointer<TradingMessageLine>(messageLine)](const std::string& text) {
                if (line) {
                    line->showMessage(text);
                }
            });
    }
}

// Keeps the flag even when there is no column yet, so that createTradingController can apply it.
// This is also the path of the context menu's entry.
void SuperDOMViewController::setTradingFormHidden(bool hidden) {
    oeIsHidden = hidden;
    if (tradeColumn_.view) {
        tradeColumn_.view->setVisible(!hidden);
    }
    if (tradeColumnHolder_) {
        tradeColumnHolder_->setVisible(!hidden);
    }
}

// Carries the panel's instrument and account into the builder the column shares. The order
// parameters are reset after the new ids are in and before the refresh, so the column shows the
// values after the reset. A change of instrument or account thus also drops what was entered for
// the previous one.
void SuperDOMViewController::syncTradingController() {
    if (builder_) {
        builder_->symbolID = selectedSymbolID();
        if (const AccountPtr account = selectedAccount()) {
            builder_->accountID = account->accountID;
        }
        builder_->resetOrderParameters();
        if (tradeColumn_.refresh) {
            tradeColumn_.refresh();
        }
    }
}

// Refreshes the trade column when a changed risk plan concerns the panel's account. The
// notification carries either a plan or an account, and one that carries neither is ignored.
void SuperDOMViewController::riskPlanUpdated(const Notification& notification) {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!tradeColumn_.refresh || !cache) {
        return;
    }
    // The panel keeps the account record it was given; a plan change comes
    // with a new record, so the plan is compared with the cache's.
    const std::shared_ptr<const Account> account = cache->accountWithID(selectedAccountID);
    if (!account) {
        return;
    }
    bool ours = false;
    // A plan is matched by id alone: with plan 7 on the account, a notification for plan 7
    // refreshes the column and one for plan 8 does not. Both tests are needed, as the object may
    // be of another type or be a null pointer of the right type.
    if (const auto* plan = notification.objectAs<std::shared_ptr<const RiskPlan>>(); plan && *plan) {
        ours = account->riskPlanID == (*plan)->riskPlanID;
    } else if (const auto* notified = notification.objectAs<std::shared_ptr<const Account>>();
               notified && *notified) {
        const auto plans = cache->riskPlanDictionary.get();
        // An account counts if it is this panel's account, its plan is in the cache and the
        // cache's record already names that same plan.
        ours = (*notified)->accountID == account->accountID && plans.contains((*notified)->riskPlanID) &&
               account->riskPlanID == (*notified)->riskPlanID;
    }
    if (ours) {
        tradeColumn_.refresh();
    }
}

// Sets the order amount to the size of the open positions for the chosen account and instrument.
// Without a builder, order commands, an instrument or a usable quantity, the amount stays as it
// was.
void SuperDOMViewController::setQtyToOpenedPositions() {
    const std::shared_ptr<PanelOrderCommands>& orders = panelContext().orders;
    const SymbolPtr symbol = selectedSymbol();
    if (!builder_ || !orders || !symbol || !symbol->instrument()) {
        return;
    }
    // Asks for the quantity net when the instrument is of the kind multiplePositionPerSide, and
    // not net for the other kinds.
    const bool net =
        symbol->instrument()->tradingPositionType == TradingPositionType::multiplePositionPerSide;
    const std::optional<Decimal> quantity = orders->openPositionsQuantity(selectedAccountID, *symbol, net);
    if (!quantity || quantity->isNaN()) {
        return;
    }
    // A net short quantity is still the size of the positions.
    builder_->amount = quantity->isNegative() ? quantity->negated() : *quantity;
    if (tradeColumn_.refresh) {
        tradeColumn_.refresh();
    }
}

// Answers whether a trade must be turned down because the session is not live and, if so, shows
// the reason on the message line. Before the views are built there is no banner, and the answer is
// no.
bool SuperDOMViewController::refusesTradingNow() {
    if (!notLiveBanner || !notLiveBanner->isNotLive()) {
        return false;
    }
    messageLine->showMessage(notLiveBanner->noOrderTextNow());
    return true;
}

// Handles one action and leaves the rest to the base class. It returns true even if there was no
// quantity to set, so the key press counts as handled and goes no further.
bool SuperDOMViewController::performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) {
    if (action == HotKeyAction::setQtyToOpenedPositions) {
        setQtyToOpenedPositions();
        return true;
    }
    return BaseViewController::performHotKeyAction(action, value);
}

// A press counts only if this panel was the last to respond to hot keys; otherwise ladders side by
// side would all react to one Shift key. A release is taken without that test, so a panel that
// lost its place in between still lets go.
void SuperDOMViewController::shiftChanged(bool held) {
    if (!superDOMView) {
        return;
    }
    if (held) {
        const std::shared_ptr<HotKeyManager> hotKeys = panelContext().hotKeys;
        if (!hotKeys || hotKeys->lastResponder() != this) {
            return;
        }
    }
    // Key repeats and the doubled press event change nothing and cost no redraw. A real change
    // repaints the cursor layer alone.
    if (superDOMView->shiftPressed != held) {
        superDOMView->shiftPressed = held;
        superDOMView->setLayerNeedsDisplay(DepthView::Layer::cursor);
        superDOMView->update();
    }
}

// Applies the colours again if the theme differs from the one last applied. Centring is posted
// instead of done in the event, and the QPointer covers a panel deleted before its turn comes.
void SuperDOMViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    if (appliedTheme_ != rawValue(currentColorTheme())) {
        applyColors();
    }
    const QPointer<SuperDOMViewController> self(this);
    MainQueue::async([self] {
        if (self && self->superDOMView) {
            self->superDOMView->series->autocenter(true);
            self->superDOMView->updateAll();
        }
    });
}

// Notes the theme first, so that showEvent can tell whether the colours are current. The rows'
// texts carry their colour, so they are cleared and made again; a repaint alone would keep the old
// one.
void SuperDOMViewController::applyColors() {
    appliedTheme_ = rawValue(currentColorTheme());
    if (toolbarStack) {
        QPalette palette = toolbarStack->palette();
        palette.setColor(QPalette::Window, Colors::shared().activeTabBackgroundColor());
        toolbarStack->setPalette(palette);
    }
    if (positionsBar) {
        positionsBar->applyThemeColors();
    }
    if (superDOMView) {
        superDOMView->applyThemeColors();
        superDOMView->series->clear(false);
        superDOMView->updateAll();
    }
}

void SuperDOMViewController::updateTitle(const SymbolPtr& symbol) {
    std::string title = superDOMTitle;
    if (symbol) {
        title += " " + symbol->fullSymbolName();
    }
    setName(QString::fromStdString(title));
}

// ---- Display setters

void SuperDOMViewController::syncItem(QAction* item, bool value) {
    // setChecked emits toggled but not triggered, and the display setters hang on triggered, so
    // this cannot call them again.
    if (item != nullptr && item->isChecked() != value) {
        item->setChecked(value);
    }
}

void SuperDOMViewController::syncButton(QLButton* button, bool value) {
    if (button != nullptr && button->isChecked() != value) {
        button->setChecked(value);
    }
    // Drawn even when the check already matches: after a click Qt has changed the check before the
    // handler runs, and the picture and colours still have to follow.
    if (button != nullptr) {
        showSwitchState(*button, value);
    }
}

void SuperDOMViewController::showMouseTradingState() {
    if (mouseTradingButton == nullptr) {
        return;
    }
    // The state in words: the tool tip says whether it is on and what a click does.
    const bool on = superDOMView != nullptr && superDOMView->mouseTradingEnabled;
    mouseTradingButton->setToolTip(QString::fromStdString(localized(
        on ? "panel.superDOM.mouseTrading.toolTip.on" : "panel.superDOM.mouseTrading.toolTip.off")));
    // Switching on drops the line's text, such as the reason for a refused click, which may no
    // longer hold. Switching off leaves the line alone.
    if (on && messageLine != nullptr) {
        messageLine->clearMessage();
    }
}

// The pattern of the display setters: the ladder is touched if the value differs, but item and
// button are synced in either case, as one of them may be the control that was clicked and the
// other not. This one clears with true, where changeAndClear passes false to leave the ladder in
// place.
void SuperDOMViewController::setCompressSpread(bool value) {
    if (superDOMView && superDOMView->compressSpread != value) {
        superDOMView->compressSpread = value;
        superDOMView->series->clear(true);
        superDOMView->updateAll();
    }
    syncItem(compressSpreadMenuItem, value);
    syncButton(compressSpreadButton, value);
}

void SuperDOMViewController::setAutocentring(bool value) {
    if (superDOMView && superDOMView->autocentring != value) {
        superDOMView->autocentring = value;
        superDOMView->series->clear(true);
        superDOMView->updateAll();
    }
    syncItem(autocenterMenuItem, value);
    syncButton(autocentringButton, value);
}

// The indicator needs no new row texts, so this updates the ladder without clearing the series. It
// has a menu item but no toolbar switch to sync.
void SuperDOMViewController::setShowLastPriceIndicator(bool value) {
    if (superDOMView && superDOMView->showLastPriceIndicator != value) {
        superDOMView->showLastPriceIndicator = value;
        superDOMView->updateAll();
    }
    syncItem(lastPriceIndicatorMenuItem, value);
}

namespace {

// A switch whose change makes the rows' texts again, the ladder left where
// it is.
bool changeAndClear(SuperDOMView* view, bool& flag, bool value) {
    // The flag is a reference to a field of the same view. An equal value returns early, so a
    // setter called again with the current value does not make the rows' texts anew.
    if (view == nullptr || flag == value) {
        return false;
    }
    flag = value;
    view->series->clear(false);
    view->updateAll();
    return true;
}

} // namespace

void SuperDOMViewController::setShowDayHighLow(bool value) {
    // The test comes before the call because the argument refers to a field of the ladder, which
    // may not be formed from a null pointer. The three setters below do the same.
    if (superDOMView) {
        changeAndClear(superDOMView, superDOMView->showDayHighLow, value);
    }
    syncItem(dayHighLowMenuItem, value);
}

void SuperDOMViewController::setShowSettlementPrice(bool value) {
    if (superDOMView) {
        changeAndClear(superDOMView, superDOMView->showSettlementPrice, value);
    }
    syncItem(settlementMenuItem, value);
}

void SuperDOMViewController::setShowPrevSettlementPrice(bool value) {
    if (superDOMView) {
        changeAndClear(superDOMView, superDOMView->showPrevSettlementPrice, value);
    }
    syncItem(prevSettlementMenuItem, value);
}

void SuperDOMViewController::setAntagonisticSizeBars(bool value) {
    if (superDOMView) {
        changeAndClear(superDOMView, superDOMView->antagonisticSizeBars, value);
    }
    syncItem(antagonisticSizeMenuItem, value);
}

void SuperDOMViewController::setFullSizeBars(bool value) {
    if (superDOMView) {
        changeAndClear(superDOMView, superDOMView->fullCellSize, value);
    }
    syncItem(fullSizeBarsMenuItem, value);
}

void SuperDOMViewController::setMouseTrading(bool value) {
    if (superDOMView && superDOMView->mouseTradingEnabled != value) {
        superDOMView->mouseTradingEnabled = value;
        // A box picked under the former mode must not stay selected under the new one, so it is
        // dropped before the ladder is drawn again.
        superDOMView->tradingRenderer->selectedTradingBox.reset();
        superDOMView->updateAll();
    }
    syncButton(mouseTradingButton, value);
    showMouseTradingState();
}

void SuperDOMViewController::compressSpreadButtonClicked(bool on) { setCompressSpread(on); }

void SuperDOMViewController::autocentringButtonClicked(bool on) {
    setAutocentring(on);
    // Set after setAutocentring, which clears the series. This request belongs to the toolbar
    // switch: the menu item and the settings row call setAutocentring directly and do not make it.
    if (on && superDOMView) {
        superDOMView->series->autocenterAction = true;
    }
}

void SuperDOMViewController::mouseTradingButtonClicked(bool on) { setMouseTrading(on); }

// ---- Instrument and account

void SuperDOMViewController::watch(const SymbolPtr& symbol) {
    // These ids are what the level 2 callbacks compare with, kept as atomics so that they need not
    // touch the symbol. Without an instrument both are -1.
    watchedTradable_.store(symbol ? symbol->symbolID().tradableID() : -1);
    watchedRoute_.store(symbol ? symbol->symbolID().routeID() : -1);
}

// Makes an instrument the panel's own and passes it on to each part that exists. The selection is
// stored first, because syncTradingController reads it back at the end. A null instrument empties
// the ladder and the title, while the instrument field is left as it is.
void SuperDOMViewController::applyInstrument(const SymbolPtr& symbol) {
    setSelectedSymbol(symbol);
    watch(symbol);
    // Asks for one centring: the next redraw request posts centreOnFirstMarket, which takes the
    // flag back once there is a price.
    awaitsMarket_.store(true);
    if (superDOMView) {
        superDOMView->symbol = symbol;
        superDOMView->tradingRenderer->reloadTradingObjects();
        superDOMView->series->clear(true);
        superDOMView->updateAll();
    }
    if (positionsBar) {
        positionsBar->setSymbolAccount(symbol, selectedAccount());
    }
    if (dswView) {
        dswView->panelSymbolChanged(symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt);
    }
    if (selectInstrumentView && symbol) {
        // Shown without the selector reporting it back.
        selectInstrumentView->setup(symbol->symbolID(), true, false);
    }
    updateTitle(symbol);
    syncTradingController();
}

void SuperDOMViewController::applyAccount(const AccountPtr& account) {
    AccountPtr chosen = account;
    // With no account given, a cache that holds exactly one supplies it, which is also the case
    // where the selector is hidden. With two or more, none is picked for the user.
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
    // Set again for a new account because centreOnFirstMarket waits for an account as well as a
    // price; quotes may have been coming in before there was one.
    awaitsMarket_.store(true);
    if (superDOMView) {
        superDOMView->account = chosen;
        superDOMView->tradingRenderer->reloadTradingObjects();
        superDOMView->series->clear(true);
        superDOMView->updateAll();
    }
    if (positionsBar) {
        positionsBar->setSymbolAccount(selectedSymbol(), chosen);
    }
    syncTradingController();
}

void SuperDOMViewController::updateAccountSelectorEnabled() {
    if (!selectAccountView) {
        return;
    }
    // The selector is locked when the main user's account allows account-linked workspaces. With
    // no cache or no such account it stays enabled.
    bool enabled = true;
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        if (const auto main = cache->mainUsersAccount(); main && main->rules.allowAccountLinkedWorkspace) {
            enabled = false;
        }
    }
    selectAccountView->setIsEnabled(enabled);
}

void SuperDOMViewController::accountLinkChanged() {
    BaseViewController::accountLinkChanged();
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!workspace || !cache || !workspace->toolbarPreferences.linkActive(cache.get())) {
        return;
    }
    const std::int64_t linked = workspace->toolbarPreferences.widgetAccountID;
    // The link may name the account already shown. Returning here keeps that from reloading the
    // trading objects and resetting the order parameters.
    if (linked == selectedAccountID) {
        return;
    }
    applyAccount(cache->accountWithID(linked));
    if (selectAccountView) {
        selectAccountView->showAccount(std::vector<std::int64_t>{linked}, true, false);
    }
}

std::vector<KXSubscriptionType> SuperDOMViewController::subscriptionTypes() const {
    return {KXSubscriptionType::quoteLevel3, KXSubscriptionType::quoteLevel1,
            KXSubscriptionType::quoteLevel2};
}

void SuperDOMViewController::didUpdateSubscriptions() {
    const SymbolPtr symbol = selectedSymbol();
    // Sets the watched ids again from the current selection, so the level 2 filters match what the
    // panel is now subscribed to.
    watch(symbol);
    updateTitle(symbol);
    if (positionsBar) {
        positionsBar->setSymbolAccount(symbol, selectedAccount());
    }
}

void SuperDOMViewController::updateAfterReconnect() {
    // The instrument and account again by id from the new cache, and the
    // subscriptions renewed.
    const std::optional<SymbolID> symbolID = selectedSymbolID();
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        if (symbolID) {
            if (const SymbolPtr symbol = panelContext().lookups.symbol(*symbolID)) {
                applyInstrument(symbol);
            }
        }
        if (const AccountPtr account = cache->accountWithID(selectedAccountID)) {
            applyAccount(account);
        }
    }
    // The same id stands for both the old and the new instrument, as the subscriptions are renewed
    // and not moved. This runs even without a cache.
    resubscribe(symbolID, symbolID);
    updateAccountSelectorEnabled();
}

void SuperDOMViewController::updateSymbolSelector(const SymbolID& symbolID) {
    if (selectInstrumentView) {
        selectInstrumentView->setup(symbolID, false, false);
    }
}

void SuperDOMViewController::setSelectedSymbol(const SymbolPtr& symbol) {
    // Overridden so that a selection made through the base class also updates the ids the level 2
    // callbacks filter by.
    BaseViewController::setSelectedSymbol(symbol);
    watch(symbol);
}

// ---- Quotes

int SuperDOMViewController::redrawRequests() const {
    const SuperDOMView* view = redrawTarget_.load(std::memory_order_acquire);
    return view ? view->redrawMarks() : 0;
}

void SuperDOMViewController::postCentring() {
    // Centring works on the ladder widget, so it is posted and not done in the quote call. Several
    // quotes may each post one before the first runs; that one clears awaitsMarket_, and the
    // others then return at once.
    const QPointer<SuperDOMViewController> self(this);
    MainQueue::async([self] {
        if (self) {
            self->centreOnFirstMarket();
        }
    });
}

void SuperDOMViewController::centreOnFirstMarket() {
    // While the instrument, the account or the price is lacking, the flag stays set and the next
    // redraw request tries again.
    if (!awaitsMarket_.load() || !superDOMView || !superDOMView->symbol || !superDOMView->account) {
        return;
    }
    const QuoteSnapshot quote = superDOMView->symbol->quote();
    // One side is enough to centre on: a bid of 100.25 with no ask goes on, and only when both are
    // NaN does the ladder keep waiting.
    if (!quote || (std::isnan(quote->realBid()) && std::isnan(quote->realAsk()))) {
        return;
    }
    awaitsMarket_.store(false);
    superDOMView->series->autocenter(true);
    superDOMView->updateAll();
}

// Before viewDidLoad stores the ladder, the pointer is null and nothing is marked. A centring may
// still be posted then, and centreOnFirstMarket returns by itself without a ladder.
void SuperDOMViewController::requestRedraw() {
    // A quote stream's calls end here in a few loads: the ladder is there,
    // marked for its next frame already, and centred. The likely paths run
    // straight through (each taken jump costs a stream of calls as much as
    // the loads).
    if (SuperDOMView* view = redrawTarget_.load(std::memory_order_acquire)) [[likely]] {
        view->requestRedraw();
    }
    if (awaitsMarket_.load(std::memory_order_acquire)) [[unlikely]] {
        postCentring();
    }
}

void SuperDOMViewController::redrawForQuote(const QuoteSnapshot& quote) {
    // The panel subscribes to its instrument's quotes alone, so a quote asks
    // for a redraw as it comes: locking the quote's symbol to compare it
    // would cost more than the throttled request itself, and a late quote of
    // the instrument left behind only redraws the ladder once more.
    if (quote) [[likely]] {
        requestRedraw();
    }
}

void SuperDOMViewController::newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) {
    (void)type;
    redrawForQuote(quote);
}

void SuperDOMViewController::newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& trade) {
    (void)trade;
    redrawForQuote(quote);
}

void SuperDOMViewController::level2Changed(const QuoteLevel2Ptr& entry) {
    // A single line carries its tradable id only.
    if (entry && entry->symbolID.tradableID() == watchedTradable_.load()) {
        requestRedraw();
    }
}

void SuperDOMViewController::level2Refreshed(const std::shared_ptr<const QuoteLevel2Book>& book) {
    // A whole book must match in both ids: one for tradable 12 on route 3 is ignored while the
    // panel shows tradable 12 on route 4.
    if (book && book->symbolId.tradableID() == watchedTradable_.load() &&
        book->symbolId.routeID() == watchedRoute_.load()) {
        requestRedraw();
    }
}

void SuperDOMViewController::quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
    (void)type;
    redrawForQuote(quote);
}

void SuperDOMViewController::tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) {
    (void)type;
    redrawForQuote(quote);
}

void SuperDOMViewController::dataSourceQuoteUpdated(const QuoteSnapshot& quote) {
    (void)quote;
    // The quote serves as a signal alone. When the posted call runs, it reads the instrument
    // selected at that moment, so a quote of an instrument since left updates the widget for the
    // current one.
    const QPointer<SuperDOMViewController> self(this);
    MainQueue::async([self] {
        if (self && self->dswView && self->selectedSymbolID()) {
            self->dswView->updateWidget(*self->selectedSymbolID());
        }
    });
}

void SuperDOMViewController::dataSourceTradeUpdated(const QuoteSnapshot& quote) {
    dataSourceQuoteUpdated(quote);
}

// ---- Delegates

void SuperDOMViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    applyInstrument(symbol);
}

void SuperDOMViewController::checkedInstrumentsChanged(
    const std::optional<std::unordered_set<SymbolID>>& symbols, bool flag) {
    (void)symbols;
    (void)flag;
}

void SuperDOMViewController::accountSelected(const std::shared_ptr<const Account>& account, bool flag) {
    (void)flag;
    applyAccount(account);
}

void SuperDOMViewController::accountsSelected(const std::optional<std::vector<std::int64_t>>& accountIDs) {
    (void)accountIDs;
}

std::optional<SymbolID> SuperDOMViewController::currentSymbolID() const { return selectedSymbolID(); }

std::shared_ptr<IQuoteListener> SuperDOMViewController::dataSourceQuoteListener() {
    return panelQuoteListener();
}

} // namespace quantelo

namespace quantelo {

// ---- Settings and menu

namespace {

DynProperty::Init ladderSettingInit(const std::string& key, EPropertyGroupID group,
                                    EPropertySubGroupID subGroup) {
    return DynProperty::localizedInit(key, key, std::nullopt, group, subGroup);
}

std::shared_ptr<DynProperty> ladderCaptionRow(const std::string& key) {
    return std::make_shared<LabelDynProperty>(DynProperty::Init{
        .key = std::string{},
        .label = localized(key),
        .descrip = std::string{},
        .descrip2 = std::string{},
        .groupID = EPropertyGroupID::colors,
        .subGroupId = EPropertySubGroupID::colors,
    });
}

// A part not hidden on purpose: before the panel first shows, its children
// all count as hidden.
bool isShownLadderPart(const QWidget& part) {
    // Three cases: a part not hidden counts as shown; one hidden merely because its window has not
    // opened lacks the attribute and also counts as shown; one hidden by setHidden(true) has the
    // attribute, which Qt sets there, and counts as hidden.
    return !part.isHidden() || !part.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

// Lists the settings rows with the ladder's present values, in the order they are added. A list
// may outlive the panel, so the callbacks hold it through a QPointer and do nothing once it is
// gone. Before the views exist the list is empty; once there is a ladder, buildViews has also made
// the toolbar and the positions bar used below.
DynPropertyList SuperDOMViewController::getProperties() {
    if (!superDOMView) {
        return {};
    }
    SuperDOMView& ladder = *superDOMView;
    const QPointer<SuperDOMViewController> weak(this);
    constexpr EPropertyGroupID view = EPropertyGroupID::view;
    constexpr EPropertySubGroupID viewSub = EPropertySubGroupID::view;
    constexpr EPropertyGroupID colours = EPropertyGroupID::colors;
    constexpr EPropertySubGroupID coloursSub = EPropertySubGroupID::colors;
    DynPropertyList list;
    list.push_back(std::make_shared<FontDynProperty>(ladder.rowFont, "property.Font", std::nullopt, view,
                                                     viewSub, [weak](const QFont& font) {
                                                         if (weak && weak->superDOMView) {
                                                             weak->superDOMView->rowFont = font;
                                                             weak->superDOMView->headerFont = font;
                                                             weak->superDOMView->series->clear(false);
                                                             weak->superDOMView->updateAll();
                                                         }
                                                     }));
    list.push_back(std::make_shared<BoolDynProperty>(
        isShownLadderPart(*positionsBar),
        ladderSettingInit("panel.Level2.menu.View.InstrInfo", view, viewSub), [weak](bool on) {
            if (weak) {
                weak->positionsBar->setHidden(!on);
                // The bar has just been switched by setHidden. The action's toggled signal would
                // switch it a second time, so it is blocked while the check is brought into step.
                // The toolbar row below does the same.
                const QSignalBlocker quiet(weak->positionBarMenuItem);
                weak->positionBarMenuItem->setChecked(on);
            }
        }));
    list.push_back(std::make_shared<BoolDynProperty>(isShownLadderPart(*toolbarStack),
                                                     ladderSettingInit("property.ShowToolbar", view, viewSub),
                                                     [weak](bool on) {
                                                         if (weak) {
                                                             weak->toolbarStack->setHidden(!on);
                                                             const QSignalBlocker quiet(weak->toolBarItem);
                                                             weak->toolBarItem->setChecked(on);
                                                         }
                                                     }));
    struct Switch {
        const char* key;
        bool value;
        void (SuperDOMViewController::*setter)(bool);
    };
    // These rows go through the same setters as the menu and the toolbar, which keeps all three in
    // step. The setter is copied into the callback because the entries end with the loop.
    for (const Switch& entry : {
             Switch{"panel.superDOM.menu.antagonisticSizeBars", ladder.antagonisticSizeBars,
                    &SuperDOMViewController::setAntagonisticSizeBars},
             Switch{"panel.superDOM.menu.fullSizeBars", ladder.fullCellSize,
                    &SuperDOMViewController::setFullSizeBars},
             Switch{"panel.superDOM.menu.autoCentring", ladder.autocentring,
                    &SuperDOMViewController::setAutocentring},
             Switch{"panel.superDOM.menu.compressSpread", ladder.compressSpread,
                    &SuperDOMViewController::setCompressSpread},
             Switch{"panel.superDOM.menu.dayHighLow", ladder.showDayHighLow,
                    &SuperDOMViewController::setShowDayHighLow},
             Switch{"panel.superDOM.menu.showLastPriceIndicator", ladder.showLastPriceIndicator,
                    &SuperDOMViewController::setShowLastPriceIndicator},
             Switch{"panel.superDOM.menu.settlementPrice", ladder.showSettlementPrice,
                    &SuperDOMViewController::setShowSettlementPrice},
             Switch{"panel.superDOM.menu.previousSettlementPrice", ladder.showPrevSettlementPrice,
                    &SuperDOMViewController::setShowPrevSettlementPrice},
         }) {
        auto made = std::make_shared<BoolDynProperty>(
            entry.value, ladderSettingInit(entry.key, view, viewSub), [weak, setter = entry.setter](bool on) {
                if (weak) {
                    ((*weak).*setter)(on);
                }
            });
        // The string_view compares the characters; comparing the two const char pointers would
        // compare addresses.
        if (std::string_view(entry.key) == "panel.superDOM.menu.autoCentring") {
            made->enableTooltip = "panel.superDOM.menu.autoCentring.toolTip";
            made->disableTooltip = made->enableTooltip;
        }
        list.push_back(std::move(made));
    }
    if (tradeColumn_.properties) {
        const DynPropertyList column = tradeColumn_.properties(view);
        list.insert(list.end(), column.begin(), column.end());
    }
    for (const auto& column : ladder.columns) {
        // Empty places and columns that are not available add no rows of their own.
        if (column && column->available) {
            const DynPropertyList own = column->getProperties();
            list.insert(list.end(), own.begin(), own.end());
        }
    }
    list.push_back(ladderCaptionRow("screen.reports.table"));
    list.push_back(std::make_shared<ColorDynProperty>(ladder.backgroundColor(), "property.backgroundColors",
                                                      "property.backColor", std::nullopt, colours, coloursSub,
                                                      [weak](const KXColor& colour) {
                                                          if (weak && weak->superDOMView) {
                                                              weak->superDOMView->setBackgroundColor(colour);
                                                              weak->superDOMView->updateAll();
                                                          }
                                                      }));
    list.push_back(std::make_shared<ColorDynProperty>(ladder.gridColor, "property.gridColors",
                                                      "property.backColor", std::nullopt, colours, coloursSub,
                                                      [weak](const KXColor& colour) {
                                                          if (weak && weak->superDOMView) {
                                                              weak->superDOMView->gridColor = colour;
                                                              weak->superDOMView->updateAll();
                                                          }
                                                      }));
    // A pair of the ladder: the background redraws; the text (whose colour
    // the rows' texts carry) clears the rows first, as both size-bar
    // colours do.
    const auto pair = [&](const char* key, KXColor SuperDOMView::*background, KXColor SuperDOMView::*text,
                          bool backgroundClears) {
        // Makes the callback for one colour field. A pointer to member names the field, so the
        // ladder is looked up when the callback runs and no reference to it is kept. An empty
        // colour changes nothing. For the best bid, the background is stored with a plain update,
        // while its text colour also clears the rows.
        const auto store = [weak](KXColor SuperDOMView::*field, bool clears) {
            return [weak, field, clears](const std::optional<KXColor>& colour) {
                if (!weak || !weak->superDOMView || !colour) {
                    return;
                }
                (*weak->superDOMView).*field = *colour;
                if (clears) {
                    weak->superDOMView->series->clear(false);
                }
                weak->superDOMView->updateAll();
            };
        };
        return std::make_shared<ColorDoubleDynProperty>(
            ladder.*background, ladder.*text, key, "property.backColor", "property.textColor", std::nullopt,
            colours, coloursSub, store(background, backgroundClears), store(text, true));
    };
    list.push_back(ladderCaptionRow("panel.superDOM.preferences.Level1Colors"));
    list.push_back(pair("panel.superDOM.preferences.bestBid", &SuperDOMView::bidBackground,
                        &SuperDOMView::bidTextColor, false));
    list.push_back(pair("panel.superDOM.preferences.bestAsk", &SuperDOMView::askBackground,
                        &SuperDOMView::askTextColor, false));
    list.push_back(pair("panel.superDOM.preferences.LastTradeIndicator", &SuperDOMView::lastBackground,
                        &SuperDOMView::lastTextColor, false));
    list.push_back(ladderCaptionRow("panel.superDOM.preferences.dayHighLow"));
    list.push_back(pair("panel.superDOM.preferences.dayHigh", &SuperDOMView::highBackground,
                        &SuperDOMView::highTextColor, false));
    list.push_back(pair("panel.superDOM.preferences.dayLow", &SuperDOMView::lowBackground,
                        &SuperDOMView::lowTextColor, false));
    list.push_back(ladderCaptionRow("panel.superDOM.preferences.mouseTrading"));
    list.push_back(std::make_shared<LineStyleDynProperty>(ladder.hoverPen, "panel.superDOM.preferences.hover",
                                                          "property.indicator.lineStyle", std::nullopt,
                                                          colours, coloursSub, [weak](const Pen& pen) {
                                                              if (weak && weak->superDOMView) {
                                                                  weak->superDOMView->hoverPen = pen;
                                                                  weak->superDOMView->updateAll();
                                                              }
                                                          }));
    if (positionsBar) {
        const DynPropertyList bar = positionsBar->colorSettingsProperties();
        list.insert(list.end(), bar.begin(), bar.end());
    }
    list.push_back(ladderCaptionRow("panel.superDOM.preferences.barColors"));
    auto maxVolume = std::make_shared<DecimalNumberDynProperty>(
        ladder.maximumVolume, ladderSettingInit("panel.superDOM.preferences.maxVolume", colours, coloursSub),
        Decimal(0), std::nullopt, Decimal(1), [weak](const Decimal& value) {
            if (weak && weak->superDOMView) {
                weak->superDOMView->maximumVolume = value;
                weak->superDOMView->series->clear(false);
                weak->superDOMView->updateAll();
            }
        });
    // The maximum volume counts in one of the two schemes alone, so its row is enabled for that
    // scheme; the pop-up below keeps this current.
    maxVolume->setEnable(ladder.sizeColoringScheme == SizeColoringScheme::relativeBarByMaxVolume);
    list.push_back(maxVolume);
    // The pop-up's callback needs this neighbouring row, but holds it weakly and so does not keep
    // it alive. If the row has gone, the scheme still changes on the ladder.
    const std::weak_ptr<DynProperty> weakVolume = maxVolume;
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::vector<IntPopUpDynProperty::Item>{{0, "panel.superDOM.preferences.relativeBarByVolume"},
                                               {1, "panel.superDOM.preferences.relativeBarByMaxVolume"}},
        static_cast<int>(ladder.sizeColoringScheme),
        ladderSettingInit("panel.superDOM.preferences.sizeColoringScheme", colours, coloursSub),
        [weak, weakVolume](int tag) {
            if (!weak || !weak->superDOMView) {
                return;
            }
            SuperDOMView& shown = *weak->superDOMView;
            // A tag that stands for no scheme leaves the current one in place. The volume row is
            // then enabled from the ladder's scheme, not from the tag, so the two agree in either
            // case.
            if (const std::optional<SizeColoringScheme> scheme = sizeColoringSchemeFromRaw(tag)) {
                shown.sizeColoringScheme = *scheme;
            }
            if (const std::shared_ptr<DynProperty> volume = weakVolume.lock()) {
                volume->setEnable(shown.sizeColoringScheme == SizeColoringScheme::relativeBarByMaxVolume);
            }
            shown.series->clear(false);
            shown.updateAll();
        }));
    list.push_back(pair("panel.superDOM.preferences.asksSizeBars", &SuperDOMView::askSizeBackground,
                        &SuperDOMView::askSizeTextColor, true));
    list.push_back(pair("panel.superDOM.preferences.bidsSizeBars", &SuperDOMView::bidSizeBackground,
                        &SuperDOMView::bidSizeTextColor, true));
    return list;
}

// Built once and opened again for each request. It holds the panel's own actions, the ones the
// setters sync, so their checks are current without building it anew.
QMenu* SuperDOMViewController::buildContextMenu() {
    auto* menu = new QMenu(this);
    if (!superDOMView) {
        return menu;
    }
    QMenu* viewMenu = menu->addMenu(QString::fromStdString(localized("panel.Level2.menu.View")));
    viewMenu->addAction(positionBarMenuItem);
    const QPointer<SuperDOMViewController> weak(this);
    // The chart's menu entries live above this library: a plain entry, its
    // check read as the menu opens.
    auto* form = new QAction(QString::fromStdString(localized("property.group.chartTrading")), viewMenu);
    form->setCheckable(true);
    connect(form, &QAction::triggered, this, [weak] {
        if (weak && weak->tradingView()) {
            // The new state comes from the view and not from the action's check: a column on
            // display has isHidden() false, so true is passed and it is hidden. Without a column
            // nothing happens.
            weak->setTradingFormHidden(!weak->tradingView()->isHidden());
        }
    });
    // The column can also be hidden or shown by other callers of setTradingFormHidden, so the
    // check is read each time the menu opens. The entry is a child of this menu and lives as long
    // as the signal's sender.
    connect(viewMenu, &QMenu::aboutToShow, this, [weak, form] {
        form->setChecked(weak && weak->tradingView() && !weak->tradingView()->isHidden());
    });
    tradingFormMenuItem = form;
    viewMenu->addAction(form);
    if (QAction* hotKeys = showHotKeysMenuItem()) {
        menu->addAction(hotKeys);
    }
    menu->addSeparator();
    const SuperDOMView& ladder = *superDOMView;
    // Three groups of three, each followed by a separator. The last has two items, and its empty
    // third place is a null action that the loop skips.
    const std::pair<QAction*, bool> groups[][3] = {
        {{compressSpreadMenuItem, ladder.compressSpread},
         {lastPriceIndicatorMenuItem, ladder.showLastPriceIndicator},
         {autocenterMenuItem, ladder.autocentring}},
        {{dayHighLowMenuItem, ladder.showDayHighLow},
         {settlementMenuItem, ladder.showSettlementPrice},
         {prevSettlementMenuItem, ladder.showPrevSettlementPrice}},
        {{antagonisticSizeMenuItem, ladder.antagonisticSizeBars},
         {fullSizeBarsMenuItem, ladder.fullCellSize},
         {}},
    };
    for (const auto& group : groups) {
        for (const auto& [item, on] : group) {
            if (item) {
                syncItem(item, on);
                menu->addAction(item);
            }
        }
        menu->addSeparator();
    }
    if (QAction* settings = settingsMenuItem()) {
        // The menu gets an entry of its own with the same text, whose click triggers the settings
        // action. That action is the receiver, so Qt drops the connection if it is deleted.
        QAction* copy = menu->addAction(settings->text());
        connect(copy, &QAction::triggered, settings, &QAction::trigger);
    }
    return menu;
}

// Returns false before the message line exists, which tells the caller that the reason was not
// shown here.
bool SuperDOMViewController::tellTradeRefusal(const std::string& text) {
    if (messageLine == nullptr) {
        return false;
    }
    messageLine->showMessage(text);
    return true;
}

} // namespace quantelo
