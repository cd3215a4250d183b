/*
 * Shows the checked brokers as four columns of bar gauges, rebuilt from scratch at each reload.
 * The constructor sets up an empty four-column table and subscribes to theme changes; applyColors
 * restyles it without touching the gauges. reloadDiagrams takes the checked objects from the
 * calculation, sorts one copy per column, makes a gauge per object and hangs the gauges into the
 * table's cells. As each column has its own order, the cells of one row usually belong to
 * different brokers.
 */
#include "info/aggressor/AggressorDiagramsViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorDiagramHeaderView.h"
#include "market/superdom/AggressorObject.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Column order is positional: these titles, the identifiers in the constructor and the columns
// array in reloadDiagrams must list buyers, sellers, balance and total in the same order.
constexpr const char* kDiagramTitleKeys[] = {
    "panel.aggressorBalance.data.buyers", "panel.aggressorBalance.data.sellers",
    "panel.aggressorBalance.data.balance", "panel.aggressorBalance.data.total"};

// Style sheet form with the alpha first, so opaque red becomes #ffff0000 and a translucent theme
// colour keeps its alpha.
QString diagramColorName(const QColor& color) { return color.name(QColor::HexArgb); }

} // namespace

AggressorDiagramsViewController::AggressorDiagramsViewController(
    std::weak_ptr<AggressorCalculation> calculation, QWidget* parent)
    : QWidget(parent), calculation_(std::move(calculation)) {
    // The style sheet in applyColors selects this widget by this object name; change both together
    // or the background rule stops matching.
    setObjectName(QStringLiteral("AggressorDiagramsViewController"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("AggressorDiagramsViewController_table_Id"));
    model_ = new QStandardItemModel(0, 4, table_);
    const char* identifiers[] = {identifierBuyer, identifierSeller, identifierBalance, identifierTotal};
    for (int column = 0; column < 4; ++column) {
        auto* header = new QStandardItem(QString::fromStdString(localized(kDiagramTitleKeys[column])));
        header->setData(QString::fromLatin1(identifiers[column]), Qt::UserRole);
        model_->setHorizontalHeaderItem(column, header);
    }
    table_->setModel(model_);
    // The header is replaced before its resize mode is set, as the mode belongs to the header
    // object and would be lost with the old one.
    table_->setHorizontalHeader(new AggressorDiagramHeaderView(table_));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The 4 extra pixels are the 2 above and 2 below that each cell's holder adds around a 16
    // pixel gauge in reloadDiagrams, which makes rows of 20.
    table_->verticalHeader()->setDefaultSectionSize(cellHeight + 4);
    table_->setShowGrid(false);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_);
    applyColors();
    // The callback uses this, so the registration is kept in a member and not dropped at the end
    // of the constructor.
    themeObserver_ = observeColorTheme([this](const Notification&) { applyColors(); });
}

AggressorDiagramsViewController::~AggressorDiagramsViewController() = default;

void AggressorDiagramsViewController::applyColors() {
    const Colors& colors = Colors::shared();
    setStyleSheet(QStringLiteral("QWidget#AggressorDiagramsViewController { background: %1; }"
                                 "QTableView { background: %1; border: 1px solid %2; }")
                      .arg(diagramColorName(colors.accordionItemWindowColor()),
                           diagramColorName(colors.accordionCircleColor())));
    // The header paints its sections itself, so its viewport is asked to repaint for the new
    // colours.
    table_->horizontalHeader()->viewport()->update();
}

// Works on copies of the figures. When the calculation is gone the list stays empty, and the table
// ends up with no rows.
void AggressorDiagramsViewController::reloadDiagrams() {
    std::vector<AggressorObject> buyers;
    double smallest = std::numeric_limits<double>::max();
    double largest = -std::numeric_limits<double>::max();
    if (const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock()) {
        buyers = calculation->checkedObjects();
    }
    for (const AggressorObject& object : buyers) {
        const double balance = object.buyerQty - object.sellerQty;
        smallest = std::min(smallest, balance);
        largest = std::max(largest, balance);
    }
    // The balance gauges share one range symmetric about zero, so equal amounts bought and sold
    // net have equal weight. Balances of -30 and 20 give a limit of 30 and a range of -30 to 30.
    // With no brokers the starting extremes would still be in place, hence the 0.
    const double limit = buyers.empty() ? 0 : std::max(largest, std::abs(smallest));
    std::vector<AggressorObject> sellers = buyers;
    std::vector<AggressorObject> balances = buyers;
    std::vector<AggressorObject> totals = buyers;
    AggressorObject::sortByShare(buyers, AggressorObject::Share::buyers);
    AggressorObject::sortByShare(sellers, AggressorObject::Share::sellers);
    AggressorObject::sortByBalance(balances);
    AggressorObject::sortByShare(totals, AggressorObject::Share::total);

    // Dropping the rows first clears out the cells of the previous reload, so no old holder stays
    // on a row that is filled again below.
    model_->setRowCount(0);
    // Makes one gauge per object in the given order. The gauges have no parent yet; they get one
    // when the loop at the end puts them into holders. A broker without a colour is drawn in
    // white.
    const auto gauges = [](const std::vector<AggressorObject>& sorted, ThermometerViewType type,
                           const auto& valueOf, double minValue, double maxValue) {
        std::vector<QPointer<ThermometerView>> views;
        for (const AggressorObject& object : sorted) {
            auto* view =
                new ThermometerView(QString::fromStdString(object.brokerName), valueOf(object), minValue,
                                    maxValue, type, object.color.value_or(QColor(Qt::white)));
            view->resize(100, cellHeight);
            views.emplace_back(view);
        }
        return views;
    };
    // Reads the top of the scale from the first element, so the list must already be sorted by the
    // same share, largest first. An empty list gives 0.
    const auto firstShare = [](const std::vector<AggressorObject>& sorted, AggressorObject::Share which) {
        return sorted.empty() ? 0 : sorted.front().share(which);
    };
    using Share = AggressorObject::Share;
    buyerViews = gauges(
        buyers, ThermometerViewType::percentage, [](const AggressorObject& o) { return o.buyerPercents; },
        -100, firstShare(buyers, Share::buyers));
    sellerViews = gauges(
        sellers, ThermometerViewType::percentage, [](const AggressorObject& o) { return o.sellerPercents; },
        -100, firstShare(sellers, Share::sellers));
    balanceViews = gauges(
        balances, ThermometerViewType::celsius,
        [](const AggressorObject& o) { return o.buyerQty - o.sellerQty; }, -limit, limit);
    totalViews = gauges(
        totals, ThermometerViewType::percentage, [](const AggressorObject& o) { return o.totalPercents; },
        -100, firstShare(totals, Share::total));

    const int rows = static_cast<int>(buyerViews.size());
    // The rows must exist before widgets are set, as setIndexWidget ignores an invalid index. The
    // four lists are copies of one, so the size of the first holds for the others.
    model_->setRowCount(rows);
    const std::vector<QPointer<ThermometerView>>* columns[] = {&buyerViews, &sellerViews, &balanceViews,
                                                               &totalViews};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 4; ++column) {
            ThermometerView* view = (*columns[column])[static_cast<std::size_t>(row)];
            auto* holder = new QWidget();
            auto* box = new QVBoxLayout(holder);
            box->setContentsMargins(5, 2, 5, 2);
            // Adding the gauge to the layout makes the holder its parent, and setIndexWidget then
            // hands the holder to the table. The public lists hold QPointers, which turn null once
            // the table deletes a gauge.
            box->addWidget(view);
            view->setFixedHeight(cellHeight);
            table_->setIndexWidget(model_->index(row, column), holder);
        }
    }
}

} // namespace quantelo
