#include "info/aggressor/AggressorBalanceViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/FilterView.h"
#include "controls/pickers/DatePickerViewController.h"
#include "controls/pickers/DateRangeViewController.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/concurrency/IdGenerator.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/ReloadHistoryParams.h"
#include "history/TFAggregationMode.h"
#include "history/bars/LoadedHistory.h"
#include "history/loader/HistoryLoaderDelegate.h"
#include "info/aggressor/AggressorChartViewController.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorDiagramsViewController.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "messages/InstrumentMessages.h"
#include "messages/ProductMessages.h"
#include "messages/QuoteMessages.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Product.h"
#include "workspace/containers/AccordeonItemViewController.h"
#include "workspace/containers/AccordionViewController.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/ToolBarView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

constexpr std::int64_t kBalanceDayMs = 86'400'000;
constexpr std::int64_t kBalanceEarliestDays = 7;
constexpr int kBalanceSelectorWidth = 120;

QString balanceText(const char* key) { return QString::fromStdString(localized(key)); }

std::vector<QColor> balancePoolColors() {
    const Colors& c = Colors::shared();
    return {c.aggressorDefaultColor1(),  c.aggressorDefaultColor2(),  c.aggressorDefaultColor3(),
            c.aggressorDefaultColor4(),  c.aggressorDefaultColor5(),  c.aggressorDefaultColor6(),
            c.aggressorDefaultColor7(),  c.aggressorDefaultColor8(),  c.aggressorDefaultColor9(),
            c.aggressorDefaultColor10(), c.aggressorDefaultColor11(), c.aggressorDefaultColor12(),
            c.aggressorDefaultColor13(), c.aggressorDefaultColor14(), c.aggressorDefaultColor15(),
            c.aggressorDefaultColor16(), c.aggressorDefaultColor17(), c.aggressorDefaultColor18(),
            c.aggressorDefaultColor19(), c.aggressorDefaultColor20(), c.aggressorDefaultColor21(),
            c.aggressorDefaultColor22(), c.aggressorDefaultColor23(), c.aggressorDefaultColor24(),
            c.aggressorDefaultColor25(), c.aggressorDefaultColor26(), c.aggressorDefaultColor27(),
            c.aggressorDefaultColor28(), c.aggressorDefaultColor29(), c.aggressorDefaultColor30()};
}

AggressorSources balanceSources(const SessionLookups& lookups) {
    AggressorSources sources;
    sources.byID = [lookups](std::int32_t route, std::int16_t id) -> std::optional<SourceInfo> {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        if (!cache) {
            return std::nullopt;
        }
        const auto all = cache->sourceDictionary.get();
        const auto routed = all.find(route);
        if (routed == all.end()) {
            return std::nullopt;
        }
        const auto found = routed->second.find(id);
        return found == routed->second.end() ? std::nullopt : std::optional<SourceInfo>(found->second);
    };
    sources.byExtID = [lookups](std::int32_t route, const std::string& extID) -> std::optional<SourceInfo> {
        const std::shared_ptr<DataCache> cache = lookups.dataCache();
        if (!cache) {
            return std::nullopt;
        }
        const auto all = cache->sourceByExtID.get();
        const auto routed = all.find(route);
        if (routed == all.end()) {
            return std::nullopt;
        }
        const auto found = routed->second.find(extID);
        return found == routed->second.end() ? std::nullopt : std::optional<SourceInfo>(found->second);
    };
    return sources;
}

std::int64_t balanceNow() { return QDateTime::currentMSecsSinceEpoch(); }

nlohmann::ordered_json recordJson(const QJsonObject& object) {
    return nlohmann::ordered_json::parse(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString());
}

} // namespace

// What the library calls: the quote store's trades (on "trade_queue") and the
// history result (on the history queue). Holds the calculation weakly; the
// panel only on the main thread.
class AggressorBalanceViewController::Feed final : public IQuoteListener, public HistoryLoaderDelegate {
public:
    Feed(std::weak_ptr<AggressorCalculation> calculation, std::shared_ptr<SerialQueue> queue,
         AggressorBalanceViewController* panel)
        : calculation_(std::move(calculation)), queue_(std::move(queue)), panel_(panel) {}

    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& message) override {
        const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock();
        if (!calculation || !quote) {
            return;
        }
        const std::shared_ptr<const SymbolInfo> symbol = quote->symbol();
        const std::optional<SymbolID> id =
            symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt;
        if (id != calculation->symbolID()) {
            return;
        }
        queue_->async([weak = calculation_, trade = AggressorCalculation::liveTrade(*quote, message)] {
            if (const std::shared_ptr<AggressorCalculation> alive = weak.lock()) {
                alive->countLiveTrade(trade);
            }
        });
    }

    void historyLoaded(const std::shared_ptr<const LoadedHistory>& history, const HistoryLoader& /*loader*/,
                       const ReloadHistoryParams& params, std::optional<std::uint16_t> /*subID*/,
                       std::int64_t /*subIDDate*/, bool /*failed*/) override {
        const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock();
        if (!calculation) {
            return;
        }
        const bool counted = history && calculation->countHistory(params.requestID, *history);
        MainQueue::async([panel = panel_, counted] {
            assertOnMainThread();
            if (!panel) {
                return;
            }
            if (counted) {
                panel->refreshAfterLoad();
            }
            panel->subscribeTrades(panel->selectedSymbol());
        });
    }

private:
    const std::weak_ptr<AggressorCalculation> calculation_;
    const std::shared_ptr<SerialQueue> queue_;
    // Dereferenced on the main thread only.
    const QPointer<AggressorBalanceViewController> panel_;
};

AggressorBalanceViewController::AggressorBalanceViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent, std::string(kRegistryName)),
      calculation_(std::make_shared<AggressorCalculation>(balanceSources(context.lookups))),
      aggressorQueue_(std::make_shared<SerialQueue>("AggressorQueue")),
      datePeriodControlTemp_(std::make_unique<DatePeriodControl>(DatePeriodControl::defaultPeriods())) {
    setObjectName(QString::fromLatin1(kRegistryName));
    identifierPanel = kIdentifier;
    feed_ = std::make_shared<Feed>(calculation_, aggressorQueue_, this);
    const QPointer<AggressorBalanceViewController> weak(this);
    calculation_->onDaySwitch = [weak] {
        MainQueue::async([weak] {
            if (weak) {
                weak->updateChartItemTitle();
            }
        });
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolBar_ = new ToolBarView(this);
    column->addWidget(toolBar_);
    containerView_ = new QWidget(this);
    containerView_->setObjectName(QStringLiteral("AggressorBalanceViewController_containerView_Id"));
    containerView_->setAutoFillBackground(true);
    auto* containerLayout = new QVBoxLayout(containerView_);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(containerView_, 1);
    emptyContentView_ = new EmptyContentView(this);
    emptyContentView_->setObjectName(QStringLiteral("AggressorBalanceViewController_emptyContentView_Id"));
    column->addWidget(emptyContentView_, 1);

    totalItem_ = new QAction(balanceText("panel.menu.ShowTotals"), this);
    totalItem_->setCheckable(true);
    connect(totalItem_, &QAction::triggered, this, [this] { showHideTotal(); });
    timer_ = new QTimer(this);
    timer_->setInterval(static_cast<int>(kRefreshInterval.count()));
    connect(timer_, &QTimer::timeout, this, [this] { refreshTick(); });
}

AggressorBalanceViewController::~AggressorBalanceViewController() {
    observers_.clear();
    stopRefreshTimer();
    unsubscribeTrades();
    if (panelContext().quotes) {
        panelContext().quotes->scheduleSubscriptionUpdate();
    }
}

bool AggressorBalanceViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<AggressorBalanceViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<AggressorBalanceViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- Building

double AggressorBalanceViewController::widthShortOfWholeTexts() {
    return QuickTable::widthShortOfWholeTexts(*this);
}

void AggressorBalanceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    const QPointer<AggressorBalanceViewController> weak(this);
    const auto observeName = [&](const std::string& name, std::function<void(const Notification&)> handler) {
        observers_.push_back(observe(center, name, [weak, handler](const Notification& notification) {
            assertOnMainThread();
            if (weak) {
                handler(notification);
            }
        }));
    };
    observeName(StoreNotification::sessionUpdate(), [this](const Notification&) { sessionUpdate(); });
    observers_.push_back(observeColorTheme([weak](const Notification&) {
        if (weak) {
            weak->applyThemeColors();
        }
    }));
    connect(toolBar_->filterItem(), &QAction::triggered, this, [this] { showSearch(); });
    if (KXTextEdit* field = toolBar_->filterView()->searchField()) {
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { textDidChange(text); });
    }
    startRefreshTimer();
    observeName("SettingsShowQuantityDidChangedNotification", [this](const Notification&) {
        if (data_ != nullptr) {
            data_->updateTable(false);
        }
    });
    observeName(SessionNotification::productStatusUpdate(),
                [this](const Notification& notification) { productStatusUpdate(notification); });

    auto* selector = new SelectInstrumentView(panelContext().lookups, toolBar_);
    selector->setObjectName(QStringLiteral("AggressorBalanceViewController_instrumentView_Id"));
    selector->setFixedSize(kBalanceSelectorWidth, 20);
    selector->setDelegate(this);
    instrumentView = selector;
    toolBar_->allViews.push_back(selector);

    datePeriodControl = datePeriodControlTemp_.release();
    datePeriodControl->setAlertEnvironment(panelContext().alertEnvironment);
    datePeriodControl->setParent(toolBar_);
    datePeriodControl->setObjectName(QStringLiteral("AggressorBalanceViewController_datePeriodControl_Id"));
    datePeriodControl->updateButtonsVisibility();
    const QDateTime earliest = QDateTime::currentDateTime().addDays(-kBalanceEarliestDays);
    if (datePeriodControl->datePickerViewController) {
        datePeriodControl->datePickerViewController->minDate = earliest;
    }
    datePeriodControl->setFixedWidth(kBalanceSelectorWidth);
    if (datePeriodControl->periodType) {
        std::tie(fromDate, toDate) = datePeriodControl->dateInterval(*datePeriodControl->periodType);
    }
    datePeriodControl->setDelegate(this);

    setupContent();
    dateRangeChanged(fromDate, toDate);
    toolBar_->allViews.push_back(datePeriodControl);
    if (linkControl() != nullptr) {
        linkControl()->styleMask.remove(LinkStyleMask::accountLink);
    }
    toolBar_->hiddenAble = true;
    toolBar_->layoutItems();

    contextMenu_ = new QMenu(this);
    contextMenu_->addAction(toolBar_->filterItem());
    contextMenu_->addAction(totalItem_);
    contextMenu_->addSeparator();
    if (settingsMenuItem() != nullptr) {
        contextMenu_->addAction(settingsMenuItem());
    }
    setName(balanceText("panel.aggressorBalance.name"));
    showDataState(false);
    toolBar_->showToolBarDynProperty()->priority = 887;
    toolBar_->showFilter = false;
    toolBar_->updateFilterVisibility();
    if (symbolIdRestored) {
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        if (cache && cache->symbolWithID(*symbolIdRestored)) {
            selector->setup(*symbolIdRestored, true);
        }
    }
    if (const SymbolPtr symbol = selectedSymbol(); symbol && !currentSymbol) {
        // The saved or the settings' instrument: chosen as the selector would.
        selector->setup(symbol->symbolID(), true);
        selectSymbol(symbol);
    }
    applyThemeColors();
}

void AggressorBalanceViewController::setupContent() {
    calculation_->buildDefaultColors(balancePoolColors());
    if (restoredAccordion_) {
        accordion_ = restoredAccordion_.release();
    } else {
        accordion_ = new AccordionViewController();
    }
    accordion_->setParent(containerView_);
    containerView_->layout()->addWidget(accordion_);
    const QPointer<AggressorBalanceViewController> weak(this);
    data_ = new AggressorDataViewController(calculation_, [weak] {
        if (weak) {
            weak->brokerChecksChanged();
        }
    });
    diagrams_ = new AggressorDiagramsViewController(calculation_);
    chart_ = new AggressorChartViewController(calculation_);
    accordion_->addItem(balanceText("panel.aggressorBalance.accordeonItem.data"), data_, 50);
    accordion_->addItem(balanceText("panel.aggressorBalance.accordeonItem.diagrams"), diagrams_, 25);
    chartItem_ =
        accordion_->addItem(balanceText("panel.aggressorBalance.accordeonItem.evolutionInTime"), chart_, 25);
    data_->table()->setShowTotal(totalItem_->isChecked());
}

// ---- Loading

std::int64_t AggressorBalanceViewController::currentTradingDayStart(const SymbolPtr& symbol) const {
    const std::shared_ptr<const Instrument> instrument = symbol ? symbol->instrument() : nullptr;
    const std::shared_ptr<const TradeSession> session = instrument ? instrument->tradeSession() : nullptr;
    return session ? session->sessionStartTime(balanceNow(), true, true) : 0;
}

void AggressorBalanceViewController::requestHistory(const SymbolPtr& symbol,
                                                    const std::optional<QDateTime>& from,
                                                    const std::optional<QDateTime>& to) {
    assertOnMainThread();
    {
        RecursiveMutexLock lock(calculation_->lockObject);
        calculation_->containCurrentDayData = false;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> account = cache ? cache->mainUsersAccount() : nullptr;
    if (!account || !symbol || !from || !to || !from->isValid() || !to->isValid()) {
        return;
    }
    containerView_->hide();
    emptyContentView_->emptyLabel()->setText(balanceText("chart.loadingData"));
    emptyContentView_->show();
    emptyContentView_->setLoading(true);

    ReloadHistoryParams params;
    params.accountId = account->accountID;
    params.fromTime = from->toMSecsSinceEpoch();
    params.toTime = to->toMSecsSinceEpoch() + kBalanceDayMs;
    params.requestID = IdGenerator::nextID();
    params.symbolID = symbol->symbolID();
    params.timeFrameInfo = TimeFrameInfo(symbol->symbolID(), 0, QuoteBarType::trade,
                                         std::make_shared<const TFAgregationModeDefault>(), -1, false);
    calculation_->beginLoad(params.requestID);
    ++historyRequests_;
    if (!panelContext().history.loadTrades) {
        return;
    }
    if (!panelContext().history.loadTrades(params, feed_)) {
        showDataState(false);
    }
}

void AggressorBalanceViewController::refreshAfterLoad() {
    assertOnMainThread();
    showDataState(true);
    calculation_->recalculatePercents();
    if (data_ != nullptr) {
        data_->updateTable(true);
    }
    if (diagrams_ != nullptr) {
        diagrams_->reloadDiagrams();
    }
    if (chart_ != nullptr) {
        chart_->updateLines();
    }
}

void AggressorBalanceViewController::refreshTick() {
    if (!calculation_->needUpdate.exchange(false)) {
        return;
    }
    calculation_->recalculatePercents();
    if (data_ != nullptr) {
        data_->updateTable(false);
    }
    if (diagrams_ != nullptr) {
        diagrams_->reloadDiagrams();
    }
    if (chart_ != nullptr) {
        chart_->updateLines();
    }
}

void AggressorBalanceViewController::brokerChecksChanged() {
    calculation_->recalculatePercents();
    if (diagrams_ != nullptr) {
        diagrams_->reloadDiagrams();
    }
    if (chart_ != nullptr) {
        chart_->updateLines();
    }
}

void AggressorBalanceViewController::subscribeTrades(const SymbolPtr& symbol) {
    if (!symbol || !panelContext().quotes) {
        return;
    }
    if (subscribedSymbol_ == symbol->symbolID()) {
        return;
    }
    unsubscribeTrades();
    panelContext().quotes->subscribe(KXSubscriptionType::quoteLevel3, symbol->symbolID(), feed_);
    subscribedSymbol_ = symbol->symbolID();
}

void AggressorBalanceViewController::unsubscribeTrades() {
    if (!subscribedSymbol_ || !panelContext().quotes) {
        return;
    }
    panelContext().quotes->unsubscribe(KXSubscriptionType::quoteLevel3, *subscribedSymbol_, feed_);
    subscribedSymbol_.reset();
}

// ---- Choices

void AggressorBalanceViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    selectSymbol(symbol);
}

void AggressorBalanceViewController::selectSymbol(const SymbolPtr& symbol) {
    if (symbol == currentSymbol || datePeriodControl == nullptr) {
        return;
    }
    unsubscribeTrades();
    currentSymbol = symbol;
    setSelectedSymbol(symbol);
    calculation_->setSymbol(symbol);
    std::tie(fromDate, toDate) = datePeriodControl->dateInterval(
        datePeriodControl->periodType.value_or(DatePeriodControl::PeriodType::daily));
    const std::int64_t start = currentTradingDayStart(symbol);
    calculation_->setSessionStart(start);
    requestHistory(selectedSymbol(), fromDate, toDate);
    updateChartItemTitle();
    updatePanelName(symbol);
}

void AggressorBalanceViewController::datePeriodChanged(DatePeriodControl& /*control*/, const QDateTime& from,
                                                       const QDateTime& to) {
    dateRangeChanged(from, to);
}

void AggressorBalanceViewController::dateRangeChanged(const QDateTime& from, const QDateTime& to) {
    fromDate = from;
    toDate = to;
    requestHistory(selectedSymbol(), from, to);
}

void AggressorBalanceViewController::sessionUpdate() {
    const std::int64_t start = currentTradingDayStart(selectedSymbol());
    {
        RecursiveMutexLock lock(calculation_->lockObject);
        if (start == calculation_->startOfSession) {
            return;
        }
    }
    calculation_->setSessionStart(start);
    requestHistory(currentSymbol, fromDate, toDate);
}

void AggressorBalanceViewController::productStatusUpdate(const Notification& notification) {
    const auto* message =
        notification.objectAs<std::shared_ptr<const ProductSubscriptionManagementResponseMessage>>();
    if (message == nullptr || !*message || !currentSymbol || !(*message)->productID) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!cache) {
        return;
    }
    const auto products = cache->productByID.get();
    const auto found = products.find(*(*message)->productID);
    if (found == products.end() || !found->second ||
        (*message)->productRequestStatus != ProductRequestStatus::approved) {
        return;
    }
    const auto groups = cache->instrumentGroupDicitonary.get();
    const InstrumentGroupParent parents = [groups](std::int64_t id) -> std::optional<std::int64_t> {
        const auto group = groups.find(id);
        return group == groups.end() || !group->second ? std::nullopt
                                                       : std::optional<std::int64_t>(group->second->superID);
    };
    if (found->second->coversSymbol(*currentSymbol, parents)) {
        requestHistory(currentSymbol, fromDate, toDate);
    }
}

void AggressorBalanceViewController::updateAfterReconnect() {
    const QPointer<AggressorBalanceViewController> weak(this);
    MainQueue::async([weak] {
        if (weak) {
            weak->requestHistory(weak->selectedSymbol(), weak->fromDate, weak->toDate);
        }
    });
}

void AggressorBalanceViewController::updateSymbolSelector(const SymbolID& symbolID) {
    if (instrumentView) {
        instrumentView->setup(symbolID, false);
    }
}

void AggressorBalanceViewController::showInstrumentLookup() {
    if (instrumentView) {
        instrumentView->rightButtonPressed();
    }
}

void AggressorBalanceViewController::showSearch() {
    toolBar_->showFilter = true;
    toolBar_->updateFilterVisibility();
}

void AggressorBalanceViewController::textDidChange(const QString& text) {
    if (data_ != nullptr) {
        data_->table()->setFilterString(text);
    }
}

// ---- Views

void AggressorBalanceViewController::showDataState(bool hasData) {
    emptyContentView_->setLoading(false);
    if (hasData) {
        emptyContentView_->hide();
        containerView_->show();
        return;
    }
    emptyContentView_->emptyLabel()->setText(balanceText("chart.noAvailableData"));
    emptyContentView_->show();
    containerView_->hide();
}

void AggressorBalanceViewController::updateChartItemTitle() {
    if (chartItem_ == nullptr) {
        return;
    }
    std::int64_t start = 0;
    std::int64_t previous = 0;
    bool today = false;
    {
        RecursiveMutexLock lock(calculation_->lockObject);
        start = calculation_->startOfSession;
        previous = calculation_->prevDay;
        today = calculation_->containCurrentDayData;
        if (start != 0) {
            calculation_->chart().alternativeMaxDate =
                today ? std::nullopt : std::optional<std::int64_t>(start);
        }
    }
    std::int64_t date = balanceNow();
    QString session;
    if (start != 0 && !today) {
        date = previous;
        session = balanceText("panel.aggressorBalance.accordeonItem.previousSession");
    } else if (start != 0) {
        date = start;
        session = balanceText("panel.aggressorBalance.accordeonItem.actualSession");
    }
    const QDate day = QDateTime::fromMSecsSinceEpoch(date, displayTimeZone()).date();
    const QString title = balanceText("panel.aggressorBalance.accordeonItem.evolutionInTime") + " (" +
                          QLocale().toString(day, QLocale::ShortFormat) + ") " + session;
    chartItem_->name = title;
    if (chartItem_->headerLabel != nullptr) {
        chartItem_->headerLabel->setText(title);
        chartItem_->headerLabel->update();
    }
}

void AggressorBalanceViewController::updatePanelName(const SymbolPtr& symbol) {
    QString name = balanceText("panel.aggressorBalance.name");
    if (symbol) {
        name += " " + QString::fromStdString(symbol->fullSymbolName());
    }
    setName(name);
}

void AggressorBalanceViewController::showHideTotal() { setShowTotals(totalItem_->isChecked()); }

void AggressorBalanceViewController::setShowTotals(bool show) {
    totalItem_->setChecked(show);
    if (data_ == nullptr) {
        return;
    }
    data_->table()->setShowTotal(show);
    data_->table()->reloadData(false, true, false);
    if (chart_ != nullptr) {
        chart_->updateLines();
    }
    if (diagrams_ != nullptr) {
        diagrams_->reloadDiagrams();
    }
}

void AggressorBalanceViewController::applyThemeColors() {
    const Colors& colors = Colors::shared();
    for (QWidget* view : {static_cast<QWidget*>(this), containerView_}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, colors.darkBackgroundColor());
        view->setPalette(palette);
    }
    setAutoFillBackground(true);
    if (instrumentView) {
        QPalette palette = instrumentView->palette();
        palette.setColor(QPalette::Base, colors.ecBackgroundColor());
        instrumentView->setPalette(palette);
        instrumentView->update();
    }
    emptyContentView_->update();
    if (chart_ != nullptr) {
        chart_->applyBackgroundColor();
    }
}

void AggressorBalanceViewController::startRefreshTimer() {
    timer_->stop();
    // The first tick a second from now, then every two seconds.
    QTimer::singleShot(1000, timer_, [timer = QPointer<QTimer>(timer_), weak = QPointer(this)] {
        if (timer && weak && weak->timer_->property("running").toBool()) {
            weak->refreshTick();
        }
    });
    timer_->setProperty("running", true);
    timer_->start();
}

void AggressorBalanceViewController::stopRefreshTimer() {
    if (timer_ != nullptr) {
        timer_->setProperty("running", false);
        timer_->stop();
    }
}

void AggressorBalanceViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    if (datePeriodControl != nullptr) {
        startRefreshTimer();
        applyThemeColors();
    }
}

void AggressorBalanceViewController::hideEvent(QHideEvent* event) {
    BaseViewController::hideEvent(event);
    stopRefreshTimer();
}

void AggressorBalanceViewController::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_ != nullptr) {
        contextMenu_->popup(event->globalPos());
        event->accept();
    }
}

// ---- Settings

DynPropertyList AggressorBalanceViewController::getProperties() {
    DynPropertyList properties;
    const QPointer<AggressorBalanceViewController> weak(this);
    const auto init = [](const char* key) { return DynProperty::localizedInit(key, key); };
    QuickTable* table = data_ != nullptr ? data_->table() : nullptr;
    if (table != nullptr) {
        auto resorting = std::make_shared<BoolDynProperty>(
            table->allowAutoResorting, init("property.autoResorting"), [weak](bool value) {
                if (!weak || weak->data_ == nullptr) {
                    return;
                }
                QuickTable& shown = *weak->data_->table();
                const bool changed = shown.allowAutoResorting != value;
                shown.allowAutoResorting = value;
                if (!changed) {
                    return;
                }
                if (!value) {
                    shown.stopAutoresortingTimer();
                }
                shown.startAutoresortingTimer();
            });
        resorting->priority = 889;
        properties.push_back(resorting);
        auto totals = std::make_shared<BoolDynProperty>(table->showTotal(), init("property.ShowTotals"),
                                                        [weak](bool value) {
                                                            if (weak) {
                                                                weak->setShowTotals(value);
                                                            }
                                                        });
        totals->priority = 888;
        properties.push_back(totals);
    }
    toolBar_->showToolBarDynProperty()->priority = 887;
    properties.push_back(toolBar_->showToolBarDynProperty());
    auto heading = std::make_shared<LabelDynProperty>(localized("panel.aggressorBalance.property.tradeType"),
                                                      EPropertyGroupID::general, EPropertySubGroupID::view);
    heading->priority = 885;
    properties.push_back(heading);
    RecursiveMutexLock lock(calculation_->lockObject);
    const auto filter = [&](const char* key, bool AggressorCalculation::*field, int priority) {
        auto property = std::make_shared<BoolDynProperty>(
            calculation_.get()->*field, init(key), [weak, field](bool value) {
                if (!weak) {
                    return;
                }
                AggressorCalculation& calculation = *weak->calculation_;
                RecursiveMutexLock held(calculation.lockObject);
                if (calculation.*field != value) {
                    calculation.*field = value;
                    weak->tradeTypePropertiesWasChanged = true;
                }
            });
        property->priority = priority;
        properties.push_back(property);
    };
    filter("panel.aggressorBalance.property.standard", &AggressorCalculation::allowStandard, 884);
    filter("panel.aggressorBalance.property.auction", &AggressorCalculation::allowAuction, 883);
    filter("panel.aggressorBalance.property.crossTrade", &AggressorCalculation::allowCrosstrade, 882);
    filter("panel.aggressorBalance.property.RLP", &AggressorCalculation::allowRLP, 881);
    if (table != nullptr) {
        for (auto& colour : table->colorProperties(false)) {
            properties.push_back(std::move(colour));
        }
    }
    return properties;
}

void AggressorBalanceViewController::propertiesDidChange() {
    if (!tradeTypePropertiesWasChanged) {
        return;
    }
    requestHistory(selectedSymbol(), fromDate, toDate);
    tradeTypePropertiesWasChanged = false;
}

// ---- Saved state

void AggressorBalanceViewController::encode(nlohmann::ordered_json& object) {
    BaseViewController::encode(object);
    if (accordion_ != nullptr) {
        object[AccordionViewController::key] = accordion_->toJson();
    } else if (restoredAccordion_) {
        object[AccordionViewController::key] = restoredAccordion_->toJson();
    }
    nlohmann::ordered_json selected = nlohmann::ordered_json::array();
    {
        RecursiveMutexLock lock(calculation_->lockObject);
        for (const std::string& extID : calculation_->selectedObjects) {
            selected.push_back(extID);
        }
    }
    object["selectedObjects"] = std::move(selected);
    const DatePeriodControl* control =
        datePeriodControl != nullptr ? datePeriodControl : datePeriodControlTemp_.get();
    if (control != nullptr) {
        object["datePeriodControl"] = recordJson(control->encode());
    }
}

void AggressorBalanceViewController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    if (const auto found = object.find(AccordionViewController::key);
        found != object.end() && found->is_object() && !found->empty()) {
        std::string error;
        restoredAccordion_ = AccordionViewController::restore(*found, error);
    }
    if (const auto found = object.find("selectedObjects"); found != object.end() && found->is_array()) {
        RecursiveMutexLock lock(calculation_->lockObject);
        calculation_->selectedObjects.clear();
        for (const nlohmann::json& id : *found) {
            if (id.is_string()) {
                calculation_->selectedObjects.insert(id.get<std::string>());
            }
        }
    }
    if (const auto found = object.find("datePeriodControl"); found != object.end() && found->is_object()) {
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(found->dump()));
        if (document.isObject()) {
            datePeriodControlTemp_ = DatePeriodControl::fromRecord(document.object());
        }
    }
}

} // namespace quantelo
