#pragma once

#include "chart/indicators/EIndicatorType.h"
#include "properties/model/IProperty.h"
#include "theme/Pen.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class ArrayMath;
class CashItem;
class ChartCashItemSeries;
class ChartCashItemSeriesSettings;
class Decimal;
class IndDataSource;
class IndicatorChart;
class IndicatorInterLine;
class IndicatorLine;
class IndicatorMarker;
class IndicatorRange;
class IntDynProperty;
class PropertyManager;
enum class EInterLineType;

// An indicator shown on a chart: the calculator it builds over the chart's
// bar series, the elements it draws (lines, filled areas, level bands,
// markers), its common settings and its stored form. A concrete indicator
// fixes its keys, group, parameters and lines (createLines) and the
// calculator it makes (createDataSource).
//
// Always owned by a shared_ptr: every indicator is made by make<T>(), which
// constructs it, runs createLines and applies the class's saved defaults
// (a constructor cannot reach a subclass's createLines). Its elements hold
// it weakly, as do the tasks it posts to the bar series' queue.
//
// Threads: the indicator, its lists and its settings belong to the main
// thread; createDataSource, valueText and the calculator run on the bar
// series' queue (the chart waits there while createDataSource runs).
class BaseIndicator : public IProperty, public std::enable_shared_from_this<BaseIndicator> {
public:
    QUANTELO_PROPERTY_HOLDER(BaseIndicator)

    BaseIndicator();
    // Detaches the calculator from its bar series.
    ~BaseIndicator() override;
    BaseIndicator(const BaseIndicator&) = delete;
    BaseIndicator& operator=(const BaseIndicator&) = delete;

    // Makes an indicator of class T with its lines and the class's saved
    // defaults (from `manager`'s files; none: the class's own defaults).
    template <class T>
    static std::shared_ptr<T> make(PropertyManager* manager = nullptr) {
        std::shared_ptr<T> made(new T());
        made->createLines();
        made->applyClassDefaults(manager);
        return made;
    }

    // ---- Fields
    // The calculator; made by createDataSource (on the bar series' queue).
    std::shared_ptr<IndDataSource> dataSource;
    // One series per calculator output, holding the visible bars' values;
    // filled by the chart before each drawing pass (main thread).
    std::vector<std::shared_ptr<ArrayMath>> screenSeries;
    std::int64_t linesCountField = 0;
    bool separatedWindow = false;
    bool onlyDefaultLine = true;
    bool onTop = true;
    bool roundToInstrumentTickSize = true;
    std::int64_t precision = 5;
    std::int64_t periodMinValue = 1;
    std::int64_t periodMaxValue = 1000;
    bool showPeriodProperty = true;
    bool visibility = true;
    std::weak_ptr<IntDynProperty> periodDynProperty;
    std::int64_t period = 1;
    std::vector<std::shared_ptr<IndicatorLine>> indicatorLines;
    std::vector<std::shared_ptr<IndicatorLine>> indicatorVWAPLines;
    std::vector<std::shared_ptr<IndicatorInterLine>> indicatorInterLines;
    std::vector<std::shared_ptr<IndicatorRange>> indicatorRanges;
    std::vector<std::shared_ptr<IndicatorMarker>> indicatorMarkers;
    // The chart that shows the indicator; set by its renderer.
    std::weak_ptr<IndicatorChart> chart;

    // ---- Class answers
    virtual std::string nameKey() const { return {}; }
    virtual std::string descriptionKey() const { return {}; }
    virtual EIndicatorType group() const { return EIndicatorType::channels; }
    // The class name its stored record carries; empty for a class no record
    // knows.
    virtual std::string typeName() const { return {}; }

    // ---- Virtual operations
    // Sets the parameter defaults and makes the lines, areas, bands and
    // markers (by make(); never by decoding).
    virtual void createLines() {}
    // The caption on the chart.
    virtual QString shortName() const { return {}; }
    // Builds the calculator over the series (on its queue). The base only
    // removes the old calculator from the series.
    virtual void createDataSource(const std::shared_ptr<CashItem>& series);
    // The markers createLines makes, given back to an indicator read from
    // its stored form (which carries none). None for the base.
    virtual void restoreMarkers() {}
    // A line of this indicator took a new daily window (its start and end
    // times of day). Nothing for the base.
    virtual void lineTimeRangeChanged(const IndicatorLine& /*line*/) {}
    void addMarker(const Decimal& value, const std::string& name, const Pen& pen);
    void addInterLine(EInterLineType type, const std::string& name, std::int64_t upperIndex,
                      std::int64_t lowerIndex, const Pen& upperPen, const Pen& lowerPen,
                      const QColor& background1, const QColor& background2);

    // ---- IProperty
    DynPropertyList getProperties() override;
    std::string propertiesKey() const override;
    // Rebuilds the calculator on the bar series' queue (indicator held
    // weakly), then refreshes the chart.
    void propertiesDidChange() override;

    // ---- Stored form
    // The base form with the current settings under "propertyObject".
    virtual nlohmann::ordered_json encode();
    // Reads the base form into this indicator (fields first set to their
    // defaults by the constructor). Throws nlohmann::ordered_json::exception
    // on a missing required key or a value of the wrong kind.
    void decode(const nlohmann::ordered_json& form);
    // An indicator of class T read from its stored form.
    template <class T>
    static std::shared_ptr<T> decoded(const nlohmann::ordered_json& form) {
        std::shared_ptr<T> made(new T());
        made->decode(form);
        return made;
    }

    // ---- What the plate prints
    QString name() const { return shortName(); }
    virtual int linesCount() const { return static_cast<int>(indicatorLines.size()); }
    virtual bool isLineVisible(int line) const;
    virtual QColor lineColor(int line) const;
    // The formatted value of a line at a bar (on the series' queue): "---"
    // where the line has no value.
    virtual QString valueText(std::int64_t bar, int line, const ChartCashItemSeriesSettings* settings) const;
    // The value of a line at a bar (on the series' queue); none where it has
    // none or it is not finite.
    virtual std::optional<double> lineValue(std::int64_t bar, int line) const;
    // A value as the plate prints it: the instrument's price format when
    // rounding to its tick size (and an instrument is known), else
    // `precision` decimals.
    QString formattedValue(double value) const;
    // The series the calculator was built over; none before createDataSource.
    std::shared_ptr<CashItem> cashItem() const { return cashItem_.lock(); }

    // Fills screenSeries for positions from...to of the chart's main series
    // from the calculator's outputs, with each line's and area's shift; an
    // indicator without a calculator keeps what it has. Main thread.
    void updateScreenSeries(const ChartCashItemSeries& series, std::int64_t from, std::int64_t to);

    // Refreshes the chart, when there is one.
    void refreshChart() const;

protected:
    // Runs `set` on the calculator on its series' queue (calculator held
    // weakly), so that it lands ahead of the rebuild applying posts and never
    // while the calculator computes; at once when the calculator has no
    // series. Nothing without a calculator.
    void onCalculatorQueue(std::function<void(IndDataSource&)> set);
    // Applies the user's saved defaults of the class (none without a manager).
    void applyClassDefaults(PropertyManager* manager);
    void setCashItem(const std::shared_ptr<CashItem>& series) { cashItem_ = series; }

private:
    std::weak_ptr<CashItem> cashItem_;
};

} // namespace quantelo
