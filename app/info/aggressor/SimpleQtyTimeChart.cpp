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
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "theme/Colors.h"

#include <QLabel>
#include <QMetaObject>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

std::uint64_t packSize(int width, int height) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(width, 0))) << 32) |
           static_cast<std::uint32_t>(std::max(height, 0));
}

QSizeF unpackSize(std::uint64_t packed) {
    return QSizeF(static_cast<double>(packed >> 32), static_cast<double>(packed & 0xffffffffu));
}

std::int64_t systemNow() { return millisecondsSince1970(dateNow()); }

} // namespace

QFont SimpleQtyTimeChart::chartFont() { return Font::face(Font::regularFaceName(), 11); }

SimpleQtyTimeChart::SimpleQtyTimeChart(std::weak_ptr<AggressorCalculation> calculation, QWidget* parent,
                                       Now now)
    : ChartBase(KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)), parent),
      calculation_(std::move(calculation)), now_(now ? std::move(now) : Now(systemNow)),
      windowContainer_(std::make_shared<ChartWindowContainerBase>()),
      frame_(std::make_shared<const SimpleQtyTimeFrame>()),
      queue_(std::make_shared<SerialQueue>("SimpleQtyQueue")) {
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
    frameSize_ = packSize(width(), height());

    timer_ = TimerSource::create(queue_);
    timer_->schedule(TimerSource::Clock::now(), std::chrono::milliseconds(interval));
    timer_->setEventHandler([this] { onUpdateTimer(); });
    timer_->resume();
}

SimpleQtyTimeChart::~SimpleQtyTimeChart() {
    // No tick runs once the queue is gone; a repaint it asked for dies with
    // this object's posted events.
    timer_->cancel();
    queue_.reset();
}

std::shared_ptr<const SimpleQtyTimeFrame> SimpleQtyTimeChart::frame() const {
    MutexLock lock(frameMutex_);
    return frame_;
}

void SimpleQtyTimeChart::updateNow() {
    assertOnMainThread();
    needUpdate = true;
    queue_->sync([this] { onUpdateTimer(); });
    showFrame();
}

void SimpleQtyTimeChart::onUpdateTimer() {
    assertOnQueue(*queue_);
    bool due = needUpdate.exchange(false);
    const QSizeF size = unpackSize(frameSize_.load());
    std::shared_ptr<const SimpleQtyTimeFrame> made;
    if (const std::shared_ptr<AggressorCalculation> calculation = calculation_.lock()) {
        RecursiveMutexLock lock(calculation->lockObject);
        SimpleQtyTimeStore& store = calculation->chart();
        due = store.needUpdate.exchange(false) || due;
        if (!due) {
            return;
        }
        made = std::make_shared<const SimpleQtyTimeFrame>(makeFrame(store, size));
    } else {
        if (!due) {
            return;
        }
        made = std::make_shared<const SimpleQtyTimeFrame>(makeFrame(SimpleQtyTimeStore(), size));
    }
    publish(std::move(made));
    QMetaObject::invokeMethod(
        this, [this] { showFrame(); }, Qt::QueuedConnection);
}

void SimpleQtyTimeChart::publish(std::shared_ptr<const SimpleQtyTimeFrame> frame) {
    MutexLock lock(frameMutex_);
    frame_ = std::move(frame);
}

SimpleQtyTimeFrame SimpleQtyTimeChart::makeFrame(const SimpleQtyTimeStore& store, QSizeF size) {
    SimpleQtyTimeFrame frame;
    frame.size = size;
    if (size.height() <= 0 || size.width() <= 0) {
        return frame;
    }
    SimpleQtyTimeGeometry& geometry = frame.geometry;
    TickState& state = tickState_;

    // The ranges of the visible lines.
    constexpr double unknown = std::numeric_limits<double>::max();
    double vmin = unknown;
    double vmax = -unknown;
    std::int64_t tmin = std::numeric_limits<std::int64_t>::max();
    std::int64_t tmax = std::numeric_limits<std::int64_t>::min();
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
    if (geometry.minDate == geometry.maxDate) {
        geometry.maxDate = store.alternativeMaxDate ? *store.alternativeMaxDate : now_();
    }
    const bool valuesFound = vmax != -unknown && vmin != unknown;
    if (valuesFound) {
        const double pad = std::max((vmax - vmin) * paddingTopBottom / size.height(), 10.0);
        vmin -= pad;
        vmax += pad;
    }
    // The axis always reaches down to 0 or below; the top is never clamped.
    const double lower = vmin > 0 ? 0 : vmin;
    const bool dropped = lower < state.fMinFloatY;
    state.fMinFloatY = lower;
    bool rose = false;
    if (vmax != -unknown) {
        rose = vmax > state.fMaxFloatY;
        state.fMaxFloatY = vmax;
    }
    if ((dropped || rose) && state.fMinFloatY != unknown && state.fMaxFloatY != -unknown) {
        // A scale that narrows by 10 pixels or less keeps its width.
        const double width = qtyScale_->requiredWidth(state.fMinFloatY, state.fMaxFloatY);
        if (width > state.lastYScaleWidth || state.lastYScaleWidth - width > 10) {
            state.lastYScaleWidth = width;
        }
    }
    if (state.fMinFloatY == state.fMaxFloatY) {
        state.fMaxFloatY += 10;
        state.fMinFloatY -= 10;
    }
    geometry.fMinFloatY = state.fMinFloatY;
    geometry.fMaxFloatY = state.fMaxFloatY;

    // The time scale along the bottom, the quantity scale left of the plot.
    const double timeHeight = timeScale_->requiredHeight();
    geometry.timeScaleRectangle = QRectF(0, size.height() - timeHeight, size.width(), timeHeight);
    geometry.clientRectangle =
        QRectF(state.lastYScaleWidth, 0, size.width() - state.lastYScaleWidth, size.height() - timeHeight);
    geometry.qtyScaleRectangle = QRectF(0, 0, state.lastYScaleWidth, geometry.clientRectangle.height());
    if (frame.noData()) {
        return frame;
    }
    const QRectF& client = geometry.clientRectangle;
    geometry.yScale = geometry.fMaxFloatY == geometry.fMinFloatY
                          ? 0
                          : client.height() / (geometry.fMaxFloatY - geometry.fMinFloatY);
    geometry.xScale = geometry.maxDate == geometry.minDate
                          ? 0
                          : client.width() / static_cast<double>(geometry.maxDate - geometry.minDate);

    const SimpleQtyPointerConverter converter(&geometry);
    for (const auto& [id, line] : store.dataStore) {
        if (line->isVisible && line->color) {
            frame.lines.push_back({id, *line->color, line->buildPath(converter, client)});
        }
    }
    return frame;
}

void SimpleQtyTimeChart::frameChanged() {
    ChartBase::frameChanged();
    frameSize_ = packSize(width(), height());
    if (width() > 0 && height() > 0) {
        needUpdate = true;
    }
}

void SimpleQtyTimeChart::refresh(bool, bool) { needUpdate = true; }

void SimpleQtyTimeChart::showFrame() {
    const std::shared_ptr<const SimpleQtyTimeFrame> shown = frame();
    if (emptyView) {
        emptyView->setVisible(shown->noData());
    }
    update();
}

void SimpleQtyTimeChart::paintEvent(QPaintEvent*) {
    const std::shared_ptr<const SimpleQtyTimeFrame> shown = frame();
    if (shown->size.width() <= 0 || shown->size.height() <= 0 || shown->noData() || disablePainting) {
        return;
    }
    QPainter painter(this);
    paintingFrame_ = shown.get();
    qtyScale_->rectangle = shown->geometry.qtyScaleRectangle;
    timeScale_->rectangle = shown->geometry.timeScaleRectangle;
    main_->rectangle = shown->geometry.clientRectangle;
    for (const auto& renderer : windowContainer_->renderers) {
        renderer->draw(painter, nullptr, *windowContainer_, nullptr);
    }
    paintingFrame_ = nullptr;
}

} // namespace quantelo
