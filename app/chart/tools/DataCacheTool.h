#pragma once

#include "chart/tools/DataCacheToolRayType.h"
#include "chart/tools/DataCacheToolToolType.h"
#include "chart/tools/Point.h"
#include "properties/model/IProperty.h"
#include "protocol/SymbolID.h"
#include "theme/KXColor.h"
#include "theme/Pen.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QDateTime>
#include <QFont>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class BoolDynProperty;
class ColorDoubleDynProperty;
class DatePickerDynProperty;
class DynProperty;
class LineStyleDynProperty;
class PropertyManager;
class SymbolInfo;
struct ToolChartFacts;

// What a tool is made or read with: the manager of the class defaults (a
// plain one of its own when none is given) and the data cache's symbol
// search (none: no symbol is known).
struct DataCacheToolEnvironment {
    PropertyManager* propertyManager = nullptr;
    std::function<std::shared_ptr<const SymbolInfo>(const SymbolID&)> findSymbol;
};

// The model of one drawing tool and the base of every tool model: its kind,
// its anchor points (time in ms, price), five pens, rays, label colours, the
// instrument and chart it was drawn on, and the settings its dialog edits.
// Made only by the tool factory (makeForType) or by decoding (decodeAs); both
// apply the class's saved defaults, then (decoding) the tool's own values.
// Settings handlers hold the tool weakly. Main thread only, asserted.
class DataCacheTool : public IProperty, public std::enable_shared_from_this<DataCacheTool> {
public:
    using Environment = DataCacheToolEnvironment;

    ~DataCacheTool() override;
    DataCacheTool(const DataCacheTool&) = delete;
    DataCacheTool& operator=(const DataCacheTool&) = delete;

    DataCacheToolToolType toolType = DataCacheToolToolType::none;
    DataCacheToolRayType rayType = DataCacheToolRayType::noRay;
    SelectionModeEnum selectionMode = SelectionModeEnum::all;
    // Compared with the squared screen distance of a hit test. Beside the ray
    // type, the points and the instrument: the hover reads the four for every
    // drawing at each pointer move.
    double hitTestSize = 4.0;
    ScreenPoints points;
    std::shared_ptr<const SymbolInfo> assignedSymbol;
    std::string id;
    std::optional<std::int64_t> chartId;
    // Asks the tool renderer, once, to recompute the view's derived points.
    bool forceUpdateAdditionalPoints = true;
    bool onTop = true;
    bool allowOnTopProperty = true;
    bool leftRay = false;
    bool rightRay = false;
    bool allowLineStyle = false;
    QFont fontPlate;
    KXColor textColorPlate;
    KXColor backgroundColorPlate;
    bool isSyncActive = false;
    // A stored instrument the data cache did not know, with its stored form:
    // kept so that the tool still names it and writes it back unchanged.
    std::optional<SymbolID> storedSymbolID;
    std::optional<nlohmann::ordered_json> storedSymbolRecord;
    Pen penGeneratix;
    Pen pen;
    Pen penRay;
    Pen penHighlight;
    Pen penHalo;
    // Points fixed by clicks while the tool is made; -1 for a new or read one.
    int _placedPoints = -1;
    std::shared_ptr<LineStyleDynProperty> rayStyleProperty;
    std::shared_ptr<ColorDoubleDynProperty> textBackColorProperty;
    std::shared_ptr<LineStyleDynProperty> lineProperty;
    std::shared_ptr<BoolDynProperty> leftRayProperty;
    std::shared_ptr<BoolDynProperty> rightRayProperty;

    // The number of the next new tool's id ("DataCacheTool_" + number); a
    // plain integer, main thread only. Decoding leaves it alone.
    static inline int idCounter = 0;

    // ---- The tool factory
    using Maker = std::shared_ptr<DataCacheTool> (*)(const Environment&);
    // The tool of a kind: its class with its number of points, or, for a
    // kind no class is built for yet (and any number outside the kinds), a
    // horizontal line of kind none with one point.
    static std::shared_ptr<DataCacheTool> makeForType(DataCacheToolToolType type,
                                                      const Environment& environment = {});
    static std::shared_ptr<DataCacheTool> makeForType(std::int64_t rawType,
                                                      const Environment& environment = {});
    // Whether a class is built for the kind; the toolbar shows the others
    // disabled (their fallback would draw nothing).
    static bool hasMaker(DataCacheToolToolType type);
    // Adds (or replaces) the class of a kind; the tool library registers its
    // rows at start-up, main thread.
    static void registerMaker(DataCacheToolToolType type, Maker maker);

    // Reads a tool of class T from its stored form, ordered or plain JSON (a
    // panel file's document, read without an ordered copy): the same checks,
    // errors and tool. Throws nlohmann's json exception when a required key
    // is missing or of the wrong type, and then nothing is built. A number
    // that no integer holds (1e300, a fraction) in "toolType", "rayType" or
    // "selectionMode" leaves the field as the class makes it, in "chartId"
    // reads as missing.
    template <class T, class Json>
    static std::shared_ptr<T> decodeAs(const Json& in, const Environment& environment = {}) {
        std::shared_ptr<T> tool(new T());
        tool->initFromDecoder(in, environment);
        return tool;
    }

    // ---- Instrument
    // The instrument the tool names: its assigned symbol's, else the one kept
    // from its record.
    std::optional<SymbolID> symbolID() const;
    // Whether the tool belongs on a chart of `symbol` (none: a chart without
    // an instrument), comparing symbol ids.
    bool belongsTo(const SymbolInfo* symbol) const {
        // Asked for every drawing at each pointer move: the instrument itself
        // answers at once.
        return (assignedSymbol && assignedSymbol.get() == symbol) || belongsToBySymbolID(symbol);
    }

    // ---- Virtual operations
    // Whether the tool may be started on this chart and its selection drawn;
    // none: no chart.
    virtual bool isAvailable(const ToolChartFacts* /*chart*/) const { return true; }
    // Reads this class's keys and then the base keys; throws as decodeAs.
    virtual void initFromDecoder(const nlohmann::ordered_json& in, const Environment& environment);
    // The same from plain JSON; a class that overrides one overrides both.
    virtual void initFromDecoder(const nlohmann::json& in, const Environment& environment);
    // Writes the base keys in their order; subclasses add theirs after.
    virtual void encodeTo(nlohmann::ordered_json& out) const;
    // Builds the five settings properties.
    virtual void createProperties();
    virtual QColor defaultColor() const;
    // Resets pens and flags to the kind's defaults.
    virtual void updatePens();
    virtual ScreenPoints copyPoints() const { return points.copy(); }
    // Anchor points the tool takes; the base: the points it holds.
    virtual int pointsCount() const { return points.count(); }
    virtual int minPointsCount() const { return 1; }
    // Appends one point [0, 0] when count ≥ 1.
    virtual void addPoint(int count);
    // Removes the last `count` points when count ≥ 1 (never more than held).
    virtual void removeLastPoints(int count);
    virtual void updateRayType();
    virtual void setColor(const QColor& color);
    virtual void setLineWidth(double width);
    std::optional<GroupPriorities> groupPriorities() const override { return std::nullopt; }
    // The points table: one row per point; none without points, nor while
    // the class's saved settings are applied. A new table at every call.
    virtual DynPropertyList pointsProperties();
    // The ray-style and line properties (each when present), then the points table.
    virtual DynPropertyList properties();

    // ---- IProperty
    DynPropertyList getProperties() override { return properties(); }
    DynPropertyList getDefaultProperties() override { return {}; }
    std::string propertiesKey() const override;
    void propertiesDidChange() override {}

    // ---- The stored record ({"type": typeName(), "tool": encode()})
    virtual std::string typeName() const { return std::string(holderClassName()); }
    virtual nlohmann::ordered_json encode() const;
    // Writes the text of encode().dump() to `out`, the settings written as
    // they are made (no ordered copy of them). Throws as dump.
    void writeEncodedText(const nlohmann::detail::output_adapter_t<char>& out) const;

    // A new tool of class T made through its designated initialiser.
    template <class T>
    static std::shared_ptr<DataCacheTool> made(DataCacheToolToolType type, int pointsCount,
                                               const Environment& environment) {
        std::shared_ptr<T> tool(new T());
        tool->initDefaults(type, pointsCount, environment);
        return tool;
    }

protected:
    // Every field at its default; a usable tool needs initDefaults or
    // initFromDecoder next (the factory and decodeAs call them).
    DataCacheTool();

    // The designated initialiser of a new tool: kind, id, `pointsCount`
    // points [0, 0], pens, properties, then the class's saved defaults.
    void initDefaults(DataCacheToolToolType type, int pointsCount, const Environment& environment);

    // The points table's pieces, shared by the tools that build their own
    // rows. A point's time as a date (UTC, whole milliseconds); none for a
    // time that is no finite number of them.
    static std::optional<QDateTime> pointDate(double time);
    // The time field of a row: date and time to the second, 165 wide; a time
    // with no date shows 1970.
    static std::shared_ptr<DatePickerDynProperty> pointTimeRow(double time,
                                                               std::function<void(const QDateTime&)> picked);
    // Row `row`'s stack of the time and price fields, titled "Point N".
    static std::shared_ptr<DynProperty> pointRowStack(int row, std::shared_ptr<DynProperty> timeRow,
                                                      std::shared_ptr<DynProperty> priceRow);
    // Whether the settings listed now take the points table: not while the
    // class's saved settings are applied (or, at the class's first use,
    // written), which hold no drawing's points.
    bool listsPointsTable() const { return !applyingSavedDefaults_; }

private:
    // Both initFromDecoder forms: the same reading of either kind of JSON.
    template <class Json>
    void decodeFrom(const Json& in, const Environment& environment);
    void applySavedDefaults(const Environment& environment, const class PropertyObject* own);
    bool applyingSavedDefaults_ = false;
    // While writeEncodedText runs: encodeTo leaves nulls where the points
    // ("array") and the settings ("properties") go, written straight after.
    mutable bool writingText_ = false;
    bool belongsToBySymbolID(const SymbolInfo* symbol) const;
};

} // namespace quantelo
