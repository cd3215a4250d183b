#pragma once

#include <QPointer>

#include <memory>
#include <vector>

namespace quantelo {

class MarketDepthRow;
class MarketDepthView;

// The rows source of the Level 2 view: the laid-out rows of each side in
// display order. It builds no rows yet (the book comes later), so every build
// reports that nothing was rebuilt. Main thread only.
class MarketDepthSeries {
public:
    explicit MarketDepthSeries(MarketDepthView* mdView);
    virtual ~MarketDepthSeries();
    MarketDepthSeries(const MarketDepthSeries&) = delete;
    MarketDepthSeries& operator=(const MarketDepthSeries&) = delete;

    std::vector<std::shared_ptr<MarketDepthRow>> mdRowsBid;
    std::vector<std::shared_ptr<MarketDepthRow>> mdRowsAsk;

    MarketDepthView* mdView() const { return mdView_.data(); }
    // Lays out the visible rows; whether they were rebuilt.
    virtual bool buildRows();

private:
    QPointer<MarketDepthView> mdView_;
};

} // namespace quantelo
