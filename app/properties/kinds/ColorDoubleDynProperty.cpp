/*
 * Holds two optional light and dark colour pairs in one property. A change from a well, a caller
 * or a copy goes through setValue1 or setValue2, which store the pair and then let applyValue run
 * its callback, announce and repaint. A well edits one half of its pair, chosen by the current
 * theme. Storage keeps each half under its own key, and encode and writeEncodedText must agree on
 * which keys appear. Decoding refuses a pair with one half missing.
 */
#include "properties/kinds/ColorDoubleDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/JsonTextWriter.h"
#include "properties/kinds/ColorDynProperty.h"

#include <QWidget>

namespace quantelo {

namespace {

DynProperty::Init colorDoubleInit(std::string key, const std::string& descriptionKey1,
                                  const std::string& descriptionKey2, std::optional<std::string> tooltip,
                                  EPropertyGroupID groupID, EPropertySubGroupID subGroupId) {
    auto init =
        DynProperty::localizedInit(std::move(key), descriptionKey1, std::move(tooltip), groupID, subGroupId);
    init.descrip2 = localized(descriptionKey2);
    return init;
}

// One stored pair: absent when both keys are missing, a failure (nothing in
// `ok`) when only one is or a colour does not read.
std::optional<KXColor> storedPair(const nlohmann::json& in, const char* lightKey, const char* darkKey,
                                  bool& ok) {
    // The flag `ok` is cleared on failure and not set on success, so one flag can serve several
    // calls. With just value1_light present the pair is refused; with neither key it is absent and
    // `ok` stays as it was.
    const bool hasLight = in.contains(lightKey);
    const bool hasDark = in.contains(darkKey);
    if (!hasLight && !hasDark) {
        return std::nullopt;
    }
    // The presence test must come first: operator[] on a const json object has undefined behaviour
    // for a missing key.
    const std::optional<QColor> light = hasLight ? colorFromWrapperJson(in[lightKey]) : std::nullopt;
    const std::optional<QColor> dark = hasDark ? colorFromWrapperJson(in[darkKey]) : std::nullopt;
    if (!light || !dark) {
        ok = false;
        return std::nullopt;
    }
    KXColor pair(*light);
    pair.dark = *dark;
    return pair;
}

} // namespace

ColorDoubleDynProperty::ColorDoubleDynProperty(std::optional<KXColor> value1, std::optional<KXColor> value2,
                                               std::string key, const std::string& descriptionKey1,
                                               const std::string& descriptionKey2,
                                               std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                               EPropertySubGroupID subGroupId,
                                               std::function<void(const std::optional<KXColor>&)> closure1,
                                               std::function<void(const std::optional<KXColor>&)> closure2)
    : DynProperty(colorDoubleInit(std::move(key), descriptionKey1, descriptionKey2, std::move(tooltip),
                                  groupID, subGroupId)),
      closure1(std::move(closure1)), closure2(std::move(closure2)), value1_(std::move(value1)),
      value2_(std::move(value2)) {
    title = label();
}

void ColorDoubleDynProperty::applyValue(int well) {
    // The caller has already stored the pair, so the callback is handed the new value. Index 0
    // picks the first pair, any other the second.
    const auto& closure = well == 0 ? closure1 : closure2;
    if (closure) {
        closure(well == 0 ? value1_ : value2_);
    }
    announceValue();
    if (QWidget* editor = innerView()) {
        editor->update();
    }
}

void ColorDoubleDynProperty::setValue1(std::optional<KXColor> value) {
    value1_ = std::move(value);
    applyValue(0);
}

void ColorDoubleDynProperty::setValue2(std::optional<KXColor> value) {
    value2_ = std::move(value);
    applyValue(1);
}

void ColorDoubleDynProperty::colorWellDidChange(int well, const QColor& color) {
    const std::optional<KXColor>& old = well == 0 ? value1_ : value2_;
    // Picking the colour already shown ends here without a callback. An absent pair skips this
    // test, so even a clear colour picked for it is stored.
    if (old && themedHalf(*old) == color) {
        return;
    }
    // An absent pair starts as two clear colours. Picking red in the dark theme thus gives a clear
    // light half and a red dark half, and from then on both keys are written.
    KXColor pair = withThemedHalf(old ? *old : KXColor(QColor(0, 0, 0, 0)), color);
    if (well == 0) {
        setValue1(pair);
    } else {
        setValue2(pair);
    }
}

void ColorDoubleDynProperty::setHidden(bool hidden) {
    // Becoming visible ensures the editor; a shown entry told again that it
    // is shown builds none (renderers re-state every entry's visibility
    // whenever they make their settings).
    const bool becomesVisible = DynProperty::hidden() && !hidden;
    DynProperty::setHidden(hidden);
    if (becomesVisible) {
        presentationView();
    }
}

void ColorDoubleDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const ColorDoubleDynProperty*>(&other)) {
        // Absent pairs are copied as absent. The first callback runs while this property still
        // holds its old second pair.
        setValue1(source->value1_);
        setValue2(source->value2_);
    }
}

void ColorDoubleDynProperty::encode(nlohmann::json& out) const {
    if (value1_) {
        out["value1_light"] = colorWrapperJson(value1_->light);
        out["value1_dark"] = colorWrapperJson(value1_->dark);
    }
    if (value2_) {
        out["value2_light"] = colorWrapperJson(value2_->light);
        out["value2_dark"] = colorWrapperJson(value2_->dark);
    }
    DynProperty::encode(out);
}

void ColorDoubleDynProperty::writeEncodedText(JsonTextWriter& out) const {
    // The json object filled by encode sorts its keys itself; here the order of the calls has to
    // do it.
    out.beginObject();
    writeBaseKeys(out);
    // Sorted: each pair's dark colour before its light one.
    if (value1_) {
        out.key("value1_dark");
        writeColorWrapperText(value1_->dark, out);
        out.key("value1_light");
        writeColorWrapperText(value1_->light, out);
    }
    if (value2_) {
        out.key("value2_dark");
        writeColorWrapperText(value2_->dark, out);
        out.key("value2_light");
        writeColorWrapperText(value2_->light, out);
    }
    out.endObject();
}

std::shared_ptr<DynProperty> ColorDoubleDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    bool ok = true;
    std::optional<KXColor> first = storedPair(in, "value1_light", "value1_dark", ok);
    std::optional<KXColor> second = storedPair(in, "value2_light", "value2_dark", ok);
    if (!ok) {
        return nullptr;
    }
    // No callbacks are passed, so the holder has to set closure1 and closure2 on a restored
    // property.
    auto property = std::make_shared<ColorDoubleDynProperty>(std::move(first), std::move(second), "", "", "",
                                                             std::nullopt, EPropertyGroupID::general,
                                                             EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
