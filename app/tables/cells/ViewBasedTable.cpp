/*
 * Lays out a one-column table above a bar with an add and a remove button, and passes the
 * decisions to a delegate. A click on a button goes through segmentControlAction to the delegate's
 * tableControlClicked, and a focus request from the table view goes through admitsFirstResponder
 * to its shouldAcceptFirstResponder. Both get the delegate from delegate(), which gives null once
 * the lifetime object is gone.
 */
#include "tables/cells/ViewBasedTable.h"

#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace quantelo {

ViewBasedTable::ViewBasedTable(QWidget* parent)
    : QWidget(parent), tableView_(new SlyTableView(this)), addButton_(new QToolButton(this)),
      removeButton_(new QToolButton(this)) {
    // Qt doesn't erase the background of an opaque widget, so the children have to cover it; the
    // outer layout's zero margins and spacing leave no gap between table and bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    tableView_->setColumnCount(1);
    tableView_->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("mainColumn")));
    tableView_->setSlyDelegate(this, this);
    tableView_->horizontalHeader()->hide();
    tableView_->verticalHeader()->hide();
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    addButton_->setText(QStringLiteral("+"));
    removeButton_->setText(QStringLiteral("-"));
    addButton_->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    removeButton_->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    // Segment 0 adds and 1 removes; the delegate receives these numbers as the action.
    connect(addButton_, &QToolButton::clicked, this, [this] { segmentControlAction(0); });
    connect(removeButton_, &QToolButton::clicked, this, [this] { segmentControlAction(1); });

    auto* bar = new QWidget(this);
    tableControlBackground_ = bar;
    bar->setObjectName(QStringLiteral("tableControlBackground"));
    bar->setFixedHeight(kBarHeight);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#tableControlBackground { border: 1px solid %1; background: %2; }")
                           .arg(Colors::shared().color(ColorEntry::borderColor).name(QColor::HexArgb),
                                Colors::shared().color(ColorEntry::windowsBackground).name(QColor::HexArgb)));
    // The theme and the colours are read once, while the table is being built; nothing in this
    // class restyles it afterwards.
    if (currentColorTheme() == ColorTheme::dark) {
        // One capsule: the add segment rounds the left end, remove the right.
        segmentStyle_ = SegmentStyle::capsule;
        addButton_->setObjectName(QStringLiteral("addSegment"));
        removeButton_->setObjectName(QStringLiteral("removeSegment"));
        const QString border = Colors::shared().color(ColorEntry::borderColor).name(QColor::HexArgb);
        const QString text =
            Colors::shared().color(ColorEntry::lightBlackDarkWhiteColor).name(QColor::HexArgb);
        // setStyleSheet replaces the whole sheet, so the bar's own border and background are put
        // in front again. The remove segment drops its left border, so the line between the two
        // buttons is drawn once.
        bar->setStyleSheet(
            bar->styleSheet() +
            QStringLiteral(" QToolButton { border: 1px solid %1; color: %2; background: transparent;"
                           " padding: 0px 8px; margin: 2px 0px; }"
                           " QToolButton:pressed { background: %1; }"
                           " #addSegment { margin-left: 4px; border-top-left-radius: 8px;"
                           " border-bottom-left-radius: 8px; }"
                           " #removeSegment { border-left: none; border-top-right-radius: 8px;"
                           " border-bottom-right-radius: 8px; }")
                .arg(border, text));
    }
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // Adding the buttons to the bar's layout makes them children of the bar, which is what brings
    // them under its QToolButton rules.
    barLayout->addWidget(addButton_);
    barLayout->addWidget(removeButton_);
    barLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tableView_);
    layout->addWidget(bar);
}

// The raw pointer is used only while the lifetime object exists; passing a null lifetime removes
// the delegate.
void ViewBasedTable::setDelegate(ViewBasedTableDelegate* delegate, QObject* lifetime) {
    delegate_ = lifetime != nullptr ? delegate : nullptr;
    delegateLifetime_ = lifetime;
}

ViewBasedTableDelegate* ViewBasedTable::delegate() const {
    return delegateLifetime_.isNull() ? nullptr : delegate_;
}

void ViewBasedTable::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    tableView_->setEnabled(enabled);
    addButton_->setEnabled(enabled);
    removeButton_->setEnabled(enabled);
}

// Any other segment number is ignored, and without a delegate a click has no effect.
void ViewBasedTable::segmentControlAction(int segment) {
    if (segment != 0 && segment != 1) {
        return;
    }
    if (auto* owner = delegate()) {
        owner->tableControlClicked(*tableView_, segment);
    }
}

void ViewBasedTable::deselectSelectedRowIfNeeded() {
    // The current row outlives clearSelection, so it can be 0 or more with nothing selected;
    // clearing again is then harmless.
    if (!allowsMultipleSelection && tableView_->currentRow() >= 0) {
        tableView_->clearSelection();
    }
}

bool ViewBasedTable::slyTableViewValidateProposedFirstResponder(SlyTableView& /*tableView*/,
                                                                QWidget* proposed, const QEvent* /*event*/) {
    return admitsFirstResponder(proposed);
}

void ViewBasedTable::slyTableViewDidReloadData(SlyTableView& /*tableView*/) {}

// Without a delegate every widget may take the focus; with one, its answer decides.
// ColoringMethodTable's event filter asks here too, so a press and a focus request follow the same
// rule.
bool ViewBasedTable::admitsFirstResponder(QWidget* proposed) {
    auto* owner = delegate();
    return owner == nullptr || owner->shouldAcceptFirstResponder(*tableView_, proposed);
}

} // namespace quantelo
