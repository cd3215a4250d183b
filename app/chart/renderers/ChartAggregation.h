#pragma once

#include "history/TFAggregationModeRenko.h"
#include "properties/model/GroupDynProperty.h"
#include "theme/branding/ChartAggregationType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class BoolDynProperty;
class IntDynProperty;

// How the bars of a chart are built: a number of ticks per bar, a time
// period per bar, or Renko boxes built from base bars. It is a value (eleven
// fields, stored as JSON) and at once a settings group whose children edit its
// fields; the editors shown depend on the kind. Each aggregation owns its own
// editors: a copy builds new ones. The editors take the field values of the
// moment they are built; later changes in code change which of them are shown
// and enabled, not the values they show. Main thread only.
class ChartAggregation : public GroupDynProperty {
    struct Passkey {};

public:
    // Every kind, in the order of their raw values.
    static std::vector<ChartAggregationType> allTypes();
    // The kinds the broker allows (the branding's list), in its order; every
    // kind when the branding allows none. The kind pop-up offers these unless
    // other kinds are handed in.
    static std::vector<ChartAggregationType> brokerTypes();
    // Whether the broker allows the kind (it is among brokerTypes()).
    static bool brokerAllows(ChartAggregationType type);
    // What a chart starts with: five minutes, or, when the broker forbids
    // time bars, one of the first kind it allows.
    static std::shared_ptr<ChartAggregation> brokerDefault();

    // Made with brick size 10, no wicks, extension and inversion 50, built
    // from ticks, the current box built, no new box on a break, the classic
    // style; its editors are built at once. `allowedTypes` are the kinds the
    // kind pop-up offers, in that order.
    static std::shared_ptr<ChartAggregation>
    make(ChartAggregationType type, std::int64_t value, std::int64_t period,
         std::vector<ChartAggregationType> allowedTypes = brokerTypes());

    // Reads the stored form. "type", "value", "period", "buildsFrom",
    // "showWicks", "newBoxOnBreak", "key" and "groupID" are required;
    // "brickSize", "rExtension", "inversion" (10, 50, 50), "buildCurrent"
    // (true) and "style" (classic) may be missing. A "type" outside 0 to 2
    // gives tick, a "style" outside 0 to 3 classic. A number no 64-bit
    // integer holds (1e300, a fraction) reads as the key's default (tick for
    // "type", 0 for "buildsFrom"); in "value" or "period", which have none,
    // as missing. A missing key or one of another JSON type gives nothing,
    // and `error` (when handed in) names it.
    static std::shared_ptr<ChartAggregation>
    decode(const nlohmann::json& in, std::string* error = nullptr,
           std::vector<ChartAggregationType> allowedTypes = brokerTypes());

    ChartAggregation(Passkey, ChartAggregationType type, std::int64_t value, std::int64_t period,
                     std::vector<ChartAggregationType> allowedTypes);
    ~ChartAggregation() override;
    QUANTELO_DYN_PROPERTY_CLASS(ChartAggregation)

    // A new aggregation with this one's eleven fields and editors of its own.
    std::shared_ptr<ChartAggregation> copy() const;
    // Takes the other's kind (re-showing the editors when it changed) and then,
    // through the setters, its other ten fields.
    void copyFrom(const ChartAggregation& other);

    // The base keys, then the eleven fields.
    void encode(nlohmann::json& out) const override;

    // "Time - 5m", "Tick - 1 ticks", "Renko - ADVHL10&W 1m"; read anew each
    // time. The group's label is this text.
    std::string displayName() const;
    std::optional<std::string> label() const override { return displayName(); }

    ChartAggregationType type() const { return type_; }
    std::int64_t value() const { return value_; }
    std::int64_t period() const { return period_; }
    std::int64_t brickSize() const { return brickSize_; }
    bool showWicks() const { return showWicks_; }
    std::int64_t rExtension() const { return rExtension_; }
    std::int64_t inversion() const { return inversion_; }
    std::int64_t buildsFrom() const { return buildsFrom_; }
    bool buildCurrent() const { return buildCurrent_; }
    bool newBoxOnBreak() const { return newBoxOnBreak_; }
    RenkoStyle style() const { return style_; }

    // A different kind shows the editors of that kind.
    void setType(ChartAggregationType type);
    // Each stores the value; a different one refreshes the list cell's text
    // and the editors' dependent states. An equal value does nothing more.
    void setValue(std::int64_t value);
    void setPeriod(std::int64_t period);
    void setBrickSize(std::int64_t brickSize);
    void setShowWicks(bool showWicks);
    void setRExtension(std::int64_t rExtension);
    void setInversion(std::int64_t inversion);
    void setBuildsFrom(std::int64_t buildsFrom);
    void setBuildCurrent(bool buildCurrent);
    void setNewBoxOnBreak(bool newBoxOnBreak);
    void setStyle(RenkoStyle style);

    // The editors of the three dependent fields, made on first use.
    std::shared_ptr<BoolDynProperty> buildCurrentDP();
    std::shared_ptr<IntDynProperty> rExtensionDP();
    std::shared_ptr<IntDynProperty> inversionDP();
    // The editors shown for each kind, in their order.
    const std::map<ChartAggregationType, DynPropertyList>& propertiesMap() const { return propertiesMap_; }
    // The editor of a field by its title key ("aggregation.setting.type", …);
    // none when no editor has that key.
    std::shared_ptr<DynProperty> editor(const std::string& titleKey) const;

    // Builds the editors from the current fields, lists them for each kind
    // and in `properties`, then shows those of the current kind.
    void buildProperties();
    // Hides every editor but those of the current kind, refreshes the list
    // cell and the dependent states.
    void showPropertiesOfType();
    // Extension and inversion only for the advanced Renko styles, disabled at
    // brick size 1 and value 1; build-current only for Renko not built from
    // single ticks.
    void updateDependentProperties();

    // The kinds the kind pop-up offers.
    const std::vector<ChartAggregationType>& allowedTypes() const { return allowedTypes_; }

    // Told after the shown editors changed (another kind, style or a
    // dependent editor): whoever lays the rows out does it again. Not copied.
    std::function<void()> shownEditorsChanged;
    // Told after an edit changed the name it shows (a list's row shows it).
    std::function<void()> displayNameChanged;

private:
    // The list cell shows displayName when the group is shown in a text cell.
    void refreshListCell();
    void changed();
    std::weak_ptr<ChartAggregation> weakSelf() const;

    ChartAggregationType type_;
    std::int64_t value_;
    std::int64_t period_;
    std::int64_t brickSize_ = 10;
    bool showWicks_ = false;
    std::int64_t rExtension_ = 50;
    std::int64_t inversion_ = 50;
    std::int64_t buildsFrom_ = 0;
    bool buildCurrent_ = true;
    bool newBoxOnBreak_ = false;
    RenkoStyle style_ = RenkoStyle::classic;

    std::vector<ChartAggregationType> allowedTypes_;
    std::shared_ptr<BoolDynProperty> buildCurrentDP_;
    std::shared_ptr<IntDynProperty> rExtensionDP_;
    std::shared_ptr<IntDynProperty> inversionDP_;
    std::map<ChartAggregationType, DynPropertyList> propertiesMap_;
};

} // namespace quantelo
