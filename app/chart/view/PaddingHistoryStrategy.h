#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace quantelo {

class Chart;
class ChartCashItemSeries;
class ChartMVCModel;

// Why the last loading cycle of older history started.
enum class StartingReason { dragging, emptySpace, current };

// Fills the empty space left of a chart's first bar with older history.
// While the user drags past the first bar the series gets padding slots, so
// the chart can be dragged into empty space; when the drag ends, or the bars
// do not fill the main pane, the model's history start moves back and the
// older bars are asked for, with a small spinner at the left edge of the main
// pane. After each delivery it asks again until the positions suffice, the
// library says stop, or five requests (twenty on a tick chart) brought no new
// position; then it stays quiet until the chart reloads its history. One per
// chart, main thread only.
class PaddingHistoryStrategy {
public:
    // The spinner is made a child of the chart view, 20 × 20, hidden.
    explicit PaddingHistoryStrategy(Chart* chart);
    virtual ~PaddingHistoryStrategy();
    PaddingHistoryStrategy(const PaddingHistoryStrategy&) = delete;
    PaddingHistoryStrategy& operator=(const PaddingHistoryStrategy&) = delete;

    // Positions (without the right margin) the chart wants to reach.
    std::int64_t desireAmount = 0;
    // Requests after which the number of positions did not grow.
    std::int64_t attemptCount = 0;
    // Positions of the series at the last request; -1 for none.
    std::int64_t lastCashItemCount = -1;
    // A loading cycle runs (the spinner turns).
    bool enable = false;
    // The series' padding when the button went down.
    std::int64_t lastMouseDownLeftPadding = 0;
    StartingReason startingReason = StartingReason::dragging;
    // Padding was made by a drag since the last press.
    bool wasDragging = false;
    // Older history may be loaded (not on Renko charts).
    bool availableDragging = true;

    QWidget* progressIndicator() const { return progressIndicator_; }
    // Requests that brought nothing before the cycle gives up: 20 on a tick
    // chart, 5 otherwise.
    std::int64_t attemptLimit() const;
    bool attemptsExhausted() const { return attemptCount >= attemptLimit(); }

    // Places the spinner 10 points right of the main pane's left edge, at its
    // middle.
    void updateProgressFrame();
    // Shows and turns the spinner while a cycle runs over shown bars, hides
    // it when none runs.
    virtual void updateProgressIndicator();
    // Empty space in the main pane (after a layout or a zoom out) starts a cycle.
    virtual void checkNeedMoreHistory();
    // A user's move would put the first bar right of the left edge: the
    // series gets padding, up to half a pane more than at the press.
    virtual void dragPastLeftEdge(double i1);
    // The button went up, or a wheel gesture ended, after a drag: a cycle
    // starts for the padding made.
    virtual void mouseReleased();
    virtual void scrollEnded();
    // Asks for the stretch before the oldest time asked for so far; a larger
    // step after a delivery that was not enough.
    virtual void startLoading(bool increasedStep);
    // After a delivery, for the series built from it: whether another
    // request follows (the missing space shows as padding again meanwhile).
    virtual bool needMoreHistory(ChartCashItemSeries& series, ChartMVCModel& model, bool stop);

private:
    // The request's step back in milliseconds, at least twice the padding's span.
    std::int64_t historyStep(bool increasedStep, std::int64_t span) const;
    // Positions that fit into the main pane; 0 without it.
    double visiblePositions() const;
    void endCycle();
    void dragEnded();

    QPointer<Chart> chart_;
    QPointer<QWidget> progressIndicator_;
};

} // namespace quantelo
