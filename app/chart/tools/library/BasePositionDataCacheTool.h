#pragma once

#include "chart/tools/DataCacheTool.h"
#include "foundation/numbers/Decimal.h"

#include <QColor>
#include <QFont>

namespace quantelo {

// The model of the long and short position tools: four anchor points (base:
// the entry price and start time; top and bottom: the two levels at the base
// time; right: the end time on the entry line) and the settings of the
// figure: how the quantity is found (a fixed quantity, or a share of the
// available funds put at risk), the zone and label colours, the label font,
// the pens of the trade arrow and the entry line and two display switches.
// Which level is the profit and which the stop is the views' business
// (Long/ShortPositionToolView). One click places a tool; its view lays out
// the other points. Main thread only.
class BasePositionDataCacheTool : public DataCacheTool {
public:
    // How the view finds the quantity; the raw values are stored.
    enum class ECalculatePositionType { availableFunds = 0, setQty = 1 };

    static constexpr int indexBase = 0;
    static constexpr int indexTop = 1;
    static constexpr int indexBottom = 2;
    static constexpr int indexRight = 3;

    ECalculatePositionType calculateType = ECalculatePositionType::setQty;
    Decimal qty = Decimal::one();
    // Percent of the available funds lost at the stop.
    Decimal riskValue = Decimal::fromSigned(25);
    QColor profitLevelColor;
    QColor stopLevelColor;
    QColor fontLabelColor;
    QFont font;
    // The arrow of the simulated trade; the zones are not outlined.
    Pen lineStyle;
    // The entry line; no setting edits it.
    Pen middleLineStyle;
    bool showPlaceOrder = true;
    bool showScalesPrice = true;

    // Time bars not counted in seconds (no chart: false).
    bool isAvailable(const ToolChartFacts* chart) const override;
    void initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment) override;
    void initFromDecoder(const nlohmann::json& in, const Environment& environment) override;
    // "calculateType" first, then the base keys.
    void encodeTo(nlohmann::ordered_json& out) const override;
    // One click makes the tool; the view places the other three points.
    int pointsCount() const override { return 1; }
    int minPointsCount() const override { return 1; }
    // The points table with the position rules: the levels stay a tick away
    // from the entry, the right point on the entry line and not before the
    // base.
    DynPropertyList pointsProperties() override;
    // The points table, then the ten settings (a new list at each call).
    DynPropertyList properties() override;

    // The price and the time of a point; 0 for a missing one.
    double priceAt(int index) const { return points.value(index, 1); }
    double timeAt(int index) const { return points.value(index, 0); }

    // The edits of the points table, with the same rules (the instrument
    // gives the tick; without it a price edit is ignored).
    void editPrice(int index, double value);
    void editTime(int index, double value);

protected:
    BasePositionDataCacheTool();
    // The field defaults of a new tool and of one about to be read.
    void setPositionDefaults();

private:
    template <class Json>
    void decodePosition(const Json& in, const Environment& environment);
};

} // namespace quantelo
