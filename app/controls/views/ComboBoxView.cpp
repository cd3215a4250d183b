/*
 * Shows a list of texts in a one-column table whose frame is computed from an anchor rectangle.
 * The constructor does all the set-up: it limits the visible rows, sets the frame, then fills the
 * table with every text. A press or key that selects a row passes through the table's
 * selectionCommand to shouldSelectRow, which runs the callback with the zero-based row. Colours
 * and row height are read during construction, so changing those fields later does not alter the
 * list.
 */
#include "controls/views/ComboBoxView.h"

#include "controls/views/MyRowView.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quantelo {
namespace {

constexpr double kLeftShift = 7;
constexpr double kGapBelow = 3;
constexpr double kExtraWidth = 15;
constexpr int kTextInset = 7;

// The list's table: a press or a key that selects a row asks the owner first.
class ComboBoxTable : public QTableWidget {
public:
    ComboBoxTable(ComboBoxView* owner, int rows) : QTableWidget(rows, 1, owner), owner_(owner) {}

protected:
    // Qt asks for this command before it changes the selection, so the callback runs while the old
    // selection still stands.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const QItemSelectionModel::SelectionFlags flags = QTableWidget::selectionCommand(index, event);
        // A selection made by code comes without an event, and mouse moves or releases are other
        // event types, so none of these reach the callback.
        const bool asks = event != nullptr &&
                          (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress);
        // A command without the Select flag, such as one that only deselects, is not reported.
        if (asks && index.isValid() && (flags & QItemSelectionModel::Select)) {
            owner_->shouldSelectRow(index.row());
        }
        return flags;
    }

private:
    ComboBoxView* owner_;
};

} // namespace

QRectF ComboBoxView::frameFor(const QRectF& anchor, int visibleRows, double rowHeight) {
    const double height = rowHeight * visibleRows;
    // For an anchor with left 100, bottom 50 and width 80, five rows of 22 give x 93, y 53, width
    // 95 and height 110.
    return {anchor.left() - kLeftShift, anchor.bottom() + kGapBelow, anchor.width() + kExtraWidth, height};
}

// The class declares rows before maxRows, so rows already holds the texts when its size limits
// maxRows. The size must come from the member, because rowTexts has been moved from by then.
ComboBoxView::ComboBoxView(QStringList rowTexts, int maximum, std::function<void(int)> callback,
                           const QRectF& anchor, QWidget* parent)
    : ColoredView(parent), colorCell1(Colors::shared().tableCellBackgroundColor()),
      colorCell2(Colors::shared().tableCellAlternativeBackgroundColor()), rows(std::move(rowTexts)),
      maxRows(std::min(maximum, static_cast<int>(rows.size()))), callBack(std::move(callback)) {
    assertOnMainThread();
    // A negative maximum becomes 0 and gives a list without height. Three texts with a maximum of
    // 10 give 3.
    maxRows = std::max(maxRows, 0);
    setGeometry(frameFor(anchor, maxRows, heightOfRow).toRect());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new ComboBoxTable(this, static_cast<int>(rows.size()));
    tableView = table;
    layout->addWidget(table);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table holds all the texts, not just maxRows of them: 30 texts with a maximum of 10 give
    // a frame 220 high, and the rest are reached by scrolling.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("col")));
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Section sizes are whole pixels, while the frame was computed from the unrounded height; at
    // 22.0 the two agree.
    table->verticalHeader()->setDefaultSectionSize(static_cast<int>(std::lround(heightOfRow)));
    table->setItemDelegate(new MyRowView(table));
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; } "
                                        "QTableWidget::item { padding-left: %1px; padding-right: %1px; }")
                             .arg(kTextInset));
    table->viewport()->setAutoFillBackground(false);
    for (int row = 0; row < rows.size(); ++row) {
        auto* item = new QTableWidgetItem(rows.at(row));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setBackground(row % 2 == 1 ? colorCell2 : colorCell1);
        table->setItem(row, 0, item);
    }
}

bool ComboBoxView::shouldSelectRow(int row) {
    assertOnMainThread();
    if (callBack) {
        callBack(row);
    }
    return true;
}

} // namespace quantelo
