// The bar aggregation: its stored form, its name and the editors that change
// it, with the rules that show, hide and disable them.
#include "ChartTestApplication.h"

#include "chart/renderers/ChartAggregation.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/Periods.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

#include "theme/Colors.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using AggType = ChartAggregationType;

class ChartAggregationTest : public ::testing::Test {
protected:
    // Creates the application before any test runs, as the tests make editors, localized names
    // and, in places, real widgets.
    void SetUp() override { test::chartApplication(); }

    // A complete stored aggregation: type 2 is Renko and style 3 is advancedHighLow. The five
    // optional fields differ from their defaults (12 against 10, 40 and 70 against 50, false
    // against true, style 3 against classic), so a field lost in a round trip cannot be hidden by
    // its default.
    static nlohmann::json storedRenko() {
        return {{"key", ""},
                {"groupID", 0},
                {"type", 2},
                {"value", 3},
                {"period", 1},
                {"brickSize", 12},
                {"rExtension", 40},
                {"inversion", 70},
                {"buildsFrom", 60},
                {"showWicks", true},
                {"buildCurrent", false},
                {"style", 3},
                {"newBoxOnBreak", true}};
    }

    // Gives null both when there is no editor under the key and when it is of another kind than
    // asked for, so a caller that is not sure must check before using it.
    template <class Editor>
    static std::shared_ptr<Editor> editorOf(const ChartAggregation& aggregation, const char* key) {
        return std::dynamic_pointer_cast<Editor>(aggregation.editor(key));
    }

    // The title keys of the editors shown, in `properties` order.
    static std::vector<std::string> shown(const ChartAggregation& aggregation) {
        // The result follows this order and not the order in which editors became visible, so the
        // tests can compare whole lists.
        static const std::vector<std::string> keys = {
            "aggregation.setting.type",         "aggregation.setting.period",
            "aggregation.setting.buildFrom",    "aggregation.setting.value",
            "aggregation.setting.brickSize",    "aggregation.setting.style",
            "aggregation.setting.extension",    "aggregation.setting.inversion",
            "aggregation.setting.showWicks",    "aggregation.setting.buildCurrent",
            "aggregation.setting.newBoxOnBreak"};
        std::vector<std::string> result;
        for (const auto& key : keys) {
            // A missing editor and a hidden one are both left out.
            if (auto editor = aggregation.editor(key); editor && !editor->hidden()) {
                // Drops the common prefix, so "aggregation.setting.period" becomes "period" and
                // the expected lists stay short.
                result.push_back(key.substr(std::string("aggregation.setting.").size()));
            }
        }
        return result;
    }
};

// Decoding treats problems in three ways: missing optional keys take defaults, unknown kinds and
// styles fall back, and missing or mistyped required keys make it return nothing.
TEST_F(ChartAggregationTest, StoredFormDefaultsFallbacksAndRequiredKeys) {
    // Optional keys missing: 10, true, 50, 50, classic.
    nlohmann::json minimal = storedRenko();
    for (const char* key : {"brickSize", "buildCurrent", "inversion", "rExtension", "style"}) {
        minimal.erase(key);
    }
    auto decoded = ChartAggregation::decode(minimal);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->brickSize(), 10);
    EXPECT_TRUE(decoded->buildCurrent());
    EXPECT_EQ(decoded->inversion(), 50);
    EXPECT_EQ(decoded->rExtension(), 50);
    EXPECT_EQ(decoded->style(), RenkoStyle::classic);
    // The list holds all the editors whatever the kind; those that do not apply are hidden and not
    // left out.
    EXPECT_EQ(decoded->properties.size(), 11u);

    // Out-of-range kinds and styles fall back instead of failing.
    struct Fallback {
        int type;
        int style;
        AggType expectedType;
        RenkoStyle expectedStyle;
    };
    // Values above the range and below it both end at tick and classic. The third row is the
    // counterpart: 1 and 2 are valid and must come through as time and advancedClassic.
    for (const Fallback& c : {Fallback{7, 9, AggType::tick, RenkoStyle::classic},
                              Fallback{-1, -1, AggType::tick, RenkoStyle::classic},
                              Fallback{1, 2, AggType::time, RenkoStyle::advancedClassic}}) {
        nlohmann::json in = storedRenko();
        in["type"] = c.type;
        in["style"] = c.style;
        auto aggregation = ChartAggregation::decode(in);
        ASSERT_TRUE(aggregation) << c.type;
        EXPECT_EQ(aggregation->type(), c.expectedType) << c.type;
        EXPECT_EQ(aggregation->style(), c.expectedStyle) << c.style;
    }

    // A required key missing, or of another type, fails with its name.
    for (const char* key : {"newBoxOnBreak", "type", "value", "period", "buildsFrom", "showWicks", "key"}) {
        nlohmann::json in = storedRenko();
        in.erase(key);
        // Declared inside the loop, so each key starts with an empty text and cannot pass on the
        // message of the key before it.
        std::string error;
        EXPECT_FALSE(ChartAggregation::decode(in, &error)) << key;
        EXPECT_FALSE(error.empty()) << key;
    }
    nlohmann::json wrongType = storedRenko();
    // JSON keeps numbers and booleans apart, and decoding does not convert: 1 is refused where
    // true or false is required.
    wrongType["showWicks"] = 1;
    std::string error;
    EXPECT_FALSE(ChartAggregation::decode(wrongType, &error));
    EXPECT_NE(error.find("showWicks"), std::string::npos);
    // Something other than an object is refused as well. The error argument is left out here, so
    // decoding must manage without a place for its message.
    EXPECT_FALSE(ChartAggregation::decode(nlohmann::json::array()));

    // Encoding and decoding keeps all eleven fields.
    auto original = ChartAggregation::decode(storedRenko());
    ASSERT_TRUE(original);
    nlohmann::json encoded;
    // Encode fills an object supplied by the caller instead of returning one.
    original->encode(encoded);
    auto again = ChartAggregation::decode(encoded);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->type(), AggType::renko);
    EXPECT_EQ(again->value(), 3);
    EXPECT_EQ(again->period(), 1);
    EXPECT_EQ(again->brickSize(), 12);
    EXPECT_EQ(again->rExtension(), 40);
    EXPECT_EQ(again->inversion(), 70);
    EXPECT_EQ(again->buildsFrom(), 60);
    EXPECT_TRUE(again->showWicks());
    EXPECT_FALSE(again->buildCurrent());
    EXPECT_EQ(again->style(), RenkoStyle::advancedHighLow);
    EXPECT_TRUE(again->newBoxOnBreak());
    // These two have no editor, but they must still be written: without "key" the encoded form
    // could not be decoded again.
    EXPECT_EQ(encoded["key"], "");
    EXPECT_EQ(encoded["groupID"], 0);
}

// Each kind builds its name differently: time joins number and unit, ticks put a space between
// them, and Renko adds style, brick size and wicks.
TEST_F(ChartAggregationTest, DisplayNames) {
    // The lookup returns an optional, because not every period code has a name; minute does, so
    // value() is fine here.
    const std::string minute = Periods::shortPeriodName(Periods::minute).value();
    EXPECT_EQ(ChartAggregation::make(AggType::time, 5, 1)->displayName(),
              localized("aggregation.selector.controller.time") + " - 5" + minute);
    EXPECT_EQ(ChartAggregation::make(AggType::tick, 1, 0)->displayName(),
              localized("aggregation.selector.controller.tick") + " - 1 " +
                  localized("chart.shortPeriodName.ticks"));
    // The parts of "ADVHL10&W 1" come from the style (ADVHL), the default brick size (10), the
    // wicks (&W) and the value (1). The unit after it comes from buildsFrom, not from the period
    // passed as 0.
    auto renko = ChartAggregation::make(AggType::renko, 1, 0);
    renko->setStyle(RenkoStyle::advancedHighLow);
    renko->setShowWicks(true);
    renko->setBuildsFrom(Periods::minute);
    EXPECT_EQ(renko->displayName(),
              localized("aggregation.selector.controller.renko") + " - ADVHL10&W 1" + minute);
    EXPECT_EQ(renko->label(), renko->displayName());
    // A period outside the table has no suffix.
    EXPECT_EQ(ChartAggregation::make(AggType::time, 3, 7)->displayName(),
              localized("aggregation.selector.controller.time") + " - 3");
}

// The pop-ups work with positions in a list while the aggregation stores period codes. The test
// follows the translation in both directions.
TEST_F(ChartAggregationTest, PeriodPopUpsSelectByNameAndWriteBack) {
    // Period code 0 is not offered for time: the first entry is selected and
    // the field kept until the user picks.
    auto aggregation = ChartAggregation::make(AggType::time, 1, 0);
    auto period = editorOf<PopUpDynProperty>(*aggregation, "aggregation.setting.period");
    ASSERT_TRUE(period);
    // This 0 is a position and means the first entry, seconds. It is not the period code, which
    // happens to be 0 too and stays so until a choice is made.
    EXPECT_EQ(period->value(), 0);
    EXPECT_EQ(period->items.front(), Periods::periodName(Periods::second).value());
    EXPECT_EQ(aggregation->period(), 0);
    // Position 2 is the hour, and what gets stored is the hour's code, not the 2.
    period->userChose(2);
    EXPECT_EQ(aggregation->period(), Periods::hour);

    auto hourly = ChartAggregation::make(AggType::time, 4, Periods::hour);
    EXPECT_EQ(editorOf<PopUpDynProperty>(*hourly, "aggregation.setting.period")->value(), 2);
    // This list begins with ticks, which the period list does not offer, so the same position
    // means different periods in the two pop-ups and must not be carried from one to the other.
    auto buildsFrom = editorOf<PopUpDynProperty>(*hourly, "aggregation.setting.buildFrom");
    EXPECT_EQ(buildsFrom->value(), 0); // ticks
    buildsFrom->userChose(4);
    EXPECT_EQ(hourly->buildsFrom(), Periods::day);

    // The kind pop-up offers the branding's kinds; entry i is kind i.
    auto limited = ChartAggregation::make(AggType::tick, 1, 0, {AggType::tick, AggType::time});
    auto type = editorOf<PopUpDynProperty>(*limited, "aggregation.setting.type");
    EXPECT_EQ(type->items, (std::vector<std::string>{localized("aggregation.selector.controller.tick"),
                                                     localized("aggregation.selector.controller.time")}));
    type->userChose(1);
    EXPECT_EQ(limited->type(), AggType::time);
    // The choice has also re-run the visibility rules: the period editor, hidden for ticks, is now
    // shown.
    EXPECT_EQ(shown(*limited), (std::vector<std::string>{"type", "period", "value"}));
}

// Walks one aggregation from tick through Renko and back to time. Each step relies on the state
// left by the one before, so the steps cannot be reordered.
TEST_F(ChartAggregationTest, EditorsShownPerKindAndStyle) {
    auto aggregation = ChartAggregation::make(AggType::tick, 1, 0);
    EXPECT_EQ(shown(*aggregation), (std::vector<std::string>{"type", "value"}));

    // Goes through the pop-up, as a user would, so the link from editor to field is tested along
    // with the rules.
    editorOf<PopUpDynProperty>(*aggregation, "aggregation.setting.type")->userChose(2);
    ASSERT_EQ(aggregation->type(), AggType::renko);
    // Classic: no extension and inversion; built from single ticks: no
    // build-current box.
    EXPECT_EQ(shown(*aggregation), (std::vector<std::string>{"type", "buildFrom", "value", "brickSize",
                                                             "style", "showWicks", "newBoxOnBreak"}));
    // × 2 ticks shows it.
    editorOf<IntDynProperty>(*aggregation, "aggregation.setting.value")->setValue(2);
    EXPECT_EQ(aggregation->value(), 2);
    EXPECT_FALSE(aggregation->buildCurrentDP()->hidden());

    struct StyleCase {
        int style;
        bool advanced;
    };
    // Hiding depends on the style alone: 0 and 1 hide extension and inversion, 2 and 3 show them.
    // The loop ends on 3, and the steps below need that advanced style.
    for (const StyleCase& c :
         {StyleCase{0, false}, StyleCase{1, false}, StyleCase{2, true}, StyleCase{3, true}}) {
        editorOf<PopUpDynProperty>(*aggregation, "aggregation.setting.style")->userChose(c.style);
        EXPECT_EQ(aggregation->rExtensionDP()->hidden(), !c.advanced) << c.style;
        EXPECT_EQ(aggregation->inversionDP()->hidden(), !c.advanced) << c.style;
    }
    // Advanced: disabled while brick size and value are both 1.
    aggregation->setBrickSize(1);
    EXPECT_TRUE(aggregation->rExtensionDP()->enable());
    aggregation->setValue(1);
    EXPECT_FALSE(aggregation->rExtensionDP()->enable());
    EXPECT_FALSE(aggregation->inversionDP()->enable());
    // With value 1 the editor would be hidden for ticks, but a bar built from minutes shows it
    // even at 1.
    aggregation->setBuildsFrom(Periods::minute);
    EXPECT_FALSE(aggregation->buildCurrentDP()->hidden()) << "built from minutes";
    // One of the two numbers leaving 1 is enough to enable both editors again: now it is brick
    // size 2 with value 1.
    aggregation->setBrickSize(2);
    EXPECT_TRUE(aggregation->inversionDP()->enable());

    // Back to time: only its three.
    aggregation->setType(AggType::time);
    EXPECT_EQ(shown(*aggregation), (std::vector<std::string>{"type", "period", "value"}));
}

TEST_F(ChartAggregationTest, AnEqualValueChangesNothing) {
    auto aggregation = ChartAggregation::make(AggType::renko, 2, 0);
    // A state the rules would undo: an equal value must not re-run them.
    aggregation->buildCurrentDP()->setHidden(true);
    aggregation->setValue(2);
    aggregation->setBuildsFrom(0);
    // Value 2, buildsFrom 0 and the classic style are what the aggregation already has, so each of
    // these calls must return without effect.
    aggregation->setStyle(RenkoStyle::classic);
    EXPECT_TRUE(aggregation->buildCurrentDP()->hidden());
    // A real change from the default 10 to 11. The rules are applied as a whole, so the hidden
    // editor comes back although the brick size has no say in it.
    aggregation->setBrickSize(11);
    EXPECT_FALSE(aggregation->buildCurrentDP()->hidden());
}

// The pattern of a settings page: edit a copy, leave the original untouched, and take the edits
// over in one step.
TEST_F(ChartAggregationTest, ACopyOwnsItsEditorsAndCopyFromBringsEditsBack) {
    auto original = ChartAggregation::make(AggType::time, 5, 1);
    auto copy = original->copy();
    // Shared editors would write into the original while the copy is being edited, so they must be
    // different objects.
    ASSERT_NE(copy->editor("aggregation.setting.value"), original->editor("aggregation.setting.value"));
    EXPECT_EQ(copy->displayName(), original->displayName());

    editorOf<PopUpDynProperty>(*copy, "aggregation.setting.type")->userChose(2);
    editorOf<IntDynProperty>(*copy, "aggregation.setting.value")->setValue(3);
    editorOf<IntDynProperty>(*copy, "aggregation.setting.brickSize")->setValue(25);
    editorOf<PopUpDynProperty>(*copy, "aggregation.setting.style")->userChose(1);
    editorOf<BoolDynProperty>(*copy, "aggregation.setting.newBoxOnBreak")->tap(true);
    EXPECT_EQ(original->type(), AggType::time);
    EXPECT_EQ(original->value(), 5);
    // 10 and false are the defaults, so the edits made in the copy have not reached the original.
    EXPECT_EQ(original->brickSize(), 10);
    EXPECT_FALSE(original->newBoxOnBreak());

    original->copyFrom(*copy);
    EXPECT_EQ(original->type(), AggType::renko);
    EXPECT_EQ(original->value(), 3);
    EXPECT_EQ(original->brickSize(), 25);
    EXPECT_EQ(original->style(), RenkoStyle::highLow);
    EXPECT_TRUE(original->newBoxOnBreak());
    // copyFrom has to bring the editors' visibility up to date as well as the values: the original
    // was shown as time and now shows the Renko set.
    EXPECT_EQ(shown(*original), shown(*copy));

    // An editor outliving its aggregation writes nowhere.
    auto orphan = copy->editor("aggregation.setting.value");
    copy.reset();
    // The editor itself still accepts the value and reports true; there is just no field left to
    // write it to.
    EXPECT_TRUE(std::dynamic_pointer_cast<IntDynProperty>(orphan)->setValue(9));
}

// Pictures: the editors of a time aggregation and of both Renko kinds, as a
// settings page places them.
TEST_F(ChartAggregationTest, EditorPictures) {
    // Lays out one aggregation's editors in a temporary widget, grabs the picture and stores it
    // under the given name.
    const auto page = [](const std::shared_ptr<ChartAggregation>& aggregation, const char* name) {
        QWidget widget;
        QPalette background = widget.palette();
        background.setColor(QPalette::Window, Colors::shared().settingsBackground());
        widget.setPalette(background);
        // Without this a child-free area of the widget would not be sure to show the palette's
        // window colour, and the picture is meant to have the settings background.
        widget.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(8, 8, 8, 8);
        int shownRows = 0;
        for (const auto& row : aggregation->properties) {
            // An editor may give no view, in which case the row is skipped.
            if (QWidget* view = row->makeLabeledView(Qt::Horizontal, 120, 165)) {
                // The layout makes the view a child of the local widget, so it is deleted with
                // that widget when the lambda returns.
                layout->addWidget(view);
                // Hidden rows take no space in a Qt layout, so they must not add to the height
                // either.
                shownRows += row->hidden() ? 0 : 1;
            }
        }
        layout->addStretch();
        // 28 pixels for each visible row plus 40 for margins and slack: a time aggregation shows
        // three rows, which gives 40 + 84 = 124.
        widget.resize(320, 40 + 28 * shownRows);
        widget.show();
        const QImage image = widget.grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(test::keepChartPicture(image, name));
    };
    page(ChartAggregation::make(AggType::time, 5, 1), "aggregation-time.png");
    auto classic = ChartAggregation::make(AggType::renko, 2, 1);
    page(classic, "aggregation-renko-classic.png");
    // Advanced, brick size 1 and value 1: extension and inversion disabled.
    auto advanced = ChartAggregation::decode({{"key", ""},
                                              {"groupID", 0},
                                              {"type", 2},
                                              {"value", 1},
                                              {"period", 1},
                                              {"buildsFrom", 1},
                                              {"showWicks", true},
                                              {"newBoxOnBreak", false},
                                              {"brickSize", 1},
                                              {"style", 3}});
    ASSERT_TRUE(advanced);
    EXPECT_FALSE(advanced->rExtensionDP()->enable());
    // The inner view must already exist here, before the page is built; the next check would
    // otherwise use a null pointer.
    ASSERT_TRUE(advanced->rExtensionDP()->innerView());
    // The rule ran while decoding, so the disabled state has to reach the actual widget and not
    // just the editor's own flag.
    EXPECT_FALSE(advanced->rExtensionDP()->innerView()->isEnabled());
    page(advanced, "aggregation-renko-advanced.png");
}

} // namespace
} // namespace quantelo
