#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// The model base of the Gann line and fan: one anchor and the "mirrored"
// switch (unmirrored they run towards the pane's top, mirrored towards its
// bottom). New ones come with rays and a hidden ray-style row; read ones
// keep the base's reading (no ray, the row shown).
class BaseGannDataCacheTool : public DataCacheTool {
public:
    bool mirrored = false;

    // Reads "mirrored" (required, a boolean), then the base keys; throws as
    // decodeAs.
    void initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment) override;
    void initFromDecoder(const nlohmann::json& in, const Environment& environment) override;
    // "mirrored", then the base keys.
    void encodeTo(nlohmann::ordered_json& out) const override;
    int pointsCount() const override { return 1; }
    int minPointsCount() const override { return 1; }
    // The base list, then the mirrored switch (1001); new rows at every call.
    DynPropertyList properties() override;

    // A new Gann tool of class T: the base initialiser, then rays on and the
    // ray-style row hidden (also for the grid, which has no switch).
    template <class T>
    static std::shared_ptr<DataCacheTool> madeGann(DataCacheToolToolType type, int pointsCount,
                                                   const Environment& environment) {
        std::shared_ptr<DataCacheTool> tool = made<T>(type, pointsCount, environment);
        finishNewGann(*tool);
        return tool;
    }
    static void finishNewGann(DataCacheTool& tool);

protected:
    BaseGannDataCacheTool() = default;

private:
    template <class Json>
    void decodeGann(const Json& in, const Environment& environment);
};

// A 45° line from its anchor to the pane's edge.
class GannLineDataCacheTool : public BaseGannDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(GannLineDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

protected:
    friend class DataCacheTool;
    GannLineDataCacheTool() = default;
};

// Seven rays from its anchor at the Gann angles 1/4 to 4/1, labelled in the
// tool's label colours.
class GannFanDataCacheTool : public BaseGannDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(GannFanDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    // The Gann list, then the label colours (998).
    DynPropertyList properties() override;

protected:
    friend class DataCacheTool;
    GannFanDataCacheTool() = default;
};

} // namespace quantelo
