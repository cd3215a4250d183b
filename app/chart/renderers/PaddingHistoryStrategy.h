#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace quantelo {

// Loads older bars when the view reaches the left edge of the history,
// showing a small spinning indicator on the chart meanwhile. This least form
// never loads (older history is not available for dragging) and its hooks
// do nothing; its indicator stays hidden.
class PaddingHistoryStrategy {
public:
    // The indicator is made a child of the chart view, 20 × 20, hidden.
    explicit PaddingHistoryStrategy(QWidget* chartView);
    virtual ~PaddingHistoryStrategy();
    PaddingHistoryStrategy(const PaddingHistoryStrategy&) = delete;
    PaddingHistoryStrategy& operator=(const PaddingHistoryStrategy&) = delete;

    bool enable = true;
    std::int64_t lastCashItemCount = -1;
    std::int64_t desireAmount = 0;
    std::int64_t attemptCount = 0;
    // Older history may be asked for by dragging past the first bar.
    bool availableDragging = false;
    // Set by the drag that began at the last press.
    bool wasDragging = false;
    std::int64_t lastMouseDownLeftPadding = 0;

    QWidget* progressIndicator() const { return progressIndicator_; }
    // Shows the indicator while a load runs and enable holds.
    virtual void updateProgressIndicator();
    // Asks for older bars when the view nears the oldest one.
    virtual void checkNeedMoreHistory() {}
    // A user's move would put the first bar right of the left edge.
    virtual void dragPastLeftEdge(double /*i1*/) {}
    // The button went up (or a wheel gesture ended) after a drag.
    virtual void mouseReleased() {}
    virtual void scrollEnded() {}

private:
    QPointer<QWidget> progressIndicator_;
};

} // namespace quantelo
