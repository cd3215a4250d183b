#include "lookup/window/InstrumentLookupViewController.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/SelectorObject.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/suggest/InstrumentSuggestions.h"
#include "lookup/tree/QuoteDelaySource.h"
#include "messages/LogonMessage.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "workspace/containers/ModalWindowController.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace quantelo {

namespace {

constexpr int kTextFilterPauseMs = 500;
constexpr int kInstrumentNodeRole = Qt::UserRole + 1;

QString text(const char* key) { return QString::fromStdString(localized(key)); }

// The symbols a node stands for.
const SymbolIDSet* symbolIDsOf(const FilteredObject* node) {
    if (const auto* n = dynamic_cast<const FilteredExchange*>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = dynamic_cast<const FilteredInstrumentType*>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = dynamic_cast<const FilteredInstrumentGroup*>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = dynamic_cast<const FilteredInstrument*>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = dynamic_cast<const FilteredExpirationDate*>(node)) {
        return &n->symbolIDs;
    }
    if (const auto* n = dynamic_cast<const FilteredOptionSeries*>(node)) {
        return &n->symbolIDs;
    }
    if (const auto* n = dynamic_cast<const FilteredStrike*>(node)) {
        return &n->symbolIDs;
    }
    return nullptr;
}

// The node's shown name and description, and its children in display order.
struct NodeRow {
    QString name;
    QString description;
    std::vector<FilteredObject*> children;
};

template <typename T>
std::vector<FilteredObject*> asNodes(const std::vector<T*>& list) {
    return {list.begin(), list.end()};
}

NodeRow rowOf(FilteredObject& node) {
    if (auto* n = dynamic_cast<FilteredMainObject*>(&node)) {
        return {{}, {}, asNodes(n->sortedArray)};
    }
    if (auto* n = dynamic_cast<FilteredExchange*>(&node)) {
        return {QString::fromStdString(n->name), {}, asNodes(n->sortedArray)};
    }
    if (auto* n = dynamic_cast<FilteredInstrumentType*>(&node)) {
        // The instruments of a type's only group stand directly under the type.
        if (n->sortedArray.size() == 1 && n->sortedArray.front()->isHidden) {
            return {QString::fromStdString(n->name), {}, asNodes(n->sortedArray.front()->sortedArray)};
        }
        return {QString::fromStdString(n->name), {}, asNodes(n->sortedArray)};
    }
    if (auto* n = dynamic_cast<FilteredInstrumentGroup*>(&node)) {
        return {QString::fromStdString(n->name), QString::fromStdString(n->overview.value_or("")),
                asNodes(n->sortedArray)};
    }
    if (auto* n = dynamic_cast<FilteredInstrument*>(&node)) {
        std::vector<FilteredObject*> children = asNodes(n->sortedArray);
        for (auto* series : n->sortedArrayOpt) {
            children.push_back(series);
        }
        return {QString::fromStdString(n->name), QString::fromStdString(n->overview.value_or("")), children};
    }
    if (auto* n = dynamic_cast<FilteredExpirationDate*>(&node)) {
        return {QString::fromStdString(n->name), {}, asNodes(n->sortedArray)};
    }
    if (auto* n = dynamic_cast<FilteredOptionSeries*>(&node)) {
        return {QString::fromStdString(n->name), {}, asNodes(n->sortedArray)};
    }
    if (auto* n = dynamic_cast<FilteredStrike*>(&node)) {
        return {QString::fromStdString(n->name), {}, {}};
    }
    return {};
}

// The delays the client handed in, as the tree reads them.
class FunctionDelaySource final : public QuoteDelaySource {
public:
    explicit FunctionDelaySource(std::function<std::int64_t(const SymbolID&)> delay)
        : delay_(std::move(delay)) {}
    std::int64_t quoteDelay(const SymbolID& symbolID) const override { return delay_(symbolID); }

private:
    std::function<std::int64_t(const SymbolID&)> delay_;
};

std::unique_ptr<QuoteDelaySource> delaySourceOf(const InstrumentLookupServices& services) {
    return services.quoteDelay ? std::make_unique<FunctionDelaySource>(services.quoteDelay) : nullptr;
}

Qt::CheckState checkMarkOf(const FilteredObject& node) {
    const CheckState state = node.checkState();
    return state == CheckState::on    ? Qt::Checked
           : state == CheckState::off ? Qt::Unchecked
                                      : Qt::PartiallyChecked;
}

} // namespace

InstrumentLookupServices InstrumentLookupServices::over(const SessionLookups& lookups) {
    InstrumentLookupServices services;
    services.dataCache = lookups.dataCache();
    services.requestInstrument = lookups.requests.requestInstrument;
    services.quoteDelay = lookups.selector.quoteDelay;
    services.requestInstrumentList = lookups.requests.requestInstrumentList;
    services.loadOptionSeries = lookups.requests.loadOptionSeries;
    services.searchSettings = lookups.selector.searchSettings;
    services.visibleInstrumentGroups = lookups.selector.visibleInstrumentGroups;
    services.notifications = lookups.notifications;
    return services;
}

InstrumentLookupViewController::InstrumentLookupViewController(
    InstrumentLookupServices services, InstrumentLookupType lookupType,
    std::vector<std::shared_ptr<const SymbolInfo>> selectedSymbols,
    std::optional<SymbolIDSet> initCheckedSymbols, std::optional<std::set<std::int32_t>> initRouteIDs,
    std::optional<std::set<std::int64_t>> initInstrumentGroupIDs, QWidget* parent)
    : QWidget(parent), type(lookupType), services_(std::move(services)), delays_(delaySourceOf(services_)),
      mainFilteredObject_(std::make_unique<FilteredMainObject>(services_.dataCache.get(), delays_.get())),
      selectedSymbols_(std::move(selectedSymbols)), initCheckedSymbols_(std::move(initCheckedSymbols)),
      initRouteIDs_(std::move(initRouteIDs)), initInstrumentGroupIDs_(std::move(initInstrumentGroupIDs)) {
    buildView();
    applyColors();
    ThemeFollower::follow(*this, [this] { applyColors(); });
    if (services_.notifications) {
        QPointer<InstrumentLookupViewController> self(this);
        reconnectObserver_ = observe(services_.notifications, SessionNotification::endOfReconnect(),
                                     [self](const Notification&) {
                                         QMetaObject::invokeMethod(
                                             qApp,
                                             [self] {
                                                 if (self) {
                                                     self->endOfReconnect();
                                                 }
                                             },
                                             Qt::QueuedConnection);
                                     });
    }
    rebuildTree();
}

InstrumentLookupViewController::~InstrumentLookupViewController() { controlTextInputTimer_->stop(); }

void InstrumentLookupViewController::setDelegate(QObject* delegate) {
    delegateObject_ = delegate;
    delegate_ = dynamic_cast<InstrumentLookupViewControllerDelegate*>(delegate);
}

void InstrumentLookupViewController::buildView() {
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto* pickers = new QHBoxLayout;
    exchangePicker = new CheckedPopUpButton(this);
    exchangePicker->setObjectName("SymbolLookupExchangesPicker");
    exchangePicker->titleSome = text("panel.SymbolLookupDropDownForm.exchangeComboBox.exchanges");
    exchangePicker->titleNo = text("panel.SymbolLookupDropDownForm.exchangeComboBox.No exchanges");
    exchangePicker->titleAll = text("panel.SymbolLookupDropDownForm.exchangeComboBox.All exchanges");
    instrumentTypePicker = new CheckedPopUpButton(this);
    instrumentTypePicker->setObjectName("SymbolLookupInstrumentTypePicker");
    instrumentTypePicker->titleSome = text("panel.SymbolLookupDropDownForm.typeComboBox.types");
    instrumentTypePicker->titleNo = text("panel.SymbolLookupDropDownForm.typeComboBox.No types");
    instrumentTypePicker->titleAll = text("panel.SymbolLookupDropDownForm.typeComboBox.All types");
    pickers->addWidget(exchangePicker);
    pickers->addWidget(instrumentTypePicker);
    layout->addLayout(pickers);

    auto* bar = new QHBoxLayout;
    filterView = new FilterView(this);
    filterView->searchField()->setObjectName("SymbolLookupFilterField");
    filterView->closeButton()->hide();
    filterView->searchField()->installEventFilter(this);
    bar->addWidget(filterView, 1);
    const auto tool = [this, bar](QToolButton*& button, const char* id, const char* tip,
                                  const QString& label) {
        button = new QToolButton(this);
        button->setObjectName(id);
        button->setToolTip(text(tip));
        button->setText(label);
        // One-character labels: bold, so their thin strokes keep their contrast.
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        bar->addWidget(button);
    };
    tool(expandExchanges, "SymbolLookupExpandExchangesBtn",
         "panel.SymbolLookupDropDownForm.expandExchangesButton", QStringLiteral("+"));
    tool(expanTypes, "SymbolLookupExpanTypesBtn", "panel.SymbolLookupDropDownForm.expandTypesButton",
         QStringLiteral("++"));
    tool(collapseAllButton, "SymbolLookupCollapseAllBtn", "panel.SymbolLookupDropDownForm.collapceAllButton",
         QStringLiteral("-"));
    tool(infoButton, "SymbolLookupInfoBtn", "panel.SymbolLookupDropDownForm.Show additionl info",
         QStringLiteral("i"));
    infoButton->setCheckable(true);
    layout->addLayout(bar);

    outlineView = new QTreeView(this);
    model_ = new QStandardItemModel(this);
    outlineView->setModel(model_);
    outlineView->setHeaderHidden(true);
    outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    emptyContentLabel_ = new QLabel(outlineView->viewport());
    emptyContentLabel_->setObjectName("SymbolLookupEmptyContent");
    emptyContentLabel_->setAlignment(Qt::AlignCenter);
    emptyContentLabel_->setText(text("panel.SymbolLookupDropDownForm.table.EmptyTableText"));
    emptyContentLabel_->hide();
    outlineView->viewport()->installEventFilter(this);
    outlineView->setSelectionMode(
        type == InstrumentLookupType::multiSelect    ? QAbstractItemView::ExtendedSelection
        : type == InstrumentLookupType::singleSelect ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::NoSelection);
    layout->addWidget(outlineView, 1);

    // The symbol info panel comes with its own package; the container stays empty.
    instrumentInfoContainer = new QWidget(this);
    instrumentInfoContainer->hide();
    layout->addWidget(instrumentInfoContainer);

    auto* bottom = new QHBoxLayout;
    selectAllCheckBtn = new QCheckBox(text("PropertiesVC.SelectAll"), this);
    selectAllCheckBtn->setTristate(true);
    selectAllCheckBtn->setVisible(type == InstrumentLookupType::checkBoxes);
    bottom->addWidget(selectAllCheckBtn);
    bottom->addStretch(1);
    addSymbolBtn = new QPushButton(this);
    addSymbolBtn->setObjectName("SymbolLookupAddBtn");
    addSymbolBtn->setVisible(type != InstrumentLookupType::singleSelect);
    bottom->addWidget(addSymbolBtn);
    layout->addLayout(bottom);
    if (type == InstrumentLookupType::checkBoxes) {
        infoButton->hide();
    }

    const auto data = services_.dataCache;
    const auto user = data ? data->user.get() : nullptr;
    isUnfixedList = user && user->isUseUnfixedList;

    // Pickers: every entry selected; the delegate is set after the values, so building them rebuilds nothing.
    availableInstrumentTypeObjects_ = LookupInstrumentType::forInstrumentTypes(
        data ? data->availableInstrumentTypes.get() : std::set<KXInstrumentType>{},
        services_.futuresInsteadOfSpot);
    std::stable_sort(availableInstrumentTypeObjects_.begin(), availableInstrumentTypeObjects_.end(),
                     [](const auto* a, const auto* b) { return a->name() < b->name(); });
    SelectorObjects types;
    for (const auto* lookupType : availableInstrumentTypeObjects_) {
        types.push_back(std::make_shared<SelectorObject>(
            SelectorObject{std::string(lookupType->rawName()), lookupType->name(), true}));
    }
    SelectorObjects exchanges;
    for (const auto& name : data ? data->availableExchanges.get() : std::set<std::string>{}) {
        exchanges.push_back(std::make_shared<SelectorObject>(SelectorObject{name, name, true}));
    }
    for (auto [picker, values] :
         {std::pair{instrumentTypePicker, &types}, std::pair{exchangePicker, &exchanges}}) {
        picker->values = *values;
        picker->selectedKeys.clear();
        for (const auto& value : *values) {
            picker->selectedKeys.push_back(value->key);
        }
        picker->showCheckTable(*values);
        picker->setValues(*values);
        picker->setVisible(values->size() >= 2);
        picker->setDelegate(this);
    }

    controlTextInputTimer_ = new QTimer(this);
    controlTextInputTimer_->setSingleShot(true);
    controlTextInputTimer_->setInterval(kTextFilterPauseMs);
    connect(controlTextInputTimer_, &QTimer::timeout, this, [this] { textFilterTimerFired(); });
    connect(filterView->searchField(), &QLineEdit::textChanged, this,
            [this] { scheduleTextFilter(filterView->searchField()); });
    connect(expandExchanges, &QToolButton::clicked, this, [this] { expandFirstLevel(); });
    connect(expanTypes, &QToolButton::clicked, this, [this] { expandSecondLevel(); });
    connect(collapseAllButton, &QToolButton::clicked, this, [this] { collapseAll(); });
    connect(infoButton, &QToolButton::clicked, this, [this] {
        if (!services_.showSymbolInfo || selectedInstrumentIDs_.size() != 1 || !services_.dataCache) {
            return;
        }
        const auto symbols = services_.dataCache->symbolsDictionary.get();
        const auto symbol =
            symbols ? symbols->valueForKey(selectedInstrumentIDs_.begin()->symbolID()).value_or(nullptr)
                    : nullptr;
        if (symbol) {
            services_.showSymbolInfo(symbol, window());
        }
    });
    connect(addSymbolBtn, &QPushButton::clicked, this, [this] { addSymbolAction(); });
    connect(selectAllCheckBtn, &QCheckBox::clicked, this,
            [this] { selectAll(selectAllCheckBtn->checkState() != Qt::Unchecked); });
    connect(model_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { itemChanged(item); });
    connect(outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateSelectedInstruments(); });
    connect(outlineView, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { fillChildren(index); });
    connect(outlineView, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& index) { activated(index); });
}

InstrumentListRequestParams InstrumentLookupViewController::makeRequestParams() const {
    std::set<KXInstrumentType> types;
    if (instrumentTypePicker->values.size() == instrumentTypePicker->selectedKeys.size()) {
        for (const std::int8_t code : InstrumentListRequestParams::allInstrumentTypeCodes()) {
            types.insert(static_cast<KXInstrumentType>(code));
        }
    } else {
        for (const auto& key : instrumentTypePicker->selectedKeys) {
            for (const auto* lookupType : availableInstrumentTypeObjects_) {
                if (lookupType->rawName() == key) {
                    for (const KXInstrumentType each : instrumentTypes(lookupType->lookupInstrumentType)) {
                        types.insert(each);
                    }
                }
            }
        }
    }
    std::set<std::string> exchanges;
    if (exchangePicker->values.size() != exchangePicker->selectedKeys.size()) {
        exchanges.insert(exchangePicker->selectedKeys.begin(), exchangePicker->selectedKeys.end());
    }
    const InstrumentSearchSettings settings =
        services_.searchSettings ? services_.searchSettings() : InstrumentSearchSettings{};
    return InstrumentListRequestParams(upperCasedText(filterView->searchField()->text().toStdString()),
                                       std::move(types), std::move(exchanges), settings.seriesFormat,
                                       !settings.strikeFormatIsShort, settings.separator, true, false,
                                       std::nullopt, std::nullopt, true);
}

void InstrumentLookupViewController::fillTree(const Symbols& cacheSymbols, const Symbols& extraSymbols,
                                              const InstrumentListRequestParams& params) {
    const bool allExchanges = exchangePicker->values.size() == exchangePicker->selectedKeys.size();
    const bool allTypes = instrumentTypePicker->values.size() == instrumentTypePicker->selectedKeys.size();
    const std::string& text = params.searchText;
    const std::string upper = upperCasedText(text);
    const std::set<std::int64_t> visible =
        services_.visibleInstrumentGroups ? services_.visibleInstrumentGroups() : std::set<std::int64_t>{-1};
    const bool everyGroup = visible.contains(-1);
    const SymbolIDSet* checked = initCheckedSymbols_ ? &*initCheckedSymbols_ : nullptr;
    // A symbol without instrument, or without route under a route filter, is
    // not placed anywhere in the tree.
    const auto passesScope = [this](const SymbolInfo& symbol) {
        const Instrument* instrument = symbol.instrument().get();
        if (instrument == nullptr) {
            return false;
        }
        if (initRouteIDs_ && (!symbol.route() || !initRouteIDs_->contains(symbol.route()->quoteRouteID))) {
            return false;
        }
        return !initInstrumentGroupIDs_ ||
               initInstrumentGroupIDs_->contains(static_cast<std::int32_t>(instrument->instrumentGroupID));
    };
    for (const auto& symbol : extraSymbols) {
        if (!symbol || !passesScope(*symbol) || mainFilteredObject_->symbolIDs.contains(symbol->symbolID())) {
            continue;
        }
        // Options of a reply: the series placeholders always, the others
        // without a text or when they hold it.
        if (symbol->isOption() && symbol->fields().optionType != SymbolOptionType::option && !upper.empty() &&
            !symbolMatchesSearch(*symbol, upper)) {
            continue;
        }
        mainFilteredObject_->addSymbol(symbol, checked);
    }
    for (const auto& symbol : cacheSymbols) {
        if (!symbol || !passesScope(*symbol)) {
            continue;
        }
        const Instrument& instrument = *symbol->instrument();
        if (!allTypes &&
            (!params.instrumentTypeList || !params.instrumentTypeList->contains(instrument.type))) {
            continue;
        }
        if (!allExchanges && (!params.exchangeList || !params.exchangeList->contains(instrument.tradingEx))) {
            continue;
        }
        if (!upper.empty() && !symbolMatchesSearch(*symbol, upper)) {
            continue;
        }
        if (!everyGroup && !visible.contains(instrument.instrumentGroupID)) {
            continue;
        }
        if (mainFilteredObject_->symbolIDs.contains(symbol->symbolID())) {
            continue;
        }
        mainFilteredObject_->addSymbol(symbol, checked);
    }
}

namespace {

InstrumentLookupViewController::Symbols cacheSymbolsOf(const std::shared_ptr<DataCache>& data) {
    const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
    return symbols ? symbols->allValues() : InstrumentLookupViewController::Symbols{};
}

} // namespace

void InstrumentLookupViewController::openAfterFill(const std::string& searchText) {
    // A text opens what it found; without one the exchanges stand open.
    if (searchText.empty()) {
        expandFirstLevel();
    } else {
        expandRecursively(QModelIndex());
    }
}

void InstrumentLookupViewController::rebuildTree() {
    mainFilteredObject_ = std::make_unique<FilteredMainObject>(services_.dataCache.get(), delays_.get());
    const InstrumentListRequestParams params = makeRequestParams();
    searchText_ = params.searchText;
    selectedInstrumentIDs_.clear();
    if (!isUnfixedList) {
        fillTree(cacheSymbolsOf(services_.dataCache), {}, params);
        mainFilteredObject_->applyFilter(searchText_);
    }
    reloadOutline();
    openAfterFill(searchText_);
    if (type >= InstrumentLookupType::checkBoxes) {
        updateCheckState();
    } else {
        updateAddButton();
        revealSelectedSymbols();
    }
    if (isUnfixedList) {
        const bool exchangesChosen = !exchangePicker->selectedKeys.empty() ||
                                     exchangePicker->values.size() == exchangePicker->selectedKeys.size();
        if (exchangesChosen && params.instrumentTypeList && !params.instrumentTypeList->empty()) {
            requestInstrumentList(params);
        }
    }
}

void InstrumentLookupViewController::requestInstrumentList(const InstrumentListRequestParams& params) {
    lastRequestedParams_ = params;
    if (!services_.requestInstrumentList) {
        // Nothing to ask: the cache's symbols are all there is.
        applyInstrumentList({}, params);
        return;
    }
    if (requestInProcess_) {
        return;
    }
    setLoading(true);
    requestInProcess_ = true;
    QPointer<InstrumentLookupViewController> self(this);
    services_.requestInstrumentList(params, [self](const Symbols& symbols,
                                                   const InstrumentListRequestParams& answered,
                                                   const std::optional<std::string>&) {
        // Everything the reply touches is the main thread's; a closed lookup drops it.
        QMetaObject::invokeMethod(
            qApp,
            [self, symbols, answered] {
                if (self) {
                    self->handleListReply(symbols, answered);
                }
            },
            Qt::QueuedConnection);
    });
}

void InstrumentLookupViewController::handleListReply(const Symbols& symbols,
                                                     const InstrumentListRequestParams& params) {
    assertOnMainThread();
    if (!requestInProcess_) {
        // A reconnection freed the request; its late reply still merges when it is the latest.
        if (lastRequestedParams_ && *lastRequestedParams_ == params) {
            applyInstrumentList(symbols, params);
        }
        return;
    }
    requestInProcess_ = false;
    if (lastRequestedParams_ && *lastRequestedParams_ == params) {
        applyInstrumentList(symbols, params);
        setLoading(false);
        return;
    }
    // An outdated reply is dropped and the latest request is sent.
    if (lastRequestedParams_) {
        requestInstrumentList(*lastRequestedParams_);
    }
}

void InstrumentLookupViewController::applyInstrumentList(const Symbols& symbols,
                                                         const InstrumentListRequestParams& params) {
    fillTree(cacheSymbolsOf(services_.dataCache), symbols, params);
    mainFilteredObject_->applyFilter(params.searchText);
    if (type >= InstrumentLookupType::checkBoxes) {
        updateCheckState();
    }
    reloadOutline();
    openAfterFill(params.searchText);
    if (type < InstrumentLookupType::checkBoxes) {
        revealSelectedSymbols();
    }
}

void InstrumentLookupViewController::requestSeriesStrikes(FilteredOptionSeries& series) {
    if (!series.stub || !lastRequestedParams_ || !services_.loadOptionSeries) {
        return;
    }
    const auto& contractID = series.stub->fields().contractID;
    const auto instrument = series.stub->instrument();
    if (!contractID || !instrument) {
        return;
    }
    QPointer<InstrumentLookupViewController> self(this);
    services_.loadOptionSeries(*contractID, instrument, [self](const Symbols& symbols) {
        QMetaObject::invokeMethod(
            qApp,
            [self, symbols] {
                if (self) {
                    self->applySeriesStrikes(symbols);
                }
            },
            Qt::QueuedConnection);
    });
}

void InstrumentLookupViewController::applySeriesStrikes(const Symbols& symbols) {
    if (!lastRequestedParams_) {
        return;
    }
    // The strikes pass the cache's rules under the latest request's filters.
    fillTree(symbols, {}, *lastRequestedParams_);
    mainFilteredObject_->applyFilter(lastRequestedParams_->searchText);
    if (type >= InstrumentLookupType::checkBoxes) {
        updateCheckState();
    }
    reloadKeepingOpenRows();
}

void InstrumentLookupViewController::endOfReconnect() { requestInProcess_ = false; }

void InstrumentLookupViewController::scheduleTextFilter(QObject* textField) {
    textField_ = textField;
    controlTextInputTimer_->start();
}

void InstrumentLookupViewController::textFilterTimerFired() {
    controlTextInputTimer_->stop();
    if (textField_ == filterView->searchField()) {
        rebuildTree();
    }
}

void InstrumentLookupViewController::setLoading(bool loading) {
    isLoading_ = loading;
    emptyContentLabel_->setText(
        text(loading ? "chart.loadingData" : "panel.SymbolLookupDropDownForm.table.EmptyTableText"));
    updateEmptyContent();
}

void InstrumentLookupViewController::updateEmptyContent() {
    emptyContentLabel_->setGeometry(outlineView->viewport()->rect());
    emptyContentLabel_->setVisible(model_->rowCount() == 0);
}

void InstrumentLookupViewController::revealSelectedSymbols() {
    for (const auto& symbol : selectedSymbols_) {
        if (symbol) {
            revealSymbol(*symbol);
        }
    }
}

void InstrumentLookupViewController::revealSymbol(const SymbolInfo& symbol) {
    FilteredObject* node = mainFilteredObject_->nodeForSymbol(symbol);
    if (node == nullptr) {
        return;
    }
    std::vector<FilteredObject*> path;
    for (FilteredObject* step = node; step != nullptr && step != mainFilteredObject_.get();
         step = step->parent) {
        path.push_back(step);
    }
    std::reverse(path.begin(), path.end());
    // Down from the top, each node with a row is opened (which makes the
    // rows beneath it); a node without one (a type's only group) is passed.
    QModelIndex at;
    QModelIndex found;
    for (FilteredObject* step : path) {
        found = QModelIndex();
        for (int row = 0; row < model_->rowCount(at); ++row) {
            const QModelIndex child = model_->index(row, 0, at);
            if (child.data(kInstrumentNodeRole).value<void*>() == step) {
                found = child;
                break;
            }
        }
        if (!found.isValid()) {
            continue;
        }
        outlineView->expand(found);
        at = found;
    }
    if (!found.isValid()) {
        return;
    }
    outlineView->selectionModel()->select(found, QItemSelectionModel::Select);
    outlineView->scrollTo(found);
}

void InstrumentLookupViewController::applyColors() {
    const Colors& colors = Colors::shared();
    const bool dark = currentColorTheme() == ColorTheme::dark;
    if (QWidget* shown = window(); shown != this) {
        QPalette windowPalette = shown->palette();
        windowPalette.setColor(QPalette::Window, colors.windowsHeaderBackground());
        shown->setPalette(windowPalette);
    }
    QPalette own = palette();
    own.setColor(QPalette::Window, colors.windowsBackground());
    setPalette(own);
    setAutoFillBackground(true);
    QPalette outline = outlineView->palette();
    outline.setColor(QPalette::Base, colors.outlineViewBackgroundColor());
    outlineView->setPalette(outline);
    // A line border in the dark theme, a sunken bezel in the light one.
    outlineView->setFrameStyle(dark ? QFrame::Box | QFrame::Plain : QFrame::StyledPanel | QFrame::Sunken);
    QPalette button = addSymbolBtn->palette();
    button.setColor(QPalette::ButtonText, colors.textFieldTextColor());
    addSymbolBtn->setPalette(button);
    exchangePicker->changeColorTheme();
    instrumentTypePicker->changeColorTheme();
}

void InstrumentLookupViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        revealSelectedSymbols();
        applyColors();
    }
}

void InstrumentLookupViewController::appendChildren(QStandardItem& parent, FilteredObject& node, int depth) {
    for (FilteredObject* child : rowOf(node).children) {
        const NodeRow row = rowOf(*child);
        auto* item =
            new QStandardItem(row.description.isEmpty() ? row.name : row.name + "  " + row.description);
        item->setData(QVariant::fromValue(static_cast<void*>(child)), kInstrumentNodeRole);
        if (type >= InstrumentLookupType::checkBoxes) {
            item->setCheckable(true);
            item->setAutoTristate(false);
            item->setCheckState(checkMarkOf(*child));
        }
        parent.appendRow(item);
        // Exchanges and types are made at once; the rows below them when their parent opens.
        if (depth < 1) {
            appendChildren(*item, *child, depth + 1);
        } else if (!row.children.empty()) {
            item->appendRow(new QStandardItem());
        }
    }
}

void InstrumentLookupViewController::fillChildren(const QModelIndex& index) {
    if (!reloading_) {
        if (auto* series = dynamic_cast<FilteredOptionSeries*>(
                static_cast<FilteredObject*>(index.data(kInstrumentNodeRole).value<void*>()))) {
            requestSeriesStrikes(*series);
        }
    }
    QStandardItem* item = model_->itemFromIndex(index);
    if (item == nullptr || item->rowCount() != 1 || item->child(0)->data(kInstrumentNodeRole).isValid()) {
        return;
    }
    auto* node = static_cast<FilteredObject*>(item->data(kInstrumentNodeRole).value<void*>());
    if (node == nullptr) {
        return;
    }
    const bool wasReloading = reloading_;
    reloading_ = true;
    item->removeRow(0);
    appendChildren(*item, *node, 1);
    reloading_ = wasReloading;
}

void InstrumentLookupViewController::reloadOutline() {
    reloading_ = true;
    model_->clear();
    appendChildren(*model_->invisibleRootItem(), *mainFilteredObject_, 0);
    reloading_ = false;
    updateEmptyContent();
}

void InstrumentLookupViewController::reloadKeepingOpenRows() {
    std::unordered_set<const void*> open;
    const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex child = model_->index(row, 0, parent);
            if (outlineView->isExpanded(child)) {
                open.insert(child.data(kInstrumentNodeRole).value<void*>());
                collect(child);
            }
        }
    };
    collect(QModelIndex());
    reloadOutline();
    // Opening again makes no new strike requests: only the user's openings ask.
    const bool wasReloading = reloading_;
    reloading_ = true;
    const std::function<void(const QModelIndex&)> reopen = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex child = model_->index(row, 0, parent);
            if (open.contains(child.data(kInstrumentNodeRole).value<void*>())) {
                outlineView->expand(child);
                reopen(child);
            }
        }
    };
    reopen(QModelIndex());
    reloading_ = wasReloading;
}

void InstrumentLookupViewController::itemChanged(QStandardItem* item) {
    if (reloading_ || item == nullptr) {
        return;
    }
    auto* node = static_cast<FilteredObject*>(item->data(kInstrumentNodeRole).value<void*>());
    if (node == nullptr) {
        return;
    }
    node->setChecked(item->checkState() == Qt::Checked);
    updateCheckState();
    refreshCheckMarks(*model_->invisibleRootItem());
}

void InstrumentLookupViewController::selectAll(bool checked) {
    mainFilteredObject_->setChecked(checked);
    updateCheckState();
    refreshCheckMarks(*model_->invisibleRootItem());
}

void InstrumentLookupViewController::refreshCheckMarks(QStandardItem& parent) {
    // The rows made so far take their nodes' marks in place: open rows stay open.
    const bool wasReloading = reloading_;
    reloading_ = true;
    for (int row = 0; row < parent.rowCount(); ++row) {
        QStandardItem* item = parent.child(row);
        const auto* node =
            item != nullptr
                ? static_cast<const FilteredObject*>(item->data(kInstrumentNodeRole).value<void*>())
                : nullptr;
        if (node == nullptr) {
            continue;
        }
        const Qt::CheckState mark = checkMarkOf(*node);
        if (item->checkState() != mark) {
            item->setCheckState(mark);
        }
        refreshCheckMarks(*item);
    }
    reloading_ = wasReloading;
}

void InstrumentLookupViewController::updateCheckState() {
    DefaultInstrumentIDSet ids;
    mainFilteredObject_->recountElements(ids);
    selectedInstrumentIDs_ = std::move(ids);
    const CheckState state = mainFilteredObject_->checkState();
    selectAllCheckBtn->setCheckState(state == CheckState::on    ? Qt::Checked
                                     : state == CheckState::off ? Qt::Unchecked
                                                                : Qt::PartiallyChecked);
    updateAddButton();
}

bool InstrumentLookupViewController::isAllSelected() const {
    // Only an unfixed list asks the server for lists; with a fixed one "all" is never claimed.
    return isUnfixedList && exchangePicker->values.size() == exchangePicker->selectedKeys.size() &&
           instrumentTypePicker->values.size() == instrumentTypePicker->selectedKeys.size() &&
           searchText_.empty() &&
           mainFilteredObject_->elementsCount == mainFilteredObject_->checkedElementsCount;
}

void InstrumentLookupViewController::updateAddButton() {
    const QString title =
        text(type >= InstrumentLookupType::checkBoxes ? "AccountLookup.Select"
                                                      : "panel.SymbolLookupDropDownForm.Add");
    if (selectedInstrumentIDs_.empty()) {
        addSymbolBtn->setEnabled(false);
        addSymbolBtn->setText(title);
        return;
    }
    const QString count = type >= InstrumentLookupType::checkBoxes && isAllSelected()
                              ? text("PopupMultiCkeckBox.All")
                              : QString::number(selectedInstrumentIDs_.size());
    addSymbolBtn->setText(title + " [" + count + "]");
    addSymbolBtn->setEnabled(true);
}

void InstrumentLookupViewController::updateSelectedInstruments() {
    if (type >= InstrumentLookupType::checkBoxes) {
        return;
    }
    selectedInstrumentIDs_.clear();
    const auto symbols = services_.dataCache ? services_.dataCache->symbolsDictionary.get() : nullptr;
    for (const QModelIndex& index : outlineView->selectionModel()->selectedIndexes()) {
        const auto* node = static_cast<const FilteredObject*>(index.data(kInstrumentNodeRole).value<void*>());
        if (const SymbolIDSet* ids = symbolIDsOf(node)) {
            for (const SymbolID& id : *ids) {
                const auto symbol = symbols ? symbols->valueForKey(id).value_or(nullptr) : nullptr;
                selectedInstrumentIDs_.insert(DefaultInstrumentID(id, symbol && symbol->instrument()
                                                                          ? symbol->instrument()->instrumentID
                                                                          : id.instrumentID()));
            }
        }
    }
    infoButton->setEnabled(selectedInstrumentIDs_.size() == 1);
    updateAddButton();
}

std::unordered_set<SymbolID> InstrumentLookupViewController::resultSymbols() const {
    std::unordered_set<SymbolID> result;
    for (const auto& id : selectedInstrumentIDs_) {
        result.insert(id.symbolID());
    }
    return result;
}

void InstrumentLookupViewController::addSymbolAction() {
    const auto symbols = services_.dataCache ? services_.dataCache->symbolsDictionary.get() : nullptr;
    for (const auto& id : selectedInstrumentIDs_) {
        const bool known = symbols && symbols->valueForKey(id.symbolID()).value_or(nullptr) != nullptr;
        if (!known && services_.requestInstrument) {
            services_.requestInstrument(id.instrumentID());
        }
    }
    const auto result = resultSymbols();
    const bool all = isAllSelected();
    if (delegateObject_ && delegate_ != nullptr) {
        delegate_->didSelectSymbols(*this, result, all);
    }
    closeWindow();
}

void InstrumentLookupViewController::activated(const QModelIndex& index) {
    if (type >= InstrumentLookupType::checkBoxes) {
        return;
    }
    const auto* node = static_cast<const FilteredObject*>(index.data(kInstrumentNodeRole).value<void*>());
    const SymbolIDSet* ids = symbolIDsOf(node);
    if (ids == nullptr || ids->empty()) {
        return;
    }
    if (delegateObject_ && delegate_ != nullptr) {
        if (type == InstrumentLookupType::singleSelect && ids->size() == 1) {
            delegate_->didSelectSymbol(*this, *ids->begin());
        } else {
            delegate_->didSelectSymbols(*this, {ids->begin(), ids->end()}, false);
        }
    }
    closeWindow();
}

void InstrumentLookupViewController::expandFirstLevel() {
    // Exchanges open, everything beneath them closed.
    outlineView->collapseAll();
    for (int row = 0; row < model_->rowCount(); ++row) {
        outlineView->expand(model_->index(row, 0));
    }
}

void InstrumentLookupViewController::expandSecondLevel() {
    outlineView->collapseAll();
    outlineView->expandToDepth(0);
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex exchange = model_->index(row, 0);
        for (int child = 0; child < model_->rowCount(exchange); ++child) {
            outlineView->expand(model_->index(child, 0, exchange));
        }
    }
}

void InstrumentLookupViewController::collapseAll() { outlineView->collapseAll(); }

void InstrumentLookupViewController::expandRecursively(const QModelIndex& index) {
    const auto* node = static_cast<const FilteredObject*>(index.data(kInstrumentNodeRole).value<void*>());
    if (index.isValid()) {
        // A series whose strikes are not loaded stays closed; strikes and leaves do not open.
        if (const auto* series = dynamic_cast<const FilteredOptionSeries*>(node); series && series->stub) {
            return;
        }
        const auto* instrument = dynamic_cast<const FilteredInstrument*>(node);
        const auto* date = dynamic_cast<const FilteredExpirationDate*>(node);
        if (node == nullptr || dynamic_cast<const FilteredStrike*>(node) != nullptr ||
            (instrument != nullptr && !instrument->isExpandable) ||
            (date != nullptr && !date->isExpandable)) {
            return;
        }
        // Opening makes the rows beneath.
        outlineView->expand(index);
    }
    for (int row = 0; row < model_->rowCount(index); ++row) {
        expandRecursively(model_->index(row, 0, index));
    }
}

void InstrumentLookupViewController::filterDownArrowPressed() {
    if (model_->rowCount() == 0) {
        return;
    }
    outlineView->selectionModel()->select(model_->index(0, 0), QItemSelectionModel::ClearAndSelect);
    outlineView->setCurrentIndex(model_->index(0, 0));
    outlineView->setFocus();
}

void InstrumentLookupViewController::selectionChanged(CheckedPopUpButton&, const std::vector<std::string>&) {
    rebuildTree();
}

void InstrumentLookupViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes without an answer.
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool InstrumentLookupViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == outlineView->viewport() && event->type() == QEvent::Resize) {
        emptyContentLabel_->setGeometry(outlineView->viewport()->rect());
    }
    if (watched == filterView->searchField() && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        filterDownArrowPressed();
        return true;
    }
    if (watched == filterView->searchField() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InstrumentLookupViewController::closeWindow() {
    if (QWidget* shown = window(); shown != this) {
        shown->close();
    }
}

int InstrumentLookupViewController::runModal() {
    ModalWindowController controller(*this);
    controller.setWindowTitle(text("panel.SymbolLookupDropDownForm.title"));
    controller.setObjectName(controller.windowTitle() + "_windowID");
    controller.setAccessibleName(controller.objectName());
    return controller.runModal();
}

QString InstrumentLookupViewController::windowAccessibilityID() const {
    return window() == this ? QStringLiteral("_windowID") : window()->windowTitle() + "_windowID";
}

} // namespace quantelo
