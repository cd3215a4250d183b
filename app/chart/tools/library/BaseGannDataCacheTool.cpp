/*
 * Builds, reads, writes and lists the Gann tools around one extra flag, mirrored, laid over the
 * base tool. A new tool goes through make, which turns rays on and hides the ray-style row after
 * the base initialiser; a decoded one goes through decodeGann and skips that step. Both JSON
 * overloads share that template, so they accept and refuse the same records.
 */
#include "chart/tools/library/BaseGannDataCacheTool.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"

namespace quantelo {

void BaseGannDataCacheTool::finishNewGann(DataCacheTool& tool) {
    tool.rayType = DataCacheToolRayType::ray;
    if (tool.rayStyleProperty) {
        tool.rayStyleProperty->setHidden(true);
    }
}

void BaseGannDataCacheTool::initFromDecoder(const nlohmann::ordered_json& in,
                                            const Environment& environment) {
    decodeGann(in, environment);
}

void BaseGannDataCacheTool::initFromDecoder(const nlohmann::json& in, const Environment& environment) {
    decodeGann(in, environment);
}

template <class Json>
void BaseGannDataCacheTool::decodeGann(const Json& in, const Environment& environment) {
    // The flag is checked before the base reads anything, so a bad record throws with mirrored
    // left at false and the base part untouched. A number such as 1 or a null is refused too; only
    // true or false pass.
    mirrored = false;
    if (!in.is_object()) {
        throw Json::type_error::create(302, "a drawing tool is not an object", &in);
    }
    const auto found = in.find("mirrored");
    if (found == in.end() || !found->is_boolean()) {
        throw Json::type_error::create(302, "a Gann drawing tool needs \"mirrored\" as a boolean", &in);
    }
    mirrored = found->template get<bool>();
    DataCacheTool::initFromDecoder(in, environment);
}

void BaseGannDataCacheTool::encodeTo(nlohmann::ordered_json& out) const {
    out["mirrored"] = mirrored;
    DataCacheTool::encodeTo(out);
}

DynPropertyList BaseGannDataCacheTool::properties() {
    DynPropertyList list = DataCacheTool::properties();
    const std::weak_ptr<DataCacheTool> weak = weak_from_this();
    auto mirroredRow = std::make_shared<BoolDynProperty>(
        mirrored,
        DynProperty::localizedInit("chart.tools.mirrored", "chart.tools.mirrored", std::nullopt,
                                   EPropertyGroupID::appearance, EPropertySubGroupID::view),
        [weak](bool value) {
            // The weak pointer is to the base type, hence the cast; an edit that arrives after the
            // tool is gone changes nothing.
            if (const auto tool = std::dynamic_pointer_cast<BaseGannDataCacheTool>(weak.lock())) {
                tool->mirrored = value;
            }
        });
    mirroredRow->priority = 1001;
    list.push_back(mirroredRow);
    return list;
}

std::shared_ptr<DataCacheTool> GannLineDataCacheTool::make(const Environment& environment) {
    return madeGann<GannLineDataCacheTool>(DataCacheToolToolType::gannLine, 1, environment);
}

std::shared_ptr<DataCacheTool> GannFanDataCacheTool::make(const Environment& environment) {
    return madeGann<GannFanDataCacheTool>(DataCacheToolToolType::gannFan, 1, environment);
}

DynPropertyList GannFanDataCacheTool::properties() {
    DynPropertyList list = BaseGannDataCacheTool::properties();
    // The row is the tool's own object, so its priority changes in place; a tool without it lists
    // only the Gann rows.
    if (textBackColorProperty) {
        textBackColorProperty->priority = 998;
        list.push_back(textBackColorProperty);
    }
    return list;
}

} // namespace quantelo
