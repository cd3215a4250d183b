/*
 * Builds a pop-up grid of tiles, one for each panel kind that passes two tests: the main account's
 * rule for it is true and the registry has a factory for it. One static table drives everything:
 * its order is the display order, and each entry ties a class name to a title key and a rule. The
 * constructor filters the table into classNames_ and makes one tile per name, so the offer is
 * fixed from then on. A left click on a tile runs choose, which passes the class name to the
 * delegate; hiding the pop-up is reported separately through didHide.
 */
#include "workspace/containers/CollectionViewController.h"

#include "accounts/Account.h"
#include "controls/views/MenuCellView.h"
#include "controls/views/MenuCollectionViewItem.h"
#include "controls/views/TransientPopover.h"
#include "foundation/locale/LanguageSwitch.h"
#include "workspace/containers/CollectionViewControllerDelegate.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/PanelRegistry.h"

#include <QEvent>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace quantelo {

namespace {

// The dark theme's "darkBackgroundColor".
const QColor kPickerBackground(0x33, 0x39, 0x40);

// The rule is a pointer to a bool member of AccountRules, so one loop can test every kind against
// a given account without a branch per kind.
struct PickerKind {
    const char* className;
    const char* titleKey;
    bool AccountRules::*rule;
};

// The table is built on the first call and never changes afterwards, so the entry addresses that
// pickerKind hands out stay valid. Moving an entry moves its tile in the grid.
const std::vector<PickerKind>& pickerKinds() {
    static const std::vector<PickerKind> kinds = {
        {"ChartPanelViewController", "panel.chart", &AccountRules::allowChart},
        {"MarketDepthTableViewController", "panel.level2", &AccountRules::allowMarketDepth},
        {"WatchListTableViewController", "panel.watchlist", &AccountRules::allowWatchlist},
        {"TimeSalesTableViewController", "panel.timesales", &AccountRules::allowTimeSales},
        {"AggressorBalanceViewController", "panel.aggressorBalance.name",
         &AccountRules::allowAggressorBalance},
        {"PositionsTableViewController", "panel.positions", &AccountRules::allowPositions},
        {"WorkingOrdersTableViewController", "panel.orders", &AccountRules::allowWorkingOrders},
        {"FilledOrdersTableViewController", "panel.trades", &AccountRules::allowFilledOrders},
        {"OrdersHistoryTableViewController", "panel.orderHistory", &AccountRules::allowOrdersHistory},
        {"AssetsPanelViewController", "panel.assets", &AccountRules::allowAssets},
        {"SuperDOMViewController", "panel.superDOM", &AccountRules::allowSuperDOM},
        {"MarketConsensusViewController", "panel.marketConsensus.name", &AccountRules::allowMarketConsensus},
    };
    return kinds;
}

// Compares by content, not by pointer, and answers null for a name that is not in the table.
const PickerKind* pickerKind(const std::string& className) {
    const auto& kinds = pickerKinds();
    const auto at = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const PickerKind& kind) { return className == kind.className; });
    return at == kinds.end() ? nullptr : &*at;
}

// A tile that reports a click.
class PickerTile final : public MenuCellView {
public:
    PickerTile(CollectionViewController& picker, std::string className, QWidget* parent)
        : MenuCellView(parent), picker_(picker), className_(std::move(className)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the widget that took the press, even when the mouse has left it,
        // so the bounds test lets the user back out by dragging off the tile. The delegate
        // receives a reference to the tile's own string, which lasts only as long as the tile
        // does.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            picker_.choose(className_);
            return;
        }
        MenuCellView::mouseReleaseEvent(event);
    }

private:
    CollectionViewController& picker_;
    std::string className_;
};

} // namespace

const std::vector<std::string>& CollectionViewController::pickerClassNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const PickerKind& kind : pickerKinds()) {
            all.emplace_back(kind.className);
        }
        return all;
    }();
    return names;
}

bool CollectionViewController::allows(const AccountRules& rules, const std::string& className) {
    const PickerKind* kind = pickerKind(className);
    // A class name the table doesn't know counts as not allowed; the null test must come first
    // because the rule is read through the entry.
    return kind != nullptr && rules.*(kind->rule);
}

int CollectionViewController::heightForItems(std::size_t count) {
    // Adding 6 before dividing by 7 rounds up: 12 tiles give 18 / 7 = 2 rows and 2 * 66 + 24 =
    // 156, while 0 tiles give 0 rows and a height of 24. The 24 matches the grid's top and bottom
    // margins of 12 each, so a change to one needs the other.
    const std::size_t rows = (count + kMaxNumberOfItemsInCloumn - 1) / kMaxNumberOfItemsInCloumn;
    return static_cast<int>(rows) * kItemHeight + 24;
}

CollectionViewController::CollectionViewController(const PanelRegistry* registry,
                                                   std::shared_ptr<const Account> mainAccount,
                                                   QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("panelCollection"));
    if (registry != nullptr && mainAccount) {
        for (const PickerKind& kind : pickerKinds()) {
            if (mainAccount->rules.*(kind.rule) && registry->factory(kind.className) != nullptr) {
                classNames_.emplace_back(kind.className);
            }
        }
    }
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 12, 0, 12);
    grid->setSpacing(0);
    for (std::size_t index = 0; index < classNames_.size(); ++index) {
        const std::string& className = classNames_[index];
        auto* tile = new PickerTile(*this, className, this);
        tile->setObjectName(QString::fromStdString(className));
        tile->setFixedSize(kItemWidth, kItemHeight);
        auto* item = new MenuCollectionViewItem(tile);
        item->setView(tile);
        item->viewDidLoad();
        item->setImageValue(panelIcon(QString::fromStdString(className), Qt::white));
        // Cannot be null here: classNames_ was filled from the same table.
        const PickerKind* kind = pickerKind(className);
        item->setTitleValue(QString::fromStdString(localized(kind->titleKey)));
        tile->unhighlight();
        // Fills row by row: index 8 lands in row 1, column 1.
        const int row = static_cast<int>(index) / kMaxNumberOfItemsInCloumn;
        const int column = static_cast<int>(index) % kMaxNumberOfItemsInCloumn;
        grid->addWidget(tile, row, column);
        // tiles_ runs parallel to classNames_, and tile() relies on equal positions in both.
        tiles_.push_back(tile);
    }
    // The width is that of a full row, 560, even when fewer than seven tiles are offered.
    setFixedSize(kMaxNumberOfItemsInCloumn * kItemWidth, heightForItems(classNames_.size()));
    // The tiles are white under both themes, so the pop-up keeps the dark
    // theme's panel colour under both.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPickerBackground);
    setPalette(palette);
    setAutoFillBackground(true);
}

QWidget* CollectionViewController::tile(const std::string& className) const {
    const auto at = std::find(classNames_.begin(), classNames_.end(), className);
    // The position of the name is also the position of its tile.
    return at == classNames_.end() ? nullptr : tiles_[static_cast<std::size_t>(at - classNames_.begin())];
}

void CollectionViewController::choose(const std::string& className) {
    if (delegate != nullptr) {
        delegate->didSelectPanel(*this, className);
    }
}

void CollectionViewController::hideEvent(QHideEvent* event) {
    // The base class finishes its own handling before the callback runs outside code.
    QFrame::hideEvent(event);
    if (didHide) {
        didHide();
    }
}

void CollectionViewController::showUnder(QWidget& button) {
    // Centred under the button, above it when the screen has no room below,
    // and moved in from any screen edge the grid would cross: a grid of
    // seven tiles is far wider than the button it comes from.
    setGeometry(TransientPopover::placement(button, button.rect(), PopoverEdge::maxY, size()));
    show();
}

} // namespace quantelo
