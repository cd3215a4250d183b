#pragma once

#include "chart/indicators/BaseIndicator.h"
#include "indicators/IndDataSource.h"
#include "theme/Colors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// An indicator drawn in a pane of its own from a member table: its code,
// group, parameter defaults, lines and at most one level band after them.
// The members add their calculator and, where they have them, their own
// parameters and the settings that edit them.
class PaneIndicator : public BaseIndicator {
public:
    EIndicatorType group() const override { return member().group; }
    std::string nameKey() const override;
    std::string descriptionKey() const override;
    std::string typeName() const override;
    void createLines() override;
    // "ADX(14)" once there is a calculator, else the code alone.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;

protected:
    struct Line {
        const char* prefix; // before the localized name: "+DI "
        const char* nameKey;
        const char* suffix; // after it: "1"
        std::int64_t output;
        ColorEntry colour;
        double width;
        bool histogram;
    };
    // A line of width 1.0 that is no histogram, unless told.
    static Line line(const char* prefix, const char* nameKey, const char* suffix, std::size_t output,
                     ColorEntry colour, double width = 1.0, bool histogram = false) {
        return {prefix, nameKey, suffix, static_cast<std::int64_t>(output), colour, width, histogram};
    }
    struct Band {
        double upper;
        double lower;
        ColorEntry pen;
        ColorEntry background;
    };
    struct Member {
        const char* key;       // "ADX": indicators.name.ADX, ADXIndicator
        const char* shortCode; // "SSO" for the slow stochastic
        EIndicatorType group;
        std::optional<std::int64_t> period; // none: the base's
        std::int64_t minimumPeriod;
        bool showPeriod;
        std::int64_t precision;
        bool roundToTickSize;
        std::vector<Line> lines;
        std::optional<Band> band;
    };
    virtual Member member() const = 0;
    virtual std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const = 0;

    // Runs `set` on the calculator on its queue when it is of class
    // Calculator (the values it needs taken now, on the main thread).
    template <class Calculator, class Set>
    void setOnCalculator(Set set) {
        onCalculatorQueue([set = std::move(set)](IndDataSource& calculator) {
            if (auto* own = dynamic_cast<Calculator*>(&calculator)) {
                set(*own);
            }
        });
    }

    // The member behind a weak hold of a settings handler; none once gone.
    template <class Self>
    static std::shared_ptr<Self> ownOf(const std::weak_ptr<BaseIndicator>& weak) {
        return std::static_pointer_cast<Self>(weak.lock());
    }
};

} // namespace quantelo
