#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// The kinds of drawing tools.
enum class DataCacheToolToolType {
    none,
    tradingTool,
    horizontalLine,
    verticalLine,
    line,
    rectangle,
    triangle,
    polygon,
    circle,
    ellipse,
    andrewsPitchFork,
    priceChanel,
    fibonacciRetracement,
    fibonacciExpansion,
    fibonacciArc,
    fibonacciSpiral,
    fibonacciEllipse,
    fibonacciFans,
    fibonacciPhiChannel,
    fibonacciTimeGoal,
    fibonacciTimeZone,
    gannLine,
    gannFan,
    gannGrid,
    infoLine,
    symbol,
    arrow,
    label,
    lineByAngle,
    regressionChanel,
    abcPatern,
    ppz,
    topBottomPatern,
    butterflyGartley,
    customVolumeProfile,
    shortPosition,
    longPosition,
    elliottImpulseWave,
    elliottCorrectionWave,
    elliottTriangleWave,
    elliottTripleComboWave,
    elliottDoubleComboWave,
};

// A stored drawing: the model behind a tool's view. Null behaviour of this
// base: kind none, no class name (its record stores nothing), shown on every
// chart. Main thread only.
class DataCacheTool {
public:
    DataCacheTool() = default;
    virtual ~DataCacheTool() = default;
    DataCacheTool(const DataCacheTool&) = delete;
    DataCacheTool& operator=(const DataCacheTool&) = delete;

    DataCacheToolToolType toolType = DataCacheToolToolType::none;
    std::optional<std::int64_t> chartId;
    std::shared_ptr<const SymbolInfo> assignedSymbol;
    bool forceUpdateAdditionalPoints = false;

    // The class name its stored record carries; empty for none.
    virtual std::string typeName() const { return {}; }
    virtual nlohmann::ordered_json encode() const { return nlohmann::ordered_json::object(); }
    virtual bool isVisibleOnChart() const { return true; }
};

} // namespace quantelo
