/*
 * Shows a searchable tree of symbols and hands the chosen ones to a delegate. buildView makes the
 * widgets; rebuildTree then turns the pickers and the search field into request parameters, fills
 * mainFilteredObject_ from the cache, joined for an unfixed list by a server reply, and reloads
 * the outline. The outline calls back for rows, cells and heights, and configure fills each cell.
 * The outline holds plain node pointers and rowContents_ is keyed by them, so both must be renewed
 * when the tree is replaced. Replies are applied on the main queue.
 */
#include "lookup/window/InstrumentLookupViewController.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/SelectorObject.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/Font.h"
#include "controls/views/UIUtils.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/highlight/SearchTextHighlight.h"
#include "lookup/suggest/InstrumentSuggestions.h"
#include "lookup/tree/InstrumentAttributedTextCellView.h"
#include "lookup/tree/LookupInstrumentTypeCell.h"
#include "lookup/tree/QuoteDelaySource.h"
#include "messages/LogonMessage.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "protocol/DemoSymbolID.h"
#include "session/connection/SessionNotification.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "workspace/containers/ModalWindowController.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace quantelo {

// What a two-line row shows of its node, apart from the states that change
// while the tree stays (check box, progress, delay).
struct LookupRowContent {
    // The type's plate and its text; none for a row without a known type.
    const LookupInstrumentType* plate = nullptr;
    QString plateText;
    HighlightedText name;
    // Empty when none of the row's candidates gives a description.
    std::optional<HighlightedText> description;
    QString exchange;
    // A group's or a series' row shows no flag, nor does one without a country.
    bool flagShown = false;
    // Empty for a country without a code; flagShown may still be true then, as it follows the
    // country id alone.
    QPixmap flag;
};

namespace {

// The wait after the last change of the search text before the tree is built again.
// scheduleTextFilter restarts it, so changes at 0, 300 and 600 ms give one rebuild at 1100 ms.
constexpr int kTextFilterPauseMs = 500;
// The identifiers name the kinds of cell: outlineViewForItem chooses the cell to build by them,
// and outlineCellKind returns them so that a kept cell goes to a row of its own kind.
constexpr const char* kExchangeCellIdentifier = "instrumentBoldTextField";
constexpr const char* kPlainCellIdentifier = "textIdentifier";

QString text(const char* key) { return QString::fromStdString(localized(key)); }

// Every item handed to the outline is a node of this tree, so the cast needs no test. A null item,
// which stands for the root, stays null.
FilteredObject* nodeOf(OutlineItem item) { return static_cast<FilteredObject*>(item); }

// The symbols a node stands for.
const SymbolIDSet* symbolIDsOf(const FilteredObject* node) {
    // The result points into the node and ends with it, so a caller that goes on after the tree
    // may have changed must copy it, as outlineDoubleClicked does. The root gives nullptr.
    if (const auto* n = filteredNodeAs<FilteredExchange>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = filteredNodeAs<FilteredInstrumentType>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = filteredNodeAs<FilteredInstrumentGroup>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = filteredNodeAs<FilteredInstrument>(node)) {
        return &n->symbolIDs.set();
    }
    if (const auto* n = filteredNodeAs<FilteredExpirationDate>(node)) {
        return &n->symbolIDs;
    }
    if (const auto* n = filteredNodeAs<FilteredOptionSeries>(node)) {
        return &n->symbolIDs;
    }
    if (const auto* n = filteredNodeAs<FilteredStrike>(node)) {
        return &n->symbolIDs;
    }
    return nullptr;
}

// The group whose instruments a type shows directly: its only one.
FilteredInstrumentGroup* onlyGroupOf(const FilteredInstrumentType& type) {
    // Tested on the dictionary of groups and not on the sorted list. displayChildCount and
    // displayChild both ask here, so they agree on which list a type shows.
    return type.instrumentGroupDictionary.size() == 1 ? type.instrumentGroupDictionary.begin()->second.get()
                                                      : nullptr;
}

// The display list of a node as the outline shows it; nullptr items stand
// for none. Counts are the lists' lengths, so an index never runs past them.
template <typename T>
FilteredObject* at(const std::vector<T*>& list, int index) {
    // Without the first test an index of -1 would pass the second one and turn into a huge
    // position in the cast.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

// Each branch must pick the same list as its twin in displayChild: a larger count here would make
// the outline ask for rows that come back as nullptr. A strike has no branch and so no children.
int displayChildCount(FilteredObject* node) {
    if (auto* n = filteredNodeAs<FilteredMainObject>(node)) {
        return static_cast<int>(n->sortedArray.size());
    }
    if (auto* n = filteredNodeAs<FilteredExchange>(node)) {
        return static_cast<int>(n->sortedArray.size());
    }
    if (auto* n = filteredNodeAs<FilteredInstrumentType>(node)) {
        // A type with one group skips the group's level: if that group lists 40 instruments, the
        // type has 40 rows beneath it and the group has no row.
        const FilteredInstrumentGroup* only = onlyGroupOf(*n);
        return static_cast<int>(only ? only->sortedArray.size() : n->sortedArray.size());
    }
    if (auto* n = filteredNodeAs<FilteredInstrumentGroup>(node)) {
        return static_cast<int>(n->sortedArray.size());
    }
    if (auto* n = filteredNodeAs<FilteredInstrument>(node)) {
        // An instrument with expiration dates lists those, one without them lists sortedArrayOpt.
        // The choice looks at the dictionary, so an empty sortedArray alone does not switch to the
        // other list.
        return static_cast<int>(n->expDateDictionary.empty() ? n->sortedArrayOpt.size()
                                                             : n->sortedArray.size());
    }
    if (auto* n = filteredNodeAs<FilteredExpirationDate>(node)) {
        return static_cast<int>(n->sortedArray.size());
    }
    if (auto* n = filteredNodeAs<FilteredOptionSeries>(node)) {
        return static_cast<int>(n->sortedArray.size());
    }
    return 0;
}

// A child's parent link need not name the row above it: under a type with one group the children
// shown are the group's, and the group itself has no row. revealSymbol has to allow for that when
// it walks up the links.
FilteredObject* displayChild(FilteredObject* node, int index) {
    if (auto* n = filteredNodeAs<FilteredMainObject>(node)) {
        return at(n->sortedArray, index);
    }
    if (auto* n = filteredNodeAs<FilteredExchange>(node)) {
        return at(n->sortedArray, index);
    }
    if (auto* n = filteredNodeAs<FilteredInstrumentType>(node)) {
        const FilteredInstrumentGroup* only = onlyGroupOf(*n);
        return only ? at(only->sortedArray, index) : at(n->sortedArray, index);
    }
    if (auto* n = filteredNodeAs<FilteredInstrumentGroup>(node)) {
        return at(n->sortedArray, index);
    }
    if (auto* n = filteredNodeAs<FilteredInstrument>(node)) {
        return n->expDateDictionary.empty() ? at(n->sortedArrayOpt, index) : at(n->sortedArray, index);
    }
    if (auto* n = filteredNodeAs<FilteredExpirationDate>(node)) {
        return at(n->sortedArray, index);
    }
    if (auto* n = filteredNodeAs<FilteredOptionSeries>(node)) {
        return at(n->sortedArray, index);
    }
    return nullptr;
}

// The nodes that get the two-line cell. cellIdentifier, outlineHeightOfRow and configure all ask
// here, so a kind of node added to this list needs a branch in rowContentOf as well.
bool isAttributedNode(const FilteredObject* node) {
    return filteredNodeAs<FilteredInstrumentGroup>(node) || filteredNodeAs<FilteredInstrument>(node) ||
           filteredNodeAs<FilteredExpirationDate>(node) || filteredNodeAs<FilteredOptionSeries>(node) ||
           filteredNodeAs<FilteredStrike>(node);
}

// Asks the processor to bring a symbol's record, or an instrument's, into its
// caches ahead of its use (no effect on what is read).
void prefetchMemory(const void* object, std::size_t size) {
    // One request for each 64 bytes: an object of 200 bytes gets four, at offsets 0, 64, 128 and
    // 192.
    const auto* bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += 64) {
        __builtin_prefetch(bytes + offset);
    }
}

void prefetchSymbol(const SymbolInfo* symbol) {
    if (symbol != nullptr) {
        prefetchMemory(symbol, sizeof(SymbolInfo));
    }
}

void prefetchInstrument(const Instrument* instrument) {
    if (instrument != nullptr) {
        prefetchMemory(instrument, sizeof(Instrument));
    }
}

// The delays the client handed in, as the tree reads them.
class FunctionDelaySource final : public QuoteDelaySource {
public:
    // The function must not be empty, as quoteDelay calls it untested; delaySourceOf makes the
    // object only when there is one.
    explicit FunctionDelaySource(std::function<std::int64_t(const SymbolID&)> delay)
        : delay_(std::move(delay)) {}
    std::int64_t quoteDelay(const SymbolID& symbolID) const override { return delay_(symbolID); }

private:
    std::function<std::int64_t(const SymbolID&)> delay_;
};

// The function is copied into the source. Without a delay function the result is nullptr, and the
// tree is built with no source at all.
std::unique_ptr<QuoteDelaySource> delaySourceOf(const InstrumentLookupServices& services) {
    return services.quoteDelay ? std::make_unique<FunctionDelaySource>(services.quoteDelay) : nullptr;
}

// A box showing a node's state; a mixed box steps to on at the next click.
void showCheckState(QCheckBox& box, CheckState state) {
    if (state == CheckState::mixed) {
        box.setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Qt makes a box tristate when it is given the partial state. A kept cell may come from a
    // mixed row, so this is switched off again; otherwise a click on an unchecked box would step
    // to partial instead of checked.
    box.setTristate(false);
    box.setCheckState(state == CheckState::on ? Qt::Checked : Qt::Unchecked);
}

// "<name> (<count>) ": an exchange's or a type's row text.
QString countedName(const std::string& name, std::size_t count) {
    return QString::fromStdString(name) + " (" + QString::number(count) + ") ";
}

// The exchange cell: the check box and the exchange's name in bold.
InstrumentCellView* makeExchangeCell() {
    auto* cell = new InstrumentCellView;
    cell->setObjectName(QString::fromLatin1(kExchangeCellIdentifier));
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    cell->checkBox = new QCheckBox(cell);
    cell->checkBox->setObjectName(QStringLiteral("SymbolLookupExchangeCheckBox"));
    cell->checkBoxWidth = 18;
    auto* label = new QLabel(cell);
    // textFieldOf finds the label by this name, so the two strings must stay the same; otherwise
    // configure would leave the row without its text.
    label->setObjectName(QStringLiteral("SymbolLookupExchangeText"));
    label->setFont(Font::lookupSymbol());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(cell->checkBox);
    layout->addWidget(label, 1);
    // The cell is also the connection's context, so the connection ends with the cell and the
    // captured pointer is not used after that.
    QObject::connect(cell->checkBox, &QCheckBox::clicked, cell,
                     [cell] { cell->actionCheckBoxCellView(cell->checkBox); });
    return cell;
}

// A country's flag as the rows show it, made once per code (none: no picture).
QPixmap flagPixmap(const QString& code) {
    // Kept for the whole run and without a lock, as pixmaps belong to the GUI thread. A code whose
    // image is empty is kept too and so looked up once.
    static QHash<QString, QPixmap> made;
    if (code.isEmpty()) {
        return {};
    }
    auto found = made.find(code);
    if (found == made.end()) {
        found = made.insert(code, QPixmap::fromImage(namedImage(code)));
    }
    return *found;
}

// The flag of a country id (none, or one without a code: no picture); the
// rows of a list show a few countries over and over.
QPixmap countryFlagPixmap(std::optional<std::int32_t> country) {
    // A table by id in front of the one by code, so that a known id also skips the search for its
    // code. An id without a code is entered with its empty picture.
    static QHash<std::int32_t, QPixmap> made;
    if (!country) {
        return {};
    }
    auto found = made.find(*country);
    if (found == made.end()) {
        found = made.insert(*country, flagPixmap(UIUtils::countryCode(country)));
    }
    return *found;
}

// Gives nullptr for a cell of another kind, which configure tests for.
QLabel* textFieldOf(QWidget& cell) {
    return cell.findChild<QLabel*>(QStringLiteral("SymbolLookupExchangeText"));
}

// What a two-line row shows of its node, the search text highlighted.
LookupRowContent rowContentOf(FilteredObject* node, const QString& search) {
    // Passed in place of the search text where nothing is to be highlighted.
    const QString plain;
    const auto qtext = [](const std::optional<std::string>& value) {
        return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
    };
    // Set by the branch of the node's kind and read again below for the plate. It may stay empty,
    // so each use tests it first.
    SymbolPtr symbol;
    std::string name;
    bool nameHighlighted = false;
    // The description's candidates in order, each with the text it highlights.
    std::vector<std::pair<std::optional<QString>, QString>> descriptions;
    QString exchangeText;
    // No country: no flag shown.
    std::optional<std::int32_t> country;
    // A group's or a series' row shows no flag.
    bool groupRow = false;
    if (auto* group = filteredNodeAs<FilteredInstrumentGroup>(node)) {
        groupRow = true;
        symbol = group->symbol;
        name = group->name;
        nameHighlighted = true;
        descriptions.emplace_back(qtext(group->overview), search);
    } else if (auto* instrumentNode = filteredNodeAs<FilteredInstrument>(node)) {
        symbol = instrumentNode->symbol;
        name = instrumentNode->name;
        const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
        // An option's row speaks of the base instrument: its description, its exchange and its
        // country. Neither the name nor the description is highlighted here.
        if (symbol && symbol->isOption()) {
            descriptions.emplace_back(
                instrument ? qtext(instrument->baseInstrumentDescription()) : std::nullopt, plain);
            exchangeText = instrument
                               ? QString::fromStdString(instrument->baseInstrumentExchange().value_or(""))
                               : QString();
            country = instrument ? instrument->baseInstrumentCountryID() : std::nullopt;
        } else {
            nameHighlighted = true;
            // A future's description carries no highlight, though its name does.
            const bool futures = symbol && symbol->isFuturesOrFuturesCfd();
            descriptions.emplace_back(
                instrument ? std::optional<QString>(QString::fromStdString(instrument->overview))
                           : std::nullopt,
                futures ? plain : search);
            exchangeText = QString::fromStdString(instrumentNode->exchange);
            country = instrument ? instrument->countryID : std::nullopt;
        }
    } else if (auto* date = filteredNodeAs<FilteredExpirationDate>(node)) {
        symbol = date->symbol;
        name = date->name;
        const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
        if (symbol && symbol->isOption()) {
            // The underlier contract's overview is preferred; when there is none, the base
            // instrument's description stands in. Both make one candidate, so the loop below does
            // not choose between them.
            const auto underlier = symbol->underlierContract();
            const auto overview = underlier ? underlier->overview() : std::nullopt;
            descriptions.emplace_back(overview     ? qtext(overview)
                                      : instrument ? qtext(instrument->baseInstrumentDescription())
                                                   : std::nullopt,
                                      plain);
            exchangeText = instrument
                               ? QString::fromStdString(instrument->baseInstrumentExchange().value_or(""))
                               : QString();
            country = instrument ? instrument->baseInstrumentCountryID() : std::nullopt;
        } else {
            // Two candidates, the symbol's own overview and then the instrument's; the loop below
            // takes the first one that gives a description.
            descriptions.emplace_back(symbol ? qtext(symbol->overview()) : std::nullopt, search);
            descriptions.emplace_back(
                instrument ? std::optional<QString>(QString::fromStdString(instrument->overview))
                           : std::nullopt,
                search);
            exchangeText = instrument ? QString::fromStdString(instrument->tradingEx) : QString();
            country = instrument ? instrument->countryID : std::nullopt;
        }
    } else if (auto* series = filteredNodeAs<FilteredOptionSeries>(node)) {
        // Like a group's row, a series' row has no flag, and its exchange text stays empty because
        // this branch sets none.
        groupRow = true;
        symbol = series->symbol;
        name = series->name;
        const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
        descriptions.emplace_back(symbol ? qtext(symbol->fields().optionSeriesOverview) : std::nullopt,
                                  plain);
        descriptions.emplace_back(
            instrument ? std::optional<QString>(QString::fromStdString(instrument->overview)) : std::nullopt,
            plain);
    } else if (auto* strike = filteredNodeAs<FilteredStrike>(node)) {
        // Strikes have the longest list of candidates: the symbol's overview, the series'
        // overview, the instrument's overview. If the symbol has none of its own, the series' text
        // is shown before the instrument's is tried.
        symbol = strike->symbol;
        name = strike->name;
        nameHighlighted = true;
        const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
        descriptions.emplace_back(symbol ? qtext(symbol->overview()) : std::nullopt, search);
        descriptions.emplace_back(symbol ? qtext(symbol->fields().optionSeriesOverview) : std::nullopt,
                                  search);
        descriptions.emplace_back(
            instrument ? std::optional<QString>(QString::fromStdString(instrument->overview)) : std::nullopt,
            search);
        exchangeText = instrument ? QString::fromStdString(instrument->tradingEx) : QString();
        country = instrument ? instrument->countryID : std::nullopt;
    }
    LookupRowContent content;
    const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
    // The assignment is also the test. Without an instrument, or with a type that has no plate,
    // the pointer stays null and configure draws an empty white plate.
    if ((content.plate = LookupInstrumentType::forInstrumentType(
             instrument ? std::optional<KXInstrumentType>(instrument->type) : std::nullopt))) {
        content.plateText = text(content.plate->shortNameKey.c_str());
    }
    content.name = highlightedName(QString::fromStdString(name), nameHighlighted ? search : plain);
    content.name.truncatesTail = true;
    // A candidate for which highlightedDescription returns nothing leaves the description empty,
    // and the next one is tried; if all fail, the row has no description.
    for (const auto& [candidate, highlight] : descriptions) {
        if ((content.description = highlightedDescription(candidate, highlight))) {
            break;
        }
    }
    if (content.description) {
        content.description->truncatesTail = true;
    }
    content.exchange = std::move(exchangeText);
    content.flagShown = !groupRow && country.has_value();
    if (!groupRow) {
        content.flag = countryFlagPixmap(country);
    }
    return content;
}

} // namespace

struct InstrumentLookupViewController::RowContents {
    // The language and the face choice the texts were made in (-1: none yet).
    int language = -1;
    // 1 for the bundled face, 0 for another. configure compares this and the language with the
    // present ones and drops the rows and the tips when either differs.
    int bundledFace = -1;
    // Keyed by node: forgotten whenever the tree changes, so a key never
    // outlives its node.
    std::unordered_map<const FilteredObject*, LookupRowContent> rows;
    // The delay mark's tool tip by delay.
    QHash<std::int64_t, QString> delayTips;
};

// Must run before nodes are freed or take other symbols: a new node may get the address of a freed
// one and would then show the old row. A change of colours needs it too. The delay tips stay, as
// they do not depend on the nodes or the colours.
void InstrumentLookupViewController::forgetRowContents() {
    if (rowContents_) {
        rowContents_->rows.clear();
    }
}

// One function for the whole program, returned by reference so that a caller can set it.
// outlineDoubleClicked calls it for a single pick when there is no delegate; while it is empty,
// nobody is told.
std::function<void(const std::shared_ptr<const SymbolInfo>&)>&
InstrumentLookupViewController::delegatelessPick() {
    static std::function<void(const std::shared_ptr<const SymbolInfo>&)> registered;
    return registered;
}

// Leaves showSymbolInfo and futuresInsteadOfSpot at their defaults; a caller that wants them sets
// them on the result. While showSymbolInfo is empty, a click on the info button shows nothing.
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

// The tree takes the cache and the delay source as plain pointers, so services_ and delays_ must
// be set up before mainFilteredObject_ and outlive it. The first tree is empty and answers the
// outline from buildView on, until rebuildTree replaces it.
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
    // The observer holds a QPointer and does its work on the main queue, so a notification that
    // arrives while the lookup closes finds it gone and does nothing.
    if (services_.notifications) {
        QPointer<InstrumentLookupViewController> self(this);
        reconnectObserver_ = observe(services_.notifications, SessionNotification::endOfReconnect(),
                                     [self](const Notification&) {
                                         MainQueue::async([self] {
                                             if (self) {
                                                 self->endOfReconnect();
                                             }
                                         });
                                     });
    }
    // Comes last, as it reads the pickers and the search field that buildView makes.
    rebuildTree();
}

InstrumentLookupViewController::~InstrumentLookupViewController() {
    // A pending search pause must not fire into a lookup whose outline is already deleted.
    controlTextInputTimer_->stop();
    // The outline goes while the lookup still answers it as its delegate.
    delete outlineView;
    outlineView = nullptr;
}

// An object that does not implement the interface leaves delegate_ null and counts as no delegate.
// The callers test delegateObject_ together with delegate_, so the two are set together here.
void InstrumentLookupViewController::setDelegate(QObject* delegate) {
    delegateObject_ = delegate;
    delegate_ = dynamic_cast<InstrumentLookupViewControllerDelegate*>(delegate);
}

void InstrumentLookupViewController::buildView() {
    resize(560, 520);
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
    // The filter sees the field's keys before the field does: Down moves into the tree and Escape
    // closes the lookup.
    filterView->searchField()->installEventFilter(this);
    bar->addWidget(filterView, 1);
    // The button comes in as a reference to the member, so one call both makes the button and
    // stores it.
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

    outlineView = new KXOutlineView(this);
    outlineView->setObjectName(QStringLiteral("SymbolLookupOutlineView"));
    // The cells set their own faces (the bold exchange, the highlighted names).
    outlineView->useNativeFont = true;
    QTreeView* tree = outlineView->outlineView();
    tree->setHeaderHidden(true);
    // In the check-box mode outlineShouldSelectItem refuses the rows, whatever selection mode is
    // set here.
    tree->setSelectionMode(type == InstrumentLookupType::singleSelect ? QAbstractItemView::SingleSelection
                                                                      : QAbstractItemView::ExtendedSelection);
    emptyContentLabel_ = outlineView->emptyContentView()->emptyLabel();
    emptyContentLabel_->setObjectName("SymbolLookupEmptyContent");
    emptyContentLabel_->setText(text("panel.SymbolLookupDropDownForm.table.EmptyTableText"));
    // From here on the outline may call the lookup back, so mainFilteredObject_ must already
    // exist.
    outlineView->setDelegate(this, this);
    layout->addWidget(outlineView, 1);

    // The symbol info panel comes with its own package; the container stays empty.
    instrumentInfoContainer = new QWidget(this);
    instrumentInfoContainer->hide();
    layout->addWidget(instrumentInfoContainer);

    auto* bottom = new QHBoxLayout;
    selectAllCheckBtn = new QCheckBox(text("PropertiesVC.SelectAll"), this);
    // The third state shows that a part of the symbols is checked. A click on the empty box steps
    // to partial, which is not unchecked, so selectAll gets true and updateCheckState then sets
    // the final state; a click on a checked box gives false.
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
    // Without a cache or a user the list counts as fixed: rebuildTree then fills the tree from the
    // cache alone and asks the server for no list.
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
        // rawName() is the key by which makeRequestParams finds the type again; name() is what the
        // picker shows.
        types.push_back(std::make_shared<SelectorObject>(
            SelectorObject{std::string(lookupType->rawName()), lookupType->name(), true}));
    }
    SelectorObjects exchanges;
    for (const auto& name : data ? data->availableExchanges.get() : std::set<std::string>{}) {
        exchanges.push_back(std::make_shared<SelectorObject>(SelectorObject{name, name, true}));
    }
    // The rest of the code takes equal counts of values and selected keys to mean "all", so every
    // key is entered here. An empty list meets that test too, 0 against 0. A picker with fewer
    // than two entries offers no choice and is hidden.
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
    // Shows something only when exactly one symbol is chosen and the cache's dictionary holds it;
    // in all other cases the click changes no more than the button's own pressed state.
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
    // Qt does not send clicked when setCheckState is called, so updateCheckState can set this box
    // without starting selectAll again.
    connect(selectAllCheckBtn, &QCheckBox::clicked, this,
            [this] { selectAll(selectAllCheckBtn->checkState() != Qt::Unchecked); });
    // outlineViewForItem gives cellEvents_ to the cells it builds, so this one observer hears the
    // boxes of all rows, whichever cells exist at the time.
    checkBoxObserver_ = observe(cellEvents_, InstrumentCellView::checkBoxEventNotification,
                                [this](const Notification&) { checkBoxDidChange(); });
}

// Reads the pickers, the field and the settings afresh at each call. The two lists treat "all"
// differently: all types are entered code by code, while all exchanges leave the set empty. An
// empty set of exchanges can therefore also mean that none is selected; fillTreeFrom and
// rebuildTree tell the two apart by the picker's counts.
InstrumentListRequestParams InstrumentLookupViewController::makeRequestParams() const {
    std::set<KXInstrumentType> types;
    if (instrumentTypePicker->values.size() == instrumentTypePicker->selectedKeys.size()) {
        for (const std::int8_t code : InstrumentListRequestParams::allInstrumentTypeCodes()) {
            types.insert(static_cast<KXInstrumentType>(code));
        }
    } else {
        // One picker entry may stand for several instrument types, and the set drops a type that
        // two entries share. A key that matches no available entry adds nothing.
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
    // The text is upper-cased here, so searchText_, the request and the tests against the cache
    // all use the same form, and "ab" and "AB" ask for the same thing.
    return InstrumentListRequestParams(upperCasedText(filterView->searchField()->text().toStdString()),
                                       std::move(types), std::move(exchanges), settings.seriesFormat,
                                       !settings.strikeFormatIsShort, settings.separator, true, false,
                                       std::nullopt, std::nullopt, true);
}

// Puts a plain list under the same rules as the cache. Each symbol is passed with false, since
// nothing shows that the list holds an id only once, and fillTreeFrom then looks up each id before
// it adds the symbol.
void InstrumentLookupViewController::fillTree(const Symbols& cacheSymbols, const Symbols& extraSymbols,
                                              const InstrumentListRequestParams& params) {
    fillTreeFrom(
        [&cacheSymbols](const std::function<void(const SymbolPtr&, bool)>& visit) {
            for (const auto& symbol : cacheSymbols) {
                visit(symbol, false);
            }
        },
        extraSymbols, params);
}

void InstrumentLookupViewController::fillTreeFromCache(const Symbols& extraSymbols,
                                                       const InstrumentListRequestParams& params) {
    // Without a cache the visit ends at once, and extraSymbols alone reach the tree.
    const auto symbols = services_.dataCache ? services_.dataCache->symbolsDictionary.get() : nullptr;
    fillTreeFrom(
        [&symbols](const std::function<void(const SymbolPtr&, bool)>& visit) {
            if (!symbols) {
                return;
            }
            // Read in place: a copy of every symbol costs more than the
            // tests that keep a few of them.
            symbols->read([&visit](const auto& map) {
                for (const auto& [id, symbol] : map) {
                    // Tells that the symbol is stored under its own id. The keys of a map differ
                    // from each other, so symbols that all carry this flag have distinct ids. The
                    // null test comes first, as the comparison reads the symbol.
                    visit(symbol, symbol && symbol->symbolID() == id);
                }
            });
        },
        extraSymbols, params);
}

// Adds to the tree and removes nothing, so a reply merges into what is there. extraSymbols go
// first and are not tested against the pickers or the visible groups; the symbols from
// cacheSymbols pass through all the filters. The callers must run applyFilter and reload the
// outline afterwards.
void InstrumentLookupViewController::fillTreeFrom(
    const std::function<void(const std::function<void(const SymbolPtr&, bool)>&)>& cacheSymbols,
    const Symbols& extraSymbols, const InstrumentListRequestParams& params) {
    // The nodes may take other symbols: their rows are worked out again.
    forgetRowContents();
    // Equal counts mean that everything is selected. The matching test below is then skipped, so a
    // symbol whose type or exchange the picker does not list still comes through.
    const bool allExchanges = exchangePicker->values.size() == exchangePicker->selectedKeys.size();
    const bool allTypes = instrumentTypePicker->values.size() == instrumentTypePicker->selectedKeys.size();
    const std::string& text = params.searchText;
    const std::string upper = upperCasedText(text);
    // The value -1 in the set stands for every group, and without a service the set is just that.
    const std::set<std::int64_t> visible =
        services_.visibleInstrumentGroups ? services_.visibleInstrumentGroups() : std::set<std::int64_t>{-1};
    const bool everyGroup = visible.contains(-1);
    // A null pointer keeps a missing set apart from an empty one.
    const SymbolIDSet* checked = initCheckedSymbols_ ? &*initCheckedSymbols_ : nullptr;
    // A symbol without instrument, or without route under a route filter, is
    // not placed anywhere in the tree.
    const auto passesScope = [this](const SymbolInfo& symbol) {
        const Instrument* instrument = symbol.instrument().get();
        if (instrument == nullptr) {
            return false;
        }
        // A filter that was not given lets every symbol pass, while one that was given but is
        // empty lets none pass. The group filter below works the same way.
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
    // The cache's symbols that pass the filters, in the cache's order; they
    // join the tree once the cache is left. Into a tree that holds no id yet,
    // symbols of distinct ids need not be looked up among those added.
    Symbols kept;
    // Read after extraSymbols have been added: once one of them is in the tree, the cache may
    // bring the same id again, and each id has to be looked up.
    bool keptDistinct = mainFilteredObject_->symbolIDs.empty();
    cacheSymbols([&](const SymbolPtr& symbol, bool ownKey) {
        if (!symbol || !passesScope(*symbol)) {
            return;
        }
        const Instrument& instrument = *symbol->instrument();
        // Once the picker is not on "all", a missing list drops the symbol just as a list without
        // its type does. With no type selected, no cached symbol is kept. The exchange test
        // follows the same rule.
        if (!allTypes &&
            (!params.instrumentTypeList || !params.instrumentTypeList->contains(instrument.type))) {
            return;
        }
        if (!allExchanges && (!params.exchangeList || !params.exchangeList->contains(instrument.tradingEx))) {
            return;
        }
        if (!upper.empty() && !symbolMatchesSearch(*symbol, upper)) {
            return;
        }
        if (!everyGroup && !visible.contains(instrument.instrumentGroupID)) {
            return;
        }
        // The copied pointer keeps the symbol alive after the cache is left, even if the cache
        // drops it meanwhile.
        kept.push_back(symbol);
        // One symbol under a key that is not its own id ends the shortcut for the whole list, as
        // its id may equal that of another one.
        keptDistinct = keptDistinct && ownKey;
    });
    if (!keptDistinct) {
        mainFilteredObject_->symbolIDs.reserve(kept.size());
    }
    // The kept symbols left the processor's caches while the rest of the
    // cache was read: each is fetched a few symbols ahead of its turn, so
    // the tree does not wait for memory on every symbol it adds.
    constexpr std::size_t kSymbolsAhead = 4;
    // Starts the first four; the loop then stays four ahead. With 10 kept symbols, step 0 fetches
    // number 4, step 5 fetches number 9 and the last four steps fetch none.
    for (std::size_t i = 0; i < std::min(kSymbolsAhead, kept.size()); ++i) {
        prefetchSymbol(kept[i].get());
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i + kSymbolsAhead < kept.size()) {
            prefetchSymbol(kept[i + kSymbolsAhead].get());
        }
        // The instrument is reached by reading its symbol, so it is fetched just one step ahead;
        // that symbol was itself asked for up to three steps earlier.
        if (i + 1 < kept.size() && kept[i + 1]) {
            prefetchInstrument(kept[i + 1]->instrument().get());
        }
        // Taken out of the list, so its count drops while the symbol is at hand.
        const SymbolPtr symbol = std::move(kept[i]);
        // Of two symbols with one id the first stays. The id may also have come with extraSymbols
        // or with an earlier fill.
        if (!keptDistinct && mainFilteredObject_->symbolIDs.contains(symbol->symbolID())) {
            continue;
        }
        mainFilteredObject_->addSymbol(symbol, checked);
    }
}

// Must run after the outline has been reloaded, as both ways of opening walk the rows of its
// model.
void InstrumentLookupViewController::openAfterFill(const std::string& searchText) {
    // A text opens what it found; without one the exchanges stand open.
    if (searchText.empty()) {
        expandFirstLevel();
    } else {
        expandRecursively(QModelIndex());
    }
}

// Starts over after a change of the pickers or the text. The old nodes are freed here, so their
// kept rows go first, and the outline must be reloaded before anything uses an item it still
// holds. For a fixed list the cache gives the tree at once; for an unfixed one it stays empty
// until applyInstrumentList fills it.
void InstrumentLookupViewController::rebuildTree() {
    forgetRowContents();
    mainFilteredObject_ = std::make_unique<FilteredMainObject>(services_.dataCache.get(), delays_.get());
    const InstrumentListRequestParams params = makeRequestParams();
    searchText_ = params.searchText;
    shownSearchText_ = QString::fromStdString(searchText_);
    // Ids chosen in the old tree must not reach the button or the answer. updateCheckState or a
    // new selection fills the set again.
    selectedInstrumentIDs_.clear();
    if (!isUnfixedList) {
        fillTreeFromCache({}, params);
        mainFilteredObject_->applyFilter(searchText_);
    }
    reloadOutline();
    openAfterFill(searchText_);
    // The order of the enumeration counts: checkBoxes and any value after it work with boxes, the
    // values before it with selected rows.
    if (type >= InstrumentLookupType::checkBoxes) {
        updateCheckState();
    } else {
        updateAddButton();
        revealSelectedSymbols();
    }
    if (isUnfixedList) {
        // With some exchange selected the request goes out; with five offered and none selected it
        // does not; with none offered at all, 0 against 0, it does.
        const bool exchangesChosen = !exchangePicker->selectedKeys.empty() ||
                                     exchangePicker->values.size() == exchangePicker->selectedKeys.size();
        if (exchangesChosen && params.instrumentTypeList && !params.instrumentTypeList->empty()) {
            requestInstrumentList(params);
        }
    }
}

// At most one request is marked as running. The parameters are noted before that test, so a call
// made meanwhile sends nothing but is not lost. If "A" is sent and "AB" is noted, the reply to "A"
// no longer matches, so handleListReply drops it and sends "AB".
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
    // The queued call takes copies of the symbols and the parameters, as the references need not
    // outlive the callback.
    services_.requestInstrumentList(params, [self](const Symbols& symbols,
                                                   const InstrumentListRequestParams& answered,
                                                   const std::optional<std::string>&) {
        // Everything the reply touches is the main thread's; a closed lookup drops it.
        MainQueue::async([self, symbols, answered] {
            if (self) {
                self->handleListReply(symbols, answered);
            }
        });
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
    // Must be cleared before the outdated case below, where requestInstrumentList would otherwise
    // just note the parameters and return without sending them.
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

// Works on the tree that is there and does not replace it; ids already present are skipped. The
// selected symbols are revealed last, because a row has to exist before it can be opened or
// selected.
void InstrumentLookupViewController::applyInstrumentList(const Symbols& symbols,
                                                         const InstrumentListRequestParams& params) {
    fillTreeFromCache(symbols, params);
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

// Asks for the strikes of a series that so far holds its stub. applySeriesStrikes filters the
// answer by lastRequestedParams_, so without them there is no point in asking. rebuildTree brings
// them about for an unfixed list only, which means that opening a series of a fixed list sends
// nothing.
void InstrumentLookupViewController::requestSeriesStrikes(FilteredOptionSeries& series) {
    if (!series.stub || !lastRequestedParams_ || !services_.loadOptionSeries) {
        return;
    }
    const auto& contractID = series.stub->fields().contractID;
    const auto instrument = series.stub->instrument();
    if (!contractID || !instrument) {
        return;
    }
    // The answer is tied to the lookup and not to the series, whose node a rebuild may have freed
    // by the time it arrives.
    QPointer<InstrumentLookupViewController> self(this);
    services_.loadOptionSeries(*contractID, instrument, [self](const Symbols& symbols) {
        MainQueue::async([self, symbols] {
            if (self) {
                self->applySeriesStrikes(symbols);
            }
        });
    });
}

// Adds the strikes to the live tree instead of building a new one, because reloadKeepingOpenRows
// goes on using the node pointers it collects before the reload.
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

// Frees the way for a new request and sends nothing itself. A reply to the old request that still
// arrives is taken by handleListReply as a late one.
void InstrumentLookupViewController::endOfReconnect() { requestInProcess_ = false; }

// The field is noted for textFilterTimerFired, which rebuilds the tree only if it was the search
// field. Starting a running timer begins its pause anew.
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

// Changes the text and the state of the cover for an empty tree, and then has the outline decide
// again whether to show it, since no row has changed that would make it do so.
void InstrumentLookupViewController::setLoading(bool loading) {
    isLoading_ = loading;
    emptyContentLabel_->setText(
        text(loading ? "chart.loadingData" : "panel.SymbolLookupDropDownForm.table.EmptyTableText"));
    outlineView->emptyContentView()->setLoading(loading);
    updateEmptyContent();
}

void InstrumentLookupViewController::updateEmptyContent() {
    // The outline puts its cover up or down whenever the top level is asked.
    outlineView->outlineView()->model()->rowCount({});
}

// A symbol that the filters left out has no node, and revealSymbol passes over it. rebuildTree,
// applyInstrumentList and showEvent all call this, as the rows may come later than the lookup.
void InstrumentLookupViewController::revealSelectedSymbols() {
    for (const auto& symbol : selectedSymbols_) {
        if (symbol) {
            revealSymbol(*symbol);
        }
    }
}

// Follows the parent links up from the symbol's node, turns the path round and opens it from the
// top, so that each row exists when its turn comes. The root has no row and ends the walk.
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
    // Down from the top, each node with a row is opened (which asks for the
    // rows beneath it); a node without one (a type's only group) is passed.
    const bool wasReloading = reloading_;
    // While this is set, outlineItemDidExpand returns at once, so revealing a symbol requests no
    // strikes. Afterwards the earlier value is put back rather than false, as a caller may have
    // set it.
    reloading_ = true;
    for (FilteredObject* step : path) {
        outlineView->expandItem(step);
    }
    reloading_ = wasReloading;
    outlineView->selectItem(node);
}

// Runs at construction, at a change of theme and when the lookup is shown. As long as the lookup
// is its own window there is no outer window to colour, and that part is skipped.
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
    QPalette outline = outlineView->outlineView()->palette();
    outline.setColor(QPalette::Base, colors.outlineViewBackgroundColor());
    // The rows' plain texts inherit the theme's text colour.
    outline.setColor(QPalette::WindowText, colors.textFieldTextColor());
    outline.setColor(QPalette::Text, colors.textFieldTextColor());
    outlineView->outlineView()->setPalette(outline);
    // The highlighted texts carry their colours: the rows on screen are filled again.
    forgetRowContents();
    refillCellsOnScreen();
    // A line border in the dark theme, a sunken bezel in the light one.
    outlineView->outlineView()->setFrameStyle(dark ? QFrame::Box | QFrame::Plain
                                                   : QFrame::StyledPanel | QFrame::Sunken);
    QPalette button = addSymbolBtn->palette();
    button.setColor(QPalette::ButtonText, colors.textFieldTextColor());
    addSymbolBtn->setPalette(button);
    exchangePicker->changeColorTheme();
    instrumentTypePicker->changeColorTheme();
}

void InstrumentLookupViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored, and needs nothing here. On other shows the lookup may have been put into a window
    // since it was made, so the colours are applied again to reach that window.
    if (!event->spontaneous()) {
        revealSelectedSymbols();
        applyColors();
    }
}

// The outline's rows: the tree's nodes, asked for branch by branch.

const char* InstrumentLookupViewController::cellIdentifier(OutlineItem item) {
    const FilteredObject* node = nodeOf(item);
    if (filteredNodeAs<FilteredExchange>(node)) {
        return kExchangeCellIdentifier;
    }
    if (filteredNodeAs<FilteredInstrumentType>(node)) {
        return LookupInstrumentTypeCell::identifier;
    }
    if (isAttributedNode(node)) {
        return InstrumentAttributedTextCellView::identifier;
    }
    // Left for a node of no known row kind; configure writes nothing into the plain cell that goes
    // with it.
    return kPlainCellIdentifier;
}

// In the check-box mode the choice is made by the boxes alone, so no row may be selected.
bool InstrumentLookupViewController::outlineShouldSelectItem(KXOutlineView&, OutlineItem) {
    return type < InstrumentLookupType::checkBoxes;
}

void InstrumentLookupViewController::outlineSelectionDidChange(KXOutlineView&) {
    updateSelectedInstruments();
}

// A null item stands for the invisible root and is answered by the main object, here and in
// outlineChild.
int InstrumentLookupViewController::outlineNumberOfChildren(KXOutlineView&, OutlineItem item) {
    return displayChildCount(item == nullptr ? mainFilteredObject_.get() : nodeOf(item));
}

OutlineItem InstrumentLookupViewController::outlineChild(KXOutlineView&, int index, OutlineItem parent) {
    return displayChild(parent == nullptr ? mainFilteredObject_.get() : nodeOf(parent), index);
}

// Answers by kind and does not count children. A series must be expandable while it holds just its
// stub, since opening it is what requests the strikes. Instruments and dates carry their own flag,
// and strikes do not open.
bool InstrumentLookupViewController::outlineIsItemExpandable(KXOutlineView&, OutlineItem item) {
    const FilteredObject* node = nodeOf(item);
    if (filteredNodeAs<FilteredExchange>(node) || filteredNodeAs<FilteredInstrumentType>(node) ||
        filteredNodeAs<FilteredInstrumentGroup>(node) || filteredNodeAs<FilteredOptionSeries>(node)) {
        return true;
    }
    if (const auto* instrument = filteredNodeAs<FilteredInstrument>(node)) {
        return instrument->isExpandable;
    }
    if (const auto* date = filteredNodeAs<FilteredExpirationDate>(node)) {
        return date->isExpandable;
    }
    return false;
}

// Makes the cell without its content; outlineWillDisplayView fills it through configure. The
// identifiers are compared by their characters, as string_view does, and not by address.
QWidget* InstrumentLookupViewController::outlineViewForItem(KXOutlineView&, ColumnItem*, OutlineItem item) {
    const std::string_view identifier = cellIdentifier(item);
    InstrumentCellView* cell = nullptr;
    if (identifier == kExchangeCellIdentifier) {
        cell = makeExchangeCell();
    } else if (identifier == LookupInstrumentTypeCell::identifier) {
        cell = new LookupInstrumentTypeCell;
    } else if (identifier == InstrumentAttributedTextCellView::identifier) {
        cell = new InstrumentAttributedTextCellView;
    } else {
        auto* plain = new KXTableCellView;
        plain->setObjectName(QString::fromLatin1(kPlainCellIdentifier));
        auto* layout = new QHBoxLayout(plain);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(new QLabel(plain));
        return plain;
    }
    // The box's click is reported through this object, which checkBoxObserver_ watches; a cell
    // without it could not reach checkBoxDidChange.
    cell->notifications = cellEvents_;
    return cell;
}

std::string_view InstrumentLookupViewController::outlineCellKind(KXOutlineView&, ColumnItem*,
                                                                 OutlineItem item) {
    // Every cell is filled whole by configure: a kept one serves any row of its kind.
    return cellIdentifier(item);
}

void InstrumentLookupViewController::outlineWillDisplayView(KXOutlineView&, QWidget* cellView, ColumnItem*,
                                                            OutlineItem item) {
    configure(cellView, item);
}

bool InstrumentLookupViewController::outlineIsGroupItem(KXOutlineView&, OutlineItem) { return false; }

// Has to agree with cellIdentifier: exchanges and types have cells of one line, attributed nodes
// cells of two. Any other node gets no height.
double InstrumentLookupViewController::outlineHeightOfRow(KXOutlineView&, OutlineItem item) {
    const FilteredObject* node = nodeOf(item);
    if (filteredNodeAs<FilteredExchange>(node) || filteredNodeAs<FilteredInstrumentType>(node)) {
        return rowHeightCustom;
    }
    return isAttributedNode(node) ? rowHeightWide : 0;
}

void InstrumentLookupViewController::outlineItemDidExpand(KXOutlineView&, OutlineItem item) {
    // Set while a reload, the reopening of rows or revealSymbol is under way; an expansion during
    // those asks for no strikes.
    if (reloading_) {
        return;
    }
    if (auto* series = filteredNodeAs<FilteredOptionSeries>(nodeOf(item))) {
        requestSeriesStrikes(*series);
    }
}

void InstrumentLookupViewController::outlineDoubleClicked(KXOutlineView&, OutlineItem item) {
    if (type >= InstrumentLookupType::checkBoxes) {
        return;
    }
    const SymbolIDSet* found = symbolIDsOf(nodeOf(item));
    // A copy, so that the answer holds even if the delegate changes the tree while it is being
    // told.
    const SymbolIDSet ids = found ? *found : SymbolIDSet{};
    const bool hasDelegate = delegateObject_ && delegate_ != nullptr;
    // The single pick needs exactly one symbol under the row. In the single mode a row with none
    // or several goes on to the second branch, where the delegate gets the whole set.
    if (type == InstrumentLookupType::singleSelect && ids.size() == 1) {
        if (hasDelegate) {
            delegate_->didSelectSymbol(*this, *ids.begin());
        } else if (const auto& pick = delegatelessPick(); pick && services_.dataCache) {
            // The registered function takes the symbol itself, so the id has to be found in the
            // cache. If it is not there nobody is told, and the window closes all the same.
            const auto symbols = services_.dataCache->symbolsDictionary.get();
            if (auto symbol = symbols ? symbols->valueForKey(*ids.begin()).value_or(nullptr) : nullptr) {
                pick(symbol);
            }
        }
    } else if (hasDelegate) {
        delegate_->didSelectSymbols(*this, {ids.begin(), ids.end()}, false);
    }
    closeWindow();
}

// The cells' content.

void InstrumentLookupViewController::configure(QWidget* view, OutlineItem item) {
    // The cell may have shown another row before, so a value that no branch sets here would stay
    // from that row. outlineWillDisplayView calls this for a row about to be shown,
    // refillCellsOnScreen for the visible ones.
    if (view == nullptr) {
        return;
    }
    FilteredObject* node = nodeOf(item);
    auto* cell = qobject_cast<InstrumentCellView*>(view);
    if (cell != nullptr) {
        // Emptied for every row and set again further down for a delayed one.
        cell->selectedImage = QImage();
        cell->image = QImage();
        if (!cell->toolTip().isEmpty()) {
            cell->setToolTip(QString());
        }
        if (node != nullptr) {
            // The cell gets a handle instead of the plain pointer, since cells may outlive the
            // nodes of a tree that has been replaced.
            cell->filteredObject = node->weakHandle();
        }
    }
    if (node == nullptr) {
        return;
    }
    const bool checkBoxes = type >= InstrumentLookupType::checkBoxes;
    // Outside the check-box mode a box has no room and does nothing.
    const auto checkBoxRule = [&](QCheckBox* box, int& width) {
        if (box == nullptr) {
            return;
        }
        if (checkBoxes) {
            // The window's colours, not the tree's: the box keeps its frame on a dark tree.
            box->setPalette(checkBoxPalette());
            showCheckState(*box, node->checkState());
            return;
        }
        // The width is the cell's own field, passed by reference: at 0 the cell's layout leaves no
        // gap where the box would be.
        width = 0;
        box->setEnabled(false);
        box->hide();
    };
    if (auto* exchange = filteredNodeAs<FilteredExchange>(node)) {
        if (QLabel* field = textFieldOf(*view)) {
            // The number counts the symbols under the exchange, not the rows beneath it.
            field->setText(countedName(exchange->name, exchange->symbolIDs.size()));
        }
        if (cell != nullptr) {
            checkBoxRule(cell->checkBox, cell->checkBoxWidth);
        }
        return;
    }
    if (auto* lookupType = filteredNodeAs<FilteredInstrumentType>(node)) {
        auto* typeCell = qobject_cast<LookupInstrumentTypeCell*>(view);
        if (typeCell == nullptr) {
            return;
        }
        checkBoxRule(typeCell->selectCheckBox, typeCell->selectCheckBoxWidth);
        if (lookupType->lookupInstrumentType != nullptr) {
            typeCell->instrumentTypeSign->setText(
                text(lookupType->lookupInstrumentType->shortNameKey.c_str()));
            typeCell->instrumentTypeSign->setBkgColor(lookupType->lookupInstrumentType->color);
        } else {
            // A kept cell shows no sign of an earlier row's type.
            typeCell->instrumentTypeSign->setText(QString());
            typeCell->instrumentTypeSign->setBkgColor(Qt::white);
        }
        typeCell->instrumentTypeText->setText(countedName(lookupType->name, lookupType->symbolIDs.size()));
        // checkBoxRule may just have set the box's room to 0, and no resize follows from that, so
        // the parts are placed again here.
        typeCell->layoutContent();
        return;
    }
    auto* row = qobject_cast<InstrumentAttributedTextCellView*>(view);
    if (row == nullptr || !isAttributedNode(node)) {
        return;
    }
    // Plate, name, description, exchange, flag, progress, delay mark, layout.
    if (!rowContents_) {
        rowContents_ = std::make_unique<RowContents>();
    }
    RowContents& kept = *rowContents_;
    // The texts are in the language and the faces of their day.
    if (const int language = AppLocale::current().rawValue(), bundled = Font::usesBundledFace() ? 1 : 0;
        kept.language != language || kept.bundledFace != bundled) {
        kept.rows.clear();
        kept.delayTips.clear();
        kept.language = language;
        kept.bundledFace = bundled;
    }
    // The reference taken below points into this table, so forgetRowContents must not run before
    // the cell is filled. The box, the progress and the delay are not kept and are read from the
    // node each time.
    auto found = kept.rows.find(node);
    if (found == kept.rows.end()) {
        found = kept.rows.emplace(node, rowContentOf(node, shownSearchText_)).first;
    }
    const LookupRowContent& content = found->second;
    std::int64_t delay = 0;
    // Only an instrument of an unfixed list waits for its content.
    bool progressHidden = true;
    // Instruments and dates carry a delay in their nodes; the other rows count as real time.
    if (const auto* instrumentNode = filteredNodeAs<FilteredInstrument>(node)) {
        progressHidden = !instrumentNode->isNonFixed;
        delay = instrumentNode->isDelayedQuotes;
    } else if (const auto* date = filteredNodeAs<FilteredExpirationDate>(node)) {
        delay = date->quoteDelay;
    }
    row->setIsProggresHidden(progressHidden);
    // A row of no known type shows the empty plate of a new cell, also in
    // a cell kept from another row.
    if (content.plate != nullptr) {
        row->showPlate(content.plateText, content.plate->color);
    } else {
        row->showPlate(QString(), Qt::white);
    }
    row->showName(content.name);
    row->showDescription(content.description);
    row->showExchange(content.exchange);
    row->showExchangeInk(Colors::shared().lookupExchangeTextColor());
    row->showFlag(content.flagShown, content.flag);
    // The smallest delay that is marked is 1. The pair of images is loaded at the first delayed
    // row and then used for all of them.
    if (delay >= 1) {
        if (delayMarks_.first.isNull() || delayMarks_.second.isNull()) {
            delayMarks_ = {namedImage(QStringLiteral("delayedQuotesIndicatorActive")),
                           namedImage(QStringLiteral("delayedQuotesIndicator"))};
        }
        row->selectedImage = delayMarks_.first;
        row->image = delayMarks_.second;
        auto tip = kept.delayTips.constFind(delay);
        // The tip is made once for each delay: for 15, the "%d" in the localized text becomes
        // "15".
        if (tip == kept.delayTips.constEnd()) {
            tip = kept.delayTips.insert(delay, QString::fromStdString(localized("delayedquotes.Tooltip.Text"))
                                                   .replace("%d", QString::number(delay)));
        }
        row->showDelayTip(*tip);
    } else {
        // A real-time row shows no mark, also in a cell that showed a delayed one.
        row->showDelayTip(QString());
    }
    // The mark shows the theme's image from here on.
    row->setBackgroundStyle(row->backgroundStyle());
    layoutInstrumentCell(*row, *node);
}

// Has to come after the texts are set, since the widths are measured from them and the layout then
// uses those widths.
void InstrumentLookupViewController::layoutInstrumentCell(InstrumentAttributedTextCellView& cell,
                                                          FilteredObject& node) {
    if (type >= InstrumentLookupType::checkBoxes) {
        if (cell.selectCheckBox) {
            cell.selectCheckBox->setPalette(checkBoxPalette());
            showCheckState(*cell.selectCheckBox, node.checkState());
        }
    } else if (QCheckBox* box = cell.selectCheckBox) {
        // A refilled row's box is already off and hidden: asked again, Qt
        // would only find that out.
        cell.selectCheckBoxWidth = 0;
        if (!box->testAttribute(Qt::WA_ForceDisabled)) {
            box->setEnabled(false);
        }
        if (!box->testAttribute(Qt::WA_WState_ExplicitShowHide) ||
            !box->testAttribute(Qt::WA_WState_Hidden)) {
            box->hide();
        }
    }
    // The name's exact width matters only when it may not fit or the
    // exchange takes more than its room; else a bound gives the same widths.
    const double exchangeWidth = cell.exchangeTextWidth();
    const double nameBound = cell.nameTextWidthBound();
    // With the name under maxNameWidth and the exchange within maxExchangeWidth,
    // instrumentCellWidths returns a result that does not contain the name's width, so the bound
    // serves as well as the exact figure. Past either limit the width is compared or subtracted
    // and has to be exact.
    const double nameWidth =
        nameBound < maxNameWidth && exchangeWidth <= maxExchangeWidth ? nameBound : cell.nameTextWidth();
    const InstrumentCellWidths widths = instrumentCellWidths(nameWidth, exchangeWidth);
    // Where the result has no width for a part, the cell keeps the one it has.
    cell.labelNameWidth = widths.name.value_or(cell.labelNameWidth);
    cell.labelExchangeWidth = widths.exchange.value_or(cell.labelExchangeWidth);
    cell.labelDescriptionWidth = widths.description;
    // The cell's accessible name is its name's text (the cell answers it).
    cell.layoutContent();
}

QPalette InstrumentLookupViewController::checkBoxPalette() const {
    // The style draws the box's frame a shade darker than the window colour,
    // which vanishes on the dark tree: there the frame comes from the text colour.
    QPalette own = palette();
    if (currentColorTheme() == ColorTheme::dark) {
        own.setColor(QPalette::Window, Colors::shared().textFieldTextColor());
    }
    return own;
}

// Shares the room of both limits between the name's width n and the exchange's width e. Were the
// limits 150 and 50, total would be 200: n 180 and e 30 give the name 170; n 60 and e 100 give the
// exchange its 100 and the description 100; n 60 and e 180 give the exchange 140, which is what
// the name leaves; n 200 and e 80 hold both at their limits.
InstrumentLookupViewController::InstrumentCellWidths
InstrumentLookupViewController::instrumentCellWidths(double n, double e) {
    const double total = maxNameWidth + maxExchangeWidth;
    if (n > maxNameWidth && e < maxExchangeWidth) {
        // The name takes the exchange's spare room.
        return {total - e, std::nullopt, total - e};
    }
    if (e > maxExchangeWidth && n < maxNameWidth) {
        const double exchange = std::min(total - n, e);
        return {std::nullopt, exchange, total - exchange};
    }
    if (n > maxNameWidth && e > maxExchangeWidth) {
        return {maxNameWidth, maxExchangeWidth, maxNameWidth};
    }
    // With both texts inside their limits, each part gets its full limit and the description gets
    // what the exchange's text leaves. With limits of 150 and 50 and e 30, that is 170.
    return {maxNameWidth, maxExchangeWidth, total - e};
}

void InstrumentLookupViewController::reloadOutline() {
    // Set for the length of the reload, so that a row opened in the course of it asks for no
    // strikes.
    reloading_ = true;
    outlineView->reloadData();
    reloading_ = false;
    updateEmptyContent();
}

// Goes down only into open rows, so an open row under a closed parent is not collected. A parent
// is entered before its children, and reloadKeepingOpenRows depends on that order.
std::vector<OutlineItem> InstrumentLookupViewController::openItems() const {
    std::vector<OutlineItem> open;
    QTreeView* tree = outlineView->outlineView();
    QAbstractItemModel* model = tree->model();
    const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex child = model->index(row, 0, parent);
            if (tree->isExpanded(child)) {
                open.push_back(outlineView->itemAtIndex(child));
                collect(child);
            }
        }
    };
    collect(QModelIndex());
    return open;
}

void InstrumentLookupViewController::reloadKeepingOpenRows() {
    // Items are node pointers and not model indexes, which may no longer hold after a reload. The
    // nodes stay as long as the tree itself is not replaced.
    const std::vector<OutlineItem> open = openItems();
    reloadOutline();
    // Opening again makes no new strike requests: only the user's openings ask.
    const bool wasReloading = reloading_;
    reloading_ = true;
    // Parents come before their children, so each row is on screen when it opens.
    for (OutlineItem item : open) {
        outlineView->expandItem(item);
    }
    reloading_ = wasReloading;
}

void InstrumentLookupViewController::checkBoxDidChange() {
    assertOnMainThread();
    updateCheckState();
    // The cells on screen take their nodes' states in place: the row whose box
    // was clicked is still in its click, and the open rows stay open.
    refillCellsOnScreen();
}

void InstrumentLookupViewController::refillCellsOnScreen() {
    // Starts with the row at the top left corner of the view and goes down until a row begins
    // below the bottom edge. An empty tree gives an invalid index and ends the loop at once. Rows
    // off the screen are left alone; configure fills them when they are displayed.
    QTreeView* tree = outlineView->outlineView();
    const int height = tree->viewport()->height();
    for (QModelIndex index = tree->indexAt(QPoint(1, 1));
         index.isValid() && tree->visualRect(index).top() < height; index = tree->indexBelow(index)) {
        const OutlineItem item = outlineView->itemAtIndex(index);
        if (QWidget* cell = outlineView->cellViewForItem(item)) {
            configure(cell, item);
        }
    }
}

void InstrumentLookupViewController::selectAll(bool checked) {
    // The nodes have to be set first, as checkBoxDidChange counts what they hold.
    mainFilteredObject_->setChecked(checked);
    checkBoxDidChange();
}

// Counts the tree anew and replaces selectedInstrumentIDs_ as a whole, so an id that is no longer
// checked cannot linger. updateAddButton comes last, because it shows the size of that set and
// compares the counts of the tree.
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

// A search text or a narrowed picker means that the tree holds just a part of the symbols. Even
// with every box checked the answer is then not "all", and the button shows a number.
bool InstrumentLookupViewController::isAllSelected() const {
    // Only an unfixed list asks the server for lists; with a fixed one "all" is never claimed.
    return isUnfixedList && exchangePicker->values.size() == exchangePicker->selectedKeys.size() &&
           instrumentTypePicker->values.size() == instrumentTypePicker->selectedKeys.size() &&
           searchText_.empty() &&
           mainFilteredObject_->elementsCount == mainFilteredObject_->checkedElementsCount;
}

// Reads selectedInstrumentIDs_, so it has to be called after each change of that set. Three ids
// put " [3]" behind the title; in the check-box mode the word for all takes the number's place
// when isAllSelected agrees. With nothing chosen the button is disabled and shows the bare title.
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

// Does for selected rows what updateCheckState does for boxes: it works out selectedInstrumentIDs_
// anew and then updates the button.
void InstrumentLookupViewController::updateSelectedInstruments() {
    if (type >= InstrumentLookupType::checkBoxes) {
        return;
    }
    // A set, so a symbol under two selected rows, such as an exchange and one of its types, counts
    // once.
    SymbolIDSet ids;
    for (OutlineItem item : outlineView->selectedItems()) {
        if (const SymbolIDSet* under = symbolIDsOf(nodeOf(item))) {
            ids.insert(under->begin(), under->end());
        }
    }
    const auto data = services_.dataCache;
    const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
    // Asked when the main dictionary does not hold an id. Without a cache both are empty, and
    // nothing ends up selected.
    const auto demo = data ? data->demoSymbols.get() : std::unordered_map<DemoSymbolID, SymbolPtr>{};
    DefaultInstrumentIDSet selected;
    for (const SymbolID& id : ids) {
        SymbolPtr symbol = symbols ? symbols->valueForKey(id).value_or(nullptr) : nullptr;
        if (!symbol) {
            const auto found = demo.find(DemoSymbolID(id, -1));
            symbol = found != demo.end() ? found->second : nullptr;
        }
        // An id for which no symbol with an instrument is found drops out, so the button may count
        // fewer than the selected rows hold.
        if (symbol && symbol->instrument()) {
            selected.insert(DefaultInstrumentID(symbol->symbolID(), symbol->instrument()->instrumentID));
        }
    }
    selectedInstrumentIDs_ = std::move(selected);
    if (selectedInstrumentIDs_.size() == 1) {
        infoButton->setEnabled(true);
        const DefaultInstrumentID& only = *selectedInstrumentIDs_.begin();
        selectedSymbolID_ = only.symbolID();
        const bool known = symbols && symbols->valueForKey(only.symbolID()).value_or(nullptr) != nullptr;
        // A symbol known only among the demo symbols is asked of the server.
        if (!known && services_.requestInstrument) {
            services_.requestInstrument(only.instrumentID());
        }
    } else {
        // With none or several chosen, the button stays enabled only while it is pressed in, which
        // still lets a click release it.
        infoButton->setEnabled(infoButton->isChecked());
    }
    updateAddButton();
}

// Reduces the pairs of symbol id and instrument id to symbol ids; two pairs with the same symbol
// become one entry.
std::unordered_set<SymbolID> InstrumentLookupViewController::resultSymbols() const {
    std::unordered_set<SymbolID> result;
    for (const auto& id : selectedInstrumentIDs_) {
        result.insert(id.symbolID());
    }
    return result;
}

// Requests the instruments whose symbols the cache lacks, tells the delegate and closes. It does
// not wait for those requests. The result and the flag are taken before the delegate runs, so
// nothing the delegate does to the lookup changes its answer. Without a delegate the window just
// closes.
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

void InstrumentLookupViewController::expandFirstLevel() {
    // Exchanges open, everything beneath them closed.
    QTreeView* tree = outlineView->outlineView();
    // Comes first, as a type left open deeper down would otherwise show its rows again as soon as
    // its exchange opens.
    tree->collapseAll();
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        tree->expand(tree->model()->index(row, 0));
    }
}

void InstrumentLookupViewController::expandSecondLevel() {
    QTreeView* tree = outlineView->outlineView();
    QAbstractItemModel* model = tree->model();
    // Begins like expandFirstLevel and goes one level further: with 2 exchanges of 3 types each, 8
    // rows are opened. Series lie deeper, so no strikes are requested.
    tree->collapseAll();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex exchange = model->index(row, 0);
        tree->expand(exchange);
        for (int child = 0; child < model->rowCount(exchange); ++child) {
            tree->expand(model->index(child, 0, exchange));
        }
    }
}

void InstrumentLookupViewController::collapseAll() { outlineView->outlineView()->collapseAll(); }

// An invalid index stands for the root. It has no row to open and is not entered in the list, but
// the walk goes on through its children, so openAfterFill reaches the whole tree with it.
void InstrumentLookupViewController::expandRecursively(const QModelIndex& index) {
    QAbstractItemModel* model = outlineView->outlineView()->model();
    // The rows to open, parents first, opened together with one layout: row
    // by row, each opening would make and drop the cells of the rows it
    // moves on and off the screen.
    std::vector<QModelIndex> rows;
    // Held in a std::function because the lambda calls itself. Where it returns early, everything
    // beneath that row is left out as well.
    const std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& at) {
        if (at.isValid()) {
            const FilteredObject* node = nodeOf(outlineView->itemAtIndex(at));
            // A series whose strikes are not loaded stays closed; strikes and leaves do not open.
            if (const auto* series = filteredNodeAs<FilteredOptionSeries>(node); series && series->stub) {
                return;
            }
            if (node == nullptr ||
                !outlineIsItemExpandable(*outlineView, const_cast<FilteredObject*>(node))) {
                return;
            }
            rows.push_back(at);
        }
        for (int row = 0; row < model->rowCount(at); ++row) {
            collect(model->index(row, 0, at));
        }
    };
    collect(index);
    outlineView->expandRows(rows);
}

// With an empty tree the focus stays in the search field. Otherwise the first row becomes the
// current one before the tree takes the focus, so the next arrow key moves on from there.
void InstrumentLookupViewController::filterDownArrowPressed() {
    QTreeView* tree = outlineView->outlineView();
    if (tree->model()->rowCount() == 0) {
        return;
    }
    const QModelIndex first = tree->model()->index(0, 0);
    tree->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->setCurrentIndex(first);
    tree->setFocus();
}

// A change in a picker rebuilds at once, without the pause that typing has. The arguments are not
// needed, since makeRequestParams reads the pickers itself.
void InstrumentLookupViewController::selectionChanged(CheckedPopUpButton&, const std::vector<std::string>&) {
    rebuildTree();
}

// Gets the keys that the focused child has not used up. Escape in the search field does not come
// this far, as eventFilter takes it.
void InstrumentLookupViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes without an answer.
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Down acts when the key is released, Escape when it is pressed. Returning true ends the event, so
// the field does not see it and Escape is not handled a second time by keyPressEvent.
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

// Closes the window around the lookup. When the lookup is its own window, the call does nothing.
void InstrumentLookupViewController::closeWindow() {
    if (QWidget* shown = window(); shown != this) {
        shown->close();
    }
}

int InstrumentLookupViewController::runModal() {
    // A local object, so its window lasts no longer than this call. Its object name is the title
    // with "_windowID" added, the same form that windowAccessibilityID gives.
    ModalWindowController controller(*this);
    controller.setWindowTitle(text("panel.SymbolLookupDropDownForm.title"));
    controller.setObjectName(controller.windowTitle() + "_windowID");
    controller.setAccessibleName(controller.objectName());
    return controller.runModal();
}

// Inside another window the id is that window's title plus "_windowID"; on its own the lookup
// gives the bare suffix. runModal sets a localized title, so there the id changes with the
// language.
QString InstrumentLookupViewController::windowAccessibilityID() const {
    return window() == this ? QStringLiteral("_windowID") : window()->windowTitle() + "_windowID";
}

} // namespace quantelo
