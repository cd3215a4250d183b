#pragma once

#include "chart/renderers/PlateBase.h"

#include <memory>
#include <optional>

namespace quantelo {

class BaseIndicator;
class ChartIndicatorRenderer;
class IndicatorInterLine;

// The plate of one indicator: its name, one value box per line (the
// indicator's lines, then the upper and lower edge of each filled area) and
// its visibility, all from the indicator; hovering it marks its renderer
// selected. The value source is the indicator's data source; a bar below
// 0 or a value marked missing shows "---".
class PlateIndicator : public PlateBase {
public:
    PlateIndicator(const std::shared_ptr<ChartIndicatorRenderer>& renderer,
                   std::shared_ptr<BaseIndicator> indicator);

    std::weak_ptr<ChartIndicatorRenderer> renderer;
    std::shared_ptr<BaseIndicator> indicator;

    void setHover(bool value) override;
    bool visibility() const override;
    void setVisibility(bool value) override;
    QString name() const override;
    QString valueText(std::int64_t bar, int line, const ChartCashItemSeriesSettings* settings) const override;
    QColor lineColor(int line) const override;
    int linesCount() const override;
    bool isLineVisible(int line) const override;
    std::shared_ptr<CashItem> valueSource() const override;

private:
    // The line's value at the bar is the calculator's "no value" mark.
    bool holdsNoValue(std::int64_t bar, int line) const;
    // An area edge's value at the bar (edge k: area k / 2, upper when k is
    // even); none where it has none.
    std::optional<double> areaValue(std::int64_t bar, int edge) const;
    std::shared_ptr<IndicatorInterLine> areaOf(int edge) const;
};

} // namespace quantelo
