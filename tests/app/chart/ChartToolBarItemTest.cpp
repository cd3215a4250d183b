// The buttons of the drawing toolbar: their menu of alternatives, the action
// they show as states change, their images by theme, the tool tip beside
// them, the special items and their stored form.
#include "ChartTestApplication.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/IChartActionProcessor.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "controls/views/ImageUtils.h"
#include "platform/NamedImage.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// States by action (identity): tool actions carry their images; a test
// switches states on and off.
class StateTable : public IChartActionProcessor {
public:
    // Keyed by address, so two actions of the same kind have separate states. An entry made
    // through operator[] starts with default flags.
    std::map<const ChartAction*, ChartActionState> states;
    int finished = 0;
    bool execute(const ChartAction& /*action*/) override { return false; }
    ChartActionState getState(const ChartAction& action) override {
        // Looking up with find() leaves the table unchanged; an action nobody registered gets a
        // default state.
        const auto found = states.find(&action);
        return found == states.end() ? ChartActionState{} : found->second;
    }
};

// The kind travels as a typed QVariant, which is what detailsAs() reads back in the stored form
// test. Each call makes a new action with its own identity, so a test must reuse the fixture's
// pointers to reach their states.
ChartActionPtr toolOf(DataCacheToolToolType type) {
    return std::make_shared<ChartAction>(ChartActionEnum::creationTool, QVariant::fromValue(type));
}

// Items see the fixture only through the link: they ask the processor for states and the toolbar
// for its direction. A test therefore changes the table or the direction first, then calls
// updateState() or draws, and checks the item.
class ChartToolBarItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        toolBar.direction = ToolBarDirection::left;
        link.processor = [this]() -> IChartActionProcessor* { return &processor; };
        link.toolBar = [this]() -> ToolSelectionToolBar* { return &toolBar; };
        link.finishTool = [this] { ++processor.finished; };
        line = toolOf(DataCacheToolToolType::line);
        horizontal = toolOf(DataCacheToolToolType::horizontalLine);
        vertical = toolOf(DataCacheToolToolType::verticalLine);
        // The looks are registered before a test makes an item, because an item takes its image
        // from the state table already on construction.
        look(line, "drawingsLineIcon");
        look(horizontal, "drawingsHorizontalLineIcon");
        look(vertical, "drawingsVerticalLineIcon");
    }
    // The theme is shared by the whole process. Restoring both the reader and the applied palette
    // keeps a test that went dark, or stopped halfway, from affecting the next one.
    void TearDown() override {
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
    }
    void look(const ChartActionPtr& action, const std::string& image) {
        // Only the image keys and the title are written. Active, enabled and visible keep their
        // values, so a test that wants them at their defaults has to clear the table first.
        ChartActionState& state = processor.states[action.get()];
        state.imageKey = image;
        state.imageCheckedKey = image + "Active";
        state.setLocKey("chart.tools.Line");
    }
    static std::vector<QAction*> checked(ChartToolBarItem& item) {
        std::vector<QAction*> out;
        // Asking for the menu creates it if the item has none yet, so this helper isn't free of
        // side effects.
        for (QAction* entry : item.menu()->actions()) {
            if (entry->isChecked()) {
                out.push_back(entry);
            }
        }
        return out;
    }
    // Drawing also changes the item: it sets the tool tip rectangle and may uncheck the item, so
    // some tests call this only for those effects. The canvas leaves room around the item for a
    // tool tip on either side.
    static QImage drawn(ChartToolBarItem& item) {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        item.draw(painter);
        return image;
    }

    test::ScopedManualMainQueue mainQueue_;
    StateTable processor;
    ToolSelectionToolBar toolBar;
    ChartToolBarItem::ChartLink link;
    ChartActionPtr line, horizontal, vertical;
};

// The plain glyph in the toolbar's triangle colour, the checked one in its
// selected triangle colour, of the palette in force.
QImage plainGlyph(const char* name) {
    // The colour is read at the time of the call, so a test must apply the theme it means before
    // asking for the expected glyph.
    return tintedImage(namedImage(name), Colors::shared().chart_drawingTriangleToolBarColor());
}
QImage activeGlyph(const char* name) {
    return tintedImage(namedImage(name), Colors::shared().chart_drawingSelectedTriangleToolBarColor());
}

TEST_F(ChartToolBarItemTest, AGroupShowsTheToolBeingMadeAndATriangle) {
    ChartToolBarItem single({line}, link);
    EXPECT_TRUE(single.menu()->actions().isEmpty());
    // The rectangle covers pixels 50 to 73 both ways, which makes (73, 73) its last pixel, where
    // the triangle of a group is looked for.
    single.rectangle = QRectF(50, 50, 24, 24);
    // The lower right corner stays clear without alternatives.
    EXPECT_EQ(drawn(single).pixelColor(73, 73), QColor(Qt::white));
    EXPECT_EQ(single.rectangle.size(), QSizeF(24, 24));
    // An item whose rectangle was never assigned starts as a 20 by 20 square at the origin.
    ChartToolBarItem sized({line}, link);
    EXPECT_EQ(sized.rectangle, QRectF(0, 0, 20, 20));

    ChartToolBarItem group({line, horizontal, vertical}, link);
    ASSERT_EQ(group.menu()->actions().size(), 3);
    // No tool of the group is being made: no entry checked.
    EXPECT_TRUE(checked(group).empty());
    EXPECT_FALSE(group.isChecked);
    group.rectangle = QRectF(50, 50, 24, 24);
    EXPECT_EQ(drawn(group).pixelColor(73, 73), Colors::shared().chart_drawingTriangleToolBarColor());

    // The vertical line is being made: the item shows it, checked.
    processor.states[vertical.get()].active = true;
    // A change in the table reaches the item only through updateState().
    group.updateState();
    EXPECT_EQ(group.currentAction(), vertical);
    EXPECT_TRUE(group.isChecked);
    // Being checked doesn't change this image: the checked look is kept apart in checkedImage.
    EXPECT_EQ(group.image, plainGlyph("drawingsVerticalLineIcon"));
    ASSERT_EQ(checked(group).size(), 1U);
    EXPECT_EQ(static_cast<ChartContextMenuItem*>(checked(group)[0])->chartAction, vertical);
    EXPECT_EQ(drawn(group).pixelColor(73, 73), Colors::shared().chart_drawingSelectedTriangleToolBarColor());
    // Made: it keeps showing it, unchecked.
    processor.states[vertical.get()].active = false;
    group.updateState();
    EXPECT_EQ(group.currentAction(), vertical);
    EXPECT_FALSE(group.isChecked);

    // The current action disabled: the last usable entry takes over.
    processor.states[vertical.get()].enabled = false;
    processor.states[horizontal.get()].visible = false;
    group.updateState();
    // Vertical is disabled and horizontal hidden, so line is the only entry left to take over.
    EXPECT_EQ(group.currentAction(), line);
    // Hidden now: the vertical line, usable again, is the last usable entry.
    processor.states[vertical.get()].enabled = true;
    processor.states[line.get()].visible = false;
    group.updateState();
    EXPECT_EQ(group.currentAction(), vertical);
    // A hidden tool keeps its entry and its place in the menu; only its visibility changes.
    EXPECT_FALSE(group.menu()->actions()[0]->isVisible());
    // A usable current action stays while no other entry is active.
    group.updateState();
    EXPECT_EQ(group.currentAction(), vertical);
}

// The menu is made when first asked for: made after any run of changes it
// shows what a menu made with the item would show by then.
TEST_F(ChartToolBarItemTest, AMenuMadeLateShowsWhatOneMadeEarlyShows) {
    // A step first changes the shared table once, then is applied to both items, so any difference
    // between them comes from when their menus were made.
    struct Step {
        const char* name;
        std::function<void(StateTable&)> states;
        std::function<void(ChartToolBarItem&)> apply;
    };
    const auto refresh = [](ChartToolBarItem& item) { item.updateState(); };
    // The steps build on each other: each starts from the states its predecessors left. The title
    // step leaves both items without a refresh, so it catches a late menu that reads newer states
    // than the early one shows. Choosing horizontal while it is hidden checks that an explicit
    // choice is carried over too.
    const std::vector<Step> steps = {
        {"vertical being made", [&](StateTable& s) { s.states[vertical.get()].active = true; }, refresh},
        {"vertical made", [&](StateTable& s) { s.states[vertical.get()].active = false; }, refresh},
        {"vertical disabled, horizontal hidden",
         [&](StateTable& s) {
             s.states[vertical.get()].enabled = false;
             s.states[horizontal.get()].visible = false;
         },
         refresh},
        {"horizontal chosen", [](StateTable&) {},
         [&](ChartToolBarItem& item) { item.setCurrentAction(horizontal); }},
        {"a new title, not refreshed",
         [&](StateTable& s) { s.states[line.get()].setLocKey("chart.tools.HorizontalLine"); },
         [](ChartToolBarItem&) {}},
        {"line hidden, vertical usable",
         [&](StateTable& s) {
             s.states[line.get()].visible = false;
             s.states[vertical.get()].enabled = true;
         },
         refresh},
    };
    // Each pass replays the first `last` steps from the beginning, from none up to all six. With
    // last = 3 the late menu is made after the "vertical disabled" step. The table and both items
    // are made anew, so nothing carries over from a shorter run.
    for (std::size_t last = 0; last <= steps.size(); ++last) {
        processor.states.clear();
        look(line, "drawingsLineIcon");
        look(horizontal, "drawingsHorizontalLineIcon");
        look(vertical, "drawingsVerticalLineIcon");
        ChartToolBarItem early({line, horizontal, vertical}, link);
        ChartToolBarItem late({line, horizontal, vertical}, link);
        early.setMenuTitle(QStringLiteral("Lines"));
        // This call makes the early menu now. The late item's menu must not be asked for until the
        // steps are done, or both would be early.
        ASSERT_EQ(early.menu()->actions().size(), 3);
        // The title is set while this item has no menu yet, so it has to be remembered until the
        // menu is made.
        late.setMenuTitle(QStringLiteral("Lines"));
        for (std::size_t i = 0; i < last; ++i) {
            steps[i].states(processor);
            steps[i].apply(early);
            steps[i].apply(late);
        }
        const std::string after = last == 0 ? "made" : steps[last - 1].name;
        EXPECT_EQ(late.currentAction(), early.currentAction()) << after;
        // This is the first request for the late menu, so it is made here, after the steps.
        EXPECT_EQ(late.menu()->title(), early.menu()->title()) << after;
        const QList<QAction*> shown = early.menu()->actions();
        const QList<QAction*> made = late.menu()->actions();
        // The loop indexes both lists with one counter, so unequal sizes must end the test.
        ASSERT_EQ(made.size(), shown.size()) << after;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            auto* want = static_cast<ChartContextMenuItem*>(shown[i]);
            // Checked at run time, so a late entry of another type fails the test rather than
            // being misread.
            auto* got = dynamic_cast<ChartContextMenuItem*>(made[i]);
            ASSERT_NE(got, nullptr) << after;
            EXPECT_EQ(got->chartAction, want->chartAction) << after << " " << i;
            EXPECT_EQ(got->text(), want->text()) << after << " " << i;
            EXPECT_EQ(got->isEnabled(), want->isEnabled()) << after << " " << i;
            EXPECT_EQ(got->isVisible(), want->isVisible()) << after << " " << i;
            EXPECT_EQ(got->isChecked(), want->isChecked()) << after << " " << i;
            // QIcon has no comparison of its own, so both are rendered at 16 pixels and the images
            // compared.
            EXPECT_EQ(got->icon().pixmap(16).toImage(), want->icon().pixmap(16).toImage())
                << after << " " << i;
            // Only the presence of a target is compared, not what it is.
            EXPECT_EQ(static_cast<bool>(got->target), static_cast<bool>(want->target)) << after << " " << i;
        }
    }
}

TEST_F(ChartToolBarItemTest, TheDarkThemeSwapsTheTwoImages) {
    ChartToolBarItem item({line}, link);
    EXPECT_EQ(item.image, plainGlyph("drawingsLineIcon"));
    EXPECT_EQ(item.checkedImage, activeGlyph("drawingsLineIconActive"));
    // The reader and the applied palette are switched together, before updateState() rebuilds the
    // item's images from them.
    installColorThemeReader([] { return ColorTheme::dark; });
    ColorManager::applyTheme(ColorTheme::dark);
    item.updateState();
    // In the dark theme the "Active" glyph, in the selected colour, becomes the ordinary image,
    // and the plain one marks the checked state.
    EXPECT_EQ(item.image, activeGlyph("drawingsLineIconActive"));
    EXPECT_EQ(item.checkedImage, plainGlyph("drawingsLineIcon"));
    // Two null images compare equal, so the checks above would pass with no picture at all.
    EXPECT_FALSE(item.image.isNull());
    ColorManager::applyTheme(ColorTheme::light);
}

TEST_F(ChartToolBarItemTest, TheToolTipStandsBesideTheItemAwayFromTheToolbarsEdge) {
    ChartToolBarItem item({line}, link);
    // The item spans 100 to 120 both ways with its middle at 110; the expected positions below are
    // offsets from these.
    item.rectangle = QRectF(100, 100, 20, 20);
    item.isHovered = true;
    struct Case {
        ToolBarDirection direction;
        bool leftOf, above, below;
    };
    const Case cases[] = {
        {ToolBarDirection::right, true, false, false},
        {ToolBarDirection::top, false, true, false},
        {ToolBarDirection::bottom, false, false, true},
        {ToolBarDirection::left, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        toolBar.direction = c.direction;
        // Cleared before each draw so that a rectangle left by the previous direction can't pass
        // for a new one.
        item.tooltipTextRect = QRectF();
        drawn(item);
        const QRectF text = item.tooltipTextRect;
        ASSERT_FALSE(text.isEmpty());
        const double w = text.width();
        // The tool tip rectangle is 2 higher than the h used in the formulas. With a height of 16,
        // h is 14.
        const double h = text.height() - 2;
        switch (c.direction) {
        case ToolBarDirection::right:
            // The text ends 10 to the left of the item: a width of 60 gives x = 30 and a right
            // edge at 90.
            EXPECT_DOUBLE_EQ(text.x(), 100 - w - 10);
            EXPECT_DOUBLE_EQ(text.y(), 110 - h - 3);
            break;
        case ToolBarDirection::top:
            // 11 points beyond the item's edge, from its middle.
            EXPECT_DOUBLE_EQ(text.x(), 110);
            EXPECT_DOUBLE_EQ(text.bottom(), 100 - 11);
            break;
        case ToolBarDirection::bottom:
            EXPECT_DOUBLE_EQ(text.x(), 130);
            // The height cancels out: with h = 14 the bottom is 143 and the rectangle 16 high, so
            // its top is at 127, always 7 below the item.
            EXPECT_DOUBLE_EQ(text.bottom(), 120 + h + 9);
            break;
        // For a toolbar on the left the text starts 10 to the right of the item's edge at 120.
        default: EXPECT_DOUBLE_EQ(text.x(), 130); break;
        }
    }
    // Not hovered, or no processor: no tool tip.
    item.isHovered = false;
    item.tooltipTextRect = QRectF();
    drawn(item);
    EXPECT_TRUE(item.tooltipTextRect.isEmpty());
}

TEST_F(ChartToolBarItemTest, SeparatorAndMoveHandleDrawTheirOwnShapes) {
    toolBar.direction = ToolBarDirection::left;
    ChartToolBarItem separator({std::make_shared<ChartAction>(ChartActionEnum::separator)}, link);
    separator.rectangle = QRectF(10, 10, 20, 2);
    // Hovering would normally bring up a tool tip, so the empty rectangle below shows that this
    // kind of item has none.
    separator.isHovered = true;
    const QImage sep = drawn(separator);
    EXPECT_EQ(sep.pixelColor(20, 11), Colors::shared().chart_MenuContentColor());
    EXPECT_TRUE(separator.tooltipTextRect.isEmpty());

    ChartToolBarItem move({std::make_shared<ChartAction>(ChartActionEnum::move)}, link);
    move.isHovered = true;
    for (const auto direction : {ToolBarDirection::left, ToolBarDirection::top}) {
        toolBar.direction = direction;
        move.rectangle = QRectF(10, 10, 20, 20);
        const QImage handle = drawn(move);
        // Along the long side of a vertical toolbar: horizontal dashes at the top edge.
        const QColor dash = Colors::shared().chart_MenuContentColor();
        // This flag hides the fixture's action of the same name inside the loop. It also swaps the
        // probed coordinates: (13, 12) for the left toolbar, (12, 13) for the top one.
        const bool horizontal = direction == ToolBarDirection::left;
        EXPECT_EQ(handle.pixelColor(horizontal ? 13 : 12, horizontal ? 12 : 13), dash);
        // The middle of the item stays white, so the handle doesn't fill the whole rectangle.
        EXPECT_EQ(handle.pixelColor(20, 20), QColor(Qt::white));
        EXPECT_TRUE(move.tooltipTextRect.isEmpty());
    }
}

TEST_F(ChartToolBarItemTest, StoredFormNamesTheToolKind) {
    ChartToolBarItem snap({std::make_shared<ChartAction>(ChartActionEnum::snapToCandle)}, link);
    // Only a tool kind is stored, so an action without one encodes to an empty object, which
    // decode() refuses further down.
    EXPECT_EQ(snap.encode(), nlohmann::json::object());
    ChartToolBarItem tool({line}, link);
    EXPECT_EQ(tool.encode(), nlohmann::json({{"dataCacheToolToolType", 4}}));

    std::string error;
    const auto decoded = ChartToolBarItem::decode({{"dataCacheToolToolType", 4}}, error);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->currentAction());
    EXPECT_EQ(decoded->currentAction()->type(), ChartActionEnum::creationTool);
    EXPECT_EQ(decoded->currentAction()->detailsAs<DataCacheToolToolType>(), DataCacheToolToolType::line);
    EXPECT_TRUE(decoded->menu()->actions().isEmpty());
    // Zero is a valid stored value that gives an item without an action, which is different from a
    // failed decode.
    const auto none = ChartToolBarItem::decode({{"dataCacheToolToolType", 0}}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->currentAction());
    // 41 is the highest number accepted and must survive the round trip; 42 is refused below.
    EXPECT_EQ(ChartToolBarItem::decode({{"dataCacheToolToolType", 41}}, error)->encode(),
              nlohmann::json({{"dataCacheToolToolType", 41}}));
    // The refused forms are a missing key, a number on either side of the range 0 to 41, and a
    // number written as a string.
    for (const nlohmann::json& bad :
         {nlohmann::json::object(), nlohmann::json({{"dataCacheToolToolType", 42}}),
          nlohmann::json({{"dataCacheToolToolType", -1}}),
          nlohmann::json({{"dataCacheToolToolType", "4"}})}) {
        // Cleared each time so that a message from an earlier failure can't stand in for a missing
        // one.
        error.clear();
        EXPECT_FALSE(ChartToolBarItem::decode(bad, error)) << bad.dump();
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ChartToolBarItemTest, ASwitchedOffToolbarUnchecksItsItemsAndEndsTheDrawing) {
    // Set before the item is made, so the item is checked from the start without a call to
    // updateState().
    processor.states[line.get()].active = true;
    ChartToolBarItem item({line}, link);
    ASSERT_TRUE(item.isChecked);
    toolBar.direction = ToolBarDirection::no;
    item.isHovered = true;
    // Drawing is what notices the switched-off toolbar: it unchecks the item and calls finishTool
    // once. The callback here only counts, so the table still says active and the unchecking comes
    // from the item itself.
    drawn(item);
    EXPECT_FALSE(item.isChecked);
    EXPECT_EQ(processor.finished, 1);
    EXPECT_TRUE(item.tooltipTextRect.isEmpty());
    // Without a chart nothing refreshes, but the item still draws.
    ChartToolBarItem orphan({line}, {});
    orphan.updateState();
    EXPECT_TRUE(orphan.image.isNull());
    drawn(orphan);
}

} // namespace
} // namespace quantelo
