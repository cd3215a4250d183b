// The aggregation pop-up: edits a copy, Apply copies it back and tells the
// owner, any other close keeps the aggregation; light in the dark theme.
#include "ChartTestApplication.h"

#include "chart/AggregationSelectorPopUpViewController.h"
#include "chart/renderers/ChartAggregation.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// A small aggregation: its kind (0 time, 1 Renko) and the kind's one row.
std::shared_ptr<IntDynProperty> row(const char* key, std::int64_t value) {
    return std::make_shared<IntDynProperty>(value, DynProperty::Init{.key = key});
}
std::shared_ptr<GroupDynProperty> aggregation(std::int64_t kind, std::int64_t value) {
    auto group = std::make_shared<GroupDynProperty>(DynProperty::Init{.key = "aggregation"});
    group->properties = {row("kind", kind), row(kind == 0 ? "period" : "brick", value)};
    return group;
}
IntDynProperty& rowOf(const GroupDynProperty& group, std::size_t i) {
    return dynamic_cast<IntDynProperty&>(*group.properties.at(i));
}
AggregationSelectorPopUpViewController::Aggregation editing(std::shared_ptr<GroupDynProperty> base) {
    AggregationSelectorPopUpViewController::Aggregation made;
    made.base = std::move(base);
    made.makeCopy = [](const GroupDynProperty& from) {
        return aggregation(rowOf(from, 0).value(), rowOf(from, 1).value());
    };
    // The kind first: a changed kind rebuilds the rows, then the values.
    made.copyFrom = [](GroupDynProperty& into, const GroupDynProperty& from) {
        if (rowOf(into, 0).value() != rowOf(from, 0).value()) {
            into.properties = aggregation(rowOf(from, 0).value(), 0)->properties;
        }
        rowOf(into, 1).setValue(rowOf(from, 1).value());
    };
    return made;
}

class Owner : public QObject, public AggregationSelectorPopUpViewControllerDelegate {
public:
    void aggregationApplied(AggregationSelectorPopUpViewController& popUp) override {
        ++applied;
        brickSeen = rowOf(*popUp.baseChartAggregation(), 1).value();
    }
    int applied = 0;
    std::int64_t brickSeen = 0;
};

TEST(AggregationSelectorPopUpViewControllerTest, ApplyCopiesTheEditedCopyAndOtherClosesKeepTheAggregation) {
    test::chartApplication();
    Owner owner;
    const std::shared_ptr<GroupDynProperty> base = aggregation(1, 10);
    {
        std::unique_ptr<AggregationSelectorPopUpViewController> popUp(
            AggregationSelectorPopUpViewController::makeWithAggregation(editing(base), &owner));
        ASSERT_NE(popUp->propertyEditor(), nullptr);
        EXPECT_EQ(popUp->propertyEditor()->type, ControllerType::tradingPanelType);
        EXPECT_NE(popUp->newChartAggregation(), base);
        EXPECT_EQ(popUp->btnApply()->accessibleName(), "ChartAggregationPopupApplyBtn");
        EXPECT_EQ(popUp->btnApply()->text(), "Apply");
        EXPECT_TRUE(popUp->windowFlags().testFlag(Qt::Popup));
        rowOf(*popUp->newChartAggregation(), 1).setValue(25);
        popUp->show();
        popUp->close();
    }
    EXPECT_EQ(rowOf(*base, 1).value(), 10);
    EXPECT_EQ(owner.applied, 0);

    // Time to Renko: the rows are rebuilt before the brick is copied.
    const std::shared_ptr<GroupDynProperty> time = aggregation(0, 5);
    std::unique_ptr<AggregationSelectorPopUpViewController> popUp(
        AggregationSelectorPopUpViewController::makeWithAggregation(editing(time), &owner));
    popUp->newChartAggregation()->properties = aggregation(1, 40)->properties;
    popUp->show();
    popUp->btnApply()->click();
    EXPECT_EQ(rowOf(*time, 0).value(), 1);
    EXPECT_EQ(time->properties.at(1)->key, "brick");
    EXPECT_EQ(rowOf(*time, 1).value(), 40);
    EXPECT_EQ(owner.applied, 1);
    EXPECT_EQ(owner.brickSeen, 40);
    EXPECT_FALSE(popUp->isVisible());
}

// Another kind shows other editors: the shown pop-up lays its rows out again
// and grows with them instead of leaving them over each other in its first
// size.
TEST(AggregationSelectorPopUpViewControllerTest, GrowsWithTheEditorsOfAnotherKind) {
    test::chartApplication();
    AggregationSelectorPopUpViewController::Aggregation edited;
    edited.base = ChartAggregation::make(ChartAggregationType::time, 1, 1);
    edited.makeCopy = [](const GroupDynProperty& from) -> std::shared_ptr<GroupDynProperty> {
        return dynamic_cast<const ChartAggregation&>(from).copy();
    };
    edited.copyFrom = [](GroupDynProperty& into, const GroupDynProperty& from) {
        dynamic_cast<ChartAggregation&>(into).copyFrom(dynamic_cast<const ChartAggregation&>(from));
    };
    std::unique_ptr<AggregationSelectorPopUpViewController> popUp(
        AggregationSelectorPopUpViewController::makeWithAggregation(std::move(edited), nullptr));
    auto& copy = dynamic_cast<ChartAggregation&>(*popUp->newChartAggregation());
    copy.shownEditorsChanged = [shown = popUp.get()] { shown->shownEditorsChanged(); };
    popUp->adjustSize();
    popUp->show();
    QApplication::processEvents();
    const int timeHeight = popUp->height();
    copy.setType(ChartAggregationType::renko);
    for (int turn = 0; turn < 4; ++turn) {
        QApplication::processEvents();
    }
    EXPECT_GT(popUp->height(), timeHeight);
    EXPECT_GE(popUp->height(), popUp->sizeHint().height());
}

TEST(AggregationSelectorPopUpViewControllerTest, LightInTheDarkTheme) {
    test::chartApplication();
    ColorManager::applyTheme(ColorTheme::dark);
    const QColor darkAlert = Colors::shared().color(ColorEntry::alertBackground);
    std::unique_ptr<AggregationSelectorPopUpViewController> popUp(
        AggregationSelectorPopUpViewController::makeWithAggregation(editing(aggregation(1, 10)), nullptr));
    popUp->show();
    ColorManager::applyTheme(ColorTheme::light);
    const QColor lightAlert = Colors::shared().color(ColorEntry::alertBackground);
    EXPECT_NE(darkAlert, lightAlert);
    EXPECT_EQ(popUp->palette().color(QPalette::Window), lightAlert);
    EXPECT_GT(popUp->palette().color(QPalette::Base).lightness(), 128);
}

} // namespace
} // namespace quantelo
