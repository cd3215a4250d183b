/*
 * Gives tests an indicator and a drawing with settable content, and makes both decodable from
 * their stored form while a FakeClasses object lives. The encode methods write the same keys that
 * the decoders in FakeClasses read back, so the two sides have to change together. Registration
 * goes through static registries that outlast a single test, which is why the destructor undoes
 * it.
 */
#pragma once

// An indicator and a drawing class for the chart's tests: what they print
// and store is set by the test.
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolViewEncoder.h"

#include <QColor>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::test {

class FakeIndicator : public BaseIndicator {
public:
    explicit FakeIndicator(QString title = QStringLiteral("FAKE"), bool ownPane = false)
        : title(std::move(title)) {
        separatedWindow = ownPane;
        period = 14;
    }

    QString title;
    // One value text per line; the colour of every line.
    std::vector<QString> values;
    QColor colour = QColor(40, 110, 200);
    std::atomic<int> dataSourcesMade{0};

    std::string typeName() const override { return "FakeIndicator"; }
    QString shortName() const override { return title; }
    nlohmann::ordered_json encode() override {
        return {{"title", title.toStdString()}, {"period", period}, {"ownPane", separatedWindow}};
    }
    void createDataSource(const std::shared_ptr<CashItem>& series) override {
        // Counted before the base class runs, so an attempt counts even if the base call throws.
        ++dataSourcesMade;
        BaseIndicator::createDataSource(series);
    }
    int linesCount() const override { return static_cast<int>(values.size()); }
    QColor lineColor(int) const override { return colour; }
    QString valueText(std::int64_t, int line, const ChartCashItemSeriesSettings*) const override {
        // There is no range check: line has to be below linesCount(), which is the size of this
        // same vector.
        return values[static_cast<std::size_t>(line)];
    }
};

class FakeDrawing : public DataCacheTool {
public:
    explicit FakeDrawing(int mark = 0) : mark(mark) { toolType = DataCacheToolToolType::line; }
    QUANTELO_PROPERTY_HOLDER(FakeDrawing)
    int mark = 0;
    // Matches the name FakeClasses registers, so a stored drawing of this type decodes into a
    // FakeDrawing.
    std::string typeName() const override { return "LineDataCacheTool"; }
    nlohmann::ordered_json encode() const override { return {{"mark", mark}}; }
};

// Registers the two fakes while alive.
struct FakeClasses {
    FakeClasses() {
        IndicatorEncoder::registry()["FakeIndicator"] = [](const nlohmann::ordered_json& form) {
            auto made = std::make_shared<FakeIndicator>(
                QString::fromStdString(form.at("title").get<std::string>()), form.at("ownPane").get<bool>());
            // Replaces the 14 set by the constructor; at() throws if the key is absent.
            made->period = form.at("period").get<int>();
            return made;
        };
        ToolViewEncoder::registerClass(
            "LineDataCacheTool",
            [](const nlohmann::ordered_json& form,
               const DataCacheTool::Environment&) -> std::shared_ptr<DataCacheTool> {
                return std::make_shared<FakeDrawing>(form.at("mark").get<int>());
            });
    }
    ~FakeClasses() {
        IndicatorEncoder::registry().erase("FakeIndicator");
        ToolViewEncoder::registerClass("LineDataCacheTool", previousLine, previousPlainLine);
    }
    // Default member initialisers run before the constructor body, so these two hold the decoders
    // from before registerClass replaces them.
    ToolViewEncoder::Decoder previousLine = ToolViewEncoder::decoderOf("LineDataCacheTool");
    ToolViewEncoder::PlainDecoder previousPlainLine = ToolViewEncoder::plainDecoderOf("LineDataCacheTool");
    FakeClasses(const FakeClasses&) = delete;
    FakeClasses& operator=(const FakeClasses&) = delete;
};

} // namespace quantelo::test
