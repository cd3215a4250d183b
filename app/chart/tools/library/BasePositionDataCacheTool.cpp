/*
 * Keeps the state of a position tool: its JSON form, the rules that tie its points together, and
 * its settings rows. The points table sends each edit through editPrice or editTime, which clamp
 * the value against the other points and move the points that depend on the edited one; the field
 * then reads back what was stored. The calculation kind decides whether the quantity or the risk
 * can be edited, so changing it asks for the rows to be rebuilt. Closures hold the tool weakly, so
 * rows may outlive it.
 */
#include "chart/tools/library/BasePositionDataCacheTool.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/tools/ToolChartFacts.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "theme/Colors.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

using CalculateType = BasePositionDataCacheTool::ECalculatePositionType;

// The dash pattern is worked out for the same width the pen gets, so the two must change together.
Pen positionLevelPen(ColorEntry entry, double width) {
    return Pen{Colors::shared().color(entry), width, DashStyle::solid, dashPattern(DashStyle::solid, width)};
}

// A stored calculation kind: 1 is the set quantity; anything else (no key,
// null, no integer, another number) the available funds.
template <class Json>
CalculateType positionStoredCalculateType(const Json& in) {
    // This test and the next turn everything unusable into availableFunds instead of throwing. A
    // stored 1.0 is a floating-point number in the JSON, not an integer, so it lands there as
    // well.
    if (!in.is_object()) {
        return CalculateType::availableFunds;
    }
    const auto found = in.find("calculateType");
    if (found == in.end() || !found->is_number_integer()) {
        return CalculateType::availableFunds;
    }
    // Unsigned and signed numbers are read in their own type, so a value beyond the signed 64-bit
    // range is not forced through it before the comparison. A stored 1 gives setQty; 0, 2 or -1
    // give availableFunds.
    if (found->is_number_unsigned()) {
        return storedInteger<std::uint64_t>(*found) == 1 ? CalculateType::setQty
                                                         : CalculateType::availableFunds;
    }
    return storedInteger<std::int64_t>(*found) == 1 ? CalculateType::setQty : CalculateType::availableFunds;
}

// Whether the record's own settings hold the calculation kind.
template <class Json>
bool positionSavedCalculation(const Json& in) {
    const auto properties = in.find("properties");
    if (properties == in.end() || !properties->is_object()) {
        return false;
    }
    const auto values = properties->find("keyValueProperties");
    if (values == properties->end() || !values->is_object()) {
        return false;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: a key that carries a suffix after calcParamBy counts as saved too.
        if (it.key().rfind("settings.drawing.position.calcParamBy", 0) == 0) {
            return true;
        }
    }
    return false;
}

DynProperty::Init positionSettingInit(const char* key) {
    return DynProperty::localizedInit(key, key, std::nullopt, EPropertyGroupID::appearance,
                                      EPropertySubGroupID::view);
}

// A colour row over one of the tool's colours: both halves show it, an edit
// stores the half of the theme in force.
std::shared_ptr<ColorDynProperty> positionColorRow(const std::weak_ptr<BasePositionDataCacheTool>& weak,
                                                   QColor BasePositionDataCacheTool::*field,
                                                   const char* key) {
    const std::shared_ptr<BasePositionDataCacheTool> tool = weak.lock();
    // If the tool is already gone the row starts from an invalid colour.
    const QColor shown = tool ? (*tool).*field : QColor();
    return std::make_shared<ColorDynProperty>(KXColor(shown), key, key, std::nullopt,
                                              EPropertyGroupID::appearance, EPropertySubGroupID::view,
                                              [weak, field](const KXColor& edited) {
                                                  if (const auto alive = weak.lock()) {
                                                      (*alive).*field = edited.currentColor();
                                                  }
                                              });
}

Decimal positionDecimal(double value) { return roundedDecimal(value); }

} // namespace

BasePositionDataCacheTool::BasePositionDataCacheTool() { setPositionDefaults(); }

// Runs in the constructor and again at the start of decoding, so reading into an edited tool
// starts from the same values as a new one. A new tool is on setQty, while a record without the
// key is read as availableFunds.
void BasePositionDataCacheTool::setPositionDefaults() {
    calculateType = CalculateType::setQty;
    qty = Decimal::one();
    riskValue = Decimal::fromSigned(25);
    profitLevelColor = Colors::shared().color(ColorEntry::drawingsPositionDefaultFillProfitLevel);
    stopLevelColor = Colors::shared().color(ColorEntry::drawingsPositionDefaultFillStopLevel);
    fontLabelColor = Colors::shared().color(ColorEntry::drawingsPositionDefaultFontLabelColor);
    font = Font::face(Font::regularFaceName(), 10);
    lineStyle = positionLevelPen(ColorEntry::drawingsPositionDefaultLineColor, 1);
    middleLineStyle = positionLevelPen(ColorEntry::drawingsPositionMiddleLineColor, 2);
    showPlaceOrder = true;
    showScalesPrice = true;
}

bool BasePositionDataCacheTool::isAvailable(const ToolChartFacts* chart) const {
    // Without a chart the tool counts as unavailable.
    return chart != nullptr && chart->hasTimeBarsInMinutes();
}

// ---- JSON

void BasePositionDataCacheTool::encodeTo(nlohmann::ordered_json& out) const {
    // The enum's number is stored as it is, so setQty has to stay 1: positionStoredCalculateType
    // and the pop-up in properties() both rely on it.
    out["calculateType"] = static_cast<int>(calculateType);
    DataCacheTool::encodeTo(out);
}

void BasePositionDataCacheTool::initFromDecoder(const nlohmann::ordered_json& in,
                                                const Environment& environment) {
    decodePosition(in, environment);
}

void BasePositionDataCacheTool::initFromDecoder(const nlohmann::json& in, const Environment& environment) {
    decodePosition(in, environment);
}

// The order matters: defaults first, then the record's kind, then the base reading, which can
// overwrite the kind, and last the kind again. A record with calculateType 1 and no saved setting
// therefore ends on setQty whatever the base reading left; a record that saved the setting keeps
// what the base reading gave it.
template <class Json>
void BasePositionDataCacheTool::decodePosition(const Json& in, const Environment& environment) {
    setPositionDefaults();
    // Read leniently: a saved tool without the key comes back on the
    // available funds unless its saved settings say otherwise.
    const CalculateType stored = positionStoredCalculateType(in);
    calculateType = stored;
    DataCacheTool::initFromDecoder(in, environment);
    // The class defaults are written from the first tool of the class: the
    // record's own key, not they, decides unless the record saved the
    // setting itself.
    if (!positionSavedCalculation(in)) {
        calculateType = stored;
    }
}

// ---- Points

void BasePositionDataCacheTool::editPrice(int index, double value) {
    // Prices are clamped by the instrument's own steps, so without an instrument no price can be
    // edited. NaN has to be turned away here because std::max and std::min return their first
    // argument when it is NaN, which would store it.
    const std::shared_ptr<const SymbolInfo> symbol = assignedSymbol;
    if (!symbol || !std::isfinite(value)) {
        return;
    }
    const double base = priceAt(indexBase);
    double price = value;
    // Top stays at least one step above the base and bottom at least one below. With a step of
    // 0.01 and the base at 100, a top of 99 becomes 100.01 and a bottom of 101 becomes 99.99. The
    // base is held between the two: with top 110 and bottom 90, 120 becomes 109.99 and 80 becomes
    // 90.01.
    switch (index) {
    case indexTop: price = std::max(value, symbol->shiftPrice(base, 1)); break;
    case indexBottom: price = std::min(value, symbol->shiftPrice(base, -1)); break;
    case indexBase: {
        const double below = symbol->shiftPrice(priceAt(indexTop), -1);
        const double above = symbol->shiftPrice(priceAt(indexBottom), 1);
        price = value > below ? below : std::max(value, above);
        break;
    }
    default: break;
    }
    Point* point = points.at(index);
    // A missing point, or one without a price coordinate, is left as it is.
    if (point == nullptr || point->point.size() < 2) {
        return;
    }
    point->point[1] = price;
    // The base and the right point share one price, so a base edit moves both; the right point's
    // own price field is disabled in the table.
    if (index == indexBase) {
        if (Point* right = points.at(indexRight); right != nullptr && right->point.size() >= 2) {
            right->point[1] = price;
        }
    }
}

void BasePositionDataCacheTool::editTime(int index, double value) {
    if (!std::isfinite(value)) {
        return;
    }
    // Times are whole milliseconds, so a fraction is dropped before clamping. The base may not
    // pass the right point, nor the right point fall before the base, but they may be equal. With
    // the base at 1000 and the right point at 5000, a base of 6000.7 becomes 5000 and a right time
    // of 400 becomes 1000.
    const double t = std::trunc(value);
    double time = t;
    if (index == indexBase) {
        time = std::min(t, timeAt(indexRight));
    } else if (index == indexRight) {
        time = std::max(t, timeAt(indexBase));
    }
    Point* point = points.at(index);
    if (point == nullptr || point->point.empty()) {
        return;
    }
    point->point[0] = time;
    // Top and bottom stand at the base's time, so they move with it, using the clamped time and
    // not the one typed in.
    if (index == indexBase) {
        for (const int level : {indexTop, indexBottom}) {
            if (Point* each = points.at(level); each != nullptr && !each->point.empty()) {
                each->point[0] = time;
            }
        }
    }
}

DynPropertyList BasePositionDataCacheTool::pointsProperties() {
    if (points.count() == 0 || !listsPointsTable()) {
        return {};
    }
    // The records are the tool's own points in their order, so a row number is also the point
    // index that editPrice and editTime take.
    PropertyTableRecords records(points.points.begin(), points.points.end());
    const std::weak_ptr<BasePositionDataCacheTool> weak =
        std::static_pointer_cast<BasePositionDataCacheTool>(shared_from_this());
    auto rowOf = [weak](const std::shared_ptr<PropertyTableRecord>& record,
                        int row) -> std::shared_ptr<DynProperty> {
        const auto point = std::dynamic_pointer_cast<Point>(record);
        const auto tool = weak.lock();
        if (!point || !tool) {
            return nullptr;
        }
        // Held weakly so that an open settings row does not keep the instrument alive.
        const std::weak_ptr<const SymbolInfo> weakSymbol = tool->assignedSymbol;
        const std::shared_ptr<const SymbolInfo> symbol = tool->assignedSymbol;
        const double stored = point->at(1);
        // Only the shown number is rounded; the point keeps its stored price until the field is
        // edited.
        const double shown = symbol ? symbol->roundPrice(stored, true) : stored;
        const int precision = symbol ? symbol->pricePrecision(shown) : 2;
        DynProperty::Init priceInit;
        priceInit.key = "";
        priceInit.groupID = EPropertyGroupID::points;
        priceInit.subGroupId = EPropertySubGroupID::view;
        priceInit.enable = row != indexRight;
        auto priceRow = std::make_shared<DecimalNumberDynProperty>(
            Decimal::fromDouble(shown), priceInit, std::nullopt, std::nullopt,
            Decimal::one() / Decimal::fromSigned(10).raised(static_cast<unsigned>(std::max(precision, 0))),
            [weak, weakSymbol, row](const Decimal& value) {
                const auto alive = weak.lock();
                // The edit is dropped when the instrument the row was built with is gone, and also
                // when there was none, since a weak pointer made from null never locks.
                if (alive && weakSymbol.lock()) {
                    alive->editPrice(row, value.doubleValue());
                }
            });
        // After the edit the field shows what the point took.
        priceRow->updateAfterResignClosure = [weak, row](const Decimal&) -> std::optional<Decimal> {
            const auto alive = weak.lock();
            return alive ? std::optional<Decimal>(positionDecimal(alive->priceAt(row))) : std::nullopt;
        };
        if (QWidget* editor = priceRow->presentationView()) {
            editor->setFixedWidth(165);
            editor->setEnabled(row != indexRight);
        }
        auto timeRow = pointTimeRow(point->at(0), [weak, row](const QDateTime& picked) {
            if (const auto alive = weak.lock()) {
                alive->editTime(row, static_cast<double>(picked.toMSecsSinceEpoch()));
            }
        });
        // After the edit the field shows the time the point took (a clamped
        // one included), and settles on it rather than on the time it was built with.
        timeRow->updateAfterResignClosure = [weak, row](const QDateTime&) -> std::optional<QDateTime> {
            const auto alive = weak.lock();
            return alive ? pointDate(alive->timeAt(row)) : std::nullopt;
        };
        // Top and bottom take their time from the base, so only the base and the right point have
        // an editable one.
        const bool timeEditable = row != indexTop && row != indexBottom;
        timeRow->setEnable(timeEditable);
        if (QWidget* editor = timeRow->presentationView()) {
            editor->setEnabled(timeEditable);
        }
        return pointRowStack(row, std::move(timeRow), std::move(priceRow));
    };
    auto table = std::make_shared<PointsTableDynProperty>(std::move(records), "", EPropertyGroupID::points,
                                                          EPropertySubGroupID::view, rowOf);
    return {table};
}

// ---- Settings

DynPropertyList BasePositionDataCacheTool::properties() {
    DynPropertyList list = pointsProperties();
    const std::weak_ptr<BasePositionDataCacheTool> weak =
        std::static_pointer_cast<BasePositionDataCacheTool>(shared_from_this());

    // The item values 0 and 1 must match the enum's numbers, because the current kind is passed in
    // as the selected value.
    auto calculation = std::make_shared<IntPopUpDynProperty>(
        std::vector<IntPopUpDynProperty::Item>{{0, "settings.drawing.position.availableFunds"},
                                               {1, "settings.drawing.position.setQty"}},
        static_cast<int>(calculateType), positionSettingInit("settings.drawing.position.calcParamBy"));
    // A change swaps which of the quantity and the risk applies: the
    // settings page rebuilds the list, after the pop-up's own signal.
    const std::weak_ptr<IntPopUpDynProperty> weakCalculation = calculation;
    calculation->closure = [weak, weakCalculation](int value) {
        const auto tool = weak.lock();
        if (!tool) {
            return;
        }
        // Any value other than 0 is taken as setQty.
        const CalculateType chosen = value == 0 ? CalculateType::availableFunds : CalculateType::setQty;
        const bool changed = chosen != tool->calculateType;
        tool->calculateType = chosen;
        const auto row = weakCalculation.lock();
        // Choosing the kind already in force stores it again but rebuilds nothing.
        if (!changed || !row) {
            return;
        }
        const std::weak_ptr<DynPropertyReloadDelegate> reload = row->reloadDelegate;
        if (reload.expired()) {
            return;
        }
        // The rebuild waits for the event loop, so the rows are not replaced while this closure is
        // still running. The page may close in the meantime, hence the second lock.
        QTimer::singleShot(0, [reload] {
            if (const auto delegate = reload.lock()) {
                delegate->reloadProperties();
            }
        });
    };
    list.push_back(calculation);

    DynProperty::Init qtyInit = positionSettingInit("settings.drawing.position.qty");
    // Exactly one of quantity and risk is enabled: the quantity under setQty, the risk under
    // availableFunds.
    qtyInit.enable = calculateType == CalculateType::setQty;
    const double qtyValue = qty.doubleValue();
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. A quantity of 0.25 shows as 1, 2.9 as 2 and 5000000000 as 2147483647; infinity or
    // NaN shows as 1. The tool's own quantity changes only when the row is edited.
    const std::int64_t shownQty =
        std::isfinite(qtyValue) ? static_cast<std::int64_t>(std::clamp(qtyValue, 1.0, 2147483647.0)) : 1;
    auto qtyRow = std::make_shared<IntDynProperty>(shownQty, qtyInit, [weak](std::int64_t value) {
        if (const auto tool = weak.lock()) {
            tool->qty = Decimal::fromSigned(value);
        }
    });
    // These limits repeat the clamp used for the shown quantity; keep them equal, or the row could
    // start outside its own range.
    qtyRow->minValue = 1;
    qtyRow->maxValue = 2147483647;
    qtyRow->needRoundResult = false;
    list.push_back(qtyRow);

    DynProperty::Init riskInit = positionSettingInit("settings.drawing.position.riskValue");
    riskInit.enable = calculateType == CalculateType::availableFunds;
    auto riskRow = std::make_shared<DecimalNumberDynProperty>(
        riskValue, riskInit, positionDecimal(0.000000001), positionDecimal(100), positionDecimal(0.000000001),
        [weak](const Decimal& value) {
            if (const auto tool = weak.lock()) {
                tool->riskValue = value;
            }
        });
    list.push_back(riskRow);
    for (const auto& row : {std::shared_ptr<DynProperty>(qtyRow), std::shared_ptr<DynProperty>(riskRow)}) {
        // An editor built already follows the state at once.
        if (QWidget* editor = row->innerView()) {
            editor->setEnabled(row->enable());
        }
    }

    list.push_back(positionColorRow(weak, &BasePositionDataCacheTool::profitLevelColor,
                                    "settings.drawing.position.fillProfitLevel"));
    // This row edits lineStyle alone; middleLineStyle has no row in this list and keeps its own
    // pen.
    list.push_back(std::make_shared<LineStyleDynProperty>(
        lineStyle, "settings.drawing.position.line", "settings.drawing.position.line", std::nullopt,
        EPropertyGroupID::appearance, EPropertySubGroupID::view, [weak](const Pen& edited) {
            if (const auto tool = weak.lock()) {
                tool->lineStyle = edited;
            }
        }));
    list.push_back(positionColorRow(weak, &BasePositionDataCacheTool::stopLevelColor,
                                    "settings.drawing.position.fillStopLevel"));
    list.push_back(std::make_shared<FontDynProperty>(font, "settings.drawing.position.font", std::nullopt,
                                                     EPropertyGroupID::appearance, EPropertySubGroupID::view,
                                                     [weak](const QFont& edited) {
                                                         if (const auto tool = weak.lock()) {
                                                             tool->font = edited;
                                                         }
                                                     }));
    list.push_back(positionColorRow(weak, &BasePositionDataCacheTool::fontLabelColor,
                                    "settings.drawing.position.fontLabelColors"));
    // Unlike the calculation kind, the two switches here change no other row, so their closures
    // just store the value and ask for no rebuild.
    list.push_back(std::make_shared<BoolDynProperty>(
        showPlaceOrder, positionSettingInit("settings.drawing.position.showPlaceOrder"), [weak](bool value) {
            if (const auto tool = weak.lock()) {
                tool->showPlaceOrder = value;
            }
        }));
    list.push_back(std::make_shared<BoolDynProperty>(
        showScalesPrice, positionSettingInit("settings.drawing.position.showScalesPrice"),
        [weak](bool value) {
            if (const auto tool = weak.lock()) {
                tool->showScalesPrice = value;
            }
        }));
    return list;
}

} // namespace quantelo
