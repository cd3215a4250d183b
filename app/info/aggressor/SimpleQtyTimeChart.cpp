/*
 * Draws the brokers' lines over time from frames prepared off the main thread. A timer on a serial
 * queue looks for a pending update, builds an immutable frame under the calculation's lock and
 * publishes it under frameMutex. It then asks the main thread to show it, and paintEvent draws the
 * latest published frame without touching the store. Requests are just flags, so several between
 * two ticks end in one rebuild. updateNow runs the same step on the queue and waits for it.
 */
#include "info/aggressor/SimpleQtyTimeChart.h"

#include "chart/renderers/ChartWindowContainerBase.h"
#include "controls/views/EmptyContentView.h"
#include "controls/views/Font.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/SimpleQtyPointerConverter.h"
#include "info/aggressor/SimpleQtyTimeMainRenderer.h"
#include "info/aggressor/SimpleQtyTimeQtyScaleRenderer.h"
#include "info/aggressor/SimpleQtyTimeStore.h"
#include "info/aggressor/SimpleQtyTimeTimeScaleRenderer.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Both sides share one atomic word, so a tick cannot pair a new width with an old height. The
// width is in the upper 32 bits and the height in the lower; negative sizes become 0.
std::uint64_t packSize(int width, int height) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(width, 0))) << 32) |
           static_cast<std::uint32_t>(std::max(height, 0));
}

QSizeF unpackSize(std::uint64_t packed) {
    return QSizeF(static_cast<double>(packed >> 32), static_cast<double>(packed & 0xffffffffu));
}

std::int64_t systemNow() { return millisecondsSince1970(dateNow()); }

} // namespace

// The queue's side of the chart: shared with the timer's handler (weakly)
// and with a tick at work (strongly), so that the view can go at any time.
struct SimpleQtyTimeChart::Core {
    // What one update hands the next (the queue only).
    struct TickState {
        // The inverted extremes mean nothing seen yet: whatever real range comes first counts as
        // dropping below and rising above them.
        double fMinFloatY = std::numeric_limits<double>::max();
        double fMaxFloatY = -std::numeric_limits<double>::max();
        double lastYScaleWidth = 20;
    };

    std::weak_ptr<AggressorCalculation> calculation;
    Now now;
    SimpleQtyTimeQtyScaleRenderer::LabelWidths labelWidths;
    double timeScaleHeight = 18;
    // Copied on the queue, dereferenced on the main thread only.
    QPointer<SimpleQtyTimeChart> view;
    // Set by the view and by the tick's own exchange on different threads, hence atomic.
    std::atomic<bool> needUpdate{false};
    // The view's width and height, packed.
    std::atomic<std::uint64_t> frameSize{0};
    TickState tickState;
    mutable Mutex frameMutex;
    std::shared_ptr<const SimpleQtyTimeFrame>
        frame GUARDED_BY(frameMutex) = std::make_shared<const SimpleQtyTimeFrame>();
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("SimpleQtyQueue");
    std::shared_ptr<TimerSource> timer;

    // The lock covers just the copying of the pointer. Frames are never changed after publishing,
    // so a reader can keep its frame while a newer one takes its place.
    std::shared_ptr<const SimpleQtyTimeFrame> published() const {
        MutexLock lock(frameMutex);
        return frame;
    }
    void onUpdateTimer();
    SimpleQtyTimeFrame makeFrame(const SimpleQtyTimeStore& store, QSizeF size);
};

QFont SimpleQtyTimeChart::chartFont() { return Font::face(Font::regularFaceName(), 11); }

SimpleQtyTimeChart::SimpleQtyTimeChart(std::weak_ptr<AggressorCalculation> calculation, QWidget* parent,
                                       Now now)
    : ChartBase(KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)), parent),
      core_(std::make_shared<Core>()), needUpdate(core_->needUpdate),
      windowContainer_(std::make_shared<ChartWindowContainerBase>()) {
    setObjectName(QStringLiteral("SimpleQtyTimeChart"));
    // Drawing order: quantity scale, time scale, lines and captions.
    qtyScale_ = std::make_shared<SimpleQtyTimeQtyScaleRenderer>(this);
    windowContainer_->renderers.push_back(qtyScale_);
    timeScale_ = std::make_shared<SimpleQtyTimeTimeScaleRenderer>(this);
    windowContainer_->renderers.push_back(timeScale_);
    if (emptyView) {
        emptyView->emptyLabel()->setText(QString::fromStdString(localized("chart.noAvailableData")));
    }
    main_ = std::make_shared<SimpleQtyTimeMainRenderer>(this);
    windowContainer_->renderers.push_back(main_);

    // The core's plain fields are filled before the timer is resumed, because from then on the
    // queue reads them without a lock.
    core_->calculation = std::move(calculation);
    core_->now = now ? std::move(now) : Now(systemNow);
    // The queue measures labels with this copy and so has no need of the renderer, which belongs
    // to the view.
    core_->labelWidths = qtyScale_->labelWidths();
    core_->timeScaleHeight = timeScale_->requiredHeight();
    core_->view = this;
    core_->frameSize = packSize(width(), height());
    core_->timer = TimerSource::create(core_->queue);
    core_->timer->schedule(TimerSource::Clock::now(), std::chrono::milliseconds(interval));
    // The core owns the timer and the timer owns this handler, so a strong pointer here would form
    // a cycle and keep the core alive for good.
    core_->timer->setEventHandler([weak = std::weak_ptr<Core>(core_)] {
        if (const std::shared_ptr<Core> core = weak.lock()) {
            core->onUpdateTimer();
        }
    });
    core_->timer->resume();
}

SimpleQtyTimeChart::~SimpleQtyTimeChart() {
    // No tick starts from now on; one at work keeps the core until it ends
    // and then finds the view gone.
    core_->timer->cancel();
}

std::shared_ptr<const SimpleQtyTimeFrame> SimpleQtyTimeChart::frame() const { return core_->published(); }

// Raises the flag first, so the tick does not return early for want of changes. The tick also
// posts showFrame to the main queue; the direct call shows the result before this method returns.
void SimpleQtyTimeChart::updateNow() {
    assertOnMainThread();
    needUpdate = true;
    const std::shared_ptr<Core> core = core_;
    core->queue->sync([core] { core->onUpdateTimer(); });
    showFrame();
}

void SimpleQtyTimeChart::Core::onUpdateTimer() {
    assertOnQueue(*queue);
    // The flag is cleared before the work starts, so a request that arrives during the build is
    // kept for the next tick.
    bool due = needUpdate.exchange(false);
    const QSizeF size = unpackSize(frameSize.load());
    std::shared_ptr<const SimpleQtyTimeFrame> made;
    if (const std::shared_ptr<AggressorCalculation> owner = calculation.lock()) {
        // Held until the frame is complete, as makeFrame walks the store's lines and their data.
        RecursiveMutexLock lock(owner->lockObject);
        SimpleQtyTimeStore& store = owner->chart();
        // The exchange stands on the left so that it runs even when due is already true. The other
        // way round the store's flag would stay set and cause a needless rebuild on the next tick.
        due = store.needUpdate.exchange(false) || due;
        if (!due) {
            return;
        }
        made = std::make_shared<const SimpleQtyTimeFrame>(makeFrame(store, size));
    } else {
        if (!due) {
            return;
        }
        // With the calculation gone, a requested update builds from an empty store, so the old
        // lines do not linger.
        made = std::make_shared<const SimpleQtyTimeFrame>(makeFrame(SimpleQtyTimeStore(), size));
    }
    {
        MutexLock lock(frameMutex);
        frame = std::move(made);
    }
    // The view may be deleted before this runs, so the pointer is tested on the main thread, where
    // the view lives.
    MainQueue::async([shown = view] {
        if (shown) {
            shown->showFrame();
        }
    });
}

// Computes ranges first, then the rectangles, then the scales, and last the paths that depend on
// all three. Runs on the queue, as it reads and updates tickState; for a size without area it
// returns before touching that state.
SimpleQtyTimeFrame SimpleQtyTimeChart::Core::makeFrame(const SimpleQtyTimeStore& store, QSizeF size) {
    SimpleQtyTimeFrame made;
    made.size = size;
    if (size.height() <= 0 || size.width() <= 0) {
        return made;
    }
    SimpleQtyTimeGeometry& geometry = made.geometry;
    TickState& state = tickState;

    // The ranges of the visible lines.
    constexpr double unknown = std::numeric_limits<double>::max();
    double vmin = unknown;
    double vmax = -unknown;
    std::int64_t tmin = std::numeric_limits<std::int64_t>::max();
    std::int64_t tmax = std::numeric_limits<std::int64_t>::min();
    // A line's first and last points stand for its time range, which relies on lineData being in
    // time order.
    for (const auto& [id, line] : store.dataStore) {
        (void)id;
        if (!line->isVisible) {
            continue;
        }
        vmin = std::min(vmin, line->minValue);
        vmax = std::max(vmax, line->maxValue);
        if (!line->lineData.empty()) {
            tmin = std::min(tmin, line->lineData.front().time);
            tmax = std::max(tmax, line->lineData.back().time);
        }
    }
    if (tmin != std::numeric_limits<std::int64_t>::max() &&
        tmax != std::numeric_limits<std::int64_t>::min()) {
        // A 1 % margin at each end (none below 100 ms).
        const std::int64_t margin = (tmax - tmin) / 100;
        tmin -= margin;
        tmax += margin;
    }
    geometry.minDate = tmin;
    geometry.maxDate = tmax;
    // A single instant has no span to scale by, so the right end moves to the store's alternative
    // date or, without one, to the present time.
    if (geometry.minDate == geometry.maxDate) {
        geometry.maxDate = store.alternativeMaxDate ? *store.alternativeMaxDate : now();
    }
    const bool valuesFound = vmax != -unknown && vmin != unknown;
    if (valuesFound) {
        // The padding is turned from pixels into value units by the height, with a floor of 10
        // units so that a flat line still gets a range. A flat line at 50 becomes 40 to 60, and
        // the axis below then runs from 0 to 60.
        const double pad = std::max((vmax - vmin) * paddingTopBottom / size.height(), 10.0);
        vmin -= pad;
        vmax += pad;
    }
    // The axis always reaches down to 0 or below; the top is never clamped.
    const double lower = vmin > 0 ? 0 : vmin;
    // Both comparisons are with the previous update, not with an all-time extreme. When no value
    // was found the previous top is kept.
    const bool dropped = lower < state.fMinFloatY;
    state.fMinFloatY = lower;
    bool rose = false;
    if (vmax != -unknown) {
        rose = vmax > state.fMaxFloatY;
        state.fMaxFloatY = vmax;
    }
    if ((dropped || rose) && state.fMinFloatY != unknown && state.fMaxFloatY != -unknown) {
        // A scale that narrows by 10 pixels or less keeps its width.
        const double width = labelWidths.requiredWidth(state.fMinFloatY, state.fMaxFloatY);
        // A wider need is met at once, while a small shrink is ignored so that the plot does not
        // jitter sideways. From 45, a need of 38 keeps 45 and a need of 30 gives 30.
        if (width > state.lastYScaleWidth || state.lastYScaleWidth - width > 10) {
            state.lastYScaleWidth = width;
        }
    }
    // Opens a range with no height to both sides, so 0 to 0 becomes -10 to 10.
    if (state.fMinFloatY == state.fMaxFloatY) {
        state.fMaxFloatY += 10;
        state.fMinFloatY -= 10;
    }
    geometry.fMinFloatY = state.fMinFloatY;
    geometry.fMaxFloatY = state.fMaxFloatY;

    // The time scale along the bottom, the quantity scale left of the plot.
    const double timeHeight = timeScaleHeight;
    // For a 400 by 300 view with a 45 pixel quantity scale and an 18 pixel time scale, the plot is
    // 355 by 282 at x 45, and the time scale spans the full width from y 282.
    geometry.timeScaleRectangle = QRectF(0, size.height() - timeHeight, size.width(), timeHeight);
    geometry.clientRectangle =
        QRectF(state.lastYScaleWidth, 0, size.width() - state.lastYScaleWidth, size.height() - timeHeight);
    geometry.qtyScaleRectangle = QRectF(0, 0, state.lastYScaleWidth, geometry.clientRectangle.height());
    if (made.noData()) {
        return made;
    }
    const QRectF& client = geometry.clientRectangle;
    // Pixels per unit of value: 282 pixels over 0 to 60 give 4.7. xScale is likewise pixels per
    // millisecond.
    geometry.yScale = geometry.fMaxFloatY == geometry.fMinFloatY
                          ? 0
                          : client.height() / (geometry.fMaxFloatY - geometry.fMinFloatY);
    geometry.xScale = geometry.maxDate == geometry.minDate
                          ? 0
                          : client.width() / static_cast<double>(geometry.maxDate - geometry.minDate);

    // Reads the geometry through a pointer, so the scales have to be set before the paths are
    // built.
    const SimpleQtyPointerConverter converter(&geometry);
    for (const auto& [id, line] : store.dataStore) {
        if (line->isVisible && line->color) {
            made.lines.push_back({id, *line->color, line->buildPath(converter, client)});
        }
    }
    return made;
}

void SimpleQtyTimeChart::frameChanged() {
    ChartBase::frameChanged();
    // The size is stored before the flag is raised, so a tick that takes the flag also sees the
    // new size. An empty view records its size but asks for no rebuild.
    core_->frameSize = packSize(width(), height());
    if (width() > 0 && height() > 0) {
        needUpdate = true;
    }
}

// Both arguments are ignored; the next tick does the work.
void SimpleQtyTimeChart::refresh(bool, bool) { needUpdate = true; }

void SimpleQtyTimeChart::showFrame() {
    const std::shared_ptr<const SimpleQtyTimeFrame> shown = frame();
    if (emptyView) {
        emptyView->setVisible(shown->noData());
    }
    update();
}

// Uses the sizes stored in the frame, not the widget's current ones, so that scales and paths fit
// together even when a resize has not been processed yet.
void SimpleQtyTimeChart::paintEvent(QPaintEvent*) {
    const std::shared_ptr<const SimpleQtyTimeFrame> shown = frame();
    if (shown->size.width() <= 0 || shown->size.height() <= 0 || shown->noData() || disablePainting) {
        return;
    }
    QPainter painter(this);
    // A bare pointer that is valid while the local shared pointer holds the frame, so it is
    // cleared again before returning.
    paintingFrame_ = shown.get();
    qtyScale_->rectangle = shown->geometry.qtyScaleRectangle;
    timeScale_->rectangle = shown->geometry.timeScaleRectangle;
    main_->rectangle = shown->geometry.clientRectangle;
    // Renderers run in the order the constructor added them, later ones painting over earlier
    // ones.
    for (const auto& renderer : windowContainer_->renderers) {
        renderer->draw(painter, nullptr, *windowContainer_, nullptr);
    }
    paintingFrame_ = nullptr;
}

} // namespace quantelo
