#pragma once

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace quantelo {

class CashItem;
class ChartCashItemSeriesSettings;

// An indicator shown on a chart: where it is drawn and what its plate prints.
// The built-in indicators derive from it; this base computes nothing. Null
// behaviour: no lines, no data source, an empty name and class name (so its
// record stores nothing), and createDataSource only remembers the series.
// Main thread, except createDataSource and valueText, which run on the bar
// series' queue.
class BaseIndicator {
public:
    BaseIndicator() = default;
    virtual ~BaseIndicator() = default;
    BaseIndicator(const BaseIndicator&) = delete;
    BaseIndicator& operator=(const BaseIndicator&) = delete;

    // Drawn in a pane of its own.
    bool separatedWindow = false;
    // In the main pane: drawn over the bars, else under them.
    bool onTop = false;
    // Shown; the plate's eye icon switches it.
    bool visibility = true;

    // The class name its stored record carries; empty for a class no record
    // knows.
    virtual std::string typeName() const { return {}; }
    virtual QString name() const { return {}; }
    // The indicator's own stored form.
    virtual nlohmann::ordered_json encode() const { return nlohmann::ordered_json::object(); }

    // Builds the data source over the series (on the series' queue),
    // replacing an earlier one.
    virtual void createDataSource(const std::shared_ptr<CashItem>& series) { dataSource_ = series; }
    // The series the data source was built over; none before createDataSource.
    std::shared_ptr<CashItem> dataSource() const { return dataSource_.lock(); }

    // ---- What the plate prints
    virtual int linesCount() const { return 0; }
    virtual bool isLineVisible(int /*line*/) const { return true; }
    virtual QColor lineColor(int /*line*/) const { return QColor(Qt::gray); }
    // The formatted value of a line at a bar (on the series' queue).
    virtual QString valueText(std::int64_t /*bar*/, int /*line*/,
                              const ChartCashItemSeriesSettings* /*settings*/) const {
        return QStringLiteral("---");
    }

private:
    std::weak_ptr<CashItem> dataSource_;
};

} // namespace quantelo
