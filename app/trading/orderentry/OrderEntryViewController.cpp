#include "trading/orderentry/OrderEntryViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/SnapshotBox.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/DoubleClickGuard.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/datasource/DataSourceButtonView.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/views/HyperLinkComponent.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionStatus.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/UserDefaults.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/kinds/QtyDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/NotLiveBanner.h"
#include "trading/OperationAssets.h"
#include "trading/OperationTicks.h"
#include "trading/OrderPlacementQuestion.h"
#include "trading/QuantityControl.h"
#include "trading/RiskPlan.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/quote/OEInfoView.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <stdexcept>

namespace quantelo {

namespace {

// Sets a hint of a top-level window. Once the window exists the hint goes to
// it in place: re-creating it, as QWidget::setWindowFlags does, hides it and
// moves the activation, and each such move changes the application's state,
// which the level follows (a detached panel would switch without end).
void setWindowHint(QWidget& window, Qt::WindowType hint, bool on) {
    Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(hint) == on) {
        return;
    }
    flags.setFlag(hint, on);
    if (QWindow* native = window.windowHandle()) {
        window.overrideWindowFlags(flags);
        native->setFlags(flags);
        return;
    }
    window.setWindowFlags(flags);
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The triangle of the margin block's toggle by theme and state.
struct TriangleImages {
    const char* image;
    const char* pressed;
};

TriangleImages triangleImages(ColorTheme theme, bool blockHidden) {
    if (theme == ColorTheme::light) {
        return blockHidden ? TriangleImages{"openPanelTriangle", "openPanelTriangleHover"}
                           : TriangleImages{"closePanelTriangle", "closePanelTriangleHover"};
    }
    return blockHidden ? TriangleImages{"arrow-oe-open", "arrow-oe-hover-open"}
                       : TriangleImages{"arrow-oe", "arrow-oe-hover"};
}

constexpr int kHideButtonWidth = 12;

} // namespace

OrderEntryEnvironment OrderEntryViewController::environmentOf(const PanelContext& context) {
    OrderEntryEnvironment environment;
    const SessionLookups lookups = context.lookups;
    environment.cache = [lookups]() -> std::shared_ptr<const DataCache> { return lookups.dataCache(); };
    environment.lookups = lookups;
    environment.wording = lookups.localization;
    environment.settings = context.settings;
    environment.settingsRules = context.trading.settingsRules;
    environment.quoteBox = context.trading.quoteBox;
    environment.profitForClose = context.profitForClose;
    environment.showDisclosedQty = [] { return KXBrandingSettings::shared().showDisclosedQty; };
    return environment;
}

OrderEntryViewController::Services OrderEntryViewController::servicesOf(const PanelContext& context) {
    Services services;
    if (const std::shared_ptr<PanelOrderCommands> orders = context.orders) {
        services.placeOrder = [orders](const Order& order, TradeAnswerHandler answer) {
            orders->placeOrder(order, std::move(answer));
        };
        services.isRepeatOfLastSentOrder = [orders](std::int64_t seconds, const Order& order) {
            return orders->isRepeatOfLastSentOrder(seconds, order);
        };
        services.margin.checkMargin = [orders](const Order& order,
                                               OEMarginViewController::MarginCompletion completion) {
            orders->checkMargin(order, std::move(completion));
        };
    }
    services.margin.commissions = context.trading.commissions;
    services.playOrderSound = [] { SoundManager::shared().playSound(SoundManager::ESoundType::order); };
    services.applicationIsActive = [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    return services;
}

std::unique_ptr<OrderEntryViewController> OrderEntryViewController::decode(const PanelContext& context,
                                                                           const nlohmann::json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find("marketOperationsBuilder");
    if (found == object.end()) {
        return nullptr;
    }
    auto restored = MarketOperationsBuilder::decodeFields(environmentOf(context), *found);
    if (!restored) {
        return nullptr;
    }
    auto builder = std::make_shared<MarketOperationsBuilder>(std::move(*restored));
    auto panel = std::make_unique<OrderEntryViewController>(context, builder, servicesOf(context));
    try {
        panel->initFromDecoder(object);
    } catch (const std::exception&) {
        return nullptr;
    }
    return panel;
}

bool OrderEntryViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto builder = std::make_shared<MarketOperationsBuilder>(environmentOf(context));
        auto panel = std::make_unique<OrderEntryViewController>(context, builder, servicesOf(context));
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decode(context, object);
    };
    return registry.registerPanel(registryName, std::move(factory));
}

SelectInstrumentViewDelegate* OrderEntryViewController::firstDetachedInstrumentRow(const OpenPanels& panels) {
    for (const QPointer<TabWindowController>& window : panels.opendTabWindowsList) {
        const auto* panel =
            window ? dynamic_cast<const OrderEntryViewController*>(window->contentPanel()) : nullptr;
        if (panel != nullptr) {
            return panel->instrumentRowHost();
        }
    }
    return nullptr;
}

SelectInstrumentViewDelegate* OrderEntryViewController::instrumentRowHost() const {
    // The row's selector names its field after the row's key.
    const QString field = QStringLiteral("panel.newOrderEntry.instrumentLabel_field");
    for (SelectInstrumentView* selector : findChildren<SelectInstrumentView*>()) {
        if (selector->textEdit != nullptr && selector->textEdit->objectName() == field) {
            return selector->delegate();
        }
    }
    return nullptr;
}

OrderEntryViewController::OrderEntryViewController(const PanelContext& context,
                                                   std::shared_ptr<MarketOperationsBuilder> builder,
                                                   Services services, QWidget* parent)
    : MarketOperationViewController(context, std::move(builder), std::string("OrderEntryViewController"),
                                    parent),
      services_(std::move(services)), center_(context.notifications),
      roads_([this](std::int64_t, const TradeAnswer& answer) { orderAnswered(answer); }) {
    marketOperationsBuilderRestored = this->builder();
    marginViewController = new OEMarginViewController(services_.margin, this);
    marginViewController->dpBuilder = dpBuilder();
    hideButton = new QLButton(this);
    hideButton->setAccessibleName(QStringLiteral("OrderEntryShowMarginBtn"));
    hideButton->setObjectName(QStringLiteral("OrderEntryShowMarginBtn"));
    connect(hideButton, &QAbstractButton::clicked, this, [this] { hideButtonAction(); });
    showMarginInfoMenuItem = new QAction(qs(localized("OrderEntry.menu.ShowMarginInfo")), this);
    showMarginInfoMenuItem->setCheckable(true);
    connect(showMarginInfoMenuItem, &QAction::triggered, this, [this] { hideButtonAction(); });

    // A prefilled order names the panel's instrument and, when trading, its account.
    const auto& order = *this->builder();
    if (order.symbolID) {
        if (const auto symbol = order.symbolInfo()) {
            setSelectedSymbol(symbol);
        }
    }
    if (order.orderEntryType == MarketOperationsBuilder::OrderEntryType::trading) {
        if (const auto account = order.account()) {
            setSelectedAccount(account);
        }
    }
    // The level follows the application's activation for the panel's life.
    applicationState_ =
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                applyActiveWindowLevel();
            } else {
                applyInactiveWindowLevel();
            }
        });
    layoutMarginBlock();
}

OrderEntryViewController::~OrderEntryViewController() {
    // No quote call may reach the listener side while the panel goes.
    stopQuoteUpdates();
    stopObserving();
}

ProductType OrderEntryViewController::productType() const {
    const auto cache = builder()->environment().dataCache();
    const std::set<ProductType> offered =
        cache ? cache->availableProductTypes.get() : std::set<ProductType>{};
    if (offered.count(builder()->productType) > 0) {
        return builder()->productType;
    }
    if (!offered.empty()) {
        return *offered.begin();
    }
    return ProductType::general;
}

void OrderEntryViewController::viewDidLoad() {
    MarketOperationViewController::viewDidLoad();
    // The panel's background and the margin block's button follow a switch
    // of the theme (the quote block follows by itself).
    ThemeFollower::follow(*this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
        setPalette(palette);
        if (marginViewController) {
            setMarginBlockHidden(marginViewController->isHidden(), true);
        }
    });
    setName(qs(localized("panel.menu.OrderEntry")));
    identifierPanel = "panel.menu.OrderEntry";
    MarketOperationsBuilder& order = *builder();
    if (const auto selected = selectedSymbolID()) {
        order.symbolID = selected;
    }
    if (order.orderEntryType == MarketOperationsBuilder::OrderEntryType::trading) {
        const auto cache = order.environment().dataCache();
        if (selectedAccountID >= 0 && cache && cache->accountsDictionary.valueForKey(selectedAccountID)) {
            order.accountID = selectedAccountID;
        } else if (const auto main = cache && order.accountID < 0 ? cache->mainUsersAccount() : nullptr) {
            // A new panel (from its template) trades on the user's main account.
            order.accountID = main->accountID;
        }
    }
    order.productType = productType();

    OEInfoView::Services info;
    info.settings = order.environment().settings;
    info.snapshots = panelContext().snapshots.store;
    // An answer opens the snapshot window; a refusal has nothing to show.
    // Over this panel's window, which asked for it.
    info.showSnapshot = [show = panelContext().snapshots.show,
                         self = QPointer<QWidget>(this)](const SnapshotResult& result) {
        if (result.quote && show) {
            show(*result.quote, self.data());
        }
    };
    oeInfoView = new OEInfoView(info, marketOperationContainerView);
    if (auto* column = qobject_cast<QVBoxLayout*>(marketOperationContainerView->layout())) {
        column->addWidget(oeInfoView);
    }
    // The data-source host fills the quote block's slot.
    dswView = new DataSourceButtonView(oeInfoView->dswView);
    oeInfoView->dswView->layout()->addWidget(dswView);
    dswView->setServices(panelContext().dataSource);
    dswView->setDelegate(this);

    if (order.orderEntryType == MarketOperationsBuilder::OrderEntryType::alort) {
        makeAlertModeButtons();
    } else {
        setupTradeButton();
    }
    // A form opened while not live starts so.
    addNotLiveBanner();

    if (LinkControl* links = linkControl()) {
        LinkStyleMask mask = links->styleMask;
        mask.rawValue &= ~LinkStyleMask::attach;
        const auto cache = order.environment().dataCache();
        const std::size_t accounts = cache ? cache->accountsDictionary.count() : 0;
        if (accounts < 2) {
            mask.rawValue &= ~LinkStyleMask::accountLink;
        } else {
            mask.rawValue |= LinkStyleMask::accountLink;
        }
        links->styleMask = mask;
        if (QLButton* onTop = links->onTopButton()) {
            onTop->setAccessibleName(QStringLiteral("OrderEntryOnTopLink"));
            onTop->setCheckable(true);
            connect(onTop, &QAbstractButton::toggled, this, [this](bool on) { onTopAction(on); });
        }
        if (QLButton* instrument = links->instrumentLinkButton()) {
            instrument->setAccessibleName(QStringLiteral("OrderEntryInstrumentLink"));
        }
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(showMarginInfoMenuItem);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);

    const bool hide = hideMarginReqInfo ? *hideMarginReqInfo : !KXBrandingSettings::shared().oeInfoOpened;
    setMarginBlockHidden(hide, true);
    oeInfoView->setBottomContainerHidden(isOeInfoViewHidden);
    dswView->setDisplayWidget(!hideDataSourceWidget);

    order.currentSelection = PropertyType::symbol;
    rebuildProperties(false);
    layoutMarginBlock();
}

// ---- Saved state

void OrderEntryViewController::encode(nlohmann::ordered_json& object) {
    MarketOperationViewController::encode(object);
    nlohmann::json fields = nlohmann::json::object();
    builder()->encodeFields(fields);
    object["marketOperationsBuilder"] = fields;
    if (oeInfoView) {
        object["isOeInfoViewHidden"] = oeInfoView->secondaryContainer->isHidden();
    }
    if (marginViewController) {
        object["hideMarginReqInfo"] = marginViewController->isHidden();
    }
    if (oeInfoView && dswView) {
        object["hideDataSourceWidget"] = !dswView->displayWidget();
    }
}

void OrderEntryViewController::initFromDecoder(const nlohmann::json& object) {
    MarketOperationViewController::initFromDecoder(object);
    // A flag of the wrong type is left at its default.
    const auto flag = [&object](const char* key) -> std::optional<bool> {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_boolean()) {
            return std::nullopt;
        }
        return found->get<bool>();
    };
    if (const auto hidden = flag("isOeInfoViewHidden")) {
        isOeInfoViewHidden = *hidden;
    }
    if (const auto hidden = flag("hideMarginReqInfo")) {
        hideMarginReqInfo = *hidden;
    }
    hideDataSourceWidget = flag("hideDataSourceWidget").value_or(true);
    marketOperationsBuilderRestored = builder();
    isNewController = false;
}

// ---- Margin block, window level, side, alert mode

void OrderEntryViewController::setMarginBlockHidden(bool hide, bool initial) {
    if (!hideButton || !marginViewController) {
        return;
    }
    hideButton->highlightedBackgroundColor = Qt::transparent;
    showMarginInfoMenuItem->setChecked(!hide);
    marginViewController->setHidden(hide);
    const std::shared_ptr<Settings> settings = builder()->environment().settings;
    const ColorTheme theme = settings ? settings->defaultColorTheme() : ColorTheme::dark;
    const TriangleImages images = triangleImages(theme, hide);
    hideButton->setImage(namedImage(QString::fromLatin1(images.image)));
    hideButton->setAlternateImage(namedImage(QString::fromLatin1(images.pressed)));
    hideButton->setProperty("imageName", QString::fromLatin1(images.image));
    layoutMarginBlock();
    if (!initial) {
        refreshMarginIfVisible();
    }
}

void OrderEntryViewController::hideButtonAction() {
    if (marginViewController) {
        setMarginBlockHidden(!marginViewController->isHidden(), false);
    }
}

QWidget* OrderEntryViewController::ownWindow() const {
    QWidget* shown = window();
    // Docked in the main window, the panel has no window of its own: its
    // level, title and buttons are the main window's business.
    if (shown == nullptr || shown == this || !shown->isWindow() ||
        qobject_cast<QMainWindow*>(shown) != nullptr) {
        return nullptr;
    }
    return shown;
}

void OrderEntryViewController::setWindowLevel(int level) {
    windowLevel_ = level;
    // Only the on-top button keeps the window above other applications' too:
    // the panel's own level is the main window's ownership, which keeps its
    // window above the terminal's.
    if (QWidget* shown = ownWindow()) {
        setWindowHint(*shown, Qt::WindowStaysOnTopHint, level >= 2);
    }
}

void OrderEntryViewController::onTopAction(bool on) {
    onTop_ = on;
    setWindowLevel(on ? 2 : 1);
}

void OrderEntryViewController::applyActiveWindowLevel() { setWindowLevel(onTop_ ? 2 : 1); }

void OrderEntryViewController::applyInactiveWindowLevel() { setWindowLevel(onTop_ ? 2 : 0); }

void OrderEntryViewController::updateSideAppearance() {
    MarketOperationsBuilder& order = *builder();
    if (!order.symbolID) {
        return;
    }
    const auto symbol = order.symbolInfo();
    if (symbol && (!selectedSymbolID() || *selectedSymbolID() != symbol->symbolID())) {
        setSelectedSymbol(symbol);
    }
    const auto account = order.account();
    if (symbol && account) {
        if (oeInfoView) {
            oeInfoView->showInstrument(*symbol, *account);
        }
        if (order.orderEntryType == MarketOperationsBuilder::OrderEntryType::trading) {
            setSelectedAccount(account);
        }
    }
    const Colors& colors = Colors::shared();
    const bool buy = order.side == MarketOperationType::buy;
    for (QLTradeButton* button : {static_cast<QLTradeButton*>(addOrderBtn), tradeButton}) {
        if (button == nullptr) {
            continue;
        }
        if (buy) {
            button->setBuyStyle();
        } else {
            button->setSellStyle();
        }
        // The side's colour is strong in either theme: its text is the
        // coloured buttons' (white), which reads on it.
        button->buttonTextColor = colors.colorButtonTextColor();
        button->disabledTextColor = colors.disabledButtonText();
    }
    if (tradeButton) {
        tradeButton->setText(qs(
            localized(buy ? "panel.newOrderEntry.buySideCheckBox" : "panel.newOrderEntry.sellSideCheckBox")));
        tradeButton->update();
    }
}

void OrderEntryViewController::makeAlertModeButtons() {
    setupTradeButton();
    tradeButton->setHidden(true);
    tradeButton->setParent(nullptr);
    tradeButton->deleteLater();
    tradeButton = nullptr;
    const Colors& colors = Colors::shared();
    bottomAlortVw = new QWidget(marketOperationContainerView);
    bottomAlortVw->setFixedHeight(20);
    auto* bar = new QHBoxLayout(bottomAlortVw);
    bar->setContentsMargins(0, 0, 0, 0);
    addOrderBtn = new QLModifyButton(bottomAlortVw);
    addOrderBtn->setAccessibleName(QStringLiteral("OrderEntryAlortAddBtn"));
    addOrderBtn->setText(qs(localized("panel.orderEntry.button.addOrder")));
    addOrderBtn->setBuyStyle();
    addOrderBtn->buttonTextColor = colors.textFieldTextColor();
    addOrderBtn->disabledTextColor = colors.disabledButtonText();
    addOrderBtn->setFixedSize(95, 20);
    connect(addOrderBtn, &QAbstractButton::clicked, this, [this] { onClickAddOrderButton(); });
    DoubleClickGuard::install(addOrderBtn);
    alortCancelBtn = new QLButton(bottomAlortVw);
    alortCancelBtn->setAccessibleName(QStringLiteral("OrderEntryAlortCancelBtn"));
    alortCancelBtn->setText(qs(localized("alort.btn.cancel")));
    alortCancelBtn->backgroundColor = colors.alortBackgroundColor4();
    alortCancelBtn->highlightedBackgroundColor = colors.alortBackgroundColor2();
    alortCancelBtn->setFixedSize(95, 20);
    connect(alortCancelBtn, &QAbstractButton::clicked, this, [this] { onClickCancelButton(); });
    bar->addWidget(addOrderBtn);
    bar->addStretch(1);
    bar->addWidget(alortCancelBtn);
    if (auto* column = qobject_cast<QVBoxLayout*>(marketOperationContainerView->layout())) {
        // Under the rows, where the trade button would be; the error box stays after it.
        column->insertWidget(column->indexOf(errorBox), bottomAlortVw);
    }
}

void OrderEntryViewController::setTradeSurroundingsHidden(bool hidden) {
    if (bottomAlortVw) {
        bottomAlortVw->setHidden(hidden);
    }
}

void OrderEntryViewController::onClickAddOrderButton() {
    auto made = builder()->makeOrder();
    if (!made) {
        return;
    }
    made->clientPanelID = KXPanelId::desktop_OE;
    // The sender goes with the order: the alert form takes only the order of
    // the entry it opened.
    center_->post(Notification(addOrderChangedNotification, std::make_shared<const Order>(std::move(*made)),
                               UserInfo{{addOrderSenderKey, static_cast<const QObject*>(this)}}));
    onClickCancelButton();
}

void OrderEntryViewController::onClickCancelButton() {
    if (QWidget* shown = window(); shown != nullptr && shown != this) {
        shown->close();
    } else {
        close();
    }
}

void OrderEntryViewController::buildProperties() {
    auto rows = dpBuilder()->orderEntryProperties();
    marketOperationsDynProperties.clear();
    for (auto& row : rows.list) {
        marketOperationsDynProperties.push_back(row);
    }
    marketOperationsDynPropertyDict = std::move(rows.dictionary);
}

void OrderEntryViewController::rebuildProperties(bool resetPrices) {
    endAnswerOfAnotherOrder();
    MarketOperationsBuilder& order = *builder();
    if (order.symbolID) {
        const auto symbol = order.symbolInfo();
        if (symbol && (!selectedSymbolID() || *selectedSymbolID() != symbol->symbolID())) {
            // The form switched instrument: the panel shows and publishes it.
            updateRiskInfo();
            setSelectedSymbol(symbol);
            dataSourceFollows(order.symbolID);
        }
        if (dswView) {
            dswView->updateWidget(*order.symbolID);
        }
    }
    MarketOperationViewController::rebuildProperties(resetPrices);
    updateSideAppearance();
    updateRiskInfo();
    if (dswView) {
        dswView->refresh();
    }
}

void OrderEntryViewController::profitsUpdated() {
    MarketOperationsBuilder& order = *builder();
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    const auto account = order.account();
    if (!symbol || !account) {
        return;
    }
    if (order.orderType == OrderType::market || order.orderType == OrderType::trailingStop) {
        const bool buy = order.side == MarketOperationType::buy;
        const double ask = OperationTicks::askForAccount(*symbol, account->accountID);
        const double bid = OperationTicks::bidForAccount(*symbol, account->accountID);
        double price = buy ? ask : bid;
        if (std::isnan(price)) {
            price = buy ? bid : ask;
        }
        if (std::isnan(price)) {
            const QuoteSnapshot quote = symbol->quote();
            price = quote ? quote->lastPrice() : std::nan("");
        }
        if (!std::isnan(price)) {
            order.price = Decimal::fromDouble(price);
        }
    }
    updateRiskInfo();
}

std::optional<std::string> OrderEntryViewController::tradingCheck(const Order& order,
                                                                  const Account* account) const {
    if (services_.tradingCheck) {
        return services_.tradingCheck(order, account);
    }
    return Validator::checkPlaceOrder(*TradingContext::of(order), order, account, true);
}

void OrderEntryViewController::validate(ValidationLevel level) {
    // The rows call this after each change of the order.
    endAnswerOfAnotherOrder();
    // Not live, the banner says why nothing can be sent: no check of the
    // order takes the trade button's place, whatever changed (side, type,
    // quantity, instrument, account). The checks run again once live.
    if (notLiveBanner ? notLiveBanner->isNotLive() : NotLiveFollower::notLiveIn(panelContext())) {
        lastErrorLevel = ValidationLevel::level0;
        setError(std::nullopt);
        return;
    }
    MarketOperationsBuilder& order = *builder();
    const auto account = order.account();
    if (!account) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    if (level == ValidationLevel::level1) {
        const auto made = order.makeOrder();
        if (!made) {
            return;
        }
        if (auto refusal = tradingCheck(*made, account.get())) {
            setError(std::move(refusal));
            lastErrorLevel = ValidationLevel::level1;
            return;
        }
    } else if (level == ValidationLevel::level2 && lastErrorLevel == ValidationLevel::level1) {
        // The trading check's refusal stays until a level1 validation clears it.
        return;
    }
    std::optional<std::string> own = MarketOperationUtils::slPriceError(order, *account, *symbol);
    if (!own) {
        own = MarketOperationUtils::tpPriceError(order, *account, *symbol);
    }
    if (!own && order.calculatorIsOpened) {
        own = MarketOperationUtils::quantityError(order, *symbol);
    }
    if (!own) {
        own = MarketOperationUtils::disclosedQuantityError(order, *symbol);
    }
    if (!own && !order.errors.empty()) {
        own = order.errors.begin()->second;
    }
    if (own) {
        setError(std::move(own));
        lastErrorLevel = ValidationLevel::level2;
        return;
    }
    const Instrument* instrument = symbol->instrument().get();
    if (instrument == nullptr) {
        // Nothing to judge the session by: no error of the session rule.
    } else {
        const auto session = instrument->tradeSession();
        bool allowed = true;
        if (session && session->isBlockTrading) {
            allowed = false;
        } else if (!session || !session->currentTradeSessionPeriod) {
            allowed = account->rules.allowTradingOutOfSession;
        }
        if (!allowed) {
            setError(localized("alert_operation_is_not_allowed_by_session"));
            return;
        }
    }
    lastErrorLevel = ValidationLevel::level0;
    setError(std::nullopt);
}

void OrderEntryViewController::updateRiskInfo() {
    const auto builder = this->builder();
    const SymbolPtr symbol = selectedSymbol();
    if (!builder || !symbol || !builder->calculatorIsOpened) {
        return;
    }
    const auto quantityRow = marketOperationsDynPropertyDict.find(PropertyType::quantity);
    auto* quantity = quantityRow != marketOperationsDynPropertyDict.end()
                         ? dynamic_cast<QtyDynProperty*>(quantityRow->second.get())
                         : nullptr;
    if (quantity == nullptr || quantity->innerView() == nullptr) {
        return;
    }
    const std::optional<Order> order = builder->makeOrder();
    if (!order) {
        return;
    }
    const std::optional<Decimal> old = builder->amount;
    if (const auto risked = order->amountForRisk(builder->accountRiskType == AccountRiskType::realValue,
                                                 builder->accountRiskValue);
        risked && !risked->isNaN()) {
        // A risk without a cross rate to the account's currency sizes nothing.
        if (!symbol->instrument()) {
            return;
        }
        builder->amount = risked->rounded(symbol->lotStepPrecision(), Decimal::RoundingMode::down);
    }
    const auto cache = builder->environment().dataCache();
    if (!cache || !order->account) {
        return;
    }
    if (const auto asset = OperationAssets::resolveAssetAccount(*cache, order->account->accountID,
                                                                symbol->symbolID(), order->operationType);
        asset && asset->availableFunds != prevAvailableFunds) {
        if (const auto& converted = dpBuilder()->alternativeAssetRiskDP();
            converted && converted->innerView()) {
            converted->value1 = dpBuilder()->alternativeAssetRiskText().value_or("");
            converted->value2.clear();
            converted->announceValueToBuiltEditor();
        }
        prevAvailableFunds = asset->availableFunds;
    }
    const bool same = (!old && !builder->amount) || (old && builder->amount && *old == *builder->amount);
    if (same) {
        return;
    }
    validate(ValidationLevel::level2);
    const Decimal amount =
        builder->amount ? *builder->amount : symbol->minimalQuantity(order->account->accountID, std::nullopt);
    // In lots, or in units of the instrument's lot size.
    const auto& settings = builder->environment().settings;
    const auto& lotSize = symbol->lotSize();
    const bool inUnits =
        settings && !settings->showQuantityInLots && lotSize && !lotSize->isNaN() && !lotSize->isZero();
    const Decimal shown = inUnits ? amount * *lotSize : amount;
    // The quantity flashes for a second in each quantity row.
    for (const PropertyType kind : {PropertyType::quantity, PropertyType::discQuantity}) {
        const auto row = marketOperationsDynPropertyDict.find(kind);
        auto* typed = row != marketOperationsDynPropertyDict.end()
                          ? dynamic_cast<QtyDynProperty*>(row->second.get())
                          : nullptr;
        auto* editor = typed != nullptr ? qobject_cast<QuantityControl*>(typed->innerView()) : nullptr;
        if (editor == nullptr) {
            continue;
        }
        editor->setValue(shown);
        if (LeftRighthButtonTextEdit* edit = editor->leftRightButtonTextEdit) {
            edit->startHighlight();
        }
    }
}

void OrderEntryViewController::calculatorToggled() {
    const auto builder = this->builder();
    if (!builder || !builder->calculatorIsOpened) {
        return;
    }
    updateRiskInfo();
    const auto& settings = builder->environment().settings;
    if (!settings || !settings->showPositionSizingMessageAgain) {
        return;
    }
    Alert alert(AlertStyle::infoStyle, panelContext().alertEnvironment, this);
    QString message = qs(localized("screen.positionSizing.info"));
    const std::optional<std::string>& link = KXBrandingSettings::shared().positionSizingLink;
    const QUrl address(link ? qs(*link) : QString());
    // Only a web address becomes the link.
    const bool webLink =
        link && address.isValid() &&
        (address.scheme() == QStringLiteral("http") || address.scheme() == QStringLiteral("https"));
    const QString focus = qs(localized("screen.positionSizing.focusLink"));
    if (webLink) {
        message += QStringLiteral("\n\n") +
                   qs(localized("screen.positionSizing.infoLink")).replace(QStringLiteral("%@"), focus);
    }
    alert.setMessage(message);
    if (webLink && alert.label) {
        HyperLinkComponent component;
        component.originalText = message;
        component.color = QColor(0, 122, 255);
        component.hyperLinkItems.push_back({focus, address.toString()});
        setHyperLinkText(*alert.label, component);
    }
    if (alert.checkBox) {
        alert.checkBox->setText(qs(localized("general.alert.showNextTime")));
        QPalette palette = alert.checkBox->palette();
        palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
        alert.checkBox->setPalette(palette);
        alert.checkBox->setVisible(true);
        alert.checkBox->setChecked(settings->showPositionSizingMessageAgain);
    }
    std::weak_ptr<Settings> weakSettings = settings;
    alert.checkBoxHandler = [weakSettings](bool checked) {
        if (const auto kept = weakSettings.lock()) {
            kept->showPositionSizingMessageAgain = checked;
        }
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setBool(checked, "showPositionSizingMessageAgain");
    };
    if (services_.showInformation) {
        services_.showInformation(alert);
    } else {
        alert.show(nullptr);
    }
}

void OrderEntryViewController::updateMarginInfo() {
    if (marginViewController && !marginViewController->isHidden()) {
        marginViewController->dpBuilder = dpBuilder();
        marginViewController->updateMarginInfo();
    }
}

void OrderEntryViewController::onClickTradeButton() { sendOperation(tradeButton); }

void OrderEntryViewController::sendOperation(QWidget* sender) {
    // One press, one order: a press while the last is on its road (from the
    // press to the order's first answer) is ignored.
    if (sending_ || roads_.isOnRoad()) {
        return;
    }
    if (tellsNotLive()) {
        return;
    }
    setMessageLine(std::nullopt);
    sending_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{sending_};

    if (sender && sender->window() && sender->window()->focusWidget()) {
        // Ends any edit in progress, which commits its value to the order.
        sender->window()->focusWidget()->clearFocus();
    }
    MarketOperationsBuilder& order = *builder();
    const auto account = order.account();
    if (!account) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    const auto symbol = order.symbolID ? order.symbolInfo() : nullptr;
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    order.updateTrailingPrices();
    if (order.orderType == OrderType::market) {
        const double price = order.side == MarketOperationType::buy
                                 ? OperationTicks::askForAccount(*symbol, account->accountID)
                                 : OperationTicks::bidForAccount(*symbol, account->accountID);
        if (!std::isfinite(price)) {
            setError(localized("alert.noMarketPrice"));
            return;
        }
        order.price = Decimal::fromDouble(price);
    }
    // The form's checks once more against the quote of now: a stop loss or
    // take profit the market has moved to the wrong side is refused, with
    // its text, before anything is asked or sent.
    validate(ValidationLevel::level2);
    if (error()) {
        return;
    }
    OrderPlacementQuestion question;
    question.isRepeatOfLastSentOrder = services_.isRepeatOfLastSentOrder;
    question.runConfirmation = services_.runConfirmation;
    question.alertEnvironment = panelContext().alertEnvironment;
    if (std::optional<Order> toSend = question.ask(order, *symbol, *account, this)) {
        send(std::move(*toSend));
    }
    if (tradeButton) {
        tradeButton->buttonTextColor = Qt::white;
        tradeButton->update();
    }
}

void OrderEntryViewController::send(Order order) {
    // The order the dialog described; a market order takes its side's price now.
    if (order.orderType == OrderType::market) {
        if (const auto& symbol = order.symbol()) {
            const double price = order.operationType == MarketOperationType::buy
                                     ? OperationTicks::askForAccount(*symbol, order.accountID)
                                     : OperationTicks::bidForAccount(*symbol, order.accountID);
            if (!std::isfinite(price)) {
                setError(localized("alert.noMarketPrice"));
                return;
            }
            order.setPrice(Decimal::fromDouble(price));
        }
    }
    // Checked again at send time: a refusal goes to the error box.
    if (auto refusal = tradingCheck(order, builder()->account().get())) {
        setError(std::move(refusal));
        lastErrorLevel = ValidationLevel::level1;
        return;
    }
    order.clientPanelID = KXPanelId::desktop_OE;
    if (services_.playOrderSound) {
        services_.playOrderSound();
    }
    if (services_.placeOrder && roads_.start()) {
        sentOrder_ = formOrder();
        answeredOrder_.reset();
        services_.placeOrder(order, roads_.answerFor());
    }
}

void OrderEntryViewController::orderAnswered(const TradeAnswer& answer) {
    // The order's fate shows in the other panels; here only what stopped it,
    // while the form holds that order.
    setMessageLine(answer.isAccepted() ? std::nullopt : std::optional<std::string>(answer.text));
    answeredOrder_ = answer.isAccepted() ? std::nullopt : sentOrder_;
}

std::optional<OrderEntryViewController::FormOrder> OrderEntryViewController::formOrder() const {
    const std::shared_ptr<MarketOperationsBuilder>& order = builder();
    if (!order) {
        return std::nullopt;
    }
    FormOrder form;
    form.side = order->side;
    form.orderType = order->orderType;
    form.validity = order->validity;
    form.productType = order->productType;
    form.accountID = order->accountID;
    form.symbolID = order->symbolID;
    form.amount = order->amount;
    // A market order's price is the market's, not the form's.
    if (order->orderType != OrderType::market) {
        form.price = order->price;
        form.price2 = order->price2;
    }
    return form;
}

void OrderEntryViewController::endAnswerOfAnotherOrder() {
    if (answeredOrder_ && formOrder() != answeredOrder_) {
        answeredOrder_.reset();
        setMessageLine(std::nullopt);
    }
}

void OrderEntryViewController::resizeEvent(QResizeEvent* event) {
    MarketOperationViewController::resizeEvent(event);
    layoutMarginBlock();
}

void OrderEntryViewController::layoutMarginBlock() {
    if (!marginViewController) {
        return;
    }
    // The form on the left; the block beside it once the panel has room for
    // both; the toggle between them.
    const int blockWidth = static_cast<int>(marginViewControllerWidth);
    const int formWidth = 230;
    const bool besides = !marginViewController->isHidden() && width() >= formWidth + blockWidth;
    const int formRight = besides ? width() - blockWidth : width();
    if (besides) {
        marginViewController->setGeometry(width() - blockWidth, 0, blockWidth, height());
    } else {
        marginViewController->setGeometry(width(), 0, blockWidth, height());
    }
    if (hideButton) {
        hideButton->setGeometry(formRight - kHideButtonWidth, 0, kHideButtonWidth, 24);
        hideButton->raise();
    }
    if (marketOperationContainerView) {
        marketOperationContainerView->setGeometry(0, 0, std::max(0, formRight - kHideButtonWidth), height());
    }
}

void OrderEntryViewController::showEvent(QShowEvent* event) {
    MarketOperationViewController::showEvent(event);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    setPalette(palette);
    setAutoFillBackground(true);
    if (QWidget* shown = ownWindow()) {
        shown->setWindowTitle(qs(localized("panel.newOrderEntry.headerPanel")));
        setWindowHint(*shown, Qt::WindowMinimizeButtonHint, displayStyle == DisplayStyle::window);
    }
    const bool active = !services_.applicationIsActive || services_.applicationIsActive();
    setWindowLevel(onTop_ ? 2 : (active ? 1 : 0));
    startObserving();
    validate(ValidationLevel::level1);
    if (oeInfoView) {
        oeInfoView->applyColors();
    }
    MarketOperationsBuilder& order = *builder();
    if (!order.symbolID) {
        return;
    }
    dataSourceFollows(order.symbolID);
    if (order.orderEntryType == MarketOperationsBuilder::OrderEntryType::trading) {
        if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
            const auto cache = order.environment().dataCache();
            if (workspace->toolbarPreferences.linkActive(cache.get())) {
                order.accountID = workspace->toolbarPreferences.widgetAccountID;
            }
        }
    }
    rebuildProperties(false);
}

void OrderEntryViewController::hideEvent(QHideEvent* event) {
    stopObserving();
    MarketOperationViewController::hideEvent(event);
}

// ---- Notifications

void OrderEntryViewController::startObserving() {
    if (!panelObservers_.empty()) {
        return;
    }
    const auto add = [this](const std::string& name, std::function<void(const Notification&)> handler) {
        QPointer<OrderEntryViewController> self(this);
        panelObservers_.push_back(observe(center_, name, [self, handler](const Notification& notification) {
            if (self) {
                handler(notification);
            }
        }));
    };
    add(StoreNotification::instrumentUpdated(), [this](const Notification& n) { onInstrumentUpdated(n); });
    add(StoreNotification::routeUpdate(), [this](const Notification& n) { onRouteUpdated(n); });
    add(SessionNotification::didFinishTransfer(), [this](const Notification&) { scheduleRebuild(); });
    add(StoreNotification::sessionUpdate(), [this](const Notification& n) { onSessionUpdated(n); });
    add(StoreNotification::sessionStatusUpdate(),
        [this](const Notification& n) { onSessionStatusUpdated(n); });
    add(SessionNotification::riskPlanUpdate(), [this](const Notification& n) { onRiskPlanUpdated(n); });
    add(StoreNotification::accountUpdate(),
        [this](const Notification&) { validate(ValidationLevel::level1); });
    add(Settings::reverseButtonOrderNotification(),
        [this](const Notification&) { onReverseButtonOrderChanged(); });
    add(Settings::showPriceInOffsetDidChangedNotification(),
        [this](const Notification&) { rebuildProperties(false); });
    add(Settings::useStopLimitInsteadStopNotification(),
        [this](const Notification&) { rebuildProperties(true); });
    add(Settings::offsetTypeChangedNotification(), [this](const Notification&) { rebuildProperties(true); });
    add(SessionNotification::tradingLockStatusChanged(),
        [this](const Notification&) { validateAllLevels(); });
    add(StoreNotification::snapshotAvailableLimitChanged(),
        [this](const Notification&) { updateInfoView(); });
    add(StoreNotification::responseToSubscribe(), [this](const Notification&) { updateInfoViewAndWidget(); });
}

void OrderEntryViewController::stopObserving() { panelObservers_.clear(); }

void OrderEntryViewController::validateAllLevels() {
    validate(ValidationLevel::level0);
    validate(ValidationLevel::level1);
    validate(ValidationLevel::level2);
}

void OrderEntryViewController::onInstrumentUpdated(const Notification& notification) {
    const auto* updated = notification.objectAs<std::shared_ptr<const Instrument>>();
    if (updated == nullptr || !*updated || !builder()->symbolID) {
        return;
    }
    const auto symbol = builder()->symbolInfo();
    const auto instrument = symbol ? symbol->instrument() : nullptr;
    if (instrument && instrument->instrumentID == (*updated)->instrumentID) {
        validate(ValidationLevel::level1);
    }
}

void OrderEntryViewController::onRouteUpdated(const Notification& notification) {
    const auto* route = notification.objectAs<std::shared_ptr<const Route>>();
    if (route == nullptr || !*route || !builder()->symbolID) {
        return;
    }
    if ((*route)->routeID == builder()->symbolID->routeID()) {
        validate(ValidationLevel::level1);
    }
}

void OrderEntryViewController::onSessionUpdated(const Notification& notification) {
    const auto* session = notification.objectAs<std::shared_ptr<const TradeSession>>();
    const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
    const auto instrument = symbol ? symbol->instrument() : nullptr;
    if (session == nullptr || !*session || !instrument || !(*session)->tradeSessionID) {
        return;
    }
    if (*(*session)->tradeSessionID == instrument->tradeSessionID) {
        validate(ValidationLevel::level1);
        rebuildProperties(false);
    }
}

void OrderEntryViewController::onSessionStatusUpdated(const Notification& notification) {
    const auto* status = notification.objectAs<std::shared_ptr<const TradeSessionStatus>>();
    const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
    const auto instrument = symbol ? symbol->instrument() : nullptr;
    if (status == nullptr || !*status || !instrument) {
        return;
    }
    if (instrument->tradeSessionStatusId == (*status)->id) {
        validate(ValidationLevel::level1);
        rebuildProperties(false);
    }
}

void OrderEntryViewController::onRiskPlanUpdated(const Notification& notification) {
    const auto account = builder()->account();
    if (const auto* plan = notification.objectAs<std::shared_ptr<const RiskPlan>>();
        plan != nullptr && *plan) {
        if (account && account->riskPlanID == (*plan)->riskPlanID) {
            validate(ValidationLevel::level1);
            rebuildProperties(false);
        }
        return;
    }
    const auto* changed = notification.objectAs<std::shared_ptr<const Account>>();
    if (changed == nullptr || !*changed || !account) {
        return;
    }
    const auto cache = builder()->environment().dataCache();
    if (!cache) {
        return;
    }
    const auto plans = cache->riskPlanDictionary.get();
    const auto found = plans.find((*changed)->riskPlanID);
    if (found == plans.end() || !found->second) {
        return;
    }
    if ((*changed)->accountID == account->accountID && account->riskPlanID == found->second->riskPlanID) {
        validate(ValidationLevel::level1);
        rebuildProperties(false);
    }
}

void OrderEntryViewController::onReverseButtonOrderChanged() {
    if (!builder()->symbolID) {
        return;
    }
    updateInfoView();
    rebuildProperties(false);
}

void OrderEntryViewController::scheduleRebuild() {
    QPointer<OrderEntryViewController> self(this);
    QTimer::singleShot(500, this, [self] {
        if (self) {
            self->rebuildProperties(false);
        }
    });
}

void OrderEntryViewController::updateInfoView() {
    const auto account = builder()->account();
    const auto symbol = builder()->symbolID ? builder()->symbolInfo() : nullptr;
    if (account && symbol && oeInfoView) {
        oeInfoView->showInstrument(*symbol, *account);
    }
}

void OrderEntryViewController::updateInfoViewAndWidget() {
    updateInfoView();
    if (dswView && builder()->symbolID) {
        dswView->updateWidget(*builder()->symbolID);
    }
}

// ---- Quotes, links, subscriptions

void OrderEntryViewController::newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) {
    if (type != KXSubscriptionType::quoteLevel1 || !quote) {
        return;
    }
    quotes_.offer(quote);
}

void OrderEntryViewController::handleQuote(const QuoteSnapshot& quote) {
    const auto selected = selectedSymbolID();
    const auto symbol = quote ? quote->symbol() : nullptr;
    if (!selected || !symbol || symbol->symbolID() != *selected) {
        return;
    }
    MarketOperationsBuilder& order = *builder();
    if (dpBuilder()->needCalculateRisks()) {
        // The first quote of an instrument asks the margin block once.
        dpBuilder()->setNeedCalculateRisks(false);
        updateMarginInfo();
    }
    if (order.needUpdatePriceToCurrentPrice || order.needUpdatePrice2ToCurrentPrice) {
        rebuildProperties(false);
        order.needUpdatePriceToCurrentPrice = false;
        order.needUpdatePrice2ToCurrentPrice = false;
    }
    if (const auto account = order.account(); account && oeInfoView) {
        oeInfoView->showInstrument(*symbol, *account);
    }
    validate(ValidationLevel::level2);
}

void OrderEntryViewController::dataSourceQuoteUpdated(const QuoteSnapshot& quote) {
    (void)quote;
    QPointer<OrderEntryViewController> self(this);
    MainQueue::async([self] {
        if (self && self->dswView && self->builder()->symbolID) {
            self->dswView->updateWidget(*self->builder()->symbolID);
        }
    });
}

void OrderEntryViewController::dataSourceTradeUpdated(const QuoteSnapshot& quote) {
    dataSourceQuoteUpdated(quote);
}

void OrderEntryViewController::dataSourceFollows(const std::optional<SymbolID>& symbolID) {
    if (!dswView) {
        return;
    }
    // panelSymbolChanged clears the widget, gives up the old symbol's
    // quotes and takes the new one's while the widget is open.
    dswView->panelSymbolChanged(symbolID);
}

void OrderEntryViewController::updateSubscriptions() {
    // The base moves the level 1 and 3 quotes with the selected instrument
    // (the previous one is given up); the data-source widget follows it.
    if (oeInfoView) {
        dataSourceFollows(selectedSymbolID());
    }
}

void OrderEntryViewController::updateAfterReconnect() {
    MarketOperationViewController::updateAfterReconnect();
    updateSubscriptions();
}

void OrderEntryViewController::accountLinkChanged() {
    MarketOperationViewController::accountLinkChanged();
    // The toolbar's account, while its link names one; the panel's own stays otherwise.
    if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
        const auto cache = builder()->environment().dataCache();
        if (workspace->toolbarPreferences.linkActive(cache.get())) {
            builder()->accountID = workspace->toolbarPreferences.widgetAccountID;
        }
    }
    rebuildProperties(false);
    validate(ValidationLevel::level1);
    refreshMarginIfVisible();
}

void OrderEntryViewController::updateSymbolSelector(const SymbolID& symbolID) {
    MarketOperationsBuilder& order = *builder();
    if (order.symbolID == symbolID) {
        return;
    }
    order.symbolID = symbolID;
    updateMarginInfo();
    order.resetOrderParameters();
    rebuildProperties(false);
    validate(ValidationLevel::level1);
}

std::optional<SymbolID> OrderEntryViewController::currentSymbolID() const { return builder()->symbolID; }

std::shared_ptr<IQuoteListener> OrderEntryViewController::dataSourceQuoteListener() {
    return panelQuoteListener();
}

void OrderEntryViewController::widgetHeightChanged(double height) {
    if (oeInfoView) {
        oeInfoView->setDataSourceViewHeight(static_cast<int>(std::ceil(height)));
    }
}

} // namespace quantelo
