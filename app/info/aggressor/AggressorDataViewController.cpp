/*
 * Shows the brokers' figures as table rows for the calculation picked in the segmented control,
 * and writes the user's checks back. The adapter builds the rows in reloadFully, while
 * refreshFigures only swaps newer copies into existing rows. A toggled check box goes through
 * quickTableDidToggleCheckBox to checkBoxClicked, which changes the live object under the
 * calculation's lock and then tells the panel through checksChanged_. The rows hold const copies,
 * so showing them needs no lock.
 */
#include "info/aggressor/AggressorDataViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

namespace {

// The order matters: segmentChanged casts the selected index straight to AggressorCalculationType,
// so the two must list the calculations alike.
constexpr const char* kAggressorSegmentKeys[] = {
    "panel.aggressorBalance.data.buyers", "panel.aggressorBalance.data.sellers",
    "panel.aggressorBalance.data.balance", "panel.aggressorBalance.data.total"};

} // namespace

AggressorDataViewController::AggressorDataViewController(std::weak_ptr<AggressorCalculation> calculation,
                                                         std::function<void()> checksChanged, QWidget* parent)
    : QWidget(parent), calculation_(std::move(calculation)), checksChanged_(std::move(checksChanged)) {
    setObjectName(QStringLiteral("AggressorDataViewController"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    segmentedControl_ = new QLSegmentedControl(this);
    segmentedControl_->setObjectName(QStringLiteral("AggressorDataViewController_qlSegmentedControl_Id"));
    segmentedControl_->setFixedHeight(22);
    table_ = new QuickTable(this);
    table_->setObjectName(QStringLiteral("AggressorDataViewController_table_Id"));
    layout->addWidget(segmentedControl_);
    layout->addWidget(table_, 1);

    table_->setDelegate(this, this);
    // The layout test leaves a cover that already has content alone; a QWidget can hold only one
    // layout.
    if (QWidget* cover = table_->emptyContentView(); cover != nullptr && cover->layout() == nullptr) {
        auto* coverLayout = new QVBoxLayout(cover);
        auto* label = new QLabel(QString::fromStdString(localized("chart.noAvailableData")), cover);
        label->setObjectName(QStringLiteral("AggressorDataViewController_emptyLabel_Id"));
        label->setAlignment(Qt::AlignCenter);
        coverLayout->addWidget(label);
    }
    adapter_ = std::make_shared<AggressorTableAdapter>();
    adapter_->setUp(false);
    adapter_->aggressorDataViewController = this;
    table_->setAdapter(adapter_);
    table_->allowRightMouseSelection = false;
    // Needs adapter_ to be set, because reloadFully loads the rows through it.
    reloadFully();

    std::vector<QLSegment> segments;
    for (const char* key : kAggressorSegmentKeys) {
        QLSegment segment;
        segment.key = QString::fromLatin1(key);
        segment.title = QString::fromStdString(localized(key));
        segment.makeAttributedTitle();
        segments.push_back(std::move(segment));
    }
    segmentedControl_->setSegments(std::move(segments));
    segmentedControl_->setDelegate(this);
    // Selects the buyers segment, in step with the initial value of currentCalculationType.
    segmentedControl_->selectedIndex = 0;
    segmentedControl_->update();

    changeColorTheme();
    themeObserver_ = observeColorTheme([this](const Notification&) { changeColorTheme(); });
    table_->sortByColumn(AggressorRowItem::percentKey, false);
}

// adapter() hands out shared ownership, and the child table is deleted only later, by the QWidget
// base. The adapter may therefore outlive this object, so its raw pointer back is cut here.
AggressorDataViewController::~AggressorDataViewController() {
    if (adapter_) {
        adapter_->aggressorDataViewController = nullptr;
    }
}

void AggressorDataViewController::changeColorTheme() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::shared().accordionItemWindowColor());
    setPalette(palette);
    update();
}

void AggressorDataViewController::reloadFully() {
    // The rows replaced at once (the table's own removal is queued and would
    // come after the new rows).
    adapter_->loadRows();
    table_->reloadData(true, true, false);
}

void AggressorDataViewController::updateTable(bool force) {
    if (force) {
        reloadFully();
        return;
    }
    const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock();
    std::size_t objects = 0;
    if (calculation) {
        RecursiveMutexLock lock(calculation->lockObject);
        objects = calculation->aggressorObjects.size();
    }
    // Equal counts mean the rows can stay and only take newer figures: with 12 rows, 12 brokers
    // refresh in place, while a thirteenth forces a rebuild. Without a calculation the refresh
    // merely reloads the table. The lock is already released here; refreshFigures takes it again.
    if (!calculation || adapter_->arrayRowItems.size() == objects) {
        refreshFigures();
        return;
    }
    reloadFully();
}

void AggressorDataViewController::refreshFigures() {
    if (const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock()) {
        RecursiveMutexLock lock(calculation->lockObject);
        for (const RowItemPtr& row : adapter_->arrayRowItems) {
            auto* shown = dynamic_cast<AggressorRowItem*>(row.get());
            if (shown == nullptr || !shown->aggressor()) {
                continue;
            }
            const auto live = calculation->aggressorObjects.find(shown->aggressor()->brokerID);
            // A row whose broker is no longer in the map keeps its last copy.
            if (live != calculation->aggressorObjects.end()) {
                // A fresh copy, not the live object, which the trade threads go on changing once
                // the lock is released. The cells are updated afterwards because they are drawn
                // from this copy.
                shown->setAggressor(std::make_shared<const AggressorObject>(*live->second));
                shown->updateCells();
            }
        }
    }
    table_->reloadData(true, false, false);
}

void AggressorDataViewController::applyMidPriceAvailability() {
    if (const std::shared_ptr<ColumnItem> mid =
            adapter_->columnsDictionary.column(AggressorRowItem::midPriceKey)) {
        // Reads currentCalculationType, so segmentChanged has to set that first.
        mid->available = currentCalculationType != AggressorCalculationType::total;
        mid->setHidden(mid->hiddenCell || !mid->available);
        table_->layoutColumns();
    }
}

void AggressorDataViewController::segmentChanged() {
    const int index = segmentedControl_->selectedIndex;
    if (index >= 0 && index <= 3) {
        currentCalculationType = static_cast<AggressorCalculationType>(index);
    }
    // The column is settled before the rows are rebuilt, and both steps run even when the index
    // was out of range.
    applyMidPriceAvailability();
    reloadFully();
}

void AggressorDataViewController::segmentedControlDidSelect(QLSegmentedControl& /*control*/) {
    segmentChanged();
}

QuickTableDelegate::CellColors
AggressorDataViewController::quickTableCellColors(QuickTable& /*table*/, ColumnItem& column, RowItem& row) {
    const auto* shown = dynamic_cast<const AggressorRowItem*>(&row);
    // Only the broker cell of a checked row gets a colour; other cells return the empty value. The
    // colour comes from the row's copy, so it is as recent as the last setAggressor.
    if (shown == nullptr || !shown->aggressor() || column.identifier != AggressorRowItem::brokerKey ||
        !shown->aggressor()->isChecked) {
        return {};
    }
    return {shown->aggressor()->color, std::nullopt};
}

void AggressorDataViewController::quickTableDidToggleCheckBox(const QInputEvent* /*event*/, CellItem& cell) {
    // The cell refers to its row weakly, so a toggle on a row already replaced does nothing.
    if (const std::shared_ptr<RowItem> row = cell.rowItem.lock()) {
        checkBoxClicked(*row);
    }
}

void AggressorDataViewController::checkBoxClicked(RowItem& row) {
    auto* shown = dynamic_cast<AggressorRowItem*>(&row);
    const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock();
    if (shown == nullptr || !shown->aggressor() || !calculation) {
        return;
    }
    {
        RecursiveMutexLock lock(calculation->lockObject);
        // The row's copy may be older than the figures, so the live object is looked up by id. If
        // a new load has emptied the map, the click ends here without calling checksChanged_.
        const auto live = calculation->aggressorObjects.find(shown->aggressor()->brokerID);
        if (live == calculation->aggressorObjects.end()) {
            return;
        }
        AggressorObject& object = *live->second;
        // The row already carries the new state. Checking takes a colour from the pool; unchecking
        // gives it back, so colorForBroker sees that colour as less used.
        if (row.isChecked) {
            object.color = calculation->colorForBroker(object.extBrokerID);
        } else {
            calculation->releaseColorForBroker(object.extBrokerID);
            object.color.reset();
        }
        object.isChecked = row.isChecked;
        calculation->updateSelectedBroker(row.isChecked, object.extBrokerID);
        // The row needs a new copy at once, as quickTableCellColors reads the check and the colour
        // from it.
        shown->setAggressor(std::make_shared<const AggressorObject>(object));
        shown->updateCells();
    }
    // Called after the lock's scope has closed, so redrawing the diagrams and chart does not hold
    // up the history and trade threads.
    if (checksChanged_) {
        checksChanged_();
    }
    table_->reloadIfNeeded();
}

} // namespace quantelo
