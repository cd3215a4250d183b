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
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/containers/ModalWindowController.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

constexpr int kTextFilterPauseMs = 500;
constexpr int kNodeRole = Qt::UserRole + 1;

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
    connect(controlTextInputTimer_, &QTimer::timeout, this, [this] { rebuildTree(); });
    connect(filterView->searchField(), &QLineEdit::textChanged, this,
            [this] { controlTextInputTimer_->start(); });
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

void InstrumentLookupViewController::fillTree() {
    const auto data = services_.dataCache;
    const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
    if (!symbols) {
        return;
    }
    const std::set<std::string> exchanges(exchangePicker->selectedKeys.begin(),
                                          exchangePicker->selectedKeys.end());
    const std::set<std::string> types(instrumentTypePicker->selectedKeys.begin(),
                                      instrumentTypePicker->selectedKeys.end());
    const SymbolIDSet* checked = initCheckedSymbols_ ? &*initCheckedSymbols_ : nullptr;
    for (const auto& symbol : symbols->allValues()) {
        if (!symbol || !symbol->instrument()) {
            continue;
        }
        const Instrument& instrument = *symbol->instrument();
        const LookupInstrumentType* lookupType =
            LookupInstrumentType::forInstrumentType(instrument.type, services_.futuresInsteadOfSpot);
        if (exchangePicker->values.size() > 0 && !exchanges.contains(instrument.tradingEx)) {
            continue;
        }
        if (lookupType != nullptr && instrumentTypePicker->values.size() > 0 &&
            !types.contains(std::string(lookupType->rawName()))) {
            continue;
        }
        if (initRouteIDs_ && (!symbol->route() || !initRouteIDs_->contains(symbol->route()->quoteRouteID))) {
            continue;
        }
        if (initInstrumentGroupIDs_ && !initInstrumentGroupIDs_->contains(instrument.instrumentGroupID)) {
            continue;
        }
        // The text narrows the tree: only symbols whose full name or
        // description holds it are added (applyFilter then ranks them).
        if (!searchText_.empty() && !symbolMatchesSearch(*symbol, searchText_)) {
            continue;
        }
        mainFilteredObject_->addSymbol(symbol, checked);
    }
}

void InstrumentLookupViewController::rebuildTree() {
    searchText_ = upperCasedText(filterView->searchField()->text().toStdString());
    mainFilteredObject_ = std::make_unique<FilteredMainObject>(services_.dataCache.get(), delays_.get());
    fillTree();
    mainFilteredObject_->applyFilter(searchText_);
    reloadOutline();
    // A text opens what it found; without one the exchanges stand open.
    if (searchText_.empty()) {
        expandFirstLevel();
    } else {
        expandRecursively(QModelIndex());
    }
    selectedInstrumentIDs_.clear();
    if (type >= InstrumentLookupType::checkBoxes) {
        updateCheckState();
    } else {
        updateAddButton();
        revealSelectedSymbols();
    }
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
            if (child.data(kNodeRole).value<void*>() == step) {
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
        item->setData(QVariant::fromValue(static_cast<void*>(child)), kNodeRole);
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
    QStandardItem* item = model_->itemFromIndex(index);
    if (item == nullptr || item->rowCount() != 1 || item->child(0)->data(kNodeRole).isValid()) {
        return;
    }
    auto* node = static_cast<FilteredObject*>(item->data(kNodeRole).value<void*>());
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
}

void InstrumentLookupViewController::itemChanged(QStandardItem* item) {
    if (reloading_ || item == nullptr) {
        return;
    }
    auto* node = static_cast<FilteredObject*>(item->data(kNodeRole).value<void*>());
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
        const auto* node = item != nullptr
                               ? static_cast<const FilteredObject*>(item->data(kNodeRole).value<void*>())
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
        const auto* node = static_cast<const FilteredObject*>(index.data(kNodeRole).value<void*>());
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
    const auto* node = static_cast<const FilteredObject*>(index.data(kNodeRole).value<void*>());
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
    const auto* node = static_cast<const FilteredObject*>(index.data(kNodeRole).value<void*>());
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
