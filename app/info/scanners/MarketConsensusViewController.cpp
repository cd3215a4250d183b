/*
 * Shows two ranked symbol lists, longs on the left and shorts on the right, for one chosen
 * consensus algorithm. A delivery crosses to the main thread through Receiver, replaces the stored
 * infos of its side and runs updateAlgorithmTabs(), which settles the chosen name and ends in
 * updateItems(). That step turns infos into items, sorts them and reloads a table only when
 * something changed. Items are shared by the per-symbol maps, the lists and the selections, so a
 * highlight set through one is seen through the others. Clicks arrive through the event filter,
 * and the menu commands act on the right-clicked item.
 */
#include "info/scanners/MarketConsensusViewController.h"

#include "accounts/Account.h"
#include "cache/AlgorithmDelegate.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "chart/panel/ChartPanelViewController.h"
#include "controls/tabs/ScrollUnderlinedButtonGroup.h"
#include "controls/tabs/UnderlinedButton.h"
#include "controls/views/ColoredView.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/MarketConsensusTableCellView.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDynProperty.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "theme/ThemedColor.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/PanelContext.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PanelScannerStore.h"
#include "workspace/panel/SymbolInfoPopupSlot.h"
#include "workspace/records/TableTestObject.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

PanelScannerStore& consensusScanners(const PanelContext& context) {
    // A context without scanners gets the shared empty store, so callers can subscribe and ask for
    // algorithms with no null check of their own.
    return context.scanners ? *context.scanners : PanelScannerStore::none();
}

QString consensusText(const char* key) { return QString::fromStdString(localized(key)); }

void setTitleColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

// The panel's receiver in the store (held weakly there): hands every
// delivery to the main thread, the panel held weakly.
class MarketConsensusViewController::Receiver final : public AlgorithmDelegate {
public:
    explicit Receiver(MarketConsensusViewController* panel) : panel_(panel) {}
    void algorithmInfosAdded(const Infos&, AlgorithmSubType) override {}
    void algorithmInfosChanged(const Infos& infos, AlgorithmSubType subType) override {
        // A copy of the rows, through the main queue: its hand-over is a lock
        // of ours, where Qt's event queue hands a closure over under locks a
        // race checker does not see.
        MainQueue::async([panel = panel_, infos, subType] {
            assertOnMainThread();
            // The panel may have been destroyed between the hand-over and this call. Since this
            // runs on the main thread, where the panel also dies, it can't vanish between the
            // check and the use.
            if (panel) {
                panel->didReceiveAlgorithmInfos(infos, subType);
            }
        });
    }
    void heatmapChanged(const std::shared_ptr<const HeatmapInfo>&) override {}

private:
    // Copied on the store's thread, dereferenced on the main thread only.
    const QPointer<MarketConsensusViewController> panel_;
};

// Builds the widgets only. The menus, the subscription and the first fill wait for viewDidLoad(),
// so menu(side) has nothing to return until then.
MarketConsensusViewController::MarketConsensusViewController(const PanelContext& context, Services services,
                                                             QWidget* parent)
    : BaseViewController(context, parent, std::string(kRegistryName)), services_(std::move(services)),
      topLongColor_(themedColor(ColorEntry::topLongDefaultColor)),
      topShortColor_(themedColor(ColorEntry::topShortDefaultColor)),
      longTableTestObject_(makeTestObject<TableTestObject>()),
      shortTableTestObject_(makeTestObject<TableTestObject>()), receiver_(std::make_shared<Receiver>(this)) {
    setObjectName(QString::fromLatin1(kRegistryName));
    identifierPanel = kIdentifier;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    underlindedScrollBack_ = new ColoredView(this);
    underlindedScrollBack_->setObjectName(
        QStringLiteral("MarketConsensusViewController_underlindedScrollBack_Id"));
    auto* tabRow = new QHBoxLayout(underlindedScrollBack_);
    tabRow->setContentsMargins(4, 0, 4, 0);
    scrollUnderlinedButtonGroup_ = new ScrollUnderlinedButtonGroup(underlindedScrollBack_);
    scrollUnderlinedButtonGroup_->setObjectName(
        QStringLiteral("MarketConsensusViewController_scrollUnderlinedButtonGroup_Id"));
    scrollUnderlinedButtonGroup_->setFixedHeight(30);
    tabRow->addWidget(scrollUnderlinedButtonGroup_);
    column->addWidget(underlindedScrollBack_);
    dividerHorizontalTop_ = new ColoredView(this);
    dividerHorizontalTop_->setObjectName(
        QStringLiteral("MarketConsensusViewController_dividerHorizontalTop_Id"));
    dividerHorizontalTop_->setFixedHeight(1);
    column->addWidget(dividerHorizontalTop_);

    auto* sides = new QHBoxLayout();
    sides->setSpacing(0);
    // Builds one half of the panel and stores its widgets through references to the left or right
    // members. Each call appends to the shared row, so the order of the calls below (longs,
    // divider, shorts) is the order on screen.
    const auto side = [this, sides](Side which) {
        const bool longs = which == Side::longs;
        const QString prefix = QStringLiteral("MarketConsensusViewController_");
        auto* box = new QVBoxLayout();
        box->setSpacing(0);
        ColoredView*& header = longs ? headerViewLeft_ : headerViewRight_;
        QLabel*& title = longs ? titleLeft_ : titleRight_;
        QTableView*& table = longs ? tableViewLeft_ : tableViewRight_;
        QStandardItemModel*& model = longs ? modelLeft_ : modelRight_;
        QLabel*& empty = longs ? longEmpty_ : shortEmpty_;
        header = new ColoredView(this);
        header->setObjectName(prefix + (longs ? "headerViewLeft_Id" : "headerViewRight_Id"));
        header->setFixedHeight(26);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(8, 0, 8, 0);
        title = new QLabel(header);
        title->setObjectName(prefix + (longs ? "titleLeft_Id" : "titleRight_Id"));
        headerRow->addWidget(title);
        box->addWidget(header);
        auto* divider = new ColoredView(this);
        divider->setObjectName(prefix + (longs ? "dividerHeaderLeft_Id" : "dividerHeaderRight_Id"));
        divider->setFixedHeight(1);
        divider->setBackgroundColor(Colors::shared().color(ColorEntry::tableGridColor));
        box->addWidget(divider);
        auto* stack = new QGridLayout();
        table = new QTableView(this);
        table->setObjectName(prefix + (longs ? "tableViewLeft_Id" : "tableViewRight_Id"));
        // The table is the model's parent, so the model goes when the table does. Its items carry
        // no text: the single column only gives each row an index to hang a cell widget on.
        model = new QStandardItemModel(0, 1, table);
        table->setModel(model);
        table->horizontalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(static_cast<int>(rowHeight));
        table->setShowGrid(false);
        table->setFrameShape(QFrame::NoFrame);
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The right press is handled in eventFilter(), which opens the menu itself; this policy
        // keeps Qt from also starting a context menu here or passing the request to the parent.
        table->setContextMenuPolicy(Qt::PreventContextMenu);
        // Catches presses beside or below the rows. The cell widgets cover the rows themselves and
        // get the same filter in reload().
        table->viewport()->installEventFilter(this);
        QPalette palette = table->palette();
        palette.setColor(QPalette::Base, Colors::shared().color(ColorEntry::tableBackgroundColor));
        table->setPalette(palette);
        empty = new QLabel(consensusText("panel.marketConsensus.placeholder.waitingForAData"), this);
        empty->setObjectName(QString::fromLatin1(longs ? "topLongEmptyLblID" : "topShortEmptyLblID"));
        empty->setAlignment(Qt::AlignCenter);
        // The label shares the table's grid cell and lies over it, so without this it would
        // swallow the presses meant for an empty table.
        empty->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(table, 0, 0);
        stack->addWidget(empty, 0, 0);
        box->addLayout(stack, 1);
        sides->addLayout(box, 1);
    };
    side(Side::longs);
    dividerVertical_ = new ColoredView(this);
    dividerVertical_->setObjectName(QStringLiteral("MarketConsensusViewController_dividerVertical_Id"));
    dividerVertical_->setFixedWidth(1);
    sides->addWidget(dividerVertical_);
    side(Side::shorts);
    column->addLayout(sides, 1);
}

MarketConsensusViewController::~MarketConsensusViewController() {
    // The observers go first, so that no further notification is taken on while the panel comes
    // apart. Closures already queued hold the panel weakly and do nothing once it is gone.
    observers_.clear();
    consensusScanners(panelContext()).unsubscribe(receiver_);
}

bool MarketConsensusViewController::registerIn(PanelRegistry& registry) {
    // The factories and the panels they make keep this bare pointer, so the registry must outlive
    // them. The chart panel is looked up by name only when a chart is asked for, so it may be
    // registered after this one.
    const PanelRegistry* source = &registry;
    const auto services = [source] {
        Services made;
        made.makeChart = [source] { return makePanelController(*source, "ChartPanelViewController"); };
        return made;
    };
    PanelFactory factory;
    factory.makeNew = [services](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<MarketConsensusViewController>(context, services());
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [services](const PanelContext& context,
                                const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<MarketConsensusViewController>(context, services()), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// Covers only the colours set on fixed widgets. The titles and rows take theirs from color(side)
// and configure(), so the theme callback has to refresh those separately.
void MarketConsensusViewController::applyThemeColors() {
    const Colors& colors = Colors::shared();
    underlindedScrollBack_->setBackgroundColor(colors.color(ColorEntry::mcSelectorBackground));
    for (ColoredView* line : {dividerVertical_, dividerHorizontalTop_}) {
        line->setBackgroundColor(colors.color(ColorEntry::tableGridColor));
    }
    for (ColoredView* header : {headerViewLeft_, headerViewRight_}) {
        header->setBackgroundColor(colors.color(ColorEntry::tableHeaderColor));
    }
}

void MarketConsensusViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    scrollUnderlinedButtonGroup_->setSelectionDelegate(this);
    applyThemeColors();
    // The rows are drawn again in the new theme's colours.
    ThemeFollower::follow(*this, [this] {
        applyThemeColors();
        for (Side side : {Side::longs, Side::shorts}) {
            setTitleColor(*title(side), color(side));
            reload(side);
        }
    });
    setTitleColor(*titleLeft_, color(Side::longs));
    titleLeft_->setText(consensusText("panel.marketConsensus.topLong"));
    headerViewLeft_->setToolTip(consensusText("panel.marketConsensus.topLong.tooltip"));
    setTitleColor(*titleRight_, color(Side::shorts));
    titleRight_->setText(consensusText("panel.marketConsensus.topShort"));
    headerViewRight_->setToolTip(consensusText("panel.marketConsensus.topShort.tooltip"));
    setName(consensusText(kIdentifier));

    // Works with whatever algorithms the store already knows; each later delivery settles the tabs
    // again.
    updateAlgorithmTabs();
    consensusScanners(panelContext()).subscribe(AlgorithmType::marketConsensus, receiver_);

    for (Side side : {Side::longs, Side::shorts}) {
        QMenu*& menu = side == Side::longs ? longMenu_ : shortMenu_;
        menu = new QMenu(this);
        // The lambda copies the menu pointer, so it must be made after the menu has been assigned;
        // made earlier, it would add its actions to a null menu.
        const auto add = [this, menu, side](const char* key,
                                            void (MarketConsensusViewController::*run)(Side)) {
            QAction* action = menu->addAction(consensusText(key));
            // The name is more than a label for tests: orderEntryItem(), chartItem() and
            // symbolInfoItem() find their action by it, so the keys here and there must stay the
            // same.
            action->setObjectName(QString::fromLatin1(key));
            connect(action, &QAction::triggered, this, [this, run, side] { (this->*run)(side); });
        };
        add("panel.marketConsensus.menu.OE", &MarketConsensusViewController::showOrderEntry);
        add("panel.marketConsensus.menu.chart", &MarketConsensusViewController::showChart);
        add("panel.marketConsensus.menu.symbolInfo", &MarketConsensusViewController::showSymbolInfo);
        menu->addSeparator();
        if (settingsMenuItem() != nullptr) {
            menu->addAction(settingsMenuItem());
        }
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToHide, this, [this] { menuDidClose(); });
    }

    observers_.push_back(observe(panelContext().notifications, StoreNotification::instrumentNew(),
                                 [self = QPointer<MarketConsensusViewController>(this)](const Notification&) {
                                     // The closure is queued to the application object, which
                                     // lives on the main thread, and the panel is looked at only
                                     // once it runs there. Using the panel itself as the target
                                     // would mean touching it on the posting thread.
                                     QMetaObject::invokeMethod(
                                         qApp,
                                         [self] {
                                             if (self) {
                                                 self->instrumentNew();
                                             }
                                         },
                                         Qt::QueuedConnection);
                                 }));
    // updateItems() may have returned early or found nothing changed, so both tables are drawn
    // once here in any case; this is what settles the waiting labels at the start.
    for (Side side : {Side::longs, Side::shorts}) {
        reload(side);
    }
}

void MarketConsensusViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    // Each time the panel is shown the chosen tab is asked back into view, however the strip was
    // left scrolled.
    scrollUnderlinedButtonGroup_->scrollToSelected();
}

// ---- Tabs and rows

void MarketConsensusViewController::updateAlgorithmTabs() {
    std::vector<std::string> names;
    for (const auto& algorithm :
         consensusScanners(panelContext()).availableAlgorithms(AlgorithmType::marketConsensus, {})) {
        if (algorithm) {
            names.push_back(algorithm->name);
        }
    }
    // With one algorithm or none there is nothing to choose, so the strip and its line hide. The
    // chosen name and the last tab names are left alone: if B was chosen out of A and B, and B
    // drops out for a while, it is the choice again when both are back.
    if (names.size() < 2) {
        dividerHorizontalTop_->hide();
        underlindedScrollBack_->hide();
        updateItems();
        return;
    }
    dividerHorizontalTop_->show();
    underlindedScrollBack_->show();
    // Sorting makes the comparison below independent of the store's order, so the tabs are rebuilt
    // only when the names themselves differ.
    std::sort(names.begin(), names.end());
    if (names == sortedNames_) {
        updateItems();
        return;
    }
    // A choice that is absent or no longer offered is replaced by the first name in sorted order.
    // With B and A offered and C saved, A is taken and C is forgotten, so encode() will save A
    // from then on.
    if (!selectedName_ || std::find(names.begin(), names.end(), *selectedName_) == names.end()) {
        selectedName_ = names.front();
    }
    std::vector<std::shared_ptr<UnderlinedItem>> tabs;
    for (const std::string& name : names) {
        auto tab = std::make_shared<UnderlinedItem>();
        // The tab shows the localized name but carries the raw one as its id, because the raw name
        // is what is matched against the infos and saved with the panel.
        tab->name = QString::fromStdString(localized(name));
        tab->id = QString::fromStdString(name);
        tabs.push_back(std::move(tab));
    }
    sortedNames_ = names;
    scrollUnderlinedButtonGroup_->selectedID = QString::fromStdString(*selectedName_);
    scrollUnderlinedButtonGroup_->setItems(tabs);
    updateItems();
}

void MarketConsensusViewController::didSelectUnderlinedItem(const std::shared_ptr<UnderlinedItem>& item) {
    if (!item) {
        return;
    }
    selectedName_ = item->id.toStdString();
    // The infos of all delivered algorithms are already stored, so changing tabs only filters them
    // again and needs no new subscription.
    updateItems();
    // The old scroll position belonged to another algorithm's ranking, so both lists start from
    // the top.
    tableViewLeft_->scrollToTop();
    tableViewRight_->scrollToTop();
}

// Asks the cache anew instead of reading the item's own symbol, so a command works with what is
// known now. A null item, a missing cache or an unknown id gives null, which the callers take as
// nothing to do.
std::shared_ptr<const SymbolInfo> MarketConsensusViewController::knownSymbol(const Item& item) const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    return item && cache ? cache->symbolWithID(item->symbolID) : nullptr;
}

void MarketConsensusViewController::updateItems() {
    std::vector<std::string> offered;
    for (const auto& algorithm :
         consensusScanners(panelContext()).availableAlgorithms(AlgorithmType::marketConsensus, {})) {
        if (algorithm) {
            offered.push_back(algorithm->name);
        }
    }
    // While no algorithm is offered the lists, the tables and the test snapshots are left as they
    // are, so rows already on screen are not wiped.
    if (offered.empty()) {
        return;
    }
    // The fallback is used for this pass only and is not written to selectedName_. If B is saved
    // and only A is offered, A's rows are shown while B remains the saved choice.
    const std::string shown =
        selectedName_ && std::find(offered.begin(), offered.end(), *selectedName_) != offered.end()
            ? *selectedName_
            : offered.front();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    for (Side side : {Side::longs, Side::shorts}) {
        const bool longs = side == Side::longs;
        const Infos& infos = longs ? longAlgorithmInfos_ : shortAlgorithmInfos_;
        std::unordered_map<SymbolID, Item>& cached = longs ? longItemBySymbolID_ : shortItemBySymbolID_;
        std::vector<Item>& current = longs ? longItems_ : shortItems_;
        const MarketOperationType type = longs ? MarketOperationType::buy : MarketOperationType::sell;
        std::vector<Item> made;
        bool changed = false;
        for (const auto& info : infos) {
            if (!info || info->algorithmName != shown) {
                continue;
            }
            // One item per symbol and side lives on across deliveries and tab changes, which is
            // how a highlight or a selection survives them. The map is keyed by symbol alone, so
            // another algorithm's value for the same symbol overwrites the percent in the same
            // item. A new key starts as a null pointer and is filled next.
            Item& item = cached[info->infoSymbolID];
            if (!item) {
                item = std::make_shared<MarketConsensusItem>(info->infoSymbolID, info->instrumentName, type,
                                                             info->expertChoice.value_or(false),
                                                             info->changeInPercent.value_or(0), cache.get());
                changed = true;
            }
            const std::shared_ptr<const SymbolInfo> symbol =
                cache ? cache->symbolWithID(info->infoSymbolID) : nullptr;
            // The old values must be compared before they are overwritten below: the list on
            // screen holds these same items, so afterwards no difference could be seen. A missing
            // percent or mark counts as a change and is stored as 0 or false.
            if (!info->changeInPercent || *info->changeInPercent != item->percent || !info->expertChoice ||
                *info->expertChoice != item->expertChoice || symbol != item->symbol) {
                changed = true;
            }
            item->percent = info->changeInPercent.value_or(0);
            item->expertChoice = info->expertChoice.value_or(false);
            item->symbol = symbol;
            if (!item->symbol) {
                // Asked for once until it arrives or the session reconnects.
                const std::int64_t tradable = item->symbolID.tradableID();
                if (requested_.insert(tradable).second &&
                    panelContext().lookups.requests.requestInstrumentByTradableID) {
                    panelContext().lookups.requests.requestInstrumentByTradableID(tradable);
                }
                // A symbol not yet known gets no row, though its item stays in the map. The
                // refresh started by instrumentNew() adds the row once the cache can resolve the
                // id.
                continue;
            }
            made.push_back(item);
        }
        // Highest percent first. Equal percents keep their delivered order; if they could swap
        // freely, the lists would differ and the table would reload for nothing.
        std::stable_sort(made.begin(), made.end(),
                         [](const Item& a, const Item& b) { return a->percent > b->percent; });
        // The list comparison looks at pointers, so it finds rows added, removed or moved but not
        // new values. If the only row goes from 40 to 45 percent, both lists hold the same item,
        // and only the flag causes the reload.
        if (made != current || changed) {
            current = std::move(made);
            reload(side);
        }
    }
    // Published on every full pass, even when neither table was reloaded.
    publishTestSnapshot(Side::longs);
    publishTestSnapshot(Side::shorts);
}

void MarketConsensusViewController::publishTestSnapshot(Side side) {
    const std::shared_ptr<TableTestObject>& snapshot =
        side == Side::longs ? longTableTestObject_ : shortTableTestObject_;
    if (!snapshot) {
        return;
    }
    std::vector<TableTestRow> rows;
    const std::vector<Item>& list = items(side);
    for (std::size_t index = 0; index < list.size(); ++index) {
        // A throwaway cell is configured just like the one on screen, so the snapshot holds the
        // text and mark a row really shows, and no second copy of the formatting has to be kept in
        // step.
        MarketConsensusTableCellView cell;
        cell.configure(*list[index], color(side), static_cast<int>(index));
        TableTestRow row;
        // The first row's y is one row height and the second's is two, so the positions leave one
        // row height free above the list.
        row.y = static_cast<double>(index + 1) * rowHeight;
        row.height = rowHeight;
        // The mark is read with isHidden() because this cell is never shown: isVisible() would be
        // false for any child of it, while isHidden() still tells whether configure() switched the
        // icon off.
        row.cells = {{cell.titleLabel()->text().toStdString()},
                     {cell.checkImage()->isHidden() ? "false" : "true"},
                     {cell.valueLabel()->text().toStdString()}};
        rows.push_back(std::move(row));
    }
    snapshot->setDrawn({}, std::move(rows));
    QTableView* shown = table(side);
    shown->setAccessibleName(side == Side::longs
                                 ? QStringLiteral("MarketConsensusViewController_LongTableID")
                                 : QStringLiteral("MarketConsensusViewController_ShortTableID"));
    // The snapshot travels as JSON in the table's accessible description, where an accessibility
    // client can read the rows although they are widgets without model text.
    shown->setAccessibleDescription(QString::fromStdString(snapshot->toJsonString()));
}

void MarketConsensusViewController::didReceiveAlgorithmInfos(const Infos& infos, AlgorithmSubType subType) {
    // A delivery replaces the whole list of its side, so a symbol missing from it loses its row.
    // Another sub type stores nothing but still refreshes the tabs, since the offered algorithms
    // may have changed.
    assertOnMainThread();
    if (subType == AlgorithmSubType::marketConsensusLong) {
        longAlgorithmInfos_ = infos;
    } else if (subType == AlgorithmSubType::marketConsensusShort) {
        shortAlgorithmInfos_ = infos;
    }
    updateAlgorithmTabs();
}

void MarketConsensusViewController::instrumentNew() {
    // Gathers a burst of new instruments into one refresh. If they arrive at 0, 100 and 400 ms,
    // the first starts the timer, the other two return here, and a single pass runs at about 500
    // ms. The timer is bound to the panel, so it never fires after the panel's end.
    if (updateInstrumentInProcess_) {
        return;
    }
    updateInstrumentInProcess_ = true;
    QTimer::singleShot(500, this, [this] {
        // Forgetting the earlier requests lets the pass at the end ask again for symbols that are
        // still unknown.
        requested_.clear();
        for (const std::vector<Item>* list : {&longItems_, &shortItems_}) {
            for (const Item& item : *list) {
                if (!item->symbol) {
                    item->symbol = knownSymbol(item);
                }
            }
        }
        for (const Item& selected : {longSelected_, shortSelected_}) {
            if (selected && selected->symbol) {
                setSelectedSymbol(selected->symbol);
            }
        }
        updateAlgorithmTabs();
        // Lowered last, so that notifications can start a new wait only after this pass has
        // finished.
        updateInstrumentInProcess_ = false;
    });
}

void MarketConsensusViewController::reload(Side side) {
    const bool longs = side == Side::longs;
    QTableView* table = this->table(side);
    QStandardItemModel* model = longs ? modelLeft_ : modelRight_;
    const std::vector<Item>& list = items(side);
    // Shrinking the model drops the surplus rows with their widgets, while the remaining cells are
    // kept and configured again below. A reload from a click leaves the row count as it was, so
    // the cell whose press is still being handled is not deleted under it.
    model->setRowCount(static_cast<int>(list.size()));
    for (int row = 0; row < static_cast<int>(list.size()); ++row) {
        auto* cell = dynamic_cast<MarketConsensusTableCellView*>(table->indexWidget(model->index(row, 0)));
        if (cell == nullptr) {
            cell = new MarketConsensusTableCellView();
            cell->installEventFilter(this);
            // Read back by sideOf() to tell which table a pressed cell belongs to: 0 for longs, 1
            // for shorts.
            cell->setProperty("consensusSide", longs ? 0 : 1);
            // The table takes ownership of the cell here, which is why it is made without a
            // parent.
            table->setIndexWidget(model->index(row, 0), cell);
        }
        cell->configure(*list[static_cast<std::size_t>(row)], color(side), row);
        table->setRowHeight(row, static_cast<int>(rowHeight));
    }
    placeholder(side)->setVisible(list.empty());
    ++(longs ? longReloads_ : shortReloads_);
}

// ---- Pointer and menus

MarketConsensusViewController::Side MarketConsensusViewController::sideOf(const QObject* watched) const {
    // The viewports are compared first because they carry no side tag; an unset property converts
    // to 0 and would make the right one count as longs.
    if (watched == tableViewLeft_->viewport()) {
        return Side::longs;
    }
    if (watched == tableViewRight_->viewport()) {
        return Side::shorts;
    }
    return watched->property("consensusSide").toInt() == 0 ? Side::longs : Side::shorts;
}

bool MarketConsensusViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) {
        return BaseViewController::eventFilter(watched, event);
    }
    const auto* press = static_cast<QMouseEvent*>(event);
    const Side side = sideOf(watched);
    QTableView* table = this->table(side);
    // The press may come from a cell, whose own coordinates start at 0 in every row. Going through
    // the global position makes a press 5 pixels down in the third cell find row 2, not row 0.
    // Below the last row rowAt() gives -1, which the handlers take as no row.
    const QPoint at = table->viewport()->mapFromGlobal(press->globalPosition().toPoint());
    const int row = table->rowAt(at.y());
    if (press->button() == Qt::LeftButton) {
        tableMouseDown(side, row);
    } else if (press->button() == Qt::RightButton) {
        // The row must be marked before tableMenu() runs, because that enables the commands by the
        // right-clicked item. The press is then consumed, while a left press goes on to the base
        // class.
        tableRightMouseDown(side, row);
        tableMenu(side)->popup(press->globalPosition().toPoint());
        return true;
    }
    return BaseViewController::eventFilter(watched, event);
}

void MarketConsensusViewController::tableMouseDown(Side side, int row) {
    const std::vector<Item>& list = items(side);
    Item& selected = side == Side::longs ? longSelected_ : shortSelected_;
    if (row >= 0 && row < static_cast<int>(list.size())) {
        // Both sides are cleared, so at most one row in the whole panel has the left-click
        // highlight.
        for (const Item& each : {longSelected_, shortSelected_}) {
            if (each) {
                each->isLeftSelected = false;
            }
        }
        selected = list[static_cast<std::size_t>(row)];
        selected->isLeftSelected = true;
        if (const auto symbol = knownSymbol(selected)) {
            setSelectedSymbol(symbol);
        }
    } else if (selected) {
        // A press outside the rows removes this side's highlight but keeps the item as the
        // selection, so instrumentNew() can still pass on its symbol.
        selected->isLeftSelected = false;
    }
    if (const Item right = rightSelected(side)) {
        right->isRightSelected = false;
    }
    // The highlight can move from one table to the other, so both are drawn again.
    reload(Side::longs);
    reload(Side::shorts);
}

void MarketConsensusViewController::tableRightMouseDown(Side side, int row) {
    Item& right = side == Side::longs ? longRightSelected_ : shortRightSelected_;
    // The old mark comes off first; a second right-click on the same row then simply sets it
    // again.
    if (right) {
        right->isRightSelected = false;
    }
    const std::vector<Item>& list = items(side);
    // A press outside the rows stores null, which makes tableMenu() disable the three commands and
    // explain why in their tooltips.
    right = row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row)] : nullptr;
    if (right) {
        right->isRightSelected = true;
    }
    reload(side);
}

QAction* MarketConsensusViewController::orderEntryItem(Side side) const {
    // Null until viewDidLoad() has made the menus; the two lookups below behave the same way.
    return menu(side) ? menu(side)->findChild<QAction*>(QStringLiteral("panel.marketConsensus.menu.OE"))
                      : nullptr;
}

QAction* MarketConsensusViewController::chartItem(Side side) const {
    return menu(side) ? menu(side)->findChild<QAction*>(QStringLiteral("panel.marketConsensus.menu.chart"))
                      : nullptr;
}

QAction* MarketConsensusViewController::symbolInfoItem(Side side) const {
    return menu(side)
               ? menu(side)->findChild<QAction*>(QStringLiteral("panel.marketConsensus.menu.symbolInfo"))
               : nullptr;
}

// Brings the menu up to date before each opening. It uses the three actions without a null check,
// so it may be called only after viewDidLoad().
QMenu* MarketConsensusViewController::tableMenu(Side side) {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> account = cache ? cache->mainUsersAccount() : nullptr;
    // While the main account is unknown nothing is hidden; once it is known, its rules decide
    // which commands appear.
    symbolInfoItem(side)->setVisible(!account || account->rules.allowSymbolInfo);
    chartItem(side)->setVisible(!account || account->rules.allowChart);
    orderEntryItem(side)->setVisible(!account || account->rules.allowOrderEntry);
    const bool enabled = rightSelected(side) != nullptr;
    const QString tooltip =
        enabled ? QString() : consensusText("panel.marketConsensus.tootlip.noInstrumentSelected");
    for (QAction* action : {orderEntryItem(side), chartItem(side), symbolInfoItem(side)}) {
        action->setEnabled(enabled);
        action->setToolTip(tooltip);
    }
    return menu(side);
}

void MarketConsensusViewController::menuDidClose() {
    // Only the highlight goes. The items stay selected, because the hiding menu may still have a
    // command to run, and that command asks rightSelected() for its symbol.
    for (const Item& right : {longRightSelected_, shortRightSelected_}) {
        if (right) {
            right->isRightSelected = false;
        }
    }
    reload(Side::longs);
    reload(Side::shorts);
}

void MarketConsensusViewController::showSymbolInfo(Side side) {
    const auto symbol = knownSymbol(rightSelected(side));
    const AccountPtr account = selectedAccount();
    // The popup is a function put in a slot from elsewhere; while the slot is empty, or without a
    // symbol or a selected account, the command does nothing.
    if (!symbol || !account || !quantelo::showSymbolInfoPopup()) {
        return;
    }
    quantelo::showSymbolInfoPopup()(symbol, account, window());
}

void MarketConsensusViewController::showOrderEntry(Side side) {
    const auto symbol = knownSymbol(rightSelected(side));
    if (!symbol) {
        return;
    }
    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(panelContext()));
    builder->symbolID = symbol->symbolID();
    // The table decides the direction: a row of the long list prepares a buy, one of the short
    // list a sell.
    builder->side = side == Side::longs ? MarketOperationType::buy : MarketOperationType::sell;
    // Nothing is sent here: the user reviews the order in the new panel.
    BaseViewController* panel = new OrderEntryViewController(
        panelContext(), std::move(builder), OrderEntryViewController::servicesOf(panelContext()));
    // The new panel leaves as a bare pointer inside the notification, and this panel keeps no hold
    // on it afterwards.
    panelContext().notifications->post(
        Notification(RootWindowController::shouldOpenTabInWindowNotification, panel));
}

void MarketConsensusViewController::showChart(Side side) {
    const auto symbol = knownSymbol(rightSelected(side));
    if (!symbol || !services_.makeChart) {
        return;
    }
    std::unique_ptr<BaseViewController> made = services_.makeChart();
    // A null result and a panel of another type both fail the cast. Ownership is given up only
    // after it succeeds, so a panel of the wrong type is deleted on return.
    auto* chart = dynamic_cast<ChartPanelViewController*>(made.get());
    if (chart == nullptr) {
        return;
    }
    made.release();
    chart->isNewController = true;
    // Set before the post, so the chart already has its symbol when the window opens the tab.
    chart->setSelectedSymbol(symbol);
    panelContext().notifications->post(
        Notification(RootWindowController::shouldOpenTabInWindowNotification, chart));
}

// ---- Saved state, reconnect, settings

void MarketConsensusViewController::encode(nlohmann::ordered_json& object) {
    BaseViewController::encode(object);
    // Without a choice no key is written, and reading such a state gives no choice again.
    if (selectedName_) {
        object["selectedName"] = *selectedName_;
    }
}

void MarketConsensusViewController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    const auto found = object.find("selectedName");
    // A missing key or a value that is not a string, such as 5, counts as no choice. Whether the
    // name is still offered is checked later, in updateAlgorithmTabs().
    selectedName_ =
        found != object.end() && found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
}

void MarketConsensusViewController::updateAfterReconnect() {
    // Requests from before the reconnect may never be answered, so they are forgotten and the
    // unknown symbols are asked for again in the pass below.
    requested_.clear();
    consensusScanners(panelContext()).subscribe(AlgorithmType::marketConsensus, receiver_);
    updateAlgorithmTabs();
}

void MarketConsensusViewController::applyColor(Side side, const KXColor& chosen) {
    (side == Side::longs ? topLongColor_ : topShortColor_) = followingPalette(
        chosen, side == Side::longs ? ColorEntry::topLongDefaultColor : ColorEntry::topShortDefaultColor);
    // The title and the bars hold the colour they were last given, so each has to be set again;
    // reload() hands the new one to every cell.
    setTitleColor(*title(side), color(side));
    reload(side);
}

DynPropertyList MarketConsensusViewController::getProperties() {
    DynPropertyList properties;
    // The properties can outlive the panel, for instance in an open settings view, so their
    // callbacks hold it weakly and do nothing once it is gone.
    const QPointer<MarketConsensusViewController> self(this);
    for (Side side : {Side::longs, Side::shorts}) {
        const char* key = side == Side::longs ? "panel.marketConsensus.topLongSymbols"
                                              : "panel.marketConsensus.topShortSymbols";
        properties.push_back(std::make_shared<ColorDynProperty>(
            side == Side::longs ? topLongColor_ : topShortColor_, key, key, std::nullopt,
            EPropertyGroupID::colors, EPropertySubGroupID::view, [self, side](const KXColor& chosen) {
                if (self) {
                    self->applyColor(side, chosen);
                }
            }));
    }
    return properties;
}

} // namespace quantelo
