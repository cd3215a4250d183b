/*
 * Checks the Fibonacci chart tools from stored records and settings through label texts to painted
 * pixels and hit tests. The drawing cases build a tool with fib, which takes its anchors as screen
 * positions, hand it to shown for a view, and read the geometry that painting left in the levels'
 * screenPoints. Anchors changed after that need layout and paint before the geometry is read
 * again. Several cases clear the fixture's tool list between tools so that one drawing's ink
 * cannot answer for another's. On the plain price scale the 800 by 600 pane has price (600 - y) /
 * 2.
 */
#include "app/chart/tools/FibonacciTestSupport.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/FibonacciFansToolView.h"
#include "chart/tools/library/FibonacciLevelOptions.h"
#include "chart/tools/library/FibonacciRetracementDataCacheTool.h"
#include "foundation/numbers/FormattingSettings.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "support/ScopedInstall.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;
using Format = FibonacciDataFormat;

// Adds lookups to the shared pane fixture. They go through the tool and not its view, because the
// levels and the geometry painting keeps on them belong to the tool and survive when a view is
// removed.
class FibonacciToolsTest : public test::FibonacciPane {
protected:
    // Collects the level values in list order, so a comparison with a literal list checks the
    // order as well as the numbers.
    static std::vector<double> valuesOf(const BaseFibonacciDataCacheTool& tool) {
        std::vector<double> out;
        for (const auto& level : tool.levelsOptions) {
            out.push_back(level->level);
        }
        return out;
    }
    // Finds the levels table by its dynamic type and returns the first match. The result is null
    // when the settings hold no such table, so callers assert on it before use.
    static std::shared_ptr<LevelsTableDynProperty> tableOf(BaseFibonacciDataCacheTool& tool) {
        for (const auto& property : tool.properties()) {
            if (auto table = std::dynamic_pointer_cast<LevelsTableDynProperty>(property)) {
                return table;
            }
        }
        return nullptr;
    }
    // The level's kept screen y (none when nothing is kept).
    static std::optional<double> keptY(const FibonacciLevelOptions& level) {
        // Index 1 is the first y in both layouts the views keep: x, y for a fan ray's end and x1,
        // y1, x2, y2 for the other lines. The empty case has to be handled before indexing.
        if (level.screenPoints.point.empty()) {
            return std::nullopt;
        }
        return level.screenPoints.at(1);
    }
};

// Formatting settings with a fixed locale and both switches off, so that a change in a label's
// decimal separator can come from nothing but the locale or the chart's own switch.
class LabelLocale final : public FormattingSettings {
public:
    explicit LabelLocale(std::string locale) : locale_(std::move(locale)) {}
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
};

// Runs the same checks over a table of kinds: made by type, paired with a view, then written out
// and read back. The settings that differ between the kinds follow after the loop, on tools made
// without anchors so that the defaults show.
TEST_F(FibonacciToolsTest, TheFiveKindsComeWithTheirAnchorsLevelsAndViews) {
    struct Case {
        Kind kind;
        int anchors;
        std::vector<double> levels;
        // Serves both as the expected typeName and as the "type" entry of the record that is read
        // back.
        const char* type;
    };
    const Case cases[] = {
        {Kind::fibonacciRetracement,
         2,
         {0, 23.6, 38.2, 50, 61.8, 76.4, 100, 138.2, 161.8, 261.8, 423.6},
         "FibonacciRetracementDataCacheTool"},
        {Kind::fibonacciExpansion, 3, {61.8, 100, 161.8}, "FibonacciExpansionDataCacheTool"},
        {Kind::fibonacciFans, 2, {38.2, 50, 61.8}, "FibonacciFansDataCacheTool"},
        {Kind::fibonacciPhiChannel,
         3,
         {0, 0.61, 1, 1.61, 2.61, 4.23, 6.85},
         "FibonacciPhiChannelDataCacheTool"},
        {Kind::fibonacciTimeGoal,
         2,
         {61.8, 100, 161.8, 261.8, 423.6, 685.4},
         "FibonacciTimeGoalDataCacheTool"},
    };
    for (const Case& c : cases) {
        const auto tool =
            std::dynamic_pointer_cast<BaseFibonacciDataCacheTool>(DataCacheTool::makeForType(c.kind));
        // A failed cast stops the test here, before the null tool would be dereferenced below.
        ASSERT_NE(tool, nullptr) << c.type;
        EXPECT_EQ(tool->typeName(), c.type);
        EXPECT_EQ(tool->points.count(), c.anchors);
        EXPECT_EQ(tool->pointsCount(), c.anchors);
        EXPECT_EQ(tool->minPointsCount(), c.anchors);
        EXPECT_EQ(valuesOf(*tool), c.levels) << c.type;
        // The view is a temporary that lives until the end of this statement, long enough for the
        // cast to look at its dynamic type.
        EXPECT_NE(dynamic_cast<BaseFibonacciToolView*>(ToolView::makeForTool(tool).get()), nullptr);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ(tool->groupPriorities(), (GroupPriorities{{EPropertyGroupID::points, 999}}));
        // Stored and read back under its class name.
        const auto read =
            ToolViewEncoder::fromJson(nlohmann::ordered_json{{"type", c.type}, {"tool", tool->encode()}})
                .tool;
        ASSERT_NE(read, nullptr) << c.type;
        EXPECT_EQ(read->toolType, c.kind);
    }
    // The retracement starts with price and percent; fan, phi channel and
    // time goal adjust their settings.
    const auto retracement = fib(Kind::fibonacciRetracement, {});
    // The default differs by kind: price with percent here, percent alone for the time goal and
    // the phi channel below.
    EXPECT_EQ(retracement->dataFormat, Format::pricePercent);
    const auto fan = fib(Kind::fibonacciFans, {});
    EXPECT_TRUE(fan->percentPriceProperty->hidden());
    EXPECT_TRUE(fan->leftRayProperty->hidden());
    EXPECT_TRUE(fan->rayStyleProperty->hidden());
    const auto goal = fib(Kind::fibonacciTimeGoal, {});
    EXPECT_EQ(goal->dataFormat, Format::percent);
    EXPECT_TRUE(goal->percentPriceProperty->hidden());
    const auto phi = fib(Kind::fibonacciPhiChannel, {});
    EXPECT_EQ(phi->dataFormat, Format::percent);
    EXPECT_FALSE(phi->percentPriceProperty->hidden());
    EXPECT_FALSE(phi->leftRayProperty->hidden());
    // The choices are numbered like the format: 0 none, 1 price, 2 percent, 3 percent and price.
    // Hiding 1 and 3 leaves the phi channel with none and percent, and its preset 2 is among those
    // left.
    EXPECT_EQ(phi->percentPriceProperty->value(), 2);
    EXPECT_EQ(phi->percentPriceProperty->hiddenItems, (std::vector<int>{1, 3}));
}

// Follows a level through three operations that keep different things. A copy takes the value, the
// geometry and useCustom but falls back to the default line width and colour; a record holds value
// and geometry alone, so useCustom is false again after reading.
TEST_F(FibonacciToolsTest, LevelsAreReplacedCopiedAndStoredWithValueAndGeometryOnly) {
    const auto tool = fib(Kind::fibonacciRetracement, {});
    tool->setLevels({10, 20});
    EXPECT_EQ(valuesOf(*tool), (std::vector<double>{10, 20}));

    // Every field set here differs from its default, otherwise a field that was dropped could not
    // be told from one that was carried over.
    FibonacciLevelOptions level(61.8);
    level.screenPoints = Point({1, 2, 3});
    level.lineWidth = 4;
    level.lineColor = Qt::red;
    level.useCustom = true;
    const auto copy = level.copy();
    EXPECT_EQ(copy->level, 61.8);
    EXPECT_TRUE(copy->useCustom);
    EXPECT_EQ(copy->screenPoints.point, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(copy->lineWidth, 1.0);
    EXPECT_EQ(copy->lineColor, FibonacciLevelOptions().lineColor);

    const nlohmann::json stored = level.toJson();
    // The comparison is exact, so a further key in the record would fail it. Key order does not
    // matter in this JSON type, and the integers 1, 2, 3 compare equal to the stored doubles.
    EXPECT_EQ(stored, (nlohmann::json{{"screenPoints", {{"point", {1, 2, 3}}}}, {"level", 61.8}}));
    const auto read = FibonacciLevelOptions::fromJson(stored);
    EXPECT_EQ(read->level, 61.8);
    EXPECT_EQ(read->screenPoints.point, (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(read->useCustom);
    // Both keys are required: a record without either one throws instead of falling back to a
    // default. Each round erases from its own copy, so the other key is still there.
    for (const char* missing : {"screenPoints", "level"}) {
        nlohmann::json partial = stored;
        partial.erase(missing);
        EXPECT_THROW(FibonacciLevelOptions::fromJson(partial), nlohmann::json::exception) << missing;
    }
}

// Edits made through the settings have to reach the tool itself. The table is therefore checked
// for sharing the level objects, then for adding a row, editing it and replacing the whole list.
TEST_F(FibonacciToolsTest, TheSettingsOrderTheFormatAndEditTheToolsOwnLevels) {
    const auto tool = fib(Kind::fibonacciRetracement, {});
    const DynPropertyList list = tool->properties();
    ASSERT_GE(list.size(), 8U);
    std::vector<std::string> keys;
    for (const auto& property : list) {
        // A property without a key is entered as an empty string, which holds its place in the
        // order; the third expected entry is such a one.
        keys.push_back(property->key.value_or(""));
    }
    const std::vector<std::string> expected{"property.chart.rayStyle",
                                            "property.chart.line",
                                            "",
                                            "property.chart.isLeftRay",
                                            "property.chart.isRightRay",
                                            "property.fibFormat",
                                            "property.chart.LabelColors",
                                            "fib table"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(tool->leftRayProperty->priority, 1007);
    EXPECT_EQ(tool->percentPriceProperty->priority, 1005);
    EXPECT_EQ(tool->percentPriceProperty->title.value_or(""), "Labels");
    EXPECT_EQ(tool->percentPriceProperty->items[3], "Percent and price");

    // The setting is numbered like the format, so 2 selects percent and replaces the price and
    // percent a new retracement starts with.
    tool->percentPriceProperty->setValue(2);
    EXPECT_EQ(tool->dataFormat, Format::percent);

    const auto table = tableOf(*tool);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->groupID, EPropertyGroupID::fibonacci);
    EXPECT_EQ(table->priority, 1001);
    // Compares the pointers and not the values: an equal copy would fail, since edits in the table
    // would then never reach the tool.
    EXPECT_EQ(table->val[4], tool->levelsOptions[4]) << "the table shows the tool's own levels";
    // An added row: 0 at the end, titled by its position; its edit reaches the level.
    const auto added = table->newValue();
    // The eleven default levels and the new one. The assertion comes before back() is compared,
    // and it puts the added level at index 11, the row asked for below.
    ASSERT_EQ(tool->levelsOptions.size(), 12U);
    EXPECT_EQ(tool->levelsOptions.back(), added);
    EXPECT_EQ(tool->levelsOptions.back()->level, 0);
    // The row property is asked for by level and position. Positions count from 0 while titles
    // count from 1, so 11 gives "Level 12".
    const auto row = std::dynamic_pointer_cast<DecimalNumberDynProperty>(table->propertyForValue(added, 11));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title.value_or(""), "Level 12");
    row->setValue(Decimal::fromString("78.6"));
    EXPECT_EQ(tool->levelsOptions.back()->level, 78.6);
    // A changed list, stored rows among them, becomes the levels.
    table->valuesChanged({tool->levelsOptions[0],
                          std::make_shared<StoredTableRecord>("level", FibonacciLevelOptions(33).toJson())});
    EXPECT_EQ(valuesOf(*tool), (std::vector<double>{0, 33}));
}

// The stored values all differ from the retracement's defaults, eleven levels and price with
// percent, so a reader that kept the defaults would be noticed.
TEST_F(FibonacciToolsTest, AStoredListAndFormatReplaceTheDefaultsOnReading) {
    const auto tool = fib(Kind::fibonacciRetracement, {{100, 400}, {300, 380}});
    tool->setLevels({0, 50, 78.6});
    tool->percentPriceProperty->setValue(static_cast<int>(Format::price));
    const auto read = DataCacheTool::decodeAs<FibonacciRetracementDataCacheTool>(tool->encode());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(valuesOf(*read), (std::vector<double>{0, 50, 78.6}));
    // The format and the setting that shows it are checked separately, since reading has to bring
    // both to price, which is choice 1.
    EXPECT_EQ(read->dataFormat, Format::price);
    EXPECT_EQ(read->percentPriceProperty->value(), 1);

    // A phi channel keeps a stored none; the time goal is always in percent.
    const auto phi = fib(Kind::fibonacciPhiChannel, {});
    // None is 0 and the phi channel's default is percent. A reader that took 0 for a missing value
    // would come back with percent.
    phi->percentPriceProperty->setValue(0);
    const auto phiRead =
        ToolViewEncoder::fromJson(
            nlohmann::ordered_json{{"type", "FibonacciPhiChannelDataCacheTool"}, {"tool", phi->encode()}})
            .tool;
    ASSERT_NE(phiRead, nullptr);
    // The cast to a reference throws if the record was read as some other kind of tool, so the
    // test fails there instead of reading a wrong object.
    EXPECT_EQ(dynamic_cast<BaseFibonacciDataCacheTool&>(*phiRead).dataFormat, Format::none);
}

// Asks the view for label texts directly, without looking at pixels. The level's price counts back
// from the second anchor: 38.2 on a move from 100 to 110 is 110 - 0.382 * 10 = 106.18.
TEST_F(FibonacciToolsTest, LabelTextsFollowTheFormatTheSymbolAndTheRegionalSwitch) {
    const auto tool = fib(Kind::fibonacciRetracement, {{100, 400}, {300, 380}}); // 100 → 110
    const auto view = shown(tool);
    // The anchors are copied once and passed to each call, so the texts below differ by format,
    // level, locale and symbol and not by position.
    const ScreenPoints points = tool->copyPoints();
    struct Case {
        // No value here means the format set on the tool, which is price with percent at this
        // point; hence "100.00% 100.00" for level 100 in the last row.
        std::optional<Format> format;
        double level;
        const char* text; // none: ""
    };
    // Two decimals throughout: 0.005 gives "0.01%" and not "0.00%". Level 0 shows the second
    // anchor's price, 110, and level 100 the first one's, 100.
    const Case cases[] = {
        {Format::percent, 38.2, "38.20%"},         {Format::percent, 50, "50.00%"},
        {Format::percent, 0.005, "0.01%"},         {Format::price, 38.2, "106.18"},
        {Format::pricePercent, 0, "0.00% 110.00"}, {Format::none, 50, ""},
        {std::nullopt, 100, "100.00% 100.00"},
    };
    for (const Case& c : cases) {
        // An absent text and an empty one look the same here. The check after the loop tells them
        // apart for a tool whose own format is none.
        EXPECT_EQ(view->levelText(c.format, c.level, points).value_or(QString()), QString(c.text)) << c.level;
    }
    tool->percentPriceProperty->setValue(0);
    EXPECT_FALSE(view->levelText(std::nullopt, 50, points)) << "format none: no text";

    {
        // German writes the decimal separator as a comma. The installed settings are held by this
        // block, so the checks after it do not depend on them.
        ScopedInstall<FormattingSettings> german(std::make_shared<LabelLocale>("de_DE"));
        EXPECT_EQ(view->levelText(Format::percent, 50, points).value_or(""), "50,00%");
        // The chart's switch is a callback, and setting it does not touch the view by itself. Only
        // the paint that follows brings it to the label text, which then has a point although the
        // locale is still German.
        tools->chart.disableRegionalFormattingNumbers = [] { return true; };
        paint(); // the pass reads the chart's switch
        EXPECT_EQ(view->levelText(Format::percent, 50, points).value_or(""), "50.00%");
        tools->chart.disableRegionalFormattingNumbers = {};
    }
    // Asks for percent, a text that contains no price, and still gets none once the symbol is
    // gone.
    tool->assignedSymbol.reset();
    EXPECT_FALSE(view->levelText(Format::percent, 50, points)) << "no symbol: no text";
}

// A view measures its labels once and keeps the sizes, and writes each
// level's kept geometry over the last: after a new font or anchors that move
// the levels and change their texts, its picture and the geometry kept for
// the hit test are the ones a new view makes.
TEST_F(FibonacciToolsTest, LabelPlatesAndKeptLevelsFollowTheDrawingFromPaintToPaint) {
    const auto tool = fib(Kind::fibonacciRetracement, {{100, 590}, {300, 570}}); // 5 → 15
    // Not const, because freshPicture puts a new view in its place. Each step after the first
    // therefore starts from a view that measured its labels in the step before.
    auto view = shown(tool);
    // A new view of the drawing, from levels that keep nothing yet.
    const auto freshPicture = [&] {
        // The old view is removed before shown makes another, or the tool would be drawn twice.
        // The levels live on in the tool, so their points are emptied too; otherwise leftovers of
        // the old view could pass for the new one's work.
        EXPECT_TRUE(tools->removeView(view));
        for (const auto& level : tool->levelsOptions) {
            level->screenPoints = Point();
        }
        view = shown(tool);
        return image;
    };
    // Copies the numbers out of the levels. The copy is needed because freshPicture overwrites the
    // levels before the two states are compared.
    const auto levelGeometry = [&] {
        std::vector<std::vector<double>> kept;
        for (const auto& level : tool->levelsOptions) {
            kept.push_back(level->screenPoints.point);
        }
        return kept;
    };
    const auto scaleFont = [&](double factor) {
        QFont& font = tool->fontPlate;
        // A QFont is sized either in pixels or in points, and pixelSize is -1 for one sized in
        // points. Scaling whichever is in use keeps the font from switching units.
        if (font.pixelSize() > 0) {
            font.setPixelSize(static_cast<int>(font.pixelSize() * factor));
        } else {
            font.setPointSizeF(font.pointSizeF() * factor);
        }
    };
    // The steps build on each other. The font goes to twice its size and then by 0.25 to half the
    // first one; the second anchor goes from 15 to 110 and back, which makes the price texts
    // longer and then shorter again.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"as placed", [] {}},
        {"a larger font", [&] { scaleFont(2); }},
        {"longer prices",
         [&] {
             tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(300), 110.0}), 1);
         }},
        {"shorter prices again",
         [&] {
             tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(300), 15.0}), 1);
         }},
        {"a smaller font", [&] { scaleFont(0.25); }},
    };
    // A null image, which differs from any painted one, so the first step passes the check for a
    // change.
    QImage before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        layout();
        paint();
        // The picture of the second paint is compared, when the label sizes come from what the
        // view kept and not from a first measurement.
        const QImage kept = paint();
        const auto keptLevels = levelGeometry();
        // Guards the comparison below: if a step changed nothing, a view that held on to stale
        // sizes would match the new view as well.
        EXPECT_NE(kept, before) << "the step changes the picture";
        // This call also refills the levels from the new view, so the geometry comparison has to
        // come after it.
        EXPECT_EQ(kept, freshPicture());
        EXPECT_EQ(keptLevels, levelGeometry());
        before = kept;
    }
}

// Works on the static placement function, so no tool is drawn. The text is 40 by 12, which puts
// its left edge at x - 48 and its top at y - 6 before any correction.
TEST_F(FibonacciToolsTest, ALabelLeftOfThePaneEndsAtTheOtherEndWithLeftRaysElseMovesRight) {
    const QRectF pane(0, 0, 800, 600);
    const QSizeF text(40, 12);
    // x is the end the label belongs to and secondX the line's other end, used when left rays run
    // through the place where the label would stand.
    struct Case {
        DataCacheToolRayType rays;
        double x, secondX, y;
        QRectF rect;
    };
    // Anchored at x 20: the text would start at 20 - 40 - 8 < 0.
    const Case cases[] = {
        {DataCacheToolRayType::noRay, 20, 300, 300, QRectF(-28 + 4, 294, 40, 12)},
        {DataCacheToolRayType::rightRay, 20, 300, 300, QRectF(-28 + 4, 294, 40, 12)},
        // Raised by 4 + h/2, ending at the line's other end.
        {DataCacheToolRayType::leftRay, 20, 300, 300, QRectF(300 - 40, 294 - 4 - 6, 40, 12)},
        {DataCacheToolRayType::doubleRay, 20, 300, 300, QRectF(300 - 40, 294 - 4 - 6, 40, 12)},
        // Inside: 8 left of the anchor, centred on it.
        {DataCacheToolRayType::noRay, 400, 700, 300, QRectF(352, 294, 40, 12)},
        // Past the top or the bottom: moved back in by h - 4.
        {DataCacheToolRayType::noRay, 400, 700, 2, QRectF(352, 2 - 6 + 8, 40, 12)},
        {DataCacheToolRayType::noRay, 400, 700, 598, QRectF(352, 598 - 6 - 8, 40, 12)},
    };
    // Traced for x 20: 20 - 48 = -28 is outside, so without left rays the label moves right by 4
    // to -24, and with them it goes to 300 - 40 = 260 and up from 294 to 284. At y 2 the top of -4
    // moves down by 8 to 4; at y 598 the top of 592 moves up by 8 to 584.
    for (const Case& c : cases) {
        EXPECT_EQ(BaseFibonacciToolView::horizontalLabelRect(pane, text, c.x, c.secondX, c.y, c.rays), c.rect)
            << static_cast<int>(c.rays) << " at " << c.x << "," << c.y;
    }
    // A plate of 6 or less across either way has square corners.
    EXPECT_EQ(ToolView::plateCornerRadius(BaseFibonacciToolView::labelPlate(QRectF(0, 0, 0, 6)).size()), 0);
    EXPECT_EQ(ToolView::plateCornerRadius(BaseFibonacciToolView::labelPlate(QRectF(0, 0, 10, 12)).size()), 3);
}

TEST_F(FibonacciToolsTest, RetracementAndExpansionLevelsLieAtTheirPrices) {
    // Retracement from 100 (x 100) to 110 (x 200).
    const auto retracement = fib(Kind::fibonacciRetracement, {{100, yOf(100)}, {200, yOf(110)}});
    retracement->setLevels({0, 38.2, 100, 161.8});
    shown(retracement);
    // The second anchor's price less the level's share of the move of 10: 110 - 3.82 = 106.18, and
    // 110 - 16.18 = 93.82 for 161.8, beyond the first anchor.
    const std::vector<double> prices{110, 106.18, 100, 93.82};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const auto& level = *retracement->levelsOptions[i];
        ASSERT_TRUE(keptY(level)) << i;
        // The y has gone through the price scale and back, hence the tolerance; the x values are
        // compared exactly.
        EXPECT_NEAR(*keptY(level), yOf(prices[i]), 1e-9) << level.level;
        EXPECT_EQ(level.screenPoints.at(0), 100);
        EXPECT_EQ(level.screenPoints.at(2), 600) << "five spans of 100";
    }
    // Expansion A 100, B 110, C 105.
    const auto expansion = fib(Kind::fibonacciExpansion, {{100, yOf(100)}, {200, yOf(110)}, {300, yOf(105)}});
    expansion->setLevels({61.8, 100, 161.8, 0});
    shown(expansion);
    // The move from A to B is laid on from C: 105 + 0.618 * 10 = 111.18, and level 0 is C itself,
    // 105.
    const std::vector<double> projected{111.18, 115, 121.18, 105};
    for (std::size_t i = 0; i < projected.size(); ++i) {
        ASSERT_TRUE(keptY(*expansion->levelsOptions[i])) << i;
        EXPECT_NEAR(*keptY(*expansion->levelsOptions[i]), yOf(projected[i]), 1e-9) << i;
    }
    // Past the right edge the lines stop there.
    const auto wide = fib(Kind::fibonacciRetracement, {{100, yOf(100)}, {400, yOf(110)}});
    shown(wide);
    // Five spans of 300 from x 100 would reach 1600, so the end is cut to the pane's width of 800.
    EXPECT_EQ(wide->levelsOptions[0]->screenPoints.at(2), 800);
}

// Separates what is drawn from what can be hit, first for a level outside the pane, then for tools
// without levels, and last for labels of a move of zero.
TEST_F(FibonacciToolsTest, LevelsOffThePaneAndEmptyListsDrawAndHitOnlyWhatIsThere) {
    // Level 5000 of 100 → 110 lies at -390, below the pane.
    const auto tool = fib(Kind::fibonacciRetracement, {{100, yOf(100)}, {200, yOf(110)}});
    tool->setLevels({50, 5000});
    tool->percentPriceProperty->setValue(static_cast<int>(Format::percent));
    const auto view = shown(tool);
    EXPECT_TRUE(keptY(*tool->levelsOptions[0]));
    EXPECT_FALSE(keptY(*tool->levelsOptions[1])) << "off the pane: nothing kept";
    const QRectF r = window->clientRectangle();
    EXPECT_TRUE(view->hitTest(QPointF(300, yOf(105)), r));
    // The second level would lie at y 1380. A line pulled back to the bottom edge would be hit
    // here, so this shows that it is left out and not clamped.
    EXPECT_FALSE(view->hitTest(QPointF(300, 599), r));
    // The construction line of a retracement is not hit; an expansion's is.
    tool->setLevels({});
    image = paint();
    EXPECT_TRUE(inked(image, 150, static_cast<int>(yOf(105)))) << "the construction line is drawn";
    // The point is the middle of the line between the anchors, just seen to be inked. With no
    // levels left, nothing else could answer the hit.
    EXPECT_FALSE(view->hitTest(QPointF(150, yOf(105)), r));
    const auto expansion = fib(Kind::fibonacciExpansion, {{100, yOf(100)}, {200, yOf(110)}, {300, yOf(105)}});
    expansion->setLevels({});
    const auto expansionView = shown(expansion);
    EXPECT_TRUE(expansionView->hitTest(QPointF(150, yOf(105)), r));

    // Flat: lines, no labels. With a move, the labels stand left of the lines.
    const auto flat = fib(Kind::fibonacciRetracement, {{300, 300}, {400, 300}});
    flat->setLevels({50});
    // Both earlier tools would leave ink in the next picture, and the check for an empty spot
    // needs the pane to itself.
    tools->tools.clear();
    shown(flat);
    EXPECT_TRUE(inked(image, 350, 300));
    // A label would end 8 left of the line's start at x 300, so x 270 falls inside it. The moving
    // retracement below has its level 50 at the same y of 300 and does ink this spot.
    EXPECT_FALSE(inked(image, 270, 300)) << "no label for a flat move";
    const auto moving = fib(Kind::fibonacciRetracement, {{300, 280}, {400, 320}});
    moving->setLevels({50});
    tools->tools.clear();
    shown(moving);
    EXPECT_TRUE(inked(image, 270, 300));
}

// On these scales the distance between prices is not the plain one, so the levels have to be
// worked out on the scale for 0 to fall on the second anchor and 100 on the first.
TEST_F(FibonacciToolsTest, OnPercentAndLogPanesLevelsZeroAndHundredMeetTheAnchors) {
    for (const auto type : {ChartCashItemSeriesDataType::relative, ChartCashItemSeriesDataType::log}) {
        series->settings().dataType = type;
        series->settings().relativeDataConverter.basisValue = 50;
        series->settings().logDataConverter.basisValue = 50;
        // The anchors are set as time and price and not as screen positions, which keeps the
        // prices 100 and 110 the same on both scales.
        const auto tool = fib(Kind::fibonacciRetracement, {});
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(100), 100}), 0);
        tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(200), 110}), 1);
        tool->setLevels({0, 100});
        tools->tools.clear();
        const auto view = shown(tool);
        ASSERT_TRUE(keptY(*tool->levelsOptions[0]));
        ASSERT_TRUE(keptY(*tool->levelsOptions[1]));
        // The arguments are the point and then the coordinate: level 0 is compared with the y of
        // anchor 1, level 100 with that of anchor 0.
        EXPECT_DOUBLE_EQ(*keptY(*tool->levelsOptions[0]), view->screenPoints.value(1, 1));
        EXPECT_DOUBLE_EQ(*keptY(*tool->levelsOptions[1]), view->screenPoints.value(0, 1));
    }
}

TEST_F(FibonacciToolsTest, FanRaysRunThroughTheirLevelPointsToTheEdges) {
    const QRectF r = window->clientRectangle();
    // Level 50 through (200, 220): 40 % of the way from y 300 to y 100.
    const auto fan = fib(Kind::fibonacciFans, {{100, 300}, {200, 100}});
    fan->setLevels({50});
    const auto view = shown(fan);
    const Point& end = fan->levelsOptions[0]->screenPoints;
    // A fan level keeps just the far end of its ray, since the start is anchor 0 for them all.
    ASSERT_EQ(end.point.size(), 2U);
    // (end - a0) is parallel to (200, 220) - a0.
    EXPECT_NEAR((end.at(0) - 100) * (220 - 300) - (end.at(1) - 300) * (200 - 100), 0, 1e-6);
    EXPECT_TRUE(end.at(1) == 0 || end.at(0) == 800 || end.at(0) == 0 || end.at(1) == 600);
    EXPECT_TRUE(view->hitTest(QPointF(200, 220), r));

    struct Case {
        QPointF a0, a1;
        double level;
        std::optional<QPointF> end; // none: skipped
    };
    const Case cases[] = {
        {{100, 300}, {200, 300}, 50, QPointF(800, 300)},
        {{300, 300}, {200, 300}, 50, QPointF(0, 300)},
        {{100, 300}, {200, 100}, 90, QPointF(800, 300)},
        {{100, 300}, {100, 300}, 50, std::nullopt},
    };
    // A level's share of the way is 40 % at 50 and 0 % at 90, so level 90 gives a flat ray
    // although the anchors differ in height. Equal anchors give no direction and hence no ray.
    for (const Case& c : cases) {
        const auto tool = fib(Kind::fibonacciFans, {c.a0, c.a1});
        tool->setLevels({c.level});
        tools->tools.clear();
        const auto shownView = shown(tool);
        const Point& kept = tool->levelsOptions[0]->screenPoints;
        if (!c.end) {
            EXPECT_TRUE(kept.point.empty());
            // The point lies on the flat ray to the right edge that two of the other cases draw,
            // so a ray made up for equal anchors would be likely to show here.
            EXPECT_FALSE(shownView->hitTest(QPointF(700, 300), r));
            continue;
        }
        ASSERT_EQ(kept.point.size(), 2U);
        EXPECT_EQ(QPointF(kept.at(0), kept.at(1)), *c.end) << c.a1.x() << " level " << c.level;
    }
    EXPECT_EQ(FibonacciFansToolView::levelNumberText(38.2), "38.2");
    // One decimal is kept even for a whole number.
    EXPECT_EQ(FibonacciFansToolView::levelNumberText(50), "50.0");
    EXPECT_EQ(FibonacciFansToolView::levelNumberText(61.8), "61.8");
}

TEST_F(FibonacciToolsTest, PhiChannelLinesStandWholeWidthsFromTheBaseLine) {
    // Base line y 400 from x 100 to 300, anchor 2 at 20 above it: the width is 20.
    const auto phi = fib(Kind::fibonacciPhiChannel, {{100, 400}, {300, 400}, {200, 380}});
    shown(phi);
    // One more than the default levels 0, 0.61, 1 and so on: level 0 stands one width off the base
    // line, through anchor 2 at y 380, and 6.85 stands at 400 - 20 * 7.85 = 243.
    const std::vector<double> widths{1, 1.61, 2, 2.61, 3.61, 5.23, 7.85};
    ASSERT_EQ(phi->levelsOptions.size(), widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const Point& kept = phi->levelsOptions[i]->screenPoints;
        ASSERT_EQ(kept.point.size(), 4U);
        EXPECT_NEAR(kept.at(1), 400 - 20 * widths[i], 1e-9) << i;
        EXPECT_NEAR(kept.at(0), 100, 1e-9);
        EXPECT_NEAR(kept.at(2), 300, 1e-9) << "as long as the base line";
    }
    // Anchor 2 on the base line, or no base line: construction lines only.
    for (const QPointF third : {QPointF(200, 400), QPointF(100, 400)}) {
        // The second anchor follows from the third: with the third at (100, 400) all three
        // coincide and there is no base line, otherwise the base line is there but the width is 0.
        const QPointF second = third == QPointF(100, 400) ? QPointF(100, 400) : QPointF(300, 400);
        const auto flat = fib(Kind::fibonacciPhiChannel, {{100, 400}, second, third});
        tools->tools.clear();
        shown(flat);
        for (const auto& level : flat->levelsOptions) {
            EXPECT_TRUE(level->screenPoints.point.empty());
        }
    }
    // Anchors 0 and 1 one above the other: the lines run up to the width's y
    // (with y up from the pane's bottom, the width vector's own y).
    const auto upright = fib(Kind::fibonacciPhiChannel, {{100, 400}, {100, 300}, {150, 350}});
    upright->setLevels({0});
    tools->tools.clear();
    shown(upright);
    const Point& kept = upright->levelsOptions[0]->screenPoints;
    ASSERT_EQ(kept.point.size(), 4U);
    // One whole width of 50 from the base line at x 100 puts both ends at 150.
    EXPECT_NEAR(kept.at(0), 150, 1e-9);
    EXPECT_NEAR(kept.at(2), 150, 1e-9);
    EXPECT_NEAR(kept.at(3), 600 - 0, 1e-9) << "the width vector (50, 0) has y 0";
}

TEST_F(FibonacciToolsTest, TimeGoalLinesStandAtRatiosOfTheSpanAndSkipTheEdges) {
    const auto goal = fib(Kind::fibonacciTimeGoal, {{100, 300}, {200, 300}});
    const auto view = shown(goal);
    // 161.8 … 785.4 right of anchor 0; the last lies past the pane's right edge.
    const std::vector<std::optional<double>> xs{261.8, 300, 361.8, 461.8, 623.6, std::nullopt};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const Point& kept = goal->levelsOptions[i]->screenPoints;
        if (!xs[i]) {
            EXPECT_TRUE(kept.point.empty()) << "not drawn, nothing kept";
            continue;
        }
        ASSERT_EQ(kept.point.size(), 4U) << i;
        EXPECT_NEAR(kept.at(0), *xs[i], 1e-9);
        EXPECT_EQ(kept.at(1), 0);
        EXPECT_EQ(kept.at(3), 600);
    }
    const QRectF r = window->clientRectangle();
    // One unit beside the line at 300 still counts as a hit, and any height will do because the
    // lines run from top to bottom.
    EXPECT_TRUE(view->hitTest(QPointF(301, 50), r));
    EXPECT_FALSE(view->hitTest(QPointF(790, 50), r));
    const ScreenPoints points = goal->copyPoints();
    EXPECT_EQ(view->levelText(Format::percent, 61.8, points).value_or("").remove('%'), "61.80");
    EXPECT_EQ(view->levelText(Format::percent, 100, points).value_or("").remove('%'), "100.00");
    // The labels stand at the pane's bottom.
    EXPECT_TRUE(inked(image, 250, 590));
    EXPECT_FALSE(inked(image, 250, 10));

    // Panned 200 to the right: the 423.6 line leaves the pane and its old
    // place is hit no more.
    EXPECT_TRUE(view->hitTest(QPointF(623.6, 50), r));
    goal->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(300), priceAt(300)}), 0);
    goal->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(400), priceAt(300)}), 1);
    // Moving the anchors does not move the kept geometry; it is rewritten by the paint, after the
    // layout.
    layout();
    image = paint();
    // 400 + 261.8. Level 423.6 would now be at 823.6, and the remaining lines are at least 38 away
    // from the old place at 623.6.
    EXPECT_NEAR(goal->levelsOptions[3]->screenPoints.at(0), 661.8, 1e-9);
    EXPECT_TRUE(goal->levelsOptions[4]->screenPoints.point.empty());
    EXPECT_FALSE(view->hitTest(QPointF(623.6, 50), r));
}

// A line at either edge of the 800-wide pane or beyond it is not drawn and
// keeps nothing to be hit; one a point inside is, on both sides.
TEST_F(FibonacciToolsTest, TimeGoalLinesOnThePanesEdgesAreLeftOutOnBothSides) {
    const struct {
        const char* side;
        QPointF from;
        QPointF to;
        // Leftwards the span is -100, so level 199 gives 200 - 199 = 1, 200 gives 0 and 201 gives
        // -1. Rightwards the same levels give 799, 800 and 801.
        std::vector<std::optional<double>> xs; // of levels 100, 199, 200, 201
    } cases[] = {
        {"leftwards", {300, 300}, {200, 300}, {100, 1, std::nullopt, std::nullopt}},
        {"rightwards", {500, 300}, {600, 300}, {700, 799, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        tools->tools.clear();
        const auto goal = fib(Kind::fibonacciTimeGoal, {c.from, c.to});
        goal->setLevels({100, 199, 200, 201});
        const auto view = shown(goal);
        // The loop indexes the levels by the expected list, so the sizes have to agree first.
        ASSERT_EQ(goal->levelsOptions.size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            SCOPED_TRACE(i);
            const Point& kept = goal->levelsOptions[i]->screenPoints;
            if (!c.xs[i]) {
                EXPECT_TRUE(kept.point.empty()) << "not drawn, nothing kept";
                continue;
            }
            ASSERT_EQ(kept.point.size(), 4U);
            EXPECT_NEAR(kept.at(0), *c.xs[i], 1e-9);
            EXPECT_TRUE(view->hitTest(QPointF(*c.xs[i], 50), window->clientRectangle()));
        }
    }
}

} // namespace
} // namespace quantelo
