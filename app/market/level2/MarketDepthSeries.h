#pragma once

#include "market/depth/DepthSeries.h"

#include <QColor>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class ICommonSettings;
class MarketDepthRow;
class MarketDepthView;
class MDObject;
struct MDBookResult;
struct TableTestColumn;

// The presentation model of the Level 2 view: both sides of the book as the
// panel shows them (priced, sorted and aggregated by the book), the scroll
// position in rows, and the laid-out rows of the visible window, each with
// the text and rectangle of every cell, so the table renderer only draws.
// Owned by its view, which it refers to weakly. Main thread only.
class MarketDepthSeries : public DepthSeries {
public:
    explicit MarketDepthSeries(MarketDepthView* mdView);
    ~MarketDepthSeries() override;
    MarketDepthSeries(const MarketDepthSeries&) = delete;
    MarketDepthSeries& operator=(const MarketDepthSeries&) = delete;

    MarketDepthView* mdView() const { return mdView_.data(); }

    // The book's last published refresh; none before the first.
    std::shared_ptr<const MDBookResult> values;
    // The levels of each side in display order, best first (empty without
    // a published book).
    const std::vector<MDObject>& valuesArrayBid() const;
    const std::vector<MDObject>& valuesArrayAsk() const;
    std::vector<std::shared_ptr<MarketDepthRow>> mdRowsBid;
    std::vector<std::shared_ptr<MarketDepthRow>> mdRowsAsk;
    const std::string defaultString = "---";
    bool showSizeInLots = false;
    // Sizes with sizePrecision decimals in place of the instrument's.
    bool roundSizePrecision = false;
    int sizePrecision = 0;
    QColor textColor;
    // The index of the first laid-out level of each side; after a build, one
    // past the last level the build visited.
    std::int64_t currentRowBid = 0;
    std::int64_t currentRowAsk = 0;
    // Whole rows that fit the view's height.
    std::int64_t availableRowsCount = 0;
    double maxSizeBid = 0;
    double maxSizeAsk = 0;
    // Where regional number formatting is switched off; none: always on.
    std::shared_ptr<const ICommonSettings> commonSettings;
    // The user's locale the numbers follow while regional formatting is on.
    std::string currentLocale;

    // The scroll position in rows (fractional). A write is clamped to the
    // rows the longer side has beyond those that fit.
    double startRowNum() const { return startRowNum_; }
    void setStartRowNum(double value);

    // The text of a size in the panel's size mode: empty without a view or
    // instrument, or for a negative size.
    std::string sizeText(double size) const;
    // Lays out the visible rows of both sides; false (and the rows kept)
    // without a view, account, instrument or row height.
    virtual bool buildRows();
    // The test snapshot's columns of one side: the shown ones, left to right.
    std::vector<TableTestColumn> snapshotColumns(bool isBid) const;

private:
    class TimeTexts;
    void buildSide(const std::vector<MDObject>& levels, bool isBid, double top,
                   std::vector<std::shared_ptr<MarketDepthRow>>& rows, std::int64_t& currentRow,
                   TimeTexts& times) const;
    void fillSnapshot() const;

    QPointer<MarketDepthView> mdView_;
    double startRowNum_ = 0;
};

} // namespace quantelo
