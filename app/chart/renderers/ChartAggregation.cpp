/*
 * Keeps the settings of one chart aggregation (ticks, time or Renko), names it for display, stores
 * it as JSON and offers an editor for each setting. The static makers create the object, fill its
 * fields and only then call buildProperties, since the editors start from the fields and hold a
 * weak pointer that exists only once a shared pointer owns the object. From then on an editor's
 * write goes to a setter, which changes the field, refreshes the shown name and works out again
 * which editors are hidden or disabled. All editors exist for every kind; a change of kind only
 * hides and shows them.
 */
#include "chart/renderers/ChartAggregation.h"

#include "foundation/numbers/StoredInteger.h"

#include "foundation/locale/LanguageSwitch.h"
#include "history/Periods.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QLineEdit>

#include <algorithm>
#include <array>
#include <optional>

namespace quantelo {

namespace {

constexpr const char* kAggregationTypeKey = "aggregation.setting.type";
constexpr const char* kAggregationValueKey = "aggregation.setting.value";
constexpr const char* kAggregationPeriodKey = "aggregation.setting.period";
constexpr const char* kAggregationBuildFromKey = "aggregation.setting.buildFrom";
constexpr const char* kAggregationBrickSizeKey = "aggregation.setting.brickSize";
constexpr const char* kAggregationShowWicksKey = "aggregation.setting.showWicks";
constexpr const char* kAggregationStyleKey = "aggregation.setting.style";
constexpr const char* kAggregationNewBoxOnBreakKey = "aggregation.setting.newBoxOnBreak";
constexpr const char* kAggregationExtensionKey = "aggregation.setting.extension";
constexpr const char* kAggregationInversionKey = "aggregation.setting.inversion";
constexpr const char* kAggregationBuildCurrentKey = "aggregation.setting.buildCurrent";

// The order is that of RenkoStyle's raw values 0 to 3: the pop-up selects by the style's raw value
// and turns a chosen index back into a style, so a reordered entry would set another style than
// its title says.
constexpr std::array<const char*, 4> kAggregationStyleKeys = {
    "aggregation.setting.style.classic",
    "aggregation.setting.style.highLow",
    "aggregation.setting.style.advClassic",
    "aggregation.setting.style.advHighLow",
};

std::string aggregationTypeNameKey(ChartAggregationType type) {
    switch (type) {
    case ChartAggregationType::tick: return "aggregation.selector.controller.tick";
    case ChartAggregationType::time: return "aggregation.selector.controller.time";
    case ChartAggregationType::renko: return "aggregation.selector.controller.renko";
    }
    // Reached only by a value that is none of the enumerators; it is named as tick, the same
    // fallback aggregationTypeOfRaw takes.
    return "aggregation.selector.controller.tick";
}

// Every editor is titled by the localized text of its key, which is also the
// editor's own key.
DynProperty::Init aggregationEditorInit(const char* titleKey) {
    // The key is the translated text, not the key string passed in, so a search by key has to
    // translate first, as editor() does.
    DynProperty::Init init;
    init.key = localized(titleKey);
    init.label = init.key;
    init.groupID = EPropertyGroupID::agregationStyle;
    init.subGroupId = EPropertySubGroupID::chart;
    return init;
}

// An unknown number becomes tick: decode hands in -1 for a kind that no integer holds, fromRaw
// finds no enumerator for it, and the row still loads.
ChartAggregationType aggregationTypeOfRaw(std::int64_t raw) {
    return fromRaw<ChartAggregationType>(raw).value_or(ChartAggregationType::tick);
}

// The range check comes before the cast, so 3 gives the fourth style while 4 or -1 gives classic.
RenkoStyle aggregationStyleOfRaw(std::int64_t raw) {
    return raw >= 0 && raw <= 3 ? static_cast<RenkoStyle>(raw) : RenkoStyle::classic;
}

// The long names of the base periods; the index of the one naming `period`,
// else the first.
std::vector<std::string> aggregationPeriodNames(bool includeTicks) {
    std::vector<std::string> names;
    for (std::int64_t code : Periods::basePeriods(includeTicks)) {
        // A period without a name keeps its place as an empty entry, so the positions stay those
        // of basePeriods.
        names.push_back(Periods::periodName(code).value_or(std::string{}));
    }
    return names;
}

// Compares names rather than codes, because the pop-up holds only names. A period that has no
// name, or whose name is not listed, shows the first entry; the field itself keeps its value until
// the user chooses something.
int aggregationSelectedPeriod(const std::vector<std::string>& names, std::int64_t period) {
    const auto name = Periods::periodName(period);
    if (!name) {
        return 0;
    }
    const auto found = std::find(names.begin(), names.end(), *name);
    return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

// The range of 1 to `maximum` is given to the editor only; the aggregation's setters take the
// number as it is handed to them.
std::shared_ptr<IntDynProperty> aggregationIntEditor(const char* titleKey, std::int64_t value,
                                                     std::int64_t maximum,
                                                     std::function<void(std::int64_t)> write) {
    auto editor = std::make_shared<IntDynProperty>(value, aggregationEditorInit(titleKey), std::move(write));
    editor->minValue = 1;
    editor->maxValue = maximum;
    editor->needRoundResult = true;
    return editor;
}

// A selection outside the items selects the first, or none (-1) when
// `noneOutside` says so.
std::shared_ptr<PopUpDynProperty> aggregationPopUpEditor(const char* titleKey, std::vector<std::string> items,
                                                         int selected, std::function<void(int)> write,
                                                         bool noneOutside = false) {
    // Has to run before `items` is moved into the editor below, as it needs their count. With
    // three items, 3 becomes 0, or -1 with `noneOutside`.
    if (selected < 0 || static_cast<std::size_t>(selected) >= items.size()) {
        selected = noneOutside ? -1 : 0;
    }
    auto editor = std::make_shared<PopUpDynProperty>(std::move(items), selected,
                                                     aggregationEditorInit(titleKey), std::move(write));
    editor->title = editor->label();
    return editor;
}

// A required integer key; false (with the key named) when it is missing or
// not a number. A number no 64-bit integer holds (1e300, a fraction) reads as
// `fallback` where the key has one, and as missing where it has none.
bool aggregationReadInteger(const nlohmann::json& in, const char* key, std::int64_t& out, std::string* error,
                            std::optional<std::int64_t> fallback = std::nullopt) {
    const auto found = in.find(key);
    // The type is tested before the conversion, so text such as "5" is never converted and counts
    // as missing.
    const std::optional<std::int64_t> read =
        found != in.end() && found->is_number() ? storedIntegerIfFits<std::int64_t>(*found) : std::nullopt;
    // The fallback serves only a key that is present and numeric. With a fallback of 0, 1e300
    // reads as 0, while an absent key or a text value still fails. `out` is left alone on failure.
    if (read || (fallback && found != in.end() && found->is_number())) {
        out = read.value_or(*fallback);
        return true;
    }
    if (error) {
        *error = std::string("aggregation: \"") + key + "\" is missing or not a whole number";
    }
    return false;
}

bool aggregationReadBool(const nlohmann::json& in, const char* key, bool& out, std::string* error) {
    const auto found = in.find(key);
    if (found == in.end() || !found->is_boolean()) {
        if (error) {
            *error = std::string("aggregation: \"") + key + "\" is missing or not a boolean";
        }
        return false;
    }
    out = found->get<bool>();
    return true;
}

// An optional key: absent keeps the default; present it must have its type,
// a number out of range keeping the default too.
bool aggregationReadOptionalInteger(const nlohmann::json& in, const char* key, std::int64_t& out,
                                    std::string* error) {
    // Passes the current value of `out` as the fallback, so the default set by the caller survives
    // both an absent key and a number that does not fit: a "brickSize" of 1e300 leaves 10. A value
    // of another type fails the whole decoding.
    return in.find(key) == in.end() || aggregationReadInteger(in, key, out, error, out);
}

bool aggregationReadOptionalBool(const nlohmann::json& in, const char* key, bool& out, std::string* error) {
    return in.find(key) == in.end() || aggregationReadBool(in, key, out, error);
}

} // namespace

std::vector<ChartAggregationType> ChartAggregation::allTypes() {
    return {ChartAggregationType::tick, ChartAggregationType::time, ChartAggregationType::renko};
}

// Never empty: a branding that names no kinds allows all of them. brokerDefault relies on this
// when it takes the first element.
std::vector<ChartAggregationType> ChartAggregation::brokerTypes() {
    const std::vector<ChartAggregationType>& allowed = KXBrandingSettings::shared().allowedChartAggregations;
    return allowed.empty() ? allTypes() : allowed;
}

bool ChartAggregation::brokerAllows(ChartAggregationType type) {
    const std::vector<ChartAggregationType> allowed = brokerTypes();
    return std::find(allowed.begin(), allowed.end(), type) != allowed.end();
}

// Prefers time with a value of 5 and period 1. Where time is not allowed, the first allowed kind
// is taken with a value of 1, so a branding of Renko alone gives Renko with value 1.
std::shared_ptr<ChartAggregation> ChartAggregation::brokerDefault() {
    const std::vector<ChartAggregationType> allowed = brokerTypes();
    if (brokerAllows(ChartAggregationType::time)) {
        return make(ChartAggregationType::time, 5, 1, allowed);
    }
    return make(allowed.front(), 1, 1, allowed);
}

// Only sets fields. The editors cannot be made here, because weak_from_this is still empty during
// construction; whoever constructs the object must call buildProperties afterwards. The base's
// Init comes from a lambda run on the spot, since the base is initialized before any member.
ChartAggregation::ChartAggregation(Passkey, ChartAggregationType type, std::int64_t value,
                                   std::int64_t period, std::vector<ChartAggregationType> allowedTypes)
    : GroupDynProperty([] {
          Init init;
          init.key = std::string{};
          init.groupID = EPropertyGroupID::general;
          init.subGroupId = EPropertySubGroupID::view;
          return init;
      }()),
      type_(type), value_(value), period_(period), allowedTypes_(std::move(allowedTypes)) {}

ChartAggregation::~ChartAggregation() = default;

std::shared_ptr<ChartAggregation> ChartAggregation::make(ChartAggregationType type, std::int64_t value,
                                                         std::int64_t period,
                                                         std::vector<ChartAggregationType> allowedTypes) {
    // make_shared needs a public constructor; the Passkey argument is what ties construction to
    // code that can name one.
    auto aggregation =
        std::make_shared<ChartAggregation>(Passkey{}, type, value, period, std::move(allowedTypes));
    aggregation->buildProperties();
    return aggregation;
}

std::shared_ptr<ChartAggregation> ChartAggregation::decode(const nlohmann::json& in, std::string* error,
                                                           std::vector<ChartAggregationType> allowedTypes) {
    if (!in.is_object()) {
        if (error) {
            *error = "aggregation: the stored value is not an object";
        }
        return nullptr;
    }
    // These six keys are required. Their starting values never reach an aggregation, because a
    // failed read returns null.
    std::int64_t type = 0;
    std::int64_t value = 0;
    std::int64_t period = 0;
    std::int64_t buildsFrom = 0;
    bool showWicks = false;
    bool newBoxOnBreak = false;
    // A kind or a base no integer holds reads as an unknown one (tick, from
    // ticks); the size and its unit have no default.
    if (!aggregationReadInteger(in, "type", type, error, -1) ||
        !aggregationReadInteger(in, "value", value, error) ||
        !aggregationReadInteger(in, "period", period, error) ||
        !aggregationReadInteger(in, "buildsFrom", buildsFrom, error, 0) ||
        !aggregationReadBool(in, "showWicks", showWicks, error) ||
        !aggregationReadBool(in, "newBoxOnBreak", newBoxOnBreak, error)) {
        return nullptr;
    }
    // What an aggregation gets when the stored object lacks the optional keys; each read below
    // leaves its variable untouched in that case.
    std::int64_t brickSize = 10;
    std::int64_t rExtension = 50;
    std::int64_t inversion = 50;
    bool buildCurrent = true;
    std::int64_t style = 0;
    if (!aggregationReadOptionalInteger(in, "brickSize", brickSize, error) ||
        !aggregationReadOptionalInteger(in, "rExtension", rExtension, error) ||
        !aggregationReadOptionalInteger(in, "inversion", inversion, error) ||
        !aggregationReadOptionalBool(in, "buildCurrent", buildCurrent, error) ||
        !aggregationReadOptionalInteger(in, "style", style, error)) {
        return nullptr;
    }
    auto aggregation = std::make_shared<ChartAggregation>(Passkey{}, aggregationTypeOfRaw(type), value,
                                                          period, std::move(allowedTypes));
    // Written straight to the fields, not through the setters: a setter would call
    // updateDependentProperties, which makes the extension and inversion editors at once, and they
    // would keep the values the fields had at that moment.
    aggregation->buildsFrom_ = buildsFrom;
    aggregation->showWicks_ = showWicks;
    aggregation->newBoxOnBreak_ = newBoxOnBreak;
    aggregation->brickSize_ = brickSize;
    aggregation->rExtension_ = rExtension;
    aggregation->inversion_ = inversion;
    aggregation->buildCurrent_ = buildCurrent;
    aggregation->style_ = aggregationStyleOfRaw(style);
    // buildProperties appends to this list, so anything left in it would stand before the editors.
    aggregation->properties.clear();
    if (!aggregation->decodeBaseKeys(in)) {
        if (error) {
            *error = "aggregation: \"key\" or \"groupID\" is missing or of another type";
        }
        return nullptr;
    }
    // Comes last, when every field has its decoded value, as each editor takes its starting value
    // from its field.
    aggregation->buildProperties();
    return aggregation;
}

// Gives an independent aggregation with editors of its own, bound to the copy. The fields are set
// directly and before buildProperties, for the same reason as in decode. The base's key and group
// are not carried over; they are those the constructor sets.
std::shared_ptr<ChartAggregation> ChartAggregation::copy() const {
    auto other = std::make_shared<ChartAggregation>(Passkey{}, type_, value_, period_, allowedTypes_);
    other->brickSize_ = brickSize_;
    other->showWicks_ = showWicks_;
    other->rExtension_ = rExtension_;
    other->inversion_ = inversion_;
    other->buildsFrom_ = buildsFrom_;
    other->buildCurrent_ = buildCurrent_;
    other->newBoxOnBreak_ = newBoxOnBreak_;
    other->style_ = style_;
    other->buildProperties();
    return other;
}

// Goes through the setters so that the name and the shown editors follow. Each setter that finds a
// difference notifies by itself: two differing fields mean two rounds of callbacks, the first of
// them while the second field still has its old value. The allowed kinds stay this object's own.
void ChartAggregation::copyFrom(const ChartAggregation& other) {
    setType(other.type_);
    setValue(other.value_);
    setPeriod(other.period_);
    setBrickSize(other.brickSize_);
    setShowWicks(other.showWicks_);
    setRExtension(other.rExtension_);
    setInversion(other.inversion_);
    setBuildsFrom(other.buildsFrom_);
    setBuildCurrent(other.buildCurrent_);
    setStyle(other.style_);
    setNewBoxOnBreak(other.newBoxOnBreak_);
}

void ChartAggregation::encode(nlohmann::json& out) const {
    // Calls DynProperty's encode directly and leaves the editors out; decode builds them again
    // from the fields written below. The allowed kinds are not written either, decode takes them
    // from its caller.
    DynProperty::encode(out);
    out["type"] = rawValue(type_);
    out["value"] = value_;
    out["period"] = period_;
    out["brickSize"] = brickSize_;
    out["rExtension"] = rExtension_;
    out["inversion"] = inversion_;
    out["buildsFrom"] = buildsFrom_;
    out["showWicks"] = showWicks_;
    out["buildCurrent"] = buildCurrent_;
    out["style"] = static_cast<std::int64_t>(style_);
    out["newBoxOnBreak"] = newBoxOnBreak_;
}

// The kind's text and " - " come first, then the size. A tick aggregation of 100 adds "100 " and
// the text for ticks; a time one of 5 adds "5" and the short period name with no space between.
std::string ChartAggregation::displayName() const {
    std::string text = localized(aggregationTypeNameKey(type_)) + " - ";
    switch (type_) {
    case ChartAggregationType::tick:
        text += std::to_string(value_) + " " + localized("chart.shortPeriodName.ticks");
        break;
    case ChartAggregationType::time:
        text += std::to_string(value_) + Periods::shortPeriodName(period_).value_or(std::string{});
        break;
    case ChartAggregationType::renko:
        // Renko shows the base it builds from, `buildsFrom_`, and not `period_`, which only time
        // aggregations show.
        text += TFAggregationModeRenko::shortLabel(brickSize_, style_, showWicks_) + " " +
                std::to_string(value_) + Periods::shortPeriodName(buildsFrom_).value_or(std::string{});
        break;
    }
    return text;
}

void ChartAggregation::setType(ChartAggregationType type) {
    if (type == type_) {
        return;
    }
    type_ = type;
    // Used instead of changed() because another kind needs another set of editors; it ends with
    // the same two refresh steps.
    showPropertiesOfType();
}

// The step shared by all setters but setType. The name is refreshed first, then the editors that
// depend on other fields.
void ChartAggregation::changed() {
    refreshListCell();
    updateDependentProperties();
}

// The comparison makes setting an equal value a complete no-op: no callback runs, and an editor
// that writes back what the field already holds cannot start a loop.
#define QUANTELO_AGGREGATION_SETTER(Name, Field, Type)                                                       \
    void ChartAggregation::Name(Type value) {                                                                \
        if (value == Field) {                                                                                \
            return;                                                                                          \
        }                                                                                                    \
        Field = value;                                                                                       \
        changed();                                                                                           \
    }

QUANTELO_AGGREGATION_SETTER(setValue, value_, std::int64_t)
QUANTELO_AGGREGATION_SETTER(setPeriod, period_, std::int64_t)
QUANTELO_AGGREGATION_SETTER(setBrickSize, brickSize_, std::int64_t)
QUANTELO_AGGREGATION_SETTER(setShowWicks, showWicks_, bool)
QUANTELO_AGGREGATION_SETTER(setRExtension, rExtension_, std::int64_t)
QUANTELO_AGGREGATION_SETTER(setInversion, inversion_, std::int64_t)
QUANTELO_AGGREGATION_SETTER(setBuildsFrom, buildsFrom_, std::int64_t)
QUANTELO_AGGREGATION_SETTER(setBuildCurrent, buildCurrent_, bool)
QUANTELO_AGGREGATION_SETTER(setNewBoxOnBreak, newBoxOnBreak_, bool)
QUANTELO_AGGREGATION_SETTER(setStyle, style_, RenkoStyle)

#undef QUANTELO_AGGREGATION_SETTER

std::weak_ptr<ChartAggregation> ChartAggregation::weakSelf() const {
    // Editors capture this weak pointer because the aggregation owns them; a shared one would form
    // a cycle that is never freed. The const cast is needed since a const method gets a pointer to
    // const. Before a shared pointer owns the object the result is empty.
    return std::static_pointer_cast<ChartAggregation>(
        std::const_pointer_cast<DynProperty>(weak_from_this().lock()));
}

std::shared_ptr<BoolDynProperty> ChartAggregation::buildCurrentDP() {
    // Made at the first call and kept, so buildProperties and updateDependentProperties work on
    // the same editor. It starts from the field's value at that first call.
    if (!buildCurrentDP_) {
        auto self = weakSelf();
        buildCurrentDP_ = std::make_shared<BoolDynProperty>(
            buildCurrent_, aggregationEditorInit(kAggregationBuildCurrentKey), [self](bool v) {
                if (auto aggregation = self.lock()) {
                    aggregation->setBuildCurrent(v);
                }
            });
    }
    return buildCurrentDP_;
}

std::shared_ptr<IntDynProperty> ChartAggregation::rExtensionDP() {
    // Kept after the first call as in buildCurrentDP, so the field must have its value before
    // anything asks for the editor.
    if (!rExtensionDP_) {
        auto self = weakSelf();
        rExtensionDP_ =
            aggregationIntEditor(kAggregationExtensionKey, rExtension_, 100, [self](std::int64_t v) {
                if (auto aggregation = self.lock()) {
                    aggregation->setRExtension(v);
                }
            });
    }
    return rExtensionDP_;
}

std::shared_ptr<IntDynProperty> ChartAggregation::inversionDP() {
    if (!inversionDP_) {
        auto self = weakSelf();
        inversionDP_ =
            aggregationIntEditor(kAggregationInversionKey, inversion_, 100, [self](std::int64_t v) {
                if (auto aggregation = self.lock()) {
                    aggregation->setInversion(v);
                }
            });
    }
    return inversionDP_;
}

// Finds hidden editors too, since `properties` holds those of all kinds. Null when no editor has
// the translated key.
std::shared_ptr<DynProperty> ChartAggregation::editor(const std::string& titleKey) const {
    const std::string key = localized(titleKey);
    for (const auto& property : properties) {
        if (property->key == key) {
            return property;
        }
    }
    return nullptr;
}

void ChartAggregation::buildProperties() {
    auto self = weakSelf();
    // Wraps a setter call as an editor's write action. A write that arrives after the aggregation
    // is gone does nothing. Both lambdas are generic, so one helper serves int, bool and 64-bit
    // values.
    const auto write = [self](auto apply) {
        return [self, apply](auto v) {
            if (auto aggregation = self.lock()) {
                apply(*aggregation, v);
            }
        };
    };

    std::vector<std::string> typeNames;
    for (ChartAggregationType allowed : allowedTypes_) {
        typeNames.push_back(localized(aggregationTypeNameKey(allowed)));
    }
    // The pop-up lists the kinds the broker allows, in their order: its
    // items, what it selects and what a choice sets come from that list,
    // never from a kind's raw value. A stored row of a kind the broker does
    // not allow selects none of them.
    const std::vector<ChartAggregationType> allowed = allowedTypes_;
    // With tick and Renko allowed, a Renko aggregation selects index 1, and choosing index 1 sets
    // allowed[1], Renko again. The write action has its own copy of the list and ignores an index
    // outside it, such as -1 for no selection.
    const auto shownType = std::find(allowed.begin(), allowed.end(), type_);
    auto typeDP = aggregationPopUpEditor(
        kAggregationTypeKey, std::move(typeNames),
        shownType == allowed.end() ? -1 : static_cast<int>(shownType - allowed.begin()),
        write([allowed](ChartAggregation& a, int index) {
            if (index >= 0 && static_cast<std::size_t>(index) < allowed.size()) {
                a.setType(allowed[static_cast<std::size_t>(index)]);
            }
        }),
        true);
    auto valueDP = aggregationIntEditor(kAggregationValueKey, value_, 10000,
                                        write([](ChartAggregation& a, std::int64_t v) { a.setValue(v); }));

    // The time period is chosen from the base periods without ticks; the Renko base further down
    // includes them.
    const std::vector<std::string> periods = aggregationPeriodNames(false);
    auto periodDP =
        aggregationPopUpEditor(kAggregationPeriodKey, periods, aggregationSelectedPeriod(periods, period_),
                               write([periods](ChartAggregation& a, int index) {
                                   // The name is turned back into a code, and a negative code
                                   // means the name is unknown, in which case the period stays as
                                   // it is.
                                   const std::int64_t code = Periods::periodFromName(periods.at(index));
                                   if (code >= 0) {
                                       a.setPeriod(code);
                                   }
                               }));
    const std::vector<std::string> bases = aggregationPeriodNames(true);
    auto buildsFromDP =
        aggregationPopUpEditor(kAggregationBuildFromKey, bases, aggregationSelectedPeriod(bases, buildsFrom_),
                               write([bases](ChartAggregation& a, int index) {
                                   const std::int64_t code = Periods::periodFromName(bases.at(index));
                                   if (code >= 0) {
                                       a.setBuildsFrom(code);
                                   }
                               }));
    auto brickSizeDP =
        aggregationIntEditor(kAggregationBrickSizeKey, brickSize_, 10000,
                             write([](ChartAggregation& a, std::int64_t v) { a.setBrickSize(v); }));
    auto showWicksDP =
        std::make_shared<BoolDynProperty>(showWicks_, aggregationEditorInit(kAggregationShowWicksKey),
                                          write([](ChartAggregation& a, bool v) { a.setShowWicks(v); }));
    std::vector<std::string> styles;
    for (const char* styleKey : kAggregationStyleKeys) {
        styles.push_back(localized(styleKey));
    }
    auto styleDP = aggregationPopUpEditor(
        kAggregationStyleKey, std::move(styles), static_cast<int>(style_),
        write([](ChartAggregation& a, int index) { a.setStyle(aggregationStyleOfRaw(index)); }));
    // The untranslated keys stand beside the translated titles, in the same order.
    styleDP->itemKeys.assign(kAggregationStyleKeys.begin(), kAggregationStyleKeys.end());
    auto newBoxDP =
        std::make_shared<BoolDynProperty>(newBoxOnBreak_, aggregationEditorInit(kAggregationNewBoxOnBreakKey),
                                          write([](ChartAggregation& a, bool v) { a.setNewBoxOnBreak(v); }));

    // The kinds share editors: `typeDP` is the same object in all three lists and in `properties`,
    // so hiding or showing it in one place counts everywhere.
    propertiesMap_.clear();
    propertiesMap_[ChartAggregationType::tick] = {typeDP, valueDP};
    propertiesMap_[ChartAggregationType::time] = {typeDP, periodDP, valueDP};
    propertiesMap_[ChartAggregationType::renko] = {
        typeDP,         buildsFromDP,  valueDP,     brickSizeDP,      styleDP,
        rExtensionDP(), inversionDP(), showWicksDP, buildCurrentDP(), newBoxDP};

    // One order serves every kind: with the hidden editors left out, it gives the same sequence as
    // that kind's list above, for example type, period, value for time.
    for (const auto& editor :
         DynPropertyList{typeDP, periodDP, buildsFromDP, valueDP, brickSizeDP, styleDP, rExtensionDP(),
                         inversionDP(), showWicksDP, buildCurrentDP(), newBoxDP}) {
        properties.push_back(editor);
    }
    showPropertiesOfType();
}

void ChartAggregation::showPropertiesOfType() {
    // Everything is hidden first and the kind's own editors are shown after; as kinds share
    // editors, hiding only the other kinds' lists would also hide type and value.
    for (const auto& property : properties) {
        property->setHidden(true);
    }
    if (const auto shown = propertiesMap_.find(type_); shown != propertiesMap_.end()) {
        for (const auto& property : shown->second) {
            property->setHidden(false);
        }
    }
    refreshListCell();
    // Has to follow the loops above, which show every Renko editor, including those this call
    // hides again for the current style, base and value.
    updateDependentProperties();
}

// Settles the editors that depend on more than the kind. Extension and inversion show only for the
// two advanced Renko styles, and are shown but disabled when brick size and value are both 1: an
// advanced style with brick 1 and value 1 locks them, brick 2 unlocks them.
void ChartAggregation::updateDependentProperties() {
    const bool advanced = type_ == ChartAggregationType::renko &&
                          (style_ == RenkoStyle::advancedClassic || style_ == RenkoStyle::advancedHighLow);
    const bool locked = advanced && brickSize_ == 1 && value_ == 1;
    for (const auto& editor : {rExtensionDP(), inversionDP()}) {
        editor->setHidden(!advanced);
        editor->setEnable(!locked);
    }
    // A base of 0 with a value of 1 hides this editor even for Renko; with a value of 2 on the
    // same base it shows again. For tick and time it is hidden in both branches.
    if (buildsFrom_ == 0 && value_ == 1) {
        buildCurrentDP()->setHidden(true);
    } else {
        buildCurrentDP()->setHidden(type_ != ChartAggregationType::renko);
    }
    // Called last, so that a listener finds the hidden and enabled states already settled. It runs
    // after every effective change, even one that altered no editor's state.
    if (shownEditorsChanged) {
        shownEditorsChanged();
    }
}

void ChartAggregation::refreshListCell() {
    // qobject_cast gives null both when there is no view and when the view is not a line edit, and
    // then only the callback runs.
    if (auto* field = qobject_cast<QLineEdit*>(showingView())) {
        field->setText(QString::fromStdString(displayName()));
    }
    // Runs after any changed field, even one the name does not contain, such as the inversion, so
    // a listener may read the same text again.
    if (displayNameChanged) {
        displayNameChanged();
    }
}

} // namespace quantelo
