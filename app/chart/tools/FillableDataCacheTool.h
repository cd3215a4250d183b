#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

class ColorDynProperty;

// The model base of the closed shapes that may be filled (rectangle,
// triangle, polygon): a fill switch and a pen whose colour fills the shape,
// two settings for them and the stored "fill". The fill colour travels with
// the settings under "properties"; a stored switch value overrides "fill".
// New shapes hide the ray-style row, read ones show it. Main thread only.
class FillableDataCacheTool : public DataCacheTool {
public:
    bool fill = true;
    // Only its colour fills; width and style stay at their defaults.
    Pen fillPen;

    // The line colour of the theme at half opacity, the same in both themes.
    static QColor defaultFillColor();

    // Reads "fill" (required, a boolean), then the base keys; throws as
    // decodeAs.
    void initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment) override;
    void initFromDecoder(const nlohmann::json& in, const Environment& environment) override;
    // "fill", then the base keys.
    void encodeTo(nlohmann::ordered_json& out) const override;
    // The base list, then the fill switch (1002) and the fill colour (1001),
    // which is enabled exactly while the shape is filled. New rows at every
    // call.
    DynPropertyList properties() override;

protected:
    FillableDataCacheTool();

    // The designated initialiser of a new shape: the fill defaults, the base
    // initialiser, then the ray-style row hidden.
    void initFillable(DataCacheToolToolType type, int pointsCount, const Environment& environment);

private:
    template <class Json>
    void decodeFillable(const Json& in, const Environment& environment);
};

} // namespace quantelo
