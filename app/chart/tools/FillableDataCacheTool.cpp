/*
 * Gives a tool model a fill switch and a fill colour, and carries them through creation, reading,
 * writing and the settings list. Creating and decoding both set the fill fields first and then run
 * the base step, which can change them again through the handlers made in properties(). Each
 * settings list is built from the current fields, and its handlers write edits back to them.
 */
#include "chart/tools/FillableDataCacheTool.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/Colors.h"

namespace quantelo {

namespace {

Pen defaultFillPen() { return Pen::make(FillableDataCacheTool::defaultFillColor(), 1, DashStyle::solid); }

} // namespace

QColor FillableDataCacheTool::defaultFillColor() {
    QColor color = Colors::shared().color(ColorEntry::chart_drawingsLineColor);
    // Changes a local copy, so the shared palette entry keeps its own opacity.
    color.setAlphaF(0.5F);
    // One colour for both themes: the pair's halves are the same.
    return KXColor(color).currentColor();
}

FillableDataCacheTool::FillableDataCacheTool() : fillPen(defaultFillPen()) {}

void FillableDataCacheTool::initFillable(DataCacheToolToolType type, int pointsCount,
                                         const Environment& environment) {
    // Set before initDefaults, which ends by applying the class's saved defaults; assigned
    // afterwards, these two values would overwrite what was saved.
    fill = true;
    fillPen = defaultFillPen();
    initDefaults(type, pointsCount, environment);
    // The row exists only once initDefaults has built the properties, so hiding it has to come
    // last.
    if (rayStyleProperty) {
        rayStyleProperty->setHidden(true);
    }
}

void FillableDataCacheTool::initFromDecoder(const nlohmann::ordered_json& in,
                                            const Environment& environment) {
    decodeFillable(in, environment);
}

void FillableDataCacheTool::initFromDecoder(const nlohmann::json& in, const Environment& environment) {
    decodeFillable(in, environment);
}

// One body for both JSON types, since a virtual function cannot be a template; the two overrides
// only forward to it.
template <class Json>
void FillableDataCacheTool::decodeFillable(const Json& in, const Environment& environment) {
    fill = true;
    fillPen = defaultFillPen();
    if (!in.is_object()) {
        throw Json::type_error::create(302, "a drawing tool is not an object", &in);
    }
    const auto found = in.find("fill");
    // Nothing is converted: 1, "true" and null are refused just like a missing key, and the throw
    // comes before the base reads anything.
    if (found == in.end() || !found->is_boolean()) {
        throw Json::type_error::create(302, "a filled drawing tool needs \"fill\" as a boolean", &in);
    }
    fill = found->template get<bool>();
    // The base's last step applies the stored settings: the switch and the
    // colour come back through their handlers.
    DataCacheTool::initFromDecoder(in, environment);
}

void FillableDataCacheTool::encodeTo(nlohmann::ordered_json& out) const {
    out["fill"] = fill;
    DataCacheTool::encodeTo(out);
}

DynPropertyList FillableDataCacheTool::properties() {
    DynPropertyList list = DataCacheTool::properties();
    const auto appearance = EPropertyGroupID::appearance;
    const auto view = EPropertySubGroupID::view;
    // Handlers may outlive the tool, so they must not own it. The pointer is empty until a
    // shared_ptr owns the tool; rows made in a constructor would ignore edits.
    const std::weak_ptr<DataCacheTool> weak = weak_from_this();

    auto colorRow = std::make_shared<ColorDynProperty>(
        KXColor(fillPen.color), "chart.tools.backcolor", "property.backColor", std::nullopt, appearance, view,
        [weak](const KXColor& edited) {
            const auto tool = std::dynamic_pointer_cast<FillableDataCacheTool>(weak.lock());
            if (tool) {
                tool->fillPen.color = themedHalf(edited);
            }
        });
    colorRow->setLabel(localized("property.backColor"));
    colorRow->title = colorRow->label();
    colorRow->priority = 1001;
    // Enabled exactly while filled; no editor is built for the flag here
    // (settings lists are made for every store and read).
    colorRow->copyingRightNow = true;
    colorRow->setEnable(fill);
    // Lowered again at once, so that later setEnable calls from the switch's handler run without
    // the flag.
    colorRow->copyingRightNow = false;

    // Built after the colour row because its handler captures that row and keeps it alive. A
    // switch therefore enables only the colour row of its own list, not one from another call.
    auto switchRow = std::make_shared<BoolDynProperty>(
        fill,
        DynProperty::localizedInit("chart.tools.back", "chart.tools.back", std::nullopt, appearance, view),
        [weak, colorRow](bool value) {
            const auto tool = std::dynamic_pointer_cast<FillableDataCacheTool>(weak.lock());
            if (!tool) {
                return;
            }
            tool->fill = value;
            // The colour's editor, when built, follows the flag.
            colorRow->setEnable(value);
        });
    switchRow->priority = 1002;

    list.push_back(switchRow);
    list.push_back(colorRow);
    return list;
}

} // namespace quantelo
