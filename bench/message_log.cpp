// The message log at 5,000 messages a second: each iteration is one 500 ms
// tick of 2,500 logged messages, through the listener's hop to the main
// thread, the filter, the row and the tick's flush into a table that holds
// 100,000 rows (the oldest dropped), then a repaint of the 1,200 × 800 panel.
// Twenty iterations are ten seconds of traffic. The anchor is a plain
// QTableView over a deque model that takes each tick's rows in one batched
// insert (and drops as many from the end), repainted at the same size, its
// cells made from the same records' texts. Counters: "flushP99Ms", the
// flush's 99th percentile (rows in and old rows out); "listenerNs", the
// listener call alone.

#include "BenchRatios.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"
#include "platform/MainQueue.h"
#include "reports/messagelog/FullLoggingRowItem.h"
#include "reports/messagelog/FullLoggingTableAdapter.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "session/connection/SessionLoggingDelegate.h"
#include "support/BenchDataFolder.h"
#include "workspace/PanelContext.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kPerTick = 2500;
// The number also stands inside the benchmark names of the ratio table as "iterations:20", so both
// places must change together.
constexpr int kTicks = 20;
// Serves as the starting fill of both tables and as the limit at which the anchor's model drops
// rows.
constexpr std::size_t kMessageLogRows = 100000;

// Creates the one application of the process on the first call and never deletes it. The argument
// count and array are static because QApplication keeps referring to them for as long as it lives.
// The offscreen platform lets the panels run without a display.
QApplication& messageLogBenchApplication() {
    bench::useOwnDataFolder("quantelo-bench-message-log");
    static int argc = 3;
    static char name[] = "bench_message_log";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The main queue of the run: tasks wait until the bench drains them.
class CollectingMainQueue : public IMainQueue {
public:
    void post(Task task) override { tasks.push_back(std::move(task)); }
    // Answers true from any thread, so code that asks before posting takes the caller to be on the
    // main thread.
    bool isMainThread() const override { return true; }
    void drain() {
        std::vector<Task> now;
        // Swapping the list out first lets a task post another one without changing the vector
        // being walked. Such a new task waits for the next drain.
        now.swap(tasks);
        for (Task& task : now) {
            task();
        }
    }
    std::vector<Task> tasks;
};

std::shared_ptr<CollectingMainQueue> benchMainQueue() {
    static const auto queue = [] {
        auto made = std::make_shared<CollectingMainQueue>();
        // Installed on the first call only. PanelWorld makes that call before it creates the
        // panel, so the panel already works with this queue.
        MainQueue::install(made);
        return made;
    }();
    return queue;
}

// Makes a record whose fields follow from n, so both benchmarks get the same mix. Every fifth
// message has type 3, the others type 7. For n = 12 the type is 7, the instrument 1001 + 5 = 1006
// and the price 1.1012.
std::shared_ptr<KXMessageWrapper> benchRecord(int n) {
    auto message = std::make_shared<Message>(static_cast<std::int16_t>(n % 5 == 0 ? 3 : 7));
    setInt64(*message, FieldID::tradableInstrumentId, 1001 + n % 7);
    setInt32(*message, FieldID::routeId, 1);
    setDouble(*message, FieldID::price, 1.1 + (n % 100) * 0.0001);
    return std::make_shared<KXMessageWrapper>("demo.example", 443, std::move(message),
                                              KXMessageWrapperDirection::input, "session-1");
}

struct BenchListener {
    // Weak, so that keeping the listener here does not prolong its life.
    std::weak_ptr<SessionLoggingDelegate> listener;
};

struct PanelWorld {
    // The order matters: the application and the main queue come first, then the context's
    // functions, and only then the panel that is given the context.
    PanelWorld() {
        messageLogBenchApplication();
        benchMainQueue();
        auto held = std::make_shared<BenchListener>();
        holder = held;
        // The function shares ownership of the holder, so it can store the listener whenever it is
        // called, and the benchmark reads it from there later.
        context.messageLog.setListener = [held](std::weak_ptr<SessionLoggingDelegate> given) {
            held->listener = std::move(given);
        };
        context.messageLog.isListener = [](const SessionLoggingDelegate*) { return false; };
        panel = std::make_unique<FullLoggingTableViewController>(context);
        panel->resize(1200, 800);
        panel->loadViewIfNeeded();
        // With the timer stopped, rows enter the table only through the explicit flushes, which is
        // what lets the benchmark time them one by one.
        panel->updateTimer()->stop();
        panel->show();
        // Fills the table to 100,000 rows before any timing, so that already the first tick has to
        // drop old rows. These messages go straight to the panel and not through the listener.
        for (std::size_t i = 0; i < kMessageLogRows; ++i) {
            panel->acceptMessage(benchRecord(static_cast<int>(i)));
        }
        panel->flushPendingRows();
        QApplication::processEvents();
    }
    // Declared ahead of the panel, and so destroyed after it.
    PanelContext context;
    std::shared_ptr<BenchListener> holder;
    std::unique_ptr<FullLoggingTableViewController> panel;
};

// The anchor's model: a deque of records, texts made when shown.
class DequeModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles, such as fonts and colours, get an empty value, so the view falls back on
        // its defaults.
        if (role != Qt::DisplayRole) {
            return {};
        }
        const KXMessageWrapper& record = *rows[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case 0: return QString::fromStdString(FullLoggingRowItem::timeText(record.creationTime()));
        case 1: return QString::fromStdString(FullLoggingRowItem::nameText(record));
        case 2: return QString::fromStdString(record.description());
        case 3: return QString::fromStdString(FullLoggingRowItem::serverText(record));
        case 4: return QString::fromStdString(record.sessionId());
        case 5: return QString::fromStdString(FullLoggingRowItem::directionText(record));
        default: return QString::fromStdString(record.fullDescription());
        }
    }
    // Puts the batch on top, newest first, by inserting it in reverse: of 2,500 records the last
    // one becomes row 0. The batch must not be empty, because the last inserted row would then be
    // -1.
    void prepend(std::vector<std::shared_ptr<KXMessageWrapper>> batch) {
        beginInsertRows({}, 0, static_cast<int>(batch.size()) - 1);
        rows.insert(rows.begin(), batch.rbegin(), batch.rend());
        endInsertRows();
        if (rows.size() > kMessageLogRows) {
            const int first = static_cast<int>(kMessageLogRows);
            // The removed range is inclusive. With 102,500 rows it runs from 100,000 to 102,499,
            // the same rows that the erase takes from the end. The view is told before and after
            // the change, so its row count stays in step.
            beginRemoveRows({}, first, static_cast<int>(rows.size()) - 1);
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kMessageLogRows), rows.end());
            endRemoveRows();
        }
    }
    std::deque<std::shared_ptr<KXMessageWrapper>> rows;
};

// Takes its own copy because it sorts. The position is cut down to a whole number: for 20 values
// 0.99 * 19 = 18.81 gives index 18, the second largest. No values give 0.
double percentile99(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(0.99 * static_cast<double>(values.size() - 1));
    return values[at];
}

void BM_MessageLogTicks(benchmark::State& state) {
    // Static, so filling the table happens once, ahead of the timed loop, even if the function is
    // run again.
    static PanelWorld world;
    const auto queue = benchMainQueue();
    // Holds the listener for the whole run, so no call in the loop has to lock it again.
    const std::shared_ptr<SessionLoggingDelegate> listener = world.holder->listener.lock();
    int n = 0;
    std::vector<double> flushes;
    double listenerNs = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<KXMessageWrapper>> batch;
        batch.reserve(kPerTick);
        for (int i = 0; i < kPerTick; ++i) {
            // Making the records counts in the tick's time, as it does in the anchor, but not in
            // listenerNs, whose clock starts after this loop.
            batch.push_back(benchRecord(n++));
        }
        const auto callStart = std::chrono::steady_clock::now();
        for (auto& record : batch) {
            listener->didLogMessage(std::move(record));
        }
        listenerNs +=
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - callStart).count();
        calls += kPerTick;
        // Runs the tasks that the listener calls left in the queue. It has to come before the
        // flush, since messages still waiting there would not have reached the panel.
        queue->drain();
        const auto flushStart = std::chrono::steady_clock::now();
        world.panel->flushPendingRows();
        flushes.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - flushStart).count());
        // Paints at once, inside the measured tick, where update would only ask for a later paint.
        world.panel->repaint();
        // The dropped rows are freed here, as the event loop's next turn does.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    state.counters["flushP99Ms"] = percentile99(flushes);
    state.counters["listenerNs"] = calls > 0 ? listenerNs / static_cast<double>(calls) : 0;
    state.counters["rows"] = static_cast<double>(world.panel->adapter()->arrayRowItems.size());
}
// The fixed iterations and the wall-clock timing both become part of the reported name, as
// "/iterations:20/real_time".
BENCHMARK(BM_MessageLogTicks)->Unit(benchmark::kMillisecond)->Iterations(kTicks)->UseRealTime();

void BM_MessageLogTicksAnchor(benchmark::State& state) {
    messageLogBenchApplication();
    static DequeModel* model = [] {
        auto* made = new DequeModel;
        for (std::size_t i = 0; i < kMessageLogRows; ++i) {
            made->rows.push_back(benchRecord(static_cast<int>(i)));
        }
        return made;
    }();
    // Shows the view once over the full model and handles its first events here, so the loop times
    // only the later ticks.
    static QTableView* view = [] {
        auto* made = new QTableView;
        made->setModel(model);
        made->verticalHeader()->hide();
        made->verticalHeader()->setDefaultSectionSize(22);
        made->resize(1200, 800);
        made->show();
        QApplication::processEvents();
        return made;
    }();
    int n = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<KXMessageWrapper>> batch;
        batch.reserve(kPerTick);
        for (int i = 0; i < kPerTick; ++i) {
            batch.push_back(benchRecord(n++));
        }
        model->prepend(std::move(batch));
        // A table view draws its cells in the viewport, so that is the widget to repaint.
        view->viewport()->repaint();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MessageLogTicksAnchor)->Unit(benchmark::kMillisecond)->Iterations(kTicks)->UseRealTime();

} // namespace

// The names carry the suffixes that the registrations add; without them they would not match the
// reported ones. No limit is given, so the default of RatioPair applies.
const std::vector<bench::RatioPair> kMessageLogRatios = {
    {"BM_MessageLogTicks/iterations:20/real_time", "BM_MessageLogTicksAnchor/iterations:20/real_time"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kMessageLogRatios)
