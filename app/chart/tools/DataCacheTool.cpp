/*
 * Makes a chart drawing, restores it from its stored record, lets settings rows edit it and writes
 * it back to JSON. The object comes from the maker registered for its kind, or is a horizontal
 * line when there is none, and initDefaults or initFromDecoder then fills it. Both end the same
 * way: pens first, then the settings rows built from those pens, then the saved settings. The rows
 * change the tool through callbacks that hold it weakly, so a shared_ptr must own the tool before
 * the rows are built. Encoding goes either to a JSON document or straight to text; both go through
 * encodeTo, and the writingText_ flag tells it which one is running.
 */
#include "chart/tools/DataCacheTool.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/tools/HorizontalLineDataCacheTool.h"
#include "controls/pickers/DatePickerControl.h"
#include "controls/pickers/DatePickerViewController.h"
#include "controls/pickers/KXDatePicker.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/JsonFileStore.h"
#include "platform/JsonTextWriter.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QDateTime>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace quantelo {

namespace {

using ToolJson = nlohmann::ordered_json;

// Passes when there is no application object at all, so a tool can be made without one. Q_ASSERT
// is compiled out when Qt's assertions are off, so this finds mistakes in debug builds and
// enforces nothing in a release build.
void assertToolMainThread() {
    Q_ASSERT(QCoreApplication::instance() == nullptr ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

Pen clearToolPen() { return Pen{QColor(Qt::transparent), 1, DashStyle::solid, {}}; }

KXColor toolPaletteColor(ColorEntry entry) { return KXColor(Colors::shared().color(entry)); }

// The stored form is read from ordered JSON (a drawing's own record) or from
// the workspace's plain document (a panel file), with the same checks.
template <class Json>
[[noreturn]] void failToolRecord(const Json& in, const std::string& what) {
    // The error is of the JSON library's own type, so a reader of records can catch a broken
    // drawing and broken JSON in the same way. For a missing id the text contains: a drawing tool
    // needs "id".
    throw Json::type_error::create(302, "a drawing tool " + what, &in);
}

// The result refers into the record and is valid only as long as the record is. A key that is
// present with null counts as found, which "array" relies on: null is a legal value there, while a
// missing key throws.
template <class Json>
const Json& requiredToolKey(const Json& in, const char* key) {
    const auto found = in.find(key);
    if (found == in.end()) {
        failToolRecord(in, std::string("needs \"") + key + "\"");
    }
    return *found;
}

// A required number; none when no 64-bit integer holds it (1e300, a
// fraction): the field keeps the value the tool was made with.
template <class Json>
std::optional<std::int64_t> requiredToolInteger(const Json& in, const char* key) {
    const Json& value = requiredToolKey(in, key);
    // Text such as "3" is refused here and fails the whole record; only a real JSON number goes on
    // to the check of whether it fits.
    if (!value.is_number()) {
        failToolRecord(in, std::string("needs \"") + key + "\" as a whole number");
    }
    return storedIntegerIfFits<std::int64_t>(value);
}

// The makers of the kinds whose classes are built, by kind: rows the tool
// library registers at start-up (the library lies above this folder).
struct ToolMakerRow {
    DataCacheToolToolType type;
    DataCacheTool::Maker maker;
};
// The list is created on the first call, so a registration that runs during static initialisation
// finds it ready, whatever order the source files are initialised in.
std::vector<ToolMakerRow>& toolMakers() {
    static std::vector<ToolMakerRow> rows;
    return rows;
}

// A kind without a row and a kind registered with an empty maker look the same to the callers:
// both give a null maker.
DataCacheTool::Maker toolMakerOf(DataCacheToolToolType type) {
    for (const ToolMakerRow& row : toolMakers()) {
        if (row.type == type) {
            return row.maker;
        }
    }
    return nullptr;
}

// The same value as the store's plain JSON, without printing and parsing
// it again. Deeper than the store reads throws, like the decoders after it.
nlohmann::json plainJson(const ToolJson& in, int depth = kMaxJsonDepth) {
    // The depth left counts down by one at each nested object or array, and plain values do not
    // need any. With a depth of 2, [[1]] is copied, while [[[1]]] throws at its third bracket.
    // This also bounds the recursion.
    if (in.is_structured() && depth < 1) {
        throw nlohmann::json::out_of_range::create(406, "nested too deeply", &in);
    }
    switch (in.type()) {
    case nlohmann::json::value_t::object: {
        nlohmann::json out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        // The hint only saves the search. An unsorted name still lands in its sorted place, just
        // at the cost of a normal lookup.
        for (const auto& [name, member] : in.get_ref<const ToolJson::object_t&>()) {
            // The names are distinct; sorted ones (as this program writes
            // them) go straight to the end.
            members.emplace_hint(members.end(), name, plainJson(member, depth - 1));
        }
        return out;
    }
    case nlohmann::json::value_t::array: {
        nlohmann::json out = nlohmann::json::array();
        out.get_ref<nlohmann::json::array_t&>().reserve(in.size());
        for (const ToolJson& member : in) {
            out.push_back(plainJson(member, depth - 1));
        }
        return out;
    }
    case nlohmann::json::value_t::string: return in.get_ref<const std::string&>();
    case nlohmann::json::value_t::boolean: return in.get<bool>();
    case nlohmann::json::value_t::number_integer: return storedInteger<std::int64_t>(in);
    case nlohmann::json::value_t::number_unsigned: return storedInteger<std::uint64_t>(in);
    case nlohmann::json::value_t::number_float: return in.get<double>();
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded: break;
    }
    // Null arrives here, and so do binary and discarded values, which the copy turns into null.
    return nullptr;
}

// Already plain: a panel file's document, read within the store's depth.
const nlohmann::json& plainJson(const nlohmann::json& in) { return in; }

// Gives the copy with an explicit depth, so that storedSettings can pass what is left of the
// budget when it starts below the root.
nlohmann::json plainCopy(const ToolJson& in, int depth) { return plainJson(in, depth); }

// Whether a stored setting is the points table. The table lists the
// drawing's own points (those of "array") and is built again each time the
// settings are listed; taking a stored one into it changes nothing. Its copy
// of the points, as many as the drawing has, is neither copied nor decoded.
template <class Json>
bool isStoredPointsTable(const Json& entry) {
    // An entry that is not an object, or has no text under "type", is not taken for a table. It
    // stays in the settings and is left to their decoder to judge.
    const auto type = entry.is_object() ? entry.find("type") : entry.end();
    return type != entry.end() && type->is_string() &&
           type->template get_ref<const std::string&>() == "PointsTableDynProperty";
}

// A drawing's stored settings without its points table, as plain JSON.
template <class Json>
nlohmann::json storedSettings(const Json& in) {
    const auto values = in.is_object() ? in.find("keyValueProperties") : in.end();
    // Without an object under "keyValueProperties" there is no table to leave out, so the value is
    // copied whole and the settings decoder decides whether it is acceptable.
    if (values == in.end() || !values->is_object()) {
        return plainCopy(in, kMaxJsonDepth);
    }
    nlohmann::json out = nlohmann::json::object();
    for (auto member = in.begin(); member != in.end(); ++member) {
        if (member != values) {
            // The outer object has already used one level, so its members get one less, and the
            // entries of "keyValueProperties" below get two less. The limit is then the same as if
            // plainJson had copied everything from the root.
            out[member.key()] = plainCopy(*member, kMaxJsonDepth - 1);
        }
    }
    nlohmann::json& kept = out["keyValueProperties"];
    kept = nlohmann::json::object();
    for (auto entry = values->begin(); entry != values->end(); ++entry) {
        if (isStoredPointsTable(*entry)) {
            continue;
        }
        kept[entry.key()] = plainCopy(*entry, kMaxJsonDepth - 2);
    }
    return out;
}

} // namespace

// Leaves the tool with transparent pens, no id and no settings rows. It cannot build the rows
// itself, since weak_from_this gives an empty pointer while the constructor runs; initDefaults or
// initFromDecoder has to follow.
DataCacheTool::DataCacheTool()
    : fontPlate(Font::drawingToolPlate()),
      textColorPlate(toolPaletteColor(ColorEntry::chart_drawingsTextColor)),
      backgroundColorPlate(toolPaletteColor(ColorEntry::chart_drawingsPlateColor)),
      penGeneratix(clearToolPen()), pen(clearToolPen()), penRay(clearToolPen()), penHighlight(clearToolPen()),
      penHalo(clearToolPen()) {
    assertToolMainThread();
}

DataCacheTool::~DataCacheTool() = default;

void DataCacheTool::initDefaults(DataCacheToolToolType type, int pointsCount,
                                 const Environment& environment) {
    assertToolMainThread();
    toolType = type;
    // With the counter at 7 the tool becomes "DataCacheTool_7" and the next one gets 8. A drawing
    // read from a record takes its stored id instead and leaves the counter alone. The increment
    // has no lock, one reason for the main thread check above.
    id = "DataCacheTool_" + std::to_string(idCounter);
    ++idCounter;
    allowOnTopProperty = true;
    // A negative count is taken as zero, which gives a tool without points.
    points = ScreenPoints(Point({0, 0}), std::max(pointsCount, 0));
    // The order matters: the rows are built from the pens as they are at that moment, so the pens
    // need their default look first, and the saved settings come last so that the defaults do not
    // overwrite them.
    updatePens();
    createProperties();
    applySavedDefaults(environment, nullptr);
}

void DataCacheTool::applySavedDefaults(const Environment& environment, const PropertyObject* own) {
    PropertyManager plain;
    // Stands in when the environment brings no manager, so the call below has one to work with in
    // both cases.
    PropertyManager& manager = environment.propertyManager != nullptr ? *environment.propertyManager : plain;
    // The class's settings file holds no points: a first drawing of a
    // million points would write them all into it. A stored table is never
    // taken in (see storedSettings).
    struct Applying {
        bool& flag;
        const bool was;
        explicit Applying(bool& f) : flag(f), was(f) { flag = true; }
        // Puts back the earlier value instead of false, also when restoring throws, so a call made
        // inside another one does not end the outer one's state early.
        ~Applying() { flag = was; }
    } applying(applyingSavedDefaults_);
    // `own` is null for a new drawing and holds the record's settings for one read back.
    manager.restoreProperties(*this, own);
}

// ---- Factory

std::shared_ptr<DataCacheTool> DataCacheTool::makeForType(DataCacheToolToolType type,
                                                          const Environment& environment) {
    if (const Maker maker = toolMakerOf(type)) {
        return maker(environment);
    }
    return made<HorizontalLineDataCacheTool>(DataCacheToolToolType::none, 1, environment);
}

std::shared_ptr<DataCacheTool> DataCacheTool::makeForType(std::int64_t rawType,
                                                          const Environment& environment) {
    // A number that matches no known kind becomes `none` and then takes the same path as a kind
    // without a maker, instead of failing.
    return makeForType(dataCacheToolToolTypeFromRaw(rawType).value_or(DataCacheToolToolType::none),
                       environment);
}

bool DataCacheTool::hasMaker(DataCacheToolToolType type) { return toolMakerOf(type) != nullptr; }

void DataCacheTool::registerMaker(DataCacheToolToolType type, Maker maker) {
    assertToolMainThread();
    // Registering a kind again replaces its maker in place, so there is at most one row for each
    // kind and the lookup's first match is the only one.
    for (ToolMakerRow& row : toolMakers()) {
        if (row.type == type) {
            row.maker = maker;
            return;
        }
    }
    toolMakers().push_back({type, maker});
}

// ---- Instrument

std::optional<SymbolID> DataCacheTool::symbolID() const {
    if (assignedSymbol) {
        return assignedSymbol->symbolID();
    }
    // Reached when the record named an instrument that could not be found, or when the drawing has
    // none; in the second case the result is empty.
    return storedSymbolID;
}

// Once an instrument is assigned, it alone decides, and a null symbol never matches. Otherwise the
// stored id is compared: a drawing without one belongs only to a null symbol, and one with a
// stored id only to a symbol of the same id.
bool DataCacheTool::belongsToBySymbolID(const SymbolInfo* symbol) const {
    if (assignedSymbol) {
        // The pointers are compared first, which settles the common case without building two ids.
        // Two different objects for the same instrument still match by id.
        return symbol != nullptr &&
               (assignedSymbol.get() == symbol || assignedSymbol->symbolID() == symbol->symbolID());
    }
    if (symbol == nullptr) {
        return !storedSymbolID;
    }
    return storedSymbolID && *storedSymbolID == symbol->symbolID();
}

// ---- Pens

QColor DataCacheTool::defaultColor() const {
    return Colors::shared().color(ColorEntry::chart_drawingsLineColor);
}

void DataCacheTool::updatePens() {
    hitTestSize = 0;
    pen.dashStyle = DashStyle::solid;
    penHighlight.dashStyle = DashStyle::solid;
    penGeneratix.dashStyle = DashStyle::shaped;
    penRay.dashStyle = DashStyle::shaped;
    for (Pen* each : {&pen, &penHighlight, &penGeneratix, &penRay}) {
        each->linePattern = dashPattern(each->dashStyle, each->lineWidth);
    }
    setColor(defaultColor());
    setLineWidth(1.0);
    rayType = DataCacheToolRayType::noRay;
    selectionMode = SelectionModeEnum::all;
    onTop = true;
    isSyncActive = false;
    allowLineStyle = true;
}

// Recolours all the pens from one colour. The highlight adds 0.30 to each channel and stops at
// 1.0, so a red of 0.5 becomes 0.8 and one of 0.9 becomes 1.0. The halo keeps the hue but has a
// fixed opacity of 0.3, whatever the line's own opacity is.
void DataCacheTool::setColor(const QColor& color) {
    pen.color = color;
    penGeneratix.color = color;
    penRay.color = color;
    // The colour may be held in another model, such as HSV. Converting it once gives the channel
    // arithmetic below plain red, green and blue.
    const QColor rgb = color.toRgb();
    penHighlight.color =
        QColor::fromRgbF(std::min(rgb.redF() + 0.30F, 1.0F), std::min(rgb.greenF() + 0.30F, 1.0F),
                         std::min(rgb.blueF() + 0.30F, 1.0F), rgb.alphaF());
    QColor halo = rgb;
    halo.setAlphaF(0.3F);
    penHalo.color = halo;
}

void DataCacheTool::setLineWidth(double width) {
    for (Pen* each : {&pen, &penHighlight, &penGeneratix, &penRay}) {
        each->lineWidth = width;
        // The dash pattern depends on the width as well as the style, so it has to be rebuilt for
        // each pen whenever the width changes.
        each->linePattern = dashPattern(each->dashStyle, width);
    }
    // The halo is three times the line's width for thin lines and five more than it for thick
    // ones, and the two rules meet at 2.5. A width of 1 gives 3 and a width of 4 gives 9.
    penHalo.lineWidth = std::min(width + 5, 3 * width);
    penHalo.linePattern = dashPattern(penHalo.dashStyle, penHalo.lineWidth);
    // The area that reacts to the mouse follows the halo, so a change to the halo's width also
    // changes how easily a drawing is hit.
    hitTestSize = penHalo.lineWidth;
}

// Derives the ray type from the two switches. With both off, `ray` is left alone, because the
// switches cannot express it; the other types fall back to `noRay`. Turning one switch on replaces
// `ray`, and turning it off again gives `noRay`.
void DataCacheTool::updateRayType() {
    if (leftRay) {
        rayType = rightRay ? DataCacheToolRayType::doubleRay : DataCacheToolRayType::leftRay;
    } else if (rightRay) {
        rayType = DataCacheToolRayType::rightRay;
    } else if (rayType != DataCacheToolRayType::ray) {
        rayType = DataCacheToolRayType::noRay;
    }
}

// ---- Points

void DataCacheTool::addPoint(int count) {
    if (count >= 1) {
        points.points.push_back(std::make_shared<Point>(std::vector<double>{0, 0}));
    }
}

void DataCacheTool::removeLastPoints(int count) {
    if (count < 1) {
        return;
    }
    Q_ASSERT(count <= points.count());
    // Asking for more points than there are trips the assertion in a debug build and empties the
    // list in a release build: removing 7 of 5 removes 5. Without the limit the subtraction below
    // would wrap around to a huge size.
    const auto removed = static_cast<std::size_t>(std::min(count, points.count()));
    points.points.resize(points.points.size() - removed);
}

// ---- Settings

void DataCacheTool::createProperties() {
    // The tool owns its rows and the rows own these callbacks, so a strong pointer here would make
    // a cycle and the tool would never be freed. A row that outlives its tool finds the pointer
    // empty and does nothing.
    const std::weak_ptr<DataCacheTool> weak = weak_from_this();
    const auto appearance = EPropertyGroupID::appearance;
    const auto view = EPropertySubGroupID::view;

    rayStyleProperty =
        std::make_shared<LineStyleDynProperty>(penRay, "property.chart.rayStyle", "property.chart.rayStyle",
                                               std::nullopt, appearance, view, [weak](const Pen& edited) {
                                                   if (const auto tool = weak.lock()) {
                                                       tool->penRay = edited;
                                                   }
                                               });
    // The rays take the line's colour: their row edits the dash style. The
    // editor is built when a settings window asks for it.
    rayStyleProperty->dashStyleOnly = true;

    textBackColorProperty = std::make_shared<ColorDoubleDynProperty>(
        textColorPlate, backgroundColorPlate, "property.chart.LabelColors", "property.textColor",
        "property.backColor", std::nullopt, appearance, view,
        [weak](const std::optional<KXColor>& edited) {
            const auto tool = weak.lock();
            if (tool && edited) {
                // Only the light and dark values are copied, so the rest of the tool's colour
                // object stays as it was.
                tool->textColorPlate.light = edited->light;
                tool->textColorPlate.dark = edited->dark;
            }
        },
        [weak](const std::optional<KXColor>& edited) {
            const auto tool = weak.lock();
            if (tool && edited) {
                tool->backgroundColorPlate.light = edited->light;
                tool->backgroundColorPlate.dark = edited->dark;
            }
        });

    lineProperty =
        std::make_shared<LineStyleDynProperty>(pen, "property.chart.line", "property.chart.line",
                                               std::nullopt, appearance, view, [weak](const Pen& edited) {
                                                   const auto tool = weak.lock();
                                                   if (!tool) {
                                                       return;
                                                   }
                                                   // The whole pen goes in before the width is set,
                                                   // because setLineWidth builds the dash pattern from
                                                   // the style the pen holds by then. Setting the width
                                                   // also brings the highlight, ray, helper and halo
                                                   // pens into line.
                                                   tool->pen = edited;
                                                   tool->setLineWidth(edited.lineWidth);
                                                   // An invalid colour is not passed on, since the
                                                   // highlight and the halo are computed from its
                                                   // channels.
                                                   if (edited.color.isValid()) {
                                                       tool->setColor(edited.color);
                                                       if (tool->rayStyleProperty) {
                                                           // A shown rays' editor follows; none is
                                                           // built for it (a drawing read back
                                                           // passes here for each of its lines).
                                                           LineStyleDynProperty& rayRow =
                                                               *tool->rayStyleProperty;
                                                           // Starts from the row's own pen and changes only the
                                                           // colour, so the dash style chosen for the rays
                                                           // survives a change of the line.
                                                           Pen rays = rayRow.pen();
                                                           rays.color = edited.color;
                                                           // The flag is up only while the pen is handed over
                                                           // and then returns to its earlier value, so a copy
                                                           // already under way keeps its own state.
                                                           const bool copying = rayRow.copyingRightNow;
                                                           rayRow.copyingRightNow = true;
                                                           rayRow.setPen(rays);
                                                           rayRow.copyingRightNow = copying;
                                                       }
                                                   }
                                               });

    leftRayProperty = std::make_shared<BoolDynProperty>(
        leftRay,
        DynProperty::localizedInit("property.chart.isLeftRay", "property.chart.isLeftRay", std::nullopt,
                                   appearance, view),
        [weak](bool value) {
            if (const auto tool = weak.lock()) {
                tool->leftRay = value;
                // The switch and the ray type have to change together, so code that sets `leftRay`
                // or `rightRay` directly has to make this call too.
                tool->updateRayType();
            }
        });
    rightRayProperty = std::make_shared<BoolDynProperty>(
        rightRay,
        DynProperty::localizedInit("property.chart.isRightRay", "property.chart.isRightRay", std::nullopt,
                                   appearance, view),
        [weak](bool value) {
            if (const auto tool = weak.lock()) {
                tool->rightRay = value;
                tool->updateRayType();
            }
        });
}

std::optional<QDateTime> DataCacheTool::pointDate(double time) {
    // NaN, infinities and values too large are turned away before the cast, because converting a
    // double that does not fit a 64-bit integer is undefined behaviour.
    if (!std::isfinite(time) || std::fabs(time) >= 9.0e15) {
        return std::nullopt;
    }
    // Times are milliseconds since 1970 in UTC, cut towards zero: 1500.9 becomes 1500, which is
    // one and a half seconds after the epoch.
    return QDateTime::fromMSecsSinceEpoch(static_cast<std::int64_t>(std::trunc(time)), Qt::UTC);
}

std::shared_ptr<DatePickerDynProperty>
DataCacheTool::pointTimeRow(double time, std::function<void(const QDateTime&)> picked) {
    // A time that cannot be a date is shown as the start of 1970. This affects only the editor;
    // the point keeps its value until the user picks a date.
    auto timeRow = std::make_shared<DatePickerDynProperty>(
        pointDate(time).value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)), false, "", "", std::nullopt,
        std::move(picked));
    if (auto* editor = dynamic_cast<DatePickerControl*>(timeRow->presentationView())) {
        editor->setFixedWidth(165);
        editor->datePickerElements = DatePickerElement::yearMonthDay | DatePickerElement::hourMinuteSecond;
        if (editor->datePicker) {
            editor->datePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        }
    }
    return timeRow;
}

std::shared_ptr<DynProperty> DataCacheTool::pointRowStack(int row, std::shared_ptr<DynProperty> timeRow,
                                                          std::shared_ptr<DynProperty> priceRow) {
    auto stack = std::make_shared<StackDynProperty>(DynPropertyList{std::move(timeRow), std::move(priceRow)},
                                                    EPropertyGroupID::points, EPropertySubGroupID::view);
    stack->key = "";
    // Rows count from zero and titles from one, so row 0 is shown as point 1. The number takes the
    // place of the %@ mark in the translated text.
    stack->title = QString::fromStdString(localized("property.point"))
                       .replace(QStringLiteral("%@"), QString::number(row + 1))
                       .toStdString();
    return stack;
}

DynPropertyList DataCacheTool::pointsProperties() {
    if (points.count() == 0 || !listsPointsTable()) {
        return {};
    }
    // Copies the pointers, not the points, so the table edits the drawing's own points. The list
    // itself is a snapshot: points added or removed later show up only when the rows are asked for
    // again.
    PropertyTableRecords records(points.points.begin(), points.points.end());
    // Held weakly, as a table may stay open after the drawing has let go of its instrument. Prices
    // then show two decimals.
    const std::weak_ptr<const SymbolInfo> symbol = assignedSymbol;
    auto rowOf = [symbol](const std::shared_ptr<PropertyTableRecord>& record,
                          int row) -> std::shared_ptr<DynProperty> {
        const auto point = std::dynamic_pointer_cast<Point>(record);
        if (!point) {
            return nullptr;
        }
        const double price = point->at(1);
        const auto alive = symbol.lock();
        const int precision = alive ? alive->pricePrecision(price) : 2;

        DynProperty::Init priceInit;
        priceInit.key = "";
        priceInit.groupID = EPropertyGroupID::points;
        priceInit.subGroupId = EPropertySubGroupID::view;
        const std::weak_ptr<Point> weakPoint = point;
        // The step is one unit of the last decimal shown: a precision of 2 gives 0.01 and 5 gives
        // 0.00001. A negative precision is raised to 0, which gives a step of 1 and keeps the
        // conversion to unsigned from wrapping.
        auto priceRow = std::make_shared<DecimalNumberDynProperty>(
            Decimal::fromDouble(price), priceInit, std::nullopt, std::nullopt,
            Decimal::one() / Decimal::fromSigned(10).raised(static_cast<unsigned>(std::max(precision, 0))),
            [weakPoint](const Decimal& value) {
                if (const auto p = weakPoint.lock()) {
                    p->set(1, value.doubleValue());
                }
            });

        if (QWidget* editor = priceRow->presentationView()) {
            editor->setFixedWidth(165);
        }

        // Each row is tied to its point object and not to its index, so an edit cannot reach a
        // neighbour after the list has changed. If the point is gone, the edit is dropped.
        auto timeRow = pointTimeRow(point->at(0), [weakPoint](const QDateTime& picked) {
            if (const auto p = weakPoint.lock()) {
                p->set(0, static_cast<double>(picked.toMSecsSinceEpoch()));
            }
        });
        return pointRowStack(row, std::move(timeRow), std::move(priceRow));
    };
    auto table = std::make_shared<PointsTableDynProperty>(std::move(records), "", EPropertyGroupID::points,
                                                          EPropertySubGroupID::view, rowOf);
    return {table};
}

// Builds the list shown and stored for the drawing. Both encoders read their settings from it, so
// a row left out of it is not written either. The checks for null cover a tool whose rows have not
// been created yet.
DynPropertyList DataCacheTool::properties() {
    DynPropertyList list;
    if (rayStyleProperty) {
        list.push_back(rayStyleProperty);
    }
    if (lineProperty) {
        list.push_back(lineProperty);
    }
    DynPropertyList table = pointsProperties();
    list.insert(list.end(), table.begin(), table.end());
    return list;
}

// Returns translated text for the kind, not the key itself, or an empty string for a kind that has
// no name key.
std::string DataCacheTool::propertiesKey() const {
    const std::string_view key = dataCacheToolToolTypeNameKey(toolType);
    return key.empty() ? std::string() : localized(std::string(key));
}

// ---- JSON

void DataCacheTool::encodeTo(ToolJson& out) const {
    out["allowOnTopProperty"] = allowOnTopProperty;
    out["toolType"] = rawValue(toolType);
    out["rayType"] = static_cast<int>(rayType);
    out["selectionMode"] = static_cast<int>(selectionMode);
    if (assignedSymbol) {
        out["symbolID"] = ToolJson(nlohmann::json(assignedSymbol->symbolID()));
    } else if (storedSymbolRecord) {
        // The instrument was unknown when the drawing was read, so its record goes back exactly as
        // it came and is not lost by saving. With neither an instrument nor a record the key is
        // left out, which the decoder reads as no instrument.
        out["symbolID"] = *storedSymbolRecord;
    }
    if (writingText_) {
        // writeEncodedText writes the points and the settings in these places.
        out["array"] = nullptr;
    } else {
        ToolJson array = ToolJson::array();
        array.get_ref<ToolJson::array_t&>().reserve(points.points.size());
        for (const auto& p : points.points) {
            // A missing point is written as [0, 0] so that the points after it keep their
            // positions. The text writer does the same, and the two have to agree.
            array.push_back(ToolJson::array({p ? p->at(0) : 0.0, p ? p->at(1) : 0.0}));
        }
        out["array"] = std::move(array);
    }
    out["id"] = id;
    if (chartId) {
        out["chartId"] = *chartId;
    }
    if (writingText_) {
        out["properties"] = nullptr;
        return;
    }
    // Listing the rows is not a const operation, as it builds a new points table, hence the cast.
    // The rows give their values to `object`, which becomes the stored settings.
    PropertyObject object;
    PropertyManager().makePropertyObject(const_cast<DataCacheTool*>(this)->properties(), object);
    // The plain document's members come sorted, as its text would give them.
    out["properties"] = ToolJson(object.toJson());
}

// Writes the same record as encode() without first building the points and settings as JSON
// values, which for a drawing with very many points would be a large temporary copy.
void DataCacheTool::writeEncodedText(const nlohmann::detail::output_adapter_t<char>& out) const {
    ToolJson record = ToolJson::object();
    record.get_ref<ToolJson::object_t&>().reserve(16);
    writingText_ = true;
    try {
        encodeTo(record);
    } catch (...) {
        // The flag must not stay up after an error: the next encode() would write null for the
        // points, and reading that back gives two points at zero in place of the drawing's own.
        writingText_ = false;
        throw;
    }
    writingText_ = false;
    // The record's members in order, the points and the settings written
    // straight from the tool where encodeTo left their places empty (the
    // settings as the plain document encode() gives them, members sorted).
    JsonTextWriter writer(out);
    writer.beginObject();
    for (auto member = record.begin(); member != record.end(); ++member) {
        writer.key(member.key());
        // Only nulls need a closer look. Under "array" and "properties" they mark the places to
        // fill in; under another key null is the real value and is written as such.
        if (!member->is_null()) {
            writer.value(*member);
        } else if (member.key() == "array") {
            writer.beginArray();
            for (const auto& p : points.points) {
                writer.beginArray();
                writer.value(p ? p->at(0) : 0.0);
                writer.value(p ? p->at(1) : 0.0);
                writer.endArray();
            }
            writer.endArray();
        } else if (member.key() == "properties") {
            PropertyManager::writePropertyObjectText(const_cast<DataCacheTool*>(this)->properties(), writer);
        } else {
            writer.null();
        }
    }
    writer.endObject();
}

ToolJson DataCacheTool::encode() const {
    ToolJson out = ToolJson::object();
    // Room for the keys first: an ordered object that grows copies its
    // members (their names are const), the points among them.
    out.get_ref<ToolJson::object_t&>().reserve(16);
    encodeTo(out);
    return out;
}

void DataCacheTool::initFromDecoder(const ToolJson& in, const Environment& environment) {
    decodeFrom(in, environment);
}

void DataCacheTool::initFromDecoder(const nlohmann::json& in, const Environment& environment) {
    decodeFrom(in, environment);
}

template <class Json>
void DataCacheTool::decodeFrom(const Json& in, const Environment& environment) {
    assertToolMainThread();
    if (!in.is_object()) {
        failToolRecord(in, "is not an object");
    }
    // Everything is read and checked before the tool takes any of it.
    const Json& allowOnTop = requiredToolKey(in, "allowOnTopProperty");
    if (!allowOnTop.is_boolean()) {
        failToolRecord(in, "needs \"allowOnTopProperty\" as a boolean");
    }
    const std::optional<std::int64_t> rawToolType = requiredToolInteger(in, "toolType");
    const std::optional<std::int64_t> rawRayType = requiredToolInteger(in, "rayType");
    const std::optional<std::int64_t> rawSelectionMode = requiredToolInteger(in, "selectionMode");

    std::optional<SymbolID> symbol;
    // Copied only when the data cache does not know the instrument.
    const Json* symbolRecord = nullptr;
    if (const auto found = in.find("symbolID"); found != in.end() && !found->is_null()) {
        try {
            // One line serves both kinds of input. For ordered JSON the call returns a temporary,
            // which this reference keeps alive; for a plain document it refers to the value in
            // place and copies nothing.
            const nlohmann::json& plainSymbol = plainJson(*found);
            symbol = plainSymbol.get<SymbolID>();
        } catch (const nlohmann::json::exception& error) {
            failToolRecord(in, std::string("has an unreadable \"symbolID\": ") + error.what());
        }
        // Points into the record being read, so it is good only during this call. It is copied
        // further down, if at all.
        symbolRecord = &*found;
    }

    const Json& array = requiredToolKey(in, "array");
    ScreenPoints readPoints;
    if (array.is_null()) {
        // Null is accepted and stands for two points at zero.
        readPoints = ScreenPoints(Point({0, 0}), 2);
    } else if (array.is_array()) {
        readPoints = ScreenPoints(Point({0, 0}), static_cast<int>(array.size()));
        int i = 0;
        for (const Json& pair : array) {
            if (!pair.is_array()) {
                failToolRecord(in, "needs \"array\" as a list of [time, price] pairs");
            }
            // Only the first two elements are read: [5] gives a time of 5 and a price of 0, and
            // [1, 2, 3] gives 1 and 2. An empty pair leaves the point at zero.
            for (std::size_t element = 0; element < 2 && element < pair.size(); ++element) {
                if (!pair[element].is_number()) {
                    failToolRecord(in, "has a point that is not a pair of numbers");
                }
                readPoints.at(i)->point[element] = pair[element].template get<double>();
            }
            ++i;
        }
    } else {
        failToolRecord(in, "needs \"array\" as a list or null");
    }

    const Json& storedId = requiredToolKey(in, "id");
    if (!storedId.is_string()) {
        failToolRecord(in, "needs \"id\" as text");
    }
    std::optional<std::int64_t> storedChartId;
    if (const auto found = in.find("chartId"); found != in.end() && !found->is_null()) {
        if (!found->is_number()) {
            failToolRecord(in, "needs \"chartId\" as a whole number");
        }
        // A number no integer holds names no chart: as if missing.
        storedChartId = storedIntegerIfFits<std::int64_t>(*found);
    }
    const Json& storedProperties = requiredToolKey(in, "properties");
    PropertyObject own;
    try {
        if constexpr (std::is_same_v<Json, nlohmann::json>) {
            // A panel file's document is plain already: read in place.
            own = PropertyObject::fromJson(storedProperties, kMaxJsonDepth,
                                           &isStoredPointsTable<nlohmann::json>);
        } else {
            own = PropertyObject::fromJson(storedSettings(storedProperties));
        }
    } catch (const std::exception& error) {
        failToolRecord(in, std::string("has unreadable \"properties\": ") + error.what());
    }

    allowOnTopProperty = allowOnTop.template get<bool>();
    if (rawToolType) {
        toolType = dataCacheToolToolTypeFromRaw(*rawToolType).value_or(DataCacheToolToolType::none);
    }
    if (rawRayType) {
        rayType = dataCacheToolRayTypeFromRaw(*rawRayType);
    }
    if (rawSelectionMode) {
        selectionMode = selectionModeFromRaw(*rawSelectionMode);
    }
    if (symbol) {
        // The lookup is optional. Without it each named instrument counts as unknown and takes the
        // branch below.
        assignedSymbol = environment.findSymbol ? environment.findSymbol(*symbol) : nullptr;
        if (!assignedSymbol) {
            // The id lets the drawing still be matched to its instrument, and the record lets it
            // be saved again unchanged.
            storedSymbolID = symbol;
            storedSymbolRecord.emplace(*symbolRecord);
        }
    }
    points = std::move(readPoints);
    id = storedId.template get<std::string>();
    chartId = storedChartId;

    // The same closing order as in initDefaults, but with the record's own settings passed along.
    // They come after the default pens, so a stored colour or width is not overwritten by the
    // defaults.
    updatePens();
    createProperties();
    applySavedDefaults(environment, &own);
}

} // namespace quantelo
