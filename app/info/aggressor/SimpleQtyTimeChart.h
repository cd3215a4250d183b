#pragma once

// The quantity-time chart of the aggressor balance panel: each visible
// line (a broker's running net quantity) stroked over the session in its
// colour, with a quantity scale on the left and a time scale below.
//
// A 500 ms timer on the chart's serial queue "SimpleQtyQueue" does the work
// when something changed: holding the calculation's lock it takes the
// ranges from the visible lines, lays out the plot and scales and builds one
// path per line, then publishes the result as an immutable frame and asks
// the main thread to repaint. The paint draws the last frame and never takes
// the calculation's lock; the view's size reaches the queue as an atomic
// copy. The queue's work lives in a core the timer holds weakly, so closing
// the chart never waits for a tick at work: a tick that outlives the view
// finds it gone. The chart takes no input of its own.

#include "chart/view/ChartBase.h"
#include "info/aggressor/SimpleQtyTimeFrame.h"

#include <QFont>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class AggressorCalculation;
class ChartWindowContainerBase;
class SerialQueue;
class SimpleQtyTimeMainRenderer;
class SimpleQtyTimeQtyScaleRenderer;
class SimpleQtyTimeStore;
class SimpleQtyTimeTimeScaleRenderer;
class TimerSource;

class SimpleQtyTimeChart final : public ChartBase {
    // What the queue works on; first, as needUpdate refers into it.
    struct Core;
    const std::shared_ptr<Core> core_;

public:
    // Milliseconds since 1970 now; any thread.
    using Now = std::function<std::int64_t()>;

    // Timer period in milliseconds.
    static constexpr int interval = 500;
    // Vertical margin in pixels that pads the value range.
    static constexpr double paddingTopBottom = 10;

    // Starts the timer at once. Main thread.
    explicit SimpleQtyTimeChart(std::weak_ptr<AggressorCalculation> calculation, QWidget* parent = nullptr,
                                Now now = {});
    ~SimpleQtyTimeChart() override;

    // The face of the scales and captions: the bundled regular face at 11.
    static QFont chartFont();

    // Set by whoever changed the lines or the geometry; the next tick clears
    // it. Any thread.
    std::atomic<bool>& needUpdate;

    // The frame last published; never null. Any thread.
    std::shared_ptr<const SimpleQtyTimeFrame> frame() const;
    // The frame being painted, for the renderers; null outside a paint.
    const SimpleQtyTimeFrame* paintingFrame() const { return paintingFrame_; }

    ChartWindowContainerBase& windowContainer() const { return *windowContainer_; }
    SimpleQtyTimeQtyScaleRenderer& qtyScaleRenderer() const { return *qtyScale_; }
    SimpleQtyTimeTimeScaleRenderer& timeScaleRenderer() const { return *timeScale_; }

    // One update now, whatever the flag, on the chart's queue (waited for),
    // then the frame shown. Main thread.
    void updateNow();

    void frameChanged() override;
    void refresh(bool first, bool second) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Main thread: the empty view and a repaint for the frame last published.
    void showFrame();

    std::shared_ptr<ChartWindowContainerBase> windowContainer_;
    std::shared_ptr<SimpleQtyTimeQtyScaleRenderer> qtyScale_;
    std::shared_ptr<SimpleQtyTimeTimeScaleRenderer> timeScale_;
    std::shared_ptr<SimpleQtyTimeMainRenderer> main_;
    const SimpleQtyTimeFrame* paintingFrame_ = nullptr;
};

} // namespace quantelo
