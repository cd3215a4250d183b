// The notifications panel's list: 1,000 notifications of five products, one
// scroll step (one row) and the repaint of the visible rows, drawn by the
// panel's row delegate. The anchor is a plain QListView whose plain delegate
// paints the same title, date and preview texts, made beforehand. Both check
// that the list moved.
#include "BenchRatios.h"

#include "messages/notifications/NotificationsTableCellView.h"
#include "services/NotificationEntry.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kNotifications = 1'000;
// This is also the length of the colour table in BM_NotificationCellsScrollStep, which is indexed
// modulo this value, so raising it needs more colours there.
constexpr int kProducts = 5;

// Builds the application on the first call and returns the same object afterwards, since a process
// may hold only one. QApplication refers to argc and argv for its whole life, so they are static
// as well. The object is never deleted.
QApplication& notificationListApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

// Entry i has i as its ID and a time 60,000 below that of entry i - 1, so times fall from the top
// row down. Entry 7, for example, has product 2, is not unread (7 % 3 is 1) and names group 0.
std::vector<std::shared_ptr<const NotificationEntry>> benchNotifications() {
    std::vector<std::shared_ptr<const NotificationEntry>> entries;
    for (int i = 0; i < kNotifications; ++i) {
        auto entry = std::make_shared<NotificationEntry>(i);
        entry->productID = i % kProducts;
        entry->time = 1'766'000'000'000 - static_cast<std::int64_t>(i) * 60'000;
        entry->isUnread = i % 3 == 0;
        entry->title = "Notification " + std::to_string(i);
        entry->setText("<p>Margin rates change on <b>Monday</b> for the products of group " +
                       std::to_string(i % 7) +
                       ". Please review your open positions before the session starts.</p>");
        (void)entry->plainText();
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The same texts, painted plainly.
class PlainNotificationDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Reads the roles that BM_PlainListScrollStep fills. The base paint() is not called, so no
    // selection or focus is drawn.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect rect = option.rect;
        painter->drawText(QRect(rect.left() + 12, rect.top() + 8, rect.width() - 120, 18), Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        // QRect::right() is left + width - 1, so in a row 280 wide at x = 0 the date box covers
        // 169 to 268.
        painter->drawText(QRect(rect.right() - 110, rect.top() + 8, 100, 18), Qt::AlignRight,
                          index.data(Qt::UserRole + 2).toString());
        painter->drawText(QRect(rect.left() + 12, rect.top() + 30, rect.width() - 24, rect.height() - 38),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere,
                          index.data(Qt::UserRole + 3).toString());
    }
    // Uses the cell view's own row height, so that row size does not set the two lists apart.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), NotificationsTableCellView::rowHeight};
    }
};

// Expects a list that already has its model and delegate. It is sized and shown first, because the
// image takes the viewport's size.
void scrollSteps(benchmark::State& state, QListView& list) {
    list.resize(300, 640);
    list.show();
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.verticalScrollBar();
    bool moved = true;
    for (auto _ : state) {
        const int before = bar->value();
        // setValue() clamps to the bar's range, so the last step before the end may be shorter; at
        // the maximum the bar returns to 0. With nothing to scroll (maximum 0) it stays at 0,
        // which clears moved.
        bar->setValue(before >= bar->maximum() ? 0 : before + NotificationsTableCellView::rowHeight);
        moved = moved && bar->value() != before;
        // render() paints into the image before it returns, so the repaint is timed without
        // running an event loop.
        list.viewport()->render(&image);
    }
    state.counters["moved"] = moved ? 1 : 0;
}

void BM_NotificationCellsScrollStep(benchmark::State& state) {
    notificationListApplication();
    QStandardItemModel model;
    for (const auto& entry : benchNotifications()) {
        auto* row = new QStandardItem;
        // The variant holds a shared_ptr, which keeps the entry alive after the vector from
        // benchNotifications() is gone.
        row->setData(QVariant::fromValue(entry), NotificationsTableCellView::entryRole);
        model.appendRow(row);
    }
    NotificationsTableCellView::Source source;
    source.selectedID = [] { return std::int64_t{3}; };
    source.productColor = [](std::int32_t productID) -> std::optional<std::string> {
        static const char* colors[] = {"#3a7bd5", "#e67e22", "#2ecc71", "#9b59b6", "#e74c3c"};
        return std::string(colors[productID % kProducts]);
    };
    NotificationsTableCellView cells(source);
    // Declared after the model and the delegate: the view owns neither, so it has to be destroyed
    // before them.
    QListView list;
    list.setUniformItemSizes(true);
    list.setModel(&model);
    list.setItemDelegate(&cells);
    scrollSteps(state, list);
}
BENCHMARK(BM_NotificationCellsScrollStep)->Unit(benchmark::kMillisecond);

void BM_PlainListScrollStep(benchmark::State& state) {
    notificationListApplication();
    QStandardItemModel model;
    for (const auto& entry : benchNotifications()) {
        auto* row = new QStandardItem(QString::fromStdString(entry->title));
        // The date and preview strings are made here, outside the timed loop; the anchor's passes
        // only fetch and draw them.
        row->setData(NotificationsTableCellView::dateText(entry->time), Qt::UserRole + 2);
        row->setData(QString::fromStdString(entry->plainText()), Qt::UserRole + 3);
        model.appendRow(row);
    }
    PlainNotificationDelegate plain;
    QListView list;
    list.setUniformItemSizes(true);
    list.setModel(&model);
    list.setItemDelegate(&plain);
    scrollSteps(state, list);
}
BENCHMARK(BM_PlainListScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The names must match the functions registered with BENCHMARK above; the anchor comes second.
const std::vector<quantelo::bench::RatioPair> kNotificationListRatios = {
    {"BM_NotificationCellsScrollStep", "BM_PlainListScrollStep"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kNotificationListRatios)
