#pragma once

#include "chart/tools/DataCacheTool.h"
#include "chart/tools/library/FibonacciDataFormat.h"
#include "chart/tools/library/FibonacciLevelOptions.h"

#include <QColor>
#include <QFont>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DecimalNumberDynProperty;
class PopUpDynProperty;

// How one level is drawn: the plate's font, the line's pen and the text colour.
struct FibonacciLevelStyle {
    QFont font;
    Pen pen;
    QColor textColor;
};

// What the five Fibonacci drawings share: the levels in drawing order (the
// class's default table after updatePens), the label format with its pop-up,
// the level table of the settings and the style a level is drawn in. The
// levels and the format are stored through the settings values (the table's
// rows and the pop-up's index); the tool adds no JSON keys of its own.
class BaseFibonacciDataCacheTool : public DataCacheTool {
public:
    using Levels = std::vector<std::shared_ptr<FibonacciLevelOptions>>;

    Levels levelsOptions;
    // Kept as the model has it; nothing reads or writes it.
    std::optional<std::string> fibLevelText;
    FibonacciDataFormat dataFormat = FibonacciDataFormat::pricePercent;
    std::shared_ptr<PopUpDynProperty> percentPriceProperty;

    // One new level per value, in order, replacing the list.
    virtual void setLevels(const std::vector<double>& levels);
    // The tool's pens (highlight pen when highlighted), plate font and plate
    // text colour; the level's own style with useCustom.
    virtual FibonacciLevelStyle levelStyle(bool highlighted, const FibonacciLevelOptions& level) const;
    // The editor row of the level at `index` (the last with useLast), titled
    // by `number` + 1. The index lies inside the list.
    virtual std::shared_ptr<DecimalNumberDynProperty> levelProperty(int index, bool useLast, int number);

    void initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment) override;
    void initFromDecoder(const nlohmann::json& in, const Environment& environment) override;
    // The base properties and the format pop-up.
    void createProperties() override;
    std::optional<GroupPriorities> groupPriorities() const override;
    // The base list, the rays, the format pop-up, the label colours and a new
    // level table over the tool's own levels.
    DynPropertyList properties() override;

    // The class's default levels.
    virtual std::vector<double> defaultLevels() const = 0;
    // Base pens, then the default levels.
    void updatePens() override;

    // The levels a table hands back: levels as they are, stored rows read
    // into levels (a row that cannot be read is left out).
    static Levels levelsOfRecords(const PropertyTableRecords& records);

protected:
    BaseFibonacciDataCacheTool() = default;
    // The fresh Fibonacci fields, as before every decoding.
    void resetFibonacciFields();
    // The class's settings adjustment, after the defaults or the decoding.
    virtual void adjustProperties() {}
    // Hides the property and its placed view.
    static void hideProperty(DynProperty* property);

    template <class T>
    static std::shared_ptr<DataCacheTool> madeAdjusted(DataCacheToolToolType type, int pointsCount,
                                                       const Environment& environment) {
        std::shared_ptr<T> tool(new T());
        tool->initDefaults(type, pointsCount, environment);
        tool->adjustProperties();
        return tool;
    }
};

} // namespace quantelo
