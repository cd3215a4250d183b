#include "market/depth/DepthView.h"

#include "../MarketTestApplication.h"
#include "market/depth/DepthBaseRenderer.h"
#include "platform/QtMainQueue.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// A view on a hand-driven clock whose delayed blocks wait in a list until a
// test lets the time pass; it records when it redraws and lays out.
class DepthViewOnFakeClock : public DepthView {
public:
    DepthViewOnFakeClock() {
        setClock([this] { return time.load(); });
        setDelayedRunner([this](int milliseconds, std::function<void()> block) {
            delayed.emplace(time.load() + milliseconds / 1000.0, std::move(block));
        });
    }
    std::atomic<double> time{-1};
    std::multimap<double, std::function<void()>> delayed;
    std::vector<double> redraws;
    std::vector<Qt::HANDLE> redrawThreads;
    int layouts = 0;
    int fullRefreshes = 0;
    void redraw() override {
        redraws.push_back(std::round(time.load() * 100) / 100);
        redrawThreads.push_back(QThread::currentThreadId());
    }
    void calculateLayout() override {
        ++layouts;
        DepthView::calculateLayout();
    }
    void updateAll() override {
        ++fullRefreshes;
        DepthView::updateAll();
    }
    // Lets the time run to `until`, running the blocks that fall due.
    void runUntil(double until) {
        while (!delayed.empty() && delayed.begin()->first <= until + 1e-9) {
            auto due = delayed.extract(delayed.begin());
            time = due.key();
            due.mapped()();
        }
        time = until;
    }
};

TEST(DepthViewTest, RedrawRequestsAreThrottled) {
    test::marketApplication();
    struct Case {
        const char* name;
        std::vector<double> requests;
        std::vector<double> redraws;
    };
    const Case cases[] = {
        {"two held back fold into one 250 ms after the first", {0, 0.05, 0.15}, {0, 0.30}},
        {"a request with a redraw due waits for it", {0, 0.10, 0.30}, {0, 0.35}},
        {"requests a quarter second apart each redraw at once", {0, 0.25, 0.50}, {0, 0.25, 0.50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthViewOnFakeClock view;
        for (const double at : c.requests) {
            view.runUntil(at);
            view.requestRedraw();
        }
        if (c.requests[1] == 0.05) {
            EXPECT_TRUE(view.updateTimerScheduled) << "pending from the first held-back request";
            view.runUntil(0.29);
            EXPECT_TRUE(view.updateTimerScheduled);
        }
        view.runUntil(1);
        EXPECT_EQ(view.redraws, c.redraws);
        EXPECT_FALSE(view.updateTimerScheduled);
    }
}

TEST(DepthViewTest, ARequestFromAWorkerRedrawsOnTheMainThread) {
    test::marketApplication();
    // A worker's request reaches the main thread through the main queue.
    ScopedQtMainQueue mainQueue;
    DepthViewOnFakeClock view;
    view.time = 0.3;
    std::thread([&view] { view.requestRedraw(); }).join();
    EXPECT_TRUE(view.redraws.empty()) << "never on the calling thread";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(view.redraws.size(), 1u);
    EXPECT_EQ(view.redrawThreads.front(), QThread::currentThreadId());
}

TEST(DepthViewTest, ABurstFromFourThreadsPostsOneRedraw) {
    test::marketApplication();
    // A worker's request reaches the main thread through the main queue.
    ScopedQtMainQueue mainQueue;
    DepthViewOnFakeClock view;
    // The workers schedule the delayed blocks: one at a time into the list.
    std::mutex scheduling;
    view.setDelayedRunner([&view, &scheduling](int milliseconds, std::function<void()> block) {
        const std::lock_guard<std::mutex> held(scheduling);
        view.delayed.emplace(view.time.load() + milliseconds / 1000.0, std::move(block));
    });
    view.time = 1;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&view] {
            for (int i = 0; i < 500; ++i) {
                view.requestRedraw();
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(view.redrawMarks(), 1) << "one request found the view drawn";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view.redraws, std::vector<double>{1}) << "one immediate redraw, on the main thread";
    // It came after every request: nothing is left for later.
    view.runUntil(2);
    EXPECT_EQ(view.redraws, std::vector<double>{1});
    EXPECT_FALSE(view.redrawPending());
}

TEST(DepthViewTest, RequestsHeldBackWithARedrawDueStillEndInIt) {
    test::marketApplication();
    // A worker's request reaches the main thread through the main queue.
    ScopedQtMainQueue mainQueue;
    // Requests held back on any thread while a deferred redraw is due, then
    // a request at each point of the interval that follows: none is lost,
    // and the interval's end lets a request redraw at once again.
    struct Case {
        const char* name;
        std::vector<double> requests;
        std::vector<double> redraws;
    };
    const Case cases[] = {
        {"a stream every 10 ms", {0, 0.01, 0.02, 0.12, 0.24, 0.26, 0.27, 0.40}, {0, 0.26, 0.51}},
        {"a request just at the interval's end", {0, 0.2, 0.25}, {0, 0.45}},
        {"a request after the deferred redraw", {0, 0.05, 0.31}, {0, 0.30, 0.56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthViewOnFakeClock view;
        for (const double at : c.requests) {
            view.runUntil(at);
            std::thread([&view] { view.requestRedraw(); }).join();
            QCoreApplication::sendPostedEvents();
        }
        view.runUntil(2);
        EXPECT_EQ(view.redraws, c.redraws);
        EXPECT_FALSE(view.updateTimerScheduled);
    }
}

TEST(DepthViewTest, AStreamFromAWorkerIsDrawnAtMostFourTimesASecondAndToItsLastRequest) {
    test::marketApplication();
    // A worker's request reaches the main thread through the main queue.
    ScopedQtMainQueue mainQueue;
    // Requests from a worker at steady rates, the main thread running what
    // was posted after each; in the last case the stream's last request
    // arrives while its last frame is being drawn (after the frame has read
    // what it shows), which a later frame must draw.
    struct Case {
        const char* name;
        double every;
        bool lastWhileDrawing;
    };
    const Case cases[] = {
        {"every millisecond", 0.001, false},
        {"every 70 ms", 0.07, false},
        {"every 300 ms", 0.3, false},
        {"every 70 ms, the last while drawing", 0.07, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct DrawingView : DepthViewOnFakeClock {
            std::vector<double> drawn;
            std::function<void()> whileDrawing;
            void redraw() override {
                drawn.push_back(time.load());
                if (whileDrawing) {
                    std::exchange(whileDrawing, nullptr)();
                }
            }
        } view;
        view.time = 0;
        const auto request = [&view] { std::thread([&view] { view.requestRedraw(); }).join(); };
        double last = 0;
        for (double at = 1; at < 2; at += c.every) {
            view.runUntil(at);
            request();
            last = at;
            QCoreApplication::sendPostedEvents();
        }
        if (c.lastWhileDrawing) {
            view.whileDrawing = [&] {
                last = view.time;
                request();
            };
        }
        // The stream ends: whatever is due runs.
        for (double until = 2; until < 3; until += 0.05) {
            view.runUntil(until);
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_FALSE(view.whileDrawing) << "a frame was drawn after the stream";
        ASSERT_FALSE(view.drawn.empty());
        for (std::size_t i = 1; i < view.drawn.size(); ++i) {
            EXPECT_GE(view.drawn[i] - view.drawn[i - 1], 0.25 - 1e-9) << "frame " << i;
        }
        EXPECT_GE(view.drawn.back(), last) << "a frame after the last request";
        if (c.lastWhileDrawing) {
            EXPECT_GE(view.drawn.back() - last, 0.25 - 1e-9);
        }
        EXPECT_EQ(view.redrawMarks(), static_cast<int>(view.drawn.size()))
            << "each request that found the view drawn brings one frame";
        EXPECT_FALSE(view.redrawPending());
    }
}

// Records the events it sees; claims those a test tells it to.
class DispatchRecorder : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;
    bool claim = false;
    bool askRedraw = false;
    int rightDowns = 0;
    std::vector<QPointF> drags;
    bool processMouseDown(ChartMouseEvent& /*event*/) override { return claim; }
    bool processRightMouseDown(ChartMouseEvent& /*event*/) override {
        ++rightDowns;
        return claim;
    }
    bool processMouseDragged(ChartMouseEvent& event) override {
        drags.push_back(event.location);
        event.needRedraw = askRedraw;
        return claim;
    }
};

bool sendMouse(QWidget& view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               QPointF at = QPointF(10, 10)) {
    QMouseEvent event(type, at, at, button, buttons, Qt::NoModifier);
    event.accept();
    QApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

TEST(DepthViewTest, PressesReachTheBaseUnlessARendererTakesThem) {
    test::marketApplication();
    struct Case {
        Qt::MouseButton button;
        bool claimed;
        bool reachesBase;
    };
    const Case cases[] = {
        {Qt::LeftButton, true, false},
        {Qt::LeftButton, false, true},
        // The context menu opens whoever handled it.
        {Qt::RightButton, true, true},
        {Qt::RightButton, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "right " << (c.button == Qt::RightButton) << " claimed " << c.claimed);
        DepthViewOnFakeClock view;
        view.resize(200, 100);
        DispatchRecorder recorder(&view);
        recorder.claim = c.claimed;
        view.setInteractiveRenderers({&recorder});
        // The base ignores the press, which passes it on to the parent.
        EXPECT_EQ(!sendMouse(view, QEvent::MouseButtonPress, c.button, c.button), c.reachesBase);
        EXPECT_EQ(recorder.rightDowns, c.button == Qt::RightButton ? 1 : 0);
    }
}

TEST(DepthViewTest, DragsGiveAPositiveXAndRefreshOnlyWhenUnhandledAndAsked) {
    test::marketApplication();
    struct Case {
        bool claimed;
        bool askRedraw;
        int fullRefreshes;
    };
    const Case cases[] = {{false, true, 1}, {false, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "claimed " << c.claimed << " redraw " << c.askRedraw);
        DepthViewOnFakeClock view;
        view.resize(200, 100);
        DispatchRecorder recorder(&view);
        recorder.claim = c.claimed;
        recorder.askRedraw = c.askRedraw;
        view.setInteractiveRenderers({&recorder});
        view.fullRefreshes = 0;
        sendMouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPointF(-12, 30));
        ASSERT_EQ(recorder.drags.size(), 1u);
        EXPECT_EQ(recorder.drags.front(), QPointF(12, 30));
        EXPECT_EQ(view.cursorPosition, QPointF(12, 30));
        EXPECT_EQ(view.fullRefreshes, c.fullRefreshes);
    }
}

TEST(DepthViewTest, AnEmptyFrameRenewsTheTrackingButLaysNothingOut) {
    test::marketApplication();
    DepthViewOnFakeClock view;
    view.resize(0, 100);
    const std::uint64_t tracking = view.trackingArea;
    const int layouts = view.layouts;
    view.updateFrame();
    EXPECT_EQ(view.trackingArea, tracking + 1);
    EXPECT_TRUE(view.hasMouseTracking());
    EXPECT_EQ(view.layouts, layouts);
    view.resize(300, 100);
    view.updateFrame();
    EXPECT_EQ(view.layouts, layouts + 1);
}

TEST(DepthViewTest, BaseLayoutScalesColumnsAndMeasuresTheFonts) {
    test::marketApplication();
    DepthViewOnFakeClock view;
    view.resize(600, 200);
    for (const double width : {100.0, 100.0, 200.0}) {
        auto column = std::make_shared<CustomColumnItem>("c", "c", width);
        column->width = width;
        view.columns.push_back(column);
    }
    view.calculateLayout();
    EXPECT_DOUBLE_EQ(view.columns[0]->width, 150);
    EXPECT_DOUBLE_EQ(view.columns[1]->width, 150);
    EXPECT_DOUBLE_EQ(view.columns[2]->width, 300);
    EXPECT_EQ(view.headerHeight, view.rowHeight);
    const double small = view.rowHeight;
    QFont larger = view.rowFont;
    larger.setPointSizeF(24);
    view.rowFont = larger;
    view.calculateLayout();
    EXPECT_EQ(view.headerHeight, view.rowHeight);
    EXPECT_GT(view.rowHeight, small);
}

} // namespace
} // namespace quantelo
