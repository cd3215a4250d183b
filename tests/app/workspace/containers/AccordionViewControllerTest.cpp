// The accordion: sections collapsed and expanded by their headers, heights
// shared by weight, a divider dragged into a collapsed neighbour, the saved
// state written and read back, and its pictures in both themes.
#include "../WorkspaceTestSupport.h"

#include "controls/views/ColoredView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/containers/AccordeonItemViewController.h"
#include "workspace/containers/AccordeonSplitView.h"
#include "workspace/containers/AccordionViewController.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class AccordionViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { test::workspaceApplication(); }

    // Sections of the weights given, the accordion shown at 300 × 600.
    std::unique_ptr<AccordionViewController> shown(const std::vector<double>& weights,
                                                   std::unique_ptr<AccordionViewController> made = {}) {
        auto accordion = made ? std::move(made) : std::make_unique<AccordionViewController>();
        for (std::size_t i = 0; i < weights.size(); ++i) {
            auto* content = new QLabel(QStringLiteral("Section %1").arg(i + 1));
            content->resize(280, 100);
            accordion->addItem(QStringLiteral("Title %1").arg(i + 1), content, weights[i]);
        }
        accordion->resize(300, 600);
        accordion->show();
        QApplication::processEvents();
        accordion->distributeHeights();
        QApplication::processEvents();
        return accordion;
    }
    static std::vector<int> heights(const AccordionViewController& accordion) {
        std::vector<int> all;
        for (const AccordeonItemViewController* item : accordion.accordionItems) {
            all.push_back(item->height());
        }
        return all;
    }
    static void clickHeader(AccordeonItemViewController& item) {
        const QPointF at(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, at, item.headerView->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, item.headerView->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(item.headerView, &press);
        QApplication::sendEvent(item.headerView, &release);
        QApplication::processEvents();
    }
};

TEST_F(AccordionViewControllerTest, HeadersCollapseAndExpandAndTheRestShareByWeight) {
    const auto accordion = shown({50, 25, 25});
    AccordeonSplitView& split = *accordion->splitView();
    const int available = split.height() - 2 * AccordeonSplitView::thickness;
    std::vector<int> sized = heights(*accordion);
    EXPECT_NEAR(sized[0], available / 2, 2);
    EXPECT_NEAR(sized[1], available / 4, 2);

    // The middle one collapsed: header height; the first keeps its share of
    // what the expanded sections had, the last takes the rest.
    AccordeonItemViewController& middle = *accordion->accordionItems[1];
    const int firstBefore = sized[0];
    clickHeader(middle);
    EXPECT_TRUE(middle.isCollapsed);
    EXPECT_TRUE(middle.contentView->isHidden());
    sized = heights(*accordion);
    EXPECT_EQ(sized[1], AccordeonItemViewController::headerHeight);
    EXPECT_NEAR(sized[0], firstBefore, 2);
    EXPECT_EQ(sized[0] + sized[1] + sized[2], available);

    // Every section collapsed: the last one fills the rest.
    clickHeader(*accordion->accordionItems[0]);
    clickHeader(*accordion->accordionItems[2]);
    sized = heights(*accordion);
    EXPECT_EQ(sized[0], AccordeonItemViewController::headerHeight);
    EXPECT_EQ(sized[1], AccordeonItemViewController::headerHeight);
    EXPECT_GT(sized[2], available / 2);
    EXPECT_FALSE(accordion->accordionItems[2]->heightConstraintActive());

    // One expanded again: the collapsed last keeps header height.
    clickHeader(*accordion->accordionItems[0]);
    EXPECT_TRUE(accordion->accordionItems[2]->heightConstraintActive());
    EXPECT_EQ(heights(*accordion)[2], AccordeonItemViewController::headerHeight);
}

TEST_F(AccordionViewControllerTest, EdgeCasesOfCollapsingAndDistributing) {
    // No sections: collapsing touches only the section given.
    AccordionViewController empty;
    AccordeonItemViewController loose(&empty, "Loose", new QLabel("x"), 10, true);
    empty.setCollapsed(loose, true, true);
    EXPECT_TRUE(loose.contentView->isHidden());
    EXPECT_TRUE(loose.heightConstraintActive());

    // One section: nothing to move.
    const auto one = shown({10});
    const int before = heights(*one)[0];
    one->distributeHeights();
    EXPECT_EQ(heights(*one)[0], before);

    // Weights of zero: the expanded sections share equally.
    const auto zero = shown({0, 0});
    const std::vector<int> shared = heights(*zero);
    EXPECT_NEAR(shared[0], shared[1], 2);
}

TEST_F(AccordionViewControllerTest, ADividerDraggedPastEightyPointsOpensItsCollapsedNeighbour) {
    const auto accordion = shown({50, 50});
    AccordeonItemViewController& lower = *accordion->accordionItems[1];
    clickHeader(lower);
    ASSERT_TRUE(lower.isCollapsed);
    const double top = lower.geometry().top();
    const struct {
        double by;
        bool opens;
    } cases[] = {{80, false}, {80.5, true}};
    for (const auto& c : cases) {
        if (!lower.isCollapsed) {
            clickHeader(lower);
        }
        EXPECT_EQ(accordion->constrainSplitPosition(top - c.by, 0), top - c.by) << "the position is kept";
        EXPECT_EQ(!lower.isCollapsed, c.opens) << c.by;
        EXPECT_EQ(lower.contentView->isHidden(), !c.opens) << c.by;
    }
    // Nothing opens while a collapse is being applied.
    clickHeader(lower);
    accordion->isCollapsing = true;
    accordion->constrainSplitPosition(top - 200, 0);
    EXPECT_TRUE(lower.isCollapsed);
    accordion->isCollapsing = false;
}

TEST_F(AccordionViewControllerTest, WeightsFollowTheUsersHeightsOnlyOnceShown) {
    AccordionViewController hidden;
    auto* content = new QLabel("a");
    hidden.addItem("A", content, 30);
    hidden.addItem("B", new QLabel("b"), 10);
    hidden.updateWeights();
    EXPECT_EQ(hidden.accordionItems[0]->weight, 30.0) << "not before it was first shown";

    const auto accordion = shown({30, 10});
    AccordeonSplitView& split = *accordion->splitView();
    const int total = heights(*accordion)[0] + heights(*accordion)[1];
    split.setSizes({total / 2, total - total / 2});
    accordion->updateWeights();
    EXPECT_NEAR(*accordion->accordionItems[0]->weight, 20, 0.5);
    EXPECT_NEAR(*accordion->accordionItems[1]->weight, 20, 0.5);
    EXPECT_NEAR(*accordion->accordionItems[0]->weight + *accordion->accordionItems[1]->weight, 40, 1e-9);
}

TEST_F(AccordionViewControllerTest, TheSavedStateComesBackAndIsAppliedAtTheLastSection) {
    const auto first = shown({50, 25, 25});
    clickHeader(*first->accordionItems[1]);
    const nlohmann::json saved = first->toJson();
    ASSERT_EQ(saved["accordionWeights"].size(), 3U);
    EXPECT_EQ(saved["accordionVisibility"], nlohmann::json::array({false, true, false}));
    ASSERT_EQ(saved["accordionInnerFrames"].size(), 3U);
    EXPECT_EQ(saved["accordionFrame"][1][0], 300);

    std::string error;
    auto restored = AccordionViewController::restore(saved, error);
    ASSERT_TRUE(restored) << error;
    auto* a = restored->addItem("A", new QLabel("a"), 1);
    auto* b = restored->addItem("B", new QLabel("b"), 1);
    EXPECT_FALSE(b->contentView->isHidden()) << "nothing applied before the third";
    auto* c = restored->addItem("C", new QLabel("c"), 1);
    EXPECT_TRUE(b->isCollapsed);
    EXPECT_TRUE(b->contentView->isHidden());
    EXPECT_TRUE(b->heightConstraintActive());
    EXPECT_FALSE(a->contentView->isHidden());
    EXPECT_FALSE(c->heightConstraintActive());
    EXPECT_EQ(a->weight, saved["accordionWeights"][0].get<double>());

    // Without weights: the host's weights, expanded, a zero frame.
    auto bare = AccordionViewController::restore(nlohmann::json::object(), error);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->accordionFrame.isNull());
    EXPECT_EQ(bare->addItem("A", new QLabel("a"), 7)->weight, 7.0);

    // Weights present, the rest damaged: a clear error, no accordion.
    for (const char* broken : {"accordionVisibility", "accordionInnerFrames", "accordionFrame"}) {
        nlohmann::json damaged = saved;
        damaged[broken] = "x";
        error.clear();
        EXPECT_FALSE(AccordionViewController::restore(damaged, error)) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

TEST_F(AccordionViewControllerTest, PicturesInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const auto accordion = shown({50, 25, 25});
        clickHeader(*accordion->accordionItems[1]);
        test::saveWorkspacePicture(*accordion,
                                   theme == ColorTheme::light ? "accordion-light.png" : "accordion-dark.png");
    }
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
